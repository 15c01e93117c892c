#include "providers/order_provider/taking_order_payment_host.h"

#include <QTemporaryDir>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "order_road.h"
#include "services/payment_terminal/payment_test_base.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/payment_service.h"
#include "support/fake_pax_terminal.h"
#include "support/wait_for.h"
#include "utils/async/providers.h"
#include "services/staff_service/signed_in_staff.h"
#include "utils/json.h"

namespace {

QByteArray sub(const QList<QByteArray>& parts) { return parts.join('\x1f'); }

// A PAX sale reply approved for $12.34 on card 1111 of JANE DOE, expiry 1230.
QByteArray approvedSale() {
  return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", sub({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 sub({"1234", "", "200"}), sub({"1111", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 sub({"7", "ABC123", "20240102"}), "", "", "", "EDCTYPE=CREDIT"});
}

const QString kOrderId = QStringLiteral("o-1234567890abcdef-x");

Json orderJson(const char* status) {
  Json json = FakeStoreServer::newOrder(kOrderId);
  json["orderStatus"] = status;
  json["subtotalAmount"] = 10.0;
  json["totalTaxAmount"] = 0.84;
  json["balanceAmount"] = 10.84;
  json["sequenceNumber"] = 42;
  json["orderNumber"] = "17";
  return json;
}

class NoPrinter : public PaymentPrinter {
 public:
  QCoro::Task<bool> printOrder(Order::Ptr) override { co_return true; }
  QCoro::Task<bool> printCreditCardTransaction(CcTransactionResponse) override { co_return true; }
};

}  // namespace

class TakingOrderPaymentHostTest : public PaymentTestBase {
 protected:
  void SetUp() override {
    PaymentTestBase::SetUp();
    Providers::reset();
    pax = std::make_unique<FakePaxTerminal>();
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax->host();
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
    EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = QStringLiteral("b-1"), .companyID = QStringLiteral("c-1")}));
    EXPECT_TRUE(LocalStorage::setTerminalName(QStringLiteral("Front")));
    auto data = std::make_shared<Data>();
    TipsSetting tips;
    tips.paymentAdjustmentType = 2;
    data->tipsSetting = tips;
    DataService::setStoreData(data);

    TakingOrder::defineProviders();
    StaffService::defineProvider();
    run(StaffService::read()->setStaff(signedInStaff()));

    kitchen = std::make_shared<order_road::RecordingPrinter>(server.get());
    holder = std::make_shared<TakingOrder>(kitchen);
    server->putOrder(orderJson("open"));
    server->lock(QStringLiteral("pos-1"), kOrderId);
    run(holder->subscribeToOrder(kOrderId));
    server->clearRequests();

    host = std::make_shared<TakingOrderPaymentHost>(holder);
    service = std::make_unique<PaymentService>(host, std::make_shared<NoPrinter>(),
                                               CardApprovalJournal(dir.filePath(QStringLiteral("approvals.journal"))));
  }
  void TearDown() override {
    service.reset();
    host.reset();
    holder.reset();
    pax.reset();
    DataService::setStoreData(nullptr);
    PaymentOrderHost::install(nullptr);
    Providers::reset();
    PaymentTestBase::TearDown();
  }

  QTemporaryDir dir;
  std::unique_ptr<FakePaxTerminal> pax;
  std::shared_ptr<order_road::RecordingPrinter> kitchen;
  std::shared_ptr<TakingOrder> holder;
  std::shared_ptr<TakingOrderPaymentHost> host;
  std::unique_ptr<PaymentService> service;
};

TEST_F(TakingOrderPaymentHostTest, ACardSaleOnThePaxTerminalIsRecordedOnTheOrderOnScreen) {
  int changes = 0;
  QObject::connect(holder.get(), &StateHolder::changed, [&] { ++changes; });
  EXPECT_EQ(service->host().currentOrder(), holder->state()) << "the payment reads the order on screen";

  pax->reply(approvedSale());
  const CardSale::Result charged =
      run(service->charge({.orderId = holder->state()->id, .recordNow = false}));
  ASSERT_TRUE(charged.approved()) << charged.reasonKey.toStdString();
  EXPECT_EQ(pax->frames().size(), 1);

  server->reply("POST", "/v2/payment/credit-card", FakeReply::json(orderJson("paid")));
  server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
  ASSERT_TRUE(run(service->completeCreditCardPayment()));

  const FakeRequest recorded = only("POST", "/v2/payment/credit-card");
  EXPECT_EQ(recorded.json()["creditTerminalType"], "pax");
  EXPECT_TRUE(recorded.json()["POSReferenceNumber"].is_string());
  ASSERT_TRUE(holder->state());
  EXPECT_EQ(holder->state()->orderStatus, "paid") << "the recorded order is the order on screen";
  EXPECT_EQ(holder->state(), service->lastRecordedOrder());
  EXPECT_GE(changes, 1);
  // The paid order's kitchen send and release are its completion's (OrderSession): the lock
  // stays for them.
  EXPECT_FALSE(server->lockedOrderId(QStringLiteral("pos-1")).isEmpty());
}

TEST_F(TakingOrderPaymentHostTest, AServiceMadeWithoutAHostTakesTheInstalledOne) {
  EXPECT_NE(dynamic_cast<ApiPaymentOrderHost*>(&PaymentService().host()), nullptr);
  EXPECT_EQ(dynamic_cast<TakingOrderPaymentHost*>(&PaymentService().host()), nullptr) << "the default stays";
  PaymentOrderHost::install(host);
  EXPECT_EQ(&PaymentService().host(), host.get());
  PaymentOrderHost::install(nullptr);
  EXPECT_EQ(dynamic_cast<TakingOrderPaymentHost*>(&PaymentService().host()), nullptr);
}
