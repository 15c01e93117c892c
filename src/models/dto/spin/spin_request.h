#pragma once

#include <QString>
#include <optional>

#include "utils/json.h"

// SPIn requests to the back-end's "/spin/v1/" operations. Each class adds fields to its base
// and writes its base's keys first; the payment layer sets the fields after creating them, and
// a field nobody set goes out as null.

// Settle ("payment/settle").
struct SPinBaseRequest {
  std::optional<QString> tpn;  // the terminal's TPN
  Json toJson() const;
};

// Never sent by itself.
struct SPinInquiryRequest : SPinBaseRequest {
  std::optional<QString> paymentType = QStringLiteral("Credit");
  std::optional<QString> referenceNumber;  // the request's ecrRefNum
  Json toJson() const;
};

// Void ("payment/void", amount 0) and refund ("payment/return").
struct SPinFollowUpRequest : SPinInquiryRequest {
  std::optional<QString> amount;  // whole cents as digits, see centsText
  bool requestSignature = false;
  Json toJson() const;

  // Dollars as the digits of whole cents: 3.05 -> "305", 1000 -> "100000", 0 -> "000".
  static QString centsText(double dollars);
};

// Sale ("payment/sale") and tip adjustment ("payment/adjust", amount 0).
struct SPinSaleRequest : SPinFollowUpRequest {
  std::optional<QString> tip;  // whole cents as digits
  Json toJson() const;
};
