#pragma once

// What the taking-order column tests share: the fixture with an order on the page and the line
// helpers.
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_widgets_test_support.h"

#include "models/menu/modifier_group.h"
#include "ui/shared_widgets/dialogs/selection_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "utils/selected_item_utils.h"

using landscape::TakingOrderPageMiddle;
