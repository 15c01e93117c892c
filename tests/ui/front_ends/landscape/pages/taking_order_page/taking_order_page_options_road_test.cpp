// Modifiers, combos, requests and line edits priced on the terminal in demo mode.
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page_test_support.h"
// Demo mode without a store server: a cashier takes a soup with two toppings and a priced
// special request, a lunch combo with its three sections (the main with its spice), then gives
// the soup a 10 % discount, a new price and a priced note. Every line is priced on the terminal
// as the store server prices it (the unit with its options, the line discount before tax, the
// demo tax of 8.875 %), checked in cents, and nothing reaches the store server.
class DemoOptionsRoadTest : public TakingOrderPanelsTest {
 protected:
  // An item or a category of the menu.
  void tapItem(const char* key) {
    QAbstractButton* button = page()->findChild<QAbstractButton*>(key);
    ASSERT_NE(button, nullptr) << key;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    pump();
  }
  static OrderDetail::Ptr lineOfItem(qint64 menuItemId) {
    for (const OrderDetail::Ptr& l : onScreen()->detailList())
      if (l->menuItemID == menuItemId) return l;
    return nullptr;
  }
  static qint64 cents(double dollars) { return qRound64(dollars * 100); }
  static bool holdsOption(qint64 menuItemId, qint64 option) {
    const OrderDetail::Ptr l = lineOfItem(menuItemId);
    return l && std::any_of(l->modifierList.begin(), l->modifierList.end(),
                            [&](const OrderModifierDetail& m) { return m.modifierItemID == option; });
  }
  // The line's choice in a section (an empty one when it has none there).
  static OrderComboDetail choiceIn(qint64 menuItemId, const QString& section) {
    const OrderDetail::Ptr l = lineOfItem(menuItemId);
    if (l)
      for (const OrderComboDetail& c : l->comboDetailsList)
        if (c.comboSectionID == section) return c;
    return {};
  }
  void clickMini(const QString& key) {
    ASSERT_TRUE(waitFor([&] { return miniShown() && right()->miniPanel()->findChild<OptionButton*>(key); })) << key.toStdString();
    clickOn(right()->miniPanel()->findChild<OptionButton*>(key));
  }
};

