// The cart by taps against the fake store server: a guest adds items on the menu, opens the
// cart and changes quantities (never to 0), deletes a line after a "yes" and adds a comment on
// the keyboard; the bodies are checked at the fake. And the short list form of its texts.
#include "ui/front_ends/kiosk/pages/view_order_page/kiosk_view_order_page.h"

#include <QLabel>
#include <QLineEdit>

#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"
#include "ui/front_ends/kiosk/widgets/kiosk_text.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/status_alert.h"
#include "utils/math_utils.h"

namespace {

TEST(KioskShortListTest, TextsAreShortenedOnlyWhenManyAndLong) {
  const QString longName = QStringLiteral("Extra long modifier name");  // 24 characters
  const struct {
    QStringList texts;
    QString shown;
  } rows[] = {
      {{}, ""},
      {{"Rice"}, "(Rice)"},
      {{"a", "b", "c", "d", "e", "f"}, "(a, b, c, d, e, f)"},  // six, but short: all
      {{longName, longName, longName, longName, longName}, "(" + QStringList(5, longName).join(", ") + ")"},  // five: all
      // Seven long ones: the first three fit within 80, then "..." and the last two.
      {{"A" + longName, "B" + longName, "C" + longName, "D" + longName, "E" + longName, "F" + longName, "G" + longName},
       "(A" + longName + ", B" + longName + ", C" + longName + ", ..., F" + longName + ", G" + longName + ")"},
      // Short first texts: as many as fit within 80 (58 characters; one more would make 84).
      {{"one", "two", "three", "four", "five", "six", longName, longName, longName, "last1", "last2"},
       "(one, two, three, four, five, six, " + longName + ", ..., last1, last2)"},
  };
  for (const auto& row : rows) EXPECT_EQ(kiosk::shortListText(row.texts), row.shown) << row.texts.join("|").toStdString();
}

class KioskViewOrderPageTest : public KioskStoreTest {
 protected:
  // A "to go" order with two lines of a plain item, added by taps on the menu, then the cart.
  void openCart(Json selfOrder = Json::object()) {
    serveStore(false, false, Json::array(), selfOrder);
    serveOrderLines();
    serveLineEdits();
    openAtHome({1080, 1920});
    tap(window.get(), "KioskHomePageStart");
    ASSERT_TRUE(waitForPath("/menu"));
    auto* menu = page<kiosk::KioskMenuPage>();
    ASSERT_TRUE(waitFor([&] { return menu && menu->isLoaded() && shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid"); }));
    for (const qint64 id : {1006, 1006}) {
      const int before = int(server->requests("POST", "/v3/details").size());
      auto* grid = shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid");
      int row = -1;
      for (int i = 0; i < grid->items().size(); ++i)
        if (grid->items().at(i)->menuItemId == id) row = i;
      ASSERT_GE(row, 0);
      grid->scrollTo(row);
      QTest::mouseClick(grid->cards(), Qt::LeftButton, {}, grid->cardRect(row).center());
      ASSERT_TRUE(server->waitForRequests("POST", "/v3/details", before + 1));
      ASSERT_TRUE(waitFor([&] { return !menu->addAction()->isRunning(); }));
    }
    ASSERT_TRUE(waitFor([&] { return kiosk::KioskViewOrderPage::cartLines().size() == 2; }));
    tapShown("FooterViewViewOrder");
    ASSERT_TRUE(waitForPath("/view-order"));
    ASSERT_TRUE(waitFor([&] { return cards().size() == 2; }));
    server->clearRequests();
  }
  QList<kiosk::KioskViewOrderPageDetail*> cards() const {
    QList<kiosk::KioskViewOrderPageDetail*> shownCards;
    if (!window) return shownCards;
    for (auto* card : window->findChildren<kiosk::KioskViewOrderPageDetail*>())
      if (card->isVisible()) shownCards << card;
    return shownCards;
  }
  QString lineId(int at) const { return kiosk::KioskViewOrderPage::cartLines().at(at)->id.value_or(QString()); }
  kiosk::KioskViewOrderPageDetail* card(const QString& id) const {
    for (auto* c : cards())
      if (c->objectName() == "KioskViewOrderPageDetail-" + id) return c;
    return nullptr;
  }
  void tapIn(const QString& id, const char* name, int times = 1) {
    kiosk::KioskViewOrderPageDetail* c = card(id);
    ASSERT_NE(c, nullptr) << id.toStdString();
    QWidget* target = c->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(target, nullptr) << name;
    for (int i = 0; i < times; ++i) QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
  }
  QString failedAlert() const {
    for (auto* alert : window->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) return alert->shownText();
    return QString();
  }
  QString quantityOf(const QString& id) const {
    kiosk::KioskViewOrderPageDetail* c = card(id);
    auto* label = c ? c->findChild<QLabel*>("KioskViewOrderPageDetailQuantity") : nullptr;
    return label ? label->text() : QString();
  }
};

TEST_F(KioskViewOrderPageTest, QuantitiesChangeAtTheStoreAndNeverGoBelowOne) {
  openCart();
  screenshot(window.get(), "kiosk_cart");
  const QString id = lineId(0);
  EXPECT_EQ(quantityOf(id), "1");
  EXPECT_FALSE(card(id)->findChild<QWidget*>("KioskViewOrderPageDetailMinus")->isEnabled()) << "minus is off at 1";
  tapIn(id, "KioskViewOrderPageDetailMinus");
  auto* cart = page<kiosk::KioskViewOrderPage>();
  cart->reduceQty(kiosk::KioskViewOrderPage::cartLines().at(0));  // even when asked directly
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/api/details/quantity").isEmpty()) << "never a quantity of 0";
  EXPECT_TRUE(server->requests("DELETE", "/api/details").isEmpty());

  // Two quick taps on plus: one request, for 2.
  tapIn(id, "KioskViewOrderPageDetailPlus", 2);
  ASSERT_TRUE(waitFor([&] { return quantityOf(id) == "2"; }));
  settle(100);
  QList<FakeRequest> asked = server->requests("POST", "/api/details/quantity");
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked.first().query("quantity").value_or(""), "2");
  EXPECT_EQ(asked.first().query("detail_id").value_or(""), id);
  EXPECT_TRUE(card(id)->findChild<QWidget*>("KioskViewOrderPageDetailMinus")->isEnabled());
  tapIn(id, "KioskViewOrderPageDetailMinus");
  ASSERT_TRUE(waitFor([&] { return quantityOf(id) == "1"; }));
  asked = server->requests("POST", "/api/details/quantity");
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked.last().query("quantity").value_or(""), "1");
}

TEST_F(KioskViewOrderPageTest, ALineIsDeletedOnlyAfterYes) {
  openCart();
  const QString id = lineId(1);
  tapIn(id, "KioskViewOrderPageDetailDelete");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskViewOrderDeleteQuestionNo") != nullptr; }));
  tapShown("KioskViewOrderDeleteQuestionNo");
  settle(200);
  EXPECT_TRUE(server->requests("DELETE", "/api/details").isEmpty());
  EXPECT_EQ(cards().size(), 2);
  tapIn(id, "KioskViewOrderPageDetailDelete");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskViewOrderDeleteQuestionYes") != nullptr; }));
  tapShown("KioskViewOrderDeleteQuestionYes");
  ASSERT_TRUE(waitFor([&] { return cards().size() == 1; }));
  const QList<FakeRequest> deleted = server->requests("DELETE", "/api/details");
  ASSERT_EQ(deleted.size(), 1);
  EXPECT_EQ(deleted.first().json()["detailIDs"], Json::array({id.toStdString()}));
  EXPECT_EQ(card(id), nullptr);
  EXPECT_EQ(path(), "/view-order");
}

TEST_F(KioskViewOrderPageTest, ACommentIsTypedOnTheKeyboardAndSentOnConfirmOnly) {
  openCart();
  const QString id = lineId(0);
  tapIn(id, "KioskViewOrderPageDetailComment");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskViewOrderPageCommentCancel") != nullptr; }));
  tapShown("VirtualKeyboardKey-h");
  tapShown("KioskViewOrderPageCommentCancel");
  settle(200);
  EXPECT_TRUE(server->requests("PATCH", "/v2/order/update/notes").isEmpty()) << "cancel sends nothing";

  tapIn(id, "KioskViewOrderPageDetailComment");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskViewOrderPageCommentConfirm") != nullptr; }));
  for (const char* key : {"VirtualKeyboardKey-h", "VirtualKeyboardKey-o", "VirtualKeyboardKey-t"}) tapShown(key);
  screenshot(window.get(), "kiosk_cart_comment");
  EXPECT_EQ(shown<QLabel>("KioskViewOrderPageCommentCounter")->text(), "3/80");
  tapShown("KioskViewOrderPageCommentConfirm");
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/notes"));
  const Json body = server->requests("PATCH", "/v2/order/update/notes").first().json();
  EXPECT_EQ(body[0]["itemID"], id.toStdString());
  EXPECT_EQ(QString::fromStdString(body[0]["note"].get<std::string>()).toLower(), "hot");
  ASSERT_TRUE(waitFor([&] {
    auto* c = card(id);
    auto* note = c ? c->findChild<QLabel*>("KioskViewOrderPageDetailNote") : nullptr;
    return note && note->text().toLower() == "hot";
  }));
}

TEST_F(KioskViewOrderPageTest, CheckOutAsksTheStoreOnceThenGoesOnByTheOrderTypeAndPaymentSettings) {
  const struct {
    const char* name;
    FakeReply valid;
    bool stay;
    bool tracker;
    bool card;
    const char* next;   // null: the guest stays on the cart
    const char* alert;  // the refusal shown, when the guest stays
  } rows[] = {
      {"valid, card", FakeReply::empty(204), false, false, true, "/tips", nullptr},
      {"valid, cash at the counter", FakeReply::json(Json::object()), false, false, false, "/cash-complete", nullptr},
      {"stay with a table tracker", FakeReply::empty(204), true, true, true, "/tracking-number", nullptr},
      {"stay without a table tracker", FakeReply::empty(204), true, false, true, "/tips", nullptr},
      {"refused with a reason", FakeReply::json(Json{{"detailID", "d1"}, {"reason", "Item sold out"}}), false, false, true,
       nullptr, "Item sold out"},
      {"store error", FakeReply::text("no", 500), false, false, true, nullptr, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, row.card));
    server->reply("GET", "/api/order/is-valid", row.valid);
    server->reply("GET", "/api/order/hold", FakeReply::json(Json(true)));
    Json self = Json::object();
    self["tableTrackerMode"] = row.tracker;
    self["acceptCashPmt"] = false;
    self["directSendKitchen"] = false;
    openCart(self);
    if (row.stay) {
      auto copy = std::make_shared<Order>(*OrderService::read()->state());
      copy->orderType = QStringLiteral("stay");
      OrderService::read()->setState(copy);
    }
    // Two quick taps: the store is asked once.
    tapTwice("KioskViewOrderPageCheckOut");
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/is-valid"));
    if (row.next) {
      ASSERT_TRUE(waitForPath(QString::fromLatin1(row.next)));
    } else {
      const QString expected = row.alert ? QString::fromUtf8(row.alert) : kiosk::KioskViewOrderPage::kCheckoutError;
      ASSERT_TRUE(waitFor([&] { return failedAlert() == expected; })) << failedAlert().toStdString();
      nav()->pop();  // the alert
      settle(100);
      EXPECT_EQ(path(), "/view-order");
    }
    settle(300);
    EXPECT_EQ(server->requests("GET", "/api/order/is-valid").size(), 1);
    EXPECT_EQ(server->requests("GET", "/api/order/hold").size(),
              row.next && QString::fromLatin1(row.next) == "/cash-complete" ? 1 : 0);
    window.reset();
    settle(50);
  }
  ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, true));
}

