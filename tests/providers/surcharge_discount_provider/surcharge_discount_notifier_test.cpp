/*
 * Checks how an order and a tips setting become a fee or discount label, an amount and a stored
 * state. Each case builds an order from JSON and passes it with a setting to discountOrCharge,
 * then compares the returned answer and the state the notifier keeps afterwards. That state
 * outlives the call, so one case runs two orders through the same notifier. The last case passes
 * no setting and expects an exception when the store data is null.
 */
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"

#include <gtest/gtest.h>

#include "services/store/data/data_service.h"
#include "utils/json.h"

namespace {

Order::Ptr notifierOrder(double charge, double subtotal) {
  return Order::fromJson(Json{{"id", "o1"},
                              {"orderStatus", "open"},
                              {"orderType", "to go"},
                              {"seatList", Json::array()},
                              {"paymentList", Json::array()},
                              {"balanceAmount", charge},
                              {"subtotalAmount", subtotal}});
}

// Type 0 fills the surcharge fields and every other type the cash discount fields, so type 2
// leaves the surcharge fields as they were built. Flag 0 makes the value a percentage, flag 1 a
// flat amount.
TipsSetting setting(qint64 type, qint64 flag, double value, const QString& name = {}) {
  TipsSetting s;
  s.paymentAdjustmentType = type;
  if (type == 0) {
    s.ccSurchargeFlag = flag;
    s.ccSurchargeValue = value;
    s.ccSurchargeDisplayName = name;
  } else {
    s.cashDiscountFlag = flag;
    s.cashDiscountValue = value;
    s.cashDiscountDisplayName = name;
  }
  return s;
}

TEST(SurchargeDiscountNotifier, LabelsAmountsAndState) {
  struct Row {
    const char* name;
    TipsSetting setting;
    double charge;
    double subtotal;
    QString label;
    double amount;
    SurchargeDiscountAmount state;
  };
  // A surcharge is a percentage of the balance, a cash discount of the subtotal: 4% with balance
  // 60 and subtotal 50 gives 2.00, not 2.40. In the last row 3.5% of 33.33 is 1.16655, kept as
  // 1.17. The state pair holds the cash discount first, then the card surcharge.
  const QList<Row> rows = {
      {"percent surcharge without a name", setting(0, 0, 3), 100, 90, "Fee (3.0%)", 3, {0, 3}},
      {"flat surcharge", setting(0, 1, 0.5), 77, 70, "Fee", 0.5, {0, 0.5}},
      {"percent cash discount, name trimmed", setting(1, 0, 4, "  Cash Price  "), 60, 50, "Cash Price (4.0%)", 2,
       {2, 0}},
      {"flat cash discount without a name", setting(1, 1, 1.25), 60, 50, "Discount", 1.25, {1.25, 0}},
      {"percent rounded to cents", setting(0, 0, 3.5), 33.33, 30, "Fee (3.5%)", 1.17, {0, 1.17}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SurchargeDiscountNotifier notifier;
    const SurchargeDiscountResponse answer = notifier.discountOrCharge(*notifierOrder(row.charge, row.subtotal), row.setting);
    EXPECT_EQ(answer.displayName, row.label);
    EXPECT_DOUBLE_EQ(answer.amount, row.amount);
    EXPECT_DOUBLE_EQ(notifier.state().cashDiscountAmount, row.state.cashDiscountAmount);
    EXPECT_DOUBLE_EQ(notifier.state().cardSurchargeAmount, row.state.cardSurchargeAmount);
  }
}

// An order without an adjustment (the store took its surcharge or discount off, or has no tips
// setting) leaves none of the earlier order's in the state: the card page would charge it.
TEST(SurchargeDiscountNotifier, NoAdjustmentClearsTheEarlierState) {
  // Both forms of no adjustment are tried: a setting whose type is neither surcharge nor discount,
  // and no setting at all.
  for (const std::optional<TipsSetting>& none : {std::optional<TipsSetting>(setting(2, 0, 3)), std::optional<TipsSetting>()}) {
    SurchargeDiscountNotifier notifier;
    notifier.discountOrCharge(*notifierOrder(100, 90), setting(0, 0, 3));
    // Without a surcharge in the state first, the zero checks below would pass even if nothing
    // were cleared.
    ASSERT_DOUBLE_EQ(notifier.state().cardSurchargeAmount, 3);
    const SurchargeDiscountResponse answer = notifier.discountOrCharge(*notifierOrder(50, 40), none);
    EXPECT_EQ(answer.displayName, "");
    EXPECT_DOUBLE_EQ(answer.amount, 0);
    EXPECT_DOUBLE_EQ(notifier.state().cardSurchargeAmount, 0);
    EXPECT_DOUBLE_EQ(notifier.state().cashDiscountAmount, 0);
  }
}

TEST(SurchargeDiscountNotifier, NoStoreDataIsAnError) {
  DataService::setStoreData(nullptr);
  SurchargeDiscountNotifier notifier;
  EXPECT_THROW(notifier.discountOrCharge(*notifierOrder(10, 10)), std::runtime_error);
}

}  // namespace
