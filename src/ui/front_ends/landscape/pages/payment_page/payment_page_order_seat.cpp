#include "ui/front_ends/landscape/pages/payment_page/payment_page_order_seat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "providers/language/language_code.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

qint64 _paymentLinesLanguage() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

bool _paymentLinesShowSendTime() {
  try {
    return PosTerminalSettings::read()->state().generalSetting.order.showSendTime;
  } catch (const std::exception&) {
    return false;
  }
}

// Black at 87 % opacity, the plain text of the rows.
QColor _paymentLinesInk() { return QColor(0, 0, 0, 222); }

QString _paymentLinesNote(const QString& note) { return i18n("note") + ": " + note; }

}  // namespace

QList<PaymentPageLineRow> PaymentPageOrderDetail::rowsOf(const OrderDetail& line, const QString& orderType,
                                                         qint64 language, bool showSendTime) {
  QList<PaymentPageLineRow> rows;
  if (line.breakLine) {
    rows.append({.kind = PaymentPageLineRow::Kind::breakLine});
    return rows;
  }
  const bool sent = line.sendStatus.value_or(QString()) == QLatin1String("sent");
  PaymentPageLineRow main{.kind = PaymentPageLineRow::Kind::line, .centerOffsetFactor = 0, .sent = sent, .bold = true};
  main.left = QString::number(line.quantity);
  main.center = line.getName(language, orderType);
  main.note = line.getNoteString();
  if (showSendTime) main.sendText = line.GetDelaySendString();
  // A membership-priced line shows its bare original price; without one, its subtotal.
  const double amount = line.usingMembershipPrice && line.originalPrice ? *line.originalPrice : line.subtotalAmount;
  main.right = MathUtils::currencyFormat(amount);
  rows.append(std::move(main));

  auto sub = [&rows](QString center, int offset, bool sentLook, bool subItem) -> PaymentPageLineRow& {
    rows.append({.center = std::move(center), .centerOffsetFactor = offset, .sent = sentLook, .subItem = subItem});
    return rows.last();
  };
  auto modifiers = [&](const QList<OrderModifierDetail>& list, int level) {
    for (const OrderModifierDetail& modifier : list) {
      sub(modifier.getDetailString(language), level, false, true);
      if ((modifier.note && !modifier.note->isEmpty()) || modifier.notePrice > 0)
        sub(_paymentLinesNote(modifier.getNoteString()), level, false, false).small = true;
      for (const OrderModifierSpecialRequest& request : modifier.specialRequestList)
        sub("- " + request.getDetailString(language), level + 1, sent, true);
    }
  };
  for (const OrderSpecialRequest& request : line.specialRequestList)
    sub("- " + request.getDetailString(language), 1, sent, true);
  modifiers(line.modifierList, 1);
  for (const OrderComboDetail& combo : line.comboDetailsList) {
    sub(combo.getDetailString(language), 1, sent, false).note = combo.getNoteString();
    for (const OrderSpecialRequest& request : combo.specialRequestList)
      sub("- " + request.getDetailString(language), 2, sent, true);
    modifiers(combo.modifierList, 2);
  }
  for (const OrderPromotionDetail& promotion : line.promotionList) {
    PaymentPageLineRow& row = sub(promotion.name, 1, false, true);
    row.right = "-" + MathUtils::currencyFormat(promotion.amount);
    row.charge = true;
  }
  for (const OrderDiscount& discount : line.discountList) {
    PaymentPageLineRow& row = sub(discount.name, 1, false, true);
    row.right = "-" + MathUtils::currencyFormat(discount.amount);
    row.charge = true;
  }
  for (const OrderSurcharge& surcharge : line.surchargeList) {
    PaymentPageLineRow& row = sub(surcharge.name, 1, false, true);
    row.right = MathUtils::currencyFormat(surcharge.amount);
    row.charge = true;
  }
  return rows;
}

PaymentPageOrderDetail::PaymentPageOrderDetail(OrderDetail::Ptr line, QString orderType, QWidget* parent)
    : QWidget(parent) {
  setObjectName("PaymentPageOrderDetail_" + (line ? line->id.value_or(QString()) : QString()));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (!line) return;
  _rows = rowsOf(*line, orderType, _paymentLinesLanguage(), _paymentLinesShowSendTime());
  if (!_rows.isEmpty() && _rows.first().kind == PaymentPageLineRow::Kind::breakLine) {
    _breakLine = true;
    setFixedHeight(2);
    return;
  }
  for (const PaymentPageLineRow& row : _rows) column->addWidget(new PaymentPageOrderDetailRow(row, this));
}

