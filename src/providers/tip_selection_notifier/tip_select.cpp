#include "providers/tip_selection_notifier/tip_select.h"

#include "extensions/double_extension.h"
#include "models/setting/order_type_lookup.h"
#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "utils/async/providers.h"
#include "utils/number_text.h"

namespace {

// One slot of a setting: its number (from 1) and its value, when it has one.
struct Slot {
  qint64 number;
  std::optional<double> value;
};

const TipsSetting& _storeTipsSetting(std::shared_ptr<const Data>& keep) {
  keep = DataService::storeData();
  if (!keep) throw TipSelectError("no store data in use");
  if (!keep->tipsSetting) throw TipSelectError("the store data has no tips setting");
  return *keep->tipsSetting;
}

// Percentages of the amount for the slots whose percentage is above 0.
QList<TipSelection> _percentages(const QList<Slot>& candidates, std::optional<qint64> defaultIndex, double amount) {
  QList<TipSelection> out;
  for (const Slot& slot : candidates) {
    if (!slot.value || !(*slot.value > 0)) continue;
    out.append(TipSelection{.percentage = *slot.value,
                            .tip = *slot.value / 100 * amount,
                            .isDefault = defaultIndex == slot.number});
  }
  return out;
}

// The fixed amounts of the slots that have one.
QList<TipSelection> _amounts(const QList<Slot>& candidates, std::optional<qint64> defaultIndex) {
  QList<TipSelection> out;
  for (const Slot& slot : candidates) {
    if (!slot.value) continue;
    out.append(TipSelection{.percentage = std::nullopt, .tip = *slot.value, .isDefault = defaultIndex == slot.number});
  }
  return out;
}

// Numbers the choices after leaving slots out and rounds each tip to cents.
QList<TipSelection> _finish(QList<TipSelection> choices) {
  for (qsizetype i = 0; i < choices.size(); ++i) {
    choices[i].index = i;
    choices[i].tip = DoubleExtension::roundToPrecision(choices[i].tip);
  }
  return choices;
}

// NaN is below every threshold.
bool _reaches(double amount, double threshold) { return amount >= threshold; }

// The id under which the suggestions list an order type: 0 for the empty text, 1 to 6 for the
// six order types; none for any other text, which no suggestion matches.
std::optional<qint64> _orderTypeId(const QString& orderType) {
  if (orderType.isEmpty()) return 0;
  return OrderTypeLookup::idOrNone(orderType);
}

}  // namespace

QString TipSelection::toString() const {
  return QStringLiteral("TipSelection(percentage: %1, tip: %2, index: %3, isDefault: %4)")
      .arg(percentage ? NumberText::shortest(*percentage) : QStringLiteral("null"), NumberText::shortest(tip))
      .arg(index)
      .arg(isDefault ? QStringLiteral("true") : QStringLiteral("false"));
}

void TipSelect::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<TipSelect>(forCurrentOrder()); },
                    ProviderLifetime::autoDispose);
}

std::shared_ptr<TipSelect> TipSelect::read() { return Providers::read<TipSelect>(providerName); }

QList<TipSelection> TipSelect::forCurrentOrder() {
  Order::Ptr order;
  try {
    order = TakingOrder::read()->state();
  } catch (const std::logic_error&) {
    // no order state in this program
  }
  if (!order) {
    try {
      const Order::Ptr& held = OrderService::read()->state();
      // The order service's initial state stands for "no order".
      if (!held->id.isEmpty()) order = held;
    } catch (const std::logic_error&) {
      // no order service in this program
    }
  }
  if (!order) throw TipSelectError("no current order to suggest tips for");
  return getTipsSuggestion(order->orderType, order->tipSuggestionBaseAmount());
}

QList<TipSelection> TipSelect::getTipsSuggestion(const std::optional<QString>& orderType, double amount) {
  std::shared_ptr<const Data> keep;
  return suggest(_storeTipsSetting(keep), orderType, amount);
}

std::optional<QList<TipSelection>> TipSelect::getTipsSuggestionByOrderType(const std::optional<QString>& orderType,
                                                                           double amount) {
  std::shared_ptr<const Data> keep;
  return suggestByOrderType(_storeTipsSetting(keep), orderType, amount);
}

QList<TipSelection> TipSelect::suggest(const TipsSetting& s, const std::optional<QString>& orderType, double amount) {
  if (orderType) {
    if (std::optional<QList<TipSelection>> own = suggestByOrderType(s, orderType, amount)) return *own;
  }
  if (_reaches(amount, s.tipsThreshold)) {
    return _finish(_percentages({{1, s.tip1Perc}, {2, s.tip2Perc}, {3, s.tip3Perc}, {4, s.tip4Perc}},
                                s.defaultTipPercIndex, amount));
  }
  return _finish(_amounts({{1, s.tip1Amt}, {2, s.tip2Amt}, {3, s.tip3Amt}, {4, s.tip4Amt}}, s.defaultTipAmtIndex));
}

std::optional<QList<TipSelection>> TipSelect::suggestByOrderType(const TipsSetting& s,
                                                                 const std::optional<QString>& orderType,
                                                                 double amount) {
  if (!orderType || s.specificTipSuggestionList.isEmpty()) return std::nullopt;
  const std::optional<qint64> id = _orderTypeId(*orderType);
  if (!id) return std::nullopt;
  std::shared_ptr<SpecificTipSuggestion> own;
  for (const auto& suggestion : s.specificTipSuggestionList) {
    if (suggestion && suggestion->orderTypeIds.contains(*id)) {
      own = suggestion;
      break;
    }
  }
  if (!own) return std::nullopt;
  if (_reaches(amount, s.tipsThreshold)) {
    return _finish(_percentages({{1, own->tip1Perc}, {2, own->tip2Perc}, {3, own->tip3Perc}, {4, own->tip4Perc}},
                                own->defaultTipPercIndex, amount));
  }
  return _finish(_amounts({{1, own->tip1Amt}, {2, own->tip2Amt}, {3, own->tip3Amt}, {4, own->tip4Amt}},
                          own->defaultTipAmtIndex));
}
