// The options of one combo choice by taps against the fake store server: the combo step opens
// them for a choice with sizes or modifier groups, each tap is one call on the choice's combo
// line, confirm wants every group's minimum, and cancel takes the choice off again only when a
// tap on its card had added it.
#include "ui/front_ends/kiosk/pages/combo_item_options_page/kiosk_combo_item_options_page.h"

#include "ui/front_ends/kiosk/kiosk_combo_fixture.h"
#include "ui/shared_widgets/button.h"

namespace {

using kiosk::ComboItemOptionsPage;

class KioskComboItemOptionsPageTest : public KioskComboTest {
 protected:
  ComboItemOptionsPage* comboOptions() const { return page<ComboItemOptionsPage>(); }
  QString textOf(const QString& name) const {
    auto* label = shown<QLabel>(name);
    return label ? label->text() : QString();
  }
  // The selected combo line's modifiers as the store server holds them: item id → quantity.
  std::map<qint64, qint64> modifiersAtStore(const std::string& comboId) const {
    std::map<qint64, qint64> out;
    for (const Json& c : comboAtStore())
      if (c["id"] == comboId)
        for (const Json& m : c["modifierList"]) out[m["modifierItemID"].get<qint64>()] = m["quantity"].get<qint64>();
    return out;
  }
};

TEST_F(KioskComboItemOptionsPageTest, EachTapEditsTheChoicesComboLineAndConfirmWantsEveryGroupsMinimum) {
  openCombo();
  tapCard(kStarters, 1002);
  ASSERT_TRUE(waitForPath("/combo-options"));
  ComboItemOptionsPage* page = comboOptions();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->comboItem().menuItemId, 1002);
  ASSERT_EQ(server->requests("POST", "/api/combodetail").size(), 1) << "added before the page opened";

  // The sizes switched on, in their order; the groups of the choice's item with their limits.
  QWidget* large = shown<QWidget>("ComboItemOptionsPageVariant-3002");
  QWidget* small = shown<QWidget>("ComboItemOptionsPageVariant-3001");
  ASSERT_TRUE(large && small);
  EXPECT_LT(large->mapTo(window.get(), QPoint()).x(), small->mapTo(window.get(), QPoint()).x());
  EXPECT_EQ(shown<QWidget>("ComboItemOptionsPageVariant-3003"), nullptr) << "a size switched off";
  const QString select = i18n("kiosk.option.select");
  EXPECT_EQ(textOf("ComboItemOptionsPageSizeTitle"), select + "Size ");
  EXPECT_EQ(textOf("ComboItemOptionsPageGroupTitle-206"), select + "Dumpling Style") << "a group of type 0";
  EXPECT_EQ(textOf("ComboItemOptionsPageGroupTitle-207"), select + i18n("kiosk.option.upTo") + "2 Dipping Sauce");
  EXPECT_EQ(textOf("ComboItemOptionsPageGroupMark-206"), i18n("kiosk.option.required"));
  EXPECT_EQ(textOf("ComboItemOptionsPageGroupMark-207"), i18n("kiosk.option.optional"));

  // Confirm before the style is chosen: the toast names the group, the page stays.
  tapShown("ComboItemOptionsPageConfirm");
  settle(100);
  EXPECT_EQ(toast(), i18n("kiosk.option.atLeast", {{"min", "1"}, {"name", "Dumpling Style"}}));
  EXPECT_EQ(path(), "/combo-options");

  // A size: one call on the combo line, and the tile then shows it chosen.
  server->clearRequests();
  const QString lineId = OrderService::read()->state()->seatList[0]->detailsList[0]->id.value_or("");
  tapShown("ComboItemOptionsPageVariant-3002");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/combodetail/variant"));
  const FakeRequest sized = *server->last("POST", "/api/combodetail/variant");
  EXPECT_EQ(sized.query("detail_id").value_or(""), lineId);
  EXPECT_EQ(sized.query("combo_detail_id").value_or(""), "cd1");
  EXPECT_EQ(sized.query("variant_id").value_or(""), "3002");
  ASSERT_TRUE(waitFor([&] {
    auto* tile = shown<Button>("ComboItemOptionsPageVariant-3002");
    return !page->isSending() && tile && tile->faceColor() == KitStyle::ink(KitStyle::Ink::primary);
  }));

  // A style tapped twice fast: one toggle on the combo line.
  tapTwice("ComboItemOptionsPageModifier-2051");
  ASSERT_TRUE(waitFor([&] { return modifiersAtStore("cd1").count(2051) == 1 && !page->isSending(); }));
  settle(200);
  const QList<FakeRequest> toggles = server->requests("POST", "/api/modifier/toggle");
  ASSERT_EQ(toggles.size(), 1);
  EXPECT_EQ(toggles.first().query("detail_id").value_or(""), "cd1");
  EXPECT_EQ(toggles.first().query("modifier_id").value_or(""), "2051");
  EXPECT_EQ(toggles.first().query("is_combo").value_or(""), "true");

