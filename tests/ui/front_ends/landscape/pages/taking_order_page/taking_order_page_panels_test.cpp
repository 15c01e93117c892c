// The panels of the taking-order page, opened by taps on the lines and on the line-action column:
// options, combos, special requests, note and price, transfer and bar tabs.
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page_panels_test_support.h"

#include "services/theme_service/theme_utils.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget.h"

// A line whose item asks for full-screen options opens the large panel over the menu at a tap;
// a topping tapped goes to the store server for that line; "done" hides the panel with the line
// still selected, and choosing the line again opens it again. Without the full-screen flag the
// same item gets the strip under the menu instead, and a plain item gets neither.
TEST_F(TakingOrderPanelsTest, TheOptionPanelsFollowTheChosenLine) {
  Json data = payload();
  _panelItemOf(data, 1021)["isFullScreenModifiers"] = true;
  openWith(pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({_panelNoodleLine("d1"), pageLine("d2", 1006, 1, 4.5)}))})),
           data);
  tapRow("d1");
  ASSERT_TRUE(waitFor([&] { return fullScreenShown(); }));
  EXPECT_FALSE(miniShown()) << "a full-screen item gets no strip";
  screenshot(window.get(), "taking_order_page_full_screen_options");

  server->clearRequests();
  clickOn(right()->fullScreenPanel()->findChild<OptionButton*>("modifierButton_2022"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/modifier/toggle"));
  const auto toggled = server->last("POST", "/api/modifier/toggle");
  EXPECT_EQ(toggled->query("detail_id"), "d1");
  EXPECT_EQ(toggled->query("modifier_id"), "2022");

  clickOn(right()->fullScreenPanel()->findChild<QWidget*>("FullScreenModifierDone"));
  ASSERT_TRUE(waitFor([&] { return !fullScreenShown(); }));
  EXPECT_FALSE(right()->fullScreenPanelOpen());
  ASSERT_EQ(selection().size(), 1);
  EXPECT_EQ(selection().first()->rowId, "d1");

  tapRow("d2");
  EXPECT_FALSE(fullScreenShown());
  EXPECT_FALSE(miniShown()) << "an item without options gets no strip";
  tapRow("d1");
  ASSERT_TRUE(waitFor([&] { return fullScreenShown(); })) << "a newly chosen line opens the panel again";

  // The same soup without the full-screen flag: the strip under the menu.
  useStore(payload());
  tapRow("d2");
  tapRow("d1");
  ASSERT_TRUE(waitFor([&] { return miniShown(); }));
  EXPECT_FALSE(fullScreenShown());
  EXPECT_EQ(right()->miniPanel()->height(), right()->miniPanel()->heightForRows());
  EXPECT_GT(right()->miniPanel()->heightForRows(), 0);
  screenshot(window.get(), "taking_order_page_mini_options");
  server->clearRequests();
  clickOn(right()->miniPanel()->findChild<OptionButton*>("miniModifierButton_2023"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/modifier/toggle"));
  EXPECT_EQ(server->last("POST", "/api/modifier/toggle")->query("detail_id"), "d1");
  EXPECT_EQ(server->last("POST", "/api/modifier/toggle")->query("modifier_id"), "2023");

  // Two lines selected: only the menu.
  SelectedOrderItems::read()->setSelectionMode(SelectionMode::MULTI);
  SelectedOrderItems::read()->addToSelection(SelectedOrderItem::fromOrderDetail(0, *onScreen()->getDetail("d2")));
  pump();
  EXPECT_FALSE(miniShown());
  EXPECT_FALSE(fullScreenShown());
}

// A combo line opens its sections over the menu; a side chosen goes to the store server for the
// combo line; "back" closes the panel once the store server finds the order valid.
TEST_F(TakingOrderPanelsTest, AComboLineOpensItsSectionsAndBackClosesThem) {
  openWith(pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({_panelComboLine("c1")}))})), payload());
  server->onLockedOrder("POST", "/api/combodetail", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    Json& line = o["seatList"][0]["detailsList"][0];
    const std::string id = "cd" + std::to_string(line["comboDetailsList"].size() + 1);
    line["comboDetailsList"].push_back(Json{{"id", id},
                                            {"menuItemID", r.query("item_id").value_or("0").toLongLong()},
                                            {"comboSectionID", r.query("combo_section_id").value_or("").toStdString()},
                                            {"quantity", 1},
                                            {"addedTime", "2026-12-16T11:00:00"}});
    return std::nullopt;
  });
  tapRow("c1");
  ASSERT_TRUE(waitFor([&] { return comboShown(); }));
  EXPECT_EQ(right()->comboPanel()->sectionTexts().value(0), "Main");
  screenshot(window.get(), "taking_order_page_combo_sections");

  server->clearRequests();
  clickOn(right()->comboPanel()->findChild<ItemButton*>("ComboItemButton_1_1001"));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/combodetail"));
  const auto added = server->last("POST", "/api/combodetail");
  EXPECT_EQ(added->query("detail_id"), "c1");
  EXPECT_EQ(added->query("combo_section_id"), "cs-1111-side");
  EXPECT_EQ(added->query("item_id"), "1001");
  // The new choice becomes the selected line; its combo's sections stay open.
  ASSERT_TRUE(waitFor([&] { return selection().size() == 1 && selection().first()->rowType == "combo_detail"; }));
  pump();
  ASSERT_TRUE(comboShown());

  clickOn(right()->comboPanel()->findChild<QWidget*>("ComboSectionBack"));
  ASSERT_TRUE(waitFor([&] { return !comboShown(); }));
  EXPECT_FALSE(right()->comboPanelOpen());
  EXPECT_FALSE(server->requests("GET", "/api/order/is-valid").isEmpty());
}

