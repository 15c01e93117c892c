// The landscape POS's whole road on the local store server, from the program's own start, by
// clicks: the card terminal set on the settings page, an order with a sized soup, dumplings with
// their options, a lunch combo, a tea, a line edited and one deleted, the send with the kitchen
// and bar tickets at the store's printers, a card sale with a tip at the fake card terminal, the
// receipt at the front printer and the day's close-out printed there.
#include "ui/app/store_road_support.h"

#include <QLabel>
#include <QLineEdit>

#include "models/order/order.h"
#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/landscape/pages/closeout_page/closeout_page.h"
#include "ui/front_ends/landscape/pages/closeout_page/dialogs/closeout_check_list_dialog.h"
#include "ui/front_ends/landscape/pages/main_page/main_page.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_right.h"
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_detail_list.h"
#include "ui/front_ends/landscape/pages/terminal_page/payment_setting/terminal_page_payment_setting.h"
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/terminal_page_local_printer_setting.h"
#include "ui/front_ends/landscape/pages/terminal_page/terminal_page.h"
#include "ui/front_ends/landscape/pages/terminal_page/terminal_page_footer.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_dropdown.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_switch.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_text_input.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/shared_widgets/stacked_button.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/dialogs/payment_complete_dialog.h"

namespace {

using store_road::click;
using store_road::shownNames;
using store_road::StoreRoad;

class StoreRoadLandscape : public ::testing::Test {
 protected:
  void SetUp() override {
    road = std::make_unique<StoreRoad>(QStringLiteral("pos"), QStringLiteral("pos-1"));
    ASSERT_TRUE(road->ready()) << road->error().toStdString();
  }
  void TearDown() override { road.reset(); }

  Navigator* nav() const { return road->nav(); }
  QWidget* top() const { return road->topWidget(); }
  QWidget* pageWidget() const { return nav() && nav()->topPage() ? nav()->topPage()->widget() : nullptr; }
  static void pump(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  // A click on what the screen on top shows under that name; the names it showed otherwise.
  void press(const QString& name, int timeoutMs = 8000) {
    ASSERT_TRUE(click(top(), name, timeoutMs)) << name.toStdString() << " is not shown; shown: "
                                               << shownNames(top()).toStdString();
  }
  // The staff passcode pad, when it asks.
  bool passcodeAsked() const { return nav()->top() && nav()->top()->name() == QLatin1String("PosStaffPasscode"); }
  void enterPasscode(const QString& pin) {
    for (QChar c : pin) press(QStringLiteral("PosPasscodeNumberButton_") + c);
    press(QStringLiteral("PosPasscodeEnterButton"));
  }
  // The manager's passcode, once for each pad that asks for it.
  void askedOnce() {
    if (!passcodeAsked() || _answered == nav()->top()) return;
    _answered = nav()->top();
    enterPasscode(QStringLiteral("1234"));
  }
  QPointer<Route> _answered;
  // Waits for the page at `path`, entering the manager's passcode if it is asked on the way.
  bool reach(const QString& path, int timeoutMs = 10000) {
    const bool reached = waitFor([&] {
      askedOnce();
      return road->topPath() == path && nav()->top() && nav()->top()->isPage();
    }, timeoutMs);
    if (!reached) {
      road->screenshot(QStringLiteral("landscape_road_failed_at") + QString(path).replace(u'/', u'_'));
      ADD_FAILURE() << "on the way to " << path.toStdString() << ": " << road->topPath().toStdString() << ", on top "
                    << (nav()->top() ? nav()->top()->name().toStdString() : std::string()) << "; shown "
                    << shownNames(top()).left(600).toStdString();
    }
    return reached;
  }
  landscape::TakingOrderPage* orderPage() const { return qobject_cast<landscape::TakingOrderPage*>(pageWidget()); }
  static Order::Ptr onScreen() { return TakingOrder::read()->state(); }
  static OrderDetail::Ptr lineOf(qint64 item) {
    const Order::Ptr order = onScreen();
    if (!order) return nullptr;
    for (const OrderDetail::Ptr& line : order->detailList())
      if (line->menuItemID == item) return line;
    return nullptr;
  }
  static qint64 cents(double dollars) { return qRound64(dollars * 100); }
  void tapItem(const QString& category, qint64 item) {
    ASSERT_NE(orderPage(), nullptr) << road->topPath().toStdString();
    ASSERT_TRUE(click(orderPage(), category)) << category.toStdString();
    ASSERT_TRUE(click(orderPage(), QStringLiteral("ItemButton_%1").arg(item)))
        << item << " not shown: " << shownNames(orderPage(), "ItemButton").toStdString();
  }
  // A click on the order's line, as a finger selects it.
  void tapLine(const QString& lineId) {
    auto* list = orderPage()->findChild<landscape::OrderDetailList*>("OrderDetailList");
    ASSERT_NE(list, nullptr);
    list->rebuildNow();
    const int index = list->rowIndex(lineId);
    ASSERT_GE(index, 0) << lineId.toStdString();
    QWidget* canvas = list->canvas();
    const QPoint at = canvas->mapFrom(list, list->rowRect(index).center());
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 2, at.y()));
    pump();
  }
  void lineAction(const QString& key) {
    ASSERT_TRUE(click(orderPage(), QStringLiteral("lineAction_") + key)) << key.toStdString();
  }
  // A click on an option of the item on screen, wherever its panel shows it.
  // The same on the options of a line: a line that is no longer selected is tapped first, as the
  // cashier does when its options panel closed.
  void optionOf(qint64 item, const QString& name) {
    if (click(nav(), name, 2000)) return;
    const OrderDetail::Ptr line = lineOf(item);
    ASSERT_NE(line, nullptr) << item;
    tapLine(line->id.value_or(""));
    option(name);
  }
  void option(const QString& name) {
    if (click(nav(), name)) return;
    road->screenshot(QStringLiteral("landscape_road_failed_at_") + name);
    QStringList lines;
    if (onScreen())
      for (const OrderDetail::Ptr& line : onScreen()->detailList())
        lines.append(QStringLiteral("%1 x%2 %3").arg(line->menuItemID).arg(line->quantity).arg(line->price));
    FAIL() << name.toStdString() << " is not shown; the order: " << lines.join(", ").toStdString()
           << "; shown: " << shownNames(nav(), "").toStdString();
  }
  QStringList failedAlerts() const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  bool successAlert(const QString& startsWith) const {
    for (auto* alert : nav()->findChildren<StatusAlertView*>("SuccessfulAlert"))
      if (alert->isVisible() && alert->message().startsWith(startsWith)) return true;
    return false;
  }

