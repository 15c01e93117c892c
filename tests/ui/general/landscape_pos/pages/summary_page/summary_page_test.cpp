// The sales summary in the landscape POS: the table texts and order, the footer's figures by
// view, the print request, the filter items, and a day of orders against the fake store server
// driven by taps (tabs, a combined row, the employee filter, print and the payout view).
#include "ui/general/landscape_pos/pages/summary_page/summary_page.h"

#include <QScrollArea>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "providers/summary_report_provider/summary_report.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/general/landscape_pos/landscape_print_support.h"
#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/pages/summary_page/summary_footer/summary_footer.h"
#include "ui/general/landscape_pos/pages/summary_page/summary_header/summary_header.h"
#include "ui/general/landscape_pos/pages/summary_page/summary_header/summary_page_filter/summary_page_filter.h"
#include "ui/general/landscape_pos/pages/summary_page/summary_list/summary_order_list.h"
#include "ui/general/landscape_pos/pages/summary_page/summary_list/summary_payout_list.h"

using namespace landscape;

namespace {

SummaryOrder::Ptr _order(const Json& j) { return SummaryOrder::fromJson(j); }

// Gives a missing order number as "-", so a list comparison can tell it from an order whose number
// is an empty string.
QStringList _numbers(const QList<SummaryOrder::Ptr>& orders) {
  QStringList out;
  for (const auto& o : orders) out.append(o->orderNumber.value_or("-"));
  return out;
}

// Reduces figures to their keys, so that a comparison checks both which figures are offered and in
// which order, without depending on translated text.
QStringList _keys(const QList<SummaryFooter::Figure>& figures) {
  QStringList out;
  for (const auto& f : figures) out.append(f.key);
  return out;
}

// Every figure above zero, for the footer's visibility rules.
Summary _everyFigure() {
  // The numbers agree with each other: 4 closed, 3 open and 2 void make 9 orders, the six order
  // types also add up to 9, and 80 paid plus 40 unpaid make 120. Designated initializers must
  // follow the declaration order of the struct's members, so a new figure goes in at its declared
  // place.
  return Summary{.allOrderCount = 9,
                 .closeOrderCount = 4,
                 .openOrderCount = 3,
                 .voidOrderCount = 2,
                 .stayOrderCount = 2,
                 .dineInOrderCount = 3,
                 .barOrderCount = 1,
                 .togoOrderCount = 1,
                 .pickupOrderCount = 1,
                 .deliveryOrderCount = 1,
                 .numberOfGuests = 11,
                 .orderTotals = 120,
                 .paidAmount = 80,
                 .tipsAmount = 9,
                 .unpaidAmount = 40,
                 .voidAmount = 15,
                 .surchargeAmount = 1};
}

// Base for the tests that call static functions only and need neither window nor store server. The
// translations are loaded and the locale is fixed to en_US because the expectations mix i18n()
// lookups with literal English such as "Credit Card" and "Multiple".
class SummaryLogic : public ::testing::Test {
 protected:
  void SetUp() override {
    Translations::instance().load();
    Translations::instance().setLocale("en_US");
  }
};

}  // namespace

