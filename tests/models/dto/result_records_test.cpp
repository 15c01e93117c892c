/*
 * Checks the small result records that dialogs hand back: their starting values, their factories
 * and a reward counter. The static assertions do their work at compile time, so giving one of
 * these types an equality operator stops the build instead of failing a test. The tests then cover
 * the values an opener sees when the user has changed nothing, cancelled or been refused.
 */
#include <gtest/gtest.h>

#include <concepts>

#include "models/dto/online_order/quick_mark.h"
#include "models/dto/online_order/reject_order_event_args.h"
#include "models/dto/online_order/time_edit_event_args.h"
#include "models/dto/order/simple_party_order.h"
#include "models/dto/payment_result/payment_result_model.h"
#include "models/dto/registry_key_value_pair/registry_key_value_pair_model.h"
#include "models/dto/report/checklist_result.h"
#include "models/dto/reward/reward_selection.h"
#include "models/dto/scale/scale_status.h"
#include "models/dto/tip_adjust/tip_adjust_dialog_result.h"

namespace {

// Results handed from a dialog to its opener are compared by identity, never by value.
static_assert(!std::equality_comparable<PaymentResult>);
static_assert(!std::equality_comparable<TipAdjustDialogResult>);
static_assert(!std::equality_comparable<SimplePartyOrder>);
static_assert(!std::equality_comparable<TimeEditEventArgs>);
static_assert(!std::equality_comparable<OnlineOrderQuickMark>);
static_assert(!std::equality_comparable<RejectOrderEventArgs>);
static_assert(!std::equality_comparable<RewardSelection>);
static_assert(!std::equality_comparable<ScaleStatus>);
static_assert(!std::equality_comparable<CheckListResult>);
static_assert(!std::equality_comparable<RegistryKeyValuePair>);

TEST(ResultRecords, RewardQuantityNeverGoesBelowZero) {
  RewardSelection selection{.credit = {.id = "r1", .title = "$5 off", .amount = 5, .points = 100}};
  // Decreasing at zero leaves zero and stores no debt: the two increases and one decrease that
  // follow give 1, not 0.
  selection.decrease();
  EXPECT_EQ(selection.quantity, 0);
  selection.increase();
  selection.increase();
  selection.decrease();
  EXPECT_EQ(selection.quantity, 1);
  // From 1, the first decrease reaches 0 and the second has no effect.
  selection.decrease();
  selection.decrease();
  EXPECT_EQ(selection.quantity, 0);
}

TEST(ResultRecords, PaymentResultOfASaleAndOfARefusal) {
  const auto response = std::make_shared<PaymentResponse>(PaymentResponse{.transactionNumber = "T-1"});
  const PaymentResult sale = PaymentResult::success(response);
  EXPECT_TRUE(sale.isSuccess);
  EXPECT_EQ(sale.message, "");
  // Shared pointers compare by address, so a copy of the response with equal fields would fail
  // here.
  EXPECT_EQ(sale.response, response) << "the same response object";
  const PaymentResult refused = PaymentResult::failure("Payment Canceled");
  EXPECT_FALSE(refused.isSuccess);
  EXPECT_EQ(refused.message, "Payment Canceled");
  // A refusal carries no response object, so code that reads response has to look at isSuccess or
  // test the pointer first.
  EXPECT_EQ(refused.response, nullptr);
}

TEST(ResultRecords, DialogStartingValues) {
  // The starting values differ: completing paid orders is on from the outset, voiding unpaid ones
  // has to be switched on.
  const OnlineOrderQuickMark mark;
  EXPECT_TRUE(mark.completePaid);
  EXPECT_FALSE(mark.voidUnpaid);
  const RejectOrderEventArgs cancelled = RejectOrderEventArgs::cancelled();
  EXPECT_FALSE(cancelled.confirmed);
  EXPECT_FALSE(cancelled.reason);
  EXPECT_FALSE(cancelled.explanation);
  // Both the first entry and the length of the list are fixed here, so reordering or extending the
  // reasons needs a change to this test.
  EXPECT_EQ(RejectOrderEventArgs::reasons().first(), "ITEM_AVAILABILITY");
  EXPECT_EQ(RejectOrderEventArgs::reasons().size(), 5);
  const CheckListResult none;
  EXPECT_FALSE(none.proceed);
  EXPECT_FALSE(none.route);
}

}  // namespace
