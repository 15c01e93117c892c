#include "models/order/order_seat.h"

#include <tuple>

#include "utils/record_kit.h"

namespace {
// The seat's label replaces the generic text form, so the table is used without the
// record macros.
const auto& _seatFields() {
  static const auto table = std::make_tuple(
      rec::field(&OrderSeat::seat, "seat"), rec::field(&OrderSeat::name, "name"),
      rec::field(&OrderSeat::updateTime, "updateTime"),
      rec::field(&OrderSeat::detailsList, "detailsList"));
  return table;
}
}  // namespace

OrderSeat::Ptr OrderSeat::fromJson(const JsonView& json) {
  auto seat = std::make_shared<OrderSeat>();
  rec::readFields(json, *seat, _seatFields());
  return seat;
}

OrderSeat::Ptr OrderSeat::fromJson(const Json& json) {
  auto seat = std::make_shared<OrderSeat>();
  rec::readFields(json, *seat, _seatFields());
  return seat;
}

Json OrderSeat::toJson() const { return rec::writeRecord(*this, _seatFields()); }

void OrderSeat::appendJson(rec::TextOut& out) const { rec::appendRecordText(out, *this, _seatFields()); }

QString OrderSeat::toString() const {
  if (seat < 1) return QStringLiteral("Shared");
  QString text = QStringLiteral("Seat ") + QString::number(seat);
  if (name && !name->isEmpty()) text += QStringLiteral(" - ") + *name;
  return text;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<OrderSeat>>);
