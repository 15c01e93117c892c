// The options modal's rules on the pending line body: the group hints, the variants and the
// totals in cents (its taps and quantity steps are the option rules' own, tested with them and
// by taps on the modal).
#include "ui/front_ends/handheld/dialogs/options_modal/options_rules.h"

#include <gtest/gtest.h>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/variant_group.h"
#include "ui/runtime/translations.h"

namespace {

namespace R = handpos::OptionsRules;
using Entry = OrderDetailReqBodyModifier;

ModifierGroup rulesGroup(qint64 min, qint64 max, bool same, QList<ModifierItem> items) {
  ModifierGroup g;
  g.id = 7;
  g.minSelections = min;
  g.maxSelections = max;
  g.allowSameOption = same;
  g.modifierItems = std::move(items);
  return g;
}

Entry rulesEntry(qint64 id, qint64 quantity, std::optional<double> total) {
  Entry e;
  e.modifierId = id;
  e.quantity = quantity;
  e.total = total;
  return e;
}

QList<qint64> rulesIds(const QList<Entry>& entries) {
  QList<qint64> out;
  for (const Entry& e : entries) out.append(e.modifierId.value_or(-1));
  return out;
}

class OptionsRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { Translations::instance().load(); }
};

TEST_F(OptionsRulesTest, TheHintNamesTheLimitsOfAGroup) {
  const struct {
    qint64 min, max;
    QString hint;
  } rows[] = {
      {2, 2, i18n("choose") + " 2"},     {1, 3, i18n("choose") + " 1 - 3"}, {0, 3, i18n("chooseUpTo") + " 3"},
      {0, 0, ""},                        {2, 0, ""},                        {3, 2, ""},
      {1, 1, i18n("choose") + " 1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(QString("min %1 max %2").arg(row.min).arg(row.max).toStdString());
    EXPECT_EQ(R::groupHint(rulesGroup(row.min, row.max, false, {})), row.hint);
  }
}

// Totals are summed in cents: ten modifiers of 0.10 make exactly 1.00 on a base of 2.20.
TEST_F(OptionsRulesTest, TotalsAreSummedInCents) {
  QList<Entry> tenths;
  for (int i = 0; i < 10; ++i) tenths.append(rulesEntry(100 + i, 1, 0.1));
  EXPECT_EQ(R::modifierSum(tenths), 1.0);
  OrderDetailReqBody body;
  body.basePrice = 2.2;
  body.total = 2.2;
  const OrderDetailReqBody stored = R::withEntries(body, tenths, false, 5);
  EXPECT_EQ(stored.modifierTotal, 1.0);
  EXPECT_EQ(stored.total, 3.2);
  EXPECT_EQ(stored.modifierList.size(), 10);
  // A modifier of 0.50 three times is 1.50, and an absent total counts 0.
  EXPECT_EQ(R::modifierSum({rulesEntry(1, 3, 1.5), rulesEntry(2, 1, std::nullopt)}), 1.5);
}

// In combo mode the taps change the item's choice and the combo's total, never the body's own
// modifiers; the choice keeps its place.
TEST_F(OptionsRulesTest, ComboModeChangesOnlyTheItemsChoice) {
  OrderDetailReqBody body;
  body.basePrice = 10.0;
  body.modifierTotal = 0.5;
  body.modifierList = QList<Entry>{rulesEntry(9, 1, 0.5)};
  OrderDetailReqBodyComboDetail first, second;
  first.menuItemId = 41;
  first.basePrice = 1.0;
  first.total = 1.0;
  second.menuItemId = 42;
  second.basePrice = 2.0;
  second.total = 2.0;
  body.comboDetailsList = QList<OrderDetailReqBodyComboDetail>{first, second};
  const OrderDetailReqBody stored = R::withEntries(body, {rulesEntry(1, 2, 0.7)}, true, 41);
  EXPECT_EQ(rulesIds(stored.modifierList), QList<qint64>{9});
  EXPECT_EQ(stored.modifierTotal, 0.5);
  ASSERT_EQ(stored.comboDetailsList.size(), 2);
  EXPECT_EQ(stored.comboDetailsList[0].menuItemId, 41);
  EXPECT_EQ(rulesIds(stored.comboDetailsList[0].modifierList), QList<qint64>{1});
  EXPECT_EQ(*stored.comboDetailsList[0].total, 1.7);
  EXPECT_EQ(stored.total, 10.0 + 0.5 + 1.7 + 2.0);
  EXPECT_EQ(rulesIds(R::modifierListOf(stored, true, 41)), QList<qint64>{1});
  EXPECT_TRUE(R::modifierListOf(stored, true, 43).isEmpty());
}

// Variants offered by the price entries, in the group's order; a tap moves the total by the
// difference of the base prices.
TEST_F(OptionsRulesTest, VariantsComeFromThePriceListAndMoveTheTotal) {
  auto group = std::make_shared<VariantGroup>();
  for (const auto& [id, order] : {std::pair{11, 2}, std::pair{12, 1}, std::pair{13, 3}, std::pair{14, 4}}) {
    auto v = std::make_shared<VariantItem>();
    v->id = id;
    v->orderIndex = order;
    group->variantList.append(v);
  }
  const auto price = [](qint64 variant, std::optional<double> amount, std::optional<bool> actived, std::optional<bool> enabled) {
    auto p = std::make_shared<MenuMenuItemPrice>();
    p->variantId = variant;
    p->price = amount;
    p->isActived = actived;
    p->enabled = enabled;
    return p;
  };
  const QList<std::shared_ptr<MenuMenuItemPrice>> prices{
      price(11, 3.0, true, false),                  // active: offered whatever enabled says
      price(12, 2.0, std::nullopt, true),           // not marked, enabled: offered
      price(13, 0.0, false, false),                 // neither: not offered
      price(14, std::nullopt, false, true),         // enabled, no price
  };
  EXPECT_EQ(R::enabledVariantIds(prices, group.get()), (QList<qint64>{12, 11, 14}));
  EXPECT_EQ(R::variantPriceText(prices, 13), "") << "a price of 0 shows nothing";
  EXPECT_EQ(R::variantPriceText(prices, 14), "") << "no price shows nothing";
  EXPECT_FALSE(R::variantPriceText(prices, 11).isEmpty());

  OrderDetailReqBody body;
  body.variantId = 12;
  body.basePrice = 2.0;
  body.total = 2.7;  // with 0.70 of modifiers
  const OrderDetailReqBody large = R::withVariant(body, prices, 11);
  EXPECT_EQ(large.variantId, 11);
  EXPECT_EQ(large.basePrice, 3.0);
  EXPECT_EQ(large.total, 3.7);
  EXPECT_EQ(R::withVariant(large, prices, 11).total, 3.7) << "the chosen variant again changes nothing";
  const OrderDetailReqBody unpriced = R::withVariant(large, prices, 14);
  EXPECT_EQ(unpriced.basePrice, 3.0) << "a variant without a price keeps the base price";
  EXPECT_EQ(unpriced.total, 3.7);
  const OrderDetailReqBody free = R::withVariant(large, prices, 13);
  EXPECT_EQ(free.basePrice, 0.0);
  EXPECT_EQ(free.total, 0.7);
}

TEST_F(OptionsRulesTest, AComboChoiceOffersItsSectionsEnabledVariants) {
  MenuItem combo;
  auto section = std::make_shared<ComboSection>();
  section->id = "main";
  auto choice = std::make_shared<ComboItem>();
  choice->menuItemId = 41;
  ComboItemPrice small, large;
  small.variantId = 11;
  small.price = 0.0;
  small.enabled = true;
  large.variantId = 12;
  large.price = 1.5;
  large.enabled = true;
  ComboItemPrice off;
  off.variantId = 13;
  off.price = 9.0;
  off.enabled = false;
  choice->prices = {small, large, off};
  section->items = {choice};
  combo.comboSections = {section};
  const auto prices = R::comboPrices(combo, "main", 41);
  ASSERT_TRUE(prices);
  EXPECT_EQ(R::enabledComboVariantIds(*prices, nullptr), (QList<qint64>{11, 12}));
  EXPECT_FALSE(R::comboPrices(combo, "side", 41)) << "a section the combo lacks has no prices";
  EXPECT_FALSE(R::comboPrices(combo, "main", 42)) << "an item the section lacks has no prices";
}

}  // namespace
