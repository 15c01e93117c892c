// The online-order board in the landscape POS against the fake store server, the kitchen and
// sales printers at fake printers and the program's clock on virtual time: an order arriving
// through the store's event stream is accepted, sent to the kitchen, made ready and completed
// by taps; the dialogs, the sections and the bulk marks.
#include "ui/front_ends/landscape/pages/online_order_page/online_order_page_test_support.h"

// Table-driven checks of static functions, so no window, server or fixture is needed. The EXPECT
// macros let the remaining rows run after one fails, and SCOPED_TRACE puts the row's name into the
// failure message.
TEST(OnlineOrderTables, QuickActionLabelsPreviewButtonsAndTheAutomaticReceipt) {
  const struct {
    const char* origin;
    const char* status;
    // These are translation keys, not translated text, so the comparison needs no locale. Payment
    // changes the label only for a ready order: paid gives markComplete, open gives pay, while an
    // order in progress gives markReady either way.
    const char* label;
  } labels[] = {{"inprogress", "open", "onlineOrderPage.markReady"}, {"inprogress", "paid", "onlineOrderPage.markReady"},
                {"ready", "paid", "onlineOrderPage.markComplete"},   {"ready", "open", "onlineOrderPage.pay"},
                {"new", "open", "onlineOrderPage.viewOrder"},        {"scheduled", "paid", "onlineOrderPage.viewOrder"}};
  for (const auto& row : labels) {
    SCOPED_TRACE(std::string(row.origin) + "/" + row.status);
    EXPECT_EQ(OnlineOrderOrderItem::_getQuickActionString(row.origin, row.status), row.label);
  }

  const struct {
    const char* origin;
    const char* status;
    // Compared as a whole list, so the order of the buttons counts as well as their presence. An
    // empty list means the preview offers no action for that state.
    QStringList keys;
  } buttons[] = {{"new", "open", {"accept", "reject"}},       {"inprogress", "open", {"print", "markReady"}},
                 {"ready", "open", {"print", "pay"}},         {"ready", "paid", {"print", "markComplete"}},
                 {"scheduled", "open", {"updateDueTime"}},    {"catering", "paid", {"updateDueTime"}},
                 {"completed", "paid", {}},                   {"rejected", "open", {}},
                 {"missed", "open", {}},                      {"void", "void", {}}};
  for (const auto& row : buttons) {
    SCOPED_TRACE(std::string(row.origin) + "/" + row.status);
    Json o = _onlineOrder("o", row.origin);
    // _onlineOrder takes no payment status, so it is written over the JSON before the order is
    // parsed.
    o["orderStatus"] = row.status;
    QStringList keys;
    for (const auto& a : OnlineOrderPreview::actionsFor(*Order::fromJson(o))) keys.append(a.key);
    EXPECT_EQ(keys, row.keys);
  }

  // Whether an accepted order's sales receipt prints by itself.
  const Json on = Json{{"autoPrintSalesReceipts", false}, {"autoPrintReceipt", true}};
  // on and off differ only in autoPrintReceipt. With autoPrintSalesReceipts false in both, each
  // expected result rests on that one key.
  const Json off = Json{{"autoPrintSalesReceipts", false}, {"autoPrintReceipt", false}};
  const struct {
    const char* name;
    const char* platform;
    // The store data the rule reads. A block left out of the JSON stands for a setting the store
    // does not have, which differs from one that is switched off: DOORDASH with deliverect off
    // does not fall through to the online settings, UBER_EATS without deliverect does.
    Json settings;
    bool prints;
  } rules[] = {
      {"outside platform, deliverect on", "DOORDASH", {{"deliverectSetting", on}}, true},
      {"outside platform, deliverect off wins over online settings", "DOORDASH",
       {{"deliverectSetting", off}, {"onlineOrderSettings", Json{{"autoPrintReceipt", true}}}}, false},
      {"outside platform, no deliverect: the online settings", "UBER_EATS",
       {{"onlineOrderSettings", Json{{"autoPrintReceipt", true}}}}, true},
      {"outside platform, nothing set", "GRUBHUB", Json::object(), false},
      {"our platform, its settings on", "BRELMPOS", {{"brelmOnlineOrderSettings", on}, {"deliverectSetting", off}}, true},
      {"our platform, only deliverect on", "BRELMPOS", {{"deliverectSetting", on}}, false},
      {"QR order never prints", "QR ORDER", {{"deliverectSetting", on}, {"brelmOnlineOrderSettings", on}}, false},
      {"no platform never prints", "", {{"deliverectSetting", on}, {"brelmOnlineOrderSettings", on}}, false},
  };
  for (const auto& row : rules) {
    SCOPED_TRACE(row.name);
    const Order order = *Order::fromJson(_onlineOrder("o", "new", row.platform));
    // get() lends a plain pointer to store data that lives only until this statement ends, long
    // enough for the call.
    EXPECT_EQ(OnlineOrderBoard::printsSalesReceiptOnAccept(order, Data::fromJson(row.settings).get()), row.prints);
  }
  EXPECT_FALSE(OnlineOrderBoard::printsSalesReceiptOnAccept(*Order::fromJson(_onlineOrder("o", "new")), nullptr))
      << "without store data nothing prints";
}

