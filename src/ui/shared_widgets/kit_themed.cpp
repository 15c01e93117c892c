/*
 * Builds style sheets for line edits and tinted glyph pixmaps for labels, and does so again after
 * a theme change. Both entry points store their latest parameters as dynamic properties on the
 * widget, and the redraw reads them back from there. A property that is already valid also marks a
 * widget whose theme callback is registered, so a later call replaces the parameters without
 * registering a second callback.
 */
#include "ui/shared_widgets/kit_themed.h"

#include <QLabel>
#include <QLineEdit>
#include <QVariant>
#include <memory>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_watch.h"

namespace KitStyle {

namespace {

constexpr const char* kFieldIdProperty = "kitField";
constexpr const char* kFieldStyleProperty = "_kitFieldStyle";

QString _kitFieldLine(int width, const QColor& colour) { return QString("%1px solid %2").arg(width).arg(css(colour)); }

QString _textFieldSheet(const QString& selector, const FieldStyle& style) {
  // Focus leaves the content in place when borderWidth equals focusBorderWidth. The defaults are 1
  // and 2, so a field using clearBorder for that purpose has to set them alike.
  const QString border = style.clearBorder ? _kitFieldLine(style.borderWidth, Qt::transparent)
                         : style.border    ? _kitFieldLine(style.borderWidth, ink(*style.border))
                                           : QStringLiteral("none");
  // The four-string arg() fills %1 to %4 in one pass, then the radius takes %5. The rules go in
  // last, so a percent sign in them is not taken for a placeholder.
  QString sheet = QString("%1 { background: %2; color: %3; border: %4; border-radius: %5px; %6 }")
                      .arg(selector, style.fill ? css(ink(*style.fill)) : QStringLiteral("transparent"),
                           css(ink(style.text)), border)
                      .arg(style.radius)
                      .arg(style.rules);
  if (style.selectionFill)
    sheet += QString(" %1 { selection-background-color: %2; }").arg(selector, css(ink(*style.selectionFill)));
  if (style.focusBorder)
    sheet += QString(" %1:focus { border: %2; }").arg(selector, _kitFieldLine(style.focusBorderWidth, ink(*style.focusBorder)));
  QString disabled;
  if (style.disabledBorder) disabled += QString(" border: %1;").arg(_kitFieldLine(style.borderWidth, ink(*style.disabledBorder)));
  if (style.disabledText) disabled += QString(" color: %1;").arg(css(ink(*style.disabledText)));
  if (!disabled.isEmpty()) sheet += QString(" %1:disabled {%2 }").arg(selector, disabled);
  return sheet;
}

}  // namespace

void textField(QLineEdit* field, FieldStyle style) {
  // Has to be read before the style is stored below, which makes the property valid.
  const bool watched = field->property(kFieldStyleProperty).isValid();
  if (!watched) {
    static quint64 fields = 0;
    // The id is given once and set before the sheet, because Qt matches property selectors when
    // the sheet is applied.
    field->setProperty(kFieldIdProperty, QString::number(++fields));
  }
  // The field's own selector: a field inside another styled widget keeps its look.
  const QString selector = QString("QLineEdit[%1=\"%2\"]").arg(QLatin1String(kFieldIdProperty),
                                                               field->property(kFieldIdProperty).toString());
  field->setProperty(kFieldStyleProperty, QVariant::fromValue(std::make_shared<FieldStyle>(std::move(style))));
  // Captures no style: the callback registered by the first call looks up the property when it
  // runs and so finds the style of the latest call.
  const auto apply = [field, selector] {
    const auto kept = field->property(kFieldStyleProperty).value<std::shared_ptr<FieldStyle>>();
    if (kept) field->setStyleSheet(_textFieldSheet(selector, *kept));
  };
  apply();
  if (!watched) ScreenWatch::onTheme(field, apply);
}

namespace {
constexpr const char* kGlyphProperty = "_kitGlyph";
constexpr const char* kGlyphSizeProperty = "_kitGlyphSize";
constexpr const char* kGlyphInkProperty = "_kitGlyphInk";

void _kitDrawGlyph(QLabel* label) {
  const auto glyph = char32_t(label->property(kGlyphProperty).toUInt());
  const int size = label->property(kGlyphSizeProperty).toInt();
  const auto tint = Ink(label->property(kGlyphInkProperty).toInt());
  label->setFixedSize(size, size);
  label->setPixmap(IconProvider::instance().glyph(glyph, size, ink(tint), label->devicePixelRatioF()));
}
}  // namespace

void glyphLabel(QLabel* label, char32_t glyph, int size, Ink tint) {
  // A stored uint makes a valid variant even for glyph 0, so validity tells a first call from a
  // later one.
  const bool watched = label->property(kGlyphProperty).isValid();
  label->setProperty(kGlyphProperty, uint(glyph));
  label->setProperty(kGlyphSizeProperty, size);
  label->setProperty(kGlyphInkProperty, int(tint));
  _kitDrawGlyph(label);
  if (!watched) ScreenWatch::onTheme(label, [label] { _kitDrawGlyph(label); });
}

}  // namespace KitStyle
