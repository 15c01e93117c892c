/*
 * Gives widgets their themed look in three ways: style sheets built as text, palettes, and direct
 * painting. Most colours come from ink(), which maps a role to a field of the current theme.
 * Helpers that follow the theme apply their look at once and then hand ScreenWatch a handler.
 * Several keep their role or style in a dynamic property of the widget, so that a later call
 * changes what the one handler reads instead of adding another. Laid out texts and card images are
 * kept in static caches without a lock, so the helpers using them belong on a single thread.
 */
#include "ui/shared_widgets/kit_style.h"

#include <QAbstractButton>
#include <QCache>
#include <QStaticText>
#include <QEvent>
#include <QFrame>
#include <QImage>
#include <QGraphicsDropShadowEffect>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "constants/table_status_color.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "utils/hex_color.h"

namespace KitStyle {

QFont font(const AppTheme& theme, int pixelSize, int weight) {
  QFont f(theme.fontFamily);
  f.setPixelSize(pixelSize > 0 ? pixelSize : 1);
  f.setWeight(QFont::Weight(weight));
  return f;
}

QFont boldFont(const QWidget*, int pixelSize) { return boldFont(ThemeScope::current(), pixelSize); }

namespace {

// One text laid out for a font: its measured size and, for one line, its prepared glyphs.
struct LaidText {
  // Set for every text that is laid out, while the glyphs stay empty unless oneLine is true.
  QSize size;
  QStaticText glyphs;
  bool oneLine = false;
};

// The text and the font together identify a layout; qHash below must mix the same two, so that
// equal keys get equal hashes.
struct LaidKey {
  QString text;
  QFont font;
  bool operator==(const LaidKey& other) const { return text == other.text && font == other.font; }
};

size_t qHash(const LaidKey& key, size_t seed = 0) { return qHashMulti(seed, key.text, key.font); }

// Gives the cached layout of a text, or makes and stores it. The result is a copy, because a
// pointer into the cache would dangle once a later insert drops that entry.
LaidText _laid(const QString& text, const QFont& font) {
  // A few hundred texts cover every control of every page; the oldest go first.
  static QCache<LaidKey, LaidText> kept(600);
  const LaidKey key{text, font};
  if (const LaidText* found = kept.object(key)) return *found;
  auto* laid = new LaidText;
  // Word wrap is not among the flags, so lines break only where the text itself breaks them, and
  // the large box leaves room to measure.
  laid->size = QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, text).size();
  // Glyphs are prepared for a single line only; a text with a line break keeps just its size, and
  // drawText then goes through the painter.
  laid->oneLine = !text.contains(u'\n') && !text.contains(QChar::LineSeparator);
  if (laid->oneLine) {
    laid->glyphs.setTextFormat(Qt::PlainText);
    laid->glyphs.setText(text);
    laid->glyphs.prepare(QTransform(), font);
  }
  const LaidText made = *laid;
  kept.insert(key, laid);
  return made;
}

}  // namespace

QSize textSize(const QString& text, const QFont& font) {
  // An empty text gives a default QSize, which Qt treats as invalid with -1 on both sides, not as
  // 0 by 0.
  if (text.isEmpty()) return {};
  return _laid(text, font).size;
}

// Draws centred single-line text from the prepared glyphs and leaves the rest to
// QPainter::drawText. The painter keeps the given font afterwards, also when the text is empty.
void drawText(QPainter& painter, const QRect& box, int flags, const QString& text, const QFont& font) {
  painter.setFont(font);
  const bool centred = (flags & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter &&
                       (flags & Qt::AlignVertical_Mask) == Qt::AlignVCenter;
  // Plain means that no flag beyond alignment and mnemonics is set, and that a mnemonic flag has
  // no ampersand to act on. AlignCenter with "Save" qualifies; AlignCenter with TextWordWrap does
  // not, and neither does TextShowMnemonic with "&Save".
  const bool plain = !(flags & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextShowMnemonic | Qt::TextHideMnemonic)) &&
                     !((flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic)) && text.contains(u'&'));
  if (text.isEmpty()) return;
  if (!centred || !plain) {
    painter.drawText(box, flags, text);
    return;
  }
  const LaidText laid = _laid(text, font);
  if (!laid.oneLine) {
    painter.drawText(box, flags, text);
    return;
  }
  const QSizeF size = laid.glyphs.size();
  // The point is the top left corner of the text: in a box 100 wide a text of 40 starts 30 in, and
  // a text of 140 starts 20 before the box and runs over both sides alike.
  painter.drawStaticText(QPointF(box.x() + (box.width() - size.width()) / 2, box.y() + (box.height() - size.height()) / 2),
                         laid.glyphs);
}

