#include "services/store/order/order_service_payment_host.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "models/store/data/data.h"
#include "order_service_fixture.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "services/store/data/data_service.h"
#include "services/store/kitchen/kitchen_service.h"
#include "services/store/payment/payment_printer.h"
#include "services/store/payment/payment_service.h"
#include "support/wait_for.h"
#include "utils/json.h"

using namespace order_service_fixture;

namespace {

const QString kCreditCard = QStringLiteral("/v2/payment/credit-card");

class QuietPrinter : public KitchenTicketPrinter {
 public:
  QCoro::Task<> printRunner(Order::Ptr, QList<OrderDetail::Ptr>, QList<OrderDetailHistory>) override { co_return; }
  QCoro::Task<> printPacker(Order::Ptr, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory>, bool) override {
    packed += int(lines.size());
    co_return;
  }
  QCoro::Task<> printSlip(Order::Ptr) override { co_return; }
  QCoro::Task<> openCashDrawer() override { co_return; }
  QCoro::Task<> printVoid(Order::Ptr, QList<OrderDetail::Ptr>, QString) override { co_return; }
  int packed = 0;
};

class ReceiptPrinter : public PaymentPrinter {
 public:
  QCoro::Task<bool> printOrder(Order::Ptr order) override {
    orders.append(order ? order->id : QString());
    co_return true;
  }
  QCoro::Task<bool> printCreditCardTransaction(CcTransactionResponse) override { co_return true; }
  QList<QString> orders;
};

class OrderServicePaymentHostTest : public OrderServiceTestBase {
 protected:
  void SetUp() override {
    OrderServiceTestBase::SetUp();
    EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = QStringLiteral("b-1"), .companyID = QStringLiteral("c-1")}));
    EXPECT_TRUE(LocalStorage::setTerminalName(QStringLiteral("Tablet 2")));
    auto data = std::make_shared<Data>();
    TipsSetting tips;
    tips.paymentAdjustmentType = 2;
    data->tipsSetting = tips;
    DataService::setStoreData(data);
    ticketPrinter = std::make_shared<QuietPrinter>();
    kitchen = std::make_shared<KitchenService>(service, ticketPrinter);
    host = std::make_shared<OrderServicePaymentHost>(service, kitchen);
    receipts = std::make_shared<ReceiptPrinter>();
    payments = std::make_unique<PaymentService>(host, receipts, CardApprovalJournal(dir.filePath("approvals.journal")));
  }
  void TearDown() override {
    payments.reset();
    DataService::setStoreData(nullptr);
    OrderServiceTestBase::TearDown();
  }
  // A dine-in order at table T1 with one new line, as open, paid or sent.
  static Json tableOrder(const char* status, const char* lineStatus = "new") {
    Json o = serviceOrder("o1", Json::array({seat(0, Json::array({serviceLine("n1", lineStatus)}))}));
    o["orderType"] = "stay";
    o["tableName"] = "T1";
    o["orderStatus"] = status;
    o["subtotalAmount"] = 10.0;
    return o;
  }
  static PaymentResponse::Ptr approval() {
    auto response = std::make_shared<PaymentResponse>();
    response->statusID = 5;
    response->saleAmount = 10.0;
    response->totalAmount = 10.0;
    response->ecrRefNum = QStringLiteral("o1");
    response->transactionNumber = QStringLiteral("42");
    response->terminalType = QStringLiteral("pax");
    return response;
  }
  QList<QString> paths() const {
    QList<QString> out;
    for (const FakeRequest& r : server->requests()) {
      if (!r.path.startsWith("/api/log")) out.append(QString::fromLatin1(r.method) + " " + r.path);
    }
    return out;
  }

  QTemporaryDir dir;
  std::shared_ptr<QuietPrinter> ticketPrinter;
  std::shared_ptr<KitchenService> kitchen;
  std::shared_ptr<OrderServicePaymentHost> host;
  std::shared_ptr<ReceiptPrinter> receipts;
  std::unique_ptr<PaymentService> payments;
};

