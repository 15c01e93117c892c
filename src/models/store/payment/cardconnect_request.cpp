#include "models/store/payment/cardconnect_request.h"

#include <tuple>

#include "utils/record_kit.h"

namespace {

const auto& _fields() {
  using T = CardconnectRequest;
  static const auto table = std::make_tuple(
      rec::field(&T::amount, "amount"), rec::field(&T::dateTime, "dateTime"), rec::field(&T::hsn, "hsn"),
      rec::field(&T::merchantID, "merchantID"), rec::field(&T::transactionID, "transactionID"));
  return table;
}

}  // namespace

CardconnectRequest CardconnectRequest::capture(double totalAmount, const std::optional<QString>& refNum) {
  return CardconnectRequest{.amount = totalAmount,
                            .transactionID = refNum && !refNum->isEmpty() ? *refNum : QStringLiteral("0")};
}

CardconnectRequest CardconnectRequest::voidOf(const QString& posReferenceNumber) {
  return CardconnectRequest{.transactionID = posReferenceNumber};
}

Json CardconnectRequest::toJson() const { return rec::writeRecord(*this, _fields()); }
