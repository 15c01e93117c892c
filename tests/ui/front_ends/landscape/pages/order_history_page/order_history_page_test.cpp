// A customer's order history in the landscape POS against the fake store server: the cards and
// their sorting, the preview of a chosen order, and the complete and repeat actions by taps.
#include "ui/front_ends/landscape/pages/order_history_page/order_history_page.h"

#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/runtime/status_alert.h"
#include "ui/front_ends/landscape/theme_change_support.h"

using namespace landscape;

namespace {

// Tests the customer order history page at two levels. The first test calls only the page's static
// functions on a hand-built order, with no window or server. The others share a fixture whose
// `openHistory` scripts the customer's rows at the fake server, signs in and pushes the page; a
// card press then loads the full order into the preview, and the action button completes or
// repeats it. Replies must be registered before the tap that requests them, and results that
// arrive later are awaited with `waitFor`, not read straight after the press.
Json _historyRow(const char* id, const char* status, const char* created, const char* type = "to go",
                 const char* table = "") {
  return Json{{"id", id},           {"orderStatus", status}, {"orderType", type}, {"tableName", table},
              {"orderNumber", id},  {"created", created},    {"totalAmount", 18.5}};
}

// The subtotal is passed in and not computed: 2 x 9.25 gives 18.5 for one caller, while another
// passes 6.0 with the same price. `type` is the line's own order type and may differ from that of
// the order holding it.
Json _historyLine(const char* id, const char* name, const char* type, double subtotal) {
  return Json{{"id", id},         {"menuID", 1},          {"menuItemID", 1001},        {"quantity", 2},
              {"price", 9.25},    {"subtotalAmount", subtotal}, {"sendStatus", "sent"}, {"breakLine", false},
              {"orderType", type}, {"menuItemName", name}};
}

}  // namespace

