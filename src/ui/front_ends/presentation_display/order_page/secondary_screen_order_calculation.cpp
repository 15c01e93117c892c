#include "ui/front_ends/presentation_display/order_page/secondary_screen_order_calculation.h"

#include <QGridLayout>
#include <QLabel>

#include "services/theme_service/theme_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_themed.h"
#include "utils/math_utils.h"

namespace presentation {

namespace {
constexpr int kWidth = 560;
QString _money(double amount) { return MathUtils::currencyFormat(amount); }
QString _off(double amount) { return "-" + MathUtils::currencyFormat(amount); }
}  // namespace

QList<SecondaryScreenOrderCalculation::Row> SecondaryScreenOrderCalculation::rows(const SecondaryScreenData& data) {
  QList<Row> out;
  if (!data.order) return out;
  const Order& order = *data.order;
  if (data.displayDiscountBeforeSubtotal) {
    out.append({i18n("itemSubtotal"), _money(order.preDiscountSubtotalAmount)});
    if (const double member = order.getMemberPriceDiscountAmount(); member > 0) out.append({i18n("memberDiscount"), _off(member)});
    if (const double item = order.getNonMemberItemDiscountAmount(); item > 0) out.append({i18n("itemDiscount"), _off(item)});
    if (const double surcharge = order.getItemSurchargeAmount(); surcharge > 0)
      out.append({i18n("itemSurcharge"), _money(surcharge)});
  }
  for (const OrderDiscount& discount : order.discountList) out.append({discount.name, _off(discount.amount)});
  for (const OrderPromotionDetail& promotion : order.promotionList) out.append({promotion.name, _off(promotion.amount)});
  for (const OrderSurcharge& surcharge : order.surchargeList) out.append({surcharge.name, _money(surcharge.amount)});
  if (order.serviceChargeAmount > 0) out.append({i18n("pos.orderHistoryPage.serviceFee"), _money(order.serviceChargeAmount)});
  if (order.gratutityAmount > 0) out.append({i18n("gratuity"), _money(order.gratutityAmount)});
  for (const OrderTax& tax : order.taxList) out.append({tax.name.value_or(QString()), _money(tax.amount)});
  if (order.deliveryFee > 0) out.append({i18n("pos.orderHistoryPage.deliveryFee"), _money(order.deliveryFee)});
  if (order.tipsAmount > 0) out.append({i18n("pos.orderHistoryPage.tips"), _money(order.tipsAmount)});
  out.append({i18n("pos.orderHistoryPage.total"), _money(order.totalAmount), true});
  return out;
}

SecondaryScreenOrderCalculation::SecondaryScreenOrderCalculation(const SecondaryScreenData& data, QWidget* parent)
    : QWidget(parent) {
  setObjectName("SecondaryScreenOrderCalculation");
  const AppTheme theme = ThemeUtils::getPosTheme(data.themeColor);
  setFixedWidth(wi(kWidth));
  KitStyle::frame(this, {.fillColour = KitStyle::inkOf(theme, KitStyle::Ink::primaryLight)});
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(wi(20), hi(10), wi(20), hi(10));
  grid->setHorizontalSpacing(wi(12));
  grid->setVerticalSpacing(hi(4));
  int at = 0;
  for (const Row& row : rows(data)) {
    const QFont font = row.total ? KitStyle::boldFont(theme, spi(26)) : KitStyle::font(theme, spi(18));
    const QColor ink = AppTheme::color(row.total ? theme.primaryColorDark : theme.textColor);
    auto* label = new QLabel(row.label, this);
    label->setObjectName(row.total ? "SecondaryScreenOrderCalculationTotalLabel" : "SecondaryScreenOrderCalculationLabel");
    label->setFont(font);
    KitStyle::inkText(label, ink);
    auto* amount = new QLabel(row.amount, this);
    amount->setObjectName(row.total ? "SecondaryScreenOrderCalculationTotalAmount" : "SecondaryScreenOrderCalculationAmount");
    amount->setFont(font);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    KitStyle::inkText(amount, ink);
    grid->addWidget(label, at, 0);
    grid->addWidget(amount, at, 1);
    ++at;
  }
  grid->setColumnStretch(0, 1);
}

}  // namespace presentation
