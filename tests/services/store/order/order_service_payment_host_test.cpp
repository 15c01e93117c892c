#include "services/store/order/order_service_payment_host.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "models/store/data/data.h"
#include "order_service_fixture.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/payment_printer.h"
#include "services/store/payment/payment_service.h"
#include "support/wait_for.h"
#include "utils/json.h"

using namespace order_service_fixture;

namespace {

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
    host = std::make_shared<OrderServicePaymentHost>(service);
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

  QTemporaryDir dir;
  std::shared_ptr<OrderServicePaymentHost> host;
  std::shared_ptr<ReceiptPrinter> receipts;
  std::unique_ptr<PaymentService> payments;
};

TEST_F(OrderServicePaymentHostTest, AKioskCashPaymentHoldsReopensPrintsAndReleases) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("kiosk")));
  openOrder(tableOrder("open"));
  server->reply("GET", "/api/order/hold", FakeReply::json(Json::object()));
  EXPECT_TRUE(run(payments->makeCounterCashPayment(false, QStringLiteral("o1"))).complete());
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