QString css(const QColor& color) {
  // An invalid colour stands for nothing to draw. The alpha goes out on the scale of 0 to 255, so
  // half-clear black is rgba(0, 0, 0, 128).
  if (!color.isValid()) return "transparent";
  return QString("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

QColor dimmed(const QColor& color) {
  QColor c = color;
  // The alpha is set and not multiplied: 153 of 255 is 60 percent, whatever the colour had before.
  c.setAlpha(153);
  return c;
}

// Builds the normal, pressed and disabled rules of a face. Missing colours fall back: pressed to a
// darker background, disabled to the normal fill and text.
QString faceSheet(const QString& selector, const FaceStyle& s) {
  const QString border =
      s.border.isValid() ? QString("%1px solid %2").arg(s.borderWidth).arg(css(s.border)) : QString("none");
  // darker(115) divides the brightness by 1.15, so a value of 230 drops to 200.
  const QColor pressed = s.pressed.isValid() ? s.pressed : s.background.darker(115);
  QString sheet = QString("%1 { background: %2; color: %3; border: %4; border-radius: %5px; padding: %6px; }"
                          "%1:pressed { background: %7; }")
                      .arg(selector, css(s.background), css(s.text), border)
                      .arg(s.radius)
                      .arg(s.padding)
                      .arg(css(pressed));
  const QColor disabledBg = s.disabledBackground.isValid() ? s.disabledBackground : s.background;
  const QColor disabledText = s.disabledText.isValid() ? s.disabledText : s.text;
  sheet += QString("%1:disabled { background: %2; color: %3; }").arg(selector, css(disabledBg), css(disabledText));
  return sheet;
}

// Limits a radius to half the shorter side, as a style sheet draws a larger one square. A side of
// 0 or less counts as unknown: 40 on 100 by 50 becomes 25, on an unknown width with height 50 also
// 25, and with both unknown it stays 40.
int fitRadius(int radius, int width, int height) {
  int side = 0;
  if (width > 0 && height > 0) side = std::min(width, height);
  else side = std::max(width, height);
  if (side <= 0) return radius;
  return std::min(radius, side / 2);
}

void applyFace(QAbstractButton* button, const FaceStyle& style) {
  // A property selector: it matches the button and none of its children.
  button->setProperty("kitFace", true);
  // The property is set before the sheet, so the selector matches as soon as the sheet is applied.
  button->setStyleSheet(faceSheet("[kitFace=\"true\"]", style));
}

void applyThemedFace(QAbstractButton* button, ThemedFace face, QString extraSheet) {
  button->setProperty("kitFace", true);
  // The handler owns its copies of the face function and the extra rules, since it outlives this
  // call. The extra rules come last and so win over equal ones of the face.
  const auto apply = [button, face = std::move(face), extraSheet = std::move(extraSheet)] {
    button->setStyleSheet(faceSheet("[kitFace=\"true\"]", face(ThemeScope::current())) + extraSheet);
  };
  apply();
  ScreenWatch::onTheme(button, apply);
}

namespace {

// A style sheet's corners: a radius too large for the box is drawn square.
int _sheetRadius(int radius, const QRect& box) {
  // On a box of 100 by 30 a radius of 15 just fits and is kept, while 16 gives 32 > 30 and becomes
  // 0. Negative ones become 0 too.
  radius = std::max(0, radius);
  return 2 * radius > box.width() || 2 * radius > box.height() ? 0 : radius;
}

// A filled box with its outline on all sides (no edges given) or the sides given, as a style
// sheet draws it.
void _paintBox(QPainter& p, const QRect& box, int radius, const QColor& fill, const QColor& border, int borderWidth,
               Qt::Edges edges) {
  if (box.isEmpty()) return;
  p.save();
  const int r = _sheetRadius(radius, box);
  QPainterPath outer;
  outer.addRoundedRect(QRectF(box), r, r);
  p.setRenderHint(QPainter::Antialiasing, r > 0);
  if (fill.isValid() && fill.alpha() > 0) {
    if (r > 0) p.fillPath(outer, fill);
    else p.fillRect(box, fill);
  }
  if (border.isValid() && border.alpha() > 0 && borderWidth > 0) {
    const int line = borderWidth;
    const bool allSides = edges == Qt::Edges() || edges == (Qt::TopEdge | Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    if (allSides) {
      QPainterPath inner;
      const int innerRadius = std::max(0, r - line);
      inner.addRoundedRect(QRectF(box.adjusted(line, line, -line, -line)), innerRadius, innerRadius);
      p.fillPath(outer.subtracted(inner), border);
    } else {
      if (edges & Qt::TopEdge) p.fillRect(QRect(box.left(), box.top(), box.width(), line), border);
      // QRect::bottom() is the last row inside the box, hence the + 1: with top 0, height 40 and a
      // line of 2 the strip starts at 39 + 1 - 2 = 38 and fills rows 38 and 39.
      if (edges & Qt::BottomEdge) p.fillRect(QRect(box.left(), box.bottom() + 1 - line, box.width(), line), border);
      if (edges & Qt::LeftEdge) p.fillRect(QRect(box.left(), box.top(), line, box.height()), border);
      if (edges & Qt::RightEdge) p.fillRect(QRect(box.right() + 1 - line, box.top(), line, box.height()), border);
    }
  }
  p.restore();
}

}  // namespace

void paintFace(QPainter& painter, const QRect& box, const FaceStyle& style, bool down, bool enabled) {
  // As the face's sheet: held down it takes the pressed fill, switched off the disabled one.
  QColor fill = style.background;
  // Disabled is tested first, so a button that is both down and disabled shows the disabled fill.
  if (!enabled) fill = style.disabledBackground.isValid() ? style.disabledBackground : style.background;
  else if (down) fill = style.pressed.isValid() ? style.pressed : style.background.darker(115);
  _paintBox(painter, box, style.radius, fill, style.border, style.borderWidth, {});
}

QColor faceText(const FaceStyle& style, bool enabled) {
  return !enabled && style.disabledText.isValid() ? style.disabledText : style.text;
}

QRect faceContents(const QRect& box, const FaceStyle& style) {
  // A border without a valid colour is not drawn and takes no room. Border 2 and padding 6 give an
  // inset of 8, so 100 by 40 leaves 84 by 24.
  const int inset = (style.border.isValid() ? std::max(0, style.borderWidth) : 0) + std::max(0, style.padding);
  return box.adjusted(inset, inset, -inset, -inset);
}

namespace {

// Holds what shapes a card's pixels, apart from its position, which is left out so that equal
// cards in different places share one image. A new input to _drawShadedCard that changes the
// pixels belongs here and in qHash.
struct CardKey {
  QSize size;
  double radius;
  QRgb fill, shade;
  double drop;
  bool operator==(const CardKey&) const = default;
};

size_t qHash(const CardKey& key, size_t seed = 0) {
  return qHashMulti(seed, key.size.width(), key.size.height(), key.radius, key.fill, key.shade, key.drop);
}

void _drawShadedCard(QPainter& p, const QRectF& card, double radius, const QColor& fill, const QColor& shade,
                     double drop) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  // The shade is the same shape moved down by drop. It is drawn first, so that the card lies over
  // it and the strip below sticks out.
  if (shade.alpha() > 0) {
    p.setBrush(shade);
    p.drawRoundedRect(card.translated(0, drop), radius, radius);
  }
  p.setBrush(fill);
  p.drawRoundedRect(card, radius, radius);
  p.restore();
}

}  // namespace

// Draws a card with its shade, either from an image kept under a CardKey or directly through
// _drawShadedCard.
void paintShadedCard(QPainter& painter, const QRect& card, double radius, const QColor& fill, const QColor& shade,
                     double drop) {
  if (card.isEmpty()) return;
  const QTransform moved = painter.combinedTransform() * painter.deviceTransform();
  const bool wholePixels = moved.type() <= QTransform::TxTranslate && moved.dx() == std::floor(moved.dx()) &&
                           moved.dy() == std::floor(moved.dy());
  // With an opacity below 1 or another composition mode the two shapes are drawn straight onto the
  // painter, since the kept image has them already blended into one.
  if (!wholePixels || painter.opacity() < 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
    _drawShadedCard(painter, QRectF(card), radius, fill, shade, drop);
    return;
  }
  // Both shapes' pixels, moved so that the card's corner keeps its place on the pixel grid: the
  // kept face is rasterised as the card would be where it is.
  const QRect bounds = (QRectF(card) | QRectF(card).translated(0, drop)).toAlignedRect();
  // The cost of an entry is its size in KiB, at least 1: a 200 by 50 image takes 40000 bytes and
  // counts as 39 of the 24576.
  static QCache<CardKey, QImage> kept(24 * 1024);  // in KiB
  const CardKey key{card.size(), radius, fill.rgba(), shade.rgba(), drop};
  const QImage* face = kept.object(key);
  if (!face) {
    auto* made = new QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    made->fill(Qt::transparent);
    {
      // The inner block ends this painter before the image is stored and drawn. The card is moved
      // by the corner of bounds, so that with a negative drop the shade still falls inside the
      // image.
      QPainter p(made);
      _drawShadedCard(p, QRectF(card.translated(-bounds.topLeft())), radius, fill, shade, drop);
    }
    face = made;
    // When the cost exceeds the whole cache, insert() deletes the image and returns false, so
    // neither made nor face may be touched after that.
    if (!kept.insert(key, made, int(std::max<qsizetype>(1, made->sizeInBytes() / 1024)))) {
      // Larger than the whole cache: drawn directly, as it comes.
      _drawShadedCard(painter, QRectF(card), radius, fill, shade, drop);
      return;
    }
  }
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);  // a plain copy
  painter.drawImage(bounds.topLeft(), *face);
  painter.restore();
}

void paintRoundedFill(QPainter& painter, const QRect& box, double radius, const QColor& fill) {
  paintShadedCard(painter, box, radius, fill, QColor(Qt::transparent), 0);
}

void paintCover(QPainter& painter, const QRectF& box, const QImage& picture) {
  if (picture.isNull()) return;
  // Scales until both sides are covered and centres the result: 200 by 100 in a box of 100 by 100
  // stays 200 by 100 and starts 50 left of the box. No clip is set here, so what hangs over is
  // painted too unless the painter already has one.
  const QSizeF drawn = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
  painter.drawImage(QRectF(QPointF(box.x() + (box.width() - drawn.width()) / 2, box.y() + (box.height() - drawn.height()) / 2),
                           drawn),
                    picture);
}

void themedGlyph(QAbstractButton* button, char32_t glyph, int size, std::function<QColor(const AppTheme&)> tint) {
  const auto apply = [button, glyph, size, tint = std::move(tint)] {
    button->setIcon(QIcon(IconProvider::instance().glyph(glyph, size, tint(ThemeScope::current()), button->devicePixelRatioF())));
    button->setIconSize(QSize(size, size));
  };
  apply();
  ScreenWatch::onTheme(button, apply);
}

QString frameSheet(const QString& selector, const QColor& background, const QColor& border, int borderWidth,
                   int radius) {
  const QString line =
      border.isValid() ? QString("%1px solid %2").arg(borderWidth).arg(css(border)) : QString("none");
  return QString("%1 { background: %2; border: %3; border-radius: %4px; }")
      .arg(selector, css(background), line)
      .arg(radius);
}

QColor ink(const AppTheme& theme, Ink which) {
  // The switch has no default, which lets a compiler warn of a role without a case. The return
  // after it serves numbers outside the enum.
  switch (which) {
    case Ink::primary: return AppTheme::color(theme.primaryColor);
    case Ink::primaryLight: return AppTheme::color(theme.primaryColorLight);
    case Ink::primaryDark: return AppTheme::color(theme.primaryColorDark);
    case Ink::onPrimary: return AppTheme::color(theme.colorScheme.onPrimary);
    case Ink::text: return AppTheme::color(theme.textColor);
    case Ink::secondaryText: return AppTheme::color(theme.secondaryTextColor);
    case Ink::mutedText: return AppTheme::color(theme.mutedTextColor);
    case Ink::hintText: return AppTheme::color(theme.hintTextColor);
    case Ink::selection: return AppTheme::color(theme.selectionColor);
    case Ink::cardFill: return AppTheme::color(theme.cardFillColor);
    case Ink::pageBackground: return AppTheme::color(theme.pageBackgroundColor);
    case Ink::dialogFill: return AppTheme::color(theme.dialogBackgroundColor);
    case Ink::disabledFill: return AppTheme::color(theme.disabledFillColor);
    case Ink::divider: return AppTheme::color(theme.dividerColor);
    case Ink::outline: return AppTheme::color(theme.outlineColor);
    case Ink::barrier: return AppTheme::color(theme.barrierColor);
    case Ink::shadow: return AppTheme::color(theme.shadowColor);
    case Ink::danger: return AppTheme::color(theme.dangerColor);
    case Ink::onDanger: return AppTheme::color(theme.onDangerColor);
    case Ink::tagFill: return AppTheme::color(theme.tagFillColor);
    case Ink::accent: return AppTheme::color(theme.accentColor);
    case Ink::pressedVeil: return AppTheme::color(theme.pressedVeilColor);
    case Ink::strongText: return AppTheme::color(theme.strongTextColor);
    case Ink::alert: return AppTheme::color(theme.alertColor);
    case Ink::itemFace: return AppTheme::color(theme.itemFaceColor);
    case Ink::soldOutVeil: return AppTheme::color(theme.soldOutVeilColor);
    case Ink::orderLineText: return AppTheme::color(theme.orderLineTextColor);
    case Ink::sentLineFill: return AppTheme::color(theme.sentLineFillColor);
    case Ink::delayedSend: return AppTheme::color(theme.delayedSendColor);
    case Ink::refusedLine: return AppTheme::color(theme.refusedLineColor);
    case Ink::panelFill: return AppTheme::color(theme.colorScheme.surfaceContainer);
    case Ink::panelRule: return AppTheme::color(theme.colorScheme.secondary);
    case Ink::menuRule:
      return AppTheme::color(theme.colorScheme.tertiary ? theme.colorScheme.tertiary : theme.colorScheme.secondary);
    case Ink::listFill: return AppTheme::color(theme.colorScheme.surface);
    case Ink::orderBand: return AppTheme::color(theme.colorScheme.tertiary);
    case Ink::strongRule: return AppTheme::color(theme.strongRuleColor);
    case Ink::listRule: return AppTheme::color(theme.listRuleColor);
    case Ink::bandFill: return AppTheme::color(theme.bandFillColor);
    case Ink::failure: return AppTheme::color(theme.failureColor);
    case Ink::popoverOutline: return AppTheme::color(theme.popoverOutlineColor);
    case Ink::choiceFill:
      return AppTheme::color(theme.colorScheme.tertiary ? theme.colorScheme.tertiary : theme.colorScheme.secondary);
    case Ink::voidMark: return AppTheme::color(theme.voidMarkColor);
    case Ink::combinedMark: return AppTheme::color(theme.combinedMarkColor);
    case Ink::warning: return AppTheme::color(theme.warningColor);
    case Ink::passed: return AppTheme::color(theme.passedColor);
    case Ink::badge: return AppTheme::color(theme.badgeColor);
    case Ink::chosenRow: return AppTheme::color(theme.chosenRowColor);
    case Ink::readOnlyFill: return AppTheme::color(theme.readOnlyFillColor);
    case Ink::quietRowFill: return AppTheme::color(theme.quietRowFillColor);
    case Ink::busyVeil: return AppTheme::color(theme.busyVeilColor);
    case Ink::unknownStatus: return AppTheme::color(theme.orderOtherColor);
    case Ink::fadedDanger: return AppTheme::color(theme.fadedDangerColor);
    case Ink::raisedShadow: return AppTheme::color(theme.raisedShadowColor);
    case Ink::totalFigure: return AppTheme::color(theme.totalFigureColor);
    case Ink::declineFace: return AppTheme::color(theme.declineFaceColor);
    case Ink::removedLine: return AppTheme::color(theme.removedLineColor);
    case Ink::scaffold: return AppTheme::color(theme.scaffoldBackgroundColor);
    case Ink::lightBand: return AppTheme::color(theme.lightBandColor);
    case Ink::totalsFill: return AppTheme::color(theme.totalsFillColor);
    case Ink::tenderBoxOutline: return AppTheme::color(theme.tenderBoxOutlineColor);
    case Ink::quietFill: return AppTheme::color(theme.quietFillColor);
    case Ink::quietText: return AppTheme::color(theme.quietTextColor);
    case Ink::choiceFace: return AppTheme::color(theme.choiceFaceColor);
    case Ink::waitingFace: return AppTheme::color(theme.waitingFaceColor);
    case Ink::cardGlyph: return AppTheme::color(theme.cardGlyphColor);
    case Ink::disabledText: return AppTheme::color(theme.disabledTextColor);
    case Ink::disabledVeil: return AppTheme::color(theme.disabledVeilColor);
    case Ink::buttonShadow: return AppTheme::color(theme.buttonShadowColor);
    case Ink::adjustmentMark: return AppTheme::color(theme.adjustmentMarkColor);
    case Ink::unavailableDay: return AppTheme::color(theme.unavailableDayColor);
  }
  return AppTheme::color(theme.textColor);
}

QColor ink(Ink which) { return ink(ThemeScope::current(), which); }

namespace {
// A text colour in the label's one sheet; no colour takes the sheet away.
void _textSheet(QWidget* label, const QColor& color) {
  label->setStyleSheet(color.isValid() ? QString("color: %1; background: transparent;").arg(css(color)) : QString());
}
}  // namespace

constexpr const char* kInkProperty = "_kitInk";

// Puts a theme colour on the label and subscribes once. The role lives in a property, and the
// handler reads it when the theme changes: after a call with text and one with danger, the single
// handler applies danger. The property being set at all, even to -1, tells that the label is
// already subscribed.
void inkText(QWidget* label, Ink which) {
  _textSheet(label, ink(which));
  const bool watched = label->property(kInkProperty).isValid();
  label->setProperty(kInkProperty, int(which));
  if (watched) return;
  ScreenWatch::onTheme(label, [label] {
    const QVariant kept = label->property(kInkProperty);
    if (kept.isValid() && kept.toInt() >= 0) _textSheet(label, ink(Ink(kept.toInt())));
  });
}

// A label that never had a role gets no -1 here, because inkText with a role would take the
// property for a sign of an existing subscription and not subscribe.
void inkText(QWidget* label, const QColor& color) {
  // A fixed colour ends any theme colour given before.
  if (label->property(kInkProperty).isValid()) label->setProperty(kInkProperty, -1);
  _textSheet(label, color);
}

namespace {

constexpr const char* kPaletteInkProperty = "_kitPaletteInk";      // a role, or -1 for a fixed colour
constexpr const char* kPaletteColourProperty = "_kitPaletteColour";  // the fixed colour

QColor _paletteTextColour(const QWidget* widget) {
  const QVariant role = widget->property(kPaletteInkProperty);
  if (role.isValid() && role.toInt() >= 0) return ink(Ink(role.toInt()));
  return widget->property(kPaletteColourProperty).value<QColor>();
}

void _paletteTextNow(QWidget* widget) {
  const QColor colour = _paletteTextColour(widget);
  QPalette palette = widget->palette();
  // Stopping when all three roles already match avoids a needless palette change, which
  // PaletteTextKeeper would hear again.
  if (palette.color(QPalette::WindowText) == colour && palette.color(QPalette::Text) == colour &&
      palette.color(QPalette::ButtonText) == colour)
    return;
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(role, colour);
  widget->setPalette(palette);
}

// A style sheet set (or set again) on an ancestor gives the widget the toolkit's palette back;
// its text colour is taken again at once.
class PaletteTextKeeper : public QObject {
 public:
  explicit PaletteTextKeeper(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::PaletteChange) {
      auto* widget = static_cast<QWidget*>(watched);
      // setPalette sends a new PaletteChange through this same filter, and the comparison ends the
      // round since the colour then matches.
      if (widget->palette().color(QPalette::WindowText) != _paletteTextColour(widget)) _paletteTextNow(widget);
    }
    return false;
  }
};

// The sheet is taken away before the palette is written, as a sheet's colour would win over the
// palette. Both properties must be set before _paletteTextNow, which reads them; the filter and
// the handler are added at the first call only.
void _paletteText(QWidget* widget, int role, const QColor& colour) {
  // A theme text colour given before through a sheet ends here (that sheet was its one sheet).
  if (const QVariant inked = widget->property(kInkProperty); inked.isValid() && inked.toInt() >= 0) {
    widget->setProperty(kInkProperty, -1);
    _textSheet(widget, QColor());
  }
  const bool watched = widget->property(kPaletteInkProperty).isValid();
  widget->setProperty(kPaletteInkProperty, role);
  widget->setProperty(kPaletteColourProperty, colour);
  _paletteTextNow(widget);
  if (watched) return;
  new PaletteTextKeeper(widget);
  ScreenWatch::onTheme(widget, [widget] { _paletteTextNow(widget); });
}

}  // namespace