TEST_F(SummaryLogic, TableTextsAndTheOrderOfRows) {
  // Each "got" is computed while the table is built, before the loop runs. The list row and the
  // page have separate getPaymentType functions with different results: the row capitalises the
  // code itself ("House account"), while the page maps codes to printed names ("membership"
  // becomes "Loyalty").
  const struct {
    const char* name;
    QString got;
    QString expected;
  } rows[] = {
      {"stay at a table is dine-in", SummaryOrderListRow::getOrderType(*_order({{"orderType", "stay"}, {"tableName", "T4"}})),
       i18n("pos.summaryPage.orderType.dineIn")},
      {"stay without a table", SummaryOrderListRow::getOrderType(*_order({{"orderType", "stay"}, {"tableName", ""}})),
       i18n("pos.summaryPage.orderType.stay")},
      {"to go", SummaryOrderListRow::getOrderType(*_order({{"orderType", "to go"}})), i18n("pos.summaryPage.orderType.togo")},
      {"any other type is capitalised", SummaryOrderListRow::getOrderType(*_order({{"orderType", "bar"}})), "Bar"},
      {"two payments", SummaryOrderListRow::getPaymentType(QList<QString>{"cash", "credit"}), "Multiple"},
      {"house account alone", SummaryOrderListRow::getPaymentType(QList<QString>{"house account"}), "House account"},
      {"no payments", SummaryOrderListRow::getPaymentType(std::nullopt), ""},
      {"printed: loyalty", SummaryPage::getPaymentType({"membership"}), "Loyalty"},
      {"printed: card", SummaryPage::getPaymentType({"credit"}), "Credit Card"},
      {"printed: certificate", SummaryPage::getPaymentType({"certificate"}), "Gift-Certificate"},
      {"printed: coupon stays lower-case", SummaryPage::getPaymentType({"coupon"}), "coupon"},
      {"printed: an unknown code", SummaryPage::getPaymentType({"ebt"}), "Ebt"},
      {"printed: two codes", SummaryPage::getPaymentType({"cash", "gift card"}), "Multiple"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.got, row.expected);
  }

  // The numbers are chosen so that text order and numeric order differ: by number the result would
  // be 9, 10, 100, but as text "10" is a prefix of "100" and both come before "9". The order
  // without a number sorts first and is shown as "-" by _numbers.
  QList<SummaryOrder::Ptr> orders{_order({{"orderNumber", "9"}}), _order({{"orderNumber", "100"}}),
                                  _order(Json::object()), _order({{"orderNumber", "10"}})};
  SummaryOrderList::sortByOrderNumberText(orders);
  EXPECT_EQ(_numbers(orders), (QStringList{"-", "10", "100", "9"})) << "as text; a missing number counts as empty";

  // A combined order holding three checks. The parent carries both tenders and the table, while
  // its second check has no server and no table of its own, so whatever the sub-row shows for
  // those must come from the parent.
  const SummaryOrder::Ptr combined = _order(Json::parse(R"({"orderNumber": "1052", "server": "Sam", "orderType": "stay",
      "tableName": "T2", "orderStatus": "paid", "payments": ["cash", "credit"], "total": 30.5,
      "orders": [{"id": "s1", "orderStatus": "paid", "payments": ["credit"], "total": 20, "server": "Casey"},
                 {"id": "s2", "orderStatus": "void", "payments": ["cash"], "total": 10.5},
                 {"id": "s3", "orderStatus": "open"}]})"));
  const QStringList cells = SummaryOrderListRow::orderTableCells(*combined);
  ASSERT_EQ(cells.size(), SummaryOrderListRow::kColumns);
  // The number cell adds the count of checks in brackets, "1052 (3)". The type reads as dine-in
  // because "stay" comes with the table name T2, and two payment codes collapse into "Multiple".
  EXPECT_EQ(cells.mid(0, 5), (QStringList{"1052 (3)", "Sam", i18n("pos.summaryPage.orderType.dineIn"), "Paid", "Multiple"}));
  EXPECT_EQ(cells[10], "$30.50");
  EXPECT_EQ(cells[12], "$0.00") << "a missing balance shows as 0";
  // The check is passed together with its position counted from one: index 1 in the list is number
  // 2, which gives "1052-2". Status and payment come from the check itself, hence "Void" and
  // "Cash" beside a paid parent with two tenders.
  const QStringList sub = SummaryOrderListRow::subOrderTableCells(*combined, *combined->orders->at(1), 2);
  EXPECT_EQ(sub.mid(0, 5), (QStringList{"1052-2", "Sam", i18n("pos.summaryPage.orderType.dineIn"), "Void", "Cash"}))
      << "a sub-order row names the parent's server and type";
}

