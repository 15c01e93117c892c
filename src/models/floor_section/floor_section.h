#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/floor_section/floor_section_table.h"
#include "utils/json.h"
#include "utils/record.h"

// An object of a floor section that is not a table: door, bar and decor pictures and
// coloured areas.
struct FloorSectionDecoration {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> sectionId;       // read from "sectionId", else "sectionID"
  std::optional<qint64> sectionObjectId;  // read from "sectionObjectId", else "sectionObjectID"
  std::optional<double> width;
  std::optional<double> height;
  std::optional<double> x;
  std::optional<double> y;
  std::optional<qint64> rotation;
  std::optional<QString> color;  // "#RRGGBB"

  // Kinds 6, 9, 12, 16 and 19 are plain areas filled with `color`, not pictures.
  bool isColouredArea() const;
  QString picture() const { return FloorSectionTable::pictureFor(sectionObjectId); }

  POS_RECORD(FloorSectionDecoration)
};

// One area of the floor plan (a dining room or the bar). An identity record the floor-plan
// editor changes in place.
struct FloorSection {
  std::optional<QString> id;
  std::optional<QString> companyId;  // read from "companyId", else "companyID"
  std::optional<QString> branchId;   // read from "branchId", else "branchID"
  std::optional<QString> name;
  std::optional<double> width;
  std::optional<double> height;
  std::optional<qint64> orderIndex;
  std::optional<QString> color;      // "#RRGGBB"
  std::optional<QString> floorType;  // "dinein" or "bar"
  QList<FloorSectionTable::Ptr> tableList;
  QList<FloorSectionDecoration> decorationList;
  Json chairs = Json::array();  // kept and written back as received

  POS_IDENTITY_RECORD(FloorSection)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<FloorSectionDecoration>);
POS_FIELD_KIND(QList<std::shared_ptr<FloorSection>>);
