#include "ui/front_ends/landscape/landscape_demo_test_support.h"

#include "ui/runtime/status_alert.h"
#include "providers/order_provider/selected_order_items.h"
#include "receipt_generator/receipts/kitchen_receipt_builder.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_detail_list.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_middle.h"
#include "ui/shared_widgets/dialogs/delete_reason_view.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/item_button.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/combo_section_view.h"
#include <QSet>
#include <QScrollArea>
#include "utils/math_utils.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/discount_surcharge_view.h"

namespace {


TEST_F(LandscapeDemoTest, TheDemoStoreFromTheLoginToOrderEntryAndHome) {
  openLandscape();
  ASSERT_TRUE(waitFor([&] { return path() == "/login"; })) << "no branch is stored yet";
  const DemoAccount demo = DemoAccount::settings();
  auto* login = qobject_cast<LoginPage*>(nav()->topPage()->widget());
  ASSERT_NE(login, nullptr);
  login->userNameField()->setText(demo.userName);
  login->passwordField()->setText(demo.password);
  tap(login, "LoginPageLogIn");
  ASSERT_TRUE(waitFor([&] { return path() == "/start-up"; }));
  tap(nav()->topPage()->widget(), "StartUpPageBranch-0");
  ASSERT_TRUE(waitFor([&] {
    auto* home = qobject_cast<landscape::MainPage*>(nav()->topPage()->widget());
    return home && home->frame();
  }, 8000));
  EXPECT_EQ(nav()->topPage()->name(), "MainRoute");
  EXPECT_TRUE(LocalStorage::isDemoMode());
  EXPECT_TRUE(server->requests().isEmpty()) << "the demo store needs no server";
  EXPECT_NE(top()->findChild<QWidget*>("homeButton_togo"), nullptr);
  screenshot(window.get(), "landscape_demo_home");

  // Pickup and delivery need the store server and the customer cloud: the demo says so at once
  // and stays home (no customer page whose look-ups fail while typing).
  for (const char* button : {"homeButton_pickup", "homeButton_delivery"}) {
    SCOPED_TRACE(button);
    ASSERT_NE(top()->findChild<QWidget*>(button), nullptr) << "the demo store offers it";
    tap(top(), button);
    ASSERT_TRUE(waitFor([&] {
      for (auto* alert : nav()->findChildren<StatusAlertView*>("InfoAlert"))
        if (alert->isVisible() && alert->message() == i18n("demoNeedsCustomerCloud")) return true;
      return false;
    }));
    EXPECT_EQ(nav()->topPage()->name(), "MainRoute");
    EXPECT_EQ(qobject_cast<landscape::PosStaffPasscode*>(top()), nullptr) << "nothing is asked first";
    nav()->popUntil([](Route* r) { return r->isPage(); });
    settle(50);
  }
  EXPECT_TRUE(server->requests().isEmpty());

  // To go: the passcode signs the manager in, and a demo order opens order entry.
  tap(top(), "homeButton_togo");
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PosStaffPasscode*>(top()) != nullptr; }));
  for (QChar c : QString("1234")) tap(top(), QString("PosPasscodeNumberButton_") + c);
  screenshot(window.get(), "landscape_demo_passcode");
  tap(top(), "PosPasscodeEnterButton");
  ASSERT_TRUE(waitFor([&] { return path() == "/taking-order"; }, 5000));
  ASSERT_TRUE(StaffService::read()->state());
  EXPECT_EQ(StaffService::read()->state()->nickName, "Manager");
  screenshot(window.get(), "landscape_demo_taking_order");

  // In demo mode the bar shows only the language button on the right; home goes back.
  EXPECT_EQ(top()->findChild<QWidget*>("HeaderBarButton-dtw"), nullptr);
  EXPECT_NE(top()->findChild<QWidget*>("HeaderBarButton-language"), nullptr);
  tap(top(), "AppBarHomeButton");
  ASSERT_TRUE(waitFor([&] { return path() == "/"; }));
  EXPECT_EQ(nav()->stack().size(), 1);
  ASSERT_NE(top()->findChild<QWidget*>("MainPageSignOutButton"), nullptr);
  screenshot(window.get(), "landscape_demo_home_signed_in");
  tap(top(), "MainPageSignOut");
  EXPECT_FALSE(StaffService::read()->state());
}

