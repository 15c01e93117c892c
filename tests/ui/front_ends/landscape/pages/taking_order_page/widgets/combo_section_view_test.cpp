#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_widgets_test_support.h"

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/pos_terminal_setting.h"
#include "models/menu/menu_menu_item.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/combo_section_view.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"

using landscape::ComboSectionView;
using landscape::ItemButton;
using landscape::PanelFlag;

namespace {

Json& comboItemOf(Json& data, qint64 id) {
  for (Json& i : data["menuItems"])
    if (i["id"] == id) return i;
  throw std::runtime_error("no such item");
}

// The lunch combo of the demo store (item 1111: a main, a side and an optional drink, one
// each) with noodles chosen as its main (and, when asked, spring rolls as its side).
Json lunchComboLine(bool withSide = false) {
  Json l = OrderWidgetsTest::line("c1", 1111, 1, 14.95);
  l["comboDetailsList"] = Json::array(
      {Json{{"id", "cd1"}, {"menuItemID", 1024}, {"comboSectionID", "cs-1111-main"}, {"quantity", 1},
            {"modifierList", Json::array({Json{{"id", "cm1"}, {"modifierItemID", 2031}, {"modifierGroupID", 204},
                                               {"quantity", 1}}})},
            {"addedTime", "2026-12-16T10:00:00"}}});
  if (withSide)
    l["comboDetailsList"].push_back(Json{{"id", "cd2"}, {"menuItemID", 1001}, {"comboSectionID", "cs-1111-side"},
                                         {"quantity", 1}, {"addedTime", "2026-12-16T10:00:01"}});
  return l;
}

// The store server adds the combo choice that the call names, as the newest one.
void addComboChoicesOnTheServer(FakeStoreServer& server) {
  server.onLockedOrder("POST", "/api/combodetail", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    Json& line = o["seatList"][0]["detailsList"][0];
    const std::string id = "cd" + std::to_string(line["comboDetailsList"].size() + 1);
    line["comboDetailsList"].push_back(Json{{"id", id},
                                            {"menuItemID", r.query("item_id").value_or("0").toLongLong()},
                                            {"comboSectionID", r.query("combo_section_id").value_or("").toStdString()},
                                            {"quantity", 1},
                                            {"addedTime", "2026-12-16T11:00:0" + std::to_string(line["comboDetailsList"].size())}});
    return std::nullopt;
  });
}

}  // namespace

class ComboPanelTest : public OrderWidgetsTest {
 protected:
  void showCombo(Json data, bool withSide = false) {
    useStore(data);
    signIn("Manager");
    shown = order("to go", Json::array({seat(0, Json::array({lunchComboLine(withSide)}))}));
    server->putOrder(shown);
    server->lock("pos-1", "o1");
    show(shown);
    addComboChoicesOnTheServer(*server);
    const OrderDetail::Ptr d = orderOnScreen()->getDetail("c1");
    SelectedOrderItems::read()->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(0, *d));
    const auto entry = LocalStorage::getMenuBookItem(1, 1111);
    ASSERT_TRUE(entry && entry->menuItem);
    view = place(new ComboSectionView(entry->menuItem->comboSections, d, flag, marker), QRect(464, 0, kWidth - 464, kHeight));
    pump();
  }
  ItemButton* itemIn(int section, qint64 menuItemId) const {
    return view->findChild<ItemButton*>(QStringLiteral("ComboItemButton_%1_%2").arg(section).arg(menuItemId));
  }
  bool alertSays(const QString& text) const {
    for (auto* alert : nav->findChildren<StatusAlertView*>())
      if (alert->isVisible() && alert->message().contains(text)) return true;
    return false;
  }
  Json shown;
  std::shared_ptr<PanelFlag> flag = std::make_shared<PanelFlag>(true);
  QPointer<ComboSectionView> view;
};

