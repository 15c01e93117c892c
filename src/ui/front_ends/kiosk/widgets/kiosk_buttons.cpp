#include "ui/front_ends/kiosk/widgets/kiosk_buttons.h"

#include "ui/runtime/screen_util.h"

namespace kiosk {

Button::Options kioskButton(const QString& key, const QString& text, KioskLook look, KioskButtonShape shape) {
  Button::Options b;
  b.key = key;
  b.text = text;
  b.fontSize = spi(shape.fontSize);
  if (shape.width > 0) b.width = wi(shape.width);
  b.height = hi(shape.height);
  b.radius = ri(shape.radius);
  b.elevation = shape.elevation;
  const bool primary = look == KioskLook::primary;
  b.backgroundInk = primary ? KitStyle::Ink::primaryDark : KitStyle::Ink::cardFill;
  b.borderInk = primary                       ? KitStyle::Ink::primaryDark
                : look == KioskLook::outlined ? KitStyle::Ink::text
                                              : KitStyle::Ink::outline;
  b.textInk = primary ? KitStyle::Ink::onPrimary : KitStyle::Ink::text;
  return b;
}

}  // namespace kiosk
