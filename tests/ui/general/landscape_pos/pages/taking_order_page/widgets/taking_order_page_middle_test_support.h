#pragma once

// What the taking-order column tests share: the fixture with an order on the page and the line
// helpers.
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/order_widgets_test_support.h"

#include "models/general/menu/modifier_group.h"
#include "ui/general/landscape_pos/widgets/dialogs/selection_dialog.h"
#include "ui/general/landscape_pos/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "utils/selected_item_utils.h"

using landscape::TakingOrderPageMiddle;
