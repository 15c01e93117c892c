// The panel that sends the guest to the counter, with its print step (the card page's cash
// fall-back prints the unpaid order): a press while the print runs prints nothing more, the
// panel stays while it prints and closes with true once the print has ended.
#include "ui/front_ends/kiosk/pages/payment_page/kiosk_cashier_dialog.h"

#include <memory>
#include <optional>

#include "ui/front_ends/kiosk/kiosk_test_base.h"
#include "utils/async/clock.h"

namespace {

using KioskCashierDialogTest = KioskTest;

TEST_F(KioskCashierDialogTest, APressWhileThePrintRunsPrintsNothingMore) {
  openAtHome({1080, 1920});
  auto prints = std::make_shared<int>(0);
  auto printerDone = std::make_shared<bool>(false);
  std::optional<QVariant> closed;
  std::function<QWidget*()> panel = [prints, printerDone] {
    kiosk::KioskCashierDialogOptions o{.key = QStringLiteral("CashierPanel"), .number = QStringLiteral("42"),
                                       .messageKey = QStringLiteral("kiosk.creditCard.proceedToCashier")};
    // The printer takes as long as the test lets it.
    o.print = [prints, printerDone]() -> QCoro::Task<> {
      ++*prints;
      while (!*printerDone) co_await Clock::instance().sleep(20);
    };
    return kiosk::kioskCashierDialog(o);
  };
  spawn(keepResult(nav(), kiosk::showPortraitKioskExclusiveDialog(dialogNavigatorKey(), std::move(panel)), &closed),
        kiosk.data());
  tapTwice("CashierPanelPrint");
  ASSERT_TRUE(waitFor([&] { return *prints == 1; }));
  // Pressed again while the receipt is printing, as an impatient guest does.
  QWidget* print = shown<QWidget>("CashierPanelPrint");
  ASSERT_NE(print, nullptr) << "the panel stays while it prints";
  QTest::mouseClick(print, Qt::LeftButton, {}, print->rect().center());
  settle(300);
  EXPECT_EQ(*prints, 1) << "one receipt";
  EXPECT_FALSE(closed.has_value());
  *printerDone = true;
  ASSERT_TRUE(waitFor([&] { return closed.has_value(); }, 15000));
  EXPECT_EQ(closed.value_or(QVariant()), QVariant(true));
  EXPECT_EQ(*prints, 1);
}

}  // namespace