void paletteText(QWidget* widget, Ink which) { _paletteText(widget, int(which), QColor()); }

void paletteText(QWidget* widget, const QColor& color) { _paletteText(widget, -1, color); }

void readOnlyField(QLineEdit* field, ReadOnlyFieldStyle style) {
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  field->setAttribute(Qt::WA_InputMethodEnabled, false);
  field->setAlignment(Qt::AlignCenter);
  const auto apply = [field, style] {
    const QString line = QString("%1px solid %2").arg(style.borderWidth).arg(css(ink(style.outline)));
    // border: none must come before border-bottom, or it would wipe the line again.
    const QString border = style.underlineOnly ? QString("border: none; border-bottom: %1;").arg(line)
                                               : QString("border: %1;").arg(line);
    field->setStyleSheet(QString("QLineEdit { color: %1; background: %2; %3 border-radius: %4px; }")
                             .arg(css(ink(style.text)), style.filled ? QStringLiteral("white") : QStringLiteral("transparent"),
                                  border)
                             .arg(style.underlineOnly ? 0 : style.radius));
  };
  apply();
  ScreenWatch::onTheme(field, apply);
}

namespace {

constexpr const char* kFillProperty = "kitFillRole";

// Paints through the Window role of the palette, which a plain widget draws only with
// autoFillBackground on.
void _fillNow(QWidget* widget, Ink role) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, ink(role));
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

