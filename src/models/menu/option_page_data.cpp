/*
 * Lists the fields of an options wizard page, each marked noRead because a page is assembled in
 * code and not read in.
 */
#include "models/menu/option_page_data.h"

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/variant_group.h"
#include "models/menu/menu_menu_item_price.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(OptionPageData, POS_FIELD(menuItem).noRead(), POS_FIELD(variantGroup).noRead(),
                  POS_FIELD(priceList).noRead(), POS_FIELD(modifierGroup).noRead(),
                  POS_FIELD(comboSection).noRead(), POS_FIELD(type).noRead())
