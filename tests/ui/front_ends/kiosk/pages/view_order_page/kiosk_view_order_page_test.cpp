// The cart by taps against the local store server: a guest adds items on the menu, opens the
// cart and changes quantities (never to 0), deletes a line after a "yes" and adds a comment on
// the keyboard; the bodies and the order the store keeps are checked there, and a promotion code
// of the store applied and taken off again. And the short list form of its texts.
#include "ui/front_ends/kiosk/pages/view_order_page/kiosk_view_order_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>

#include "platform/system_printer.h"
#include "support/order_json.h"
#include "services/store/payment/payment_printer.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"
#include "ui/front_ends/kiosk/widgets/kiosk_text.h"
#include "platform/analytics_sink.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "utils/math_utils.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "tools/store_server/store_server_test_support.h"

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

// The cart against the local store server, which serves the store as chosen (each item added a
// line of its own) and keeps the kiosk's order: two lines of an Edamame (5.50) added by taps.
class KioskViewOrderStoreTest : public KioskViewOrderPageTest {
 protected:
  void TearDown() override {
    // Every request went to the store server: the scripted peer heard none.
    for (const FakeRequest& r : server->requests())
      ADD_FAILURE() << "a request went to the scripted peer: " << r.method.toStdString() << " " << r.path.toStdString();
    KioskViewOrderPageTest::TearDown();
    local.reset();
  }
  void openCart(Json selfOrder = Json::object(), bool stay = false, QSize size = {1080, 1920}) {
    serveStore(stay, false, Json::array(), selfOrder);
    ASSERT_TRUE(data.isValid());
    local.reset();
    const QString dir = data.path() + QStringLiteral("/run-%1").arg(++_runs);
    ASSERT_TRUE(QDir().mkpath(dir));
    Json chosen = payload();
    chosen["posDisplaySetting"]["groupSameProduct"] = false;  // each tap its own line
    chosen["promotionCodes"] = promotionCodes;
    local = std::make_unique<store_server_test::LocalServer>(dir, store_server_test::testKey(), QString(),
                                                             store_server_test::writeStore(dir, [&](Json& d) { d = chosen; }));
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    openAtHome(size);
    tap(window.get(), "KioskHomePageStart");
    if (stay) {
      ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskStayTogoPageStay") != nullptr; }));
      tap(window.get(), "KioskStayTogoPageStay");
    }
    ASSERT_TRUE(waitForPath("/menu"));
    auto* menu = page<kiosk::KioskMenuPage>();
    ASSERT_TRUE(waitFor([&] { return menu && menu->isLoaded() && shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid"); }));
    for (const qint64 id : {1006, 1006}) {
      const int before = int(local->requests("POST", "/v3/details").size());
      auto* grid = shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid");
      int row = -1;
      for (int i = 0; i < grid->items().size(); ++i)
        if (grid->items().at(i)->menuItemId == id) row = i;
      ASSERT_GE(row, 0);
      grid->scrollTo(row);
      QTest::mouseClick(grid->cards(), Qt::LeftButton, {}, grid->cardRect(row).center());
      ASSERT_TRUE(local->waitForRequests("POST", "/v3/details", before + 1));
      ASSERT_TRUE(waitFor([&] { return !menu->addAction()->isRunning(); }));
    }
    ASSERT_TRUE(waitFor([&] { return kiosk::KioskViewOrderPage::cartLines().size() == 2; }));
    orderId = OrderService::read()->state()->id;
    ASSERT_EQ(kept().value("orderType", std::string()), stay ? "stay" : "to go");
    tapShown("FooterViewViewOrder");
    ASSERT_TRUE(waitForPath("/view-order"));
    ASSERT_TRUE(waitFor([&] { return cards().size() == 2; }));
    local->faults().clearRequests();
  }
  // The order as the store keeps it, and its line `id` (empty when it has none live).
  Json kept() const { return local->order(orderId).value_or(Json::object()); }
  Json keptLine(const QString& id) const {
    const Json order = kept();
    for (const Json& seat : order.value("seatList", Json::array()))
      for (const Json& l : seat["detailsList"])
        if (l.value("id", std::string()) == id.toStdString() && l.value("quantity", qint64(0)) > 0) return l;
    return Json::object();
  }
  static Json body(const store_server::HttpCall& call) { return Json::parse(call.body.toStdString()); }
  // The codes the store takes: "SAVE5" for 5.00 off.
  Json promotionCodes = Json::array({Json{{"code", "SAVE5"}, {"name", "Five off"}, {"amount", 5.0}}});
  // The comment dialog's frame, its card and its keys' panel, while they show.
  QWidget* commentFrame() const { return shown<QWidget>("DialogWithKeyboard"); }
  QWidget* commentKeys() const { return shown<QWidget>("DialogWithKeyboardPanel"); }
  QRect onWindow(QWidget* w) const { return QRect(w->mapTo(window.get(), QPoint(0, 0)), w->size()); }
  // The note the kiosk's line has at the store changed as a POS changes it, and read again.
  void noteAtTheStore(const QString& id, const QString& note) {
    const store_server_test::Answer set = local->call(
        "PATCH", "/v2/order/update/notes",
        QByteArray::fromStdString(Json::array({Json{{"itemID", id.toStdString()}, {"note", note.toStdString()}}}).dump()),
        LocalStorage::deviceId());
    ASSERT_EQ(set.status, 200) << set.text().toStdString();
    runTask(OrderService::read()->getOrderById(orderId, false));
    ASSERT_TRUE(waitFor([&] {
      auto* c = card(id);
      auto* shownNote = c ? c->findChild<QLabel*>("KioskViewOrderPageDetailNote") : nullptr;
      return shownNote && !shownNote->text().isEmpty();
    }));
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
  QString orderId;

 private:
  int _runs = 0;
};

TEST_F(KioskViewOrderStoreTest, QuantitiesChangeAtTheStoreAndNeverGoBelowOne) {
  openCart();
  screenshot(window.get(), "kiosk_cart");
  const QString id = lineId(0);
  EXPECT_EQ(quantityOf(id), "1");
  EXPECT_FALSE(card(id)->findChild<QWidget*>("KioskViewOrderPageDetailMinus")->isEnabled()) << "minus is off at 1";
  tapIn(id, "KioskViewOrderPageDetailMinus");
  auto* cart = page<kiosk::KioskViewOrderPage>();
  cart->reduceQty(kiosk::KioskViewOrderPage::cartLines().at(0));  // even when asked directly
  settle(200);
  EXPECT_TRUE(local->requests("POST", "/api/details/quantity").isEmpty()) << "never a quantity of 0";
  EXPECT_TRUE(local->requests("DELETE", "/api/details").isEmpty());
  EXPECT_EQ(keptLine(id).value("quantity", qint64(0)), 1);

  // Two quick taps on plus: one request, for 2.
  tapIn(id, "KioskViewOrderPageDetailPlus", 2);
  ASSERT_TRUE(waitFor([&] { return quantityOf(id) == "2"; }));
  settle(100);
  QList<store_server::HttpCall> asked = local->requests("POST", "/api/details/quantity");
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked.first().queryValue("quantity").value_or(""), "2");
  EXPECT_EQ(asked.first().queryValue("detail_id").value_or(""), id);
  EXPECT_EQ(keptLine(id).value("quantity", qint64(0)), 2) << "the store has two";
  EXPECT_TRUE(card(id)->findChild<QWidget*>("KioskViewOrderPageDetailMinus")->isEnabled());
  tapIn(id, "KioskViewOrderPageDetailMinus");
  ASSERT_TRUE(waitFor([&] { return quantityOf(id) == "1"; }));
  asked = local->requests("POST", "/api/details/quantity");
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked.last().queryValue("quantity").value_or(""), "1");
  EXPECT_EQ(keptLine(id).value("quantity", qint64(0)), 1);
}

// Each row's picture, texts, buttons and price fit on its card, and the cards on the screen:
// the ✕ at the right end is never cut off.
TEST_F(KioskViewOrderStoreTest, EveryRowStaysInsideItsCardAndTheCardsOnTheScreen) {
  openCart();
  settle(100);
  auto* list = shown<QScrollArea>("KioskViewOrderPageDetailList");
  ASSERT_NE(list, nullptr);
  const QRect viewport(list->viewport()->mapTo(window.get(), QPoint(0, 0)), list->viewport()->size());
  ASSERT_EQ(cards().size(), 2);
  for (kiosk::KioskViewOrderPageDetail* c : cards()) {
    SCOPED_TRACE(c->objectName().toStdString());
    const QRect onScreen(c->mapTo(window.get(), QPoint(0, 0)), c->size());
    EXPECT_LE(onScreen.right(), viewport.right()) << "the card ends inside the list";
    for (const char* part : {"KioskViewOrderPageDetailName", "KioskViewOrderPageDetailMinus", "KioskViewOrderPageDetailPlus",
                             "KioskViewOrderPageDetailEdit", "KioskViewOrderPageDetailComment", "KioskViewOrderPageDetailPrice",
                             "KioskViewOrderPageDetailDelete"}) {
      auto* w = c->findChild<QWidget*>(QString::fromLatin1(part));
      ASSERT_NE(w, nullptr) << part;
      const QRect inCard(w->mapTo(c, QPoint(0, 0)), w->size());
      EXPECT_TRUE(c->rect().contains(inCard)) << part << " at " << inCard.x() << "+" << inCard.width() << " on a card "
                                              << c->width() << " wide";
    }
    auto* price = c->findChild<QLabel*>("KioskViewOrderPageDetailPrice");
    EXPECT_EQ(price->text(), MathUtils::currencyFormat(5.5)) << "the price is never shortened";
  }
}

TEST_F(KioskViewOrderStoreTest, ALineIsDeletedOnlyAfterYes) {
  openCart();
  const QString id = lineId(1);
  tapIn(id, "KioskViewOrderPageDetailDelete");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskViewOrderDeleteQuestionNo") != nullptr; }));
  tapShown("KioskViewOrderDeleteQuestionNo");
  settle(200);
  EXPECT_TRUE(local->requests("DELETE", "/api/details").isEmpty());
  EXPECT_EQ(cards().size(), 2);
  EXPECT_EQ(keptLine(id).value("quantity", qint64(0)), 1);
  tapIn(id, "KioskViewOrderPageDetailDelete");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskViewOrderDeleteQuestionYes") != nullptr; }));
  tapShown("KioskViewOrderDeleteQuestionYes");
  ASSERT_TRUE(waitFor([&] { return cards().size() == 1; }));
  const QList<store_server::HttpCall> deleted = local->requests("DELETE", "/api/details");
  ASSERT_EQ(deleted.size(), 1);
  EXPECT_EQ(body(deleted.first())["detailIDs"], Json::array({id.toStdString()}));
  EXPECT_TRUE(keptLine(id).empty()) << "the store has the line off";
  EXPECT_FALSE(keptLine(lineId(0)).empty()) << "and the other kept";
  EXPECT_EQ(card(id), nullptr);
  EXPECT_EQ(path(), "/view-order");
}

TEST_F(KioskViewOrderStoreTest, ACommentIsTypedOnTheKeyboardAndSentOnConfirmOnly) {
  openCart();
  const QString id = lineId(0);
  tapIn(id, "KioskViewOrderPageDetailComment");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskViewOrderPageCommentCancel") != nullptr; }));
  tapShown("VirtualKeyboardKey-h");
  tapShown("KioskViewOrderPageCommentCancel");
  settle(200);
  EXPECT_TRUE(local->requests("PATCH", "/v2/order/update/notes").isEmpty()) << "cancel sends nothing";

  tapIn(id, "KioskViewOrderPageDetailComment");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskViewOrderPageCommentConfirm") != nullptr; }));
  // A layer over the whole screen: the card in the middle of the room above the keys, and the
  // keys, shown from the start, pinned to the bottom edge a fifth of the screen high.
  ASSERT_NE(commentFrame(), nullptr);
  EXPECT_EQ(onWindow(commentFrame()), window->rect());
  ASSERT_NE(commentKeys(), nullptr) << "the keys show as the dialog opens";
  const QRect keys = onWindow(commentKeys());
  EXPECT_EQ(keys.bottom(), window->rect().bottom());
  EXPECT_EQ(keys.width(), window->width());
  EXPECT_NEAR(keys.height(), window->height() / 5, 2);
  const QRect cardRect = onWindow(shown<QWidget>("KioskViewOrderPageDetailCommentDialog"));
  EXPECT_LE(cardRect.bottom(), keys.top()) << "the card stands above the keys";
  EXPECT_GT(cardRect.top(), 0);
  for (const char* key : {"VirtualKeyboardKey-h", "VirtualKeyboardKey-o", "VirtualKeyboardKey-t"}) tapShown(key);
  screenshot(window.get(), "kiosk_cart_comment");
  EXPECT_EQ(shown<QLabel>("KioskViewOrderPageCommentCounter")->text(), "3/80");
  // Return puts the keys away, with the text as it is; a tap on the field brings them back.
  tapShown("VirtualKeyboardKey-Return");
  ASSERT_TRUE(waitFor([&] { return commentKeys() == nullptr; }));
  EXPECT_EQ(shown<QLineEdit>("KioskViewOrderPageCommentField")->text().toLower(), "hot");
  EXPECT_NE(commentFrame(), nullptr) << "the dialog stays";
  tapShown("KioskViewOrderPageCommentField");
  ASSERT_TRUE(waitFor([&] { return commentKeys() != nullptr; }));
  tapShown("KioskViewOrderPageCommentConfirm");
  ASSERT_TRUE(local->waitForRequests("PATCH", "/v2/order/update/notes"));
  const Json sent = body(local->requests("PATCH", "/v2/order/update/notes").first());
  EXPECT_EQ(sent[0]["itemID"], id.toStdString());
  EXPECT_EQ(QString::fromStdString(sent[0]["note"].get<std::string>()).toLower(), "hot");
  ASSERT_TRUE(waitFor([&] {
    const Json l = keptLine(id);
    return l.contains("note") && l["note"].is_string() && QString::fromStdString(l["note"].get<std::string>()).toLower() == "hot";
  })) << "the store keeps the note";
  ASSERT_TRUE(waitFor([&] {
    auto* c = card(id);
    auto* note = c ? c->findChild<QLabel*>("KioskViewOrderPageDetailNote") : nullptr;
    return note && note->text().toLower() == "hot";
  }));
  // Opened again, the note shows as kept; Confirm without a change sends nothing.
  tapIn(id, "KioskViewOrderPageDetailComment");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskViewOrderPageCommentConfirm") != nullptr; }));
  EXPECT_EQ(shown<QLineEdit>("KioskViewOrderPageCommentField")->text().toLower(), "hot");
  tapShown("KioskViewOrderPageCommentConfirm");
  settle(300);
  EXPECT_EQ(local->requests("PATCH", "/v2/order/update/notes").size(), 1) << "an unchanged note is not sent again";
}

// A note longer than the guest may type (set at a POS) opens whole and is never cut: confirmed
// as it is, nothing is sent; keys past 80 characters add nothing, and once the guest has
// shortened it below 80 they type up to 80 again. At the kiosk's canvas and at half of it.
TEST_F(KioskViewOrderStoreTest, ALongerNoteOpensWholeAndOnlyTheKeysAreHeldToEighty) {
  const QString longNote = QString(QStringLiteral("no onions, sauce on the side, extra napkins please ")).repeated(3).left(120);
  ASSERT_EQ(longNote.size(), 120);
  for (const QSize size : {QSize(1080, 1920), QSize(540, 960)}) {
    SCOPED_TRACE(size.width());
    openCart(Json::object(), false, size);
    const QString id = lineId(0);
    ASSERT_NO_FATAL_FAILURE(noteAtTheStore(id, longNote));
    local->faults().clearRequests();
    tapIn(id, "KioskViewOrderPageDetailComment");
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskViewOrderPageCommentConfirm") != nullptr; }));
    auto* field = shown<QLineEdit>("KioskViewOrderPageCommentField");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), longNote) << "the whole note";
    EXPECT_EQ(shown<QLabel>("KioskViewOrderPageCommentCounter")->text(), "120/80");
    screenshot(window.get(), QStringLiteral("kiosk_cart_comment_long_%1").arg(size.width()));
    // Both rows of the field and the buttons are on the card, and the card on the screen.
    const QRect cardRect = onWindow(shown<QWidget>("KioskViewOrderPageDetailCommentDialog"));
    EXPECT_TRUE(window->rect().contains(cardRect));
    for (const char* part : {"KioskViewOrderPageCommentField", "KioskViewOrderPageCommentCounter", "KioskViewOrderPageCommentCancel",
                             "KioskViewOrderPageCommentConfirm"})
      EXPECT_TRUE(cardRect.contains(onWindow(shown<QWidget>(QString::fromLatin1(part))))) << part;
    EXPECT_EQ(kiosk::KioskCommentField::shownLines(longNote, field->font(), field->width() - 2 * wi(16), 2).size(), 2);
    tapShown("VirtualKeyboardKey-x");
    EXPECT_EQ(field->text(), longNote) << "a key past 80 adds nothing";
    tapShown("KioskViewOrderPageCommentConfirm");
    settle(300);
    EXPECT_TRUE(local->requests("PATCH", "/v2/order/update/notes").isEmpty()) << "an unchanged note is not sent";
    EXPECT_EQ(QString::fromStdString(keptLine(id).value("note", std::string())), longNote) << "the store keeps it whole";

    tapIn(id, "KioskViewOrderPageDetailComment");
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskViewOrderPageCommentConfirm") != nullptr; }));
    field = shown<QLineEdit>("KioskViewOrderPageCommentField");
    ASSERT_NE(field, nullptr);
    for (int i = 0; i < 41; ++i) tapShown("VirtualKeyboardKey-Backspace");
    EXPECT_EQ(field->text(), longNote.left(79));
    tapShown("VirtualKeyboardKey-a");
    tapShown("VirtualKeyboardKey-b");
    EXPECT_EQ(field->text(), longNote.left(79) + "a") << "up to 80, and no further";
    EXPECT_EQ(shown<QLabel>("KioskViewOrderPageCommentCounter")->text(), "80/80");
    tapShown("KioskViewOrderPageCommentConfirm");
    ASSERT_TRUE(local->waitForRequests("PATCH", "/v2/order/update/notes"));
    const Json sent = body(local->requests("PATCH", "/v2/order/update/notes").first());
    EXPECT_EQ(QString::fromStdString(sent[0]["note"].get<std::string>()), longNote.left(79) + "a");
    window.reset();
    settle(50);
  }
}

