// The card sales the terminal did not confirm, settled from the kiosk's staff settings by taps:
// the settings opened with their access code on the attract page, the Payment tab, Settle, the
// sale shown, and the manager's passcode, against the local store server.
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"

#include "models/dto/payment_result/payment_result_model.h"
#include "services/store/payment/card_approval_journal.h"
#include "services/store/payment/payment_service.h"
#include "ui/runtime/loading_widget.h"
#include "ui/shared_pages/staff_passcode_dialog/staff_passcode_dialog.h"
#include "ui/shared_widgets/passcode_widget.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"

namespace {

class KioskSettleCardSalesTest : public KioskStoreTest {
 protected:
  void SetUp() override {
    KioskStoreTest::SetUp();
    StaffPasscodeDialog::install();
  }
  // A sale of the kiosk's order that the terminal did not confirm (its link dropped after the
  // request left), as the card sale keeps it.
  void leaveAnUnconfirmedSale() {
    const std::shared_ptr<PaymentService> payments = PaymentService::read();
    const PaymentService::OpenedSale sale = runTask(payments->openCardSale(
        *OrderService::read()->state(), QStringLiteral("REF-1"), 10.0, 0, QStringLiteral("pax")));
    ASSERT_TRUE(sale.started());
    auto closing = [](QCoro::Task<> t) -> QCoro::Task<bool> {
      co_await std::move(t);
      co_return true;
    };
    ASSERT_TRUE(runTask(closing(payments->closeCardSale(sale, PaymentResult::notConfirmed()))));
  }
  int openSales() const {
    waitFor([] { return CardApprovalJournal::workerIdle(); });
    return int(CardApprovalJournal().open().size());
  }
  void openThePaymentTab() {
    tapShown("KioskHomePageSettings");
    PasscodeWidget* pad = nullptr;
    ASSERT_TRUE(waitFor([&] { return (pad = shown<PasscodeWidget>("KioskSettingsPasscode")) != nullptr; }));
    for (const QChar digit : QStringLiteral("7352")) pad->pressDigit(QString(digit));
    spawn(pad->enter(), pad);
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskSettingPage") != nullptr; }));
    tapShown("KioskSettingTabPayment");
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskSettingSettleCardSales") != nullptr; }));
  }
  UnconfirmedSaleDialog* settleDialog() const {
    for (auto* dialog : window->findChildren<UnconfirmedSaleDialog*>())
      if (dialog->isVisible()) return dialog;
    return nullptr;
  }
  QString message() const {
    OverlayHost* host = OverlayHost::current();
    return host ? host->text() : QString();
  }
};

// A guest's sale the terminal did not confirm holds the order; nobody is at its payment page. A
// manager settles it from the settings: Close leaves it, "Not charged" with the manager's
// passcode settles it, and Settle then says none waits.
TEST_F(KioskSettleCardSalesTest, AManagerSettlesASaleTheTerminalDidNotConfirmFromThePaymentTab) {
  serveLocally();
  openAtHome();
  ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1001}));
  ASSERT_NO_FATAL_FAILURE(leaveAnUnconfirmedSale());
  ASSERT_EQ(openSales(), 1);
  ASSERT_NO_FATAL_FAILURE(openThePaymentTab());
  screenshot(window.get(), "kiosk_settings_payment_settle");

  tapShown("KioskSettingSettleCardSales");
  ASSERT_TRUE(waitFor([&] { return settleDialog() != nullptr; }, 15000));
  EXPECT_NE(settleDialog()->findChild<QWidget*>("UnconfirmedSaleDialogNotCharged-0"), nullptr);
  screenshot(window.get(), "kiosk_settings_sale_to_settle");
  tapShown("UnconfirmedSaleDialogClose");
  ASSERT_TRUE(waitFor([&] { return settleDialog() == nullptr; }, 15000));
  EXPECT_EQ(openSales(), 1) << "Close leaves it";

  tapShown("KioskSettingSettleCardSales");
  ASSERT_TRUE(waitFor([&] { return settleDialog() != nullptr; }, 15000));
  tapShown("UnconfirmedSaleDialogNotCharged-0");
  for (const char* key : {"passcodeKey_1", "passcodeKey_2", "passcodeKey_3", "passcodeKey_4", "passcodeEnter"}) {
    tapShown(QString::fromLatin1(key));
    settle(20);
  }
  ASSERT_TRUE(waitFor([&] { return openSales() == 0; }, 15000)) << "settled by the manager";
  EXPECT_TRUE(waitFor([&] { return message() == i18n(QStringLiteral("cardSale.resolved")); }, 5000)) << message().toStdString();
  settle(3100);

  tapShown("KioskSettingSettleCardSales");
  EXPECT_TRUE(waitFor([&] { return message() == i18n(UnconfirmedSaleDialog::kNoneToSettleKey); }, 5000))
      << message().toStdString();
  EXPECT_EQ(settleDialog(), nullptr);
}

}  // namespace
