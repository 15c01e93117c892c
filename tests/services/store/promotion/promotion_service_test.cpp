// The promotion service against the local store server, whose store has the code "SAVE10" (10 %
// off): the order this terminal holds (Spring Rolls and Scallion Pancake, 15.46) is the order
// service's order, the customer-facing window is connected over the window link, and the
// payment state is watched.
#include "services/store/promotion/promotion_service.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>

#include "platform/window_link.h"
#include "providers/payment_provider/payment_notifier.h"
#include "services/http/http_client.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/secondary_screen_service/customer_window_pair.h"
#include "services/store/order/order_service.h"
#include "support/wait_for.h"
#include "services/store/store_on_local_server.h"
#include "utils/async/providers.h"
#include "utils/json.h"

using namespace store_server_test;

namespace {

// Runs the event loop for a while, so that what nobody awaits (the customer window's copy, the
// payment state) would have come by then.
void settleAfterPromotion(int ms = 150) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

class PromotionServiceTest : public StoreOnLocalServer {
 protected:
  QString storeFile() override {
    EXPECT_TRUE(files.isValid());
    return writeStore(files.path(), [](Json& d) {
      d["promotionCodes"] = Json::array({{{"code", "SAVE10"}, {"name", "Ten off"}, {"rate", 0.1}}});
    });
  }
  void SetUp() override {
    StoreOnLocalServer::SetUp();
    if (HasFatalFailure()) return;
    Providers::reset();
    OrderService::defineProvider();
    PaymentNotifier::defineProvider();
    PromotionService::defineProvider();

    openCustomerWindow(main, window, shown, "pos_promotion_test", [](auto&& task) { return run(std::move(task)); });
    if (HasFatalFailure()) return;

    // The cashier's order, as the store holds it.
    ASSERT_EQ(call("POST", "/api/order?order_type=to%20go&staff=Manager").status, 200);
    Json order;
    for (const int item : {1001, 1003}) {
      const Answer added = server->call("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"menuId", 1}}, kDevice);
      ASSERT_EQ(added.status, 200) << added.text().toStdString();
      order = added.json();
    }
    orderId = QString::fromStdString(order["id"].get<std::string>());
    orders().setState(Order::fromJson(order));
    paymentChanges = std::make_unique<QSignalSpy>(PaymentNotifier::read().get(), &StateHolder::changed);
    shown.clear();
    server->faults().clearRequests();
  }
  void TearDown() override {
    settleAfterPromotion();  // what is still on its way ends against this server
    paymentChanges.reset();
    CustomerFacingDisplayRelay::setLink(nullptr);
    CustomerFacingDisplayRelay::setCustomerWindow(false, -1);
    Providers::reset();
    StoreOnLocalServer::TearDown();
  }

  // The order as the store keeps it.
  Json stored() const { return server->order(orderId).value_or(Json()); }
  // The one request of `method` to the promotion path.
  store_server::HttpCall only(const QByteArray& method) const {
    const QList<store_server::HttpCall> got = server->requests(method, "/v2/promotion");
    EXPECT_EQ(got.size(), 1) << method.constData();
    return got.isEmpty() ? store_server::HttpCall{} : got.first();
  }
  // Nothing changed on this terminal: the order on screen, the customer window, the payment.
  void nothingChanged(const Order::Ptr& before, const Json& beforeJson) {
    settleAfterPromotion();
    EXPECT_EQ(orders().state(), before) << "the order on screen stays";
    EXPECT_EQ(orders().state()->toJson(), beforeJson);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(paymentChanges->count(), 0);
  }

  static OrderService& orders() { return *OrderService::read(); }
  static PromotionService& promotions() { return *PromotionService::read(); }

  QString orderId;
  WindowLink main;
  WindowLink window;
  QList<std::pair<QString, QString>> shown;  // method, argument text
  std::unique_ptr<QSignalSpy> paymentChanges;
};

TEST_F(PromotionServiceTest, AppliedCodeRepricesTheOrderEverywhereRefusedCodeChangesNothing) {
  struct Row {
    const char* name;
    QString code;
    std::function<void(store_server::Faults&)> arm;  // what the store does wrong; none: nothing
    PromoCodeResult answer;
  };
  const QList<Row> rows = {
      {"refused with the server's text", "SAVE20", {}, {false, "This code is not valid"}},
      // A store whose promotions are down, a server error, a connection lost before the answer.
      {"refused by a failing server: its text is for the log", "SAVE10",
       [](store_server::Faults& f) { f.refuseNext("POST", "/v2/promotion", 503, QStringLiteral("Promotion service down")); },
       {false, "Promotion cannot be applied"}},
      {"server error without body", "SAVE10",
       [](store_server::Faults& f) { f.refuseNext("POST", "/v2/promotion", store_server::HttpAnswer::empty(500)); },
       {false, "Promotion cannot be applied"}},
      {"applied", "SAVE10", {}, {true, "Promotion code applied"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Order::Ptr before = orders().state();
    const Json beforeJson = before->toJson();
    shown.clear();
    paymentChanges->clear();
    server->faults().clearRequests();
    if (row.arm) row.arm(server->faults());

    EXPECT_EQ(run(promotions().setPromoCode(row.code)), row.answer);
    EXPECT_EQ(only("POST").queryValue("code"), row.code);
    if (row.answer.result) {
      EXPECT_EQ(orders().state()->promotionCode, "SAVE10");
      EXPECT_DOUBLE_EQ(orders().state()->totalAmount, 13.91) << "14.20 less 1.42, and 1.13 tax";
      EXPECT_EQ(orders().state()->toJson(), Order::fromJson(stored())->toJson()) << "the order as the store keeps it";
      ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }, 15000));
      EXPECT_EQ(shown[0].first, "order");
      EXPECT_EQ(Json::parse(shown[0].second.toStdString()), orders().state()->toJson()) << "the repriced order";
      EXPECT_EQ(paymentChanges->count(), 1) << "the tenders start again";
    } else {
      nothingChanged(before, beforeJson);
      EXPECT_TRUE(stored()["promotionCode"].is_null()) << "the store's order has no code";
    }
  }
}

// The store applies the code and the answer is lost on the way: the terminal shows nothing new,
// and the code is on the store's order when the terminal reads it again.
TEST_F(PromotionServiceTest, ALostAnswerIsNotShownAsApplied) {
  const Order::Ptr before = orders().state();
  const Json beforeJson = before->toJson();
  server->faults().dropNext("POST", "/v2/promotion");
  EXPECT_EQ(run(promotions().setPromoCode("SAVE10")), (PromoCodeResult{false, "Promotion cannot be applied"}));
  nothingChanged(before, beforeJson);
  EXPECT_EQ(stored()["promotionCode"], "SAVE10");
}

TEST_F(PromotionServiceTest, CodeIsOneQueryValue) {
  struct Row {
    QString code;
    QByteArray query;  // as sent
  };
  for (const Row& row : {Row{"A&b=1#x y", "code=A%26b%3D1%23x+y"}, Row{"50%?/", "code=50%25%3F%2F"}, Row{"", "code="}}) {
    const QString& code = row.code;
    SCOPED_TRACE(code.toStdString());
    server->faults().clearRequests();
    EXPECT_FALSE(run(promotions().setPromoCode(code)).result);
    const store_server::HttpCall got = only("POST");
    EXPECT_EQ(got.target, "/v2/promotion?" + row.query);
    ASSERT_EQ(got.query.size(), 1);
    EXPECT_EQ(got.query[0].first, "code");
    EXPECT_EQ(got.query[0].second.value_or("(bare)"), code);
    EXPECT_TRUE(got.body.isEmpty());
  }
}

// A store of another make may accept a code with something that is not an order.
TEST_F(PromotionServiceTest, AcceptanceWithoutAnOrderChangesNothing) {
  const Order::Ptr before = orders().state();
  const Json beforeJson = before->toJson();
  for (const char* answer : {"[]", R"({"id": 5})", R"({"totalAmount": 18.0})"}) {
    SCOPED_TRACE(answer);
    server->faults().refuseNext("POST", "/v2/promotion", store_server::HttpAnswer::json(answer));
    EXPECT_THROW(run(promotions().setPromoCode("SAVE10")), ApiBodyError);
  }
  nothingChanged(before, beforeJson);
}

TEST_F(PromotionServiceTest, RemovingTheCode) {
  // The cashier applied the code earlier.
  ASSERT_TRUE(run(promotions().setPromoCode("SAVE10")).result);
  ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }, 15000));
  ASSERT_EQ(orders().state()->promotionCode, "SAVE10");
  settleAfterPromotion();
  shown.clear();
  paymentChanges->clear();

  // A failure reaches the caller and changes nothing: the order is no longer this terminal's,
  // or the store fails.
  const Order::Ptr before = orders().state();
  const Json beforeJson = before->toJson();
  ASSERT_EQ(call("GET", "/api/order/unlock").status, 200);
  EXPECT_THROW(run(promotions().removePromoCode()), ApiError);
  ASSERT_EQ(call("GET", "/api/order/lock/" + orderId).status, 200);
  server->faults().refuseNext("DELETE", "/v2/promotion", store_server::HttpAnswer::empty(500));
  EXPECT_THROW(run(promotions().removePromoCode()), ApiError);
  nothingChanged(before, beforeJson);
  EXPECT_EQ(stored()["promotionCode"], "SAVE10");

  server->faults().clearRequests();
  EXPECT_TRUE(run(promotions().removePromoCode()));
  const store_server::HttpCall got = only("DELETE");
  EXPECT_TRUE(got.query.isEmpty());
  EXPECT_TRUE(got.body.isEmpty());
  EXPECT_EQ(orders().state()->promotionCode, std::nullopt);
  EXPECT_DOUBLE_EQ(orders().state()->totalAmount, 15.46);
  EXPECT_TRUE(stored()["promotionCode"].is_null());
  ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }, 15000));
  EXPECT_EQ(shown[0].first, "order");
  EXPECT_EQ(paymentChanges->count(), 1);
}

}  // namespace
