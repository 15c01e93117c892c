#pragma once

#include <QString>
#include <optional>

#include "models/store/payment/payment_response.h"
#include "utils/record.h"

// What the card-payment service hands to the kiosk, tablet and customer-screen payment pages.
// Equal when the flag and message are equal and both hold the same response object.
struct PaymentProcessResult {
  bool isSuccess = false;
  std::optional<QString> message;
  PaymentResponse::Ptr data;
  // The terminal did not confirm the sale (a time-out, a dropped link, a driver's exception after
  // the request left): the card may have been charged, so no new sale of the order starts.
  bool unconfirmed = false;
  POS_RECORD(PaymentProcessResult)
};