TEST_F(SummaryLogic, FooterFiguresFollowTheView) {
  const Summary all = _everyFigure();
  // The mode only chooses between counts by type and counts by status; totals() does not take it,
  // so both "all" rows expect the same totals. Stays and table orders share the single key
  // "dineInGroup". As all figures in the summary are above zero, a key absent from a row is left
  // out because of the view and not because of its value.
  const struct {
    const char* view;
    const char* mode;
    QStringList counts;
    QStringList totals;
  } rows[] = {
      {"all", "type",
       {"dineInGroup", "summaryPage.barOrderCount", "summaryPage.togoOrderCount", "summaryPage.pickUpOrderCount",
        "summaryPage.deliveryOrderCount"},
       {"summaryPage.orderTotals", "summaryPage.totalPaid", "pos.summaryPage.totalTip", "summaryPage.totalUnpaid",
        "summaryPage.totalVoid", "summaryPage.guests"}},
      {"all", "status",
       {"summaryPage.totalOrders", "summaryPage.closedOrders", "summaryPage.openOrders", "summaryPage.voidOrders"},
       {"summaryPage.orderTotals", "summaryPage.totalPaid", "pos.summaryPage.totalTip", "summaryPage.totalUnpaid",
        "summaryPage.totalVoid", "summaryPage.guests"}},
      {"paid", "status",
       {"summaryPage.totalOrders", "summaryPage.closedOrders"},
       {"summaryPage.orderTotals", "summaryPage.totalPaid", "pos.summaryPage.totalTip", "summaryPage.guests"}},
      {"open", "status",
       {"summaryPage.totalOrders", "summaryPage.openOrders"},
       {"summaryPage.orderTotals", "summaryPage.totalPaid", "pos.summaryPage.totalTip", "summaryPage.totalUnpaid",
        "summaryPage.guests"}},
      {"void", "status",
       {"summaryPage.totalOrders", "summaryPage.voidOrders"},
       {"summaryPage.totalVoid", "summaryPage.guests"}},
      {"payout", "status",
       {"pos.summaryPage.payout.payoutCount"},
       {"pos.summaryPage.payout.cashPayment", "pos.summaryPage.payout.otherPayment", "pos.summaryPage.payout.total"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.view) + "/" + row.mode);
    // The payout row gets no payout list here, yet its keys are still expected: the payout figures
    // are placed even when there is nothing to count.
    EXPECT_EQ(_keys(SummaryFooter::counts(row.view, row.mode, all, std::nullopt)), row.counts);
    EXPECT_EQ(_keys(SummaryFooter::totals(row.view, all, std::nullopt)), row.totals);
  }

  // Zero counts are never shown, the guests are, with 0; no summary counts as zeros.
  const auto none = SummaryFooter::totals("all", std::nullopt, std::nullopt);
  // Comparing the whole key list also shows that the money figures disappear at zero, leaving the
  // guests as the only total.
  ASSERT_EQ(_keys(none), QStringList{"summaryPage.guests"});
  EXPECT_EQ(none.first().text, i18n("summaryPage.guests") + ": 0");

  // The dine-in group: tables and stays, or tables alone.
  const QString table = i18n("summaryPage.tableOrderCount");
  const QString orders = i18n("summaryPage.orders");
  // With 2 stays and 3 table orders the group has a heading and both parts, joined by " | ". The
  // number behind the table label is dineInOrderCount and the one behind the orders label is
  // stayOrderCount.
  EXPECT_EQ(SummaryFooter::counts("all", "type", Summary{.stayOrderCount = 2, .dineInOrderCount = 3}, std::nullopt)
                .first()
                .text,
            i18n("summaryPage.dineInOrderCount") + " " + table + " 3 | " + orders + " 2");
  // Without stays the heading and the second part fall away, but the blank before the table label
  // remains, so the expected text starts with a space.
  EXPECT_EQ(SummaryFooter::counts("all", "type", Summary{.dineInOrderCount = 3}, std::nullopt).first().text,
            " " + table + " 3");
  // Calling first() is valid here because the group is in the list even with both counts at zero;
  // only its text is empty. The other type counts would be dropped at zero.
  EXPECT_EQ(SummaryFooter::counts("all", "type", Summary{}, std::nullopt).first().text, "") << "placed even empty";

  // Looks a figure up by key, so these checks do not depend on its position. An absent key gives
  // an empty string, which makes the comparison fail with a readable message.
  const auto amountOf = [](const QList<SummaryFooter::Figure>& figures, const QString& key) {
    for (const auto& f : figures)
      if (f.key == key) return f.text;
    return QString();
  };
  EXPECT_EQ(amountOf(SummaryFooter::totals("all", all, std::nullopt), "summaryPage.orderTotals"),
            i18n("summaryPage.orderTotals") + ": $120.00");
  // The first total in the "all" view is the order total, as the table above lists it; that is the
  // figure expected in light red.
  EXPECT_TRUE(SummaryFooter::totals("all", all, std::nullopt).first().lightRed);
}

TEST_F(SummaryLogic, PayoutSumsLeaveVoidedPayoutsOut) {
  // One payout for each case: cash, another tender, no tender, a deleted one and one without an
  // amount. Cash is 20.00 and other is 7.50 + 2.50 = 10.00, so the total is 30.00. Had the deleted
  // 100.00 been counted, cash and total would both be off by that amount.
  const QList<Payout> payouts{
      Payout{.paymentType = "cash", .amount = 20.0},
      Payout{.paymentType = "credit", .amount = 7.5},
      Payout{.amount = 2.5},  // no tender: other
      Payout{.paymentType = "cash", .amount = 100.0, .isDeleted = true},
      Payout{.paymentType = "cash"},  // no amount adds 0
  };
  EXPECT_DOUBLE_EQ(SummaryFooter::getPayoutCashPaymentAmount(payouts), 20.0);
  EXPECT_DOUBLE_EQ(SummaryFooter::getPayoutOtherPaymentAmount(payouts), 10.0);
  EXPECT_DOUBLE_EQ(SummaryFooter::getPayoutTotal(payouts), 30.0);
  EXPECT_DOUBLE_EQ(SummaryFooter::getPayoutTotal(std::nullopt), 0.0);
  // Four of the five payouts count: the deleted one drops out, while the one without an amount
  // still counts although it adds nothing to the sums. The count needs no summary and is the same
  // figure whatever the mode.
  EXPECT_EQ(SummaryFooter::counts("payout", "type", std::nullopt, payouts).first().text,
            i18n("pos.summaryPage.payout.payoutCount") + ": 4");
  EXPECT_EQ(SummaryPayoutList::tableCells(payouts[3]).last(), "Void") << "the table still lists a voided payout";
}

