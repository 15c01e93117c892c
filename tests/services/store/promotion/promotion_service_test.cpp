#include "services/store/promotion/promotion_service.h"

#include <QSignalSpy>

#include "platform/window_link.h"
#include "providers/payment_provider/payment_notifier.h"
#include "services/http/http_test_base.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/secondary_screen_service/customer_window_pair.h"
#include "services/store/order/order_service.h"
#include "support/wait_for.h"
#include "utils/async/providers.h"
#include "utils/json.h"

namespace {

// The order as the store server holds it, before and after a code.
Json held() {
  Json o = FakeStoreServer::newOrder("o1");
  o["subtotalAmount"] = 20.0;
  o["totalAmount"] = 20.0;
  return o;
}
Json repriced() {
  Json o = held();
  o["promotionCode"] = "SAVE10";
  o["totalAmount"] = 18.0;
  return o;
}

// The promotion service over the fake store server, with the customer-facing window
// connected over the window link and the payment state watched.
class PromotionServiceTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    Providers::reset();
    OrderService::defineProvider();
    PaymentNotifier::defineProvider();
    PromotionService::defineProvider();
    server->reply("POST", "/api/log/error", FakeReply::empty(200));

    openCustomerWindow(main, window, shown, "pos_promotion_test", [](auto&& task) { return run(std::move(task)); });
    if (HasFatalFailure()) return;

    orders().setState(Order::fromJson(held()));
    paymentChanges = std::make_unique<QSignalSpy>(PaymentNotifier::read().get(), &StateHolder::changed);
  }
  void TearDown() override {
    paymentChanges.reset();
    CustomerFacingDisplayRelay::setLink(nullptr);
    CustomerFacingDisplayRelay::setCustomerWindow(false, -1);
    Providers::reset();
    HttpTestBase::TearDown();
  }

  static OrderService& orders() { return *OrderService::read(); }
  static PromotionService& promotions() { return *PromotionService::read(); }

  WindowLink main;
  WindowLink window;
  QList<std::pair<QString, QString>> shown;  // method, argument text
  std::unique_ptr<QSignalSpy> paymentChanges;
};

TEST_F(PromotionServiceTest, AppliedCodeRepricesTheOrderEverywhereRefusedCodeChangesNothing) {
  struct Row {
    const char* name;
    FakeReply reply;
    PromoCodeResult answer;
  };
  const QList<Row> rows = {
      {"refused with the server's text", FakeReply::text("Code expired", 400), {false, "Code expired"}},
      {"refused by a failing server: its text is for the log", FakeReply::text("Promotion service down", 503), {false, "Promotion cannot be applied"}},
      {"server error without body", FakeReply::empty(500), {false, "Promotion cannot be applied"}},
      {"dropped connection", FakeReply::dropped(), {false, "Promotion cannot be applied"}},
      {"applied", FakeReply::json(repriced()), {true, "Promotion code applied"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Order::Ptr before = orders().state();
    const Json beforeJson = before->toJson();
    shown.clear();
    paymentChanges->clear();
    server->clearRequests();
    server->replyOnce("POST", "/v2/promotion", row.reply);

    EXPECT_EQ(run(promotions().setPromoCode("SAVE10")), row.answer);
    EXPECT_EQ(only("POST", "/v2/promotion").rawQuery, "code=SAVE10");
    if (row.answer.result) {
      EXPECT_EQ(orders().state()->promotionCode, "SAVE10");
      EXPECT_DOUBLE_EQ(orders().state()->totalAmount, 18.0);
      ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
      EXPECT_EQ(shown[0].first, "order");
      EXPECT_EQ(Json::parse(shown[0].second.toStdString()), orders().state()->toJson()) << "the repriced order";
      EXPECT_EQ(paymentChanges->count(), 1) << "the tenders start again";
    } else {
      settle();
      EXPECT_EQ(orders().state(), before) << "the order on screen stays";
      EXPECT_EQ(orders().state()->toJson(), beforeJson);
      EXPECT_TRUE(shown.isEmpty());
      EXPECT_EQ(paymentChanges->count(), 0);
    }
  }
}

TEST_F(PromotionServiceTest, CodeIsOneQueryValue) {
  server->reply("POST", "/v2/promotion", FakeReply::text("No such code", 400));
  struct Row {
    QString code;
    QByteArray query;
  };
  for (const Row& row : {Row{"A&b=1#x y", "code=A%26b%3D1%23x+y"}, Row{"50%?/", "code=50%25%3F%2F"},
                         Row{"", "code="}}) {
    SCOPED_TRACE(row.code.toStdString());
    server->clearRequests();
    EXPECT_FALSE(run(promotions().setPromoCode(row.code)).result);
    const FakeRequest got = only("POST", "/v2/promotion");
    EXPECT_EQ(got.rawQuery, row.query);
    EXPECT_EQ(got.query("code"), row.code);
    EXPECT_TRUE(got.body.isEmpty());
  }
}

TEST_F(PromotionServiceTest, AcceptanceWithoutAnOrderChangesNothing) {
  const Order::Ptr before = orders().state();
  for (const FakeReply& reply : {FakeReply::json(Json::array()), FakeReply::json({{"id", 5}}),
                                 FakeReply::json({{"totalAmount", 18.0}})}) {
    server->replyOnce("POST", "/v2/promotion", reply);
    EXPECT_THROW(run(promotions().setPromoCode("SAVE10")), ApiBodyError);
  }
  settle();
  EXPECT_EQ(orders().state(), before);
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(paymentChanges->count(), 0);
}

TEST_F(PromotionServiceTest, RemovingTheCode) {
  orders().setState(Order::fromJson(repriced()));
  shown.clear();
  paymentChanges->clear();

  // a failure reaches the caller and changes nothing
  const Order::Ptr before = orders().state();
  for (const FakeReply& reply : {FakeReply::text("No code on the order", 400), FakeReply::empty(500)}) {
    server->replyOnce("DELETE", "/v2/promotion", reply);
    EXPECT_THROW(run(promotions().removePromoCode()), ApiError);
  }
  settle();
  EXPECT_EQ(orders().state(), before);
  EXPECT_TRUE(shown.isEmpty());
  EXPECT_EQ(paymentChanges->count(), 0);

  server->clearRequests();
  server->replyOnce("DELETE", "/v2/promotion", FakeReply::json(held()));
  EXPECT_TRUE(run(promotions().removePromoCode()));
  const FakeRequest got = only("DELETE", "/v2/promotion");
  EXPECT_TRUE(got.rawQuery.isEmpty());
  EXPECT_TRUE(got.body.isEmpty());
  EXPECT_EQ(orders().state()->promotionCode, std::nullopt);
  EXPECT_DOUBLE_EQ(orders().state()->totalAmount, 20.0);
  ASSERT_TRUE(waitFor([&] { return !shown.isEmpty(); }));
  EXPECT_EQ(shown[0].first, "order");
  EXPECT_EQ(paymentChanges->count(), 1);
}

}  // namespace
