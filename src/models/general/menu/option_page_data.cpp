/*
 * Lists the fields of the option page's record, each marked noRead, and includes the combo
 * section, menu item, variant group and price headers beside them.
 */
#include "models/general/menu/option_page_data.h"

#include "models/general/menu/combo_section.h"
#include "models/general/menu/menu_item.h"
#include "models/general/menu/variant_group.h"
#include "models/temporary/menu_menu_item_price.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(OptionPageData, POS_FIELD(menuItem).noRead(), POS_FIELD(variantGroup).noRead(),
                  POS_FIELD(priceList).noRead(), POS_FIELD(modifierGroup).noRead(),
                  POS_FIELD(comboSection).noRead(), POS_FIELD(type).noRead())
