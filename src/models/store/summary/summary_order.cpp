#include "models/store/summary/summary_order.h"

#include "utils/record_kit.h"

namespace {

// A map whose values must all be numbers; they are kept as real numbers.
std::optional<Json> _readAmounts(const Json& value) {
  if (!value.is_object()) rec::typeError("an object", value);
  Json out = Json::object();
  for (const auto& [key, amount] : value.items()) {
    if (!amount.is_number()) {
      try {
        rec::typeError("a number", amount);
      } catch (RecordError& e) {
        e.prepend(key);
        throw;
      }
    }
    out[key] = amount.get<double>();
  }
  return out;
}

Json _writeAmounts(const std::optional<Json>& value) { return value ? *value : Json(); }

}  // namespace

POS_IDENTITY_RECORD_FIELDS(SummaryOrder,
  POS_FIELD(orderNumber), POS_FIELD(server), POS_FIELD(orderType), POS_FIELD(orderStatus),
  POS_FIELD(payments), POS_FIELD(tableName), POS_FIELD(terminal), POS_FIELD(orderTime),
  POS_FIELD(subtotal), POS_FIELD(tax), POS_FIELD(tip), POS_FIELD(discount), POS_FIELD(surcharge),
  POS_FIELD(total), POS_FIELD(paid), POS_FIELD(amountDue), POS_FIELD(orders), POS_FIELD(guestNum),
  POS_FIELD(id), POS_FIELD(platform), POS_FIELD(paymentsDic).custom(_readAmounts, _writeAmounts))

double SummaryOrder::getCashTotal() const {
  if (!paymentsDic || !paymentsDic->is_object()) return 0;
  const auto it = paymentsDic->find("cash");
  return it != paymentsDic->end() && it->is_number() ? it->get<double>() : 0;
}

double SummaryOrder::getCreditTotal() const {
  if (paymentsDic && paymentsDic->is_object()) {
    const auto it = paymentsDic->find("credit");
    if (it != paymentsDic->end() && it->is_number()) return it->get<double>();
  }
  return payments && *payments == QList<QString>{QStringLiteral("credit")} ? total.value_or(0) : 0;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<QList<std::shared_ptr<SummaryOrder>>>);