// Clock In/Out in demo mode: no store server keeps shifts, so after the passcode the terminal
// says so plainly, and no dim or empty page stays on the home page.
TEST_F(LandscapeDemoTest, ClockInOutInDemoModeSaysItNeedsAStoreServer) {
  openLandscape();
  ASSERT_TRUE(waitFor([&] { return path() == "/login"; }));
  const DemoAccount demo = DemoAccount::settings();
  auto* login = qobject_cast<LoginPage*>(nav()->topPage()->widget());
  ASSERT_NE(login, nullptr);
  login->userNameField()->setText(demo.userName);
  login->passwordField()->setText(demo.password);
  tap(login, "LoginPageLogIn");
  ASSERT_TRUE(waitFor([&] { return path() == "/start-up"; }));
  tap(nav()->topPage()->widget(), "StartUpPageBranch-0");
  ASSERT_TRUE(waitFor([&] {
    auto* home = qobject_cast<landscape::MainPage*>(nav()->topPage()->widget());
    return home && home->frame();
  }, 8000));
  ASSERT_NE(top()->findChild<QWidget*>("homeButton_clockin"), nullptr);
  tap(top(), "homeButton_clockin");
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PosStaffPasscode*>(top()) != nullptr; }));
  for (QChar c : QString("1234")) tap(top(), QString("PosPasscodeNumberButton_") + c);
  tap(top(), "PosPasscodeEnterButton");
  const auto told = [&] {
    for (auto* alert : nav()->findChildren<StatusAlertView*>())
      if (alert->isVisible() && alert->message() == i18n("clockio.needsStoreServer")) return true;
    return false;
  };
  ASSERT_TRUE(waitFor(told, 8000)) << "on top: " << (nav()->top() ? nav()->top()->name().toStdString() : std::string());
  screenshot(window.get(), "landscape_demo_clock_in_out");
  for (auto* alert : nav()->findChildren<StatusAlertView*>())
    if (alert->isVisible() && alert->okButton()) QTest::mouseClick(alert->okButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return nav()->top() && nav()->top()->isPage(); }, 5000))
      << "left on top: " << (nav()->top() ? nav()->top()->name().toStdString() : std::string());
  EXPECT_EQ(nav()->topPage()->name(), "MainRoute");
  EXPECT_TRUE(server->requests().isEmpty()) << "the demo store needs no server";
}

