/*
 * Picks the tips to offer for an order, as percentages or as amounts. A setting first looks for a
 * specific suggestion that applies to the order type and passes the question on to it; without one
 * it uses its own four general values. Either way the four slots go through one helper that
 * filters and sorts them, so a position in the result need not match the number of the slot the
 * value came from.
 */
#include "models/setting/tips_setting.h"

#include <algorithm>

#include "models/setting/order_type_lookup.h"
#include "utils/record_kit.h"

POS_IDENTITY_RECORD_FIELDS(SpecificTipSuggestion, POS_FIELD(id).required(),
                           POS_FIELD(specificTipId).required(), POS_FIELD(orderTypeIds),
                           POS_FIELD(tip1Perc), POS_FIELD(tip2Perc), POS_FIELD(tip3Perc),
                           POS_FIELD(tip4Perc), POS_FIELD(tip1Amt), POS_FIELD(tip2Amt),
                           POS_FIELD(tip3Amt), POS_FIELD(tip4Amt), POS_FIELD(defaultTipPercIndex),
                           POS_FIELD(defaultTipAmtIndex))

POS_RECORD_FIELDS(TipsSetting, POS_FIELD(id), POS_FIELD(branchId), POS_FIELD(companyId),
                  POS_FIELD(tipsThreshold), POS_FIELD(isTipBeforeTax),
                  POS_FIELD(isTipAfterOrderDiscount), POS_FIELD(tip1Perc), POS_FIELD(tip2Perc),
                  POS_FIELD(tip3Perc), POS_FIELD(tip4Perc), POS_FIELD(tip1Amt), POS_FIELD(tip2Amt),
                  POS_FIELD(tip3Amt), POS_FIELD(tip4Amt), POS_FIELD(creditCardTipRate),
                  POS_FIELD(serviceChargeCondition), POS_FIELD(serviceChargePercentage),
                  POS_FIELD(gratutityCondition), POS_FIELD(gratutityPercentage),
                  POS_FIELD(paymentAdjustmentType), POS_FIELD(ccSurchargeDisplayName),
                  POS_FIELD(cashDiscountDisplayName), POS_FIELD(ccSurchargeValue),
                  POS_FIELD(ccSurchargeFlag), POS_FIELD(cashDiscountValue),
                  POS_FIELD(cashDiscountFlag), POS_FIELD(ccSurchargeDisplayOnly),
                  POS_FIELD(branchIds), POS_FIELD(specificTipSuggestionList),
                  POS_FIELD(defaultTipPercIndex), POS_FIELD(defaultTipAmtIndex))

namespace {

// Takes optionals so that the unset slots of a suggestion and the plain numbers of a setting can
// share it. For example 18, unset, 0, 15 gives 15, 18.
QList<double> _sortedAboveZero(std::initializer_list<std::optional<double>> values) {
  // One allocation, never grown; none for a list that stays empty, which then compares with
  // other empty lists without touching storage.
  qsizetype count = 0;
  // This test must stay the same as the one in the filling loop, or the reserved size no longer
  // fits what is appended.
  for (const std::optional<double>& value : values) count += (value && *value > 0) ? 1 : 0;
  QList<double> out;
  if (count > 0) out.reserve(count);
  for (const std::optional<double>& value : values) {
    if (value && *value > 0) out.append(*value);  // NaN is not above 0
  }
  // Sorting needs a consistent order, which a NaN would break, so the filter has to run first.
  std::sort(out.begin(), out.end());
  return out;
}

// The first match wins, so the order of the list decides when two entries name the same order
// type. Null entries are skipped.
std::shared_ptr<SpecificTipSuggestion> _suggestionFor(
    const ReadOnlyList<std::shared_ptr<SpecificTipSuggestion>>& list, const QString& orderType) {
  for (const auto& suggestion : list) {
    if (suggestion && suggestion->containsOrderType(orderType)) return suggestion;
  }
  return nullptr;
}

}  // namespace

QList<double> SpecificTipSuggestion::getPercentTipsList() const {
  return _sortedAboveZero({tip1Perc, tip2Perc, tip3Perc, tip4Perc});
}

QList<double> SpecificTipSuggestion::getAmountTipsList() const {
  return _sortedAboveZero({tip1Amt, tip2Amt, tip3Amt, tip4Amt});
}

bool SpecificTipSuggestion::containsOrderType(const QString& orderType) const {
  // The empty text is settled before the lookup, so its 0 does not depend on what the lookup makes
  // of it. With orderTypeIds 0 and 2, an order without a type matches and an unknown type, as -1,
  // does not.
  const qint64 id = orderType.isEmpty() ? 0 : OrderTypeLookup::idOrNone(orderType).value_or(-1);
  return orderTypeIds.contains(id);
}

QList<double> TipsSetting::getPercentTipsList(const QString& orderType) const {
  // An applying entry with only amounts set gives an empty percentage list here, even if the
  // general percentages are 15, 18 and 20.
  if (const auto suggestion = _suggestionFor(specificTipSuggestionList, orderType)) {
    return suggestion->getPercentTipsList();
  }
  return _sortedAboveZero({tip1Perc, tip2Perc, tip3Perc, tip4Perc});
}

QList<double> TipsSetting::getAmountTipsList(const QString& orderType) const {
  if (const auto suggestion = _suggestionFor(specificTipSuggestionList, orderType)) {
    return suggestion->getAmountTipsList();
  }
  // These are plain numbers, so a general tip left at 0.0 counts as set and is dropped by its
  // value instead.
  return _sortedAboveZero({tip1Amt, tip2Amt, tip3Amt, tip4Amt});
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<std::shared_ptr<SpecificTipSuggestion>>);
POS_FIELD_KIND_DEFINE(std::optional<TipsSetting>);
