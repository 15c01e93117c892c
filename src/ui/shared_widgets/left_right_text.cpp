/*
 * Lays out a label and a value in one row, with a variant for payment lines, and paints a dashed
 * divider. Row text takes its font and colour from an optional style, and theme callbacks renew
 * the fonts that come from the theme. The divider stores no dash positions: they are worked out
 * from the current width at each paint, so a resize needs no extra handling.
 */
#include "ui/shared_widgets/left_right_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace {
// Without a style a row shows the theme's family at the usual body size in the theme's text
// colour, both taken again after a theme change.
void leftRightTextStyle(QLabel* label, const std::optional<TextStyle>& style) {
  if (!style) {
    label->setFont(KitStyle::font(ThemeScope::current(), 14));
    KitStyle::inkText(label, KitStyle::Ink::text);
    ScreenWatch::onTheme(label, [label] { label->setFont(KitStyle::font(ThemeScope::current(), 14)); });
    return;
  }
  // A given style's font is set once and not renewed here, which is why PaymentInfoText registers
  // a theme callback of its own.
  label->setFont(style->font);
  if (style->ink) KitStyle::inkText(label, *style->ink);
  else if (style->color.isValid()) KitStyle::inkText(label, style->color);
  else KitStyle::inkText(label, KitStyle::Ink::strongText);
}
}  // namespace

LeftRightText::LeftRightText(QString left, QString right, Options o, QWidget* parent) : QWidget(parent) {
  setObjectName("LeftRightText");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(o.padding);
  _left = new QLabel(left, this);
  _left->setObjectName("LeftRightTextLeft");
  _right = new QLabel(right, this);
  _right->setObjectName("LeftRightTextRight");
  _right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // A side's own style replaces the shared one whole; font and colour are not merged field by
  // field.
  leftRightTextStyle(_left, o.leftStyle ? o.leftStyle : o.style);
  leftRightTextStyle(_right, o.rightStyle ? o.rightStyle : o.style);
  row->addWidget(_left, 0, o.crossAxisAlignment);
  row->addStretch(1);
  row->addWidget(_right, 0, o.crossAxisAlignment);
}

// A bold row without a size gets 18. With one, sp(5) is added and the sum rounded: if sp(5) is 5,
// size 14 gives int(19.5) = 19.
std::pair<int, int> PaymentInfoText::sizeAndWeight(bool isBold, std::optional<int> fontSize) {
  if (!isBold) return {fontSize.value_or(14), QFont::Normal};
  return {fontSize ? int(*fontSize + sp(5) + 0.5) : 18, QFont::Bold};
}

namespace {
// Without a colour of its own a row is drawn in the theme's text-selection colour of the moment.
LeftRightText::Options paymentInfoStyle(bool isBold, std::optional<QColor> color, std::optional<int> fontSize) {
  const auto [size, weight] = PaymentInfoText::sizeAndWeight(isBold, fontSize);
  TextStyle style{KitStyle::font(ThemeScope::current(), size, weight)};
  if (color) style.color = *color;
  else style.ink = KitStyle::Ink::selection;
  return {.style = style};
}
}  // namespace

PaymentInfoText::PaymentInfoText(QString label, QString value, bool isBold, std::optional<QColor> color,
                                 std::optional<int> fontSize, QWidget* parent)
    : LeftRightText(std::move(label), std::move(value), paymentInfoStyle(isBold, color, fontSize), parent) {
  // Replaces the object name that the base constructor has just set.
  setObjectName("PaymentInfoText");
  // The family follows the theme.
  ScreenWatch::onTheme(this, [this, isBold, fontSize] {
    // Size and weight are worked out again with the font, so they match what paymentInfoStyle()
    // would give at this moment. Both labels get the same font, as they did at construction.
    const auto [size, weight] = sizeAndWeight(isBold, fontSize);
    const QFont font = KitStyle::font(ThemeScope::current(), size, weight);
    leftLabel()->setFont(font);
    rightLabel()->setFont(font);
  });
}

// Spreads the dashes so that the last one ends exactly at the width. For 100 there are int(100 /
// 20) = 5 dashes and a step of (100 - 10) / 4 = 22.5, giving 0, 22.5, 45, 67.5 and 90. A width
// below 20 gives an empty list.
QList<double> DashPlan::lefts(double width) {
  const int n = count(width);
  QList<double> out;
  // One dash, for widths from 20 to just under 40, is handled apart because the step below would
  // divide by zero.
  if (n == 1) out << 0;
  for (int i = 0; n > 1 && i < n; ++i) out << i * (width - kDashWidth) / double(n - 1);
  return out;
}

DashedLine::DashedLine(double dashHeight, QColor color, QMargins margin, QWidget* parent)
    : QWidget(parent), _dashHeight(dashHeight), _color(std::move(color)) {
  setObjectName("DashedLine");
  setContentsMargins(margin);
  // The fixed height covers the whole widget, so the vertical margins are added to the rounded
  // dash height: 2 + 8 + 8 = 18 by default.
  setFixedHeight(int(dashHeight + 0.5) + margin.top() + margin.bottom());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DashedLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect area = contentsRect();
  // Looked up at each paint instead of being stored, so a repaint after a theme change uses the
  // new grey.
  const QColor color = _color.isValid() ? _color : KitStyle::ink(KitStyle::Ink::mutedText);
  for (double left : DashPlan::lefts(area.width()))
    p.fillRect(QRectF(area.left() + left, area.top(), DashPlan::kDashWidth, _dashHeight), color);
}