// The special-request button lays the panel over the right side; a request goes to the selected
// line; "done" takes the panel away.
TEST_F(TakingOrderPanelsTest, TheSpecialRequestButtonOpensThePanelOverTheMenu) {
  openWith(pageOrder("o1", "to go", Json::array({pageSeat(0, Json::array({pageLine("d1", 1021, 1, 13.95), pageLine("d2", 1006, 1, 4.5)}))})),
           payload());
  tapRow("d1");
  pressAction("specialRequest");
  ASSERT_TRUE(page()->specialRequestOpen());
  ASSERT_NE(page()->specialRequestPanel(), nullptr);
  ASSERT_TRUE(page()->specialRequestPanel()->isVisible());
  EXPECT_EQ(page()->specialRequestPanel()->geometry().size(), page()->right()->size());
  screenshot(window.get(), "taking_order_page_special_request");

  server->clearRequests();
  clickOn(page()->specialRequestPanel()->findChild<OptionButton*>("specialRequestItem_2071"));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/specialrequest"));
  const Json body = server->last("POST", "/v2/specialrequest")->json();
  ASSERT_TRUE(body.is_array());
  ASSERT_EQ(body.size(), 1u) << body.dump();
  EXPECT_EQ(body[0]["detailParentID"], "d1");
  EXPECT_EQ(body[0]["requestID"], 2071);

  clickOn(page()->specialRequestPanel()->findChild<QWidget*>("SpecialRequestDone"));
  pump();
  EXPECT_FALSE(page()->specialRequestOpen());
  ASSERT_TRUE(waitFor([&] { return page()->specialRequestPanel() == nullptr; }));
}

// A new theme reaches the page already drawn: the order's header band and captions, the line
// list (its fill and a sent line's), the line-action column, the menu's rules and the
// special-request panel with its rules and faces each take the new theme's colour for their role.
TEST_F(TakingOrderPanelsTest, ANewThemeRedrawsTheColumnsAndThePanel) {
  openWith(pageOrder("o1", "to go",
                     Json::array({pageSeat(0, Json::array({pageLine("d1", 1021, 1, 13.95), pageLine("d2", 1006, 1, 4.5, "sent")}))})),
           payload());
  tapRow("d1");
  pressAction("specialRequest");
  ASSERT_NE(page()->specialRequestPanel(), nullptr);
  AppTheme other = ThemeUtils::getPosTheme();
  other.colorScheme.tertiary = QColor(0x8E, 0x24, 0xAA).rgba();
  other.colorScheme.surfaceContainer = QColor(0xFF, 0xF5, 0x9D).rgba();
  other.colorScheme.secondary = QColor(0x1B, 0x5E, 0x20).rgba();
  other.colorScheme.surface = QColor(0xE1, 0xF5, 0xFE).rgba();
  other.cardFillColor = QColor(0xFC, 0xE4, 0xEC).rgba();
  other.sentLineFillColor = QColor(0xA1, 0x88, 0x7F).rgba();
  ThemeScope::set(root, other);
  auto* left = page()->findChild<TakingOrderPageLeft*>();
  ASSERT_NE(left, nullptr);
  const auto windowOf = [](QWidget* w) { return w ? w->palette().color(QPalette::Window) : QColor(); };
  const auto pictureHas = [](QWidget* w, QColor colour, int least) {
    return w && pixelsNear(w->grab().toImage(), colour, 2) >= least;
  };
  SpecialRequestView* panel = page()->specialRequestPanel();
  expectEachRowShows({
      {"header band", [&] { return windowOf(left->header()) == QColor(0x8E, 0x24, 0xAA); }},
      {"header captions",
       [&] { return windowOf(left->findChild<QWidget*>("OrderDetailHeaderCaptions")) == QColor(0xFF, 0xF5, 0x9D); }},
      {"line list", [&] { return pictureHas(left->lineList()->widget(), QColor(0xE1, 0xF5, 0xFE), 200); }},
      {"sent line", [&] { return pictureHas(left->lineList()->widget(), QColor(0xA1, 0x88, 0x7F), 200); }},
      {"line actions",
       [&] { return windowOf(page()->findChild<QWidget*>("TakingOrderPageMiddleColumn")) == QColor(0xFC, 0xE4, 0xEC); }},
      {"menu rules", [&] { return pictureHas(right()->menu(), QColor(0x8E, 0x24, 0xAA), 100); }},
      {"special-request panel", [&] { return windowOf(panel) == QColor(0xFF, 0xF5, 0x9D); }},
      {"special-request rules", [&] { return pictureHas(panel, QColor(0x1B, 0x5E, 0x20), 100); }},
      {"special-request faces", [&] { return pictureHas(panel, QColor(0xFC, 0xE4, 0xEC), 2000); }},
  });
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}
