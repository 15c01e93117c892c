#pragma once

class PaymentService;

// Keeps the payment pages' holders in step with the payment service: the terminal's card
// response ("creditCardPaymentResProvider") and the card transaction being recorded
// ("creditCardTransactionProvider"). Start-up links the service once; a holder that is not
// defined is left out.
class PaymentStateLink {
 public:
  static void link(PaymentService& service);

  // Start-up: defines the payment services' and payment state's providers.
  static void defineProviders();
  // Start-up, after defineProviders: makes the payment service (which sends the card
  // approvals the store server has not recorded yet) and links it.
  static void start();
};
