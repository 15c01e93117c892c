/*
 * Paints stamps as turned boxes of text. The base class does the drawing in paintEvent, while each
 * subclass hands its word, sizes and box to the base constructor and supplies the colour through
 * color(). The painter is moved to the widget's middle and turned once, so the later steps lay out
 * an upright box around the origin. Colour and fonts are fetched at each paint, so a theme change
 * needs only a repaint.
 */
#include "ui/front_ends/landscape/widgets/order_preview/order_stamps.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"

OrderStamp::OrderStamp(QString word, int wordSize, QString note, int noteSize, QSize box, double angle, double opacity,
                       QWidget* parent)
    : QWidget(parent),
      _word(std::move(word)),
      _note(std::move(note)),
      _wordSize(wordSize),
      _noteSize(noteSize),
      _box(box),
      _angle(angle),
      _opacity(opacity) {
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
  setAttribute(Qt::WA_NoSystemBackground, true);
  // Covers the upright box only. A turned one reaches further: at 90 degrees a 140 × 100 box needs
  // 100 × 140, and painting ends at the widget's edge.
  setMinimumSize(box);
  ScreenWatch::onTheme(this, [this] { update(); });
}

void OrderStamp::paintEvent(QPaintEvent*) {
  if (_opacity <= 0) return;
  const AppTheme theme = ThemeScope::current();
  const QColor ink = color();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setOpacity(_opacity);
  p.translate(rect().center() + QPointF(0.5, 0.5));
  p.rotate(_angle);
  const QRectF box(-_box.width() / 2.0, -_box.height() / 2.0, _box.width(), _box.height());
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, 3));
  // A stroke is centred on its path, so half the pen's width of 3 is taken off each side to keep
  // the outline inside the box.
  p.drawRect(box.adjusted(1.5, 1.5, -1.5, -1.5));
  const QRectF inner = box.adjusted(7, 7, -7, -7);  // 4 inside the outer outline
  p.setPen(QPen(ink, 1));
  p.drawRect(inner.adjusted(0.5, 0.5, -0.5, -0.5));

  const QRectF area = inner.adjusted(4, 2, -4, -2);
  QFont wordFont = KitStyle::font(theme, _wordSize, QFont::DemiBold);
  const double wordHeight = _wordSize * 1.2;
  double noteHeight = 0;
  QFont noteFont = KitStyle::font(theme, _noteSize, QFont::DemiBold);
  if (!_note.isEmpty()) {
    // A long note shrinks until it fits the width.
    for (int size = _noteSize; size > 6 && QFontMetrics(noteFont).horizontalAdvance(_note) > area.width(); --size)
      noteFont = KitStyle::font(theme, size - 1, QFont::DemiBold);
    noteHeight = QFontMetrics(noteFont).height();
  }
  // Word, divider and note are centred as one block. For a 140 × 100 box the area is 118 × 82, of
  // which a word of size 40 takes 48 in height; without a note the word alone is centred.
  const double total = wordHeight + (_note.isEmpty() ? 0 : 2 + noteHeight);
  double y = area.center().y() - total / 2;
  p.setPen(ink);
  p.setFont(wordFont);
  p.drawText(QRectF(area.left(), y, area.width(), wordHeight), Qt::AlignCenter, _word);
  y += wordHeight;
  if (_note.isEmpty()) return;
  p.fillRect(QRectF(area.left(), y, area.width(), 2), ink);
  y += 2;
  p.setFont(noteFont);
  p.drawText(QRectF(area.left(), y, area.width(), noteHeight), Qt::AlignCenter, _note);
}

PaidStamp::PaidStamp(double angle, double opacity, QWidget* parent)
    : OrderStamp(QStringLiteral("PAID"), 40, QStringLiteral("Thank You"), 18, {140, 100}, angle, opacity, parent) {
  setObjectName("PaidStamp");
}

QColor PaidStamp::color() const { return KitStyle::ink(ThemeScope::current(), KitStyle::Ink::primary); }

QColor VoidStamp::color() const { return KitStyle::ink(ThemeScope::current(), KitStyle::Ink::voidMark); }

QColor CombinedStamp::color() const { return KitStyle::ink(ThemeScope::current(), KitStyle::Ink::combinedMark); }

// A missing reason becomes an empty note, for which paintEvent draws neither divider nor second
// text.
VoidStamp::VoidStamp(double angle, double opacity, std::optional<QString> reason, QWidget* parent)
    : OrderStamp(QStringLiteral("VOID"), 40, reason.value_or(QString()), 16, {160, 100}, angle, opacity, parent) {
  setObjectName("VoidStamp");
}

CombinedStamp::CombinedStamp(double angle, double opacity, QString text, QWidget* parent)
    : OrderStamp(QStringLiteral("COMBINED"), 28, std::move(text), 14, {200, 100}, angle, opacity, parent) {
  setObjectName("CombinedStamp");
}