TEST(OrderHistoryTables, CardsLinesAndTotals) {
  Translations::instance().load();
  // The locale is fixed because some expectations below are literal English, such as "Bar" and
  // "Membership Price".
  Translations::instance().setLocale("en_US");
  EXPECT_EQ(OrderHistoryPage::getHeaderColor(QString("open")), QColor(207, 221, 41));
  EXPECT_EQ(OrderHistoryPage::getHeaderColor(QString("void")), QColor(85, 153, 174));
  EXPECT_EQ(OrderHistoryPage::getHeaderColor(QString("combined")), QColor(186, 186, 186));
  EXPECT_EQ(OrderHistoryPage::getHeaderColor(std::nullopt), QColor(117, 117, 117));
  // The same type reads differently with a table: "stay" at T4 is dine-in, "stay" without a table
  // remains stay.
  EXPECT_EQ(OrderHistoryPage::getOrderType(QString("stay"), QString("T4")), i18n("pos.summaryPage.orderType.dineIn"));
  EXPECT_EQ(OrderHistoryPage::getOrderType(QString("stay"), std::nullopt), i18n("pos.summaryPage.orderType.stay"));
  EXPECT_EQ(OrderHistoryPage::getOrderType(QString("bar"), std::nullopt), "Bar");
  // The cycle runs none, desc, asc, desc, so repeated steps never lead back to none.
  EXPECT_EQ(OrderHistoryPage::nextSort(OrderHistoryPage::Sort::none), OrderHistoryPage::Sort::desc);
  EXPECT_EQ(OrderHistoryPage::nextSort(OrderHistoryPage::Sort::desc), OrderHistoryPage::Sort::asc);
  EXPECT_EQ(OrderHistoryPage::nextSort(OrderHistoryPage::Sort::asc), OrderHistoryPage::Sort::desc);

  Json o = FakeStoreServer::newOrder("o1");
  o["orderType"] = "stay";
  o["tableName"] = "T4";
  Json member = _historyLine("d1", "Beef Noodles", "stay", 18.5);
  // A line at member price yields two rows: the item at its original $20.00, then a negative
  // "Membership Price $9.25" row.
  member["usingMembershipPrice"] = true;
  member["originalPrice"] = 20.0;
  member["price"] = 9.25;
  member["splitCount"] = 1;
  Json togo = _historyLine("d2", "Egg Tart", "to go", 6.0);
  // The discount is stored as a positive 0.6 and shown as its own row, -$0.60, below the line it
  // belongs to.
  togo["discountList"] = Json::array({Json{{"name", "Ten Off"}, {"amount", 0.6}}});
  o["seatList"] = Json::array({Json{{"seat", 0}, {"detailsList", Json::array({member, togo})}}});
  o["subtotalAmount"] = 24.5;
  o["gratutityAmount"] = 2.0;
  o["deliveryFee"] = 3.0;
  o["taxList"] = Json::array({Json{{"name", "Tax"}, {"amount", 2.1}}});
  // The amounts agree with each other: 24.5 subtotal + 2.1 tax + 3.0 delivery + 2.0 gratuity =
  // 31.6.
  o["totalAmount"] = 31.6;
  const Order order = *Order::fromJson(o);
  // Unlike `getOrderType`, which turns stay plus a table into dine-in, the preview's heading
  // ignores table T4.
  EXPECT_EQ(OrderHistoryPage::previewOrderType(order), i18n("pos.summaryPage.orderType.stay")) << "stay even with a table";
  QStringList lines;
  for (const auto& r : OrderHistoryPage::lineRowsOf(order)) lines.append(r.text + "|" + r.price);
  // Two items, one membership reduction and one discount make four rows. The check is fatal
  // because the lines below index into the list.
  ASSERT_EQ(lines.size(), 4) << lines.join('\n').toStdString();
  EXPECT_TRUE(lines[0].endsWith("|$20.00")) << "the original price of a line at member price: " << lines[0].toStdString();
  EXPECT_TRUE(lines[1].startsWith("Membership Price $9.25|-")) << lines[1].toStdString();
  EXPECT_TRUE(lines[2].startsWith("[")) << "a to-go line of a stay order shows its type first: " << lines[2].toStdString();
  EXPECT_EQ(lines[3], "Ten Off|-$0.60");
  QStringList totals;
  for (const auto& t : OrderHistoryPage::totalsOf(order)) totals.append(t.label + "=" + t.amount);
  const QString fee = i18n("pos.orderHistoryPage.deliveryFee");
  EXPECT_EQ(totals, QStringList({i18n("pos.orderHistoryPage.subtotal") + "=$24.50", "Tax=$2.10", fee + "=$3.00",
                                 fee + "=$2.00", i18n("pos.orderHistoryPage.total") + "=$31.60"}))
      << "the gratuity carries the delivery-fee label; zero rows are left out";
}

// Keeps no page pointer of its own: tests replace the page while they run, so `page()` finds the
// current one at each call.
class OrderHistoryPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
  }
  // Several rounds are run because handling one event can queue another. `processEvents` handles
  // only what is already pending, so this does not wait for a delayed server reply.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void press(QWidget* root, const QString& key) {
    tap(root, key);
    pump();
  }
  // Gives null whenever the top route holds another widget, for example once order taking has
  // replaced the history.
  OrderHistoryPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<OrderHistoryPage*>(top->widget()) : nullptr;
  }
  // Needs the history page on top, since `page()` is used without a null check. A row without an
  // id still counts, as an empty string.
  QStringList shownIds() const {
    QStringList out;
    for (const auto& h : page()->shownHistories()) out.append(h.id.value_or(""));
    return out;
  }
  // The open order h2 (one line of Beef Noodles) at the store server, its card pressed and its
  // preview shown.
  void previewOpenOrder() {
    Json open = FakeStoreServer::newOrder("h2");
    open["orderStatus"] = "open";
    open["orderNumber"] = "h2";
    open["seatList"] = Json::array({Json{{"seat", 0}, {"detailsList", Json::array({_historyLine("d1", "Beef Noodles", "to go", 18.5)})}}});
    // The order goes to the server before the press, because the history row has no detail lines
    // for the preview to show. The history must already list h2, or there is no card to press.
    server->putOrder(open);
    press(page(), "OrderHistoryCard-h2");
    // A fatal failure here leaves only this helper, so callers wrap it in
    // `ASSERT_NO_FATAL_FAILURE` to stop the test as well.
    ASSERT_TRUE(waitFor([&] { return page()->previewedOrder() != nullptr; }));
    pump();
  }
  void openHistory(const Json& rows) {
    // Registered before the route is pushed, so the page's first load already finds these rows.
    server->reply("GET", "/api/order/customer", FakeReply::json(rows));
    ASSERT_TRUE(openHome());
    signIn(staffWithPin("1234"));
    const Customer customer = *Customer::fromJson(Json{{"id", "c-9"}, {"fName", "Ada"}, {"lName", "Lane"}});
    nav()->pushRoute(LandscapePosRouter::orderHistoryRoute(customer));
    // `page()` is tested first because it may still be null while the route is being opened.
    ASSERT_TRUE(waitFor([&] { return page() && page()->isLoaded(); }));
    pump();
    EXPECT_EQ(server->last("GET", "/api/order/customer")->query("customer_id"), QString("c-9"));
  }
};