// A rule in the divider colour; it paints itself, so it follows the theme without a sheet.
class Divider : public QWidget {
 public:
  Divider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), _orientation(orientation) {
    setObjectName("kitDivider");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _resize();
    // A scale change needs a new thickness, a theme change only a repaint, so there are two
    // callbacks; language changes are not asked for.
    ScreenWatch::follow(this, {.language = false, .scale = true, .theme = true}, [this] { _resize(); },
                        [this] { update(); });
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), ink(Ink::divider));
  }

 private:
  void _resize() {
    // At least 1 px, so that a small scale cannot round the rule away.
    const int thickness = std::max(1, ri(ThemeScope::metrics().dividerWidth));
    if (_orientation == Qt::Horizontal) {
      setFixedHeight(thickness);
      // Only the thickness is fixed; the length is left free for the layout.
      setMinimumWidth(0);
      setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
      setFixedWidth(thickness);
      setMinimumHeight(0);
      setMaximumHeight(QWIDGETSIZE_MAX);
    }
    update();
  }
  Qt::Orientation _orientation;
};

}  // namespace

namespace {
// A style sheet set (or set again) on an ancestor gives its descendants the toolkit's palette in
// place of their own; a filled widget takes its role's colour back at once.
class FillKeeper : public QObject {
 public:
  explicit FillKeeper(QWidget* widget) : QObject(widget) { widget->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::PaletteChange) return false;
    auto* widget = static_cast<QWidget*>(watched);
    const Ink role = Ink(widget->property(kFillProperty).toInt());
    // Same guard as in PaletteTextKeeper: the palette is set only while it differs, so the change
    // it causes is not answered with another.
    if (widget->palette().color(QPalette::Window) != ink(role)) _fillNow(widget, role);
    return false;
  }
};
}  // namespace