// Demo mode, paid by the quick-cash button of a fifty: nothing reaches a server. The demo completion shows its printing view, takes a
// fresh demo order and opens order entry on it; the paid order's sales receipt prints.
TEST_F(LandscapeRoadTest, TheDemoRoadFromTheLoginToAPaidOrder) {
  FakePrinter kitchen, front;
  usePrinters(kitchen, front, "Home");
  ASSERT_NO_FATAL_FAILURE(enterTheDemo());
  takeToGoOrder();
  sendToKitchen(kitchen);
  const Order::Ptr taken = TakingOrder::read()->state();
  const qint64 totalCents = qRound64(taken->totalAmount * 100);
  ASSERT_GT(totalCents, 0);
  ASSERT_LT(totalCents, 5000);

  openPayment();
  screenshot(window.get(), "landscape_road_demo_payment");
  // The guest hands over a fifty: the quick-cash button of that amount pays it.
  auto* fifty = top()->findChild<QPushButton*>("CashViewQuickCash2");
  ASSERT_NE(fifty, nullptr);
  EXPECT_EQ(fifty->text(), "$50.00");
  QTest::mouseClick(fifty, Qt::LeftButton, {}, fifty->rect().center());
  QTest::qWait(int(landscape::PaymentPageRight::kDebounceMs) + 50);
  ASSERT_TRUE(waitFor([] {
    const Order::Ptr shown = TakingOrder::read()->state();
    return shown && shown->orderStatus == "paid";
  }, 5000));
  const Order::Ptr paid = TakingOrder::read()->state();
  EXPECT_EQ(qRound64(paid->paidAmount * 100), totalCents) << "the cash pays the balance";
  EXPECT_EQ(qRound64(paid->balanceAmount * 100), 0);
  EXPECT_EQ(qRound64(paid->changeAmount * 100), 5000 - totalCents) << "the change is what was handed over beyond the total";

  // The payment-complete summary shows the change due, as after a store server's payment; the
  // cashier hands it back and taps Done.
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PaymentCompleteDialog*>(top()) != nullptr; }, 8000))
      << path().toStdString();
  auto valueOf = [&](const char* key) {
    auto* label = top()->findChild<QLabel*>(key);
    EXPECT_NE(label, nullptr) << key;
    return label ? label->text() : QString();
  };
  EXPECT_EQ(valueOf("PaymentCompleteChangeValue"), MathUtils::currencyFormat((5000 - totalCents) / 100.0));
  EXPECT_EQ(valueOf("PaymentCompletePaidValue"), MathUtils::currencyFormat(totalCents / 100.0));
  EXPECT_EQ(valueOf("PaymentCompleteTotalValue"), MathUtils::currencyFormat(totalCents / 100.0));
  EXPECT_EQ(path(), "/payment") << "the new order waits for the cashier";
  screenshot(window.get(), "landscape_road_demo_change_due");
  press("PaymentCompleteDone");

  ASSERT_TRUE(waitFor([&] {
    const Order::Ptr shown = TakingOrder::read()->state();
    return path() == "/taking-order" && shown && shown->id != paid->id;
  }, 8000)) << path().toStdString();
  EXPECT_EQ(TakingOrder::read()->state()->orderStatus, "open");
  EXPECT_TRUE(TakingOrder::read()->state()->detailList().isEmpty()) << "a fresh demo order";
  QStringList pages;
  for (Route* r : nav()->stack())
    if (r->isPage()) pages.append(r->name());
  EXPECT_EQ(pages, (QStringList{"MainRoute", "TakingOrderRoute"}));
  // The payment completes the demo order as a store server would: its sales receipt prints.
  printQueued(front);
  ASSERT_TRUE(front.waitForClosed(1)) << "the sales receipt reaches the receipt printer";
  QString receipt;
  for (const FakePrinter::Connection& c : front.connections()) receipt += decodeEscPos(c.bytes).lines().join('\n');
  EXPECT_TRUE(receipt.contains("Spring Rolls")) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains("Scallion Pancake")) << receipt.toStdString();
  // The cash handed over, then the change given back.
  EXPECT_TRUE(receipt.contains("$50.00")) << "the fifty handed over:\n" << receipt.toStdString();
  EXPECT_TRUE(receipt.contains(MathUtils::currencyFormat((5000 - totalCents) / 100.0))) << receipt.toStdString();
  // No order, payment or store request reaches a store server (the log lines may).
  QStringList heard;
  for (const FakeRequest& r : server->requests())
    if (!r.path.startsWith("/api/log/")) heard.append(QString::fromLatin1(r.method) + " " + r.path);
  EXPECT_TRUE(heard.isEmpty()) << heard.join(", ").toStdString();
}