void PaymentPageOrderDetail::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (_breakLine) {
    p.fillRect(rect(), Qt::black);
    return;
  }
  // The line's group ends with a thin rule, as on the taking-order list.
  p.setPen(QPen(AppTheme::color(ThemeScope::current().disabledFillColor), 1));
  p.drawLine(0, height() - 1, width(), height() - 1);
}

PaymentPageOrderDetailRow::PaymentPageOrderDetailRow(const PaymentPageLineRow& row, QWidget* parent)
    : QWidget(parent), _sent(row.sent) {
  setObjectName(row.kind == PaymentPageLineRow::Kind::line ? "PaymentPageOrderDetailRow" : "PaymentPageOrderDetailSubRow");
  const AppTheme theme = ThemeScope::current();
  const QColor text = row.sent ? AppTheme::color(PaymentPageOrderDetail::kSentText) : _paymentLinesInk();
  const QColor centerInk = row.charge ? AppTheme::color(PaymentPageOrderDetail::kChargeText) : row.small ? _paymentLinesInk() : text;
  const int pad = PaymentPageOrderDetail::kPad;
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(pad, row.subItem ? 0 : pad, pad, pad);
  line->setSpacing(0);
  auto label = [this](const QString& name, const QString& shown, const QFont& font, const QColor& color) {
    auto* l = new QLabel(shown, this);
    l->setObjectName(name);
    l->setFont(font);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A fixed colour, in the label's palette: a colour sheet on each of the hundreds of labels
    // of a long order would cost each one a polish by the style-sheet style.
    QPalette palette = l->palette();
    palette.setColor(QPalette::WindowText, color);
    l->setPalette(palette);
    return l;
  };
  const QFont plain = KitStyle::font(theme, row.small ? 10 : 14, row.bold ? QFont::Bold : QFont::Normal);
  QFont quantityFont = KitStyle::boldFont(theme, 14);
  quantityFont.setUnderline(true);
  QLabel* left = label("PaymentPageOrderDetailQuantity", row.left, row.bold ? quantityFont : plain, text);
  line->addWidget(left, 13, Qt::AlignTop);
  auto* middle = new QVBoxLayout;
  middle->setContentsMargins(row.centerOffsetFactor * 12, 0, 0, 0);
  middle->setSpacing(12);
  _center = label("PaymentPageOrderDetailText", row.center, plain, centerInk);
  middle->addWidget(_center);
  if (!row.note.isEmpty())
    middle->addWidget(label("PaymentPageOrderDetailNote", _paymentLinesNote(row.note), KitStyle::boldFont(theme, 10), text));
  if (!row.sendText.isEmpty())
    middle->addWidget(label("PaymentPageOrderDetailSendTime", row.sendText, KitStyle::boldFont(theme, 10),
                            row.sent ? AppTheme::color(PaymentPageOrderDetail::kSentText)
                                     : AppTheme::color(PaymentPageOrderDetail::kDelayText)));
  line->addLayout(middle, 59);
  line->addStretch(8);
  _right = label("PaymentPageOrderDetailAmount", row.right, row.bold ? KitStyle::boldFont(theme, 14) : plain,
                 row.charge ? AppTheme::color(PaymentPageOrderDetail::kChargeText) : text);
  _right->setAlignment(Qt::AlignRight | Qt::AlignTop);
  line->addWidget(_right, 20, Qt::AlignTop);
}

void PaymentPageOrderDetailRow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), _sent ? AppTheme::color(PaymentPageOrderDetail::kSentFill)
                           : AppTheme::color(ThemeScope::current().colorScheme.surface));
}

PaymentPageOrderSeat::PaymentPageOrderSeat(OrderSeat::Ptr seat, qint64 seatCount, QString orderType, QWidget* parent)
    : QWidget(parent) {
  setObjectName("PaymentPageOrderSeat_" + QString::number(seat ? seat->seat : 0));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  if (!seat) return;
  if (seatCount > 1) {
    _heading = new QLabel(seat->toString(), this);
    _heading->setObjectName("PaymentPageOrderSeatHeading");
    _heading->setAlignment(Qt::AlignCenter);
    _heading->setFixedHeight(hi(kHeadingHeight));
    _heading->setFont(KitStyle::font(ThemeScope::current(), 16, QFont::DemiBold));
    KitStyle::inkText(_heading, KitStyle::Ink::text);
    column->addWidget(_heading);
  }
  for (const OrderDetail::Ptr& line : seat->detailsList)
    if (line) column->addWidget(new PaymentPageOrderDetail(line, orderType, this));
}

}  // namespace landscape
