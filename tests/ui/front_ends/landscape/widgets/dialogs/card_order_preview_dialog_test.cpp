/*
 * Opens the card-order preview dialog on built card orders and reads it back by widget name. The
 * first test runs a table of status and age against the side-bar buttons and the two stamps, then
 * presses the void and tip buttons to see which selection the dialog closes with. The second
 * checks the amounts shown for tips, total and payments. Each dialog gets a frame of its own,
 * which also keeps its result.
 */
#include "ui/front_ends/landscape/widgets/dialogs/card_order_preview_dialog_test_support.h"

namespace {


TEST_F(CardOrderPreviewDialogTest, SideBarButtonsByStatusAndAgeAndWhatEachGives) {
  using S = OrderPreviewDialogSelection;
  // 86340 seconds, one minute short of the 86400 at which the void button is gone. The spare
  // minute keeps the row under a day even if the clock moves on before the dialog opens.
  constexpr qint64 kAlmostADay = 23 * 3600 + 59 * 60;
  const struct {
    const char* name;
    const char* status;
    qint64 age;
    bool voidShown, tipShown;
    double paidStamp, voidStamp;
  } rows[] = {
      {"paid a minute short of a day", "paid", kAlmostADay, true, true, 0.9, 0},
      {"paid a whole day ago", "paid", 24 * 3600, false, true, 0.9, 0},
      {"void", "void", 60, false, false, 0, 0.9},
      {"open", "open", 60, false, false, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* dialog = f.open(new CardOrderPreviewDialog(_cardPreviewOrder(row.status, row.age)));
    EXPECT_EQ(dialog->findChild<QWidget*>("CardOrderPreviewVoid") != nullptr, row.voidShown);
    EXPECT_EQ(dialog->findChild<QWidget*>("CardOrderPreviewTipAdjust") != nullptr, row.tipShown);
    EXPECT_NE(dialog->findChild<QWidget*>("CardOrderPreviewPrint"), nullptr);
    EXPECT_EQ(textOf(dialog, "CardOrderPreviewCreatedBy"), "Mira");
    EXPECT_EQ(textOf(dialog, "CardOrderDetail0Card"), "**** 4417");
    EXPECT_DOUBLE_EQ(byName<PaidStamp>(dialog, "PaidStamp")->opacity(), row.paidStamp);
    EXPECT_DOUBLE_EQ(byName<VoidStamp>(dialog, "VoidStamp")->opacity(), row.voidStamp);
    // The builder sets a void reason only for the void status, so the note is read only there.
    if (row.voidStamp > 0) {
      EXPECT_EQ(byName<VoidStamp>(dialog, "VoidStamp")->note(), "Wrong card");
    }
  }
  // A press closes the dialog, so each button gets a freshly opened one.
  for (const auto& [button, selection] : {std::pair{"CardOrderPreviewVoid", S::VOID},
                                          std::pair{"CardOrderPreviewTipAdjust", S::TIP_ADJUST}}) {
    SCOPED_TRACE(button);
    DialogFrame f;
    f.open(new CardOrderPreviewDialog(_cardPreviewOrder("paid", 3600)));
    f.press(button);
    ASSERT_TRUE(f.closed());
    ASSERT_TRUE(f.result->canConvert<S>());
    EXPECT_EQ(f.result->value<S>(), selection);
  }
  EXPECT_EQ(landscape::toString(S::TIP_ADJUST), "OrderPreviewDialogSelection.TIP_ADJUST");
}

TEST_F(CardOrderPreviewDialogTest, TotalsShowTipsOnlyAboveZeroAndOneRowPerPayment) {
  // The 50 of the card plus 5 in tips makes the total of 55, which the two payments cover as 30 +
  // 25.
  CardOrder withTips = _cardPreviewOrder("paid", 60);
  withTips.tipsAmount = 5;
  withTips.totalAmount = 55;
  PaymentDetail cash;
  cash.paymentType = "cash";
  cash.paidAmount = 30;
  PaymentDetail gift;
  gift.paymentType = "gift card";
  gift.paidAmount = 25;
  withTips.paymentList = {cash, gift};
  DialogFrame f;
  auto* dialog = f.open(new CardOrderPreviewDialog(withTips));
  EXPECT_EQ(textOf(dialog, "CardOrderPreviewTipsValue"), "$5.00");
  EXPECT_EQ(textOf(dialog, "CardOrderPreviewTotalValue"), "$55.00");
  EXPECT_EQ(textOf(dialog, "CardOrderPreviewPayment0Value"), "$30.00");
  EXPECT_EQ(textOf(dialog, "CardOrderPreviewPayment1Value"), "$25.00");
  EXPECT_EQ(dialog->findChild<QWidget*>("CardOrderPreviewPayment2Value"), nullptr);
  screenshot(dialog, "card_order_preview_dialog");

  DialogFrame g;
  auto* noTips = g.open(new CardOrderPreviewDialog(_cardPreviewOrder("paid", 60)));
  EXPECT_EQ(noTips->findChild<QWidget*>("CardOrderPreviewTipsValue"), nullptr);
}

}  // namespace