TEST(OnlineOrderTables, TotalsDetailsAndDueDateGroups) {
  Translations::instance().load();
  // The row labels below go through i18n, and a plain TEST has no fixture to load the texts, so
  // the locale has to be set before totalsOf runs.
  Translations::instance().setLocale("en_US");
  Json o = _onlineOrder("o", "new", "CATERING");
  o["discountList"] = Json::array({Json{{"name", "Ten Off"}, {"amount", 2.0}}});
  o["tipsAmount"] = 3.0;
  QStringList rows;
  for (const auto& r : OnlineOrderPreview::totalsOf(*Order::fromJson(o))) rows.append(r.label + "=" + r.amount);
  // The discount is stored as a positive 2.0 and shown under its own name with a minus sign. The
  // total is the order's stored 21.75 (20.00 + 1.75); the discount and tip added above do not
  // change it, where adding up the rows would give 22.75.
  EXPECT_EQ(rows, QStringList({i18n("onlineOrderPage.subtotal") + "=$20.00", "Ten Off=-$2.00",
                               i18n("onlineOrderPage.tax") + "=$1.75", i18n("onlineOrderPage.tips") + "=$3.00",
                               i18n("onlineOrderPage.total") + "=$21.75"}));
  QStringList keys;
  for (const auto& d : OnlineOrderPreview::detailsOf(*Order::fromJson(o))) keys.append(d.first);
  EXPECT_TRUE(keys.contains("onlineOrderPage.guests")) << "a catering order lists its guests";
  keys.clear();
  // This order also carries numOfGuest 12, so the platform, not the guest count, decides whether
  // the guests row appears.
  for (const auto& d : OnlineOrderPreview::detailsOf(*Order::fromJson(_onlineOrder("o", "new")))) keys.append(d.first);
  EXPECT_FALSE(keys.contains("onlineOrderPage.guests"));

  // Two orders due the same day with an ASAP order between them: the day's group first.
  Json a = _boardRow("a", "scheduled"), asap = _boardRow("b", "scheduled"), c = _boardRow("c", "scheduled");
  // Only a and c get a due time; b has no timeDue and so falls under ASAP. The two times differ
  // but share a date, so both land in 05-20-2026 even though b stands between them in the input.
  a["timeDue"] = "2026-05-20T18:00:00.000";
  c["timeDue"] = "2026-05-20T19:30:00.000";
  QStringList groups;
  for (const auto& [day, list] : OnlineOrderOrderContainer::groupsOf(
           {::OnlineOrder::fromJson(a), ::OnlineOrder::fromJson(asap), ::OnlineOrder::fromJson(c)}))
    groups.append(day + ":" + QString::number(list.size()));
  EXPECT_EQ(groups, QStringList({"05-20-2026:2", "ASAP:1"}));
}

