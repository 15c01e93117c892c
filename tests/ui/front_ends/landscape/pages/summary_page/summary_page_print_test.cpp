// The summary's payout sums, the print request and the store's filter items.
#include "ui/front_ends/landscape/pages/summary_page/summary_page_test_support.h"

// A voided payout stays in the list but must not reach any sum or the count, or the footer would
// show money that was never paid out.
TEST_F(SummaryLogic, PayoutSumsLeaveVoidedPayoutsOut) {
  const QList<Payout> payouts{
      Payout{.paymentType = "cash", .amount = 20.0},
      Payout{.paymentType = "credit", .amount = 7.5},
      Payout{.amount = 2.5},  // no tender: other
      Payout{.paymentType = "cash", .amount = 100.0, .isDeleted = true},
      Payout{.paymentType = "cash"},  // no amount adds 0
  };
  EXPECT_DOUBLE_EQ(SummaryFooter::getPayoutCashPaymentAmount(payouts), 20.0);
  // Whatever is not cash counts as other, including the payout without a tender: 7.50 + 2.50.
  EXPECT_DOUBLE_EQ(SummaryFooter::getPayoutOtherPaymentAmount(payouts), 10.0);
  EXPECT_DOUBLE_EQ(SummaryFooter::getPayoutTotal(payouts), 30.0);
  EXPECT_DOUBLE_EQ(SummaryFooter::getPayoutTotal(std::nullopt), 0.0);
  // Five payouts less the voided one. The payout without an amount adds nothing to the sums but is
  // still counted.
  EXPECT_EQ(SummaryFooter::counts("payout", "type", std::nullopt, payouts).first().text,
            i18n("pos.summaryPage.payout.payoutCount") + ": 4");
  EXPECT_EQ(SummaryPayoutList::tableCells(payouts[3]).last(), "Void") << "the table still lists a voided payout";
}

TEST_F(SummaryLogic, ThePrintRequestCarriesTheShownFigures) {
  SummaryData data;
  // These figures fit the orders below: 30.50 + 16.25 + 14.75 = 61.50 paid and 30.00 unpaid make
  // 91.50, and the void 12.00 is order 1051. Keep both in step when changing either.
  data.summary = Summary{.allOrderCount = 5,
                         .orderTotals = 91.5,
                         .paidAmount = 61.5,
                         .tipsAmount = 4,
                         .unpaidAmount = 30,
                         .voidAmount = 12,
                         .surchargeAmount = 0.75};
  // The orders are out of sequence on purpose, so that the sorting of the printed lines shows.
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
  // 4.75 + 10.50. The cash part of 1052 counts although its cash sub-order is void, because the
  // order itself is paid.
  EXPECT_DOUBLE_EQ(req.cash, 15.25) << "the cash parts of 1050 and 1052; void 1051 is left out";
  // 16.25 + 10.00 + 20.00; together with the cash this makes the 61.50 paid.
  EXPECT_DOUBLE_EQ(req.credit, 46.25) << "1049 by card, and the card parts of the split tenders 1050 and 1052";
  EXPECT_EQ(req.server, "Sam,Casey");
  QStringList lines;
  // An order with sub-orders prints one line for each of them, numbered -1, -2, and none for
  // itself. Several tenders without sub-orders read "Multiple", an unpaid order has an empty
  // payment, and the void order 1051 has no line.
  for (const auto& d : req.details)
    lines.append(d.orderNumber.value_or("") + " " + d.server.value_or("") + " " + d.payment + " " +
                 QString::number(d.total.value_or(-1)));
  EXPECT_EQ(lines, (QStringList{"1049 Sam Credit Card 16.25", "1050 Casey Multiple 14.75", "1052-1 Sam Credit Card 20",
                                "1052-2 Casey Cash 10.5", "1060 Jordan  30"}))
      << "the table's order; a void sub-order is still printed";
  // The third line is 1052-1, the sub-order that carries a tip.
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
  // The list covers each case: a known card type, the name that is dropped even though its ID 10
  // is in range, one ID below and one above the range, and a type with a filter value of its own.
  store.paymentTypesBranch = {type("Credit Card", 3), type("Account", 10), type("Tab", 1), type("Odd", 42),
                              type("EBT", 12)};
  QStringList payments;
  for (const auto& item : SummaryPageFilter::paymentItems(&store)) payments.append(item.label + "=" + item.value);
  EXPECT_EQ(payments, (QStringList{"Cash=cash", "Credit Card=credit", "Tab=cash", "Odd=cash", "EBT=ebt"}))
      << "\"Account\" is never listed; ids outside 2 to 12 filter as cash";
  EXPECT_EQ(SummaryPageFilter::paymentItems(nullptr).size(), 1) << "without a store only the fixed \"Cash\"";
  EXPECT_EQ(SummaryPageFilter::employeeItems(&store), (QList<SummaryFilterItem>{{"Sam", "Sam"}, {"Casey", "Casey"}}));
  EXPECT_TRUE(SummaryPageFilter::employeeItems(nullptr).isEmpty());
  // A terminal without a name is kept as an empty item instead of being skipped.
  EXPECT_EQ(SummaryPageFilter::terminalItems({Json{{"terminalName", "Bar 1"}}, Json{{"computerName", "x"}}}),
            (QList<SummaryFilterItem>{{"Bar 1", "Bar 1"}, {"", ""}}));
  QStringList types;
  for (const auto& item : SummaryPageFilter::orderTypeItems()) types.append(item.value);
  EXPECT_EQ(types, (QStringList{"stay", "to go", "pickup", "delivery", "bar"}));
  QStringList platforms;
  for (const auto& item : SummaryPageFilter::platformItems()) platforms.append(item.value);
  EXPECT_EQ(platforms, (QStringList{"pos", "qrOrder", "onlineOrder", "catering", "thirdParty"}));
  // A time slot without a name is labelled by its hours, on the 12-hour clock: 14:00 becomes 2:00
  // PM.
  TimeRange unnamed{.start = DateTime::fromFields(2024, 1, 1, 11, 0), .end = DateTime::fromFields(2024, 1, 1, 14, 0)};
  EXPECT_EQ(SummaryPageTimeSlotFilter::slotLabel(unnamed), "11:00 AM - 2:00 PM");
}
