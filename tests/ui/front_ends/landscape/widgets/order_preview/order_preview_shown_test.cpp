// The payment info rows and the order preview shown over the overview and the floor plan.
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/front_ends/landscape/widgets/order_preview/order_preview_test_support.h"
#include "support/order_json.h"
#include "ui/front_ends/landscape/theme_change_support.h"

namespace {


TEST(PaymentInfoViewRows, FromTheBreakdownDownToThePayments) {
  Translations::instance().load();
  Translations::instance().setLocale("en_US");
  // Two lines: 10.00 at a member price of 8.00 (original 10.00), and 12.00 with a line discount
  // of 1.20, a promotion of 1.00 and a surcharge of 0.50.
  Json memberLine = {{"id", "l1"}, {"menuItemID", 1}, {"quantity", 1}, {"usingMembershipPrice", true},
                     {"originalPrice", 10.0}, {"price", 8.0}, {"subtotalAmount", 8.0},
                     {"discountList", Json::array({{{"name", "Member"}, {"amount", 2.0},
                                                    {"discountCategory", "member_price_discount"}}})}};
  Json otherLine = {{"id", "l2"}, {"menuItemID", 2}, {"quantity", 1}, {"price", 12.0}, {"subtotalAmount", 12.0},
                    {"discountList", Json::array({{{"name", "Staff"}, {"amount", 1.2}}})},
                    {"promotionList", Json::array({{{"name", "Lunch"}, {"amount", 1.0}}})},
                    {"surchargeList", Json::array({{{"name", "Large"}, {"amount", 0.5}}})}};
  Json full = order_json::order("o1");
  full["seatList"] = Json::array({{{"seat", 1}, {"detailsList", Json::array({memberLine, otherLine})}}});
  // 18.30 is the two line subtotals, 8.00 + 12.00, less 1.20 and 1.00, plus 0.50. The member
  // discount of 2.00 is already inside the 8.00. As 18.30 differs from the lines' 20.00, the
  // breakdown is shown.
  full["subtotalAmount"] = 18.3;
  full["surchargeList"] = Json::array({{{"name", "Card fee"}, {"amount", 0.55}}});
  full["discountList"] = Json::array({{{"name", "Coupon"}, {"amount", 2.0}}});
  full["serviceChargeAmount"] = 1.8;
  full["gratutityAmount"] = 3.0;
  full["taxList"] = Json::array({{{"name", "City tax"}, {"amount", 1.62}}});
  full["deliveryFee"] = 4.0;
  full["tipsAmount"] = 2.5;
  // The sum of the parts: 18.30 + 0.55 - 2.00 + 1.80 + 3.00 + 1.62 + 4.00 + 2.50 = 29.77. With
  // 20.00 paid in cash, 9.77 is left as the balance.
  full["totalAmount"] = 29.77;
  full["balanceAmount"] = 9.77;
  full["paymentList"] = Json::array({{{"paymentType", "cash"}, {"paidAmount", 20.0}}});
  const Order order = _previewOrder(full);
  // Payment and tax names are read from the order, so the table does not depend on how those
  // getters word them.
  const QString payment = order.paymentList[0].getPaymentName();
  const QString tax = order.taxList[0].getName();
  using Row = PaymentInfoView::Row;
  // The flag after the text is true for fixed label keys and false for names that come with the
  // order, such as "Card fee". The member discount has a row of its own, apart from the other line
  // discounts.
  const QList<Row> breakdown = {
      {"itemSubtotal", true, "$20.00"},
      {"memberDiscount", true, "-$2.00"},
      {"itemDiscount", true, "-$1.20"},
      {"itemPromotion", true, "-$1.00"},
      {"itemSurcharge", true, "$0.50"},
  };
  const QList<Row> rest = {
      {"subTotal", true, "$18.30"},
      {"Card fee", false, "$0.55"},
      {"Coupon", false, "$2.00"},
      {"pos.orderPreview.serviceCharge", true, "$1.80"},
      {"gratuity", true, "$3.00"},
      {tax, false, "$1.62"},
      {"deliveryFee", true, "$4.00"},
      {"tip", true, "$2.50"},
      {"total", true, "$29.77", true},
  };
  // Kept apart from the rest because the cases add these two rows separately: the payment stays in
  // the list when the balance is not asked for.
  const Row balance = {"balance", true, "$9.77"};
  const Row paid = {payment, false, "$20.00"};

  // Uses the line with a discount, a promotion and a surcharge again, so it is the equal sums,
  // 12.00 and 12.00, that keep the breakdown away and not a lack of things to list.
  Json plain = order_json::order("o2");
  plain["seatList"] = Json::array({{{"seat", 1}, {"detailsList", Json::array({otherLine})}}});
  plain["subtotalAmount"] = 12.0;  // equal to the lines' sum
  plain["totalAmount"] = 12.0;
  const Order equal = _previewOrder(plain);
  // The order is held by pointer, so both orders must outlive the table.
  const struct {
    const char* name;
    const Order* order;
    bool showBalance, displayDiscount;
    QList<Row> rows;
  } cases[] = {
      {"breakdown, balance and payment", &order, true, true, breakdown + rest + QList<Row>{balance, paid}},
      {"no breakdown when the store keeps discounts in", &order, true, false, rest + QList<Row>{balance, paid}},
      {"no balance unless asked", &order, false, true, breakdown + rest + QList<Row>{paid}},
      {"subtotal equal to the lines' sum: no breakdown, ends with the total", &equal, true, true,
       {{"subTotal", true, "$12.00"}, {"total", true, "$12.00", true}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Whole lists are compared, so an extra, missing or misplaced row fails as well as a wrong
    // amount.
    EXPECT_EQ(PaymentInfoView::rowsOf(*c.order, c.showBalance, c.displayDiscount), c.rows);
  }
}

// The preview opened on the fake store server, as the orders overview and the floor plan open it.
class OrderPreviewTest : public OrderWidgetsTest {
 protected:
  void SetUp() override {
    OrderWidgetsTest::SetUp();
    useStore(payload());
  }
  // Opens the preview and waits for it to show the order (or to close).
  void open(OrderPreview::Options options) {
    // A closed preview may still wait for its deletion: the new one is the one not seen before.
    QList<OrderPreview*> before = nav->findChildren<OrderPreview*>("OrderPreview");
    // Clears the answer of an earlier preview; otherwise the wait below would end at once on the
    // old value.
    result.reset();
    // The answer reaches result when the preview closes, so an empty result means that it is still
    // open.
    spawn(keepAnswer<QVariant>(window.get(), OrderPreview::show(nav, std::move(options)), &result), nullptr);
    // Finds the preview that was not there before the call. The pointers in before are compared
    // and never followed, as those widgets may be deleted in the meantime.
    const auto fresh = [&]() -> OrderPreview* {
      for (OrderPreview* p : nav->findChildren<OrderPreview*>("OrderPreview"))
        if (!before.contains(p)) return p;
      return nullptr;
    };
    // Ends on either outcome: the order has loaded, or the preview has closed by itself. A failed
    // assertion here leaves this helper but not the calling test, so callers check preview or
    // result themselves.
    ASSERT_TRUE(waitFor([&] { return result.has_value() || (fresh() && fresh()->order()); }));
    preview = fresh();
    pump();
  }
  // A to-go order with nothing paid: 24.00 + 2.13 tax = 26.13, which is both total and balance.
  // Tests change the fields they need before storing it.
  Json storedOrder() {
    Json line = {{"id", "l1"}, {"menuItemID", 11}, {"menuItemName", "Beef noodles"}, {"quantity", 2},
                 {"subtotalAmount", 24.0}, {"sendStatus", "sent"}, {"orderType", "to go"}};
    Json o = order_json::order("o-77");
    o["orderNumber"] = "1042";
    o["orderType"] = "to go";
    o["orderStatus"] = "open";
    o["serverName"] = "Mira";
    o["customerName"] = "Ada Lane";
    o["customerPhone"] = "(555) 010-2233";
    o["customerID"] = "c-9";
    o["timeDue"] = "2025-03-07T15:35:00.000";
    o["note"] = "Ring the bell";
    o["subtotalAmount"] = 24.0;
    o["taxList"] = Json::array({{{"name", "Tax"}, {"amount", 2.13}}});
    o["totalAmount"] = 26.13;
    o["balanceAmount"] = 26.13;
    o["seatList"] = Json::array({{{"seat", 1}, {"detailsList", Json::array({line})}}});
    return o;
  }
  // Has three states: empty while the preview is open, an invalid QVariant when it closed without
  // an action, and a valid one holding the pressed action.
  std::optional<QVariant> result;
  // A QPointer turns null when the widget is deleted, so a preview that has closed does not leave
  // a dangling pointer here.
  QPointer<OrderPreview> preview;
};

TEST_F(OrderPreviewTest, OverviewPreviewShowsTheOrderAndClosesWithThePressedAction) {
  server->putOrder(storedOrder());
  // 90 * 60 = 5400 seconds ahead, which the due time shows as "Sending in 1.5 hr(s)". It is
  // reckoned from the app's own Clock.
  const DateTime send = Clock::instance().now().addSeconds(90 * 60);
  server->reply("GET", "/api/order/schedule", FakeReply::json({{"orderId", "o-77"}, {"sendTime", send.toUtc().toIso().toStdString()}}));
  open({.orderId = "o-77", .source = "all_order", .showActions = true});
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->size(), QSize(OrderPreview::kWidth, OrderPreview::kHeight));
  EXPECT_EQ(textOf(preview, "OrderPreviewOrderNumber"), "# " + preview->order()->getOrderNumber());
  EXPECT_EQ(textOf(preview, "OrderPreviewOrderType"), i18n("pos.summaryPage.orderType.togo"));
  EXPECT_EQ(textOf(preview, "OrderPreviewServer"), "Mira");
  EXPECT_TRUE(textOf(preview, "OrderPreviewTimeDue").endsWith("(Sending in 1.5 hr(s))"));
  // The underline marks the customer as a link in this view; the floor plan test expects none.
  EXPECT_TRUE(preview->findChild<QLabel*>("OrderPreviewCustomerName")->font().underline());
  EXPECT_EQ(textOf(preview, "OrderPreviewNote"), "Ring the bell");
  // The stamps exist even when they do not apply and are hidden by an opacity of 0, so finding the
  // widget says nothing about whether it is seen.
  EXPECT_DOUBLE_EQ(byName<PaidStamp>(preview, "PaidStamp")->opacity(), 0);
  EXPECT_DOUBLE_EQ(byName<CombinedStamp>(preview, "CombinedStamp")->opacity(), 0);
  QStringList buttons;
  // findChildren follows the order of the children in the widget tree, so the comparison checks
  // the sequence of the buttons as well as their presence.
  for (auto* b : preview->findChildren<BrelmIconTextButton*>()) buttons.append(b->objectName());
  EXPECT_EQ(buttons, QStringList({"OrderPreviewActionButton_load", "OrderPreviewActionButton_void_order",
                                  "OrderPreviewActionButton_reopen", "OrderPreviewActionButton_print",
                                  "OrderPreviewActionButton_pay", "OrderPreviewActionButton_combine"}));
  EXPECT_NE(preview->findChild<QWidget*>("PaymentInfoView_balance"), nullptr);
  screenshot(window.get(), "order_preview_overview");
  click(preview->findChild<QWidget*>("OrderPreviewActionButton_pay"));
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  // QVariant::value gives a default value when the conversion fails, which could pass for an
  // action, so the type is checked first.
  ASSERT_TRUE(result->canConvert<PA>());
  EXPECT_EQ(result->value<PA>(), PA::pay);

  // The customer block is a link here.
  open({.orderId = "o-77", .source = "all_order", .showActions = true});
  ASSERT_TRUE(preview);
  click(preview->findChild<QWidget*>("OrderPreviewCustomer"));
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_EQ(result->value<PA>(), PA::customer);
}

// A new theme reaches the preview already drawn: the header band, the customer block, the
// action column with its buttons, the dividing lines, the authorised band and the totals with
// their texts.
TEST_F(OrderPreviewTest, ANewThemeRedrawsTheHeaderTheActionsAndTheTotals) {
  using namespace theme_change;
  // The authorised amount and card are added for the band checked below; the plain stored order
  // has none of these fields.
  Json stored = storedOrder();
  stored["authorizedAmount"] = 5.0;
  stored["authorizedCardType"] = "VISA";
  stored["authorizedCardNum"] = "4242";
  server->putOrder(stored);
  open({.orderId = "o-77", .source = "all_order", .showActions = true});
  ASSERT_TRUE(preview);
  const AppTheme other = otherTheme();
  // The preview is already drawn with the first theme, so the checks see whether existing widgets
  // pick up the change.
  ThemeScope::set(window.get(), other);
  const auto has = [&](const char* key, std::initializer_list<quint32> colours) {
    return sheetHas(shownChild(preview, key), colours);
  };
  expectEachRowShows({
      {"header", [&] { return has("OrderPreviewHeader", {other.primaryColor}); }},
      {"header's text", [&] { return has("OrderPreviewOrderNumber", {other.colorScheme.onPrimary}); }},
      {"customer", [&] { return has("OrderPreviewCustomer", {other.cardFillColor, other.primaryColor}); }},
      {"action column", [&] { return has("OrderPreviewActionColumn", {other.cardFillColor}); }},
      {"action button",
       [&] {
         auto* pay = shownChild<BrelmIconTextButton>(preview, "OrderPreviewActionButton_pay");
         return pay && pay->labelColor() == QColor::fromRgba(other.selectionColor);
       }},
      {"authorised band", [&] { return has("OrderPreviewAuthorized", {other.bandFillColor, other.primaryColorDark}); }},
      {"totals", [&] { return has("OrderPreviewTotals", {other.primaryColor}); }},
      {"totals' lines",
       [&] {
         auto* line = shownChild(preview, "PaymentInfoView_subTotal");
         // first() must not be called on an empty list, so the emptiness check comes before it.
         return line && !line->findChildren<QLabel*>().isEmpty() &&
                sheetHas(line->findChildren<QLabel*>().first(), {other.colorScheme.onPrimary});
       }},
  });
  ThemeScope::set(window.get(), kitTheme());
}

// The same order seen from the floor plan, first as paid and then as seated. Opened from this
// source the preview answers with a DA value, where the overview answers with PA.
TEST_F(OrderPreviewTest, FloorPlanPreviewOfAPaidOrderAndASeatedParty) {
  Json o = storedOrder();
  o["orderType"] = "stay";
  o["tableName"] = "T4";
  o["combinedFromTables"] = "";
  o["orderStatus"] = "paid";
  o.erase("timeDue");
  server->putOrder(o);
  Party party;
  party.orders = ReadOnlyList<PartyOrder>(QList<PartyOrder>{PartyOrder{}});
  // The order's own status and partyOrderStatus are changed together: paid with "paid" here, open
  // with "seated" in the second half. The first offers clearTable, the second load and a split
  // button.
  open({.orderId = "o-77", .party = party, .source = "floor_plan", .showActions = true, .partyOrderStatus = "paid"});
  ASSERT_TRUE(preview);
  EXPECT_EQ(textOf(preview, "OrderPreviewTable"), "Table: T4");
  EXPECT_EQ(textOf(preview, "OrderPreviewGuests"), "Guest " + QString::number(preview->order()->numOfGuest));
  EXPECT_EQ(textOf(preview, "OrderPreviewServer"), "Server Mira");
  // A stamp that applies is drawn at 0.7, not fully opaque; the void stamp stays at 0.
  EXPECT_DOUBLE_EQ(byName<PaidStamp>(preview, "PaidStamp")->opacity(), 0.7);
  EXPECT_DOUBLE_EQ(byName<VoidStamp>(preview, "VoidStamp")->opacity(), 0);
  EXPECT_EQ(preview->findChild<QWidget*>("PaymentInfoView_balance"), nullptr) << "no balance on the floor plan";
  EXPECT_FALSE(preview->findChild<QLabel*>("OrderPreviewCustomerName")->font().underline());
  EXPECT_NE(preview->findChild<QWidget*>("OrderPreviewActionList"), nullptr);
  screenshot(window.get(), "order_preview_floor_plan");
  click(preview->findChild<QWidget*>("OrderPreviewActionButton_clearTable"));
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_EQ(result->value<DA>(), DA::clearTable);

  // Replaces the stored order under the same id, before the second preview loads it.
  o["orderStatus"] = "open";
  server->putOrder(o);
  open({.orderId = "o-77", .party = party, .source = "floor_plan", .showActions = true, .partyOrderStatus = "seated"});
  ASSERT_TRUE(preview);
  auto* split = preview->findChild<QPushButton*>("OrderPreviewActionButton_split");
  ASSERT_NE(split, nullptr);
  // The split button is present but disabled, so it is the click that must have no effect. The
  // load button answering afterwards shows that the preview was still open.
  EXPECT_FALSE(split->isEnabled());
  click(split);
  EXPECT_FALSE(result.has_value()) << "a disabled split does nothing";
  click(preview->findChild<QWidget*>("OrderPreviewActionButton_load"));
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_EQ(result->value<DA>(), DA::load);
}

// No order is stored, so the wait in open ends through the answer and not through a loaded order.
// The invalid QVariant tells this close from one made by a button.
TEST_F(OrderPreviewTest, AnOrderTheServerDoesNotHaveClosesThePreviewWithNothing) {
  open({.orderId = "missing", .source = "all_order", .showActions = true});
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_FALSE(result->isValid());
  // The closed preview may still exist while it waits for deletion, so finding it is a failure
  // only if a dialog is also still the top route.
  EXPECT_FALSE(nav->findChild<OrderPreview*>("OrderPreview") && nav->top()->kind() == RouteKind::dialog);
}



// A load that fails in transport says so: a lost send time still shows the order, a lost order
// closes the preview with the failure on screen.
TEST_F(OrderPreviewTest, ALoadLostInTransportIsShownAndALostSendTimeStillShowsTheOrder) {
  // The order is on the server in both rows, so a failure can come only from the dropped reply and
  // not from a missing order.
  server->putOrder(storedOrder());
  struct Row {
    const char* name;
    bool dropSchedule, dropOrder;
    QString message;
    bool shown;
  };
  const Row rows[] = {
      {"the send time is lost", true, false, "The scheduled send time did not load.", true},
      {"the order is lost", false, true, "The order did not load. Check the connection and try again.", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Removes the dropped reply scripted for the previous row; otherwise the lost send time would
    // also affect the row about the lost order.
    server->clearScripts();
    if (row.dropSchedule) server->reply("GET", "/api/order/schedule", FakeReply::dropped());
    if (row.dropOrder) server->reply("GET", "/api/order/o-77", FakeReply::dropped());
    open({.orderId = "o-77", .source = "all_order", .showActions = true});
    ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(row.message); })) << failedAlerts().join("; ").toStdString();
    if (row.shown) {
      ASSERT_NE(preview, nullptr);
      ASSERT_NE(preview->order(), nullptr) << "the order is shown all the same";
      // An empty result shows that the preview stayed open after the alert. It is then closed by
      // hand, as no button is pressed here.
      EXPECT_FALSE(result.has_value());
      ::closeDialog(preview);
    } else {
      ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
      EXPECT_FALSE(result->isValid());
    }
    // Both branches meet here with the preview closed, so the next row does not open its preview
    // over this one.
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    // Hides this row's alerts so that they do not stay on screen into the next row.
    for (auto* alert : nav->findChildren<StatusAlertView*>("FailedAlert")) alert->hide();
  }
}

}  // namespace
