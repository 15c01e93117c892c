// The hand-held's whole road on the local store server, from the program's own start, by taps:
// the passcode, the card terminal set on the settings page, a table seated, a sized soup,
// dumplings with their options, a lunch combo, a tea, a line edited and one deleted, the send
// with the kitchen and bar tickets printed by the store, a card sale with a tip at the fake card
// terminal, the receipt printed by the store at the front printer, and the table cleared.
#include "ui/app/store_road_support.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "models/order/order.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/handheld/dialogs/options_modal/taking_order_page_options_modal.h"
#include "ui/front_ends/handheld/pages/dine_in_page/dine_in_page.h"
#include "ui/front_ends/handheld/pages/taking_order_page/order_detail_list.h"
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page.h"
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page_menu.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"

namespace {

using store_road::click;
using store_road::shownNames;
using store_road::StoreRoad;

class StoreRoadHandheld : public ::testing::Test {
 protected:
  void SetUp() override {
    road = std::make_unique<StoreRoad>(QStringLiteral("handpos"), QStringLiteral("hh-1"));
    ASSERT_TRUE(road->ready()) << road->error().toStdString();
  }
  void TearDown() override { road.reset(); }

  Navigator* nav() const { return road->nav(); }
  QWidget* pageWidget() const { return nav() && nav()->topPage() ? nav()->topPage()->widget() : nullptr; }
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  // A tap on what the navigator shows under that name; what it showed otherwise.
  void press(const QString& name, int timeoutMs = 8000) {
    if (click(nav(), name, timeoutMs)) {
      QTest::qWait(250);  // a finger's pace: a sheet rebuilds its options after a choice
      return;
    }
    road->screenshot(QStringLiteral("handheld_road_failed_at_") + name);
    FAIL() << name.toStdString() << " is not shown on " << road->topPage().toStdString() << "; shown: "
           << shownNames(nav()).left(1500).toStdString() << "; alerts: " << failedAlerts().join(" | ").toStdString();
  }
  void passcode(const QString& pin) {
    for (QChar c : pin) press(QStringLiteral("passcodeKey_") + c);
    press("passcodeEnter");
  }
  // Waits for the page `name`, giving the manager's passcode once to each pad that asks.
  bool reach(const QString& name, int timeoutMs = 10000) {
    QPointer<QWidget> answered;
    const bool reached = waitFor([&] {
      QWidget* pad = nav()->findChild<QWidget*>("PasscodeWidget");
      if (pad && pad->isVisible() && answered != pad && road->topPage() != "/passcode") {
        answered = pad;
        passcode(QStringLiteral("1234"));
      }
      return road->topPage() == name && nav()->top() && nav()->top()->isPage();
    }, timeoutMs);
    if (!reached) {
      road->screenshot(QStringLiteral("handheld_road_failed_at") + QString(name).replace(u'/', u'_'));
      ADD_FAILURE() << "on the way to " << name.toStdString() << ": " << road->topPage().toStdString() << ", on top "
                    << (nav()->top() ? nav()->top()->name().toStdString() : std::string()) << "; alerts "
                    << failedAlerts().join(" | ").toStdString();
    }
    return reached;
  }
  QStringList failedAlerts() const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  handpos::TakingOrderPage* orderPage() const { return qobject_cast<handpos::TakingOrderPage*>(pageWidget()); }
  handpos::TakingOrderPageMenuContent* menu() const { return orderPage() ? orderPage()->menu() : nullptr; }
  static Order::Ptr onScreen() { return TakingOrder::read()->state(); }
  static OrderDetail::Ptr lineOf(qint64 item) {
    const Order::Ptr order = onScreen();
    if (!order) return nullptr;
    for (const OrderDetail::Ptr& line : order->detailList())
      if (line->menuItemID == item) return line;
    return nullptr;
  }
  static qint64 cents(double dollars) { return qRound64(dollars * 100); }
  // The item's tile, in whichever category holds it.
  void tapItem(qint64 item) {
    ASSERT_NE(menu(), nullptr) << road->topPage().toStdString();
    for (int i = 0; i < 20 && !menu()->tileOf(item); ++i) {
      QWidget* category = menu()->findChild<QWidget*>(QStringLiteral("TakingOrderPageMenuCategory_%1").arg(i));
      if (!category) break;
      QTest::mouseClick(category, Qt::LeftButton, {}, category->rect().center());
      pump();
    }
    QWidget* tile = menu()->tileOf(item);
    ASSERT_NE(tile, nullptr) << item;
    QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
    pump();
  }
  // The line's sheet: the order's list opened from its bar, the line tapped there.
  void openLineSheet(qint64 item) {
    const OrderDetail::Ptr line = lineOf(item);
    ASSERT_NE(line, nullptr) << item;
    auto* list = nav()->findChild<handpos::OrderDetailList*>("OrderDetailList");
    ASSERT_NE(list, nullptr);
    if (!list->viewport()->isVisible()) {
      QWidget* bar = orderPage()->bottom()->summary();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->rect().center());
      QTest::qWait(400);
    }
    const QString id = line->id.value_or("");
    ASSERT_TRUE(waitFor([&] { return list->rowOf(id) != nullptr; }));
    const QRect at = list->rowOf(id)->geometry();
    list->ensureVisible(at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->toViewport(at.center()));
    pump();
    ASSERT_TRUE(waitFor([&] { return nav()->findChild<QWidget*>("TakingOrderPageItemModal") != nullptr; }))
        << "the line's sheet";
  }
  void closeSheets() {
    nav()->popUntil([](Route* r) { return r->isPage(); });
    QTest::qWait(300);
  }