TEST_F(OrderServicePaymentHostTest, ATabletCardPaymentIsSentClearedAndReleasedThroughTheOrderService) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("tablet_order")));
  TabletOrderSetting setting;
  setting.mode = QString::fromLatin1(TabletOrderSetting::staffOrderMode);
  EXPECT_TRUE(LocalStorage::setTabletOrderSetting(setting));
  openOrder(tableOrder("open"));
  server->reply("POST", kCreditCard, FakeReply::json(tableOrder("paid")));
  server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
  server->reply("GET", "/v2/detailhistory/order/o1", FakeReply::json(Json::array()));
  server->reply("POST", "/v2/details/send/new", FakeReply::json(tableOrder("paid", "sent")));
  server->reply("GET", "/v2/order/party/o1", FakeReply::json({{"id", "p1"}, {"tables", {"T1"}}, {"orders", Json::array()}}));
  server->reply("POST", "/v2/party/clear", FakeReply::json(Json::object()));
  payments->setCardResponse(approval());

  EXPECT_TRUE(run(payments->completeCreditCardPayment(QStringLiteral("SIG"))));
  ASSERT_TRUE(waitFor([&] { return unlocks() == 2; }, 3000));
  const QList<QString> got = paths();
  const QList<QString> expected = {"POST " + kCreditCard,          "GET /v2/detailhistory/order/o1",
                                   "POST /v2/details/send/new",     "GET /api/order/unlock",
                                   "GET /v2/order/party/o1",        "POST /v2/party/clear",
                                   "GET /api/order/unlock"};
  EXPECT_EQ(got.mid(got.indexOf("POST " + kCreditCard)), expected);
  EXPECT_EQ(only("POST", "/v2/party/clear").query("party_id"), QString("p1"));
  EXPECT_EQ(ticketPrinter->packed, 1) << "the kitchen service printed the packer ticket";
  EXPECT_EQ(service->state()->orderStatus, "paid");
  EXPECT_TRUE(service->state()->areItemsSent()) << "the send's answer is the order service's state";
  EXPECT_EQ(locks(), 0);
  EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
}

TEST_F(OrderServicePaymentHostTest, AKioskCashPaymentHoldsReopensPrintsAndReleases) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("kiosk")));
  openOrder(tableOrder("open"));
  server->reply("GET", "/api/order/hold", FakeReply::json(Json::object()));
  EXPECT_TRUE(run(payments->kioskMakeCashPayment(false, QStringLiteral("o1"))));
  EXPECT_EQ(receipts->orders, QList<QString>{"o1"});
  EXPECT_EQ(locks(), 1) << "reopened with its lock";
  EXPECT_EQ(unlocks(), 1) << "and released after the receipt";
  EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
}

TEST_F(OrderServicePaymentHostTest, ATableIsClearedOnlyForATableOrderWithAParty) {
  struct Row {
    const char* name;
    const char* orderType;
    const char* tableName;
    bool party;
    QString clearPath;  // empty: no clear
  };
  const QList<Row> rows = {
      {"dining room", "stay", "T1", true, "/v2/party/clear"},
      {"bar", "bar", "B2", true, "/v2/party/bar/clear"},
      {"to go", "to go", "", true, ""},
      {"no party", "stay", "T1", false, ""},
  };
  server->reply("POST", "/v2/party/clear", FakeReply::json(Json::object()));
  server->reply("POST", "/v2/party/bar/clear", FakeReply::json(Json::object()));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Json o = serviceOrder("o1");
    o["orderType"] = row.orderType;
    o["tableName"] = row.tableName;
    openOrder(o);
    server->reply("GET", "/v2/order/party/o1",
                  row.party ? FakeReply::json({{"id", "p1"}, {"tables", Json::array()}, {"orders", Json::array()}})
                            : FakeReply::json({{"message", "none"}}, 404));
    run(host->clearTableOfOrder(QStringLiteral("o1")));
    const int clears = int(server->requests("POST", "/v2/party/clear").size() +
                           server->requests("POST", "/v2/party/bar/clear").size());
    EXPECT_EQ(clears, row.clearPath.isEmpty() ? 0 : 1);
    if (!row.clearPath.isEmpty()) {
      EXPECT_EQ(only("POST", row.clearPath).query("party_id"), QString("p1"));
    }
  }
}

TEST_F(OrderServicePaymentHostTest, TheCurrentOrderIsTheOrderServicesAndAnEmptyAnswerKeepsIt) {
  EXPECT_EQ(host->currentOrder(), nullptr) << "the initial, empty order is no order";
  openOrder(tableOrder("open"));
  EXPECT_EQ(host->currentOrder(), service->state());
  host->setCurrentOrder(nullptr);
  EXPECT_EQ(service->state()->id, QString("o1"));
  const Order::Ptr paid = Order::fromJson(tableOrder("paid"));
  host->setCurrentOrder(paid);
  EXPECT_EQ(service->state(), paid);
}

TEST_F(OrderServicePaymentHostTest, TheProgramsHostFollowsThePosMode) {
  auto landscape = std::make_shared<ApiPaymentOrderHost>();
  landscape->setCurrentOrder(Order::fromJson(serviceOrder("landscape")));
  auto others = std::make_shared<ApiPaymentOrderHost>();
  others->setCurrentOrder(Order::fromJson(serviceOrder("others")));
  PosModePaymentHost chooser(landscape, others);
  const QList<std::pair<QString, QString>> rows = {
      {"pos", "landscape"}, {"handpos", "others"}, {"kiosk", "others"}, {"tablet_order", "others"}};
  for (const auto& [mode, picked] : rows) {
    SCOPED_TRACE(mode.toStdString());
    EXPECT_TRUE(LocalStorage::setPosMode(mode));
    EXPECT_EQ(chooser.currentOrder()->id, picked);
  }
}

}  // namespace
