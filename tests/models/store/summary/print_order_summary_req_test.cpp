/*
 * Tests how the printed order summary is built from summary data, and how the result is written,
 * read and compared. The headline figures come from the summary, while cash, credit and the detail
 * rows are worked out from the orders. The caller passes in the payment label as a function, so
 * the tests supply their own. The detail rows keep their order, and that order counts for equality
 * and for the hash.
 */
#include "models/store/summary/print_order_summary_req.h"

#include <gtest/gtest.h>

#include "models/report/order_summary.h"
#include "models/store/reply_fixture.h"
#include "utils/json.h"

namespace {

// The summary page's label, as a test stand-in.
QString label(const QList<QString>& payments) {
  // The emptiness check has to come before first(), which needs at least one element.
  if (payments.size() > 1) return QStringLiteral("Multiple");
  if (payments.isEmpty()) return QString();
  return payments.first() == "cash" ? QStringLiteral("Cash") : QStringLiteral("Credit Card");
}

SummaryData fixtureData() {
  QList<SummaryOrder::Ptr> orders;
  for (const Json& row : loadReplyFixture("summary_orders.json")) orders.append(SummaryOrder::fromJson(row));
  // These figures are set by hand and not summed from the orders, so a request that recomputed
  // them from its rows would be noticed.
  return SummaryData{.summary = Summary{.allOrderCount = 5,
                                        .orderTotals = 57.9,
                                        .paidAmount = 37.9,
                                        .tipsAmount = 5,
                                        .unpaidAmount = 8,
                                        .voidAmount = 12,
                                        .surchargeAmount = 0.5},
                     .orders = orders};
}

TEST(PrintOrderSummaryReq, MadeFromTheSummary) {
  const PrintOrderSummaryReq req = PrintOrderSummaryReq::fromSummaryData(fixtureData(), {"Ann", "Bo"}, label);
  EXPECT_EQ(req.staff, std::nullopt);
  EXPECT_EQ(req.count, 5);
  EXPECT_DOUBLE_EQ(req.total, 57.9);
  EXPECT_DOUBLE_EQ(req.paid, 37.9);
  EXPECT_DOUBLE_EQ(req.unpaid, 8);
  EXPECT_DOUBLE_EQ(req.printOrderSummaryReqVoid, 12);
  EXPECT_DOUBLE_EQ(req.surcharge, 0.5);
  EXPECT_DOUBLE_EQ(req.tips, 5);
  // Order 7 (credit and cash) gives its cash; void order 8 and order 9 without payments give nothing.
  EXPECT_DOUBLE_EQ(req.cash, 17.9);
  EXPECT_DOUBLE_EQ(req.credit, 20) << "the card part of order 7's split tender counts as paid by card";
  EXPECT_EQ(req.server, "Ann,Bo");

  struct Row {
    const char* number;
    const char* server;
    double total;
    const char* payment;
  };
  // Order 7 is replaced by its three split orders, each with its own server and label. Order 8 is
  // void and gets no row, while order 9 stays, with an empty label because it has no payments.
  const Row rows[] = {{"7-1", "Ann", 20.0, "Credit Card"}, {"7-2", "Ann", 10.0, "Cash"}, {"7-3", "Bo", 7.9, "Cash"},
                      {"9", "Bo", 8.0, ""}};
  // The size is asserted first because the loop uses the same index for both lists.
  ASSERT_EQ(req.details.size(), std::ssize(rows));
  for (qsizetype i = 0; i < req.details.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(req.details[i].orderNumber, rows[i].number);
    EXPECT_EQ(req.details[i].server, rows[i].server);
    EXPECT_EQ(req.details[i].total, rows[i].total);
    EXPECT_EQ(req.details[i].payment, rows[i].payment);
  }
  EXPECT_EQ(req.details[0].tips, 3.0);
  // The request itself is const, so a copy is needed to show that its details refuse to grow.
  PrintOrderSummaryReq copy = req;
  EXPECT_THROW(copy.details.append({}), UnsupportedOperationError);
}

TEST(PrintOrderSummaryReq, CardOnlyOrdersAndSingleSplits) {
  // There is no summary here, just orders. Credit is 20 from order 1, 0 from order 2 without a
  // total and 17.5 from order 5, together 37.5; the 9 of combined order 3 is not added. Cash is
  // the 12.5 of order 5, as order 4 has no total of its own.
  SummaryData data{.orders = QList<SummaryOrder::Ptr>{
                       SummaryOrder::fromJson(Json::parse(R"({"orderNumber": "1", "payments": ["credit"], "total": 20})")),
                       SummaryOrder::fromJson(Json::parse(R"({"orderNumber": "2", "payments": ["credit"]})")),
                       SummaryOrder::fromJson(Json::parse(
                           R"({"orderNumber": "3", "orderStatus": "combined", "payments": ["credit"], "total": 9})")),
                       SummaryOrder::fromJson(Json::parse(
                           R"({"orderNumber": "4", "payments": ["cash"], "orders": [{"orderNumber": "x", "total": 1}]})")),
                       SummaryOrder::fromJson(Json::parse(
                           R"({"orderNumber": "5", "payments": ["cash", "credit"], "total": 30,
                               "paymentsDic": {"cash": 12.5, "credit": 17.5}})")),
                   }};
  const PrintOrderSummaryReq req = PrintOrderSummaryReq::fromSummaryData(data, {}, label);
  EXPECT_DOUBLE_EQ(req.credit, 37.5)
      << "a card-only order gives its total (a null total counts as 0), a split tender its card part; combined "
         "orders are left out";
  EXPECT_DOUBLE_EQ(req.cash, 12.5);
  EXPECT_EQ(req.count, 0) << "no summary yet";
  EXPECT_EQ(req.server, "");
  ASSERT_EQ(req.details.size(), 4);
  EXPECT_EQ(req.details[2].orderNumber, "4") << "one split order is no split";
  // The total of 1 on the single split order is not taken over; the row shows order 4's own
  // missing total.
  EXPECT_EQ(req.details[2].total, std::nullopt);
}

TEST(PrintOrderSummaryReq, JsonAndTextForms) {
  const PrintOrderSummaryReq req = PrintOrderSummaryReq::fromSummaryData(fixtureData(), {"Ann"}, label);
  const Json j = req.toJson();
  const char* keys[] = {"staff", "count", "total", "paid", "unpaid", "void",
                        "surcharge", "tips", "cash", "credit", "server", "details"};
  ASSERT_EQ(j.size(), std::size(keys));
  size_t i = 0;
  for (const auto& [key, value] : j.items()) EXPECT_EQ(key, keys[i++]);
  EXPECT_TRUE(j["staff"].is_null());
  // "void" is a keyword in C++, so the member has a longer name than its JSON key. The text form
  // below uses the member's name.
  EXPECT_EQ(j["void"], 12.0);
  // Subtotal, tax and discount are written as null when the order has none, so a row has the same
  // keys whatever the order holds.
  EXPECT_EQ(j["details"][0],
            (Json{{"orderNumber", "7-1"}, {"server", "Ann"}, {"subtotal", nullptr}, {"tax", nullptr}, {"tips", 3.0},
                  {"discount", nullptr}, {"total", 20.0}, {"payment", "Credit Card"}}));
  // "staff" is never taken from JSON either.
  Json withStaff = j;
  // If this value were read, back would differ from req, whose staff is absent, and the equality
  // below would fail.
  withStaff["staff"] = "Ann";
  const PrintOrderSummaryReq back = PrintOrderSummaryReq::fromJson(withStaff);
  EXPECT_EQ(back, req);
  EXPECT_EQ(back.hashValue(), req.hashValue());
  EXPECT_TRUE(back.toJson()["staff"].is_null());

  EXPECT_TRUE(req.toString().startsWith("PrintOrderSummaryReq(staff: null, count: 5,"));
  EXPECT_TRUE(req.toString().contains(", printOrderSummaryReqVoid: 12.0,"));
  EXPECT_TRUE(req.details[0].toString().startsWith("OrderSummaryDetail(orderNumber: 7-1,"));
}

TEST(PrintOrderSummaryReq, EqualityWalksTheRowsInOrder) {
  const PrintOrderSummaryReq req = PrintOrderSummaryReq::fromSummaryData(fixtureData(), {"Ann"}, label);
  // Works on a plain list taken from details, because details itself cannot be changed.
  QList<summary_slip::OrderSummaryDetail> swapped = req.details.list();
  // Rows 7-2 and 7-3 trade places. The rows and sums are still the same, so the order alone has to
  // make the difference.
  swapped.swapItemsAt(1, 2);
  const PrintOrderSummaryReq other = req.copyWith([&](PrintOrderSummaryReq& r) { r.details = swapped; });
  EXPECT_FALSE(other == req);
  EXPECT_NE(other.hashValue(), req.hashValue());
  // The two rows of one name are separate records and read only their own keys.
  const Json slipRow = req.details[0].toJson();
  // The slip row has no "name" key, so the other record falls back to an empty name, while "total"
  // is known to both and carries over. Neither type can stand in for the other.
  const closeout::OrderSummaryDetail closeRow = closeout::OrderSummaryDetail::fromJson(slipRow);
  EXPECT_EQ(closeRow.name, "");
  EXPECT_EQ(closeRow.total, 20.0);
  EXPECT_NE(closeRow.toJson(), slipRow);
}

}  // namespace