TEST_F(KioskViewOrderStoreTest, CheckOutAsksTheStoreOnceThenGoesOnByTheOrderTypeAndPaymentSettings) {
  const struct {
    const char* name;
    std::optional<store_server::HttpAnswer> valid;  // none: the store's own answer
    bool stay;
    bool tracker;
    bool card;
    const char* next;   // null: the guest stays on the cart
    const char* alert;  // the refusal shown, when the guest stays
  } rows[] = {
      {"valid, card", std::nullopt, false, false, true, "/tips", nullptr},
      {"valid, cash at the counter", std::nullopt, false, false, false, "/cash-complete", nullptr},
      {"stay with a table tracker", std::nullopt, true, true, true, "/tracking-number", nullptr},
      {"stay without a table tracker", std::nullopt, true, false, true, "/tips", nullptr},
      // The store's answer for a line it will not take, as it gives one for a line short of a choice.
      {"refused with a reason", store_server::HttpAnswer::json(R"({"detailID": "d1", "reason": "Item sold out"})"), false, false,
       true, nullptr, "Item sold out"},
      {"store error", store_server::HttpAnswer::text(QStringLiteral("no"), 500), false, false, true, nullptr, nullptr},
  };
  // The check-out of a valid order is reported to the usage analytics, with the order's lines.
  RecordingAnalyticsSink analytics;
  AnalyticsSink::install(&analytics);
  struct Uninstall {
    ~Uninstall() { AnalyticsSink::install(nullptr); }
  } uninstall;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    analytics.events.clear();
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, row.card));
    Json self = Json::object();
    self["tableTrackerMode"] = row.tracker;
    self["acceptCashPmt"] = false;
    self["directSendKitchen"] = false;
    openCart(self, row.stay);
    const QString first = lineId(0);
    if (row.valid) local->faults().refuseNext("GET", "/api/order/is-valid", *row.valid);
    // Two quick taps: the store is asked once.
    tapTwice("KioskViewOrderPageCheckOut");
    ASSERT_TRUE(local->waitForRequests("GET", "/api/order/is-valid"));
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
    EXPECT_EQ(local->requests("GET", "/api/order/is-valid").size(), 1);
    QList<RecordingAnalyticsSink::Event> checkouts;
    for (const RecordingAnalyticsSink::Event& event : analytics.events)
      if (event.name == "begin_checkout") checkouts << event;
    if (row.next) {
      ASSERT_EQ(checkouts.size(), 1) << "one check-out, one report";
      const Json items = checkouts.first().parameters["items"];
      ASSERT_EQ(items.size(), 2u);
      EXPECT_EQ(items[0]["itemId"], first.toStdString());
      EXPECT_EQ(items[0]["quantity"], 1);
    } else {
      EXPECT_TRUE(checkouts.isEmpty()) << "an order the store refused is not checked out";
    }
    const bool cash = row.next && QString::fromLatin1(row.next) == "/cash-complete";
    EXPECT_EQ(local->requests("GET", "/api/order/hold").size(), cash ? 1 : 0);
    if (cash) {
      EXPECT_EQ(keptLine(first).value("sendStatus", std::string()), "hold") << "the store holds it for the counter";
    }
    window.reset();
    settle(50);
  }
  ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, true));
}