TEST_F(KioskViewOrderPageTest, ThePromotionBoxShowsOnlyWhenTheBackEndSaysTrueAndAppliesAndRemovesACode) {
  // Anything but a 2xx answer of true keeps the box hidden.
  const struct {
    const char* name;
    FakeReply answer;
  } hidden[] = {{"false", FakeReply::json(Json(false))},
                {"a text", FakeReply::text("true-ish")},
                {"an error with true", FakeReply::json(Json(true), 500)}};
  for (const auto& row : hidden) {
    SCOPED_TRACE(row.name);
    cloud->reply("GET", "/online-order/promotion/codeAvailable/*", row.answer);
    openCart();
    ASSERT_TRUE(waitFor([&] {
      for (const FakeRequest& request : cloud->requests())
        if (request.path.startsWith("/online-order/promotion/codeAvailable/")) return true;
      return false;
    }));
    settle(200);
    EXPECT_EQ(shown<QWidget>("KioskViewOrderPagePromotionInput"), nullptr);
    window.reset();
    settle(50);
    cloud->clearRequests();
  }

  cloud->reply("GET", "/online-order/promotion/codeAvailable/*", FakeReply::json(Json(true)));
  openCart();
  ASSERT_TRUE(waitFor([&] { return shown<QLineEdit>("KioskViewOrderPagePromoCode") != nullptr; }));
  // A refused code: the store's words under the box, the button still applies.
  server->replyOnce("POST", "/v2/promotion", FakeReply::text("Code expired", 400));
  shown<QLineEdit>("KioskViewOrderPagePromoCode")->setText("OLD1");
  tapShown("KioskViewOrderPagePromoApply");
  settle(500);
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/promotion"));
  EXPECT_TRUE(requestText(server->last("POST", "/v2/promotion").value()).contains("OLD1"));
  ASSERT_TRUE(waitFor([&] {
    auto* message = shown<QLabel>("KioskViewOrderPagePromoMessage");
    return message && message->text() == "Code expired";
  }));
  // An applied code: the order from the answer is the order shown; the next tap removes it.
  Json applied = server->order(OrderService::read()->state()->id).value();
  server->replyOnce("POST", "/v2/promotion", FakeReply::json(applied));
  server->replyOnce("DELETE", "/v2/promotion", FakeReply::json(applied));
  shown<QLineEdit>("KioskViewOrderPagePromoCode")->setText("SAVE5");
  tapShown("KioskViewOrderPagePromoApply");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/promotion", 2));
  ASSERT_TRUE(waitFor([&] {
    auto* message = shown<QLabel>("KioskViewOrderPagePromoMessage");
    return message && message->text() != "Code expired" && !message->text().isEmpty();
  }));
  ASSERT_NE(shown<QLineEdit>("KioskViewOrderPagePromoCode"), nullptr);
  EXPECT_EQ(shown<QLineEdit>("KioskViewOrderPagePromoCode")->text(), "SAVE5");
  tapShown("KioskViewOrderPagePromoApply");
  ASSERT_TRUE(server->waitForRequests("DELETE", "/v2/promotion"));
  ASSERT_TRUE(waitFor([&] {
    auto* field = shown<QLineEdit>("KioskViewOrderPagePromoCode");
    return field && field->text().isEmpty();
  }));
  EXPECT_EQ(server->requests("POST", "/v2/promotion").size(), 2) << "the remove tap applied nothing";
}