TEST_F(SummaryLogic, ThePrintRequestCarriesTheShownFigures) {
  SummaryData data;
  // The summary matches the orders below: 30 + 30.50 + 16.25 + 14.75 = 91.50 in all, of which
  // 61.50 is paid and 30 is the open order 1060. The void 12 of order 1051 stands apart from that
  // total.
  data.summary = Summary{.allOrderCount = 5,
                         .orderTotals = 91.5,
                         .paidAmount = 61.5,
                         .tipsAmount = 4,
                         .unpaidAmount = 30,
                         .voidAmount = 12,
                         .surchargeAmount = 0.75};
  // The orders are deliberately not in number order, so the sorted details further down show that
  // the request is sorted when it is built. Order 1052 holds two checks, and its paymentsDic
  // splits the 30.50 into 20 by card and 10.50 in cash.
  data.orders = QList<SummaryOrder::Ptr>{
      _order(Json::parse(R"({"orderNumber": "1060", "server": "Jordan", "orderStatus": "open", "payments": [],
          "total": 30})")),
      _order(Json::parse(R"({"orderNumber": "1052", "server": "Sam", "orderStatus": "paid",
          "payments": ["credit", "cash"], "total": 30.5, "paymentsDic": {"credit": 20, "cash": 10.5},
          "orders": [{"orderNumber": "1052", "server": "Sam", "orderStatus": "paid", "payments": ["credit"],
                      "subtotal": 18, "tax": 2, "tip": 1, "total": 20},
                     {"orderNumber": "1052", "server": "Casey", "orderStatus": "void", "payments": ["cash"],
                      "total": 10.5}]})")),
      _order(Json::parse(R"({"orderNumber": "1049", "server": "Sam", "orderStatus": "paid", "payments": ["credit"],
          "total": 16.25, "paymentsDic": {"credit": 16.25}})")),
      _order(Json::parse(R"({"orderNumber": "1050", "server": "Casey", "orderStatus": "paid",
          "payments": ["cash", "credit"], "total": 14.75, "paymentsDic": {"cash": 4.75, "credit": 10}})")),
      _order(Json::parse(R"({"orderNumber": "1051", "server": "Casey", "orderStatus": "void", "payments": ["cash"],
          "total": 12, "paymentsDic": {"cash": 12}})")),
  };
  const PrintOrderSummaryReq req = SummaryPage::printRequest(data, {"Sam", "Casey"});
  EXPECT_EQ(req.count, 5);
  EXPECT_DOUBLE_EQ(req.total, 91.5);
  EXPECT_DOUBLE_EQ(req.paid, 61.5);
  EXPECT_DOUBLE_EQ(req.unpaid, 30);
  EXPECT_DOUBLE_EQ(req.printOrderSummaryReqVoid, 12);
  EXPECT_DOUBLE_EQ(req.surcharge, 0.75);
  EXPECT_DOUBLE_EQ(req.tips, 4);
  // Cash is 4.75 + 10.50 and card is 16.25 + 20 + 10. Together they make 61.50, the paid amount,
  // which is a quick way to check these numbers after changing the orders.
  EXPECT_DOUBLE_EQ(req.cash, 15.25) << "the cash parts of 1050 and 1052; void 1051 is left out";
  EXPECT_DOUBLE_EQ(req.credit, 46.25) << "1049 by card, and the card parts of the split tenders 1050 and 1052";
  EXPECT_EQ(req.server, "Sam,Casey");
  // Each detail becomes one line of text: number, server, payment and total. A missing total would
  // show as -1, so it cannot pass for a real 0.
  QStringList lines;
  for (const auto& d : req.details)
    lines.append(d.orderNumber.value_or("") + " " + d.server.value_or("") + " " + d.payment + " " +
                 QString::number(d.total.value_or(-1)));
  // The combined order is replaced by its two checks, numbered from one, and does not appear
  // itself. The order 1051, void as a whole, has no line. Order 1060 has two spaces before its
  // total because its payment text is empty.
  EXPECT_EQ(lines, (QStringList{"1049 Sam Credit Card 16.25", "1050 Casey Multiple 14.75", "1052-1 Sam Credit Card 20",
                                "1052-2 Casey Cash 10.5", "1060 Jordan  30"}))
      << "the table's order; a void sub-order is still printed";
  // Index 2 is the check 1052-1, which carries the tip of 1 in its own data.
  EXPECT_EQ(req.details[2].tips, 1.0);
  EXPECT_EQ(SummaryPage::printRequest(data, {}).server, "");
}

