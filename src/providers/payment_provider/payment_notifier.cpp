/*
 * Registers a factory for each of the two holders under its providerName and reads the holder back
 * by the same name, so defineProvider() has to run before read(). The values themselves travel
 * through the inherited setState().
 */
#include "providers/payment_provider/payment_notifier.h"

#include "utils/async/providers.h"

void PaymentNotifier::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<PaymentNotifier>(); });
}

std::shared_ptr<PaymentNotifier> PaymentNotifier::read() { return Providers::read<PaymentNotifier>(providerName); }

void PaymentNotifier::setPayment(const Order& order) {
  Q_UNUSED(order);
  setState(Payments{});
}

void CreditCardTransactionHolder::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<CreditCardTransactionHolder>(); });
}

std::shared_ptr<CreditCardTransactionHolder> CreditCardTransactionHolder::read() {
  return Providers::read<CreditCardTransactionHolder>(providerName);
}
