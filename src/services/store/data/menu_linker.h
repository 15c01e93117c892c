#pragma once

#include "models/menu/catalogue_data.h"
#include "services/store/data/menu_caches.h"

// Links the catalogue's menus in place (categories, items with their variants, option groups,
// printers, images and combo choices, each list in its order), logs what the payload lacks or
// holds twice, and builds the menu caches of it.
MenuCaches linkMenuCatalogue(const CatalogueData& data);
