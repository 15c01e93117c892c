#include "models/floor_section/floor_section.h"

#include "models/floor_section/floor_json_list.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(FloorSectionDecoration,
  POS_FIELD(id),
  POS_FIELD(name),
  POS_FIELD(sectionId).alt("sectionID"),
  POS_FIELD(sectionObjectId).alt("sectionObjectID"),
  POS_FIELD(width),
  POS_FIELD(height),
  POS_FIELD(x),
  POS_FIELD(y),
  POS_FIELD(rotation),
  POS_FIELD(color))

POS_IDENTITY_RECORD_FIELDS(FloorSection,
  POS_FIELD(id),
  POS_FIELD(companyId).alt("companyID"),
  POS_FIELD(branchId).alt("branchID"),
  POS_FIELD(name),
  POS_FIELD(width),
  POS_FIELD(height),
  POS_FIELD(orderIndex),
  POS_FIELD(color),
  POS_FIELD(floorType),
  POS_FIELD(tableList),
  POS_FIELD(decorationList),
  POS_FIELD(chairs).custom(FloorJsonList::read, FloorJsonList::write))

bool FloorSectionDecoration::isColouredArea() const {
  if (!sectionObjectId) return false;
  switch (*sectionObjectId) {
    case 6:
    case 9:
    case 12:
    case 16:
    case 19:
      return true;
    default:
      return false;
  }
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<FloorSectionDecoration>);
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<FloorSection>>);