TEST_F(SummaryLogic, FilterItemsOfTheStore) {
  Data store;
  store.staffs = {Staff{.nickName = "Sam"}, Staff{.nickName = "Casey"}};
  const auto type = [](const char* name, qint64 id) {
    auto t = std::make_shared<PaymentTypeSort>();
    t->name = name;
    t->typeID = id;
    return t;
  };
  // The ids cover the cases of the mapping: 3 and 12 have filter codes of their own ("credit" and
  // "ebt"), 1 lies below the known range and 42 above it, and "Account" is skipped although its id
  // 10 lies within it. The store's own order is kept behind the fixed "Cash" entry.
  store.paymentTypesBranch = {type("Credit Card", 3), type("Account", 10), type("Tab", 1), type("Odd", 42),
                              type("EBT", 12)};
  QStringList payments;
  for (const auto& item : SummaryPageFilter::paymentItems(&store)) payments.append(item.label + "=" + item.value);
  EXPECT_EQ(payments, (QStringList{"Cash=cash", "Credit Card=credit", "Tab=cash", "Odd=cash", "EBT=ebt"}))
      << "\"Account\" is never listed; ids outside 2 to 12 filter as cash";
  EXPECT_EQ(SummaryPageFilter::paymentItems(nullptr).size(), 1) << "without a store only the fixed \"Cash\"";
  EXPECT_EQ(SummaryPageFilter::employeeItems(&store), (QList<SummaryFilterItem>{{"Sam", "Sam"}, {"Casey", "Casey"}}));
  EXPECT_TRUE(SummaryPageFilter::employeeItems(nullptr).isEmpty());
  // An entry without a terminalName is kept as an item with empty label and value; the
  // computerName is not used in its place.
  EXPECT_EQ(SummaryPageFilter::terminalItems({Json{{"terminalName", "Bar 1"}}, Json{{"computerName", "x"}}}),
            (QList<SummaryFilterItem>{{"Bar 1", "Bar 1"}, {"", ""}}));
  QStringList types;
  for (const auto& item : SummaryPageFilter::orderTypeItems()) types.append(item.value);
  // These values are compared with the orderType of the orders, so they use the same spelling as
  // the order data, "to go" with a space included.
  EXPECT_EQ(types, (QStringList{"stay", "to go", "pickup", "delivery", "bar"}));
  QStringList platforms;
  for (const auto& item : SummaryPageFilter::platformItems()) platforms.append(item.value);
  EXPECT_EQ(platforms, (QStringList{"pos", "qrOrder", "onlineOrder", "catering", "thirdParty"}));
  // Both ends fall on the same arbitrary date, which does not show in the label: a slot without a
  // name is labelled by its times alone, 14:00 becoming "2:00 PM".
  TimeRange unnamed{.start = DateTime::fromFields(2024, 1, 1, 11, 0), .end = DateTime::fromFields(2024, 1, 1, 14, 0)};
  EXPECT_EQ(SummaryPageTimeSlotFilter::slotLabel(unnamed), "11:00 AM - 2:00 PM");
}

// --- the page against the fake store server --------------------------------------------------

