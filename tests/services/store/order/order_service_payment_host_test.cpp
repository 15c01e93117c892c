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
using store_server_test::Answer;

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
    if (HasFatalFailure()) return;
    EXPECT_TRUE(LocalStorage::setTerminalName(QStringLiteral("Tablet 2")));
    host = std::make_shared<OrderServicePaymentHost>(service);
    receipts = std::make_shared<ReceiptPrinter>();
    payments = std::make_unique<PaymentService>(host, receipts, CardApprovalJournal(dir.filePath("approvals.journal")));
  }
  void TearDown() override {
    payments.reset();
    OrderServiceTestBase::TearDown();
  }
  // A dine-in order of this terminal at table T1 with an Edamame; its id.
  QString tableOrder() { return textOf(openOrder({{kEdamame}}, QStringLiteral("stay"), QStringLiteral("T1"))["id"]); }

  QTemporaryDir dir;
  std::shared_ptr<OrderServicePaymentHost> host;
  std::shared_ptr<ReceiptPrinter> receipts;
  std::unique_ptr<PaymentService> payments;
};

TEST_F(OrderServicePaymentHostTest, AKioskCashPaymentHoldsReopensPrintsAndReleases) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("kiosk")));
  const QString o1 = tableOrder();
  EXPECT_TRUE(run(payments->makeCounterCashPayment(false, o1)).complete());
  EXPECT_EQ(receipts->orders, QList<QString>{o1});
  EXPECT_EQ(locks(), 1) << "reopened with its lock";
  EXPECT_EQ(unlocks(), 1) << "and released after the receipt";
  EXPECT_TRUE(server->lockedOrderId(kDevice).isEmpty());
  EXPECT_EQ(only("GET", "/api/order/hold").method, "GET") << "held at the store for the counter";
}

TEST_F(OrderServicePaymentHostTest, ATableIsClearedOnlyForATableOrderWithAParty) {
  struct Row {
    const char* name;
    const char* orderType;
    const char* tableName;
    bool clearedBefore;  // its party already left the table
    QString clearPath;   // empty: no clear
  };
  const QList<Row> rows = {
      {"dining room", "stay", "T1", false, "/v2/party/clear"},
      {"bar", "bar", "B2", false, "/v2/party/bar/clear"},
      {"to go", "to go", "", false, ""},
      {"no party any more", "stay", "T2", true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString id = textOf(openOrder({{kEdamame}}, row.orderType, row.tableName)["id"]);
    const Answer party = server->call("GET", "/v2/order/party/" + id, QByteArray(), kDevice);
    const QString partyId = party.status == 200 ? textOf(party.json()["id"]) : QString();
    if (row.clearedBefore) {
      ASSERT_FALSE(partyId.isEmpty());
      ASSERT_EQ(server->call("POST", "/v2/party/clear?party_id=" + partyId, QByteArray(), "pos-A").status, 200);
    }
    forgetRequests();
    run(host->clearTableOfOrder(id));
    const int clears = int(server->requests("POST", "/v2/party/clear").size() + server->requests("POST", "/v2/party/bar/clear").size());
    EXPECT_EQ(clears, row.clearPath.isEmpty() ? 0 : 1);
    if (!row.clearPath.isEmpty()) {
      EXPECT_EQ(only("POST", row.clearPath).queryValue("party_id"), partyId);
      EXPECT_NE(server->call("GET", "/v2/order/party/" + id, QByteArray(), kDevice).status, 200) << "the table is free again";
    }
  }
}

TEST_F(OrderServicePaymentHostTest, TheCurrentOrderIsTheOrderServicesAndAnEmptyAnswerKeepsIt) {
  EXPECT_EQ(host->currentOrder(), nullptr) << "the initial, empty order is no order";
  const QString o1 = tableOrder();
  EXPECT_EQ(host->currentOrder(), service->state());
  host->setCurrentOrder(nullptr);
  EXPECT_EQ(service->state()->id, o1);
  Json paidJson = stored(o1);
  paidJson["orderStatus"] = "paid";
  const Order::Ptr paid = Order::fromJson(paidJson);
  host->setCurrentOrder(paid);
  EXPECT_EQ(service->state(), paid);
}

TEST_F(OrderServicePaymentHostTest, TheProgramsHostFollowsThePosMode) {
  auto landscape = std::make_shared<ApiPaymentOrderHost>();
  landscape->setCurrentOrder(Order::fromJson(Json{{"id", "landscape"}}));
  auto others = std::make_shared<ApiPaymentOrderHost>();
  others->setCurrentOrder(Order::fromJson(Json{{"id", "others"}}));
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