TEST_F(OrderHistoryPageTest, SortsByStatusAndDateAndPreviewsTheChosenOrder) {
  openHistory(Json::array({_historyRow("h1", "paid", "2026-05-01T12:00:00.000"), _historyRow("h2", "open", "2026-05-03T12:00:00.000"),
                           _historyRow("h3", "void", "2026-05-02T12:00:00.000", "stay", "T4")}));
  EXPECT_EQ(shownIds(), QStringList({"h1", "h2", "h3"})) << "the server's order until the first tap";
  EXPECT_NE(page()->findChild<QWidget*>("OrderHistoryNoOrderSelected"), nullptr);
  // Void, paid, open is also reverse alphabetical order, so these rows do not tell a ranking of
  // statuses from a plain text sort.
  press(page(), "OrderHistorySortStatus");
  EXPECT_EQ(shownIds(), QStringList({"h3", "h1", "h2"})) << "descending: void, paid, open";
  press(page(), "OrderHistorySortStatus");
  EXPECT_EQ(shownIds(), QStringList({"h2", "h1", "h3"}));
  // The new column starts descending although status was last ascending: h2 is of May 3, h3 of May
  // 2, h1 of May 1. Only one sort is active, so the status button falls back to "none".
  press(page(), "OrderHistorySortDate");
  EXPECT_EQ(shownIds(), QStringList({"h2", "h3", "h1"}));
  EXPECT_EQ(page()->findChild<QWidget*>("OrderHistorySortStatus")->property("sort").toString(), "none");

  ASSERT_NO_FATAL_FAILURE(previewOpenOrder());
  EXPECT_EQ(textOf(page(), "OrderHistoryAction"), i18n("pos.orderHistoryPage.completeOrder"));
  screenshot(window.get(), "order_history_page");

  // Complete order: the order is locked, then the order-taking page takes the page's place.
  press(page(), "OrderHistoryAction");
  ASSERT_TRUE(waitFor([&] { return pageNames().last() == "TakingOrderRoute"; }));
  EXPECT_FALSE(pageNames().contains("OrderHistoryRoute"));
  // This shows that the lock was requested; the next test shows that the page waits for its
  // answer.
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/lock/h2"));
  EXPECT_TRUE(dialogOf<OrderHistoryPageRepeatOrderAlert>() == nullptr) << "no repeat question for an open order";
}

// Complete on an order another terminal holds: the lock is refused, the history stays and says so.
TEST_F(OrderHistoryPageTest, CompleteOpensTheOrderOnlyOnceItIsLocked) {
  openHistory(Json::array({_historyRow("h2", "open", "2026-05-01T12:00:00.000")}));
  Json open = FakeStoreServer::newOrder("h2");
  open["orderStatus"] = "open";
  server->putOrder(open);
  server->reply("GET", "/api/order/lock/h2", FakeReply::text("The order is open on another terminal", 423));
  press(page(), "OrderHistoryCard-h2");
  ASSERT_TRUE(waitFor([&] { return page()->previewedOrder() != nullptr; }));
  pump();
  press(page(), "OrderHistoryAction");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/lock/h2"));
  // Once the alert is up the refusal has been handled, so the route checks below cannot pass
  // merely because the answer was still on its way.
  ASSERT_TRUE(waitFor([&] { return dialogOf<StatusAlertView>() != nullptr; }));
  EXPECT_EQ(pageNames().last(), "OrderHistoryRoute") << "no order-taking page without the lock";
  EXPECT_FALSE(pageNames().contains("TakingOrderRoute"));
}