// Cash at the counter once the store took the order (sent to the kitchen, or held): an order
// that does not read back, or a lock the store does not give back, never turns the check-out
// into a failure (the guest would check out again, and the order go twice). The guest goes on
// to the cash page, the send or hold is made once, and the receipt and the release follow in
// the background.
TEST_F(KioskViewOrderStoreTest, CashAtTheCounterTakenByTheStoreEndsOnTheCashPageAndFinishesInTheBackground) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  ASSERT_TRUE(LocalStorage::setPrinterName(QStringLiteral("Kiosk Printer")));
  const auto files = std::make_shared<FilePrinter>(folder.path(), QStringList{QStringLiteral("Kiosk Printer")});
  SystemPrinter::install(files);
  // The receipt goes the program's print road, as start-up installs it.
  PaymentPrinter::install(std::make_shared<DispatchPaymentPrinter>());
  struct Restore {
    ~Restore() {
      PaymentPrinter::install(nullptr);
      SystemPrinter::install(nullptr);
      if (!SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, true)) ADD_FAILURE() << "the card setting was not put back";
    }
  } restore;
  ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, false));
  const struct {
    const char* name;
    bool direct;
    bool unlockRefused;
    const char* method;
    const char* taken;   // the request that hands the order over
    const char* status;  // its lines at the store afterwards
  } rows[] = {
      {"sent to the kitchen, not read back", true, false, "POST", "/v2/details/send/unsent", "sent"},
      {"held, not read back nor let go", false, true, "GET", "/api/order/hold", "hold"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Json self = Json::object();
    self["acceptCashPmt"] = false;
    self["directSendKitchen"] = row.direct;
    openCart(self);
    const QString first = lineId(0);
    const qsizetype printed = files->writtenFiles().size();
    // The read-back after the hand-over fails, and so does the first read in the background.
    local->faults().refuseNext("GET", QStringLiteral("/api/order/") + orderId, 503, QStringLiteral("Try again later"), 2);
    if (row.unlockRefused) local->faults().refuseNext("GET", "/api/order/unlock", 503, QStringLiteral("Try again later"));
    tapShown("KioskViewOrderPageCheckOut");
    ASSERT_TRUE(waitForPath("/cash-complete", 20000)) << failedAlert().toStdString();
    EXPECT_TRUE(failedAlert().isEmpty()) << failedAlert().toStdString();
    EXPECT_EQ(local->requests(row.method, row.taken).size(), 1);
    EXPECT_EQ(keptLine(first).value("sendStatus", std::string()), row.status);
    ASSERT_TRUE(waitFor([&] { return files->writtenFiles().size() == printed + 1; }, 20000))
        << "the receipt is printed once the order reads back";
    ASSERT_TRUE(waitFor([&] { return local->lockedOrderId(LocalStorage::deviceId()).isEmpty(); }, 20000))
        << "the order is let go for the counter";
    EXPECT_EQ(local->faults().pending(), 0) << "every failure was met";
    EXPECT_GE(local->requests("GET", "/api/order/unlock").size(), row.unlockRefused ? 2 : 1);
    EXPECT_GE(local->requests("GET", QStringLiteral("/api/order/") + orderId).size(), 3) << "read back in the background";
    settle(300);
    EXPECT_EQ(files->writtenFiles().size(), printed + 1) << "printed once";
    EXPECT_EQ(local->requests("POST", "/v2/details/send/unsent").size(), row.direct ? 1 : 0) << "sent once at most";
    EXPECT_EQ(local->requests("GET", "/api/order/hold").size(), row.direct ? 0 : 1) << "held once at most";
    window.reset();
    settle(50);
  }
}

