#include "ui/shared_widgets/left_right_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

namespace {
// Without a style a row shows the theme's family at the usual body size.
void styleLabel(QLabel* label, const std::optional<TextStyle>& style, const AppTheme& theme) {
  const TextStyle used = style.value_or(TextStyle{KitStyle::font(theme, 14), QColor(0, 0, 0, 222)});
  label->setFont(used.font);
  KitStyle::inkText(label, used.color);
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
  const AppTheme theme = ThemeScope::current();
  styleLabel(_left, o.leftStyle ? o.leftStyle : o.style, theme);
  styleLabel(_right, o.rightStyle ? o.rightStyle : o.style, theme);
  row->addWidget(_left, 0, o.crossAxisAlignment);
  row->addStretch(1);
  row->addWidget(_right, 0, o.crossAxisAlignment);
}

std::pair<int, int> PaymentInfoText::sizeAndWeight(bool isBold, std::optional<int> fontSize) {
  if (!isBold) return {fontSize.value_or(14), QFont::Normal};
  return {fontSize ? int(*fontSize + sp(5) + 0.5) : 18, QFont::Bold};
}

namespace {
LeftRightText::Options paymentStyle(bool isBold, std::optional<QColor> color, std::optional<int> fontSize,
                                    QWidget*) {
  const AppTheme theme = ThemeScope::current();
  const auto [size, weight] = PaymentInfoText::sizeAndWeight(isBold, fontSize);
  return {.style = TextStyle{KitStyle::font(theme, size, weight), color.value_or(AppTheme::color(theme.selectionColor))}};
}
}  // namespace

PaymentInfoText::PaymentInfoText(QString label, QString value, bool isBold, std::optional<QColor> color,
                                 std::optional<int> fontSize, QWidget* parent)
    : LeftRightText(std::move(label), std::move(value), paymentStyle(isBold, color, fontSize, parent), parent) {
  setObjectName("PaymentInfoText");
}

QList<double> DashPlan::lefts(double width) {
  const int n = count(width);
  QList<double> out;
  if (n == 1) out << 0;
  for (int i = 0; n > 1 && i < n; ++i) out << i * (width - kDashWidth) / double(n - 1);
  return out;
}

DashedLine::DashedLine(double dashHeight, QColor color, QMargins margin, QWidget* parent)
    : QWidget(parent), _dashHeight(dashHeight), _color(std::move(color)) {
  setObjectName("DashedLine");
  setContentsMargins(margin);
  setFixedHeight(int(dashHeight + 0.5) + margin.top() + margin.bottom());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void DashedLine::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect area = contentsRect();
  for (double left : DashPlan::lefts(area.width()))
    p.fillRect(QRectF(area.left() + left, area.top(), DashPlan::kDashWidth, _dashHeight), _color);
}
