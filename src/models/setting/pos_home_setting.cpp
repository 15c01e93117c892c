/*
 * Converts the home screen tiles and derives a tile's label key and theme colouring from its
 * stored type and colour.
 */
#include "models/setting/pos_home_setting.h"

#include <array>

#include "utils/record_kit.h"

POS_RECORD_FIELDS(PosHomeSetting, POS_FIELD(id), POS_FIELD(branchID), POS_FIELD(typeId),
                  POS_FIELD(x), POS_FIELD(y), POS_FIELD(color))

QString PosHomeSetting::labelKey() const {
  // The position is the type id minus one, so a key inserted before the end would relabel the
  // tiles of every later id.
  static const std::array<const char*, 10> kKeys{"clockin",    "delivery", "dinein", "nosale",
                                                 "pickup",     "stay",     "togo",   "onlineOrder",
                                                 "startOrder", "bar"};
  if (!typeId || *typeId < 1 || *typeId > static_cast<qint64>(kKeys.size())) {
    return QStringLiteral("unknown");
  }
  return QString::fromLatin1(kKeys[static_cast<size_t>(*typeId - 1)]);
}

// An absent colour gives false, and so does "#6cbebf", because case counts.
bool PosHomeSetting::followsThemeColor() const { return color == QLatin1String(themePrimaryColor); }

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<PosHomeSetting>);
