// The sales summary in the landscape POS: the table texts and order, the footer's figures by
// view, the print request, the filter items, and a day of orders against the fake store server
// driven by taps (tabs, a combined row, the employee filter, print and the payout view).
#include "ui/front_ends/landscape/pages/summary_page/summary_page_test_support.h"

// Calls the text functions directly, with no page. The got values are computed while the table is
// being built, so a crash in one of them comes before the loop has named its row.
TEST_F(SummaryLogic, TableTextsAndTheOrderOfRows) {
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

  // Compared character by character, "10" is a prefix of "100" and so comes first, and both
  // precede "9". The order without a number sorts as empty text, ahead of the rest, and appears as
  // "-" through _numbers.
  QList<SummaryOrder::Ptr> orders{_order({{"orderNumber", "9"}}), _order({{"orderNumber", "100"}}),
                                  _order(Json::object()), _order({{"orderNumber", "10"}})};
  SummaryOrderList::sortByOrderNumberText(orders);
  EXPECT_EQ(_numbers(orders), (QStringList{"-", "10", "100", "9"})) << "as text; a missing number counts as empty";

  // Total 30.5 is the sum of s1 and s2. The JSON leaves out the balance, and s2 has no server,
  // type or table of its own, so the cells below show what stands in for missing values.
  const SummaryOrder::Ptr combined = _order(Json::parse(R"({"orderNumber": "1052", "server": "Sam", "orderType": "stay",
      "tableName": "T2", "orderStatus": "paid", "payments": ["cash", "credit"], "total": 30.5,
      "orders": [{"id": "s1", "orderStatus": "paid", "payments": ["credit"], "total": 20, "server": "Casey"},
                 {"id": "s2", "orderStatus": "void", "payments": ["cash"], "total": 10.5},
                 {"id": "s3", "orderStatus": "open"}]})"));
  const QStringList cells = SummaryOrderListRow::orderTableCells(*combined);
  // Must stop the test on a mismatch, because cells 10 and 12 are read by index below.
  ASSERT_EQ(cells.size(), SummaryOrderListRow::kColumns);
  // The number in brackets is the count of sub-orders, here three. The status and payments come
  // from the combined order, whose two payments give "Multiple".
  EXPECT_EQ(cells.mid(0, 5), (QStringList{"1052 (3)", "Sam", i18n("pos.summaryPage.orderType.dineIn"), "Paid", "Multiple"}));
  EXPECT_EQ(cells[10], "$30.50");
  EXPECT_EQ(cells[12], "$0.00") << "a missing balance shows as 0";
  // The last argument is the position counted from 1 and makes the suffix: list index 1 is passed
  // with 2 and gives "1052-2". Status and payment are the sub-order's own, Void and Cash.
  const QStringList sub = SummaryOrderListRow::subOrderTableCells(*combined, *combined->orders->at(1), 2);
  EXPECT_EQ(sub.mid(0, 5), (QStringList{"1052-2", "Sam", i18n("pos.summaryPage.orderType.dineIn"), "Void", "Cash"}))
      << "a sub-order row names the parent's server and type";
}

TEST_F(SummaryLogic, FooterFiguresFollowTheView) {
  // With each figure above zero, a key absent from a row's list is absent because of the view or
  // mode, not because its value was zero.
  const Summary all = _everyFigure();
  // Keys are listed in display order, and the comparison covers that order. Totals depend on the
  // view alone, so both "all" rows expect the same ones, while their counts differ by mode.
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
    EXPECT_EQ(_keys(SummaryFooter::counts(row.view, row.mode, all, std::nullopt)), row.counts);
    EXPECT_EQ(_keys(SummaryFooter::totals(row.view, all, std::nullopt)), row.totals);
  }

  // Zero counts are never shown, the guests are, with 0; no summary counts as zeros.
  const auto none = SummaryFooter::totals("all", std::nullopt, std::nullopt);
  // Stops the test unless exactly one figure is left, so first() below has something to read.
  ASSERT_EQ(_keys(none), QStringList{"summaryPage.guests"});
  EXPECT_EQ(none.first().text, i18n("summaryPage.guests") + ": 0");

  // The dine-in group: tables and stays, or tables alone.
  const QString table = i18n("summaryPage.tableOrderCount");
  const QString orders = i18n("summaryPage.orders");
  // With 2 stays and 3 tables the text is the dine-in label, then tables 3, a bar and orders 2.
  EXPECT_EQ(SummaryFooter::counts("all", "type", Summary{.stayOrderCount = 2, .dineInOrderCount = 3}, std::nullopt)
                .first()
                .text,
            i18n("summaryPage.dineInOrderCount") + " " + table + " 3 | " + orders + " 2");
  // Without stays the label and the orders part drop out, but the space before the table text
  // remains, hence the leading space expected here.
  EXPECT_EQ(SummaryFooter::counts("all", "type", Summary{.dineInOrderCount = 3}, std::nullopt).first().text,
            " " + table + " 3");
  // The group keeps its place in the list even with nothing to say, so first() is valid and its
  // text is empty.
  EXPECT_EQ(SummaryFooter::counts("all", "type", Summary{}, std::nullopt).first().text, "") << "placed even empty";

  // Gives an empty string for a key that isn't in the list, so a missing figure shows up as a
  // failed comparison.
  const auto amountOf = [](const QList<SummaryFooter::Figure>& figures, const QString& key) {
    for (const auto& f : figures)
      if (f.key == key) return f.text;
    return QString();
  };
  EXPECT_EQ(amountOf(SummaryFooter::totals("all", all, std::nullopt), "summaryPage.orderTotals"),
            i18n("summaryPage.orderTotals") + ": $120.00");
  // The first figure in this view is the order total, as the table above expects; reordering the
  // totals would make this check read another figure.
  EXPECT_TRUE(SummaryFooter::totals("all", all, std::nullopt).first().lightRed);
}
