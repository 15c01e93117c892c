/*
 * Lets a test edit the store payload in place before handing it to useStore, then read back which
 * menus the view shows.
 */
#pragma once

// What the menu view tests share: the fixture with the store's menus and the item helpers.
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_widgets_test_support.h"

#include <QLineEdit>

#include "models/menu/menu.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "ui/shared_widgets/dialogs/custom_item_view.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "support/fake_web_site.h"
#include "support/recorded_alerts.h"
#include "support/scoped_zone.h"
#include "ui/front_ends/landscape/widgets/popups/menu_item_bo_popup.h"
#include "ui/runtime/web_engine_view.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"

using landscape::ItemButton;
using landscape::MenuViewWidget;
using landscape::MenuVisibility::msToNextScheduleChange;

namespace {

// Keeps the view's own order, so a test can compare with a literal such as {1, 3}; a menu without
// an id counts as 0.
inline QList<qint64> menuIds(const MenuViewWidget& view) {
  QList<qint64> ids;
  for (const auto& m : view.visibleMenus()) ids.append(m->id.value_or(0));
  return ids;
}

// The reference points into the caller's data, so it must not outlive it.
inline Json& menuOf(Json& data, qint64 id) {
  for (Json& m : data["menus"])
    if (m["id"] == id) return m;
  // A reference has no empty value to return, so an unknown id stops the test here.
  throw std::runtime_error("no such menu");
}

inline Json& itemOf(Json& data, qint64 id) {
  for (Json& i : data["menuItems"])
    if (i["id"] == id) return i;
  throw std::runtime_error("no such item");
}

}  // namespace
