/*
 * Drives a PaymentService by hand and checks that its card response and transaction reach the
 * app-wide holders. The providers are defined first, then PaymentStateLink::link joins the service
 * to them, and the results are read back through the holders and not from the link itself.
 */
#include "providers/payment_provider/payment_state_link.h"

#include <QTemporaryDir>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/payment_provider/payment_notifier.h"
#include "services/store/payment/payment_service.h"
#include "utils/async/providers.h"
#include "utils/temp_store_test_base.h"

namespace {

class PaymentStateLinkTest : public TempStoreTestBase {
 protected:
  void TearDown() override {
    // The holders live outside the fixture, so a state left here would show up in the next test.
    Providers::reset();
    TempStoreTestBase::TearDown();
  }
};

TEST_F(PaymentStateLinkTest, CardResponseReachesThePaymentPagesHolder) {
  AppWideProviders::defineAll();
  CreditCardTransactionHolder::defineProvider();
  QTemporaryDir dir;
  PaymentService service(nullptr, nullptr, CardApprovalJournal(dir.filePath(QStringLiteral("j"))));
  PaymentStateLink::link(service);
  auto response = std::make_shared<PaymentResponse>();
  service.setCardResponse(response);
  EXPECT_EQ(Providers::read<CreditCardPaymentRes>(AppWideProviders::creditCardPaymentRes)->state(), response);
  service.setCardResponse(nullptr);
  EXPECT_EQ(Providers::read<CreditCardPaymentRes>(AppWideProviders::creditCardPaymentRes)->state(), nullptr);

  // The transaction the service holds reaches the holder each time it changes: a holder that
  // still shows an earlier transaction takes the service's (here none).
  CreditCardTransaction earlier;
  earlier.ecrRefNum = QStringLiteral("REF-EARLIER");
  CreditCardTransactionHolder::read()->setState(earlier);
  ASSERT_TRUE(CreditCardTransactionHolder::read()->state().has_value());
  // No payment runs here, so the signal is raised by hand; the holder must go from REF-EARLIER to
  // empty, as the service has no transaction.
  emit service.transactionChanged();
  EXPECT_EQ(CreditCardTransactionHolder::read()->state(), service.creditCardTransaction());
  EXPECT_FALSE(CreditCardTransactionHolder::read()->state().has_value());
}

}  // namespace
