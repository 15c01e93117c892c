/*
 * Builds a payment service for each test on a fake terminal, a recording printer and a journal in
 * a temporary directory. SetUp stores the settings, store data and staff first, then creates the
 * service and puts one open order on screen, on the server and under lock. sell() charges whatever
 * order the host shows.
 */
#include "payment_service_test_support.h"

// A refused try is counted but not listed, so orders holds just the prints that were taken. A null
// order is listed as an empty id.
QCoro::Task<bool> PaymentServiceTest::RecordingPrinter::printOrder(Order::Ptr order) {
  if (down) {
    ++refused;
    co_return false;
  }
  orders.append(order ? order->id : QString());
  co_return true;
}

QCoro::Task<bool> PaymentServiceTest::RecordingPrinter::printCreditCardTransaction(CcTransactionResponse transaction) {
  slips.append(transaction.posReferenceNumber);
  co_return true;
}

PaymentServiceTest::PaymentServiceTest() = default;
PaymentServiceTest::~PaymentServiceTest() = default;

void PaymentServiceTest::SetUp() {
  PaymentTestBase::SetUp();
  // Created before the setting, which takes its address from the fake.
  pax = std::make_unique<FakePaxTerminal>();
  PosTerminalSetting setting;
  setting.paymentSetting.terminalType = QStringLiteral("pax");
  setting.paymentSetting.ipAddress = pax->host();
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = QStringLiteral("b-1"), .companyID = QStringLiteral("c-1")}));
  EXPECT_TRUE(LocalStorage::setTerminalName(QStringLiteral("Front")));
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));

  auto data = std::make_shared<Data>();
  TipsSetting tips;
  tips.paymentAdjustmentType = 2;
  data->tipsSetting = tips;
  DataService::setStoreData(data);

  StaffService::defineProvider();
  Staff staff;
  staff.id = 7;
  staff.nickName = QStringLiteral("Ann");
  run(StaffService::read()->setStaff(staff));

  journalPath = dir.filePath(QStringLiteral("card_approvals.journal"));
  host = std::make_shared<ApiPaymentOrderHost>();
  printer = std::make_shared<RecordingPrinter>();
  // Tests open further journals on this path and so see what the service has written to the file.
  service = std::make_unique<PaymentService>(host, printer, CardApprovalJournal(journalPath));
  // Screen, server and lock have to name the same order, or a sale would start from a state that
  // contradicts itself.
  host->setCurrentOrder(order("o-1234567890abcdef-x", "open"));
  server->putOrder(orderJson("o-1234567890abcdef-x", "open"));
  server->lock(QStringLiteral("pos-1"), QStringLiteral("o-1234567890abcdef-x"));
}

void PaymentServiceTest::TearDown() {
  // The service goes first, while the terminal, store data and providers it works with still
  // exist.
  service.reset();
  pax.reset();
  DataService::setStoreData(nullptr);
  Providers::reset();
  PaymentTestBase::TearDown();
}

Json PaymentServiceTest::orderJson(const QString& id, const char* status) {
  Json json = FakeStoreServer::newOrder(id);
  json["orderStatus"] = status;
  // 10.00 plus 0.84 tax gives the balance of 10.84 that the tests expect as the charge; a tip is
  // kept apart from it.
  json["subtotalAmount"] = 10.0;
  json["totalTaxAmount"] = 0.84;
  json["balanceAmount"] = 10.84;
  json["sequenceNumber"] = 42;
  return json;
}

Order::Ptr PaymentServiceTest::order(const QString& id, const char* status) {
  return Order::fromJson(orderJson(id, status));
}

CardSale::Result PaymentServiceTest::sell(std::optional<double> tip) {
  const Order::Ptr onScreen = host->currentOrder();
  CardSale::Ask ask;
  ask.orderId = onScreen ? onScreen->id : QString();
  // Without a tip the field stays unset, which differs from a tip of zero; 1.5 becomes 150 cents.
  if (tip) ask.tipCents = CardSale::centsOf(*tip);
  // Leaves the approval pending in the journal, where the tests look for it.
  ask.recordNow = false;
  return run(service->charge(ask));
}

// Both replies stand until replaced or cleared. The empty list means no transaction is held yet;
// the paid order returned is the same whichever order a post names.
void PaymentServiceTest::storeServerRecords() {
  server->reply("POST", kCreditCard, FakeReply::json(orderJson("o-1234567890abcdef-x", "paid")));
  server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));
}