// Fills a widget with a role and keeps it so. Later calls change the property that both the
// handler and FillKeeper read, and add no second watcher; it is set first because setPalette makes
// FillKeeper compare against it.
void fill(QWidget* widget, Ink role) {
  const bool watched = widget->property(kFillProperty).isValid();
  widget->setProperty(kFillProperty, int(role));
  _fillNow(widget, role);
  if (watched) return;
  new FillKeeper(widget);
  ScreenWatch::onTheme(widget, [widget] { _fillNow(widget, Ink(widget->property(kFillProperty).toInt())); });
}

// The scroll area and the content widget in its viewport. The scroll bars (children of the
// area's bar containers) are named by no rule, so the screens' scroll bar style still draws them.
static const char* const kScrollSheetTargets =
    "QScrollArea, QScrollArea > QWidget#qt_scrollarea_viewport > QWidget";

void clearScroll(QScrollArea* area) {
  area->setFrameShape(QFrame::NoFrame);
  // The one sheet for it: the area, its viewport and the content widget drawn by nobody.
  area->setStyleSheet(QString("%1 { background: transparent; }").arg(QLatin1String(kScrollSheetTargets)));
}

// Only the area and its viewport are cleared here; the content widget keeps its own background,
// unlike with clearScroll.
void seeThroughScroll(QScrollArea* area) {
  area->setFrameShape(QFrame::NoFrame);
  area->viewport()->setAutoFillBackground(false);
  // The one sheet for it; a sheet on the area also keeps its scroll bars in the toolkit's own
  // palette.
  area->setStyleSheet("QScrollArea { background: transparent; }");
}

