#include "ui/front_ends/handheld/widgets/option_faces/option_faces.h"

#include "models/menu/modifier_group.h"
#include "ui/runtime/screen_util.h"
#include "ui/shared_widgets/button.h"

namespace handpos {

Button* optionFace(const QString& key, const QString& text, QWidget* parent, int width, int height, double fontSize,
                   int padding) {
  Button::Options o;
  o.key = key;
  o.text = text;
  o.width = width;
  o.height = height;
  o.fontSize = spi(fontSize);
  o.fontWeight = QFont::Bold;
  o.radius = ri(8);
  o.elevation = 0;
  o.padding = padding;
  o.onPressed = [] {};  // enabled; the caller connects what a tap does
  return new Button(o, parent);
}

std::optional<QColor> modifierGroupColor(const ModifierGroup& group) {
  const std::optional<ColorValue> value = group.getColor();
  if (!value) return std::nullopt;
  QColor c = QColor::fromRgba(value->toArgb32());
  c.setAlpha(255);
  return c;
}

}  // namespace handpos