TEST(KioskTotalRowsTest, TheDiscountLessThePromotionIsWorkedOutInCents) {
  const struct {
    double discount;
    Json promotions;
    QStringList labels;
    QStringList amounts;  // the discount and promotion rows; the others in the store's format
  } rows[] = {
      {0, Json::array(), {"kiosk.viewOrder.subTotal", "kiosk.viewOrder.total"}, {}},
      // 3.30 - 1.10 is 2.1999... in floating point; in cents it is 2.20.
      {3.30, Json::array({Json{{"name", "Spring"}, {"amount", 1.10}}}),
       {"kiosk.viewOrder.subTotal", "kiosk.viewOrder.discount", "Spring", "kiosk.viewOrder.total"}, {"$2.20", "$1.10"}},
      // A discount that is all promotion has no discount row of its own.
      {0.70, Json::array({Json{{"name", "Code"}, {"amount", 0.70}}}),
       {"kiosk.viewOrder.subTotal", "Code", "kiosk.viewOrder.total"}, {"$0.70"}},
      {0.29, Json::array(), {"kiosk.viewOrder.subTotal", "kiosk.viewOrder.discount", "kiosk.viewOrder.total"}, {"$0.29"}},
  };
  for (const auto& row : rows) {
    Json json = FakeStoreServer::newOrder("o-totals");
    json["subtotalAmount"] = 12.5;
    json["totalDiscountAmount"] = row.discount;
    json["promotionList"] = row.promotions;
    json["totalAmount"] = 10.2;
    const Order::Ptr order = Order::fromJson(json);
    ASSERT_TRUE(order);
    const QList<std::pair<QString, QString>> shown = kiosk::KioskViewOrderPage::totalRows(*order);
    QStringList labels;
    QStringList amounts;
    for (const auto& [label, amount] : shown) labels << label;
    for (int i = 1; i + 1 < shown.size(); ++i) amounts << shown.at(i).second;
    QStringList expected;
    for (const QString& key : row.labels) expected << (key.startsWith("kiosk.") ? i18n(key) : key);
    EXPECT_EQ(labels, expected) << row.discount;
    EXPECT_EQ(amounts, row.amounts) << row.discount;
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.first().second, MathUtils::currencyFormat(12.5));
    EXPECT_EQ(shown.last().second, MathUtils::currencyFormat(10.2));
  }
}

}  // namespace
