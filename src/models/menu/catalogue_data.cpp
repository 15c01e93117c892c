#include "models/menu/catalogue_data.h"

#include "models/printer/printer.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(CatalogueData, POS_FIELD(menus), POS_FIELD(menuCategories), POS_FIELD(menuItems),
                  POS_FIELD(variantGroups), POS_FIELD(modificationGroups),
                  POS_FIELD(specialRequestPrefixes), POS_FIELD(printers), POS_FIELD(images))
