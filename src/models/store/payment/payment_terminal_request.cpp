#include "models/store/payment/payment_terminal_request.h"

#include <tuple>

#include "utils/record_kit.h"

namespace {

const auto& _requestFields() {
  using T = PaymentTerminalRequest;
  static const auto table = std::make_tuple(
      rec::field(&T::hsn, "hsn"), rec::field(&T::tip, "tip"), rec::field(&T::amount, "amount"),
      rec::field(&T::terminalIP, "terminalIP"), rec::field(&T::terminalPort, "terminalPort"),
      rec::field(&T::ecrRefNum, "ecrRefNum"), rec::field(&T::transactionNum, "transactionNum"),
      rec::field(&T::ebtType, "ebtType"), rec::field(&T::requestTip, "requestTip"),
      rec::field(&T::requestSignature, "requestSignature"), rec::field(&T::invoiceNumber, "invoiceNumber"));
  return table;
}

}  // namespace

Json PaymentTerminalRequest::toJson() const { return rec::writeRecord(*this, _requestFields()); }

bool PaymentTerminalRequest::hasValidEbtType() const {
  if (!ebtType) return false;
  const QString type = ebtType->toLower();
  return type == QStringLiteral("food") || type == QStringLiteral("cash");
}
