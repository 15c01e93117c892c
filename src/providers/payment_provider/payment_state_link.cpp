/*
 * Forwards the payment service's change signals to the holders the pages watch, and sets up the
 * providers this needs. The data flows one way: each signal makes its lambda read the current
 * value from the service and write it to the holder.
 */
#include "providers/payment_provider/payment_state_link.h"

#include <stdexcept>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/cc_transaction_provider/cc_transaction.h"
#include "providers/order_provider/order_session.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "providers/payment_provider/payment_notifier.h"
#include "services/store/payment/payment_service.h"
#include "services/store/payment/signature_uploads.h"
#include "services/store/payment/transaction_service.h"
#include "utils/async/providers.h"

void PaymentStateLink::link(PaymentService& service) {
  PaymentService* source = &service;
  // The service is also the context object, so Qt drops the connection when it is destroyed and
  // the captured pointer is not used afterwards. The holder is looked up at each signal, so one
  // defined later still gets the next change. Linking twice would run the lambdas twice.
  QObject::connect(source, &PaymentService::cardResponseChanged, source, [source] {
    try {
      Providers::read<CreditCardPaymentRes>(AppWideProviders::creditCardPaymentRes)
          ->setCreditCardPaymentRes(source->cardResponse());
    } catch (const std::logic_error&) {
    }
  });
  QObject::connect(source, &PaymentService::transactionChanged, source, [source] {
    try {
      CreditCardTransactionHolder::read()->setState(source->creditCardTransaction());
    } catch (const std::logic_error&) {
    }
  });
}

void PaymentStateLink::defineProviders() {
  // A paid order whose completion did not run reaches the kitchen by the one send road.
  PaymentService::installPaidOrderSend(&OrderSession::sendPaidAfterReplay);
  PaymentService::defineProvider();
  SignatureUploads::defineProvider();
  TransactionService::defineProvider();
  CcTransaction::defineProvider();
  SelectedCcTransaction::defineProvider();
  SurchargeDiscountNotifier::defineProvider();
  PaymentNotifier::defineProvider();
  CreditCardTransactionHolder::defineProvider();
}

// read() has the provider hand out the service, so the factories and the paid-order hook must be
// in place by now.
void PaymentStateLink::start() { link(*PaymentService::read()); }
