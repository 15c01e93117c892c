#pragma once

#include <QString>
#include <utility>

#include "models/store/payment/payment_response.h"

// The outcome of one card-terminal operation. Readers take `response` when `isSuccess` is
// set and show `message` otherwise. Not a JSON record; compared by identity only.
struct PaymentResult {
  bool isSuccess = false;
  // "" when a sale, void, refund or tip adjustment went through; otherwise the terminal's or
  // the connection's message. A batch close carries the terminal's reply text on success too.
  QString message;
  // The terminal's parsed reply; some integrations also give it with a refusal.
  PaymentResponse::Ptr response;
  // Set when the terminal did not answer within the sale's limit: the card may have been
  // charged after all, so this is never a decline (`message` says so).
  bool unconfirmed = false;
  // What a refusal was, as the driver knows it: a decline (by the card's issuer or the
  // terminal), one for want of money on the card, or a terminal that was never reached, so
  // that nothing reads the message to tell them apart. Meaningless on a success.
  enum class DeclineKind { declined, insufficientFunds, notReached };
  DeclineKind declineKind = DeclineKind::declined;

  static inline const QString kNotConfirmed =
      QStringLiteral("The terminal did not confirm the sale in time. Check the terminal before charging again.");

  static PaymentResult success(PaymentResponse::Ptr response, QString message = {}) {
    return {.isSuccess = true, .message = std::move(message), .response = std::move(response)};
  }
  static PaymentResult failure(QString message, PaymentResponse::Ptr response = {},
                               DeclineKind kind = DeclineKind::declined) {
    return {.isSuccess = false, .message = std::move(message), .response = std::move(response), .declineKind = kind};
  }
  static PaymentResult notConfirmed() { return {.isSuccess = false, .message = kNotConfirmed, .unconfirmed = true}; }
};
