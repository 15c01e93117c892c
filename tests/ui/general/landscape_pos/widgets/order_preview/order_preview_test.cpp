/*
 * Tests the order preview in two layers. The first tests call static functions that turn an order
 * into action lists, texts, detail rows and payment rows, and compare them with tables, without
 * opening a window. The later fixture stores an order on the fake server, opens the preview
 * through the navigator and waits until it has loaded the order or closed. A press then closes the
 * preview with an action whose enum type depends on where it was opened: one for the orders
 * overview, another for the floor plan.
 */
#include "ui/general/landscape_pos/widgets/order_preview/order_preview.h"

#include "ui/general/landscape_pos/pages/taking_order_page/widgets/order_widgets_test_support.h"
#include "ui/general/landscape_pos/widgets/dialogs/dialog_test_support.h"
#include "ui/general/landscape_pos/widgets/order_preview/order_detail_preview.h"
#include "ui/general/landscape_pos/widgets/order_preview/order_stamps.h"
#include "ui/general/landscape_pos/widgets/payment_info_view.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/math_utils.h"
#include "utils/async/spawn.h"

using landscape::OrderDetailPreview;
using landscape::OrderPreview;
using landscape::OrderPreviewAction;
using landscape::OrderPreviewDineinActionButton;
using landscape::PaymentInfoView;

namespace landscape {
// Readable rows in failures.
inline void PrintTo(const PaymentInfoView::Row& row, std::ostream* os) {
  *os << "{" << row.key.toStdString() << (row.translated ? "" : " (name)") << ", " << row.value.toStdString()
      << (row.isBold ? ", bold" : "") << "}";
}
}  // namespace landscape

