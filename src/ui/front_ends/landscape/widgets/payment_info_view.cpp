/*
 * Turns an order's amounts into a column of label and value lines. rowsOf decides which rows
 * appear and in what order, from its arguments alone; _build clears the column and creates one
 * line widget per row, adding colours, sizes and translations. A new order, new text sizes and the
 * screen watch all lead to a full _build, so no line is updated in place.
 */
#include "ui/front_ends/landscape/widgets/payment_info_view.h"

#include <QVBoxLayout>

#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/left_right_text.h"
#include "utils/math_utils.h"

namespace landscape {

PaymentInfoView::PaymentInfoView(bool showBalance, QWidget* parent)
    : PaymentInfoView(Options{.showBalance = showBalance}, parent) {}

PaymentInfoView::PaymentInfoView(Options options, QWidget* parent) : QWidget(parent), _options(std::move(options)) {
  setObjectName("PaymentInfoView");
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(12, 6, 12, 6);
  _column->setSpacing(2);
  // The store's display setting decides whether the breakdown appears, so the view follows the
  // store data as well. The column must exist before this point, because _build fills it.
  ScreenWatch::follow(this, {.holders = {DataService::providerName}}, [this] { _build(); });
  _build();
}

void PaymentInfoView::setTextSizes(int lineSize, int totalSize) {
  _options.fontSize = lineSize;
  _options.totalFontSize = totalSize;
  _build();
}

// Compares the pointers, not the contents: passing the same order object again does not rebuild
// the lines. A null order leaves the column empty.
void PaymentInfoView::setOrder(const Order::Ptr& order) {
  if (order == _order) return;
  _order = order;
  _build();
}

// Store data without a display setting also counts as false.
bool PaymentInfoView::storeDisplaysDiscount() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  return data && data->posDisplaySetting && data->posDisplaySetting->displayDiscount;
}

QList<PaymentInfoView::Row> PaymentInfoView::rowsOf(const Order& order, bool showBalance, bool displayDiscount) {
  QList<Row> rows;
  const auto money = [](double amount) { return MathUtils::currencyFormat(amount); };
  const double itemSubtotal = order.getItemSubtotalAmount();
  // The breakdown of the subtotal, only when it differs from the lines' sum (compared exactly).
  if (displayDiscount && order.subtotalAmount != itemSubtotal) {
    // With lines summing to 20, an item discount of 2 and a subtotal of 18, the rows are
    // itemSubtotal 20, itemDiscount -2, subTotal 18. The amounts taken off are positive numbers,
    // so the minus sign is added here; with a subtotal of 20 only subTotal would appear.
    rows.append({"itemSubtotal", true, money(itemSubtotal)});
    if (const double member = order.getMemberPriceDiscountAmount(); member > 0)
      rows.append({"memberDiscount", true, "-" + money(member)});
    if (const double discount = order.getNonMemberItemDiscountAmount(); discount > 0)
      rows.append({"itemDiscount", true, "-" + money(discount)});
    if (const double promotion = order.getItemPromotionAmount(); promotion > 0)
      rows.append({"itemPromotion", true, "-" + money(promotion)});
    if (const double surcharge = order.getItemSurchargeAmount(); surcharge > 0)
      rows.append({"itemSurcharge", true, money(surcharge)});
  }
  rows.append({"subTotal", true, money(order.subtotalAmount)});
  // These records are listed even at an amount of zero and keep the sign they are stored with,
  // unlike the fees below, which need an amount above 0.
  for (const OrderSurcharge& surcharge : order.surchargeList) rows.append({surcharge.name, false, money(surcharge.amount)});
  for (const OrderDiscount& discount : order.discountList) rows.append({discount.name, false, money(discount.amount)});
  if (order.serviceChargeAmount > 0)
    rows.append({"pos.orderPreview.serviceCharge", true, money(order.serviceChargeAmount)});
  if (order.gratutityAmount > 0) rows.append({"gratuity", true, money(order.gratutityAmount)});
  for (const OrderTax& tax : order.taxList) rows.append({tax.getName(), false, money(tax.amount)});
  if (order.deliveryFee > 0) rows.append({"deliveryFee", true, money(order.deliveryFee)});
  if (order.tipsAmount > 0) rows.append({"tip", true, money(order.tipsAmount)});
  // The one bold row; _build goes by that flag to pick the total's colour and size.
  rows.append({"total", true, money(order.totalAmount), true});
  if (showBalance && order.balanceAmount > 0) rows.append({"balance", true, money(order.balanceAmount)});
  for (const PaymentDetail& payment : order.paymentList)
    rows.append({payment.getPaymentName(), false, money(payment.paidAmount)});
  return rows;
}

void PaymentInfoView::_build() {
  LayoutUtils::emptyLater(_column);
  if (!_order) return;
  const QColor totalColor = _options.totalInk ? KitStyle::ink(*_options.totalInk)
                            : _options.totalColor.value_or(KitStyle::ink(ThemeScope::current(), KitStyle::Ink::primaryDark));
  const std::optional<QColor> textColor =
      _options.textInk ? std::optional<QColor>(KitStyle::ink(*_options.textInk)) : _options.textColor;
  const QList<Row> rows = rowsOf(*_order, _options.showBalance, storeDisplaysDiscount());
  for (int i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    auto* line = new PaymentInfoText(row.translated ? i18n(row.key) : row.key, row.value, row.isBold,
                                     row.isBold ? std::optional<QColor>(totalColor) : textColor,
                                     row.isBold ? _options.totalFontSize : _options.fontSize, this);
    // Translated rows are named by key, such as PaymentInfoView_total. The others use their
    // position among all rows: a first surcharge right after subTotal is row1, but row3 when two
    // breakdown rows come before subTotal.
    line->setObjectName(QString("PaymentInfoView_%1").arg(row.translated ? row.key : QString("row%1").arg(i)));
    _column->addWidget(line);
  }
}

}  // namespace landscape