// Clears the area and its viewport through flags alone, without a sheet, so that no rule cascades
// from here to the widgets inside.
void bareScroll(QScrollArea* area) {
  area->setFrameShape(QFrame::NoFrame);
  area->setAutoFillBackground(false);
  area->viewport()->setAutoFillBackground(false);
}

void filledScroll(QScrollArea* area, Ink role) {
  area->setFrameShape(QFrame::NoFrame);
  const auto apply = [area, role] {
    area->setStyleSheet(QString("%1 { background: %2; }").arg(QLatin1String(kScrollSheetTargets), css(ink(role))));
  };
  apply();
  ScreenWatch::onTheme(area, apply);
}

void flatButton(QAbstractButton* button) {
  button->setProperty("kitFlat", true);
  // The sheet names no theme colour, so no handler is needed. It replaces a sheet set before,
  // flatTextButton's included.
  button->setStyleSheet("[kitFlat=\"true\"] { background: transparent; border: none; padding: 0; }");
}

void flatTextButton(QAbstractButton* button, Ink text, QString rules) {
  button->setProperty("kitFlat", true);
  const auto apply = [button, text, rules = std::move(rules)] {
    button->setStyleSheet(QString("[kitFlat=\"true\"] { background: transparent; border: none; color: %1; %2 }")
                              .arg(css(ink(text)), rules));
  };
  apply();
  ScreenWatch::onTheme(button, apply);
}