namespace {

Json _row(const char* number, const char* server, const char* type, const char* status, Json payments, double total,
          const char* time, Json extra = Json::object()) {
  Json row{{"orderNumber", number}, {"server", server},     {"orderType", type},   {"orderStatus", status},
           {"payments", payments},  {"tableName", ""},      {"terminal", "Front"}, {"orderTime", time},
           {"subtotal", total * 0.9}, {"tax", total * 0.1}, {"tip", 0.0},          {"discount", 0.0},
           {"surcharge", 0.0},      {"total", total},       {"paid", status == std::string("open") ? 0.0 : total},
           {"amountDue", status == std::string("open") ? total : 0.0},
           {"guestNum", 2},         {"id", std::string("o-") + number}, {"platform", "pos"}};
  // The extra fields are applied before the paymentsDic check below, because a paymentsDic given
  // by the caller must replace the derived one. They can also overwrite any default, such as the
  // tip or the empty table name.
  for (auto it = extra.begin(); it != extra.end(); ++it) row[it.key()] = it.value();
  if (!row.contains("paymentsDic")) {
    Json dic = Json::object();
    // Only a single tender on an order that is not open can be derived: it carries the whole
    // total. With two tenders the shares are unknown here, so a caller must pass them in extra or
    // the map stays empty.
    if (payments.size() == 1 && status != std::string("open")) dic[payments[0].get<std::string>()] = total;
    row["paymentsDic"] = dic;
  }
  return row;
}

// A day at the demo noodle house: lunch and dinner, dine-in, to-go, bar, pick-up and delivery,
// a split table, a void and two open checks.
Json _day() {
  Json rows = Json::array();
  rows.push_back(_row("1041", "Sam", "stay", "paid", {"cash"}, 23.4, "2026-05-14T11:32:00.000", {{"tableName", "T1"}}));
  rows.push_back(_row("1042", "Sam", "to go", "paid", {"credit"}, 15.8, "2026-05-14T11:48:00.000"));
  rows.push_back(_row("1043", "Casey", "stay", "paid", {"credit", "cash"}, 41.0, "2026-05-14T12:05:00.000",
                      {{"tableName", "T3"}, {"paymentsDic", {{"credit", 30.0}, {"cash", 11.0}}}, {"tip", 5.0}}));
  rows.push_back(_row("1044", "Jordan", "bar", "void", {"cash"}, 9.5, "2026-05-14T12:20:00.000"));
  rows.push_back(_row("1045", "Casey", "pickup", "paid", {"gift card"}, 18.25, "2026-05-14T12:41:00.000"));
  Json split = _row("1046", "Sam", "stay", "paid", {"credit", "cash"}, 52.0, "2026-05-14T13:10:00.000",
                    {{"tableName", "T5"}, {"paymentsDic", {{"credit", 32.0}, {"cash", 20.0}}}});
  // The two checks add up to the parent: 32.00 by card and 20.00 in cash make 52.00, the same
  // shares as in its paymentsDic. Keep them in step, since the printed card and cash amounts are
  // checked below.
  split["orders"] = Json::array({
      Json{{"id", "o-1046-1"}, {"orderNumber", "1046"}, {"server", "Sam"}, {"orderStatus", "paid"},
           {"payments", {"credit"}}, {"subtotal", 29.0}, {"tax", 3.0}, {"total", 32.0}, {"paid", 32.0}},
      Json{{"id", "o-1046-2"}, {"orderNumber", "1046"}, {"server", "Sam"}, {"orderStatus", "paid"},
           {"payments", {"cash"}}, {"subtotal", 18.0}, {"tax", 2.0}, {"total", 20.0}, {"paid", 20.0}},
  });
  rows.push_back(split);
  // The empty payments are written as Json::array() because a bare {} would become a JSON null
  // instead of an empty list.
  rows.push_back(_row("1047", "Jordan", "delivery", "open", Json::array(), 36.9, "2026-05-14T13:35:00.000"));
  rows.push_back(_row("1048", "Casey", "stay", "open", Json::array(), 27.6, "2026-05-14T14:02:00.000"));
  rows.push_back(_row("998", "Manager", "to go", "paid", {"cash"}, 7.25, "2026-05-14T10:55:00.000"));
  return rows;
}

// One valid payout of 42.50 and one deleted payout of 20.00, so that a figure including the
// deleted one would show 62.50 and a count of 2.
Json _payouts() {
  return Json::array({
      Json{{"id", "p1"}, {"payoutBy", "Manager"}, {"payoutTime", "2026-05-14T09:05:00.000"}, {"paymentType", "cash"},
           {"payoutCategory", "Supplies"}, {"payoutTo", "Corner Market"}, {"amount", 42.5}, {"isDeleted", false}},
      Json{{"id", "p2"}, {"payoutBy", "Sam"}, {"payoutTime", "2026-05-14T12:30:00.000"}, {"paymentType", "cash"},
           {"payoutCategory", "Tips"}, {"payoutTo", "Kitchen"}, {"amount", 20.0}, {"isDeleted", true}},
  });
}

}  // namespace

// Runs the real page in the landscape window against canned replies. The tests share the fake
// server, the clock and a printer pool from SetUp, and call openSummary only after changing the
// replies or settings the page is to start with.
class SummaryPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2026-05-14 04:00:00.000"));
    server->reply("GET", "/api/report/summary/orders", FakeReply::json(_day()));
    server->reply("GET", "/api/payout", FakeReply::json(_payouts()));
    server->reply("GET", "/v2/data/terminals", FakeReply::json(Json::array({Json{{"terminalName", "Front"}},
                                                                           Json{{"terminalName", "Bar"}}})));
    // 2026-05-14 15:00 local.
    clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(15, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
  }
  // The window goes first, so that no page is left that could still use the pool when it is ended.
  // The base class comes last, mirroring SetUp.
  void TearDown() override {
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }
  // Runs several rounds because handling one event can queue another, for example a rebuild after
  // a tap. It does not wait for time to pass; use waitFor for anything that depends on a reply.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void press(QWidget* root, const QString& key) {
    tap(root, key);
    pump();
  }
  // Null while another page is on top, which lets openSummary use it as a condition until the
  // route has arrived.
  SummaryPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<SummaryPage*>(top->widget()) : nullptr;
  }
  void openSummary() {
    ASSERT_TRUE(openHome());
    signIn(staffWithPin("1234"));
    // The filters live outside the page, so they are reset before it opens; a selection left from
    // earlier would hide rows from the start.
    SummaryReport::resetFilters();
    nav()->pushRoute(LandscapePosRouter::byPath("/summary"));
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return page() && page()->isLoaded();
    }, 8000));
    pump();
  }
  // Collects the order numbers in the order of the widgets, so callers can check sorting as well
  // as filtering. Rows that exist but are not visible are left out.
  QStringList shownRows() const {
    QStringList out;
    for (auto* row : page()->findChildren<SummaryOrderListRow*>())
      if (row->isVisible()) out.append(row->order()->orderNumber.value_or(""));
    return out;
  }
  // Returns "(none)" when the footer has no label for the key, which keeps a hidden figure apart
  // from one with empty text.
  QString figure(const QString& key) const {
    auto* label = page()->findChild<QLabel*>("SummaryFooterFigure-" + key);
    return label ? label->text() : QString("(none)");
  }
  // Sends reports to the fake printer by changing only that part of the stored terminal setting.
  // Call it before openSummary, so that the page starts with the printer in place.
  void usePrinter() {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.reportPrinters =
        QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-receipt", printer.address())};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }

  std::unique_ptr<PrinterPool> pool;
  // Fixture members live until after TearDown, so the printer is still there while the pool is
  // being ended.
  FakePrinter printer;
};

