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
  void openCart() {
    serveStore(false, false);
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

}  // namespace
