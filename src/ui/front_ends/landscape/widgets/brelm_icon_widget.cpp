/*
 * Draws a fixed-size rounded box with a glyph above a line of text. The constructor builds the
 * labels once and leaves everything that depends on the theme to _restyle, which it runs itself
 * and again on each theme change. The box is painted in paintEvent, beneath the two labels.
 */
#include "ui/front_ends/landscape/widgets/brelm_icon_widget.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

BrelmIconWidget::BrelmIconWidget(char32_t iconCodePoint, QString text, QWidget* parent)
    : QWidget(parent), _codePoint(iconCodePoint) {
  setObjectName("BrelmIconWidget");
  setFixedSize(kWidth, kHeight);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _glyph = new QLabel(this);
  _glyph->setObjectName("BrelmIconWidgetGlyph");
  _glyph->setAlignment(Qt::AlignCenter);
  // Matches the 100 that _restyle asks for when it renders the glyph; change both together.
  _glyph->setFixedSize(100, 100);
  _text = new QLabel(text, this);
  _text->setObjectName("BrelmIconWidgetText");
  _text->setAlignment(Qt::AlignCenter);
  _text->setWordWrap(true);
  KitStyle::inkText(_text, KitStyle::Ink::strongText);
  // Glyph and line spread evenly over the height.
  column->addStretch(1);
  column->addWidget(_glyph, 0, Qt::AlignHCenter);
  column->addStretch(1);
  column->addWidget(_text);
  column->addStretch(1);
  _restyle();
  ScreenWatch::onTheme(this, [this] { _restyle(); });
}

// The wording is looked up once, here: _restyle renews font and glyph but not the text.
BrelmIconWidget* BrelmIconWidget::completePaymentOnDevice(QWidget* parent) {
  return new BrelmIconWidget(AppIcons::brelmPayOnDevice, i18n("pos.paymentPage.completePaymentOnDevice"), parent);
}

BrelmIconWidget* BrelmIconWidget::printingReceipt(QWidget* parent) {
  return new BrelmIconWidget(AppIcons::brelmPrinting, i18n("pos.paymentPage.printingReceipt"), parent);
}

QString BrelmIconWidget::text() const { return _text->text(); }

void BrelmIconWidget::_restyle() {
  const AppTheme theme = ThemeScope::current();
  _text->setFont(KitStyle::font(theme, 24));
  // The glyph is a rendered picture, so a new ink needs a new pixmap, made for the screen's
  // current pixel ratio.
  _glyph->setPixmap(IconProvider::instance().glyph(_codePoint, 100, KitStyle::ink(theme, KitStyle::Ink::primaryDark),
                                                   devicePixelRatioF()));
  update();
}

void BrelmIconWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath box;
  box.addRoundedRect(QRectF(rect()), 4, 4);
  p.fillPath(box, KitStyle::ink(KitStyle::Ink::cardFill));
}

}  // namespace landscape
