#include "ui/shared_widgets/powered_by_brelm_pos.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

WindowsHideKeyboardInvisibleButton::WindowsHideKeyboardInvisibleButton(QWidget* parent) : QPushButton(parent) {
  setObjectName("WindowsHideKeyboardInvisibleButton");
  setFlat(true);
  setFixedSize(qMax(1, wi(0.5)), qMax(1, hi(1)));
  setFocusPolicy(Qt::StrongFocus);
  setStyleSheet("QPushButton { background: transparent; border: none; padding: 0; }");
}

void WindowsHideKeyboardInvisibleButton::showEvent(QShowEvent* event) {
  QPushButton::showEvent(event);
  QMetaObject::invokeMethod(this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

PoweredByBrelmPOS::PoweredByBrelmPOS(QWidget* parent) : QWidget(parent) {
  setObjectName("PoweredByBrelmPOS");
  const AppTheme theme = ThemeScope::current();
  const QColor primary = AppTheme::color(theme.primaryColor);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, hi(20));
  auto* row = new QHBoxLayout();
  row->setSpacing(wi(20));
  row->addStretch();
  auto* mark = new IconLabel(AppIcons::brelmMark, spi(40), primary, this);
  mark->setObjectName("PoweredByBrelmPOSIcon");
  row->addWidget(mark);
  auto* text = new QLabel("Powered By BrelmPOS", this);
  text->setObjectName("PoweredByBrelmPOSText");
  text->setFont(KitStyle::font(theme, spi(24), QFont::Medium));
  KitStyle::inkText(text, KitStyle::Ink::primary);
  row->addWidget(text);
  row->addStretch();
  outer->addLayout(row);
  setFixedHeight(hi(50) + hi(20));
}

BrelmIconWithText::BrelmIconWithText(char32_t icon, QString text, Style style, QWidget* parent)
    : QWidget(parent), _text(std::move(text)) {
  setObjectName("BrelmIconWithText");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  auto* glyph = new IconLabel(icon, style.fontSize, style.color, this);
  glyph->setObjectName("BrelmIconWithTextIcon");
  row->addWidget(glyph);
  _label = new QLabel(this);
  _label->setObjectName("BrelmIconWithTextText");
  QFont font = KitStyle::font(ThemeScope::current(), style.fontSize, style.fontWeight);
  _label->setFont(font);
  KitStyle::inkText(_label, style.color);
  _label->setMinimumWidth(0);
  _label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(_label, 1);
  _elide();
}

void BrelmIconWithText::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _elide();
}

void BrelmIconWithText::_elide() {
  _label->setText(_label->fontMetrics().elidedText(_text, Qt::ElideRight, qMax(0, _label->width())));
  _label->setToolTip(_text);
}