// The store let the kiosk go and another terminal took the order over (a staff member at the
// counter): the check-out neither sends it nor takes it to be paid. The guest reads the store's
// words, and the cart shows the order as the store keeps it now.
TEST_F(KioskViewOrderStoreTest, AnOrderTheStoreGaveToAnotherTerminalIsNeitherSentNorPaid) {
  struct Restore {
    ~Restore() {
      if (!SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, true)) ADD_FAILURE() << "the card setting was not put back";
    }
  } restore;
  const struct {
    const char* name;
    bool card;
  } rows[] = {{"cash at the counter, sent at once", false}, {"by card", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, row.card));
    Json self = Json::object();
    self["acceptCashPmt"] = false;
    self["directSendKitchen"] = true;
    openCart(self);
    const QString first = lineId(0);
    ASSERT_EQ(local->lockedOrderId(LocalStorage::deviceId()), orderId);
    ASSERT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), LocalStorage::deviceId()).status, 200);
    ASSERT_EQ(local->call("GET", QStringLiteral("/api/order/lock/") + orderId, QByteArray(), QStringLiteral("pos-A")).status, 200);
    const Json note = Json::array({Json{{"itemID", first.toStdString()}, {"note", "taken at the counter"}}});
    ASSERT_EQ(local->call("PATCH", "/v2/order/update/notes", QByteArray::fromStdString(note.dump()), QStringLiteral("pos-A")).status, 200);
    local->faults().clearRequests();

    tapShown("KioskViewOrderPageCheckOut");
    ASSERT_TRUE(waitFor([&] { return failedAlert().contains(QStringLiteral("You have no permission for this order")); }))
        << failedAlert().toStdString();
    ASSERT_TRUE(waitFor([&] {
      auto* c = card(first);
      auto* shownNote = c ? c->findChild<QLabel*>("KioskViewOrderPageDetailNote") : nullptr;
      return shownNote && shownNote->text() == QStringLiteral("taken at the counter");
    })) << "the order read again as the store keeps it";
    settle(300);
    EXPECT_EQ(path(), "/view-order");
    EXPECT_TRUE(local->requests("GET", "/api/order/is-valid").isEmpty());
    EXPECT_TRUE(local->requests("POST", "/v2/details/send/unsent").isEmpty()) << "nothing sent";
    EXPECT_TRUE(local->requests("GET", "/api/order/hold").isEmpty()) << "nothing held";
    EXPECT_EQ(local->lockedOrderId(QStringLiteral("pos-A")), orderId) << "the other terminal keeps it";
    EXPECT_EQ(keptLine(first).value("sendStatus", std::string()), "new");

    // Nor is anything added to it from the menu.
    nav()->pop();  // the alert
    tapShown("KioskViewOrderPageBack");
    ASSERT_TRUE(waitForPath("/menu"));
    auto* menu = page<kiosk::KioskMenuPage>();
    auto* grid = shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid");
    ASSERT_NE(grid, nullptr);
    int at = -1;
    for (int i = 0; i < grid->items().size(); ++i)
      if (grid->items().at(i)->menuItemId == 1006) at = i;
    ASSERT_GE(at, 0);
    grid->scrollTo(at);
    local->faults().clearRequests();
    QTest::mouseClick(grid->cards(), Qt::LeftButton, {}, grid->cardRect(at).center());
    ASSERT_TRUE(local->waitForRequests("POST", "/v3/details"));
    ASSERT_TRUE(waitFor([&] { return failedAlert().contains(QStringLiteral("You have no permission for this order")); }))
        << failedAlert().toStdString();
    ASSERT_TRUE(waitFor([&] { return !menu->addAction()->isRunning(); }));
    EXPECT_FALSE(local->requests("GET", QStringLiteral("/api/order/") + orderId).isEmpty()) << "read again";
    qsizetype lines = 0;
    for (const Json& seat : kept().value("seatList", Json::array())) lines += qsizetype(seat["detailsList"].size());
    EXPECT_EQ(lines, 2) << "nothing added at the store";
    EXPECT_EQ(kiosk::KioskViewOrderPage::cartLines().size(), 2);
    window.reset();
    settle(50);
  }
}