// Demo mode on the payment page: the whole order takes the store's "10% Off", its "Large Party
// 18%" surcharge and a suggested tip, each priced on the terminal as the store server prices
// them (the surcharge on what the discount leaves, the tax once on what the order comes to, the
// tip on top), and cash pays the lot. The home page's "more" offers the manager pages.
TEST_F(LandscapeRoadTest, TheDemoPaymentPageTakesADiscountASurchargeAndATip) {
  FakePrinter kitchen, front;
  usePrinters(kitchen, front, "Home");
  ASSERT_NO_FATAL_FAILURE(enterTheDemo());
  ASSERT_TRUE(waitFor([&] {
    auto* home = qobject_cast<landscape::MainPage*>(nav()->topPage()->widget());
    return home && home->frame();
  }, 10000));
  press("HeaderBarButton-more");
  ASSERT_TRUE(waitFor([&] {
    auto* panel = nav()->topPage()->widget()->findChild<QWidget*>("MoreSettingsView");
    return panel && panel->isVisible();
  })) << "demo mode reaches the manager pages too";
  screenshot(window.get(), "landscape_demo_more_settings");
  for (const char* entry : {"MoreSettings_closeout", "MoreSettings_summary", "MoreSettings_payout"})
    EXPECT_NE(nav()->topPage()->widget()->findChild<QWidget*>(entry), nullptr) << entry;
  // The summary's figures are the store server's: the demo says so plainly, and stays home.
  press("MoreSettings_summary");
  const QString needs = i18n("moreSettings.needsStoreServer", {{"name", i18n("summary")}});
  const auto told = [&] {
    for (auto* alert : nav()->findChildren<StatusAlertView*>())
      if (alert->isVisible() && alert->message() == needs) return alert;
    return static_cast<StatusAlertView*>(nullptr);
  };
  ASSERT_TRUE(waitFor([&] { return told() != nullptr; }, 5000));
  screenshot(window.get(), "landscape_demo_summary_needs_store");
  QTest::mouseClick(told()->okButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return nav()->top() && nav()->top()->isPage(); }));
  EXPECT_EQ(path(), "/");
  EXPECT_TRUE(server->requests("GET", "/api/report/last-closeout-time").isEmpty()) << "nothing asked of a store";

  takeToGoOrder();  // Spring Rolls 6.95 and Scallion Pancake 7.25
  openPayment();
  for (const char* action : {"discount", "surcharge", "addTip"})
    EXPECT_TRUE(top()->findChild<QWidget*>(QStringLiteral("paymentAction_") + action)) << action;
  const auto cents = [] { return qRound64(TakingOrder::read()->state()->totalAmount * 100); };
  const auto choosePreset = [&](const char* action) {
    press(QStringLiteral("paymentAction_") + action);
    DiscountSurchargeView* view = nullptr;
    ASSERT_TRUE(waitFor([&] {
      for (auto* v : nav()->findChildren<DiscountSurchargeView*>())
        if (v->isVisible()) view = v;
      return view != nullptr;
    }));
    const auto presets = view->findChildren<Button*>("DiscountSurchargePresetButton");
    ASSERT_FALSE(presets.isEmpty());
    QTest::mouseClick(presets.first(), Qt::LeftButton, {}, presets.first()->rect().center());
    pump();
    if (qobject_cast<landscape::PosStaffPasscode*>(top())) enterPasscode("1234");
  };
  // 10 % of 14.20 is 1.42 off.
  ASSERT_NO_FATAL_FAILURE(choosePreset("discount"));
  ASSERT_TRUE(waitFor([&] { return qRound64(TakingOrder::read()->state()->orderDiscountAmount * 100) == 142; }, 5000));
  // 12.78 after it, tax once on it: 1.13, total 13.91.
  EXPECT_EQ(cents(), 1391);
  // 18 % on the 12.78 the discount leaves: 2.30; taxed 15.08, tax 1.34, total 16.42.
  ASSERT_NO_FATAL_FAILURE(choosePreset("surcharge"));
  ASSERT_TRUE(waitFor([&] { return cents() == 1642; }, 5000)) << cents();
  EXPECT_EQ(qRound64(TakingOrder::read()->state()->totalSurchargeAmount.value_or(0) * 100), 230);
  EXPECT_EQ(qRound64(TakingOrder::read()->state()->totalTaxAmount * 100), 134);

  press("paymentAction_addTip");
  if (qobject_cast<landscape::PosStaffPasscode*>(top())) enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] { return top() && top()->findChild<QWidget*>("TipAdjustDialogSuggestionButton_0"); }, 5000));
  auto* suggested = top()->findChild<QLabel*>("TipAdjustDialogSuggestionButton_0Amount");
  ASSERT_NE(suggested, nullptr);
  const qint64 tip = qRound64(QString(suggested->text()).remove('$').remove(',').toDouble() * 100);
  ASSERT_GT(tip, 0);
  press("TipAdjustDialogSuggestionButton_0");
  ASSERT_TRUE(waitFor([&] { return cents() == 1642 + tip; }, 5000)) << cents();
  EXPECT_EQ(qRound64(TakingOrder::read()->state()->tipsAmount * 100), tip);
  EXPECT_EQ(qRound64(TakingOrder::read()->state()->balanceAmount * 100), 1642 + tip);
  ASSERT_TRUE(waitFor([&] { return nav()->top() && nav()->top()->isPage(); }));
  screenshot(window.get(), "landscape_demo_payment_adjusted");

  auto* fifty = top()->findChild<QPushButton*>("CashViewQuickCash2");
  ASSERT_NE(fifty, nullptr);
  QTest::mouseClick(fifty, Qt::LeftButton, {}, fifty->rect().center());
  QTest::qWait(int(landscape::PaymentPageRight::kDebounceMs) + 50);
  ASSERT_TRUE(waitFor([] { return TakingOrder::read()->state() && TakingOrder::read()->state()->orderStatus == "paid"; }, 5000));
  const Order::Ptr paid = TakingOrder::read()->state();
  EXPECT_EQ(qRound64(paid->paidAmount * 100), 1642 + tip) << "the cash pays the adjusted total with its tip";
  EXPECT_EQ(qRound64(paid->changeAmount * 100), 5000 - 1642 - tip);
}

