#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// One tile of the landscape home screen: its kind, grid position and colour.
struct PosHomeSetting {
  std::optional<qint64> id;
  std::optional<QString> branchID;
  std::optional<qint64> typeId;  // see labelKey()
  qint64 x = 0;                  // column
  qint64 y = 0;                  // row
  std::optional<QString> color;  // "#RRGGBB"

  // The colour that stands for the theme's primary colour.
  static constexpr const char* themePrimaryColor = "#6CBEBF";

  // Translation key of the tile's label: 1 "clockin", 2 "delivery", 3 "dinein", 4 "nosale",
  // 5 "pickup", 6 "stay", 7 "togo", 8 "onlineOrder", 9 "startOrder", 10 "bar", otherwise
  // "unknown" (a tile without action).
  QString labelKey() const;
  // Whether the tile is drawn in the theme's primary colour: its colour is exactly "#6CBEBF".
  bool followsThemeColor() const;

  POS_RECORD(PosHomeSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<PosHomeSetting>);