TEST_F(KioskViewOrderStoreTest, ThePromotionBoxShowsOnlyWhenTheBackEndSaysTrueAndAppliesAndRemovesACode) {
  // Anything but a 2xx answer of true keeps the box hidden; an answer other than false (the
  // back-end could not say) tells the guest that codes cannot be taken now.
  const struct {
    const char* name;
    FakeReply answer;
    bool notice;
  } hidden[] = {{"false", FakeReply::json(Json(false)), false},
                {"a text", FakeReply::text("true-ish"), true},
                {"an error with true", FakeReply::json(Json(true), 500), true}};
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
    if (row.notice) {
      ASSERT_TRUE(waitFor([&] { return shown<QLabel>("KioskViewOrderPagePromoUnavailable") != nullptr; }));
      EXPECT_EQ(shown<QLabel>("KioskViewOrderPagePromoUnavailable")->text(), i18n("kiosk.viewOrder.promoUnavailable"));
    } else {
      EXPECT_EQ(shown<QLabel>("KioskViewOrderPagePromoUnavailable"), nullptr);
    }
    window.reset();
    settle(50);
    cloud->clearRequests();
  }

  cloud->reply("GET", "/online-order/promotion/codeAvailable/*", FakeReply::json(Json(true)));
  openCart();
  ASSERT_TRUE(waitFor([&] { return shown<QLineEdit>("KioskViewOrderPagePromoCode") != nullptr; }));
  EXPECT_EQ(shown<QLabel>("KioskViewOrderPagePromoUnavailable"), nullptr);
  // A code the store does not take: its words under the box, the button still applies, and the
  // order keeps no code.
  const double total = kept()["totalAmount"].get<double>();
  shown<QLineEdit>("KioskViewOrderPagePromoCode")->setText("OLD1");
  tapShown("KioskViewOrderPagePromoApply");
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/promotion"));
  EXPECT_EQ(local->last("POST", "/v2/promotion")->queryValue("code").value_or(""), "OLD1");
  ASSERT_TRUE(waitFor([&] {
    auto* message = shown<QLabel>("KioskViewOrderPagePromoMessage");
    return message && message->text() == "This code is not valid";
  }));
  EXPECT_TRUE(kept()["promotionList"].empty());
  // A code the store takes: 5.00 off the order it keeps, which is the order shown; the next tap
  // takes it off again, and the order costs what it did.
  shown<QLineEdit>("KioskViewOrderPagePromoCode")->setText("SAVE5");
  tapShown("KioskViewOrderPagePromoApply");
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/promotion", 2));
  ASSERT_TRUE(waitFor([&] {
    auto* message = shown<QLabel>("KioskViewOrderPagePromoMessage");
    return message && message->text() != "This code is not valid" && !message->text().isEmpty();
  }));
  EXPECT_EQ(kept().value("promotionCode", Json()), "SAVE5");
  EXPECT_LT(kept()["totalAmount"].get<double>(), total);
  ASSERT_TRUE(waitFor([&] { return qAbs(OrderService::read()->state()->totalAmount - kept()["totalAmount"].get<double>()) < 0.005; }));
  ASSERT_NE(shown<QLineEdit>("KioskViewOrderPagePromoCode"), nullptr);
  EXPECT_EQ(shown<QLineEdit>("KioskViewOrderPagePromoCode")->text(), "SAVE5");
  tapShown("KioskViewOrderPagePromoApply");
  ASSERT_TRUE(local->waitForRequests("DELETE", "/v2/promotion"));
  ASSERT_TRUE(waitFor([&] {
    auto* field = shown<QLineEdit>("KioskViewOrderPagePromoCode");
    return field && field->text().isEmpty();
  }));
  EXPECT_EQ(local->requests("POST", "/v2/promotion").size(), 2) << "the remove tap applied nothing";
  EXPECT_TRUE(kept()["promotionList"].empty());
  EXPECT_DOUBLE_EQ(kept()["totalAmount"].get<double>(), total);
}