// Demo mode stands in for the store server's kitchen printers: a sent line deleted with a reason
// reaches the kitchen as a void ticket naming the line and the reason; the other line stays.
TEST_F(LandscapeRoadTest, ADeletedSentDemoLineReachesTheKitchenAsAVoid) {
  FakePrinter kitchen, front;
  usePrinters(kitchen, front, "Home");
  ASSERT_NO_FATAL_FAILURE(enterTheDemo());
  takeToGoOrder();
  sendToKitchen(kitchen);
  const int sendTickets = kitchen.connectionCount();
  const QList<OrderDetail::Ptr> sent = TakingOrder::read()->state()->detailList();
  ASSERT_EQ(sent.size(), 2);
  const QString gone = sent.first()->id.value_or("");

  auto* list = top()->findChild<landscape::OrderDetailList*>("OrderDetailList");
  ASSERT_NE(list, nullptr);
  list->rebuildNow();
  const int index = list->rowIndex(gone);
  ASSERT_GE(index, 0);
  QWidget* canvas = list->canvas();
  QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(canvas->width() / 2, canvas->mapFrom(list, list->rowRect(index).center()).y()));
  pump();
  ASSERT_EQ(SelectedOrderItems::read()->state().size(), 1);
  auto* middle = top()->findChild<landscape::TakingOrderPageMiddle*>();
  ASSERT_NE(middle, nullptr);
  QWidget* remove = middle->button("delete");
  ASSERT_NE(remove, nullptr);
  QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
  ASSERT_TRUE(waitFor([&] {
    if (qobject_cast<landscape::PosStaffPasscode*>(top())) enterPasscode("1234");
    return qobject_cast<DeleteReasonView*>(top()) != nullptr;
  }, 5000));
  auto* reasons = qobject_cast<DeleteReasonView*>(top());
  const QString reason = reasons->chosen();
  ASSERT_FALSE(reason.isEmpty()) << "the demo store has its line-delete reasons";
  press("DeleteReasonViewOk");
  ASSERT_TRUE(waitFor([] { return TakingOrder::read()->state()->detailList().size() == 1; }, 5000));
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    return kitchen.closedCount() > sendTickets;
  }, 8000)) << "the void reaches the kitchen";
  const QString ticket = decodeEscPos(kitchen.connections().last().bytes).lines().join('\n');
  EXPECT_TRUE(ticket.contains(KitchenReceiptBuilder::kVoidBand)) << ticket.toStdString();
  EXPECT_TRUE(ticket.contains("Spring Rolls")) << ticket.toStdString();
  EXPECT_FALSE(ticket.contains("Scallion Pancake")) << "only the deleted line";
  EXPECT_TRUE(ticket.contains("Reason: " + reason)) << ticket.toStdString();
  screenshot(window.get(), "landscape_road_demo_void");
}