TEST_F(OrderHistoryPageTest, RepeatingAPaidOrderAsksForTheRemarksFirst) {
  openHistory(Json::array({_historyRow("h1", "paid", "2026-05-01T12:00:00.000")}));
  Json paid = FakeStoreServer::newOrder("h1");
  paid["orderStatus"] = "paid";
  server->putOrder(paid);
  press(page(), "OrderHistoryCard-h1");
  ASSERT_TRUE(waitFor([&] { return page()->previewedOrder() != nullptr; }));
  pump();
  EXPECT_EQ(textOf(page(), "OrderHistoryAction"), i18n("pos.orderHistoryPage.repeatOrder"));
  // A null `remark` marks the answer that must send no request; otherwise it is the text expected
  // in the `remark` query.
  const struct {
    const char* button;
    const char* remark;
    bool opens;
  } answers[] = {{"OrderHistoryRepeatCancel", nullptr, false},
                 {"OrderHistoryRepeatItemsOnly", "false", true},
                 {"OrderHistoryRepeatWithRemarks", "true", true}};
  // Each round starts on the history with h1 previewed, so a round that opened an order has to
  // restore that state at its end.
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.button);
    // Drops the earlier rounds' requests, so the checks below see this answer's request alone.
    server->clearRequests();
    server->reply("GET", "/api/order/reorder/h1", FakeReply::json(FakeStoreServer::newOrder("new-1")));
    press(page(), "OrderHistoryAction");
    OrderHistoryPageRepeatOrderAlert* alert = nullptr;
    ASSERT_TRUE(waitFor([&] { return (alert = dialogOf<OrderHistoryPageRepeatOrderAlert>()) != nullptr; }));
    press(alert, answer.button);
    if (!answer.remark) {
      // An absent request cannot be awaited, so a wrongly sent one is given time to arrive before
      // the check.
      settle(100);
      EXPECT_TRUE(server->requests("GET", "/api/order/reorder/h1").isEmpty()) << "cancel sends nothing";
      // Cancel leaves the page and its preview in place, so nothing has to be reopened.
      continue;
    }
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/reorder/h1"));
    const auto request = server->last("GET", "/api/order/reorder/h1");
    EXPECT_EQ(request->query("remark"), QString(answer.remark));
    EXPECT_EQ(request->query("staff"), QString("Manager"));
    ASSERT_TRUE(waitFor([&] { return pageNames().last() == "TakingOrderRoute"; }));
    // The order being taken is the new one from the reorder reply, not the repeated h1.
    EXPECT_EQ(TakingOrder::read()->state()->id, "new-1");
    // Back to the history for the next answer.
    nav()->replace(LandscapePosRouter::orderHistoryRoute(*Customer::fromJson(Json{{"id", "c-9"}})));
    ASSERT_TRUE(waitFor([&] { return page() && page()->isLoaded(); }));
    // The replaced route holds a new page with no order chosen, so the card is pressed again.
    press(page(), "OrderHistoryCard-h1");
    ASSERT_TRUE(waitFor([&] { return page()->previewedOrder() != nullptr; }));
    pump();
  }
}