// The code's keys stay while the code field has the focus, and go 300 ms after it lost it:
// Apply hands the focus back to the field (the keys stay for a correction), a tap elsewhere on
// the page takes it away.
TEST_F(KioskViewOrderStoreTest, TheCodeKeysGoOnlyOnceTheFieldHasLostTheFocusForAMoment) {
  cloud->reply("GET", "/online-order/promotion/codeAvailable/*", FakeReply::json(Json(true)));
  openCart();
  ASSERT_TRUE(waitFor([&] { return shown<QLineEdit>("KioskViewOrderPagePromoCode") != nullptr; }));
  auto keys = [&] { return shown<QWidget>("KioskViewOrderPagePromoKeyboard"); };
  auto focused = [&] {
    auto* field = shown<QLineEdit>("KioskViewOrderPagePromoCode");
    return field && field->hasFocus();
  };
  // The code as the field shows it (the cart builds the field again after each change).
  auto code = [&] {
    auto* field = shown<QLineEdit>("KioskViewOrderPagePromoCode");
    return field ? field->text() : QString();
  };
  EXPECT_EQ(keys(), nullptr) << "no keys as the cart opens";
  tapShown("KioskViewOrderPagePromoCode");
  ASSERT_TRUE(waitFor([&] { return keys() != nullptr && focused(); }));
  for (const char* key : {"VirtualKeyboardKey-o", "VirtualKeyboardKey-l", "VirtualKeyboardKey-d"}) tapShown(key);
  EXPECT_EQ(code(), "old");
  screenshot(window.get(), "kiosk_cart_promo_keys");
  // Refused by the store: its words under the box, the keys still up and the field focused past
  // the debounce.
  tapShown("KioskViewOrderPagePromoApply");
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/promotion"));
  ASSERT_TRUE(waitFor([&] {
    auto* message = shown<QLabel>("KioskViewOrderPagePromoMessage");
    return message && message->text() == "This code is not valid";
  }));
  settle(kiosk::KioskViewOrderPage::kCloseKeyboardMs + 300);
  ASSERT_TRUE(waitFor([&] { return keys() != nullptr && focused(); })) << "Apply handed the focus back";
  settle(kiosk::KioskViewOrderPage::kCloseKeyboardMs + 100);
  EXPECT_NE(keys(), nullptr) << "and the keys stayed past the debounce";
  EXPECT_EQ(code(), "old") << "kept for a correction";
  // A tap on the page beside the field: the keys go after the debounce, not before.
  tapShown("KioskViewOrderPageTitle");
  EXPECT_FALSE(focused());
  EXPECT_NE(keys(), nullptr) << "not at once";
  ASSERT_TRUE(waitFor([&] { return keys() == nullptr && !code().isEmpty(); }));
  EXPECT_EQ(code(), "old");
  // The field toggles them: a tap shows, the next hides.
  tapShown("KioskViewOrderPagePromoCode");
  ASSERT_TRUE(waitFor([&] { return keys() != nullptr; }));
  tapShown("KioskViewOrderPagePromoCode");
  ASSERT_TRUE(waitFor([&] { return keys() == nullptr; }));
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
    Json json = order_json::order("o-totals");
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
