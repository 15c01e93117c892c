/*
 * Covers the orders behind the summary page, the summary figures and the container that holds
 * both. An order can hold split orders of its own type, so reading, writing and error paths are
 * checked at both levels. Absent lists and maps stay absent and are not turned into empty ones.
 * The last test shows how the container is updated through copies while the original keeps its
 * values.
 */
#include "models/store/summary/summary_order.h"

#include <gtest/gtest.h>

#include "models/store/reply_fixture.h"
#include "models/store/summary/summary_data.h"
#include "utils/json.h"

namespace {

QList<SummaryOrder::Ptr> fixtureOrders() {
  QList<SummaryOrder::Ptr> out;
  for (const Json& row : loadReplyFixture("summary_orders.json")) out.append(SummaryOrder::fromJson(row));
  return out;
}

TEST(SummaryOrder, ReadsTheFixture) {
  const QList<SummaryOrder::Ptr> orders = fixtureOrders();
  // The rows are reached by index below, so the count has to be right before going on.
  ASSERT_EQ(orders.size(), 3);
  const SummaryOrder& o = *orders[0];
  EXPECT_EQ(o.orderNumber, "7");
  EXPECT_EQ(o.payments, (QList<QString>{"credit", "cash"}));
  EXPECT_EQ(o.orderTime, DateTime::fromFields(2024, 5, 1, 18, 30, 0, 0, 0, true));
  EXPECT_EQ(o.guestNum, 3) << "the integer part";
  ASSERT_TRUE(o.orders);
  ASSERT_EQ(o.orders->size(), 3);
  EXPECT_EQ(o.orders->at(2)->server, "Bo");
  EXPECT_EQ(o.orders->at(1)->orders, std::nullopt);
  ASSERT_TRUE(o.paymentsDic);
  EXPECT_EQ(*o.paymentsDic, (Json{{"credit", 20.0}, {"cash", 17.9}}));
  EXPECT_TRUE((*o.paymentsDic)["credit"].is_number_float()) << "an integer amount is read as a real number";
  // A list that is present but empty stays an empty list, unlike a missing one, which reads as no
  // value.
  EXPECT_EQ(orders[2]->payments, QList<QString>());
}

TEST(SummaryOrder, EmptyOrderIsAllNull) {
  const SummaryOrder::Ptr empty = SummaryOrder::fromJson(Json::object());
  EXPECT_EQ(empty->payments, std::nullopt);
  EXPECT_EQ(empty->orders, std::nullopt);
  EXPECT_EQ(empty->paymentsDic, std::nullopt);
  const Json written = empty->toJson();
  EXPECT_EQ(written.size(), 21u);
  for (const auto& [key, value] : written.items()) EXPECT_TRUE(value.is_null()) << key;
}

TEST(SummaryOrder, RoundTripKeepsOrderAndNesting) {
  const Json source = loadReplyFixture("summary_orders.json")[0];
  const Json written = SummaryOrder::fromJson(source)->toJson();
  ASSERT_EQ(written.size(), source.size()) << "the fixture's first order has all 21 keys in field order";
  // The sizes asserted above are equal, so s cannot run past its end although w alone is tested.
  for (auto w = written.begin(), s = source.begin(); w != written.end(); ++w, ++s) EXPECT_EQ(w.key(), s.key());
  EXPECT_EQ(written["orderTime"], "2024-05-01T18:30:00.000Z");
  EXPECT_EQ(written["orders"].size(), 3u);
  EXPECT_EQ(written["orders"][0].size(), 21u) << "split orders go through the same writer";
  EXPECT_EQ(written["orders"][0]["tip"], 3.0);
  EXPECT_EQ(written["guestNum"], 3);
  // A single read settles the small differences from the source, such as the fraction in guestNum;
  // from then on the form stays the same.
  EXPECT_EQ(SummaryOrder::fromJson(written)->toJson(), written);
}

TEST(SummaryOrder, WrongShapesFailTheRead) {
  // Lists and maps are checked element by element. A null is fine for a whole field but not for an
  // entry inside one, so [null] and {"cash": null} both fail.
  for (const char* bad : {R"({"payments": ["cash", 5]})", R"({"payments": [null]})", R"({"payments": "cash"})",
                          R"({"orders": [5]})", R"({"orders": [{"total": "1"}]})", R"({"paymentsDic": {"cash": null}})",
                          R"({"paymentsDic": {"cash": "12"}})", R"({"paymentsDic": [12]})", R"({"guestNum": "2"})",
                          R"({"orderTime": "noon"})"}) {
    EXPECT_THROW(SummaryOrder::fromJson(Json::parse(bad)), RecordError) << bad;
  }
  try {
    // The first split order is empty and reads well, so the error must name index 1 and then the
    // key inside the map. If nothing is thrown, FAIL ends the test.
    SummaryOrder::fromJson(Json::parse(R"({"orders": [{}, {"paymentsDic": {"cash": true}}]})"));
    FAIL() << "read a flag as an amount";
  } catch (const RecordError& e) {
    EXPECT_EQ(e.path, "orders[1].paymentsDic.cash");
  }
}

TEST(SummaryOrder, CashTotal) {
  struct Case {
    const char* json;
    double cash;
  };
  // The cash comes from the payments map alone; without the map or its "cash" entry the total is
  // 0. An amount given as the integer 10 works like 10.0.
  for (const Case& c : {Case{R"({})", 0}, Case{R"({"paymentsDic": {"credit": 3}})", 0},
                        Case{R"({"paymentsDic": {"cash": 12.5}})", 12.5}, Case{R"({"paymentsDic": {"cash": 10}})", 10},
                        Case{R"({"paymentsDic": {}})", 0}}) {
    EXPECT_DOUBLE_EQ(SummaryOrder::fromJson(Json::parse(c.json))->getCashTotal(), c.cash) << c.json;
  }
}

TEST(SummaryOrder, SummaryWritesSeventeenKeys) {
  const Json empty = Summary{}.toJson();
  ASSERT_EQ(empty.size(), 17u);
  for (const auto& [key, value] : empty.items()) EXPECT_TRUE(value.is_null()) << key;
  EXPECT_EQ(empty.begin().key(), "allOrderCount");
  // Fields left unset stay null next to filled ones, and the whole 6 given for the tips is stored
  // as a real number.
  const Json filled = Summary{.allOrderCount = 4, .openOrderCount = 1, .paidAmount = 40.5, .tipsAmount = 6}.toJson();
  EXPECT_EQ(filled["allOrderCount"], 4);
  EXPECT_EQ(filled["paidAmount"], 40.5);
  EXPECT_EQ(filled["tipsAmount"], 6.0);
  EXPECT_TRUE(filled["voidAmount"].is_null());
  EXPECT_EQ((std::prev(filled.end())).key(), "surchargeAmount");
}

TEST(SummaryOrder, DataCopyWithKeepsWhatIsNotGiven) {
  const SummaryData empty;
  EXPECT_FALSE(empty.summary || empty.orders || empty.payouts);
  const QList<SummaryOrder::Ptr> orders = fixtureOrders();
  // Fields not named in the argument keep their old value, so an absent field means "keep" and
  // cannot be used to clear one.
  const SummaryData full = empty.copyWith({.orders = orders, .payouts = QList<Payout>{Payout{.id = "p1"}}});
  const SummaryData changed = full.copyWith({.summary = Summary{.allOrderCount = 5}});
  EXPECT_EQ(changed.summary->allOrderCount, 5);
  // The elements are pointers, so equality here means that the copy refers to the same order
  // objects.
  EXPECT_EQ(changed.orders, orders);
  ASSERT_TRUE(changed.payouts);
  EXPECT_EQ(changed.payouts->first().id, "p1");
  const SummaryData same = changed.copyWith({});
  EXPECT_EQ(same.summary, changed.summary);
  EXPECT_EQ(same.orders, orders);
  EXPECT_FALSE(full.summary) << "the original is unchanged";
}

}  // namespace
