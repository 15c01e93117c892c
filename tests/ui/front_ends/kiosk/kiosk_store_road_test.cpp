// The kiosk's whole road from the program's own start, by taps, against the local store server
// that keeps the orders and prints the store's tickets, the demo store's printers at fake
// printers on their own addresses and a fake PAX terminal: the kiosk started as
// `scripts/store-terminal kiosk kiosk-1` starts it, its receipt printer and card terminal set on
// its settings pages, a soup in its small size with its spice level, an item with modifiers, the
// Lunch Combo, a drink whose count is changed in the cart and an item taken off again, the card
// charged once with a tip, the kitchen and bar tickets printed by the store, the receipt at the
// receipt printer, and the closing page.
#include "ui/front_ends/store_road_screens.h"

#include <QComboBox>
#include <QLabel>
#include <QDir>
#include <QLineEdit>

#include <algorithm>

#include "ui/front_ends/kiosk/pages/combo_item_options_page/kiosk_combo_item_options_page.h"
#include "ui/front_ends/kiosk/kiosk_root.h"
#include "ui/front_ends/kiosk/kiosk_settings_access.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"
#include "ui/front_ends/kiosk/pages/modifications_page/kiosk_modifications_page.h"
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_setting_page.h"
#include "ui/front_ends/kiosk/pages/view_order_page/kiosk_view_order_page.h"
#include "ui/front_ends/kiosk/widgets/combo_section.h"
#include "ui/shared_widgets/passcode_widget.h"