TEST_F(DemoOptionsRoadTest, ModifiersCombosRequestsAndLineEditsArePricedOnTheTerminal) {
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  open();
  ASSERT_TRUE(waitFor([&] { return mainPage() && mainPage()->frame(); }, 5000));
  server->clearRequests();
  press(mainPage(), "homeButton_togo");
  if (dialogOf<PosStaffPasscode>()) enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] { return page() != nullptr; }, 5000)) << pageNames().join(", ").toStdString();
  pump();

  // The soup (15.95, large by default, with its default hand-pulled noodles and mild spice) with
  // extra beef (3.00) and rice noodles (0.50) in place of the hand-pulled ones.
  tapItem("categoryButton_2");  // noodles
  tapItem("ItemButton_1021");
  ASSERT_TRUE(waitFor([] { return lineOfItem(1021) != nullptr && lineOfItem(1021)->modifierList.size() == 2; }));
  EXPECT_EQ(lineOfItem(1021)->variantID, 3002);
  EXPECT_TRUE(holdsOption(1021, 2011) && holdsOption(1021, 2002)) << "the defaults every new line takes";
  clickMini("miniModifierButton_2021");
  ASSERT_TRUE(waitFor([] { return lineOfItem(1021)->modifierList.size() == 3; }));
  clickMini("miniModifierButton_2013");
  ASSERT_TRUE(waitFor([] { return holdsOption(1021, 2013) && !holdsOption(1021, 2011); })) << "a noodle takes the place of the other";
  EXPECT_EQ(lineOfItem(1021)->modifierList.size(), 3);
  EXPECT_EQ(cents(lineOfItem(1021)->subtotalAmount), 1945);
  // A tap on a chosen topping takes it off again, and back on.
  clickMini("miniModifierButton_2021");
  ASSERT_TRUE(waitFor([] { return lineOfItem(1021)->modifierList.size() == 2; }));
  EXPECT_EQ(cents(lineOfItem(1021)->subtotalAmount), 1645);
  clickMini("miniModifierButton_2021");
  ASSERT_TRUE(waitFor([] { return lineOfItem(1021)->modifierList.size() == 3; }));

  // A special request at the 1.00 price.
  pressAction("specialRequest");
  ASSERT_TRUE(page()->specialRequestOpen());
  clickOn(page()->specialRequestPanel()->findChild<OptionButton*>("specialRequestPrice_2"));
  clickOn(page()->specialRequestPanel()->findChild<OptionButton*>("specialRequestItem_2071"));
  ASSERT_TRUE(waitFor([] { return lineOfItem(1021)->specialRequestList.size() == 1; }));
  EXPECT_EQ(lineOfItem(1021)->specialRequestList.first().requestID, 2071);
  EXPECT_EQ(cents(lineOfItem(1021)->subtotalAmount), 2045);
  screenshot(window.get(), "demo_options_special_request");
  clickOn(page()->specialRequestPanel()->findChild<QWidget*>("SpecialRequestDone"));
  ASSERT_TRUE(waitFor([&] { return !page()->specialRequestOpen() && page()->specialRequestPanel() == nullptr; }));

  // The lunch combo (14.95): Kung Pao with its spice, edamame and a milk tea (1.00).
  tapItem("categoryButton_9");  // combos
  tapItem("ItemButton_1111");
  // A new combo comes with its default main (lo mein, with its default protein) and side.
  ASSERT_TRUE(waitFor([] { return lineOfItem(1111) != nullptr && lineOfItem(1111)->comboDetailsList.size() == 2; }));
  ASSERT_TRUE(waitFor([] { return choiceIn(1111, "cs-1111-main").menuItemID == 1024 && choiceIn(1111, "cs-1111-main").modifierList.size() == 1; }));
  ASSERT_TRUE(waitFor([&] { return comboShown(); }));
  // Kung Pao takes the lo mein's place, with its own default spice; hot takes the mild one's.
  clickOn(right()->comboPanel()->findChild<ItemButton*>("ComboItemButton_0_1041"));
  ASSERT_TRUE(waitFor([] { return choiceIn(1111, "cs-1111-main").menuItemID == 1041 && choiceIn(1111, "cs-1111-main").modifierList.size() == 1; }));
  EXPECT_EQ(lineOfItem(1111)->comboDetailsList.size(), 2);
  ASSERT_TRUE(waitFor([&] { return selection().size() == 1 && selection().first()->rowType == "combo_detail"; }));
  clickMini("miniModifierButton_2003");
  ASSERT_TRUE(waitFor([] {
    const auto& options = choiceIn(1111, "cs-1111-main").modifierList;
    return !options.isEmpty() && options.first().modifierItemID == 2003;
  }));
  EXPECT_EQ(choiceIn(1111, "cs-1111-main").modifierList.size(), 1);
  ASSERT_TRUE(waitFor([&] { return comboShown(); }));
  clickOn(right()->comboPanel()->findChild<ItemButton*>("ComboItemButton_1_1006"));
  ASSERT_TRUE(waitFor([] { return choiceIn(1111, "cs-1111-side").menuItemID == 1006; }));
  EXPECT_EQ(lineOfItem(1111)->comboDetailsList.size(), 2);
  clickOn(right()->comboPanel()->findChild<ItemButton*>("ComboItemButton_2_1092"));
  ASSERT_TRUE(waitFor([] { return lineOfItem(1111)->comboDetailsList.size() == 3; }));
  screenshot(window.get(), "demo_options_combo");
  clickOn(right()->comboPanel()->findChild<QWidget*>("ComboSectionBack"));
  ASSERT_TRUE(waitFor([&] { return !comboShown(); })) << "the sections are filled";
  const OrderDetail::Ptr combo = lineOfItem(1111);
  QStringList sections;
  for (const OrderComboDetail& c : combo->comboDetailsList) sections << c.comboSectionID.value_or("");
  EXPECT_EQ(sections, QStringList({"cs-1111-main", "cs-1111-side", "cs-1111-drink"}));
  EXPECT_EQ(cents(combo->comboTotal()), 100);
  EXPECT_EQ(cents(combo->subtotalAmount), 1595);
  EXPECT_EQ(cents(combo->taxAmount.value_or(-1)), 142);
  EXPECT_EQ(cents(combo->totalAmount.value_or(-1)), 1737);

  // The soup: 10 % off, a new price of 17.00 and a note at 0.50.
  tapRow(lineOfItem(1021)->id.value_or(""));
  pressAction("discount");
  ASSERT_TRUE(waitFor([&] { return !nav()->findChildren<DiscountSurchargeView*>().isEmpty(); }));
  const auto presets = nav()->findChildren<DiscountSurchargeView*>().first()->findChildren<Button*>("DiscountSurchargePresetButton");
  ASSERT_FALSE(presets.isEmpty());
  clickOn(presets.first());  // "10% Off"
  ASSERT_TRUE(waitFor([] { return !lineOfItem(1021)->discountList.isEmpty(); }));
  EXPECT_EQ(lineOfItem(1021)->discountList.first().discountType.value_or(""), "percent");
  pressAction("priceOverride");
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "enterNewPrice"; }));
  for (const char c : std::string("1700")) tap(topDialog()->widget(), QStringLiteral("NumberInputButton_") + QChar(c));
  tap(topDialog()->widget(), "NumberInputConfirmButton");
  ASSERT_TRUE(waitFor([] { return cents(lineOfItem(1021)->price) == 1700; }));
  pressAction("note");
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomItemView>() != nullptr; }));
  auto* note = dialogOf<CustomItemView>();
  QTest::keyClicks(note->nameField(), "extra spicy");
  ASSERT_NE(note->amountField(), nullptr);
  note->amountField()->selectAll();
  QTest::keyClicks(note->amountField(), "50");
  tap(note, "CustomItemConfirmButton");
  ASSERT_TRUE(waitFor([] { return lineOfItem(1021)->note.value_or("") == "extra spicy"; }));

  // The soup: 17.00 + note 0.50 + toppings 3.50 + request 1.00 = 22.00; 10 % off 2.20; before
  // tax 19.80; tax 1.76; 21.56. The order: 35.75 before tax,
  // tax 3.17 (one rounding of 8.875 % on 35.75, not the lines' taxes summed), total 38.92.
  const OrderDetail::Ptr soup = lineOfItem(1021);
  EXPECT_EQ(cents(soup->notePrice), 50);
  EXPECT_EQ(cents(soup->modifiersTotal()), 350);
  EXPECT_EQ(cents(soup->specialRequestTotal()), 100);
  EXPECT_EQ(cents(soup->totalDiscountAmount.value_or(-1)), 220);
  EXPECT_EQ(cents(soup->subtotalAmount), 1980);
  EXPECT_EQ(cents(soup->taxAmount.value_or(-1)), 176);
  EXPECT_EQ(cents(soup->totalAmount.value_or(-1)), 2156);
  EXPECT_EQ(cents(onScreen()->subtotalAmount), 3575);
  EXPECT_EQ(cents(onScreen()->totalTaxAmount), 317);
  EXPECT_EQ(cents(onScreen()->totalAmount), 3892);
  EXPECT_EQ(cents(onScreen()->totalDiscountAmount), 220);
  EXPECT_TRUE(failedAlerts().isEmpty()) << failedAlerts().join(", ").toStdString();
  screenshot(window.get(), "demo_options_road");

  QStringList orderRequests;
  for (const FakeRequest& r : server->requests())
    if (r.path.startsWith("/api/") || r.path.startsWith("/v2/") || r.path.startsWith("/v3/"))
      orderRequests.append(QString::fromLatin1(r.method) + " " + r.path);
  EXPECT_TRUE(orderRequests.isEmpty()) << orderRequests.join(", ").toStdString();
}