namespace {
constexpr const char* kFrameStyleProperty = "_kitFrameStyle";

// The frame's selector names this widget alone: a frame inside another keeps its own look.
QString _frameSheet(const QString& selector, const FrameStyle& style) {
  const bool allSides = style.borderEdges == Qt::Edges() ||
                        style.borderEdges == (Qt::TopEdge | Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
  // A colour function goes before a role, and neither means no line. The fill is chosen alike.
  const QColor border = style.borderColour ? style.borderColour(ThemeScope::current())
                        : style.border     ? ink(*style.border)
                                           : QColor();
  const QColor fill = style.fillColour ? style.fillColour(ThemeScope::current())
                      : style.fill     ? ink(*style.fill)
                                       : QColor();
  // With only some sides drawn, the first block says border: none and the second adds the sides,
  // such as border-bottom: 1px solid for the bottom alone at width 1. Both have the same selector,
  // so the later one wins.
  QString sheet = frameSheet(selector, fill, allSides ? border : QColor(), style.borderWidth, style.radius);
  QString more;
  if (border.isValid() && !allSides) {
    const QString line = QString("%1px solid %2").arg(style.borderWidth).arg(css(border));
    const std::pair<Qt::Edge, const char*> sides[] = {
        {Qt::TopEdge, "top"}, {Qt::RightEdge, "right"}, {Qt::BottomEdge, "bottom"}, {Qt::LeftEdge, "left"}};
    for (const auto& [edge, name] : sides)
      if (style.borderEdges & edge) more += QString(" border-%1: %2;").arg(QLatin1String(name), line);
  }
  // The caller's rules can override the sides but not the text colour, which follows them; they
  // must end in a semicolon when a text colour is given, as its declaration comes right after.
  more += style.rules;
  if (style.textColour) more += QString(" color: %1;").arg(css(style.textColour(ThemeScope::current())));
  else if (style.text) more += QString(" color: %1;").arg(css(ink(*style.text)));
  if (!more.isEmpty()) sheet += QString(" %1 { %2 }").arg(selector, more);
  QString disabled;
  if (style.disabledFill) disabled += QString(" background: %1;").arg(css(ink(*style.disabledFill)));
  if (style.disabledBorder) disabled += QString(" border-color: %1;").arg(css(ink(*style.disabledBorder)));
  if (!disabled.isEmpty()) sheet += QString(" %1:disabled {%2 }").arg(selector, disabled);
  if (style.pressedFill) sheet += QString(" %1:pressed { background: %2; }").arg(selector, css(ink(*style.pressedFill)));
  return sheet;
}
}  // namespace

// Gives a widget its framed look, and may be called again with another style. The number in
// kitFrame is given once, so the selector held by the handler stays right, and the style is read
// from the property at each theme change, so the last call counts.
void frame(QWidget* widget, FrameStyle style) {
  const bool watched = widget->property(kFrameStyleProperty).isValid();
  if (!watched) {
    static quint64 frames = 0;
    widget->setProperty("kitFrame", QString::number(++frames));
  }
  const QString selector = QString("[kitFrame=\"%1\"]").arg(widget->property("kitFrame").toString());
  // A plain container paints the sheet's background only when asked; buttons and frames
  // (labels, fields) paint their own, and asking would paint it twice.
  if (!qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QFrame*>(widget)) widget->setAttribute(Qt::WA_StyledBackground);
  widget->setProperty(kFrameStyleProperty, QVariant::fromValue(style));
  // The frame's sheet is the widget's one sheet: a theme text colour given before ends here.
  if (widget->property(kInkProperty).isValid()) widget->setProperty(kInkProperty, -1);
  widget->setStyleSheet(_frameSheet(selector, style));
  if (watched) return;
  ScreenWatch::onTheme(widget, [widget, selector] {
    widget->setStyleSheet(_frameSheet(selector, widget->property(kFrameStyleProperty).value<FrameStyle>()));
  });
}

namespace {

// Paints a frame under its widget's own drawing (an event filter sees the paint first).
class FramePainter : public QObject {
 public:
  FramePainter(QWidget* widget, FrameStyle style) : QObject(widget), style(std::move(style)) {
    // paintedFrame finds this object by that name, so the two must stay the same.
    setObjectName("_kitFramePainter");
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      auto* widget = static_cast<QWidget*>(watched);
      // This painter must end before the widget starts its own; it does, at the close of this
      // block, and returning false then lets the widget draw over the frame. The inks are looked
      // up at each paint.
      QPainter p(widget);
      _paintBox(p, widget->rect(), style.radius, style.fill ? ink(*style.fill) : QColor(),
                style.border ? ink(*style.border) : QColor(), style.borderWidth, style.borderEdges);
    }
    return false;
  }
  FrameStyle style;
};

}  // namespace

