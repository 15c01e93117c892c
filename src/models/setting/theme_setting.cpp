/*
 * Converts the channel colours and parses the tablet colour on each call, turning the
 * std::invalid_argument of a malformed text into none so that callers handle a single empty case.
 */
#include "models/setting/theme_setting.h"

#include <stdexcept>

#include "utils/hex_color.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(ThemeSetting, POS_FIELD(onlineOrdering), POS_FIELD(onlineCatering),
                  POS_FIELD(qrTable), POS_FIELD(queuing), POS_FIELD(tablet),
                  POS_FIELD(allowOverride))

std::optional<ColorValue> ThemeSetting::tabletColor() const {
  if (!tablet) return std::nullopt;
  try {
    return HexColor::fromHex(*tablet);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}
