/*
 * Turns a kiosk look and shape into options of the kit's button; a look that is neither primary
 * nor outlined becomes plain, and the lengths are handed to kit::button as they are.
 */
#include "ui/front_ends/kiosk/widgets/kiosk_buttons.h"

#include "ui/shared_widgets/kit_page.h"

namespace kiosk {

Button::Options kioskButton(const QString& key, const QString& text, KioskLook look, KioskButtonShape shape) {
  const kit::Look face = look == KioskLook::primary    ? kit::Look::primaryDark
                         : look == KioskLook::outlined ? kit::Look::outlined
                                                       : kit::Look::plain;
  return kit::button(key, text, face,
                     {.width = shape.width, .height = shape.height, .fontSize = shape.fontSize, .radius = shape.radius,
                      .elevation = shape.elevation});
}

}  // namespace kiosk
