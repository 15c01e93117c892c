/*
 * Drives the two option panels, full screen and mini, by tapping their buttons and checking both
 * the request that leaves and the redraw that follows. The fake store server holds the order and
 * changes it on each toggle or size call, so a panel shows a new choice once the answered order is
 * back on screen. Tests that edit the catalogue do so on the JSON payload before it is loaded as
 * the store. Buttons are found by object names made of a prefix and the variant or modifier id,
 * which makes those names part of what is tested.
 */
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/order_widgets_test_support.h"

#include "models/general/menu/menu_item.h"
#include "models/general/menu/modifier_group.h"
#include "models/general/menu/combo_section.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/full_screen_modifier_view.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/mini_modifier_view.h"
#include "ui/general/landscape_pos/pages/taking_order_page/widgets/option_button.h"

using landscape::FullScreenModifierView;
using landscape::MiniModifierView;
using landscape::OptionButton;
using landscape::PanelFlag;

namespace {

// Returns a reference into the payload so that callers can edit the item in place. An unknown id
// throws, which fails the test at the lookup rather than later with an unchanged catalogue.
Json& optionItemOf(Json& data, qint64 id) {
  for (Json& i : data["menuItems"])
    if (i["id"] == id) return i;
  throw std::runtime_error("no such item");
}

// Works like the item lookup above, for modifier groups; the reference is into the caller's JSON
// and lives no longer than it.
Json& optionGroupOf(Json& data, qint64 id) {
  for (Json& g : data["modificationGroups"])
    if (g["id"] == id) return g;
  throw std::runtime_error("no such group");
}

// Keeps the order of the list, so comparisons also check the order in which the panel lists its
// buttons.
QStringList optionKeys(const QList<OptionButton*>& buttons) {
  QStringList keys;
  for (OptionButton* b : buttons) keys.append(b->objectName());
  return keys;
}

// A beef noodle soup (item 1021 of the demo store: sizes, a noodle choice, a spice level and up
// to three toppings), small, with hand-pulled noodles.
Json noodleLine(const QString& id) {
  // Size 3001 and noodle 2011 are the choices the tests expect to find highlighted from the start.
  Json l = OrderWidgetsTest::line(id, 1021, 1, 13.95);
  l["variantID"] = 3001;
  l["modifierList"] = Json::array({Json{{"id", "m1"}, {"modifierItemID", 2011}, {"quantity", 1}}});
  return l;
}

// The store server toggles the named modifier on the named line, as it does.
void toggleModifiersOnTheServer(FakeStoreServer& server) {
  // The same call adds a modifier that is absent and removes one that is present, so a second tap
  // on an option undoes the first.
  server.onLockedOrder("POST", "/api/modifier/toggle", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const QString detail = r.query("detail_id").value_or(QString());
    const qint64 modifier = r.query("modifier_id").value_or("0").toLongLong();
    for (Json& s : o["seatList"])
      for (Json& l : s["detailsList"]) {
        if (l["id"] != detail.toStdString()) continue;
        Json& list = l["modifierList"];
        // Reading a missing key of a mutable JSON object creates a null entry, and this turns it
        // into an empty array before it is searched.
        if (!list.is_array()) list = Json::array();
        bool removed = false;
        for (auto it = list.begin(); it != list.end(); ++it)
          if ((*it)["modifierItemID"] == modifier) {
            // Erasing invalidates the iterator, so the loop must leave at once.
            list.erase(it);
            removed = true;
            break;
          }
        if (!removed) list.push_back(Json{{"id", "m" + std::to_string(modifier)}, {"modifierItemID", modifier}, {"quantity", 1}});
      }
    return std::nullopt;
  });
  // A size is replaced, not toggled: the line holds one variant, and sending the same id twice
  // changes nothing.
  server.onLockedOrder("POST", "/api/details/variant", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const QString detail = r.query("detail_id").value_or(QString());
    for (Json& s : o["seatList"])
      for (Json& l : s["detailsList"])
        if (l["id"] == detail.toStdString()) l["variantID"] = r.query("variant_id").value_or("0").toLongLong();
    return std::nullopt;
  });
}

}  // namespace

