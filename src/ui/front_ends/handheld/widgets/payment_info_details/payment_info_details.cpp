/*
 * Shows an order's totals as a column of label and amount rows on a rounded card. The static
 * lines() turns an order into keyed, formatted rows, and _build() makes widgets of them. An order
 * passed in is kept as a member and used for each build; without one, the order is read anew from
 * TakingOrder. The constructor hands _build() to ScreenWatch and then runs it once itself, so
 * _build() has to cope with rows left from an earlier run.
 */
#include "ui/front_ends/handheld/widgets/payment_info_details/payment_info_details.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "providers/order_provider/taking_order.h"
#include "ui/runtime/layout_utils.h"
#include "ui/front_ends/handheld/widgets/handpos_units.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace handpos {

PaymentInfoDetailRow::PaymentInfoDetailRow(const QString& key, const QString& label, const QString& amount,
                                           double size, double scale, QWidget* parent)
    : QWidget(parent) {
  // The key names three objects: for the tip row, PaymentInfoDetails_tip and the same name with
  // Label and Amount added.
  setObjectName(key);
  const QFont font = KitStyle::boldFont(ThemeScope::current(), pt(size * scale));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  _label = new QLabel(label, this);
  _label->setObjectName(key + "Label");
  _label->setFont(font);
  KitStyle::inkText(_label, KitStyle::Ink::primaryDark);
  _amount = new QLabel(amount, this);
  _amount->setObjectName(key + "Amount");
  _amount->setFont(font);
  _amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  KitStyle::inkText(_amount, KitStyle::Ink::primaryDark);
  row->addWidget(_label);
  row->addStretch();
  row->addWidget(_amount);
}

QString PaymentInfoDetailRow::label() const { return _label->text(); }
QString PaymentInfoDetailRow::amount() const { return _amount->text(); }

PaymentInfoDetails::PaymentInfoDetails(std::optional<Order> order, double scale, QWidget* parent)
    : QWidget(parent), _order(std::move(order)), _scale(scale) {
  setObjectName("PaymentInfoDetails");
  ScreenFollows follows;
  // An order passed in stays fixed, so the holder is followed only when there is none.
  if (!_order) follows.holders = {TakingOrder::providerName};
  ScreenWatch::follow(this, follows, [this] { _build(); }, [this] { update(); });
  _build();
}

// An unset surcharge counts as 0, and tips and gratuity share one row: 3 and 2 give a tip of 5.
QList<PaymentInfoDetails::Line> PaymentInfoDetails::lines(const Order& o) {
  QList<Line> out{
      {"discount", "-" + MathUtils::currencyFormat(o.totalDiscountAmount), 10},
      {"serviceFee", MathUtils::currencyFormat(o.serviceChargeAmount), 10},
      {"subTotal", MathUtils::currencyFormat(o.preDiscountSubtotalAmount), 10},
      {"surcharge", MathUtils::currencyFormat(o.totalSurchargeAmount.value_or(0)), 10},
      {"tax", MathUtils::currencyFormat(o.totalTaxAmount), 10},
      {"tip", MathUtils::currencyFormat(o.tipsAmount + o.gratutityAmount), 10},
  };
  // A balance of 0 or less adds no row, leaving seven rows instead of eight.
  if (o.balanceAmount > 0) out.append({"balance", MathUtils::currencyFormat(o.balanceAmount), 13});
  out.append({"total", MathUtils::currencyFormat(o.totalAmount), 13});
  return out;
}

void PaymentInfoDetails::_build() {
  // A widget takes a new layout only once the old one is gone. Deleting a layout does not delete
  // its widgets, so it is emptied first.
  if (QLayout* old = layout()) {
    LayoutUtils::emptyLater(old);
    delete old;
  }
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(pw(12), ph(8), pw(12), ph(8));
  column->setSpacing(ph(2));
  // Declared outside the branch so that the order stays held while the raw pointer below is in
  // use.
  Order::Ptr onScreen;
  if (!_order) {
    const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
    onScreen = holder ? holder->state() : nullptr;
  }
  const Order* order = _order ? &*_order : onScreen.get();
  if (!order) return;
  // Keeps the total from getting a second divider when the balance already has one.
  bool ruled = false;
  for (const Line& line : lines(*order)) {
    // The rule sits above the balance, or above the total when no balance shows.
    if (!ruled && (line.key == QLatin1String("balance") || line.key == QLatin1String("total"))) {
      column->addWidget(KitStyle::divider(Qt::Horizontal, this));
      ruled = true;
    }
    column->addWidget(new PaymentInfoDetailRow("PaymentInfoDetails_" + line.key, i18n(line.key), line.amount, line.size,
                                               _scale, this));
  }
  column->addStretch();
}

void PaymentInfoDetails::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), pr(8), pr(8));
  painter.fillPath(path, KitStyle::ink(KitStyle::Ink::cardFill));
}

}  // namespace handpos
