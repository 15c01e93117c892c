#include "providers/payment_provider/payment_state_link.h"

#include <QTemporaryDir>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/payment_provider/payment_notifier.h"
#include "services/vesk/payment/payment_service.h"
#include "utils/async/providers.h"
#include "utils/temp_store_test_base.h"

namespace {

class PaymentStateLinkTest : public TempStoreTestBase {
 protected:
  void TearDown() override {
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
  EXPECT_FALSE(CreditCardTransactionHolder::read()->state().has_value());
}

}  // namespace
