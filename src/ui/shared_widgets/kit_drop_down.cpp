/*
 * Paints a combo box by hand from theme inks. _restyle puts the inks into the palettes of the
 * control and its list and asks for a repaint; paintEvent draws the glyph, the text and the rule,
 * with glyphRect deciding where the text must end.
 */
#include "ui/shared_widgets/kit_drop_down.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_watch.h"
#include "ui/shared_widgets/kit_style.h"

KitDropDown::KitDropDown(QWidget* parent) : QComboBox(parent) {
  setCursor(Qt::PointingHandCursor);
  ScreenWatch::onTheme(this, [this] { _restyle(); });
  _restyle();
}

void KitDropDown::_restyle() {
  QPalette palette = this->palette();
  for (const QPalette::ColorRole role : {QPalette::Button, QPalette::Base, QPalette::Window})
    palette.setColor(role, KitStyle::ink(KitStyle::Ink::cardFill));
  for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
    palette.setColor(role, KitStyle::ink(KitStyle::Ink::selection));
  palette.setColor(QPalette::PlaceholderText, KitStyle::ink(KitStyle::Ink::selection));
  palette.setColor(QPalette::Highlight, KitStyle::ink(KitStyle::Ink::primary));
  palette.setColor(QPalette::HighlightedText, KitStyle::ink(KitStyle::Ink::onPrimary));
  setPalette(palette);
  if (view()) view()->setPalette(palette);
  update();
}

QRect KitDropDown::glyphRect() const {
  // The glyph follows the font within the height and is at least 12: at 200 by 40 with a font
  // height of 20, the side is min(36, 26) = 26 and the square starts at (172, 7).
  const int side = std::max(12, std::min(height() - 4, fontMetrics().height() + 6));
  return QRect(width() - side - 2, (height() - side) / 2, side, side);
}

void KitDropDown::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect glyph = glyphRect();
  painter.drawPixmap(glyph.topLeft(), IconProvider::instance().glyph(kExpandGlyph, glyph.height(),
                                                                     KitStyle::ink(KitStyle::Ink::primary), devicePixelRatioF()));
  // The text is centred in the room left of the glyph, not in the full width, and its area ends
  // above the last pixel row, where the rule goes.
  const QRect textArea(0, 0, std::max(1, glyph.left() - 4), height() - 1);
  const bool chosen = currentIndex() >= 0;
  const QString text = chosen ? currentText() : placeholderText();
  painter.setFont(font());
  painter.setPen(KitStyle::ink(KitStyle::Ink::selection));
  painter.drawText(textArea, Qt::AlignCenter, fontMetrics().elidedText(text, Qt::ElideRight, textArea.width()));
  painter.fillRect(QRect(0, height() - 1, width(), 1), KitStyle::ink(KitStyle::Ink::divider));
}
