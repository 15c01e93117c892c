/*
 * Works out the cash total in integer cents; the discount and each tax on it become cents on their
 * own before they are subtracted.
 */
#include "models/order/cash_price.h"

#include <algorithm>

#include "extensions/double_extension.h"
#include "models/order/order.h"
#include "models/setting/tips_setting.h"

qint64 CashPrice::discountedTotalCents(const Order& order, const TipsSetting& tips) {
  using DoubleExtension::toCents;
  const qint64 discount = tips.cashDiscountFlag == 0 ? toCents(tips.cashDiscountValue / 100.0 * order.subtotalAmount)
                                                     : toCents(tips.cashDiscountValue);
  qint64 taxes = 0;
  for (const OrderTax& tax : order.taxList) {
    if (tax.name.value_or(QString()) == QLatin1String("Service Tax")) continue;
    // The first division by 100 turns cents into dollars, the second applies the per cent: rate 10
    // on 200 cents gives 0.20 dollars, so 20 cents.
    taxes += toCents(tax.taxRate * double(discount) / 100.0 / 100.0);
  }
  return std::max<qint64>(toCents(order.totalAmount) - discount - taxes, 0);
}
