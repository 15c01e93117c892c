/*
 * Builds the order, the server behaviour and the panel placement that the option panel tests start
 * from. A test calls showNoodleOrder, then selectLine, then places a panel on the line it got
 * back. Taps reach the fake server, whose two handlers edit the stored order in place. The fixture
 * keeps the order it showed and the panel's open flag, so a test can derive a changed order or
 * check that the panel closed.
 */
#pragma once

// What the option panel tests share: the fixture with the demo store's options and the panel
// helpers.
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_widgets_test_support.h"

#include "models/menu/menu_item.h"
#include "models/menu/modifier_group.h"
#include "models/menu/combo_section.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/full_screen_modifier_view.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/mini_modifier_view.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/option_button.h"

using landscape::FullScreenModifierView;
using landscape::MiniModifierView;
using landscape::OptionButton;
using landscape::PanelFlag;

namespace {

// Returns a reference into the caller's data, so assigning through it edits that data. An unknown
// id throws, which stops a test from running on with an unchanged store.
inline Json& optionItemOf(Json& data, qint64 id) {
  for (Json& i : data["menuItems"])
    if (i["id"] == id) return i;
  throw std::runtime_error("no such item");
}

inline Json& optionGroupOf(Json& data, qint64 id) {
  for (Json& g : data["modificationGroups"])
    if (g["id"] == id) return g;
  throw std::runtime_error("no such group");
}

// Keeps the order of the list, so a comparison checks the order of the buttons as well as their
// names.
inline QStringList optionKeys(const QList<OptionButton*>& buttons) {
  QStringList keys;
  for (OptionButton* b : buttons) keys.append(b->objectName());
  return keys;
}

// A beef noodle soup (item 1021 of the demo store: sizes, a noodle choice, a spice level and up
// to three toppings), small, with hand-pulled noodles.
inline Json noodleLine(const QString& id) {
  Json l = OrderWidgetsTest::line(id, 1021, 1, 13.95);
  l["variantID"] = 3001;
  l["modifierList"] = Json::array({Json{{"id", "m1"}, {"modifierItemID", 2011}, {"quantity", 1}}});
  return l;
}

// The store server toggles the named modifier on the named line, as it does.
inline void toggleModifiersOnTheServer(FakeStoreServer& server) {
  server.onLockedOrder("POST", "/api/modifier/toggle", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const QString detail = r.query("detail_id").value_or(QString());
    const qint64 modifier = r.query("modifier_id").value_or("0").toLongLong();
    for (Json& s : o["seatList"])
      for (Json& l : s["detailsList"]) {
        if (l["id"] != detail.toStdString()) continue;
        Json& list = l["modifierList"];
        // Reading a missing key with operator[] leaves a null there, so a line without modifiers
        // gets an empty list first.
        if (!list.is_array()) list = Json::array();
        bool removed = false;
        for (auto it = list.begin(); it != list.end(); ++it)
          if ((*it)["modifierItemID"] == modifier) {
            // Erasing invalidates the iterator, so the loop has to end right after it.
            list.erase(it);
            removed = true;
            break;
          }
        // Toggling 2022 on a line without it adds "m2022"; the next call with 2022 finds that
        // entry and erases it instead.
        if (!removed) list.push_back(Json{{"id", "m" + std::to_string(modifier)}, {"modifierItemID", modifier}, {"quantity", 1}});
      }
    return std::nullopt;
  });
  server.onLockedOrder("POST", "/api/details/variant", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const QString detail = r.query("detail_id").value_or(QString());
    // The size is replaced, not toggled: sending 3002 twice leaves the line at 3002.
    for (Json& s : o["seatList"])
      for (Json& l : s["detailsList"])
        if (l["id"] == detail.toStdString()) l["variantID"] = r.query("variant_id").value_or("0").toLongLong();
    return std::nullopt;
  });
}

}  // namespace

class OptionPanelsTest : public OrderWidgetsTest {
 protected:
  // The full screen setting is written into the payload before useStore, since the panels work
  // from the loaded store. The order is on the server before it is locked and shown, and the
  // handlers are in place before a test can tap.
  void showNoodleOrder(bool fullScreen) {
    Json data = payload();
    optionItemOf(data, 1021)["isFullScreenModifiers"] = fullScreen;
    useStore(data);
    signIn("Manager");
    shown = order("to go", Json::array({seat(0, Json::array({noodleLine("d1"), line("d2", 1006, 1, 4.5)}))}));
    server->putOrder(shown);
    server->lock("pos-1", "o1");
    show(shown);
    toggleModifiersOnTheServer(*server);
  }
  // Looks the line up in the order on screen, so show must have run first; the line then replaces
  // the whole selection.
  SelectedOrderItem::Ptr selectLine(const QString& id) {
    const OrderDetail::Ptr d = orderOnScreen()->getDetail(id);
    EXPECT_TRUE(d);
    auto picked = SelectedOrderItem::fromOrderDetail(0, *d);
    SelectedOrderItems::read()->replaceSelectionWithOne(picked);
    return picked;
  }
  FullScreenModifierView* placeFullScreen(SelectedOrderItem::Ptr picked) {
    auto* view = place(new FullScreenModifierView(picked, flag), QRect(464, 0, kWidth - 464, kHeight));
    pump();
    return view;
  }
  Json shown;
  // Starts as open. Each test gets a new fixture and with it a new flag, so a panel closed by one
  // test does not affect another.
  std::shared_ptr<PanelFlag> flag = std::make_shared<PanelFlag>(true);
};