// Each dialog is opened in the same frame, worked by clicks and read through frame.result. The
// ASSERT on closed() comes before each read, so the test stops there instead of using the result
// of a dialog that is still open.
TEST(OnlineOrderDialogs, ChoicesAndDefaultsAsTheStaffLeaveThem) {
  DialogFrame frame;
  auto* prep = frame.open(new OnlineOrderPrepTimeDialog(20));
  EXPECT_EQ(textOf(prep, "OnlineOrderPrepTimeMinutes"), "20 mins");
  frame.press("OnlineOrderPrepTimeConfirm");
  ASSERT_TRUE(frame.closed());
  EXPECT_EQ(frame.result->value<qint64>(), 20) << "confirming at once hands back the default";

  prep = frame.open(new OnlineOrderPrepTimeDialog(20));
  // isVisibleTo asks whether the choices would show if the dialog did, so the answer does not
  // depend on the window really being on screen.
  EXPECT_FALSE(prep->findChild<QWidget*>("OnlineOrderPrepTimeChoices")->isVisibleTo(prep));
  frame.press("OnlineOrderPrepTimeMore");
  ASSERT_TRUE(prep->findChild<QWidget*>("OnlineOrderPrepTimeChoices")->isVisibleTo(prep));
  screenshot(&frame.window, "online_order_prep_time_dialog");
  auto* grid = prep->findChild<IndividualToggleButtons*>();
  ASSERT_NE(grid, nullptr);
  // Button 4 is the 30-minute choice. The click changes the minutes shown at once, but the dialog
  // closes only on confirm.
  QTest::mouseClick(grid->button(4), Qt::LeftButton);
  EXPECT_EQ(textOf(prep, "OnlineOrderPrepTimeMinutes"), "30 mins");
  frame.press("OnlineOrderPrepTimeConfirm");
  ASSERT_TRUE(frame.closed());
  EXPECT_EQ(frame.result->value<qint64>(), 30);

  // The second option of the quick mark stays clear without the right to void.
  auto* quick = frame.open(new OnlineOrderQuickMarkDialog("first", "second", false));
  EXPECT_FALSE(quick->findChild<QCheckBox*>("OnlineOrderQuickMarkSecond")->isEnabled());
  // A disabled check box ignores the click, so voidUnpaid below must still be false.
  QTest::mouseClick(quick->findChild<QCheckBox*>("OnlineOrderQuickMarkSecond"), Qt::LeftButton);
  frame.press("OnlineOrderQuickMarkConfirm");
  ASSERT_TRUE(frame.closed());
  // Nothing ticked the first option, so it starts out chosen.
  EXPECT_TRUE(frame.result->value<OnlineOrderQuickMark>().completePaid);
  EXPECT_FALSE(frame.result->value<OnlineOrderQuickMark>().voidUnpaid);

  // Reject: the first reason chosen, an empty comment; cancel is a refusal.
  const Order order = *Order::fromJson(_onlineOrder("o", "new", "DOORDASH"));
  auto* reject = frame.open(new OnlineOrderRejectDialog(order));
  EXPECT_EQ(reject->size().width(), OnlineOrderRejectDialog::kWidth);
  EXPECT_TRUE(reject->findChild<QRadioButton*>("OnlineOrderRejectReason-ITEM_AVAILABILITY")->isChecked());
  screenshot(&frame.window, "online_order_reject_dialog");
  frame.press("OnlineOrderRejectConfirm");
  ASSERT_TRUE(frame.closed());
  // The arguments carry both the answer and the reason, so confirmed has to be looked at before
  // the reason means anything.
  const auto args = frame.result->value<RejectOrderEventArgs>();
  EXPECT_TRUE(args.confirmed);
  EXPECT_EQ(args.reason, RejectOrderEventArgs::kItemAvailability);
  // QString equality treats null and empty alike, so either one passes here.
  EXPECT_EQ(args.explanation, QString());
  frame.open(new OnlineOrderRejectDialog(order));
  // Another reason is picked before cancelling to show that a choice alone does not confirm the
  // rejection.
  QTest::mouseClick(frame.dialog->findChild<QRadioButton*>("OnlineOrderRejectReason-STORE_CLOSED"), Qt::LeftButton);
  frame.press("OnlineOrderRejectCancel");
  ASSERT_TRUE(frame.closed());
  EXPECT_FALSE(frame.result->value<RejectOrderEventArgs>().confirmed);

  // Edit time: only the time changed keeps the date; an emptied minutes field gives 0.
  auto* edit = frame.open(new OnlineOrderEditTimeDialog(DateTime::fromFields(2026, 5, 20, 18, 0), 25));
  // The dialog opened on 20 May at 18:00 with 25 minutes. Only the hour and minute move, so the
  // due time becomes 19:45 on the same day.
  edit->chooseTime(19, 45);
  edit->findChild<QLineEdit*>("OnlineOrderEditTimePrep")->clear();
  frame.press("OnlineOrderEditTimeConfirm");
  ASSERT_TRUE(frame.closed());
  const auto time = frame.result->value<TimeEditEventArgs>();
  EXPECT_EQ(time.dueTime, DateTime::fromFields(2026, 5, 20, 19, 45));
  // The cleared field counts as 0 and does not fall back to the 25 the dialog opened with.
  EXPECT_EQ(time.prepMinutes, 0);
}