TEST_F(SummaryPageTest, ADayOfOrdersIsShownFilteredAndPrintedByTaps) {
  usePrinter();
  openSummary();
  // The period runs from the last close-out to this time tomorrow.
  const auto asked = server->requests("GET", "/api/report/summary/orders");
  // Exactly one request is expected, so opening the page must not load the orders twice.
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked.first().queryItems().contains(std::pair<QString, std::optional<QString>>(
      "start_time", QString("2026-05-14 04:00:00.000"))));
  // The home page's load has run two seconds of the clock by then.
  EXPECT_TRUE(asked.first().queryItems().contains(std::pair<QString, std::optional<QString>>(
      "end_time", QString("2026-05-15 15:00:02.000"))))
      << asked.first().rawQuery.toStdString();

  // As text "998" comes after "1048"; a numeric sort would put it first.
  EXPECT_EQ(shownRows(), (QStringList{"1041", "1042", "1043", "1044", "1045", "1046", "1047", "1048", "998"}))
      << "sorted by number as text";
  auto* tab = page()->findChild<SummaryHeaderButton*>("SummaryHeaderButton-all");
  ASSERT_NE(tab, nullptr);
  EXPECT_TRUE(tab->isSelected());
  // Nine orders with two guests each, the void and the open ones included.
  EXPECT_EQ(figure("summaryPage.guests"), i18n("summaryPage.guests") + ": 18");
  EXPECT_EQ(figure("summaryPage.totalVoid"), i18n("summaryPage.totalVoid") + ": $9.50");

  // The split table unfolds into its two checks and folds again.
  auto* split = page()->findChild<SummaryOrderListRow*>("SummaryOrderListRow-1046");
  ASSERT_NE(split, nullptr);
  auto* subRows = split->findChild<QWidget*>("SummaryOrderSubRows");
  ASSERT_NE(subRows, nullptr);
  EXPECT_FALSE(subRows->isVisible());
  press(split, "SummaryOrderRowCells");
  EXPECT_TRUE(split->isExpanded());
  EXPECT_TRUE(subRows->isVisible());
  screenshot(window.get(), "summary_page_all_orders");
  press(split, "SummaryOrderRowCells");
  EXPECT_FALSE(subRows->isVisible());

  // The "closed" tab keeps the paid orders; all orders brings every status back.
  press(page(), "SummaryHeaderButton-paid");
  EXPECT_EQ(SummaryOrderStatusFilter::read()->state(), "paid");
  // The void 1044 and the open 1047 and 1048 drop out.
  EXPECT_EQ(shownRows(), (QStringList{"1041", "1042", "1043", "1045", "1046", "998"}));
  EXPECT_EQ(figure("summaryPage.totalUnpaid"), "(none)") << "hidden in the paid view";
  press(page(), "SummaryHeaderButton-all");
  EXPECT_EQ(shownRows().size(), 9);

  // Two employees keep the orders of either; adding an order type narrows them further.
  SummaryPageFilter* bar = page()->header()->filterBar();
  ASSERT_NE(bar, nullptr);
  press(bar, "filterEmployee");
  SummaryPageFilterBox* employees = bar->box("filterEmployee");
  ASSERT_TRUE(employees->isOpen());
  press(employees->list(), "filterEmployeeItem-Sam");
  press(employees->list(), "filterEmployeeItem-Casey");
  // Sam has 1041, 1042 and 1046, Casey has 1043, 1045 and 1048; those of Jordan and the manager
  // are gone. This is checked before the save button is pressed: each tap on an item filters at
  // once, and saving only closes the list.
  EXPECT_EQ(shownRows(), (QStringList{"1041", "1042", "1043", "1045", "1046", "1048"}));
  screenshot(window.get(), "summary_page_employee_filter");
  press(employees->list(), "filterEmployeeSave");
  EXPECT_FALSE(employees->isOpen());
  press(bar, "filterOrderType");
  press(bar->box("filterOrderType")->list(), "filterOrderTypeItem-stay");
  // Different filters are combined with "and": of the six orders above, 1042 is to go and 1045 is
  // a pick-up.
  EXPECT_EQ(shownRows(), (QStringList{"1041", "1043", "1046", "1048"}));
  press(bar->box("filterOrderType")->list(), "filterOrderTypeClear");
  EXPECT_TRUE(bar->box("filterOrderType")->isOpen()) << "clear leaves the list open";
  // Six rows and not nine, because clearing one box leaves the employee selection in force.
  EXPECT_EQ(shownRows().size(), 6);
  press(bar->box("filterOrderType")->list(), "filterOrderTypeSave");

  // The terminal box lists the store's terminals.
  EXPECT_EQ(bar->box("filterTerminal")->items().size(), 2);

  // Print: the figures of what is shown, the card parts of split tenders included.
  press(page(), "SummaryPrintButton");
  // The jobs are run on each round, since the pool prints only when asked to here. Both conditions
  // are needed: the title shows that the summary has arrived, and the empty job list that nothing
  // of it is still waiting.
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    return decodeEscPos(printer.received()).lines().join('\n').contains("Orders Summary") &&
           pool->pendingJobIds(printer.address()).isEmpty();
  }, 8000));
  settle(200);
  // Collapsing the whitespace removes the column padding, so a label and its amount can be matched
  // as one piece of text.
  const QString receipt = decodeEscPos(printer.received()).lines().join('\n').simplified();
  EXPECT_TRUE(receipt.contains("Staff: Sam,Casey")) << receipt.toStdString();
  // Cash is 23.40 from 1041, 11.00 from 1043 and 20.00 from 1046; card is 15.80 from 1042, 30.00
  // from 1043 and 32.00 from 1046. Only orders passing the employee filter count, so the 7.25 in
  // cash of order 998 is not in it.
  EXPECT_TRUE(receipt.contains("Cash Paid: 54.40")) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains("Credit Card Paid: 77.80")) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains("1046-1")) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains("1046-2")) << receipt.toStdString();

  // The payout view: no print button and no filter bar; voided payouts listed, not counted.
  press(page(), "SummaryHeaderButton-payout");
  // The filter bar is removed in this view, while the print button still exists and is merely
  // hidden; hence the two different checks.
  EXPECT_EQ(page()->header()->filterBar(), nullptr);
  EXPECT_FALSE(page()->header()->printButton()->isVisible());
  auto* payouts = page()->findChild<SummaryPayoutList*>();
  ASSERT_NE(payouts, nullptr);
  // Rows are numbered from zero, so row 1 is the deleted payout p2.
  EXPECT_NE(payouts->findChild<QWidget*>("SummaryPayoutRow-1"), nullptr);
  EXPECT_EQ(figure("pos.summaryPage.payout.payoutCount"), i18n("pos.summaryPage.payout.payoutCount") + ": 1");
  EXPECT_EQ(figure("pos.summaryPage.payout.total"), i18n("pos.summaryPage.payout.total") + ": $42.50");
  press(payouts, "SummaryPayoutRow-0");
  ASSERT_TRUE(payouts->selected().has_value());
  EXPECT_EQ(payouts->selected()->id, "p1");
  screenshot(window.get(), "summary_page_payouts");

  // Back to the orders: a fresh bar with nothing selected.
  press(page(), "SummaryHeaderButton-all");
  // The bar is fetched from the header again, because the one held in "bar" went away when the
  // payout view opened.
  ASSERT_NE(page()->header()->filterBar(), nullptr);
  EXPECT_TRUE(page()->header()->filterBar()->box("filterEmployee")->selected().isEmpty());
}

TEST_F(SummaryPageTest, AFailedLoadKeepsTheProgressRing) {
  // Replaces the reply from SetUp and must come before the page opens, as the page asks for the
  // close-out time while loading. Text that is not a time makes the load fail although the server
  // answered.
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("not a time"));
  ASSERT_TRUE(openHome());
  nav()->pushRoute(LandscapePosRouter::byPath("/summary"));
  ASSERT_TRUE(server->waitForRequests("GET", "/api/payout"));
  // The payout request alone does not show that loading has ended, so some time is given for a
  // wrong switch to the loaded state to appear before its absence is checked.
  settle(300);
  ASSERT_NE(page(), nullptr);
  EXPECT_FALSE(page()->isLoaded());
  EXPECT_NE(page()->findChild<QWidget*>("SummaryPageProgress"), nullptr);
}
