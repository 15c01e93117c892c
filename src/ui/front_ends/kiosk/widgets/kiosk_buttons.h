#pragma once

// The kiosk's kinds of text button, as options of the kit's Button: "plain" (card fill, an
// outline, text ink; back, cancel), "outlined" (the same drawn round in the text's ink; the cart's
// and the options pages' back and cancel) and "primary" (the dark primary with its text ink;
// confirm, next). Lengths are in the kiosk's design units, scaled here.

#include <QString>

#include "ui/shared_widgets/button.h"

namespace kiosk {

enum class KioskLook { plain, outlined, primary };

struct KioskButtonShape {
  int width = 0;  // 0: as wide as the layout makes it
  int height = 90;
  int fontSize = 36;
  int radius = 12;
  int elevation = 2;
};

Button::Options kioskButton(const QString& key, const QString& text, KioskLook look, KioskButtonShape shape);

}  // namespace kiosk