namespace {

using PA = OrderPreviewAction;
using DA = OrderPreviewDineinActionButton;

// Dereferences the parsed order without a check, so the JSON must be one that fromJson accepts.
Order _previewOrder(Json o) { return *Order::fromJson(o); }

// The lists are compared in order, so the sequence of the buttons is pinned as well. Online orders
// from another platform, or with none given, offer print alone whatever their status. For the own
// platform, a payment made online removes tip, while paying in store or on delivery keeps it.
// Among open orders, the to go and pickup rows add combine; the stay row and the own platform's
// delivery row do not.
TEST(OrderPreviewActions, OverviewButtonsByTheFirstRuleThatMatches) {
  const struct {
    const char* name;
    const char* origin;
    const char* platform;
    const char* payment;
    const char* status;
    const char* type;
    QList<PA> shown;
  } rows[] = {
      {"another platform's online order, open", "Online Order", "Zestly", "", "open", "pickup", {PA::print}},
      {"another platform's online order, paid", "Online Order", "Zestly", "Online", "paid", "delivery", {PA::print}},
      {"an online order without a platform", "Online Order", nullptr, "", "paid", "pickup", {PA::print}},
      {"our platform, paid online", "Online Order", "BRELMPOS", "Online", "paid", "pickup",
       {PA::void_order, PA::reopen, PA::print}},
      {"our platform, paid in store", "Online Order", "BRELMPOS", "In Store", "paid", "pickup",
       {PA::void_order, PA::reopen, PA::print, PA::tip}},
      {"our platform, paid on delivery", "Online Order", "BRELMPOS", "On Delivery", "paid", "delivery",
       {PA::void_order, PA::reopen, PA::print, PA::tip}},
      {"paid at the counter", "POS", nullptr, "", "paid", "stay", {PA::void_order, PA::reopen, PA::print, PA::tip}},
      {"void", "POS", nullptr, "", "void", "to go", {PA::reopen, PA::print}},
      {"combined", "POS", nullptr, "", "combined", "to go", {PA::print}},
      {"open to go", "POS", nullptr, "", "open", "to go",
       {PA::load, PA::void_order, PA::reopen, PA::print, PA::pay, PA::combine}},
      {"open pickup", "POS", nullptr, "", "open", "pickup",
       {PA::load, PA::void_order, PA::reopen, PA::print, PA::pay, PA::combine}},
      {"open stay", "POS", nullptr, "", "open", "stay", {PA::load, PA::void_order, PA::reopen, PA::print, PA::pay}},
      {"open our platform order", "Online Order", "BRELMPOS", "", "open", "delivery",
       {PA::load, PA::void_order, PA::reopen, PA::print, PA::pay}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Json o = FakeStoreServer::newOrder("o1");
    o["origin"] = row.origin;
    // A null platform or an empty payment adds no key, so the order stays as newOrder made it.
    // This is how the row without a platform differs from one that names another platform.
    if (row.platform) o["originPlatform"] = row.platform;
    if (*row.payment) o["originPayment"] = row.payment;
    o["orderStatus"] = row.status;
    o["orderType"] = row.type;
    EXPECT_EQ(landscape::orderPreviewActionsFor(_previewOrder(o)), row.shown);
  }
}

TEST(OrderPreviewActions, FloorPlanButtonsByStatusTypeAndOrdersAtTheTable) {
  // The full set for an open table with one order; the other rows are best read as what is missing
  // from it. A second order at the table removes switchTable, and a bar order loses shareTable and
  // combine.
  const QList<DA> openStay = {DA::load,     DA::send,       DA::discount, DA::split,       DA::check,
                              DA::pay,      DA::shareTable, DA::void_order, DA::tip,     DA::combine,
                              DA::switchTable, DA::changeServer, DA::orderType};
  const struct {
    const char* name;
    const char* status;
    const char* type;
    // True when the table holds more than one order. For paid orders this removes clearTable as
    // well as switchTable, as both act on the table as a whole.
    bool multiple;
    QList<DA> shown;
  } rows[] = {
      {"open stay, one order", "open", "stay", false, openStay},
      {"open stay, two orders", "open", "stay", true,
       {DA::load, DA::send, DA::discount, DA::split, DA::check, DA::pay, DA::shareTable, DA::void_order, DA::tip,
        DA::combine, DA::changeServer, DA::orderType}},
      {"open bar", "open", "bar", false,
       {DA::load, DA::send, DA::discount, DA::split, DA::check, DA::pay, DA::void_order, DA::tip, DA::switchTable,
        DA::changeServer, DA::orderType}},
      {"paid stay", "paid", "stay", false,
       {DA::print, DA::shareTable, DA::clearTable, DA::void_order, DA::tip, DA::combine, DA::switchTable}},
      {"paid stay, two orders", "paid", "stay", true, {DA::print, DA::shareTable, DA::void_order, DA::tip, DA::combine}},
      {"paid bar", "paid", "bar", false, {DA::print, DA::clearTable, DA::void_order, DA::tip, DA::switchTable}},
      {"paid bar, two orders", "paid", "bar", true, {DA::print, DA::void_order, DA::tip}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Json o = FakeStoreServer::newOrder("o1");
    o["orderStatus"] = row.status;
    o["orderType"] = row.type;
    EXPECT_EQ(landscape::orderPreviewDineinActionsFor(_previewOrder(o), row.multiple), row.shown);
  }
  // Being shown and being enabled are separate questions: split stays in the list but is disabled
  // for a seated or combined status. An empty status leaves it enabled, and pay is enabled for
  // each status tried.
  for (const auto& [status, splitEnabled] :
       {std::pair{"seated", false}, std::pair{"combined", false}, std::pair{"sent", true}, std::pair{"", true}}) {
    SCOPED_TRACE(status);
    EXPECT_EQ(landscape::orderPreviewDineinActionEnabled(DA::split, status), splitEnabled);
    EXPECT_TRUE(landscape::orderPreviewDineinActionEnabled(DA::pay, status));
  }
}

TEST(OrderPreviewTexts, OrderTypeCombinedStampAndDueTime) {
  // The expected texts are looked up through i18n too, so the translations must be loaded and the
  // locale fixed before the table is built.
  Translations::instance().load();
  Translations::instance().setLocale("en_US");
  const struct {
    const char* type;
    // The table name matters for stay: with "T4" the order reads as dine in, with an empty name as
    // stay.
    const char* table;
    QString text;
  } types[] = {
      {"stay", "T4", i18n("pos.summaryPage.orderType.dineIn")},
      {"stay", "", i18n("pos.summaryPage.orderType.stay")},
      {"to go", "", i18n("pos.summaryPage.orderType.togo")},
      {"pickup", "", i18n("pos.summaryPage.orderType.pickup")},
      {"delivery", "", i18n("pos.summaryPage.orderType.delivery")},
      {"bar", "", "Bar"},
  };
  for (const auto& row : types) {
    SCOPED_TRACE(row.type);
    Json o = FakeStoreServer::newOrder("o1");
    o["orderType"] = row.type;
    o["tableName"] = row.table;
    EXPECT_EQ(OrderPreview::getOrderType(_previewOrder(o)), row.text);
  }
  // One "#" stands before the whole list of numbers, and the tables follow in parentheses. With
  // nothing combined the text shrinks to "# ", including the trailing space.
  Json combined = FakeStoreServer::newOrder("o1");
  combined["combinedOrders"] = "1042, 1043";
  combined["combinedTables"] = "T2 T3";
  EXPECT_EQ(OrderPreview::combinedStampText(_previewOrder(combined)), "#1042, 1043 (T2 T3)");
  EXPECT_EQ(OrderPreview::combinedStampText(_previewOrder(FakeStoreServer::newOrder("o2"))), "# ");

  const DateTime due = DateTime::fromFields(2025, 3, 7, 14, 5);
  // The second argument is in minutes and shown in hours: 90 / 60 = 1.5. A negative value, meaning
  // the send time has passed, drops the suffix just as a missing value does.
  EXPECT_EQ(OrderPreview::dueTimeText(due, 90), "Time Due: 3/7/25 2:05 PM (Sending in 1.5 hr(s))");
  EXPECT_EQ(OrderPreview::dueTimeText(due, -3), "Time Due: 3/7/25 2:05 PM");
  EXPECT_EQ(OrderPreview::dueTimeText(due, std::nullopt), "Time Due: 3/7/25 2:05 PM");
}

using Kind = OrderDetailPreview::RowKind;

TEST(OrderDetailPreviewRows, SeatsLinesAndTheirSubLinesByDepth) {
  Translations::instance().load();
  Translations::instance().setLocale("en_US");
  // The note is empty but has a price of 1.5, and that alone is enough to produce a note row for a
  // modifier.
  Json modifierWithPrice = {{"name", "Extra egg"}, {"note", ""}, {"notePrice", 1.5},
                            {"specialRequestList", Json::array({{{"name", "Soft"}}})}};
  Json line1 = {{"id", "l1"}, {"menuItemID", 11}, {"menuItemName", "Beef noodles"}, {"quantity", 2},
                {"subtotalAmount", 24.0}, {"sendStatus", "sent"}, {"note", "No onion"},
                {"specialRequestList", Json::array({{{"name", "Spicy"}}})},
                {"modifierList", Json::array({modifierWithPrice})},
                {"promotionList", Json::array({{{"name", "Lunch"}, {"amount", 2.0}}})},
                {"discountList", Json::array({{{"name", "Staff 10%"}, {"amount", 2.4}}})},
                {"surchargeList", Json::array({{{"name", "Large bowl"}, {"amount", 1.0}}})}};
  // The combo's own note gives a comboNote row. Its modifier has neither note text nor a price, so
  // no modifierNote row follows it.
  Json combo = {{"name", "Side soup"}, {"note", "Hot"}, {"notePrice", 0},
                {"specialRequestList", Json::array({{{"name", "Less salt"}}})},
                {"modifierList", Json::array({{{"name", "Tofu"}, {"note", ""}, {"notePrice", 0},
                                               {"specialRequestList", Json::array({{{"name", "Cubed"}}})}}})}};
  // Unlike a modifier, a combo item with a price but no note text gets no note row; the expected
  // list goes straight on to the order note.
  Json comboPriceOnly = {{"name", "Side salad"}, {"note", ""}, {"notePrice", 1.0}};
  // With a membership price in use, the row shows the original 15.00 and not the subtotal of
  // 13.00. The line is also not sent yet, so none of its rows is marked sent.
  Json line2 = {{"id", "l2"}, {"menuItemID", 12}, {"menuItemName", "Lunch set"}, {"quantity", 1},
                {"usingMembershipPrice", true}, {"originalPrice", 15.0}, {"subtotalAmount", 13.0},
                {"sendStatus", "new"}, {"comboDetailsList", Json::array({combo, comboPriceOnly})}};
  // A break line gives a single breakLine row. The note and the modifier are there to prove that
  // its sub-lines are skipped.
  Json breakLine = {{"id", "b1"}, {"breakLine", true}, {"quantity", 1}, {"note", "ignored"},
                    {"modifierList", Json::array({{{"name", "Hidden"}}})}};
  Json o = FakeStoreServer::newOrder("o1");
  o["orderType"] = "stay";
  o["note"] = "Birthday";
  // Two seats are needed for headings to appear. Seat 0 is titled "Shared", and a named seat gets
  // its number and name, as in "Seat 1 - Window".
  o["seatList"] = Json::array({{{"seat", 0}, {"detailsList", Json::array({line1})}},
                               {{"seat", 1}, {"name", "Window"}, {"detailsList", Json::array({breakLine, line2})}}});
  const Order order = _previewOrder(o);
  // These are references into order, which must stay alive while the expected rows are built. The
  // second line sits at index 1 because the break line takes index 0 of its seat.
  const OrderDetail& first = *order.seatList[0]->detailsList[0];
  const OrderDetail& second = *order.seatList[1]->detailsList[1];
  const OrderModifierDetail& egg = first.modifierList[0];
  const OrderComboDetail& soup = second.comboDetailsList[0];
  using Row = OrderDetailPreview::Row;
  // Indents grow with depth. Under a line, its note and price adjustments stand at 36, requests
  // and modifiers at 48, and a modifier's own requests at 60. A combo item stands at 48, its
  // requests and modifiers at 60, and the requests of those modifiers at 72. The texts come from
  // the order's own getters, so the table pins structure and prefixes rather than their wording.
  // Fields left out expect the default of Row.
  const QList<Row> expected = {
      {.kind = Kind::seatHeading, .text = "Shared", .fontSize = 16},
      {.kind = Kind::line, .quantity = "2", .text = first.getName(std::nullopt, QString("stay")), .money = "$24.00",
       .sent = true, .fontSize = 16},
      {.kind = Kind::note, .indent = 36, .text = first.getNoteString(), .sent = true, .fontSize = 16},
      {.kind = Kind::request, .indent = 48, .text = "- " + first.specialRequestList[0].getDetailString(), .sent = true},
      {.kind = Kind::modifier, .indent = 48, .text = egg.getDetailString(), .sent = true},
      {.kind = Kind::modifierNote, .indent = 48, .text = "Note: " + egg.getNoteString(), .sent = true},
      {.kind = Kind::request, .indent = 60, .text = "- " + egg.specialRequestList[0].getDetailString(), .sent = true},
      {.kind = Kind::promotion, .indent = 36, .text = "*Promo* Lunch", .money = "-$2.00", .red = true, .sent = true},
      {.kind = Kind::discount, .indent = 36, .text = "Staff 10%", .money = "-$2.40", .red = true, .sent = true},
      {.kind = Kind::surcharge, .indent = 36, .text = "Large bowl", .money = "$1.00", .red = true, .sent = true},
      {.kind = Kind::seatHeading, .text = "Seat 1 - Window", .fontSize = 16},
      {.kind = Kind::breakLine},
      {.kind = Kind::line, .quantity = "1", .text = second.getName(std::nullopt, QString("stay")), .money = "$15.00",
       .fontSize = 16},
      {.kind = Kind::combo, .indent = 48, .text = soup.getDetailString(), .fontSize = 15},
      {.kind = Kind::comboNote, .indent = 48, .text = i18n("note") + ": " + soup.getNoteString(), .fontSize = 15},
      {.kind = Kind::request, .indent = 60, .text = "- " + soup.specialRequestList[0].getDetailString()},
      {.kind = Kind::modifier, .indent = 60, .text = soup.modifierList[0].getDetailString()},
      {.kind = Kind::request, .indent = 72, .text = "- " + soup.modifierList[0].specialRequestList[0].getDetailString()},
      {.kind = Kind::combo, .indent = 48, .text = second.comboDetailsList[1].getDetailString(), .fontSize = 15},
      {.kind = Kind::orderNote, .text = "Birthday", .fontSize = 16},
  };
  const QList<Row> rows = OrderDetailPreview::rowsOf(order, {.showOrderNote = true, .highlightSentLines = true});
  // Stops the test on a different count, because the loop indexes both lists by the same i.
  ASSERT_EQ(rows.size(), expected.size());
  for (int i = 0; i < rows.size(); ++i) {
    // Fields are compared one by one under the row index, so a failure names the row and the field
    // that differ.
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].kind, expected[i].kind);
    EXPECT_EQ(rows[i].indent, expected[i].indent);
    EXPECT_EQ(rows[i].quantity, expected[i].quantity);
    EXPECT_EQ(rows[i].text, expected[i].text);
    EXPECT_EQ(rows[i].money, expected[i].money);
    EXPECT_EQ(rows[i].red, expected[i].red);
    EXPECT_EQ(rows[i].sent, expected[i].sent);
    EXPECT_EQ(rows[i].fontSize, expected[i].fontSize);
  }
  EXPECT_TRUE(egg.getNoteString().contains("1.50")) << "the price part of an empty modifier note";
}

// With a single seat the rows start at the line itself, without a heading. The order has a note
// and a sent line with a send time, so each option has something to leave out.
TEST(OrderDetailPreviewRows, OneSeatNoHeadingAndTheFlagsLeaveOutWhatTheyGovern) {
  Json line = {{"id", "l1"}, {"menuItemID", 11}, {"menuItemName", "Tea"}, {"quantity", 1}, {"subtotalAmount", 3.0},
               {"sendStatus", "sent"}, {"sendTime", "2025-03-07T14:05:00.000"}};
  Json o = FakeStoreServer::newOrder("o1");
  o["note"] = "Birthday";
  o["seatList"] = Json::array({{{"seat", 1}, {"detailsList", Json::array({line})}}});
  const Order order = _previewOrder(o);
  const QString delay = order.seatList[0]->detailsList[0]->GetDelaySendString();
  // An empty text would make the delaySend rows expected below pointless, so the fixture is
  // checked first.
  ASSERT_FALSE(delay.isEmpty());
  const struct {
    const char* name;
    OrderDetailPreview::Options options;
    QList<Kind> kinds;
    // The line's status is "sent" in every case; the row's flag follows only when
    // highlightSentLines is on.
    bool sent;
  } rows[] = {
      {"all off", {}, {Kind::line}, false},
      {"send time and note", {.showOrderNote = true, .showSendTime = true}, {Kind::line, Kind::delaySend, Kind::orderNote}, false},
      {"sent lines grey", {.highlightSentLines = true}, {Kind::line}, true},
      {"a font size for every row", {.showSendTime = true, .fontSize = 20}, {Kind::line, Kind::delaySend}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto got = OrderDetailPreview::rowsOf(order, row.options);
    QList<Kind> kinds;
    for (const auto& r : got) kinds.append(r.kind);
    EXPECT_EQ(kinds, row.kinds);
    EXPECT_EQ(got[0].sent, row.sent);
    // A font size given in the options replaces the usual 16 of a line.
    EXPECT_EQ(got[0].fontSize, row.options.fontSize.value_or(16));
    for (const auto& r : got)
      if (r.kind == Kind::delaySend) {
        EXPECT_EQ(r.text, delay);
        EXPECT_TRUE(r.red);
      }
  }
}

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
  // The figures add up. The lines' subtotals 8.00 + 12.00 make 20.00; less 1.20 and 1.00, plus
  // 0.50, that is the subtotal of 18.30. The member discount is listed but not taken off again,
  // since 8.00 is already the member price. From there 18.30 + 0.55 - 2.00 + 1.80 + 3.00 + 1.62 +
  // 4.00 + 2.50 = 29.77, and the 20.00 paid leaves a balance of 9.77.
  Json full = FakeStoreServer::newOrder("o1");
  full["seatList"] = Json::array({{{"seat", 1}, {"detailsList", Json::array({memberLine, otherLine})}}});
  full["subtotalAmount"] = 18.3;
  full["surchargeList"] = Json::array({{{"name", "Card fee"}, {"amount", 0.55}}});
  full["discountList"] = Json::array({{{"name", "Coupon"}, {"amount", 2.0}}});
  full["serviceChargeAmount"] = 1.8;
  full["gratutityAmount"] = 3.0;
  full["taxList"] = Json::array({{{"name", "City tax"}, {"amount", 1.62}}});
  full["deliveryFee"] = 4.0;
  full["tipsAmount"] = 2.5;
  full["totalAmount"] = 29.77;
  full["balanceAmount"] = 9.77;
  full["paymentList"] = Json::array({{{"paymentType", "cash"}, {"paidAmount", 20.0}}});
  const Order order = _previewOrder(full);
  const QString payment = order.paymentList[0].getPaymentName();
  const QString tax = order.taxList[0].getName();
  using Row = PaymentInfoView::Row;
  // These rows explain how the lines' sum becomes the subtotal. The discount whose category is
  // member_price_discount gets the memberDiscount row, and the other line discount goes to
  // itemDiscount.
  const QList<Row> breakdown = {
      {"itemSubtotal", true, "$20.00"},
      {"memberDiscount", true, "-$2.00"},
      {"itemDiscount", true, "-$1.20"},
      {"itemPromotion", true, "-$1.00"},
      {"itemSurcharge", true, "$0.50"},
  };
  // The second field tells a translation key from a name taken from the order: the fee, the coupon
  // and the tax carry their own names and are not translated.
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
  const Row balance = {"balance", true, "$9.77"};
  const Row paid = {payment, false, "$20.00"};

  Json plain = FakeStoreServer::newOrder("o2");
  // Reuses the line that has a discount, a promotion and a surcharge. As the order's subtotal
  // matches the line's 12.00, no breakdown is expected in spite of them.
  plain["seatList"] = Json::array({{{"seat", 1}, {"detailsList", Json::array({otherLine})}}});
  plain["subtotalAmount"] = 12.0;  // equal to the lines' sum
  plain["totalAmount"] = 12.0;
  const Order equal = _previewOrder(plain);
  const struct {
    const char* name;
    // Points at an order declared above, which outlives the table.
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
    // Compares whole lists, so a missing, additional or misplaced row fails as well as a wrong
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
    // Clears the answer of an earlier open in the same test; otherwise the wait below would end at
    // once on the old one.
    result.reset();
    // The preview's answer arrives later, so the wait for it is started as a separate task that
    // fills result while the test goes on pressing buttons.
    spawn(keepAnswer<QVariant>(window.get(), OrderPreview::show(nav, std::move(options)), &result), nullptr);
    const auto fresh = [&]() -> OrderPreview* {
      for (OrderPreview* p : nav->findChildren<OrderPreview*>("OrderPreview"))
        if (!before.contains(p)) return p;
      return nullptr;
    };
    // Two outcomes end the wait: the new preview has its order, or it closed without one. Waiting
    // for the order alone would run into the time limit when the server does not know the id.
    ASSERT_TRUE(waitFor([&] { return result.has_value() || (fresh() && fresh()->order()); }));
    // This can be null when the preview has already closed, so tests that use it assert it first.
    preview = fresh();
    pump();
  }
  // An open, unpaid to go order: 24.00 plus 2.13 tax is 26.13, and the balance equals the total.
  // Tests change the returned JSON before storing it.
  Json storedOrder() {
    Json line = {{"id", "l1"}, {"menuItemID", 11}, {"menuItemName", "Beef noodles"}, {"quantity", 2},
                 {"subtotalAmount", 24.0}, {"sendStatus", "sent"}, {"orderType", "to go"}};
    Json o = FakeStoreServer::newOrder("o-77");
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
  // Empty while the preview is open. Once set, an invalid QVariant means it closed without an
  // action.
  std::optional<QVariant> result;
  // A QPointer becomes null when the widget is deleted, so a closed preview leaves no dangling
  // pointer here.
  QPointer<OrderPreview> preview;
};

TEST_F(OrderPreviewTest, OverviewPreviewShowsTheOrderAndClosesWithThePressedAction) {
  server->putOrder(storedOrder());
  // 90 minutes ahead of the current clock gives the 1.5 hours expected below. A fixed time would
  // one day lie in the past and lose the suffix. The due time itself is a fixed date, and just the
  // ending of that text is checked.
  const DateTime send = Clock::instance().now().addSeconds(90 * 60);
  server->reply("GET", "/api/order/schedule", FakeReply::json({{"orderId", "o-77"}, {"sendTime", send.toUtc().toIso().toStdString()}}));
  open({.orderId = "o-77", .source = "all_order", .showActions = true});
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->size(), QSize(OrderPreview::kWidth, OrderPreview::kHeight));
  EXPECT_EQ(textOf(preview, "OrderPreviewOrderNumber"), "# " + preview->order()->getOrderNumber());
  EXPECT_EQ(textOf(preview, "OrderPreviewOrderType"), i18n("pos.summaryPage.orderType.togo"));
  EXPECT_EQ(textOf(preview, "OrderPreviewServer"), "Mira");
  EXPECT_TRUE(textOf(preview, "OrderPreviewTimeDue").endsWith("(Sending in 1.5 hr(s))"));
  // The underline marks the customer name as something to press; the floor plan preview shows it
  // without one.
  EXPECT_TRUE(preview->findChild<QLabel*>("OrderPreviewCustomerName")->font().underline());
  EXPECT_EQ(textOf(preview, "OrderPreviewNote"), "Ring the bell");
  EXPECT_DOUBLE_EQ(byName<PaidStamp>(preview, "PaidStamp")->opacity(), 0);
  EXPECT_DOUBLE_EQ(byName<CombinedStamp>(preview, "CombinedStamp")->opacity(), 0);
  QStringList buttons;
  for (auto* b : preview->findChildren<BrelmIconTextButton*>()) buttons.append(b->objectName());
  // The same six actions, in the same order, as the "open to go" row of the action table, this
  // time read from real buttons.
  EXPECT_EQ(buttons, QStringList({"OrderPreviewActionButton_load", "OrderPreviewActionButton_void_order",
                                  "OrderPreviewActionButton_reopen", "OrderPreviewActionButton_print",
                                  "OrderPreviewActionButton_pay", "OrderPreviewActionButton_combine"}));
  EXPECT_NE(preview->findChild<QWidget*>("PaymentInfoView_balance"), nullptr);
  screenshot(window.get(), "order_preview_overview");
  click(preview->findChild<QWidget*>("OrderPreviewActionButton_pay"));
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  // Checks that the overview answers with its own enum. The floor plan's enum has a pay of its
  // own, and a value of another type could read as a default here.
  ASSERT_TRUE(result->canConvert<PA>());
  EXPECT_EQ(result->value<PA>(), PA::pay);

  // The customer block is a link here.
  open({.orderId = "o-77", .source = "all_order", .showActions = true});
  ASSERT_TRUE(preview);
  click(preview->findChild<QWidget*>("OrderPreviewCustomer"));
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_EQ(result->value<PA>(), PA::customer);
}

TEST_F(OrderPreviewTest, FloorPlanPreviewOfAPaidOrderAndASeatedParty) {
  Json o = storedOrder();
  o["orderType"] = "stay";
  o["tableName"] = "T4";
  o["combinedFromTables"] = "";
  o["orderStatus"] = "paid";
  // Without a due time this is a plain order at a table.
  o.erase("timeDue");
  server->putOrder(o);
  Party party;
  // One order in the party counts as a single order at the table, which is why a paid order offers
  // clearTable, pressed further down.
  party.orders = ReadOnlyList<PartyOrder>(QList<PartyOrder>{PartyOrder{}});
  open({.orderId = "o-77", .party = party, .source = "floor_plan", .showActions = true, .partyOrderStatus = "paid"});
  ASSERT_TRUE(preview);
  EXPECT_EQ(textOf(preview, "OrderPreviewTable"), "Table: T4");
  EXPECT_EQ(textOf(preview, "OrderPreviewGuests"), "Guest " + QString::number(preview->order()->numOfGuest));
  EXPECT_EQ(textOf(preview, "OrderPreviewServer"), "Server Mira");
  EXPECT_DOUBLE_EQ(byName<PaidStamp>(preview, "PaidStamp")->opacity(), 0.7);
  EXPECT_DOUBLE_EQ(byName<VoidStamp>(preview, "VoidStamp")->opacity(), 0);
  // The same order shows a balance row in the overview, so this depends on where the preview was
  // opened and not on the data.
  EXPECT_EQ(preview->findChild<QWidget*>("PaymentInfoView_balance"), nullptr) << "no balance on the floor plan";
  EXPECT_FALSE(preview->findChild<QLabel*>("OrderPreviewCustomerName")->font().underline());
  EXPECT_NE(preview->findChild<QWidget*>("OrderPreviewActionList"), nullptr);
  screenshot(window.get(), "order_preview_floor_plan");
  click(preview->findChild<QWidget*>("OrderPreviewActionButton_clearTable"));
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_EQ(result->value<DA>(), DA::clearTable);

  // The stored order is now open while the party's status is "seated". Split is disabled by that
  // party status, so the two values are kept different on purpose here.
  o["orderStatus"] = "open";
  server->putOrder(o);
  open({.orderId = "o-77", .party = party, .source = "floor_plan", .showActions = true, .partyOrderStatus = "seated"});
  ASSERT_TRUE(preview);
  auto* split = preview->findChild<QPushButton*>("OrderPreviewActionButton_split");
  ASSERT_NE(split, nullptr);
  EXPECT_FALSE(split->isEnabled());
  click(split);
  EXPECT_FALSE(result.has_value()) << "a disabled split does nothing";
  // Shows that the preview is still open and usable after the click on the disabled button. A late
  // answer from split would also surface here as the wrong action.
  click(preview->findChild<QWidget*>("OrderPreviewActionButton_load"));
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_EQ(result->value<DA>(), DA::load);
}

TEST_F(OrderPreviewTest, AnOrderTheServerDoesNotHaveClosesThePreviewWithNothing) {
  // No order is stored under this id, so open returns through the branch where the result is
  // already set and the preview never gets an order.
  open({.orderId = "missing", .source = "all_order", .showActions = true});
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_FALSE(result->isValid());
  // A closed preview may linger until it is deleted, so finding one is not a failure by itself.
  // The check fails only when one exists and a dialog is still the top route.
  EXPECT_FALSE(nav->findChild<OrderPreview*>("OrderPreview") && nav->top()->kind() == RouteKind::dialog);
}

}  // namespace
