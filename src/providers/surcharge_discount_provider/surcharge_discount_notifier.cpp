/*
 * Works out the card surcharge or cash discount for an order from the store's tips setting. The
 * adjustment type picks the branch; the result goes back to the caller with its label and is also
 * kept as the state. Each branch sets both amounts of the state, so a switch from one kind to the
 * other leaves nothing behind.
 */
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"

#include <stdexcept>

#include "extensions/double_extension.h"
#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "utils/async/providers.h"
#include "utils/number_text.h"

void SurchargeDiscountNotifier::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<SurchargeDiscountNotifier>(); });
}

std::shared_ptr<SurchargeDiscountNotifier> SurchargeDiscountNotifier::read() {
  return Providers::read<SurchargeDiscountNotifier>(providerName);
}

// Flag 0 marks the value as a percentage, which is then shown; with any other flag the label is
// the name alone. A name of spaces only counts as empty.
QString SurchargeDiscountNotifier::label(const QString& displayName, const QString& fallback, qint64 flag,
                                         double value) {
  QString text = displayName.trimmed();
  if (text.isEmpty()) text = fallback;
  if (flag == 0) text += QStringLiteral(" (") + NumberText::shortest(value) + QStringLiteral("%)");
  return text;
}

SurchargeDiscountResponse SurchargeDiscountNotifier::discountOrCharge(const Order& order) {
  // Holding the pointer keeps the tips setting alive while the other overload reads it by
  // reference.
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data) throw std::runtime_error("no store data in use");
  return discountOrCharge(order, data->tipsSetting);
}

SurchargeDiscountResponse SurchargeDiscountNotifier::discountOrCharge(const Order& order,
                                                                      const std::optional<TipsSetting>& setting) {
  // A missing setting becomes 2, which leads to the last branch; the first two can therefore use
  // `setting` without a check.
  const qint64 type = setting ? setting->paymentAdjustmentType : 2;
  SurchargeDiscountResponse response;
  if (type == 0) {
    response.displayName =
        label(setting->ccSurchargeDisplayName, QStringLiteral("Fee"), setting->ccSurchargeFlag, setting->ccSurchargeValue);
    // A non-zero flag makes the value a fixed amount, whatever the order's size. Otherwise 3 on a
    // charge amount of 50 gives 50 * 3 / 100 = 1.5.
    const double amount = setting->ccSurchargeFlag != 0 ? setting->ccSurchargeValue
                                                        : order.getChargeAmount() * setting->ccSurchargeValue / 100;
    response.amount = DoubleExtension::roundToPrecision(amount);
    setState({.cashDiscountAmount = 0, .cardSurchargeAmount = response.amount});
  } else if (type == 1) {
    response.displayName = label(setting->cashDiscountDisplayName, QStringLiteral("Discount"), setting->cashDiscountFlag,
                                 setting->cashDiscountValue);
    // The percentage is taken from the subtotal, not from the charge amount the surcharge uses: 10
    // on a subtotal of 20 gives 2. The amount is not negated.
    const double amount = setting->cashDiscountFlag != 0 ? setting->cashDiscountValue
                                                         : order.subtotalAmount * setting->cashDiscountValue / 100;
    response.amount = DoubleExtension::roundToPrecision(amount);
    setState({.cashDiscountAmount = response.amount, .cardSurchargeAmount = 0});
  } else {
    // No adjustment for this order: none of an earlier order's (or of the store's settings
    // before they changed) may go on to be charged or taken off.
    setState({.cashDiscountAmount = 0, .cardSurchargeAmount = 0});
  }
  // With no adjustment this is still the untouched default, an empty label and amount 0.
  return response;
}