// Sections in their order with their requirement texts, the chosen main ticked; a side tapped
// goes to the store server for the combo line and comes back ticked; a second main is refused
// replaces the first, and the same side again is refused on the client.
TEST_F(ComboPanelTest, SectionsChooseItemsAndAFullSectionRefusesTheNextTap) {
  showCombo(payload());
  ASSERT_TRUE(view->hasContent());
  EXPECT_EQ(view->sectionTexts(),
            (QStringList{"Main", "(Choose 1)", "Side", "(Choose 1)", "Drink", "(Choose up to 1)"}));
  ASSERT_EQ(view->itemButtons().size(), 3);
  ASSERT_NE(itemIn(0, 1024), nullptr);
  EXPECT_TRUE(itemIn(0, 1024)->isChosen());
  EXPECT_NE(itemIn(0, 1024)->findChild<QWidget*>("ComboChosenBadge"), nullptr);
  EXPECT_FALSE(itemIn(1, 1001)->isChosen());

  server->clearRequests();
  click(itemIn(1, 1001));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/combodetail"));
  const auto request = server->last("POST", "/api/combodetail");
  EXPECT_EQ(request->query("detail_id"), "c1");
  EXPECT_EQ(request->query("combo_section_id"), "cs-1111-side");
  EXPECT_EQ(request->query("item_id"), "1001");
  EXPECT_FALSE(request->hasQueryKey("item_value"));
  ASSERT_TRUE(waitFor([&] {
    pump();
    return itemIn(1, 1001) && itemIn(1, 1001)->isChosen();
  }));
  // The new choice is the selected line now.
  ASSERT_EQ(selection().size(), 1);
  EXPECT_EQ(selection().first()->rowType, "combo_detail");

  // A second main takes the place of the first, as on every front end: the store is asked to
  // add it (it replaces the choice of a section of one); the same side again is refused, since
  // the side takes each choice once, and nothing is sent.
  server->clearRequests();
  click(itemIn(0, 1041));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/combodetail"));
  EXPECT_EQ(server->last("POST", "/api/combodetail")->query("item_id"), "1041");
  EXPECT_EQ(server->last("POST", "/api/combodetail")->query("combo_section_id"), "cs-1111-main");
  server->clearRequests();
  click(itemIn(1, 1001));
  ASSERT_TRUE(waitFor([&] { return alertSays(i18n("kiosk.option.once", {{"name", "Side"}})); }));
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/api/combodetail").isEmpty());
}

// A weighed choice on a terminal without a scale asks for the weight by hand. Closing that entry
// adds nothing; a typed weight goes with the choice.
TEST_F(ComboPanelTest, AManualWeightClosedWithoutAValueAddsNothing) {
  Json data = payload();
  comboItemOf(data, 1096)["useScale"] = true;
  comboItemOf(data, 1096)["unitType"] = "lb";
  PosTerminalSetting setting;
  setting.deviceSetting.weightScale = QStringLiteral("NONE");
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  showCombo(data);
  server->clearRequests();

  click(itemIn(2, 1096));
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "enterWeight"; }));
  tap(topDialog()->widget(), "NumberInputDialogClose");
  ASSERT_TRUE(waitFor([&] { return !topDialog(); }));
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/api/combodetail").isEmpty());

  click(itemIn(2, 1096));
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "enterWeight"; }));
  QWidget* pad = topDialog()->widget();
  for (const char* key : {"1", "2", "5"}) tap(pad, QStringLiteral("NumberInputButton_") + key);
  tap(pad, "NumberInputConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/combodetail"));
  const auto request = server->last("POST", "/api/combodetail");
  EXPECT_EQ(request->query("item_id"), "1096");
  EXPECT_DOUBLE_EQ(request->query("item_value").value_or("0").toDouble(), 1.25);
}

// "back" on a combo whose required choices are all there: an order the store server refuses
// keeps the panel open, marks the line and shows the reason; once the server accepts it the
// panel closes.
TEST_F(ComboPanelTest, BackClosesOnlyAValidOrder) {
  showCombo(payload(), true);
  server->replyOnce("GET", "/api/order/is-valid", FakeReply::json({{"detailID", "c1"}, {"reason", "Choose a side"}}));
  click(view->findChild<QWidget*>("ComboSectionBack"));
  ASSERT_TRUE(waitFor([&] { return alertSays("Choose a side"); }));
  EXPECT_EQ(marker->lineId(), "c1");
  EXPECT_TRUE(flag->state());
  EXPECT_TRUE(view->hasContent());

  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  click(view->findChild<QWidget*>("ComboSectionBack"));
  ASSERT_TRUE(waitFor([&] { return !flag->state(); }));
  pump();
  EXPECT_FALSE(view->hasContent());
}

TEST_F(ComboPanelTest, ComboPanelScreenshot) {
  showCombo(payload());
  const QImage shot = screenshot(view, "taking_order_combo_sections");
  // The tick on the chosen main, in the primary colour.
  EXPECT_GT(pixelsNear(shot, AppTheme::color(kitTheme().primaryColor)), 100);
}