  std::unique_ptr<StoreRoad> road;
};

TEST_F(StoreRoadLandscape, FromTheProgramsStartToTheEndOfTheDay) {
  ASSERT_TRUE(road->start({1280, 800})) << road->error().toStdString();
  ASSERT_TRUE(road->waitForPage(QStringLiteral("MainRoute"))) << road->topPage().toStdString();
  ASSERT_TRUE(waitFor([&] {
    auto* home = qobject_cast<landscape::MainPage*>(pageWidget());
    return home && home->frame();
  }, 10000));
  road->screenshot("landscape_road_home");

  // The terminal's settings page: home, the more panel, Terminal (the manager's passcode); the
  // terminal's name, the card terminal (PAX at the fake terminal's address), the tickets' format,
  // Save.
  press("HeaderBarButton-more");
  ASSERT_TRUE(click(pageWidget(), "MoreSettings_terminal")) << shownNames(pageWidget(), "More").toStdString();
  ASSERT_TRUE(reach("/terminal")) << road->topPath().toStdString();
  auto* settings = qobject_cast<landscape::TerminalPage*>(pageWidget());
  ASSERT_NE(settings, nullptr);
  // A new terminal has no name yet; the store knows it by the one given here.
  QTest::mouseClick(settings->tabButton(0), Qt::LeftButton);
  pump();
  auto* name = settings->findChild<landscape::TerminalPageTextInput*>("GeneralTerminalName");
  ASSERT_NE(name, nullptr) << shownNames(settings, "General").toStdString();
  name->field()->setFocus();
  QTest::keyClicks(name->field(), "Counter 1");
  QTest::qWait(1100);  // the field's quiet period
  // The order stays on the screen after its send, to be paid there.
  auto* stay = settings->findChild<landscape::TerminalPageSwitch*>("OtherNavigationAfterSend");
  ASSERT_NE(stay, nullptr) << shownNames(settings, "Other").toStdString();
  QTest::mouseClick(stay->toggle(), Qt::LeftButton);
  pump();
  QTest::mouseClick(settings->tabButton(3), Qt::LeftButton);
  pump();
  auto* payment = settings->findChild<landscape::TerminalPagePaymentSetting*>();
  ASSERT_NE(payment, nullptr);
  auto* type = payment->typeDropdown();
  QTest::mouseClick(type->opener(), Qt::LeftButton);
  ASSERT_TRUE(type->isOpen());
  const int pax = int(landscape::TerminalPagePaymentSetting::terminalTypes().indexOf("pax"));
  ASSERT_TRUE(click(type->popup(), QStringLiteral("PaymentTerminalTypeItem%1").arg(pax)));
  ASSERT_TRUE(waitFor([&] { return payment->panel() && payment->panel()->ipInput(); }));
  QLineEdit* ip = payment->panel()->ipInput()->field();
  ip->setFocus();
  QTest::keyClicks(ip, road->card->host());
  QTest::qWait(1100);  // the field's quiet period
  road->screenshot("landscape_road_settings_payment");
  // The Printer tab: this counter prints its tickets as text (the printing format of the store's
  // layouts off), unlocked with the tab's confirmation.
  QTest::mouseClick(settings->tabButton(5), Qt::LeftButton);
  pump();
  auto* lock = settings->findChild<landscape::TerminalPagePrinterLock*>("LocalPrinterLock");
  ASSERT_NE(lock, nullptr) << shownNames(settings, "Local").toStdString();
  QTest::mouseClick(lock->editButton(), Qt::LeftButton);
  press("ConfirmAlertYes");
  auto* format = settings->findChild<landscape::TerminalPageSwitch*>("LocalPrinterBOFormat");
  ASSERT_NE(format, nullptr);
  QTest::mouseClick(format->toggle(), Qt::LeftButton);
  pump();
  road->screenshot("landscape_road_settings_printers");
  QTest::mouseClick(settings->footer()->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] {
    const std::optional<PosTerminalSetting> kept = LocalStorage::posTerminalSetting();
    return kept && kept->paymentSetting.terminalType == "pax" && kept->paymentSetting.ipAddress == road->card->host() &&
           !kept->localPrinterSetting.isBOPrinterFormat && kept->generalSetting.other.stayOnOrderAfterSend;
  }, 8000)) << "the setting is saved; alerts: " << failedAlerts().join(" | ").toStdString();
  nav()->popUntil([](Route* r) { return r->isPage(); });
  pump();
  ASSERT_TRUE(click(pageWidget(), "AppBarHomeButton") || click(pageWidget(), "HeaderBarButton-home"))
      << shownNames(pageWidget(), "").toStdString();
  ASSERT_TRUE(reach("/")) << road->topPath().toStdString();

  // A to-go order: a small, mild hot & sour soup, pan-fried potstickers with chili oil, a lunch combo
  // (Kung Pao at medium, edamame, a milk tea), a pot of jasmine tea and a scallion pancake.
  press("homeButton_togo");
  ASSERT_TRUE(reach("/taking-order")) << road->topPath().toStdString();
  ASSERT_TRUE(waitFor([] { return onScreen() != nullptr; }, 8000));
  const QString id = onScreen()->id;

  // The new soup comes large and mild, its defaults; the cashier makes it small.
  tapItem("categoryButton_1", 1011);
  ASSERT_TRUE(waitFor([] {
    return lineOf(1011) && lineOf(1011)->variantID == 3002 && lineOf(1011)->modifierList.size() == 1 &&
           lineOf(1011)->modifierList.first().modifierItemID == 2002;
  }, 8000)) << "the soup's defaults; alerts: " << failedAlerts().join(" | ").toStdString();
  option("miniVariantButton_3001");
  ASSERT_TRUE(waitFor([] { return lineOf(1011) && lineOf(1011)->variantID == 3001; }, 8000))
      << "the soup's size; alerts: " << failedAlerts().join(" | ").toStdString();
  EXPECT_EQ(cents(lineOf(1011)->price), 595) << "Small";

  tapItem("categoryButton_0", 1002);
  option("miniModifierButton_2052");
  option("miniModifierButton_2061");
  ASSERT_TRUE(waitFor([] { return lineOf(1002) && lineOf(1002)->modifierList.size() == 2; }, 8000))
      << "the dumplings' options; alerts: " << failedAlerts().join(" | ").toStdString();
  EXPECT_EQ(cents(lineOf(1002)->subtotalAmount), 950) << "8.50 and 1.00 pan-fried";

  // The combo comes with its default main and side; Kung Pao and edamame take their places.
  tapItem("categoryButton_9", 1111);
  ASSERT_TRUE(waitFor([] { return lineOf(1111) && lineOf(1111)->comboDetailsList.size() == 2; }, 8000))
      << "the combo's defaults; alerts: " << failedAlerts().join(" | ").toStdString();
  option("ComboItemButton_0_1041");
  const auto mainIs = [](qint64 item, qint64 spice) {
    const OrderDetail::Ptr combo = lineOf(1111);
    if (combo)
      for (const OrderComboDetail& c : combo->comboDetailsList)
        if (c.comboSectionID == QStringLiteral("cs-1111-main"))
          return c.menuItemID == item && c.modifierList.size() == 1 && c.modifierList.first().modifierItemID == spice;
    return false;
  };
  ASSERT_TRUE(waitFor([&] { return mainIs(1041, 2002); }, 8000)) << "Kung Pao with its default mild spice";
  option("miniModifierButton_2003");
  ASSERT_TRUE(waitFor([&] { return mainIs(1041, 2003); }, 8000)) << "medium in its place";
  option("ComboItemButton_1_1006");
  option("ComboItemButton_2_1092");
  option("ComboSectionBack");
  ASSERT_TRUE(waitFor([] { return lineOf(1111) && lineOf(1111)->comboDetailsList.size() == 3; }, 8000))
      << "the combo's sections; alerts: " << failedAlerts().join(" | ").toStdString();

  tapItem("categoryButton_7", 1091);
  ASSERT_TRUE(waitFor([] { return lineOf(1091) != nullptr; }, 8000));
  tapItem("categoryButton_0", 1003);
  ASSERT_TRUE(waitFor([] { return lineOf(1003) != nullptr; }, 8000));
  road->screenshot("landscape_road_order");

  // The soup made two, the pancake taken off again.
  tapLine(lineOf(1011)->id.value_or(""));
  lineAction("add");
  ASSERT_TRUE(waitFor([] { return lineOf(1011) && lineOf(1011)->quantity == 2; }, 8000));
  tapLine(lineOf(1003)->id.value_or(""));
  lineAction("delete");
  if (top() && top()->findChild<QWidget*>("ConfirmDialogYes")) press("ConfirmDialogYes");
  ASSERT_TRUE(waitFor([] { return lineOf(1003) == nullptr; }, 8000)) << failedAlerts().join(" | ").toStdString();
  const Json kept = *road->storeOrder(id);
  EXPECT_EQ(Order::fromJson(kept)->detailList().size(), 4) << "the store keeps the order as it is on screen";

  // The send: the kitchen's lines at the kitchen printer, the teas at the bar's.
  ASSERT_TRUE(click(orderPage(), "TakingOrderPageSendButton"));
  ASSERT_TRUE(road->printers->kitchen.waitForClosed(1, 15000)) << "no kitchen ticket";
  ASSERT_TRUE(road->printers->bar.waitForClosed(1, 15000)) << "no bar ticket";
  QTest::qWait(500);
  const QString kitchen = store_road::flatTextAt(road->printers->kitchen);
  for (const char* name : {"Hot & Sour Soup", "Small", "Pork Potstickers", "Pan-Fried", "Chili Oil", "Lunch Combo",
                           "Kung Pao Chicken", "Edamame"})
    EXPECT_TRUE(kitchen.contains(QString::fromUtf8(name))) << name << " on the kitchen ticket:\n" << kitchen.toStdString();
  EXPECT_FALSE(kitchen.contains("Scallion Pancake")) << "the deleted line is not sent";
  const QString bar = store_road::flatTextAt(road->printers->bar);
  EXPECT_TRUE(bar.contains("Jasmine Tea")) << bar.toStdString();
  EXPECT_TRUE(bar.contains("Milk Tea")) << "the combo's drink goes to the bar:\n" << bar.toStdString();
  ASSERT_TRUE(waitFor([&] {
    const std::optional<Json> o = road->storeOrder(id);
    if (!o) return false;
    for (const OrderDetail::Ptr& line : Order::fromJson(*o)->detailList())
      if (line->sendStatus.value_or("") != "sent") return false;
    return true;
  }, 8000)) << "the store keeps the send";

  // The payment: a tip of the first suggestion, then the card at the terminal.
  ASSERT_TRUE(reach("/taking-order")) << "the order number shown closes on its own; the order stays on screen";
  ASSERT_EQ(onScreen()->id, id);
  // A press while the send still ends is held back, as on the terminal: Pay once it is over.
  ASSERT_TRUE(waitFor([&] { return orderPage() && !orderPage()->isSending(); }, 15000));
  ASSERT_TRUE(click(orderPage(), "TakingOrderPagePayButton"));
  ASSERT_TRUE(reach("/payment")) << road->topPath().toStdString();
  press("paymentAction_addTip");
  ASSERT_TRUE(waitFor([&] {
    askedOnce();
    return top() && top()->findChild<QWidget*>("TipAdjustDialogSuggestionButton_0") != nullptr;
  }, 8000)) << shownNames(top()).toStdString();
  road->screenshot("landscape_road_tip");
  press("TipAdjustDialogSuggestionButton_0");  // taken at once
  ASSERT_TRUE(waitFor([] { return onScreen()->tipsAmount > 0; }, 8000))
      << "the tip on the order; alerts: " << failedAlerts().join(" | ").toStdString();
  const qint64 tip = cents(onScreen()->tipsAmount);
  const qint64 total = cents(onScreen()->totalAmount);
  road->screenshot("landscape_road_payment");
  press("PaymentButton3");
  QTest::qWait(int(landscape::PaymentPageRight::kDebounceMs) + 50);
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PaymentCompleteDialog*>(top()) != nullptr; }, 20000))
      << "alerts: " << failedAlerts().join(" | ").toStdString() << "; terminal: " << road->card->output().join(" | ").toStdString();
  road->screenshot("landscape_road_paid");
  ASSERT_TRUE(road->card->waitForSales(1));
  const store_road::CardTerminal::Sale sale = road->card->sales().first();
  EXPECT_TRUE(sale.approved);
  EXPECT_EQ(sale.amountCents + sale.tipCents, total) << "the terminal charged the balance with the tip";
  const Order::Ptr paid = Order::fromJson(*road->storeOrder(id));
  EXPECT_EQ(paid->orderStatus, "paid");
  ASSERT_EQ(paid->paymentList.size(), 1);
  EXPECT_EQ(paid->paymentList[0].paymentType, "credit");
  EXPECT_EQ(cents(paid->paymentList[0].paidAmount), total);
  EXPECT_EQ(cents(paid->tipsAmount), tip);

  // The receipt at the front printer (after the order number the send printed there); the
  // terminal then goes on to a new order, as this counter is set to.
  const int slips = road->printers->receipt.ticketCount();
  press("PaymentCompletePrint");
  // The card's slip, then the sales receipt with the lines.
  ASSERT_TRUE(waitFor([&] { return store_road::flatTextFrom(road->printers->receipt, slips).contains("Jasmine Tea"); }, 15000))
      << "no sales receipt: " << store_road::flatTextFrom(road->printers->receipt, slips).toStdString();
  QTest::qWait(500);
  const QString receipt = store_road::flatTextFrom(road->printers->receipt, slips);
  for (const char* name : {"Hot & Sour Soup", "Pork Potstickers", "Lunch Combo", "Jasmine Tea"})
    EXPECT_TRUE(receipt.contains(QString::fromUtf8(name))) << name << ":\n" << receipt.toStdString();
  EXPECT_TRUE(receipt.contains(QString::number(double(total) / 100, 'f', 2))) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains(QString::number(double(tip) / 100, 'f', 2))) << "the tip:\n" << receipt.toStdString();
  ASSERT_TRUE(waitFor([&] { return nav()->top() && nav()->top()->isPage(); }, 8000));
  ASSERT_TRUE(click(pageWidget(), "AppBarHomeButton"));
  ASSERT_TRUE(reach("/")) << road->topPath().toStdString();

  // The day's close-out: the more panel, Close Out, the checks, and the report at the front printer.
  press("HeaderBarButton-more");
  ASSERT_TRUE(click(pageWidget(), "MoreSettings_closeout"));
  ASSERT_TRUE(reach("/closeout")) << road->topPath().toStdString();
  auto* closeout = qobject_cast<landscape::CloseoutPage*>(pageWidget());
  ASSERT_NE(closeout, nullptr);
  ASSERT_TRUE(waitFor([&] { return closeout->action()->isReady(); }, 10000));
  road->screenshot("landscape_road_closeout");
  ASSERT_TRUE(click(closeout->action(), "CloseoutButton"));
  ASSERT_TRUE(waitFor([&] { return nav()->findChild<CloseoutCheckListDialog*>() != nullptr; }, 8000));
  ASSERT_TRUE(click(nav()->findChild<CloseoutCheckListDialog*>(), "CloseoutCheckListCloseout"));
  ASSERT_TRUE(waitFor([&] { return successAlert(landscape::CloseoutActionView::closeOutCompleteText()); }, 15000))
      << failedAlerts().join(" | ").toStdString();
  // The report of the day at the front printer: this terminal's name, the day's card sale with
  // its tip.
  const QString report = store_road::ticketWith(road->printers->receipt, "Close Out Report");
  ASSERT_FALSE(report.isEmpty()) << "the close-out printed nothing at the front printer";
  EXPECT_TRUE(report.contains("Terminal:")) << report.toStdString();
  EXPECT_TRUE(report.contains(QString::number(double(tip) / 100, 'f', 2))) << "the tips:\n" << report.toStdString();
  road->screenshot("landscape_road_closed_out");
}

}  // namespace
