#include "models/dto/spin/spin_request.h"

#include <tuple>

#include "utils/math_utils.h"
#include "utils/record_kit.h"

namespace {

// A row for a member that may be declared in a base class.
template <class R, class Owner, class T>
constexpr rec::Field<R, T> _field(T Owner::*member, const char* key) {
  return rec::Field<R, T>{static_cast<T R::*>(member), key, key};
}

template <class R>
auto _baseFields() {
  return std::make_tuple(_field<R>(&R::tpn, "tpn"));
}
template <class R>
auto _inquiryFields() {
  return std::tuple_cat(_baseFields<R>(), std::make_tuple(_field<R>(&R::paymentType, "paymentType"),
                                                          _field<R>(&R::referenceNumber, "referenceNumber")));
}
template <class R>
auto _followUpFields() {
  return std::tuple_cat(_inquiryFields<R>(), std::make_tuple(_field<R>(&R::amount, "amount"),
                                                             _field<R>(&R::requestSignature, "requestSignature")));
}

}  // namespace

Json SPinBaseRequest::toJson() const {
  static const auto table = _baseFields<SPinBaseRequest>();
  return rec::writeRecord(*this, table);
}

Json SPinInquiryRequest::toJson() const {
  static const auto table = _inquiryFields<SPinInquiryRequest>();
  return rec::writeRecord(*this, table);
}

Json SPinFollowUpRequest::toJson() const {
  static const auto table = _followUpFields<SPinFollowUpRequest>();
  return rec::writeRecord(*this, table);
}

Json SPinSaleRequest::toJson() const {
  static const auto table =
      std::tuple_cat(_followUpFields<SPinSaleRequest>(), std::make_tuple(_field<SPinSaleRequest>(&SPinSaleRequest::tip, "tip")));
  return rec::writeRecord(*this, table);
}

QString SPinFollowUpRequest::centsText(double dollars) {
  QString digits;
  for (const QChar c : MathUtils::currencyFormat(dollars)) {
    if (c >= u'0' && c <= u'9') digits += c;
  }
  return digits;
}