// Puts an order with two lines on screen: d1, the noodle soup with options, and d2, an item
// without any groups. The flag is shared with the full-screen panel, which lets a test see the
// panel close itself.
class OptionPanelsTest : public OrderWidgetsTest {
 protected:
  void showNoodleOrder(bool fullScreen) {
    Json data = payload();
    // The flag has to be in the payload before useStore loads it, since the panel reads the item
    // from the loaded catalogue.
    optionItemOf(data, 1021)["isFullScreenModifiers"] = fullScreen;
    useStore(data);
    signIn("Manager");
    shown = order("to go", Json::array({seat(0, Json::array({noodleLine("d1"), line("d2", 1006, 1, 4.5)}))}));
    server->putOrder(shown);
    server->lock("pos-1", "o1");
    show(shown);
    toggleModifiersOnTheServer(*server);
  }
  // Replaces the whole selection, so exactly one line is selected afterwards, which the panels
  // need in order to act on taps. EXPECT is used because ASSERT cannot return from a function with
  // a result.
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
  // Starts as true, meaning open; Done sets it to false.
  std::shared_ptr<PanelFlag> flag = std::make_shared<PanelFlag>(true);
};

// The cashier changes the size, adds a topping and taps it again, then closes the panel; each
// tap is one call naming the line, and the panel redraws from the answered order.
TEST_F(OptionPanelsTest, FullScreenPanelSendsEachTapAndRedrawsFromTheAnswer) {
  showNoodleOrder(true);
  FullScreenModifierView* view = placeFullScreen(selectLine("d1"));
  ASSERT_TRUE(view->hasContent());
  EXPECT_EQ(optionKeys(view->variantButtons()), (QStringList{"variantButton_3001", "variantButton_3002"}));
  const QStringList headers = view->headerTexts();
  // Four headers: the size, then one for each of the soup's three groups.
  ASSERT_EQ(headers.size(), 4);
  EXPECT_EQ(headers[0], "Size");
  EXPECT_TRUE(headers[1].endsWith("(Choose 1)")) << headers[1].toStdString();
  EXPECT_TRUE(headers[3].endsWith("(Choose up to 3)")) << headers[3].toStdString();
  auto* small = view->findChild<OptionButton*>("variantButton_3001");
  ASSERT_NE(small, nullptr);
  // The primary colour as fill marks the chosen size, here the one already on the line.
  EXPECT_EQ(small->look().fill, AppTheme::color(kitTheme().primaryColor));

  click(view->findChild<OptionButton*>("variantButton_3002"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/details/variant"));
  auto request = server->last("POST", "/api/details/variant");
  EXPECT_EQ(request->query("detail_id"), "d1");
  EXPECT_EQ(request->query("variant_id"), "3002");
  // The request reaching the server does not mean the answer has been drawn, so the colour is
  // polled. The button is looked up afresh on each round because a redraw may replace it.
  ASSERT_TRUE(waitFor([&] {
    pump();
    auto* large = view->findChild<OptionButton*>("variantButton_3002");
    return large && large->look().fill == AppTheme::color(kitTheme().primaryColor);
  }));

  click(view->findChild<OptionButton*>("modifierButton_2022"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/modifier/toggle"));
  request = server->last("POST", "/api/modifier/toggle");
  EXPECT_EQ(request->query("detail_id"), "d1");
  EXPECT_EQ(request->query("modifier_id"), "2022");
  EXPECT_EQ(request->query("is_combo"), "false");
  // A chosen topping is recognised by its white ink, an unchosen one by any other.
  ASSERT_TRUE(waitFor([&] {
    pump();
    auto* egg = view->findChild<OptionButton*>("modifierButton_2022");
    return egg && egg->look().ink == QColor(Qt::white);
  }));
  // The same call again: the server takes the topping off.
  click(view->findChild<OptionButton*>("modifierButton_2022"));
  // Waits for two requests in total, since the first toggle is still in the server's record and
  // would satisfy a wait for one.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/modifier/toggle", 2));
  ASSERT_TRUE(waitFor([&] {
    pump();
    auto* egg = view->findChild<OptionButton*>("modifierButton_2022");
    return egg && egg->look().ink != QColor(Qt::white);
  }));

  // Closing empties and hides the panel but leaves the line selected.
  click(view->findChild<QWidget*>("FullScreenModifierDone"));
  pump();
  EXPECT_FALSE(flag->state());
  EXPECT_FALSE(view->hasContent());
  EXPECT_FALSE(view->isVisible());
  EXPECT_EQ(selection().size(), 1);
}

// A group at its maximum refuses the next option on the client, visibly, and sends nothing; an
// option already chosen can still be taken off. Both panels keep the same rule.
TEST_F(OptionPanelsTest, AGroupAtItsMaximumRefusesTheNextOptionWithoutARequest) {
  struct Row {
    const char* name;
    QList<qint64> chosen;  // toppings already on the line (group 203, up to 3)
    qint64 tapped;
    bool refused;
  };
  // The noodle already on the line belongs to another group and does not count towards the three.
  // Two toppings plus 2023 makes three and is allowed; three plus 2024 would make four and is
  // refused; tapping 2022 when it is one of the three lowers the count.
  const QList<Row> rows = {
      {"below the maximum", {2021, 2022}, 2023, false},
      {"at the maximum, another one", {2021, 2022, 2023}, 2024, true},
      {"at the maximum, a chosen one comes off", {2021, 2022, 2023}, 2022, false},
  };
  for (bool fullScreen : {true, false}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (fullScreen ? " (full screen)" : " (mini)"));
      showNoodleOrder(fullScreen);
      // Each row starts from a fresh copy, so toppings do not pile up from row to row.
      Json o = shown;
      Json& mods = o["seatList"][0]["detailsList"][0]["modifierList"];
      for (qint64 id : row.chosen) mods.push_back(Json{{"id", "m" + std::to_string(id)}, {"modifierItemID", id}});
      server->putOrder(o);
      show(o);
      const SelectedOrderItem::Ptr picked = selectLine("d1");
      // Empties the record, or a toggle from an earlier row would satisfy the wait or break the
      // check for no request.
      server->clearRequests();
      QWidget* view = nullptr;
      if (fullScreen) {
        view = placeFullScreen(picked);
      } else {
        // The mini strip takes its menu item from the caller, while the full-screen panel is given
        // the selected line and the flag.
        auto item = *LocalStorage::menuItemMap().find(1021);
        view = place(new MiniModifierView(picked, item), QRect(464, 500, kWidth - 464, 300));
        pump();
      }
      // The prefixes differ between the panels: 2024 is "modifierButton_2024" in one and
      // "miniModifierButton_2024" in the other.
      const QString key = QStringLiteral("%1_%2").arg(fullScreen ? "modifierButton" : "miniModifierButton").arg(row.tapped);
      click(view->findChild<OptionButton*>(key));
      if (row.refused) {
        ASSERT_TRUE(waitFor([&] {
          for (auto* alert : nav->findChildren<StatusAlertView*>())
            if (alert->isVisible() && alert->message().contains("no more than 3")) return true;
          return false;
        }));
        // Absence cannot be waited for, so a stray request gets 200 ms to arrive before the record
        // is checked.
        settle(200);
        EXPECT_TRUE(server->requests("POST", "/api/modifier/toggle").isEmpty());
      } else {
        ASSERT_TRUE(server->waitForRequests("POST", "/api/modifier/toggle"));
        EXPECT_EQ(server->last("POST", "/api/modifier/toggle")->query("modifier_id"), QString::number(row.tapped));
      }
      delete view;
      LoadingWidget::dismiss();
      // A visible alert left behind would make the next refused row pass at once, before its own
      // tap had been judged.
      for (auto* alert : nav->findChildren<StatusAlertView*>()) alert->hide();
    }
  }
}

// What the full-screen panel offers: variants priced as offered or enabled, only enabled
// options, nothing for an item without groups or without the flag, nothing for two lines.
TEST_F(OptionPanelsTest, FullScreenPanelOffersWhatTheCatalogueEnables) {
  Json data = payload();
  optionItemOf(data, 1021)["isFullScreenModifiers"] = true;
  optionItemOf(data, 1006)["isFullScreenModifiers"] = true;  // no groups at all
  for (Json& m : data["menus"])
    for (Json& c : m["menuCategories"])
      for (Json& i : c["items"])
        if (i["menuItemId"] == 1021) {
          i["prices"][0]["isActived"] = false;  // small: enabled only, still offered
          // For each price either mark is enough to offer it. Small loses isActived but stays
          // enabled and is kept; large loses both and disappears, leaving one size button.
          i["prices"][1]["isActived"] = false;
          i["prices"][1]["enabled"] = false;  // large: neither, not offered
        }
  // One topping is disabled inside an otherwise enabled group. The panel must drop 2024 alone, so
  // its neighbour 2025 is checked as well.
  for (Json& option : optionGroupOf(data, 203)["modifierItems"])
    if (option["id"] == 2024) option["enabled"] = false;
  useStore(data);
  signIn("Manager");
  shown = order("to go", Json::array({seat(0, Json::array({noodleLine("d1"), line("d2", 1006, 1, 4.5)}))}));
  server->putOrder(shown);
  server->lock("pos-1", "o1");
  show(shown);

  FullScreenModifierView* view = placeFullScreen(selectLine("d1"));
  EXPECT_EQ(optionKeys(view->variantButtons()), QStringList{"variantButton_3001"});
  EXPECT_EQ(view->findChild<OptionButton*>("modifierButton_2024"), nullptr);
  EXPECT_NE(view->findChild<OptionButton*>("modifierButton_2025"), nullptr);

  // The same panel object is pointed at another line, which covers switching as well as first
  // construction. Item 1006 has the full-screen flag but no groups, so the flag alone gives no
  // content.
  view->setSelectedItem(selectLine("d2"));
  pump();
  EXPECT_FALSE(view->hasContent());

  // Two lines selected: taps do nothing.
  view->setSelectedItem(selectLine("d1"));
  SelectedOrderItems::read()->setSelectionMode(SelectionMode::MULTI);
  SelectedOrderItems::read()->addToSelection(SelectedOrderItem::fromOrderDetail(0, *orderOnScreen()->getDetail("d2")));
  // Confirms that two lines really are selected; otherwise the missing requests below would prove
  // nothing.
  ASSERT_EQ(selection().size(), 2);
  server->clearRequests();
  pump();
  // Both kinds of button are tapped, since sizes and modifiers go out through different calls.
  click(view->findChild<OptionButton*>("modifierButton_2021"));
  click(view->findChild<OptionButton*>("variantButton_3001"));
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/api/modifier/toggle").isEmpty());
  EXPECT_TRUE(server->requests("POST", "/api/details/variant").isEmpty());
}

// The mini strip: variants offered (`isActived`) in their own order, single-choice groups in the
// first row, multiple-choice ones in the second, special-request groups nowhere.
TEST_F(OptionPanelsTest, MiniPanelRowsByGroupKindAndTapsActOnTheGivenLine) {
  // The full-screen flag is off here; the strip is created directly with the line and its item.
  showNoodleOrder(false);
  const SelectedOrderItem::Ptr picked = selectLine("d1");
  auto item = *LocalStorage::menuItemMap().find(1021);
  auto* strip = place(new MiniModifierView(picked, item), QRect(464, 500, kWidth - 464, 300));
  pump();
  EXPECT_EQ(optionKeys(strip->variantButtons()), (QStringList{"miniVariantButton_3001", "miniVariantButton_3002"}));
  const auto rows = strip->modifierRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(optionKeys(rows[0]).first(), "miniModifierButton_2011");  // noodles, then spice
  // Eight buttons are the noodle and spice choices side by side in the single-choice row; the five
  // in the next row are the toppings.
  EXPECT_EQ(rows[0].size(), 8);
  EXPECT_EQ(rows[1].size(), 5);
  // One row for the sizes and two for the modifiers make three row heights.
  EXPECT_EQ(strip->heightForRows(), 3 * MiniModifierView::kRowHeight);
  auto* chosen = strip->findChild<OptionButton*>("miniModifierButton_2011");
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->look().fill, AppTheme::color(kitTheme().primaryColor));

  // The line has no topping yet, so 2023 is well below the maximum of three and the request goes
  // out.
  click(strip->findChild<OptionButton*>("miniModifierButton_2023"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/modifier/toggle"));
  EXPECT_EQ(server->last("POST", "/api/modifier/toggle")->query("modifier_id"), "2023");
  click(strip->findChild<OptionButton*>("miniVariantButton_3002"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/details/variant"));
  EXPECT_EQ(server->last("POST", "/api/details/variant")->query("variant_id"), "3002");

  // The combo's own special-request group (type "2") gives no row.
  auto combo = *LocalStorage::menuItemMap().find(1111);
  // The strip takes its rows from the item it is given, not from the selected line: the line is
  // still the noodle soup, yet the combo yields no rows.
  auto* comboStrip = place(new MiniModifierView(picked, combo), QRect(464, 200, kWidth - 464, 300));
  pump();
  EXPECT_TRUE(comboStrip->modifierRows().isEmpty());
}

// Checks the panels by counting pixels near an expected colour. The bound of 2000 is a minimum for
// filled buttons, so small differences in text or edges do not matter.
TEST_F(OptionPanelsTest, OptionPanelScreenshots) {
  showNoodleOrder(true);
  Json o = shown;
  // Two more choices join the noodle already on the line, so the picture shows several options
  // filled at once. The changed order is only shown, not put on the server, because nothing here
  // is tapped.
  o["seatList"][0]["detailsList"][0]["modifierList"].push_back(Json{{"id", "m2"}, {"modifierItemID", 2003}});
  o["seatList"][0]["detailsList"][0]["modifierList"].push_back(Json{{"id", "m3"}, {"modifierItemID", 2021}});
  show(o);
  const SelectedOrderItem::Ptr picked = selectLine("d1");
  FullScreenModifierView* view = placeFullScreen(picked);
  const QImage full = screenshot(view, "taking_order_full_screen_options");
  // Chosen options filled in the group colour, the size in the primary colour.
  EXPECT_GT(pixelsNear(full, QColor(0x6C, 0xBE, 0xBF)), 2000);
  EXPECT_GT(pixelsNear(full, AppTheme::color(kitTheme().primaryColor)), 2000);
  // The full-screen panel covers the area where the strip is placed next, so it is removed first.
  delete view;
  // The height is exactly the three rows that the strip reports for this item.
  auto* strip = place(new MiniModifierView(picked, *LocalStorage::menuItemMap().find(1021)),
                      QRect(464, 500, kWidth - 464, 3 * MiniModifierView::kRowHeight));
  pump();
  const QImage mini = screenshot(strip, "taking_order_mini_options");
  // In the mini strip chosen options share the primary colour with the size, so one colour check
  // covers both.
  EXPECT_GT(pixelsNear(mini, AppTheme::color(kitTheme().primaryColor)), 2000);
}
