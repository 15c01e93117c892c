#pragma once

#include <QString>
#include <optional>

#include "utils/json.h"

class CodepayKey;

// A request to the CodePay cloud (void "cancel", "tip-adjustment", "batch-close"). The payment
// layer fills it, signs it last (applySignature) and posts its JSON form; a field nobody set
// goes out as null.
struct CodepayRequest {
  std::optional<QString> sign;  // Base64 RSA-SHA256 signature, set by applySignature
  std::optional<QString> app_id;
  std::optional<QString> merchant_order_no;
  std::optional<QString> trans_no;
  std::optional<double> trans_amount;
  std::optional<double> tip_amount;
  std::optional<double> order_amount;
  std::optional<double> surcharge_amount;
  std::optional<double> sales_tax_amount;
  std::optional<double> service_charge_amount;
  std::optional<QString> merchant_no;
  std::optional<QString> store_no;

  Json toJson() const;

  // The signed text: the numbers and the non-empty texts (never "sign"), sorted by key,
  // joined as key=value with "&"; numbers in their shortest form, whole ones with ".0".
  QString signingText() const;
  // Signs signingText() with the key and sets `sign`. Throws CodepayKeyError when signing fails.
  void applySignature(const CodepayKey& key);

  // A new order number for a void: the present time in microseconds written in lower-case
  // hexadecimal without its first digit, 12 characters (characters 2 to 13).
  static QString newMerchantOrderNo();
  // The merchant number stored in a transaction's additional info: the text after its last "=".
  static QString merchantNoFrom(const QString& additionalInfo);
};