// The demo store in its second language, switched on the app bar: the menu's categories and items
// and the order's lines take the store's own second-language names, and the combo panel its
// requirement words.
TEST_F(LandscapeRoadTest, TheDemoMenuShowsTheStoresSecondLanguageNames) {
  ASSERT_NO_FATAL_FAILURE(enterTheDemo());
  ASSERT_TRUE(waitFor([&] {
    auto* home = qobject_cast<landscape::MainPage*>(nav()->topPage()->widget());
    return home && home->frame();
  }, 10000));
  const auto english = qScopeGuard([] { Translations::instance().setLocale("en_US"); });
  press("HeaderBarButton-language");
  ASSERT_TRUE(waitFor([] { return Translations::instance().locale() == "zh-Hans"; }, 8000));
  takeToGoOrder();  // Spring Rolls and Scallion Pancake
  struct Named {
    const char* key;
    const char* shown;
  };
  for (const Named& n : {Named{"categoryButton_0", "前菜"}, Named{"categoryButton_9", "套餐"}}) {
    auto* button = top()->findChild<QAbstractButton*>(n.key);
    ASSERT_NE(button, nullptr) << n.key;
    EXPECT_EQ(button->text(), QString::fromUtf8(n.shown)) << n.key;
  }
  for (const Named& n : {Named{"ItemButton_1001", "春卷（4个）"}, Named{"ItemButton_1003", "葱油饼"}}) {
    auto* button = top()->findChild<landscape::ItemButton*>(n.key);
    ASSERT_NE(button, nullptr) << n.key;
    EXPECT_EQ(button->nameText(), QString::fromUtf8(n.shown)) << n.key;
  }
  QStringList lines;
  for (const OrderDetail::Ptr& line : TakingOrder::read()->state()->detailList()) lines.append(line->getName());
  EXPECT_EQ(lines, (QStringList{QString::fromUtf8("春卷（4个）"), QString::fromUtf8("葱油饼")}));
  screenshot(window.get(), "landscape_demo_second_language_order");

  tap(top(), "categoryButton_9");
  tapItem("ItemButton_1111");
  landscape::ComboSectionView* combo = nullptr;
  ASSERT_TRUE(waitFor([&] {
    combo = top()->findChild<landscape::ComboSectionView*>();
    return combo && combo->isVisible() && combo->hasContent();
  }, 8000));
  const QStringList texts = combo->sectionTexts();
  ASSERT_GE(texts.size(), 2);
  EXPECT_EQ(texts[1], "(" + i18n("choose") + " 1)");
  EXPECT_NE(i18n("choose"), "Choose");
  screenshot(window.get(), "landscape_demo_second_language_combo");
}

// The demo road's pages at the smallest and the largest window of a counter terminal.
class LandscapeDemoSizeTest : public LandscapeRoadTest, public ::testing::WithParamInterface<QSize> {};

TEST_P(LandscapeDemoSizeTest, TheDemoPagesFitTheWindow) {
  const QSize size = GetParam();
  const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
  openLandscape(size);
  ASSERT_TRUE(waitFor([&] { return path() == "/login"; }));
  screenshot(window.get(), "landscape_demo_login_" + tag);
  const DemoAccount demo = DemoAccount::settings();
  typeLogin(demo.userName, demo.password);
  ASSERT_TRUE(waitFor([&] { return path() == "/start-up"; }));
  screenshot(window.get(), "landscape_demo_start_up_" + tag);
  tap(nav()->topPage()->widget(), "StartUpPageBranch-0");
  ASSERT_TRUE(waitFor([&] {
    auto* home = qobject_cast<landscape::MainPage*>(nav()->topPage()->widget());
    return home && home->frame();
  }, 10000));
  pump();
  screenshot(window.get(), "landscape_demo_home_" + tag);
  takeToGoOrder();
  pump();
  screenshot(window.get(), "landscape_demo_taking_order_" + tag);
  // The item grid shows two rows of items whole whenever the category has two, however many
  // rows of categories the window makes.
  auto* menu = top()->findChild<landscape::MenuViewWidget*>();
  ASSERT_NE(menu, nullptr);
  QSet<int> rows, wholeRows;
  for (landscape::ItemButton* button : menu->itemButtons()) {
    QWidget* area = button->parentWidget();
    while (area && !qobject_cast<QScrollArea*>(area)) area = area->parentWidget();
    ASSERT_NE(area, nullptr);
    QWidget* view = qobject_cast<QScrollArea*>(area)->viewport();
    const QRect shown(button->mapTo(view, QPoint(0, 0)), button->size());
    rows.insert(shown.top());
    if (view->rect().contains(shown)) wholeRows.insert(shown.top());
  }
  EXPECT_GE(wholeRows.size(), std::min<qsizetype>(2, rows.size())) << rows.size() << " rows of items";
  openPayment();
  screenshot(window.get(), "landscape_demo_payment_" + tag);
}

INSTANTIATE_TEST_SUITE_P(Windows, LandscapeDemoSizeTest, ::testing::Values(QSize(1024, 768), QSize(2048, 1536)),
                         [](const auto& info) { return QStringLiteral("W%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });


}  // namespace
