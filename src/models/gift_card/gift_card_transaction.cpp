#include "models/gift_card/gift_card_transaction.h"

#include <tuple>

#include "utils/async/clock.h"
#include "utils/record_kit.h"
#include "utils/sp_utils.h"

namespace {
Json _writeLocal(const std::optional<DateTime>& time) {
  return time ? Json(time->toLocal().toIso().toStdString()) : Json();
}

std::optional<DateTime> _readUnused(const Json&) { return std::nullopt; }

// Written only: the kit's table without a reader.
const auto& _fields() {
  using T = GiftCardTransaction;
  static const auto table = std::make_tuple(
      rec::field(&T::companyId, "companyId"), rec::field(&T::branchId, "branchId"),
      rec::field(&T::cardNumber, "cardNumber"), rec::field(&T::tranType, "tranType"),
      rec::field(&T::amt, "amt"), rec::field(&T::balance, "balance"), rec::field(&T::issueBy, "issueBy"),
      rec::field(&T::isActivated, "isActivated"),
      rec::field(&T::tranDate, "tranDate").custom(_readUnused, _writeLocal),
      rec::field(&T::issuedDate, "issuedDate").custom(_readUnused, _writeLocal),
      rec::field(&T::lastRefill, "lastRefill").custom(_readUnused, _writeLocal));
  return table;
}

}  // namespace

Json GiftCardTransaction::toJson() const { return rec::writeRecord(*this, _fields()); }

QString GiftCardTransaction::toString() const {
  return rec::recordText(*this, "GiftCardTransaction", _fields());
}

void GiftCardTransaction::_complete(qint64 type) {
  tranDate = Clock::instance().now();
  issuedDate = Clock::instance().now();
  lastRefill = Clock::instance().now();
  companyId = SpUtil::getString(QStringLiteral("companyId"));
  branchId = SpUtil::getString(QStringLiteral("branchId"));
  isActivated = true;
  tranType = type;
}