namespace {

class StoreRoadKiosk : public StoreRoadScreens {
 protected:
  kiosk::PortraitKiosk* kiosk() const { return qobject_cast<kiosk::PortraitKiosk*>(frontEnd()); }
  QString path() const { return kiosk() ? kiosk()->currentPath() : QString(); }
  bool waitForPath(const QString& p, int ms = 10000) const {
    return waitFor([&] { return path() == p; }, ms);
  }
  kiosk::KioskSettingPage* settings() const { return shown<kiosk::KioskSettingPage>("KioskSettingPage"); }
  template <class T>
  T* inView(const QString& name) const {
    return settings() && settings()->currentView() ? settings()->currentView()->findChild<T*>(name) : nullptr;
  }
  // A tile of the menu, in whatever category holds it.
  void tapMenuItem(qint64 item) {
    auto* menu = page<kiosk::KioskMenuPage>();
    ASSERT_TRUE(waitFor([&] { return menu && menu->isLoaded(); }, 10000));
    int category = -1;
    for (int i = 0; i < menu->menu().categories.size() && category < 0; ++i)
      for (const auto& entry : menu->menu().itemsOf(i))
        if (entry->menuItemId == item) category = i;
    ASSERT_GE(category, 0) << "item " << item << " is on the kiosk's menu";
    if (menu->categoryIndex() != category) {
      tapShown(QStringLiteral("KioskMenuPageCategory-%1").arg(category));
      ASSERT_TRUE(waitFor([&] { return menu->categoryIndex() == category; }));
    }
    kiosk::KioskMenuPageItemGrid* grid = nullptr;
    int row = -1;
    ASSERT_TRUE(waitFor([&] {
      grid = shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid");
      if (!grid) return false;
      for (int i = 0; i < grid->items().size(); ++i)
        if (grid->items().at(i)->menuItemId == item) row = i;
      return row >= 0;
    }));
    grid->scrollTo(row);
    settle(50);
    QTest::mouseClick(grid->cards(), Qt::LeftButton, {}, grid->cardRect(row).center());
  }
  kiosk::KioskModificationsPage* options() const { return page<kiosk::KioskModificationsPage>(); }
  void tapComboCard(const QString& section, qint64 item) {
    const QString name = QStringLiteral("ComboSectionComboItem-%1-%2").arg(section).arg(item);
    kiosk::ComboSectionComboItem* card = nullptr;
    ASSERT_TRUE(waitFor([&] { return (card = shown<kiosk::ComboSectionComboItem>(name)) != nullptr; })) << name.toStdString();
    QTest::mouseClick(card->card(), Qt::LeftButton, {}, card->card()->rect().center());
  }
  // A button of the cart's row of that line.
  void tapInRow(const QString& lineId, const QString& name) {
    StoreRoadScreens::tapInRow(QStringLiteral("KioskViewOrderPageDetail-") + lineId, name);
  }
  // A choice tile or an option's plus, whichever the group shows.
  void choose(qint64 option) {
    const QString tile = QStringLiteral("OptionViewOption-%1").arg(option);
    ASSERT_TRUE(waitFor([&] { return shownEnabled(tile) || shownEnabled(tile + "Plus"); })) << option;
    tapShown(shownEnabled(tile) ? tile : tile + "Plus");
    settle(300);
  }
};

TEST_F(StoreRoadKiosk, AGuestOrdersAndPaysByCardFromTheProgramsStartAndTheStorePrintsEveryTicket) {
  ASSERT_NO_FATAL_FAILURE(startRoad(QStringLiteral("kiosk"), QStringLiteral("kiosk-1"), {1080, 1920}));
  ASSERT_TRUE(waitForPath("/home", 15000)) << path().toStdString() << "\n" << serverLog();
  ASSERT_TRUE(waitFor([&] { return shownEnabled("KioskHomePageStart") != nullptr; }, 15000)) << serverLog();
  shot("kiosk_home");

  // The engineer's set-up: the gear, the settings code, the receipt printer and the card terminal.
  tapShown("KioskHomePageSettings");
  PasscodeWidget* pad = nullptr;
  ASSERT_TRUE(waitFor([&] { return (pad = shown<PasscodeWidget>("KioskSettingsPasscode")) != nullptr; }));
  for (const QChar digit : QString(kiosk::KioskSettingsAccess::kDefaultCode)) tapShown(QStringLiteral("passcodeKey_") + digit);
  tapShown("passcodeEnter");
  ASSERT_TRUE(waitFor([&] { return settings() != nullptr; })) << "the settings open on the code";
  tapShown("KioskSettingTabPrinters");
  QComboBox* printer = nullptr;
  ASSERT_TRUE(waitFor([&] { return (printer = inView<QComboBox>("KioskSettingReceiptPrinter")) != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(pick(printer, "Front Counter Receipt"));
  shot("kiosk_settings_printers");
  tapShown("KioskSettingTabPayment");
  QComboBox* type = nullptr;
  ASSERT_TRUE(waitFor([&] { return (type = inView<QComboBox>("KioskSettingTerminalType")) != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(pick(type, "Pax"));
  auto* address = inView<QLineEdit>("KioskSettingTerminalIp");
  ASSERT_NE(address, nullptr);
  ASSERT_NO_FATAL_FAILURE(typeInto(address, road->card->host()));
  settle(600);  // the address is stored once it has rested
  shot("kiosk_settings_payment");
  tapShown("KioskSettingBack");
  ASSERT_TRUE(waitFor([&] { return settings() == nullptr; }));
  ASSERT_TRUE(waitForPath("/home"));

  // The guest's start: to go, then the menu on the kiosk's new order at the store.
  tapShown("KioskHomePageStart");
  ASSERT_TRUE(waitForPath("/stay-togo")) << path().toStdString();
  tapShown("KioskStayTogoPageToGo");
  ASSERT_TRUE(waitForPath("/menu")) << path().toStdString() << "\n" << serverLog();
  const Order::Ptr current = OrderService::read()->state();
  ASSERT_NE(current, nullptr);
  const QString orderId = current->id;
  ASSERT_TRUE(road->storeOrder(orderId).has_value()) << "the order is the store's";
  shot("kiosk_menu");

  // Hot & Sour Soup, Small, Hot.
  ASSERT_NO_FATAL_FAILURE(tapMenuItem(1011));
  ASSERT_TRUE(waitForPath("/options")) << path().toStdString();
  // The line starts as the options' rules start it (the default size and spice) before a tap.
  ASSERT_TRUE(waitFor([&] { return options() && shownEnabled("OptionViewVariant-3001") && !options()->isSending(); }))
      << failedAlert().toStdString();
  tapShown("OptionViewVariant-3001");
  settle(300);
  ASSERT_NO_FATAL_FAILURE(choose(2004));
  shot("kiosk_options_soup");
  for (int step = 0; step < 4 && path() == "/options"; ++step) {
    tapShown("OptionViewNext");
    settle(400);
  }
  ASSERT_TRUE(waitForPath("/menu")) << path().toStdString() << " " << failedAlert().toStdString() << " " << toast().toStdString();
  {
    const Json soup = lineAtStore(orderId, 1011);
    ASSERT_TRUE(soup.is_object()) << serverLog();
    EXPECT_EQ(soup.value("variantID", Json()), 3001) << soup.dump();
    bool hot = false;
    for (const Json& m : soup.value("modifierList", Json::array())) hot = hot || m.value("modifierItemID", qint64(0)) == 2004;
    EXPECT_TRUE(hot) << soup.dump();
  }

  // Pork Potstickers, pan-fried, with black vinegar.
  ASSERT_NO_FATAL_FAILURE(tapMenuItem(1002));
  ASSERT_TRUE(waitForPath("/options")) << path().toStdString();
  ASSERT_TRUE(waitFor([&] { return options() && !options()->isSending(); }));
  ASSERT_NO_FATAL_FAILURE(choose(2052));
  ASSERT_NO_FATAL_FAILURE(choose(2062));
  for (int step = 0; step < 4 && path() == "/options"; ++step) {
    tapShown("OptionViewNext");
    settle(400);
  }
  ASSERT_TRUE(waitForPath("/menu")) << path().toStdString() << " " << failedAlert().toStdString();

  // The Lunch Combo: Kung Pao Chicken made hot, Edamame and a pot of jasmine tea.
  ASSERT_NO_FATAL_FAILURE(tapMenuItem(1111));
  ASSERT_TRUE(waitForPath("/options")) << path().toStdString();
  // The default main and side are put on first; the guest's picks take their places.
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("OptionViewComboSections") != nullptr && !options()->isSending(); }));
  ASSERT_NO_FATAL_FAILURE(tapComboCard("cs-1111-main", 1041));
  ASSERT_TRUE(waitForPath("/combo-options")) << path().toStdString() << " " << failedAlert().toStdString();
  tapShown("ComboItemOptionsPageModifier-2004");
  // The guest sees the pick taken before pressing Confirm (a press while the store still answers
  // the pick is held back).
  ASSERT_TRUE(waitFor([&] {
    auto* page = shown<kiosk::ComboItemOptionsPage>("ComboItemOptionsPage");
    return !page || !page->isSending();
  }, 10000));
  settle(300);
  tapShown("ComboItemOptionsPageConfirm");
  ASSERT_TRUE(waitForPath("/options")) << path().toStdString() << " " << toast().toStdString();
  ASSERT_TRUE(waitFor([&] {
    auto* c = shown<kiosk::ComboSectionComboItem>("ComboSectionComboItem-cs-1111-main-1041");
    return c && c->count() == 1 && !options()->isComboSending();
  }));
  for (const auto& [section, item] : {std::pair{"cs-1111-side", 1006}, std::pair{"cs-1111-drink", 1091}}) {
    const QString card = QStringLiteral("ComboSectionComboItem-%1-%2").arg(QString::fromLatin1(section)).arg(item);
    ASSERT_TRUE(waitFor([&] { return options() && !options()->isComboSending() && shownEnabled(card + "Plus"); })) << card.toStdString();
    settle(200);
    tapShown(card + "Plus");
    ASSERT_TRUE(waitFor([&] {
      auto* c = shown<kiosk::ComboSectionComboItem>(card);
      return c && c->count() == 1 && !options()->isComboSending();
    })) << card.toStdString() << " " << toast().toStdString() << " " << failedAlert().toStdString();
  }
  shot("kiosk_options_combo");
  for (int step = 0; step < 4 && path() == "/options"; ++step) {
    tapShown("OptionViewNext");
    settle(400);
  }
  ASSERT_TRUE(waitForPath("/menu")) << path().toStdString() << " " << failedAlert().toStdString() << " " << toast().toStdString();
  {
    const Json combo = lineAtStore(orderId, 1111);
    ASSERT_TRUE(combo.is_object());
    QList<qint64> held;
    for (const Json& c : combo.value("comboDetailsList", Json::array())) held << c.value("menuItemID", qint64(0));
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (QList<qint64>{1006, 1041, 1091})) << combo.dump();
  }

  // Two plain items: a draft lager (two of them, set in the cart) and edamame (taken off there).
  for (const qint64 plain : {qint64(1101), qint64(1006)}) {
    ASSERT_NO_FATAL_FAILURE(tapMenuItem(plain));
    ASSERT_TRUE(waitFor([&] { return lineAtStore(orderId, plain).is_object(); })) << plain << "\n" << serverLog();
    EXPECT_EQ(path(), "/menu") << "an item without choices asks nothing";
  }
  tapShown("FooterViewViewOrder");
  ASSERT_TRUE(waitForPath("/view-order")) << path().toStdString();
  ASSERT_TRUE(waitFor([&] { return kiosk::KioskViewOrderPage::cartLines().size() == 5; })) << kiosk::KioskViewOrderPage::cartLines().size();
  shot("kiosk_cart");
  const QString lager = QString::fromStdString(lineAtStore(orderId, 1101).value("id", std::string()));
  const QString edamame = QString::fromStdString(lineAtStore(orderId, 1006).value("id", std::string()));
  ASSERT_NO_FATAL_FAILURE(tapInRow(lager, "KioskViewOrderPageDetailPlus"));
  ASSERT_TRUE(waitFor([&] { return lineAtStore(orderId, 1101).value("quantity", qint64(0)) == 2; })) << serverLog();
  ASSERT_NO_FATAL_FAILURE(tapInRow(edamame, "KioskViewOrderPageDetailDelete"));
  tapShown("KioskViewOrderDeleteQuestionYes");
  ASSERT_TRUE(waitFor([&] { return !lineAtStore(orderId, 1006).is_object(); })) << "the line is gone at the store\n" << serverLog();
  ASSERT_TRUE(waitFor([&] { return kiosk::KioskViewOrderPage::cartLines().size() == 4; }));
  const Json before = *road->storeOrder(orderId);
  const double due = before.value("totalAmount", 0.0);
  ASSERT_GT(due, 0.0);

  // Check-out: the card, a suggested tip, the charge at the terminal.
  tapShown("KioskViewOrderPageCheckOut");
  ASSERT_TRUE(waitFor([&] { return path() == "/payment" || path() == "/tips"; })) << path().toStdString() << " " << failedAlert().toStdString();
  if (path() == "/payment") {
    shot("kiosk_payment");
    tapShown("KioskPaymentPageCreditCard");
    ASSERT_TRUE(waitForPath("/tips")) << path().toStdString();
  }
  ASSERT_TRUE(waitFor([&] { return shownEnabled("KioskTipInputPageTip-0") != nullptr; }));
  settle(100);
  tapShown("KioskTipInputPageTip-0");
  shot("kiosk_tips");
  tapShown("KioskTipInputPageConfirm");
  ASSERT_TRUE(waitFor([&] { return path() == "/cc-payment" || path() == "/signature"; })) << path().toStdString();
  ASSERT_TRUE(waitForPath("/signature", 20000)) << path().toStdString() << " " << failedAlert().toStdString();
  ASSERT_TRUE(road->card->waitForSales(1)) << road->card->output().join('\n').toStdString();
  ASSERT_EQ(road->card->sales().size(), 1) << "the card is charged once";
  ASSERT_TRUE(road->card->sales().first().approved);
  const qint64 chargedCents = road->card->sales().first().amountCents;
  const qint64 tipCents = road->card->sales().first().tipCents;
  EXPECT_GT(tipCents, 0) << "the tip goes to the terminal with the sale";
  EXPECT_EQ(chargedCents, qRound64(due * 100)) << "the sale is what the order comes to";

  // The signature and the guest's name, then the receipt.
  QWidget* signaturePad = shown<QWidget>("KioskSignaturePagePad");
  ASSERT_NE(signaturePad, nullptr);
  QTest::mousePress(signaturePad, Qt::LeftButton, {}, QPoint(40, 30));
  for (int i = 1; i <= 10; ++i) QTest::mouseMove(signaturePad, QPoint(40 + 20 * i, 30 + 6 * i));
  QTest::mouseRelease(signaturePad, Qt::LeftButton, {}, QPoint(240, 90));
  tapShown("KioskSignaturePageConfirm");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskSignatureInputNameDialogConfirm") || path() == "/receipt"; }, 15000))
      << failedAlert().toStdString();
  if (shown<QWidget>("KioskSignatureInputNameDialogConfirm")) {
    for (const char* key : {"k", "i", "m"}) tapShown(QStringLiteral("VirtualKeyboardKey-") + QString::fromLatin1(key));
    tapShown("KioskSignatureInputNameDialogConfirm");
  }
  ASSERT_TRUE(waitForPath("/receipt", 20000)) << path().toStdString() << " " << failedAlert().toStdString();

  // At the store: the card payment recorded, the order paid and every line sent to the kitchen.
  ASSERT_TRUE(waitFor([&] {
    const std::optional<Json> o = road->storeOrder(orderId);
    return o && o->value("orderStatus", std::string()) == "paid";
  }, 15000)) << road->storeOrder(orderId)->dump() << "\n" << serverLog();
  const Json paid = *road->storeOrder(orderId);
  ASSERT_FALSE(paid.value("paymentList", Json::array()).empty()) << paid.dump();
  for (const Json& seat : paid["seatList"])
    for (const Json& line : seat["detailsList"]) EXPECT_EQ(line.value("sendStatus", ""), "sent") << line.dump();
  EXPECT_EQ(road->card->sales().size(), 1) << "never charged again";
  EXPECT_EQ(qRound64(paid.value("totalAmount", 0.0) * 100), chargedCents + tipCents) << "the tip is in the order's total";

  // The store's kitchen and bar tickets, each naming its items.
  ASSERT_TRUE(waitFor([&] { return road->printers->kitchen.closedCount() > 0 && road->printers->bar.closedCount() > 0; }, 15000))
      << "kitchen " << tickets(road->printers->kitchen) << ", bar " << tickets(road->printers->bar);
  const QString kitchenText = store_road::textAt(road->printers->kitchen);
  for (const char* name : {"Hot & Sour Soup", "Pork Potstickers", "Lunch Combo"})
    EXPECT_TRUE(kitchenText.contains(QString::fromLatin1(name))) << name << "\n" << kitchenText.toStdString();
  const QString barText = store_road::textAt(road->printers->bar);
  EXPECT_TRUE(barText.contains("Draft Lager")) << barText.toStdString();
  expectApart(road->printers->bar, "Draft Lager", "Hot & Sour Soup");
  expectApart(road->printers->kitchen, "Pork Potstickers", "Draft Lager");

  // The receipt at the kiosk's receipt printer.
  ASSERT_TRUE(waitFor([&] { return shownEnabled("KioskReceiptPagePrint") || road->printers->receipt.closedCount() > 0 || path() == "/order-complete"; }, 15000));
  shot("kiosk_receipt_choice");
  if (shownEnabled("KioskReceiptPagePrint")) tapShown("KioskReceiptPagePrint");
  ASSERT_TRUE(waitForPath("/order-complete", 15000)) << path().toStdString() << " " << failedAlert().toStdString();
  // The kiosk prints its receipt as a picture of the receipt (on the printer's network address
  // here, the machine having no system printer of that name): one picture of the printer's width,
  // with ink on it, and long enough for four items, their choices and the totals.
  ASSERT_TRUE(waitFor([&] { return !pictureTickets(road->printers->receipt).isEmpty(); }, 15000)) << "the receipt is printed";
  settle(500);
  ASSERT_EQ(pictureTickets(road->printers->receipt).size(), 1) << "one receipt";
  const QImage picture = pictureTickets(road->printers->receipt).first();
  EXPECT_GE(picture.width(), 380) << "a receipt printer's width";
  EXPECT_GT(picture.height(), picture.width()) << "a receipt of four items is longer than wide";
  int inked = 0;
  for (int y = 0; y < picture.height(); y += 4)
    for (int x = 0; x < picture.width(); x += 4) inked += qGray(picture.pixel(x, y)) < 128;
  EXPECT_GT(inked, 200) << "the picture holds the receipt's print";
  picture.save(QDir(QCoreApplication::applicationDirPath()).filePath("../screens/road/kiosk_printed_receipt.png"));

  // The closing page, then the start again with the order let go.
  shot("kiosk_order_complete");
  tapShown("KioskOrderCompletePageDone");
  ASSERT_TRUE(waitFor([&] { return path() == "/home" || path() == "/"; }, 15000)) << path().toStdString();
  EXPECT_TRUE(waitFor([&] { return road->local->server->orders().lockedOrder("kiosk-1").isEmpty(); })) << "the order is let go";
  EXPECT_EQ(road->card->sales().size(), 1);
  EXPECT_TRUE(failedAlert().isEmpty()) << failedAlert().toStdString();
}

}  // namespace