  std::unique_ptr<StoreRoad> road;
};

TEST_F(StoreRoadHandheld, FromTheProgramsStartToTheEndOfTheDay) {
  ASSERT_TRUE(road->start({720, 1280})) << road->error().toStdString();
  ASSERT_TRUE(road->waitForPage(QStringLiteral("/passcode"))) << road->topPage().toStdString();
  road->screenshot("handheld_road_passcode");
  passcode("1234");
  ASSERT_TRUE(reach("/main"));
  road->screenshot("handheld_road_home");

  // The card terminal on the settings page: the network terminal at the fake terminal's address
  // (this device has no reader of its own).
  press("HandposHeaderBarSetting");
  ASSERT_TRUE(reach("/terminal"));
  QWidget* settings = pageWidget();
  auto* type = settings->findChild<QComboBox*>("TerminalPageCardTerminalType");
  auto* address = settings->findChild<QLineEdit*>("TerminalPageCardTerminalIp");
  ASSERT_TRUE(type && address) << "the settings page offers no card terminal; shown: "
                               << shownNames(settings, "TerminalPage").toStdString();
  {
    // PAX from the type's list, picked in its popup as a finger does.
    const int pax = type->findText(QStringLiteral("Pax"));
    ASSERT_GE(pax, 0);
    if (type->currentIndex() != pax) {
      QTest::mouseClick(type, Qt::LeftButton);
      ASSERT_TRUE(waitFor([&] { return type->view() && type->view()->isVisible(); }));
      QAbstractItemView* list = type->view();
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(type->model()->index(pax, 0)).center());
      pump();
    }
    ASSERT_TRUE(waitFor([&] { return address->isVisible(); })) << "a terminal on the network: its address is asked";
    address->setFocus();
    address->selectAll();
    QTest::keyClick(address, Qt::Key_Backspace);
    QTest::keyClicks(address, road->card->host());
    ASSERT_TRUE(waitFor([&] {
      const std::optional<PosTerminalSetting> kept = LocalStorage::posTerminalSetting();
      return kept && kept->paymentSetting.terminalType == "pax" && kept->paymentSetting.ipAddress == road->card->host();
    }, 8000)) << failedAlerts().join(" | ").toStdString();
    road->screenshot("handheld_road_settings");
  }
  press("HandposHeaderBarBack");
  ASSERT_TRUE(reach("/main"));

  // The language item switches to the store's second language and back to English, screen texts
  // and names alike.
  press("HandposHeaderBarLanguage");
  ASSERT_TRUE(waitFor([] { return LanguageCode::read()->state() == 2; }));
  EXPECT_NE(Translations::instance().locale(), QString::fromLatin1(Translations::kFallbackLocale));
  // The store's second language is Simplified Chinese: the theme takes its font family.
  EXPECT_EQ(ThemeScope::current().fontFamily, QStringLiteral("YaHei"));
  road->screenshot("handheld_road_second_language");
  press("HandposHeaderBarLanguage");
  ASSERT_TRUE(waitFor([] { return LanguageCode::read()->state() == 1; }));
  EXPECT_EQ(Translations::instance().locale(), QString::fromLatin1(Translations::kFallbackLocale))
      << "the screen texts come back to English with the names";
  EXPECT_EQ(ThemeScope::current().fontFamily, QStringLiteral("Roboto"));

  // A free table seated for two.
  press("HomePageDineIn");
  ASSERT_TRUE(reach("/dine-in"));
  {
    // The floor follows the other terminals: a landscape terminal seats T3, and the hand-held's
    // floor shows it taken within a second or so of the store's event, without being opened again.
    auto* floor = qobject_cast<handpos::DineInPage*>(pageWidget());
    ASSERT_NE(floor, nullptr);
    QString t3;
    for (const FloorSection::Ptr& section : floor->sections())
      for (const FloorSectionTable::Ptr& table : section->tableList)
        if (table && table->name == QStringLiteral("T3")) t3 = table->id.value_or(QString());
    ASSERT_FALSE(t3.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !floor->tableStates().isEmpty(); }));
    const QString before = floor->stateOf(t3);
    const auto seated = road->local->call("POST", "/api/order?order_type=stay&staff=Manager&guests=6&table_name=T3",
                                          QByteArray(), QStringLiteral("pos-A"));
    ASSERT_EQ(seated.status, 200) << seated.body.toStdString();
    EXPECT_TRUE(waitFor([&] { return floor->stateOf(t3) != before; }, 3000))
        << "T3 stayed " << before.toStdString() << " on the hand-held's floor";
    road->screenshot("handheld_road_floor_follows");
  }
  press("DineInTable_T1");
  press("PinpadNumber-2");
  press("EnterGuestNumberConfirm");
  ASSERT_TRUE(reach("/takingOrder"));
  ASSERT_TRUE(waitFor([] { return onScreen() != nullptr; }, 8000));
  const QString id = onScreen()->id;

  // Pay on the order before it has a line: nothing to pay, said, and the page stays.
  press("TakingOrderPagePayButton");
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains("Order is empty"); })) << failedAlerts().join(" | ").toStdString();
  EXPECT_NE(orderPage(), nullptr) << "no payment page for an empty order";
  for (auto* alert : nav()->findChildren<StatusAlertView*>("FailedAlert"))
    if (alert->isVisible()) QTest::mouseClick(alert->okButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return failedAlerts().isEmpty(); }));

  // A small, medium-spiced hot & sour soup in its options sheet.
  tapItem(1011);
  press("VariantItem_3001");
  press("ModifierItem_2003");
  press("TakingOrderPageOptionsModalDoneButton");
  if (!waitFor([] { return lineOf(1011) && lineOf(1011)->variantID == 3001; }, 8000)) road->screenshot("handheld_road_failed_soup");
  ASSERT_TRUE(lineOf(1011) && lineOf(1011)->variantID == 3001)
      << failedAlerts().join(" | ").toStdString();
  EXPECT_EQ(cents(lineOf(1011)->price), 595);

  // Pan-fried potstickers with chili oil.
  tapItem(1002);
  press("ModifierItem_2052");
  press("ModifierItem_2061");
  press("TakingOrderPageOptionsModalDoneButton");
  ASSERT_TRUE(waitFor([] { return lineOf(1002) && lineOf(1002)->modifierList.size() == 2; }, 8000))
      << failedAlerts().join(" | ").toStdString();
  EXPECT_EQ(cents(lineOf(1002)->subtotalAmount), 950);

  // The lunch combo: Kung Pao at medium (its own options sheet), the spring rolls it comes with,
  // a soda.
  tapItem(1111);
  press("TakingOrderPageComboModalItem_0_1");
  press("ModifierItem_2003");
  if (nav()->findChild<QWidget*>("TakingOrderPageOptionsModalDoneButton")) press("TakingOrderPageOptionsModalDoneButton");
  press("TakingOrderPageComboModalItem_2_0");
  road->screenshot("handheld_road_combo");
  press("TakingOrderPageComboModalAddToOrder");
  if (!waitFor([] { return lineOf(1111) && lineOf(1111)->comboDetailsList.size() == 3; }, 8000))
    road->screenshot("handheld_road_failed_combo");
  ASSERT_TRUE(lineOf(1111) && lineOf(1111)->comboDetailsList.size() == 3)
      << failedAlerts().join(" | ").toStdString();

  // A pot of jasmine tea and an edamame, which is taken off again; the soup made two.
  tapItem(1091);
  ASSERT_TRUE(waitFor([] { return lineOf(1091) != nullptr; }, 8000));
  tapItem(1006);
  ASSERT_TRUE(waitFor([] { return lineOf(1006) != nullptr; }, 8000));
  road->screenshot("handheld_road_order");
  openLineSheet(1011);
  press("TakingOrderPageAdd");
  ASSERT_TRUE(waitFor([] { return lineOf(1011) && lineOf(1011)->quantity == 2; }, 8000));
  closeSheets();
  openLineSheet(1006);
  press("TakingOrderPageDelete");
  ASSERT_TRUE(waitFor([] { return lineOf(1006) == nullptr; }, 8000)) << failedAlerts().join(" | ").toStdString();
  closeSheets();
  EXPECT_EQ(Order::fromJson(*road->storeOrder(id))->detailList().size(), 4);

  // The send: the store prints the kitchen's lines at the kitchen and the teas at the bar.
  press("TakingOrderPageSendButton");
  ASSERT_TRUE(road->printers->kitchen.waitForClosed(1, 15000)) << "no kitchen ticket";
  ASSERT_TRUE(road->printers->bar.waitForClosed(1, 15000)) << "no bar ticket";
  QTest::qWait(500);
  // The store prints its tickets as pictures (its print method unless a terminal sets text), so
  // they are read as pictures here: each printer's ticket carries one.
  for (const FakePrinter* printer : {&road->printers->kitchen, &road->printers->bar}) {
    const DecodedReceipt ticket = decodeEscPos(printer->received());
    EXPECT_FALSE(ticket.images().isEmpty()) << printer->address().toStdString() << " printed no ticket picture";
    EXPECT_GE(ticket.count(EscPosEvent::Kind::cut), 1) << printer->address().toStdString();
  }
  if (!road->printers->kitchen.connections().isEmpty())
    decodeEscPos(road->printers->kitchen.received()).images().value(0).save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../screens/road/handheld_road_kitchen_ticket.png")));
  ASSERT_TRUE(reach("/dine-in")) << "the floor follows the send";

  // The table's bill paid by card with a tip of the first suggestion.
  press("DineInTable_T1");
  press("OrderPreviewBottom_pay");
  ASSERT_TRUE(reach("/payment"));
  road->screenshot("handheld_road_payment");
  press("PaymentPageBottomCreditCardButton");
  press("TipSuggestion-0");
  road->screenshot("handheld_road_tip");
  press("TipProceed");
  ASSERT_TRUE(road->card->waitForSales(1, 20000)) << "no sale at the card terminal; alerts: "
                                                  << failedAlerts().join(" | ").toStdString();
  const store_road::CardTerminal::Sale sale = road->card->sales().first();
  EXPECT_TRUE(sale.approved);
  EXPECT_GT(sale.tipCents, 0) << "the tip is asked of the terminal with the sale";
  ASSERT_TRUE(waitFor([&] { return Order::fromJson(*road->storeOrder(id))->orderStatus == "paid"; }, 15000))
      << failedAlerts().join(" | ").toStdString();
  const Order::Ptr paid = Order::fromJson(*road->storeOrder(id));
  ASSERT_EQ(paid->paymentList.size(), 1);
  EXPECT_EQ(paid->paymentList[0].paymentType, "credit");
  EXPECT_EQ(cents(paid->paymentList[0].paidAmount), sale.amountCents + sale.tipCents);
  road->screenshot("handheld_road_paid");

  // The receipt asked for on the receipt page, printed by the store at the front printer; then
  // the table cleared.
  press("ReceiptOption-print");
  const QString receipt = store_road::ticketWith(road->printers->receipt, "Pork Potstickers");
  ASSERT_FALSE(receipt.isEmpty()) << "no receipt of this order at the front printer";
  for (const char* name : {"Hot & Sour Soup", "Lunch Combo", "Jasmine Tea"})
    EXPECT_TRUE(receipt.contains(QString::fromUtf8(name))) << name << ":\n" << receipt.toStdString();
  EXPECT_TRUE(receipt.contains(QString::number(double(sale.tipCents) / 100, 'f', 2))) << "the tip:\n" << receipt.toStdString();
  road->screenshot("handheld_road_receipt_asked");
  press("PaymentCompleteDialog_clearTable");
  ASSERT_TRUE(reach("/dine-in"));
  EXPECT_TRUE(road->local->server->orders().lockedOrder("hh-1").isEmpty()) << "the order is let go";
  road->screenshot("handheld_road_cleared");
}

