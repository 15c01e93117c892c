#include "models/store/data/data.h"

// The payload's special members and the extracts that copy parts of it: the only source that
// instantiates the copies and destructors of every store record the payload holds.

Data::Data() = default;
Data::Data(const Data& other) = default;
Data::~Data() = default;

CatalogueData Data::catalogueData() const {
  return CatalogueData{.menus = menus,
                       .menuCategories = menuCategories,
                       .menuItems = menuItems,
                       .variantGroups = variantGroups,
                       .modificationGroups = modificationGroups,
                       .specialRequestPrefixes = specialRequestPrefixes,
                       .printers = printers,
                       .images = images};
}

AppliedStoreData Data::appliedStoreData() const {
  return AppliedStoreData{.tipsSetting = tipsSetting,
                          .pickupScreenSetting = pickupScreenSetting,
                          .floorSectionTableTypes = floorSectionTableTypes,
                          .posDisplaySetting = posDisplaySetting,
                          .printerSetting = printerSetting};
}