// A slow repeat: a tap while it is on its way asks nothing and repeats nothing more; a repeat the
// store refuses leaves the cashier on the history.
TEST_F(OrderHistoryPageTest, RepeatRunsOnceAndARefusedRepeatStaysOnTheHistory) {
  openHistory(Json::array({_historyRow("h1", "paid", "2026-05-01T12:00:00.000")}));
  Json paid = FakeStoreServer::newOrder("h1");
  paid["orderStatus"] = "paid";
  server->putOrder(paid);
  press(page(), "OrderHistoryCard-h1");
  ASSERT_TRUE(waitFor([&] { return page()->previewedOrder() != nullptr; }));
  pump();

  // Only the first repeat is refused; the second half of the test sets its own reply.
  server->replyOnce("GET", "/api/order/reorder/h1", FakeReply::json({{"message", "closed day"}}, 400));
  press(page(), "OrderHistoryAction");
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderHistoryPageRepeatOrderAlert>() != nullptr; }));
  press(dialogOf<OrderHistoryPageRepeatOrderAlert>(), "OrderHistoryRepeatItemsOnly");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/reorder/h1"));
  settle(300);
  EXPECT_EQ(pageNames().last(), "OrderHistoryRoute") << "a refused repeat opens no order";
  // Closes whatever dialogs the refusal left, so that the second attempt starts from the bare
  // page.
  while (topDialog()) {
    nav()->pop();
    pump();
  }

  server->clearRequests();
  // The one-second delay keeps the first repeat pending while the further attempts below are made.
  server->reply("GET", "/api/order/reorder/h1", FakeReply::json(FakeStoreServer::newOrder("new-2")).after(1000));
  press(page(), "OrderHistoryAction");
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderHistoryPageRepeatOrderAlert>() != nullptr; }));
  press(dialogOf<OrderHistoryPageRepeatOrderAlert>(), "OrderHistoryRepeatItemsOnly");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/reorder/h1"));
  press(page(), "OrderHistoryAction");
  // Calls the handler directly, so the guard against a second repeat must hold in `onReorder`
  // itself and not just in the button.
  spawn(page()->onReorder(), page());  // a tap that beat the mask
  pump();
  EXPECT_EQ(dialogOf<OrderHistoryPageRepeatOrderAlert>(), nullptr) << "no second question";
  ASSERT_TRUE(waitFor([&] { return pageNames().last() == "TakingOrderRoute"; }, 5000));
  // Leaves time for a stray second request to show up before they are counted.
  settle(300);
  EXPECT_EQ(server->requests("GET", "/api/order/reorder/h1").size(), 1) << "one repeat";
  EXPECT_EQ(TakingOrder::read()->state()->id, "new-2");
}

// A new theme reaches the history already drawn: the preview card and its lines, the sort
// buttons, the chosen card's outline and another card's outline and strip in their status
// colours, and the texts.
TEST_F(OrderHistoryPageTest, ANewThemeRedrawsTheCardsAndThePreview) {
  using namespace theme_change;
  openHistory(Json::array({_historyRow("h1", "paid", "2026-05-01T12:00:00.000"), _historyRow("h2", "open", "2026-05-03T12:00:00.000")}));
  // Choosing h2 leaves h1 unchosen, so both kinds of card outline are on the page for the checks.
  ASSERT_NO_FATAL_FAILURE(previewOpenOrder());
  AppTheme other = otherTheme();
  other.orderPaidColor = 0xFF00897B;
  // Set only after the page is drawn, so the checks prove a redraw and not a first drawing in the
  // new colours.
  ThemeScope::set(root, other);
  const auto has = [&](const char* key, std::initializer_list<quint32> colours) {
    return sheetHas(shownChild(page(), key), colours);
  };
  // Searches inside the given card, because the strip's object name does not say which card it
  // belongs to. A missing card gives null.
  const auto stripOf = [&](const char* card) {
    QWidget* shown = shownChild(page(), card);
    return shown ? shown->findChild<QWidget*>("OrderHistoryCardType") : nullptr;
  };
  // Every row is a lambda, so its widget is looked up when the check runs and not held from before
  // the redraw.
  expectEachRowShows({
      {"preview card", [&] { return has("OrderHistoryPageOrderPreview", {other.cardFillColor}); }},
      {"sort button", [&] { return has("OrderHistorySortDate", {other.primaryColorDark}); }},
      {"chosen card", [&] { return has("OrderHistoryCard-h2", {other.cardFillColor, other.primaryColorDark}); }},
      {"paid card", [&] { return has("OrderHistoryCard-h1", {other.cardFillColor, other.orderPaidColor}); }},
      {"paid card's strip", [&] { return sheetHas(stripOf("OrderHistoryCard-h1"), {other.orderPaidColor, other.colorScheme.onPrimary}); }},
      {"title", [&] { return has("OrderHistoryTitle", {other.strongTextColor}); }},
  });
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}