// A combo's drink picked large, then made regular by an edit of the line: the store charges the
// regular size, not the large one the line was first sent with.
TEST_F(StoreRoadHandheld, AnEditedComboChoiceIsPricedByItsNewSize) {
  ASSERT_TRUE(road->start({720, 1280})) << road->error().toStdString();
  ASSERT_TRUE(road->waitForPage(QStringLiteral("/passcode"))) << road->topPage().toStdString();
  passcode("1234");
  ASSERT_TRUE(reach("/main"));
  press("HomePageDineIn");
  ASSERT_TRUE(reach("/dine-in"));
  press("DineInTable_T1");
  press("PinpadNumber-2");
  press("EnterGuestNumberConfirm");
  ASSERT_TRUE(reach("/takingOrder"));
  ASSERT_TRUE(waitFor([] { return onScreen() != nullptr; }, 8000));
  const QString id = onScreen()->id;

  // The lunch combo with a large milk tea (a dollar more than the regular one).
  const qint64 combo = 1111;
  constexpr qint64 milkTea = 1092;
  tapItem(combo);
  press("TakingOrderPageComboModalItem_2_2");
  press("VariantItem_3012");
  press("TakingOrderPageOptionsModalDoneButton");
  press("TakingOrderPageComboModalAddToOrder");
  const auto drinkOf = [](const OrderDetail::Ptr& line) -> const OrderComboDetail* {
    if (!line) return nullptr;
    for (const OrderComboDetail& c : line->comboDetailsList)
      if (c.menuItemID == milkTea) return &c;
    return nullptr;
  };
  ASSERT_TRUE(waitFor([&] { return drinkOf(lineOf(combo)) != nullptr; }, 8000)) << failedAlerts().join(" | ").toStdString();
  ASSERT_EQ(drinkOf(lineOf(combo))->variantID, 3012);
  const qint64 large = cents(lineOf(combo)->subtotalAmount);
  EXPECT_EQ(cents(drinkOf(lineOf(combo))->price), 100);

  // The line edited: the chosen drink's own sheet, its edit, the regular size.
  openLineSheet(combo);
  press("TakingOrderPageEdit");
  press("TakingOrderPageComboModalItem_2_2");
  press("TakingOrderPageComboModalEditModalEdit");
  press("VariantItem_3011");
  press("TakingOrderPageOptionsModalDoneButton");
  press("TakingOrderPageComboModalAddToOrder");
  ASSERT_TRUE(waitFor([&] {
    const OrderComboDetail* drink = drinkOf(lineOf(combo));
    return drink && drink->variantID == 3011;
  }, 8000)) << failedAlerts().join(" | ").toStdString();
  closeSheets();
  const OrderComboDetail* drink = drinkOf(lineOf(combo));
  ASSERT_NE(drink, nullptr);
  EXPECT_EQ(cents(drink->price), 0) << "the regular size's own price";
  EXPECT_EQ(cents(drink->priceOverride.value_or(0.0)), 0) << "no price pinned from the large size";
  EXPECT_EQ(cents(lineOf(combo)->subtotalAmount), large - 100);
  // The store's own record says the same.
  const Order::Ptr kept = Order::fromJson(*road->storeOrder(id));
  OrderDetail::Ptr keptLine;
  for (const OrderDetail::Ptr& line : kept->detailList())
    if (line->menuItemID == combo) keptLine = line;
  ASSERT_NE(keptLine, nullptr);
  EXPECT_EQ(cents(keptLine->subtotalAmount), large - 100);
}

}  // namespace
