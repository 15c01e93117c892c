// The option panels over the catalogue: what the full-screen panel offers, the mini panel's rows and
// taps, and the panels' screenshots.
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/full_screen_modifier_view_test_support.h"

// What the full-screen panel offers: the variants the menu offers (`isActived`, as the mini
// strip and every other front end read it), only enabled options, nothing for an item without
// groups or without the flag, nothing for two lines.
TEST_F(OptionPanelsTest, FullScreenPanelOffersWhatTheCatalogueEnables) {
  Json data = payload();
  optionItemOf(data, 1021)["isFullScreenModifiers"] = true;
  optionItemOf(data, 1006)["isFullScreenModifiers"] = true;  // no groups at all
  for (Json& m : data["menus"])
    for (Json& c : m["menuCategories"])
      for (Json& i : c["items"])
        if (i["menuItemId"] == 1021) {
          i["prices"][0]["isActived"] = true;  // small: offered
          i["prices"][1]["isActived"] = false;
          i["prices"][1]["enabled"] = true;  // large: enabled but not offered
        }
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

  view->setSelectedItem(selectLine("d2"));
  pump();
  EXPECT_FALSE(view->hasContent());

  // Two lines selected: taps do nothing.
  view->setSelectedItem(selectLine("d1"));
  SelectedOrderItems::read()->setSelectionMode(SelectionMode::MULTI);
  SelectedOrderItems::read()->addToSelection(SelectedOrderItem::fromOrderDetail(0, *orderOnScreen()->getDetail("d2")));
  ASSERT_EQ(selection().size(), 2);
  server->clearRequests();
  pump();
  click(view->findChild<OptionButton*>("modifierButton_2021"));
  click(view->findChild<OptionButton*>("variantButton_3001"));
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/api/modifier/toggle").isEmpty());
  EXPECT_TRUE(server->requests("POST", "/api/details/variant").isEmpty());
}

// The mini strip: variants offered (`isActived`) in their own order, single-choice groups in the
// first row, multiple-choice ones in the second, special-request groups nowhere.
TEST_F(OptionPanelsTest, MiniPanelRowsByGroupKindAndTapsActOnTheGivenLine) {
  showNoodleOrder(false);
  const SelectedOrderItem::Ptr picked = selectLine("d1");
  auto item = *LocalStorage::menuItemMap().find(1021);
  auto* strip = place(new MiniModifierView(picked, item), QRect(464, 500, kWidth - 464, 300));
  pump();
  EXPECT_EQ(optionKeys(strip->variantButtons()), (QStringList{"miniVariantButton_3001", "miniVariantButton_3002"}));
  const auto rows = strip->modifierRows();
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(optionKeys(rows[0]).first(), "miniModifierButton_2011");  // noodles, then spice
  EXPECT_EQ(rows[0].size(), 8);
  EXPECT_EQ(rows[1].size(), 5);
  EXPECT_EQ(strip->heightForRows(), 3 * MiniModifierView::kRowHeight);
  auto* chosen = strip->findChild<OptionButton*>("miniModifierButton_2011");
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->look().fill, AppTheme::color(kitTheme().primaryColor));

  click(strip->findChild<OptionButton*>("miniModifierButton_2023"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/modifier/toggle"));
  EXPECT_EQ(server->last("POST", "/api/modifier/toggle")->query("modifier_id"), "2023");
  click(strip->findChild<OptionButton*>("miniVariantButton_3002"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/details/variant"));
  EXPECT_EQ(server->last("POST", "/api/details/variant")->query("variant_id"), "3002");

  // The combo's own special-request group (type "2") gives no row.
  auto combo = *LocalStorage::menuItemMap().find(1111);
  auto* comboStrip = place(new MiniModifierView(picked, combo), QRect(464, 200, kWidth - 464, 300));
  pump();
  EXPECT_TRUE(comboStrip->modifierRows().isEmpty());
}

TEST_F(OptionPanelsTest, OptionPanelScreenshots) {
  showNoodleOrder(true);
  Json o = shown;
  o["seatList"][0]["detailsList"][0]["modifierList"].push_back(Json{{"id", "m2"}, {"modifierItemID", 2003}});
  o["seatList"][0]["detailsList"][0]["modifierList"].push_back(Json{{"id", "m3"}, {"modifierItemID", 2021}});
  show(o);
  const SelectedOrderItem::Ptr picked = selectLine("d1");
  FullScreenModifierView* view = placeFullScreen(picked);
  const QImage full = screenshot(view, "taking_order_full_screen_options");
  // Chosen options filled in the group colour, the size in the primary colour.
  EXPECT_GT(pixelsNear(full, QColor(0x6C, 0xBE, 0xBF)), 2000);
  EXPECT_GT(pixelsNear(full, AppTheme::color(kitTheme().primaryColor)), 2000);
  delete view;
  auto* strip = place(new MiniModifierView(picked, *LocalStorage::menuItemMap().find(1021)),
                      QRect(464, 500, kWidth - 464, 3 * MiniModifierView::kRowHeight));
  pump();
  const QImage mini = screenshot(strip, "taking_order_mini_options");
  EXPECT_GT(pixelsNear(mini, AppTheme::color(kitTheme().primaryColor)), 2000);
}
