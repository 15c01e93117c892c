/*
 * Turns an order into a two-column grid of translated names and money amounts. rowsOf() decides
 * which rows exist and in what order, without touching the widget, and _build() throws the old
 * labels out and makes new ones from that list. A new order, new text sizes and the screen watch
 * all end in _build(), so the labels hold no state of their own.
 */
#include "ui/general/landscape_pos/widgets/payment_info_view.h"

#include <QGridLayout>
#include <QLabel>
#include <cmath>

#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"
#include "ui/runtime/layout_utils.h"

namespace landscape {

PaymentInfoView::PaymentInfoView(bool showBalance, QWidget* parent) : QWidget(parent), _showBalance(showBalance) {
  setObjectName("PaymentInfoView");
  _grid = new QGridLayout(this);
  _grid->setContentsMargins(12, 6, 12, 6);
  _grid->setHorizontalSpacing(8);
  _grid->setVerticalSpacing(2);
  ScreenWatch::follow(this, {}, [this] { _build(); });
  // No order is set yet, so this first build leaves the grid empty until setOrder() brings one.
  _build();
}

void PaymentInfoView::setTextSizes(int lineSize, int totalSize) {
  _lineSize = lineSize;
  _totalSize = totalSize;
  _build();
}

void PaymentInfoView::setOrder(const Order::Ptr& order) {
  // Compares the pointers, not the contents: handing in the same object again draws nothing new.
  if (order == _order) return;
  _order = order;
  _build();
}

QList<std::pair<QString, QString>> PaymentInfoView::rowsOf(const Order& order, bool showBalance) {
  QList<std::pair<QString, QString>> rows;
  rows.append({QStringLiteral("subtotal"), MathUtils::currencyFormat(order.subtotalAmount)});
  // A discount is shown as negative whichever sign it is stored with: 5 and -5 both give the text
  // for -5.
  if (order.totalDiscountAmount != 0)
    rows.append({QStringLiteral("discount"), MathUtils::currencyFormat(-std::abs(order.totalDiscountAmount))});
  // An absent surcharge and one of zero are both left out, whereas tax below is listed even at
  // zero.
  if (order.totalSurchargeAmount && *order.totalSurchargeAmount != 0)
    rows.append({QStringLiteral("surcharge"), MathUtils::currencyFormat(*order.totalSurchargeAmount)});
  rows.append({QStringLiteral("tax"), MathUtils::currencyFormat(order.totalTaxAmount)});
  if (order.tipsAmount != 0) rows.append({QStringLiteral("tips"), MathUtils::currencyFormat(order.tipsAmount)});
  rows.append({QStringLiteral("total"), MathUtils::currencyFormat(order.totalAmount)});
  if (showBalance) rows.append({QStringLiteral("balance"), MathUtils::currencyFormat(order.balanceAmount)});
  return rows;
}

void PaymentInfoView::_build() {
  // Emptying comes before the null check, so setting a null order clears the rows of the previous
  // one.
  LayoutUtils::emptyLater(_grid);
  if (!_order) return;
  const AppTheme theme = ThemeScope::current();
  const auto rows = rowsOf(*_order, _showBalance);
  for (int r = 0; r < rows.size(); ++r) {
    // The key serves as translation key, as part of the object names and as the mark of the bold
    // line, so renaming "total" in rowsOf() alone would lose the larger bold font.
    const bool total = rows[r].first == QLatin1String("total");
    const QFont font = KitStyle::font(theme, total ? _totalSize : _lineSize, total ? QFont::Bold : QFont::Normal);
    auto* name = new QLabel(i18n(rows[r].first), this);
    name->setObjectName("PaymentInfoView_" + rows[r].first);
    name->setFont(font);
    KitStyle::inkText(name, total ? KitStyle::Ink::text : KitStyle::Ink::secondaryText);
    auto* amount = new QLabel(rows[r].second, this);
    amount->setObjectName("PaymentInfoView_" + rows[r].first + "Amount");
    amount->setFont(font);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    KitStyle::inkText(amount, KitStyle::Ink::text);
    _grid->addWidget(name, r, 0);
    _grid->addWidget(amount, r, 1);
  }
}

}  // namespace landscape