// Same behaviour as readOnlyField, but the look is painted by FramePainter and not written in a
// sheet.
void paintedReadOnlyField(QLineEdit* field, ReadOnlyFieldStyle style) {
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  field->setAttribute(Qt::WA_InputMethodEnabled, false);
  field->setAlignment(Qt::AlignCenter);
  paintedFrame(field, {.fill = style.filled ? std::optional(Ink::cardFill) : std::nullopt,
                       .border = style.outline,
                       .borderWidth = style.borderWidth,
                       .radius = style.underlineOnly ? 0 : style.radius,
                       .text = style.text,
                       .borderEdges = style.underlineOnly ? Qt::Edges(Qt::BottomEdge) : Qt::Edges()});
}

// Frames a widget by painting, without a sheet. A second call swaps the style in the FramePainter
// already there, so no second filter or handler is added.
void paintedFrame(QWidget* widget, FrameStyle style) {
  if (style.text) paletteText(widget, *style.text);
  if (auto* field = qobject_cast<QLineEdit*>(widget)) {
    // The frame is the field's look: no frame of its own, and a clear panel over the painted fill.
    field->setFrame(false);
    QPalette palette = field->palette();
    // The palette is read after paletteText, so the copy carries the new text colour; a solid base
    // would cover the frame painted beneath.
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
  }
  if (auto* painter = widget->findChild<FramePainter*>("_kitFramePainter", Qt::FindDirectChildrenOnly)) {
    painter->style = std::move(style);
    widget->update();
    return;
  }
  new FramePainter(widget, std::move(style));
  ScreenWatch::onTheme(widget, [widget] { widget->update(); });
  widget->update();
}

void swatch(QWidget* widget, std::function<QColor(const AppTheme&)> colour, int radius) {
  static quint64 swatches = 0;
  widget->setProperty("kitSwatch", QString::number(++swatches));
  const QString selector = QString("[kitSwatch=\"%1\"]").arg(widget->property("kitSwatch").toString());
  if (!qobject_cast<QAbstractButton*>(widget) && !qobject_cast<QFrame*>(widget)) widget->setAttribute(Qt::WA_StyledBackground);
  const auto apply = [widget, selector, colour = std::move(colour), radius] {
    widget->setStyleSheet(frameSheet(selector, colour(ThemeScope::current()), QColor(), 0, radius));
  };
  apply();
  ScreenWatch::onTheme(widget, apply);
}

void bareField(QWidget* field, Ink text) {
  // The rule matches by property, so it serves any widget class and leaves the children alone.
  field->setProperty("kitBareField", true);
  const auto apply = [field, text] {
    field->setStyleSheet(QString("[kitBareField=\"true\"] { background: transparent; border: none; color: %1; }")
                             .arg(css(ink(text))));
  };
  apply();
  ScreenWatch::onTheme(field, apply);
}

QWidget* divider(Qt::Orientation orientation, QWidget* parent) { return new Divider(orientation, parent); }

void shadow(QWidget* widget, int blurRadius, QPoint offset) {
  auto* effect = new QGraphicsDropShadowEffect(widget);
  effect->setBlurRadius(blurRadius);
  effect->setOffset(offset);
  effect->setColor(ink(Ink::shadow));
  // The widget takes over the effect and deletes the one it had before.
  widget->setGraphicsEffect(effect);
  // If another effect takes its place this one is deleted, and the guarded pointer then turns the
  // handler into a no-op.
  QPointer<QGraphicsDropShadowEffect> kept(effect);
  ScreenWatch::onTheme(widget, [kept] {
    if (kept) kept->setColor(ink(Ink::shadow));
  });
}

// The comparison is exact and case-sensitive: "open" has a colour, while "Open" gives otherwise,
// as do unknown and empty statuses.
QColor orderStatusColor(const AppTheme& theme, const QString& status, const QColor& otherwise) {
  if (status == u"open") return AppTheme::color(theme.orderOpenColor);
  if (status == u"paid") return AppTheme::color(theme.orderPaidColor);
  if (status == u"void") return AppTheme::color(theme.orderVoidColor);
  if (status == u"combined") return AppTheme::color(theme.orderCombinedColor);
  return otherwise;
}

QColor orderStatusColor(const QString& status, const QColor& otherwise) {
  return orderStatusColor(ThemeScope::current(), status, otherwise);
}

QColor tableStatusColor(const QString& status, const QColor& otherwise) {
  const std::optional<QString> hex = TableStatusColor::fromValue(status);
  if (!hex) return otherwise;
  try {
    QColor colour = QColor::fromRgba(HexColor::fromHex(*hex).toArgb32());
    colour.setAlpha(255);
    return colour;
  } catch (const std::invalid_argument&) {
    // A hex text that fromHex refuses with this exception counts as an unknown status; other
    // exceptions pass on to the caller.
    return otherwise;
  }
}

}  // namespace KitStyle
