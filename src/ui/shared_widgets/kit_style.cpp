#include "ui/shared_widgets/kit_style.h"

#include <QAbstractButton>
#include <QWidget>
#include <algorithm>

#include "ui/runtime/theme_scope.h"

namespace KitStyle {

QFont font(const AppTheme& theme, int pixelSize, int weight) {
  QFont f(theme.fontFamily);
  f.setPixelSize(pixelSize > 0 ? pixelSize : 1);
  f.setWeight(QFont::Weight(weight));
  return f;
}

QFont boldFont(const QWidget* context, int pixelSize) { return boldFont(ThemeScope::of(context), pixelSize); }

QString css(const QColor& color) {
  if (!color.isValid()) return "transparent";
  return QString("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

QColor dimmed(const QColor& color) {
  QColor c = color;
  c.setAlpha(153);
  return c;
}

QString faceSheet(const QString& selector, const FaceStyle& s) {
  const QString border =
      s.border.isValid() ? QString("%1px solid %2").arg(s.borderWidth).arg(css(s.border)) : QString("none");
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
  button->setStyleSheet(faceSheet("[kitFace=\"true\"]", style));
}

QString frameSheet(const QString& selector, const QColor& background, const QColor& border, int borderWidth,
                   int radius) {
  const QString line =
      border.isValid() ? QString("%1px solid %2").arg(borderWidth).arg(css(border)) : QString("none");
  return QString("%1 { background: %2; border: %3; border-radius: %4px; }")
      .arg(selector, css(background), line)
      .arg(radius);
}

}  // namespace KitStyle
