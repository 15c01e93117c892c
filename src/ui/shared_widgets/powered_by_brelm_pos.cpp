#include "ui/shared_widgets/powered_by_brelm_pos.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_themed.h"

WindowsHideKeyboardInvisibleButton::WindowsHideKeyboardInvisibleButton(QWidget* parent) : QPushButton(parent) {
  setObjectName("WindowsHideKeyboardInvisibleButton");
  setFlat(true);
  setFixedSize(qMax(1, wi(0.5)), qMax(1, hi(1)));
  setFocusPolicy(Qt::StrongFocus);
  KitStyle::flatButton(this);
}

void WindowsHideKeyboardInvisibleButton::showEvent(QShowEvent* event) {
  QPushButton::showEvent(event);
  QMetaObject::invokeMethod(this, [this] { setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

PoweredByBrelmPOS::PoweredByBrelmPOS(QWidget* parent) : QWidget(parent) {
  setObjectName("PoweredByBrelmPOS");
  const AppTheme theme = ThemeScope::current();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, hi(20));
  auto* row = new QHBoxLayout();
  row->setSpacing(wi(20));
  row->addStretch();
  auto* mark = new QLabel(this);
  mark->setObjectName("PoweredByBrelmPOSIcon");
  KitStyle::glyphLabel(mark, AppIcons::brelmMark, spi(40), KitStyle::Ink::primary);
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
  auto* glyph = new QLabel(this);
  glyph->setObjectName("BrelmIconWithTextIcon");
  if (style.color.isValid()) {
    glyph->setFixedSize(style.fontSize, style.fontSize);
    glyph->setPixmap(IconProvider::instance().glyph(icon, style.fontSize, style.color, devicePixelRatioF()));
  } else {
    KitStyle::glyphLabel(glyph, icon, style.fontSize, style.ink);
  }
  row->addWidget(glyph);
  _label = new QLabel(this);
  _label->setObjectName("BrelmIconWithTextText");
  QFont font = KitStyle::font(ThemeScope::current(), style.fontSize, style.fontWeight);
  _label->setFont(font);
  if (style.color.isValid()) KitStyle::inkText(_label, style.color);
  else KitStyle::inkText(_label, style.ink);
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