  // The sauce's quantity: minus off at 0, plus puts it on then asks for 2, minus asks for 1 then
  // takes it off.
  const QString sauce = "ComboItemOptionsPageModifier-2061";
  EXPECT_FALSE(enabled(sauce + "Minus"));
  const struct {
    const char* button;
    qint64 held;  // the store's quantity after the answer (0: gone)
  } steps[] = {{"Plus", 1}, {"Plus", 2}, {"Minus", 1}, {"Minus", 0}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.button);
    tapShown(sauce + step.button);
    ASSERT_TRUE(waitFor([&] {
      const auto held = modifiersAtStore("cd1");
      return step.held == 0 ? held.count(2061) == 0 : held.count(2061) == 1 && held.at(2061) == step.held;
    }));
    ASSERT_TRUE(waitFor([&] { return !page->isSending() && enabled(sauce + "Minus") == (step.held >= 1); }));
  }
  // On and off are the store's toggle, a count above 1 is set: one call a tap.
  const QList<FakeRequest> quantities = server->requests("POST", "/api/modifier/quantity");
  ASSERT_EQ(quantities.size(), 2);
  EXPECT_EQ(quantities.at(0).query("quantity").value_or(""), "2");
  EXPECT_EQ(quantities.at(1).query("quantity").value_or(""), "1");
  EXPECT_EQ(server->requests("POST", "/api/modifier/toggle").size(), 3) << "the style, the sauce on and off";
  settle(100);
  screenshot(window.get(), "kiosk_combo_item_options");

  // Confirm: back on the combo step with the choice kept, shaped as chosen.
  LoadingWidget::dismiss();
  tapShown("ComboItemOptionsPageConfirm");
  ASSERT_TRUE(waitForPath("/options"));
  settle(200);
  EXPECT_TRUE(server->requests("DELETE", "/api/combodetail").isEmpty());
  ASSERT_EQ(comboAtStore().size(), 1u);
  EXPECT_EQ(comboAtStore()[0]["variantID"], 3002);
  EXPECT_EQ(modifiersAtStore("cd1"), (std::map<qint64, qint64>{{2051, 1}}));
  ASSERT_TRUE(waitFor([&] { return shownCount(kStarters, 1002) == 1; }));
  // The item card sums the choice up: its name, its size as the line names it, its modifiers.
  EXPECT_EQ(textOf("ItemDescViewCombo-cd1"), "Pork Potstickers (6)");
  EXPECT_EQ(textOf("ItemDescViewComboVariant-cd1"), "variant-3002");
  EXPECT_EQ(textOf("ItemDescViewComboModifiers-cd1"), "(Steamed)");
  OrderComboDetail shaped;
  OrderModifierDetail sauce2, style;
  sauce2.modifierItemID = 2061;
  sauce2.quantity = 2;
  sauce2.totalAmount = 1.0;
  style.modifierItemID = 2051;
  style.quantity = 1;
  shaped.modifierList = ReadOnlyList<OrderModifierDetail>({sauce2, style});
  EXPECT_EQ(kiosk::KioskModificationsPage::comboModifierText(shaped, 1), "(Chili Oil* 2$1.00, Steamed)");
}

TEST_F(KioskComboItemOptionsPageTest, CancelTakesOffAChoiceAddedByATapOnItsCardButNotOneAddedByPlus) {
  openCombo();
  const struct {
    bool byCard;
    qint64 kept;  // the choice's count once the page is cancelled
  } rows[] = {{true, 0}, {false, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.byCard ? "card" : "plus");
    server->clearRequests();
    if (row.byCard) tapCard(kStarters, 1002);
    else tapShown(key(kStarters, 1002, "Plus"));
    ASSERT_TRUE(waitForPath("/combo-options"));
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("ComboItemOptionsPageCancel") != nullptr; }));
    // What the choice starts with (its first size) is the add's; cancel's own calls from here.
    const qsizetype sized = server->requests("POST", "/api/combodetail/variant").size();
    EXPECT_LE(sized, 1);
    tapShown("ComboItemOptionsPageCancel");
    ASSERT_TRUE(waitForPath("/options"));
    ASSERT_TRUE(waitFor([&] { return countAtStore(kStarters, 1002) == row.kept && shownCount(kStarters, 1002) == row.kept; }));
    settle(200);
    EXPECT_EQ(server->requests("DELETE", "/api/combodetail").size(), row.byCard ? 1 : 0);
    EXPECT_TRUE(server->requests("POST", "/api/modifier/toggle").isEmpty()) << "cancel writes nothing of its own";
    EXPECT_EQ(server->requests("POST", "/api/combodetail/variant").size(), sized);
  }
}

}  // namespace
