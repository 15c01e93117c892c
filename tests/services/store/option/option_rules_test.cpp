// The option rules on their own: every row of the shared cases from a new line, then what the
// rows cannot say (what a guest's device may order, an edited line above its maximum, a scale
// choice, the body that goes to the store, the requirement of a step).
#include "services/store/option/option_rules.h"

#include <gtest/gtest.h>

#include "support/option_cases.h"

namespace {

using namespace option_cases;
using options::OptionRules;
using options::Requirement;

QList<Pick> picksOf(const QList<OrderDetailReqBodyModifier>& entries) {
  QList<Pick> out;
  for (const auto& e : entries) out.append({e.modifierId.value_or(0), e.quantity});
  return out;
}

QList<Pick> choicesOf(const QList<OrderDetailReqBodyComboDetail>& choices) {
  QList<Pick> out;
  for (const auto& c : choices) out.append({c.menuItemId, c.quantity});
  return out;
}

std::string describe(const QList<Pick>& picks) {
  std::string out;
  for (const Pick& p : picks) out += std::to_string(p.id) + "x" + std::to_string(p.quantity) + " ";
  return out;
}

TEST(OptionRules, EveryCaseFromANewLine) {
  const OptionMenu m = menu();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const OptionRules rules(m.item(row.dish), m.prices(row.dish), row.policy);
    OrderDetailReqBody body = rules.newLine(7);
    options::Refusal last = options::Refusal::none;
    for (const options::Tap& tap : row.taps) {
      const options::TapAnswer answer = rules.tap(body, tap);
      last = answer.refusal;
      if (answer.refusal != options::Refusal::none) {
        EXPECT_TRUE(answer.body == body) << "a refused tap changed the line";
      }
      body = answer.body;
    }
    EXPECT_EQ(body.variantId, row.variant);
    EXPECT_EQ(picksOf(body.modifierList), row.options) << describe(picksOf(body.modifierList));
    EXPECT_EQ(choicesOf(body.comboDetailsList), row.choices) << describe(choicesOf(body.comboDetailsList));
    EXPECT_EQ(last, row.lastRefusal);
    EXPECT_EQ(rules.unitCents(body), row.unitCents);
    // The body's own total (what the pages show) is the same cents.
    EXPECT_EQ(std::llround(body.total * 100), row.unitCents);
    EXPECT_EQ(rules.validate(body), row.unmet);
  }
}

TEST(OptionRules, StepsComeVariantFirstThenGroupsAndSectionsByTheirPlace) {
  const OptionMenu m = menu();
  const auto soup = OptionRules(m.soup, m.soupPrices, Policy::counter()).steps();
  ASSERT_EQ(soup.size(), 3);
  EXPECT_EQ(soup[0].kind, StepKind::variant);
  EXPECT_EQ(soup[1].id, kSpice);
  EXPECT_TRUE(soup[1].required);
  EXPECT_EQ(soup[2].id, kToppings);
  const auto combo = OptionRules(m.combo, m.comboPrices, Policy::counter()).steps();
  ASSERT_EQ(combo.size(), 3);
  EXPECT_EQ(combo[0].sectionId, kMain);
  EXPECT_EQ(combo[1].sectionId, kSide);
  EXPECT_EQ(combo[2].sectionId, kDrinks);
  EXPECT_FALSE(combo[2].required);
}

TEST(OptionRules, AGroupWithNothingToOfferIsNoStep) {
  OptionMenu m = menu();
  // The guest sees the fillings but not the sauce, and the counter sees both.
  const auto guest = OptionRules(m.dumplings, m.plainPrices, Policy::selfOrder()).steps();
  ASSERT_EQ(guest.size(), 1);
  EXPECT_EQ(guest[0].id, kFillings);
  EXPECT_EQ(OptionRules(m.dumplings, m.plainPrices, Policy::counter()).steps().size(), 2);
  // A group for guests none of whose options are for guests: no page without a choice on it.
  for (ModifierItem& o : m.dumplings->modifierGroups[1]->modifierGroup->modifierItems) o.isSelfOrder = false;
  EXPECT_TRUE(OptionRules(m.dumplings, m.plainPrices, Policy::selfOrder()).steps().isEmpty());
}

TEST(OptionRules, AComboChoiceHasItsOwnSizeAndGroups) {
  const OptionMenu m = menu();
  const OptionRules rules(m.combo, m.comboPrices, Policy::selfOrder());
  const auto main = rules.choiceSteps(kMain, kMainItem);
  ASSERT_EQ(main.size(), 1);
  EXPECT_EQ(main[0].kind, StepKind::modifierGroup);
  EXPECT_EQ(main[0].id, kMainSpice);
  EXPECT_EQ(main[0].sectionId, kMain);
  EXPECT_TRUE(main[0].required);
  const auto side = rules.choiceSteps(kSide, kSideItem);
  ASSERT_EQ(side.size(), 1) << "two sizes to choose from";
  EXPECT_EQ(side[0].kind, StepKind::variant);
  EXPECT_TRUE(rules.choiceSteps(kDrinks, kTea).isEmpty());
  EXPECT_TRUE(rules.choiceSteps(kDrinks, kMainItem).isEmpty()) << "not in that section";
  const auto sizes = rules.choiceVariants(kSide, kSideItem);
  ASSERT_EQ(sizes.size(), 2);
  EXPECT_EQ(sizes[0].variantId, kSideCup);
  EXPECT_EQ(sizes[1].variantId, kSideBowl);

  OrderDetailReqBody body = rules.tap(rules.newLine(7), choose(kMain, kMainItem)).body;
  EXPECT_EQ(rules.validateChoice(body, kMain, kMainItem),
            (QList<Unmet>{{StepKind::modifierGroup, kMainSpice, kMain, Unmet::Why::belowMin}}));
  body = rules.tap(body, inChoice(kMain, kMainItem, pick(kMainSpice, kMainHot))).body;
  EXPECT_TRUE(rules.validateChoice(body, kMain, kMainItem).isEmpty());
  // Two spice levels, as an edited line may hold: above the choice's maximum.
  QList<OrderDetailReqBodyComboDetail> choices = body.comboDetailsList;
  for (auto& c : choices)
    if (c.menuItemId == kMainItem) {
      QList<OrderDetailReqBodyModifier> both = c.modifierList;
      OrderDetailReqBodyModifier mild;
      mild.modifierId = kMainMild;
      mild.quantity = 1;
      both.append(mild);
      c.modifierList = both;
    }
  body.comboDetailsList = choices;
  EXPECT_EQ(rules.validateChoice(body, kMain, kMainItem),
            (QList<Unmet>{{StepKind::modifierGroup, kMainSpice, kMain, Unmet::Why::aboveMax}}));
}

TEST(OptionRules, ThePriceIsTheSumOfItsPartsInCents) {
  const OptionMenu m = menu();
  const OptionRules soup(m.soup, m.soupPrices, Policy::counter());
  OrderDetailReqBody body = soup.newLine(7);
  for (const options::Tap& tap : {size(kSmall), pick(kSpice, kHot), add(kToppings, kEgg), add(kToppings, kEgg)})
    body = soup.tap(body, tap).body;
  const options::PriceParts parts = soup.priceParts(body);
  EXPECT_EQ(parts.base, 795);
  EXPECT_EQ(parts.options, (QList<qint64>{0, 75, 75})) << "each unit on its own";
  EXPECT_TRUE(parts.choices.isEmpty());
  EXPECT_EQ(parts.sum(), soup.unitCents(body));
  const OptionRules combo(m.combo, m.comboPrices, Policy::counter());
  OrderDetailReqBody lunch = combo.newLine(7);
  for (const options::Tap& tap : {choose(kMain, kRice), choose(kDrinks, kLemonade)}) lunch = combo.tap(lunch, tap).body;
  EXPECT_EQ(combo.priceParts(lunch).choices, (QList<qint64>{0, 100, 200})) << "the default tea, the rice, a lemonade";
}

TEST(OptionRules, AGuestsDeviceOrdersOnlyWhatItCanShow) {
  OptionMenu m = menu();
  EXPECT_TRUE(OptionRules(m.soup, m.soupPrices, Policy::selfOrder()).orderable());
  // Every line takes the sauce of a group guests never see: it would reach the line unseen.
  EXPECT_FALSE(OptionRules(m.dumplings, m.plainPrices, Policy::selfOrder()).orderable());
  EXPECT_TRUE(OptionRules(m.dumplings, m.plainPrices, Policy::counter()).orderable());
  // A required group none of whose options a guest may see.
  m.soup->modifierGroups[1]->modifierGroup->modifierItems[1].isSelfOrder = false;
  EXPECT_FALSE(OptionRules(m.soup, m.soupPrices, Policy::selfOrder()).orderable());
  // The counter still takes it, and a guest's new line never holds a hidden group's picks.
  EXPECT_TRUE(OptionRules(m.soup, m.soupPrices, Policy::counter()).orderable());
}

TEST(OptionRules, AnEditedLineAboveItsMaximumTakesNoMoreAndIsNotComplete) {
  const OptionMenu m = menu();
  const OptionRules rules(m.combo, m.comboPrices, Policy::counter());
  OrderDetailReqBody body = rules.newLine(7);
  for (const options::Tap& tap : {choose(kMain, kMainItem), inChoice(kMain, kMainItem, pick(kMainSpice, kMainMild)),
                                  choose(kSide, kSideItem), choose(kDrinks, kLemonade)})
    body = rules.tap(body, tap).body;
  // The store holds three drinks where two are allowed (the section was changed after the sale).
  QList<OrderDetailReqBodyComboDetail> choices = body.comboDetailsList;
  for (auto& c : choices)
    if (c.menuItemId == kTea) c.quantity = 2;
  body.comboDetailsList = choices;
  const auto more = rules.tap(body, choose(kDrinks, kLemonade, Tap::Kind::add));
  EXPECT_FALSE(more.changed);
  EXPECT_EQ(more.refusal, Refusal::groupFull);
  EXPECT_EQ(rules.validate(body), (QList<Unmet>{{StepKind::comboSection, 0, kDrinks, Unmet::Why::aboveMax}}));
  // Brought down, it is complete.
  body = rules.tap(body, choose(kDrinks, kTea, Tap::Kind::remove)).body;
  EXPECT_TRUE(rules.validate(body).isEmpty());

  // The same for an option group: four fillings where three are allowed.
  const OptionRules dumplings(m.dumplings, m.plainPrices, Policy::selfOrder());
  OrderDetailReqBody line = dumplings.newLine(7);
  for (const options::Tap& tap : {add(kFillings, kPork), add(kFillings, kPork), add(kFillings, kShrimp)})
    line = dumplings.tap(line, tap).body;
  QList<OrderDetailReqBodyModifier> entries = line.modifierList;
  entries[0].quantity = 3;
  line.modifierList = entries;
  for (const options::Tap& tap : {pick(kFillings, kCabbage), add(kFillings, kShrimp)}) {
    const auto refused = dumplings.tap(line, tap);
    EXPECT_FALSE(refused.changed);
    EXPECT_EQ(refused.refusal, Refusal::groupFull);
  }
  EXPECT_EQ(dumplings.validate(line), (QList<Unmet>{{StepKind::modifierGroup, kFillings, {}, Unmet::Why::aboveMax}}));
  EXPECT_TRUE(dumplings.validate(dumplings.tap(line, remove(kFillings, kPork)).body).isEmpty());
}

TEST(OptionRules, AScaleChoiceIsPricedByItsWeight) {
  const OptionMenu m = menu();
  const OptionRules rules(m.combo, m.comboPrices, Policy::counter());
  OrderDetailReqBody body = rules.tap(rules.newLine(7), choose(kDrinks, kLemonade)).body;
  QList<OrderDetailReqBodyComboDetail> choices = body.comboDetailsList;
  for (auto& c : choices)
    if (c.menuItemId == kLemonade) c.weight = 1.5;
  body.comboDetailsList = choices;
  EXPECT_EQ(rules.unitCents(body), 1495 + 300);
}

TEST(OptionRules, AChoiceWhoseSizeChangedGoesWithoutItsOldPrice) {
  const OptionMenu m = menu();
  const OptionRules rules(m.combo, m.comboPrices, Policy::counter());
  OrderDetailReqBody before = rules.tap(rules.newLine(7), choose(kSide, kSideItem)).body;
  QList<OrderDetailReqBodyComboDetail> pinned = before.comboDetailsList;
  for (auto& c : pinned)
    if (c.menuItemId == kSideItem) c.priceOverride = 0.0;  // the store's line pins the cup's price
  before.comboDetailsList = pinned;
  const OrderDetailReqBody bowl = rules.tap(before, inChoice(kSide, kSideItem, size(kSideBowl))).body;
  EXPECT_EQ(rules.unitCents(bowl), 1495 + 150);
  // Even a body edited elsewhere goes to the store without the old variant's price.
  OrderDetailReqBody edited = before;
  QList<OrderDetailReqBodyComboDetail> moved = edited.comboDetailsList;
  for (auto& c : moved)
    if (c.menuItemId == kSideItem) c.variantId = kSideBowl;
  edited.comboDetailsList = moved;
  for (const auto& c : rules.forSending(edited, &before).comboDetailsList) {
    if (c.menuItemId == kSideItem) {
      EXPECT_FALSE(c.priceOverride.has_value());
    }
  }
  for (const auto& c : rules.forSending(before, &before).comboDetailsList) {
    if (c.menuItemId == kSideItem) {
      EXPECT_TRUE(c.priceOverride.has_value());
    }
  }
}

// The store's line of a combo as an edit reads it: one entry per option however the store split
// its units, each choice at the price the store charged, and an edit of a choice's size drops
// that price.
TEST(OptionRules, AnEditStartsFromTheStoresLine) {
  const OptionMenu m = menu();
  const OptionRules rules(m.combo, m.comboPrices, Policy::selfOrder());
  OrderDetail line;
  line.id = QStringLiteral("l-1");
  line.menuID = 7;
  line.menuItemID = kCombo;
  line.quantity = 2;
  line.note = QStringLiteral("no ice");
  const auto choice = [](const QString& section, qint64 item, std::optional<qint64> size, double price) {
    OrderComboDetail c;
    c.comboSectionID = section;
    c.menuItemID = item;
    c.variantID = size;
    c.quantity = 1;
    c.price = price;
    return c;
  };
  OrderComboDetail main = choice(kMain, kMainItem, std::nullopt, 0);
  OrderModifierDetail hot;
  hot.modifierItemID = kMainHot;
  hot.modifierGroupID = kMainSpice;
  hot.quantity = 1;
  main.modifierList = QList<OrderModifierDetail>{hot};
  // The cup side at the price the store charged when it was sold.
  line.comboDetailsList = {main, choice(kSide, kSideItem, kSideCup, 0.25), choice(kDrinks, kLemonade, std::nullopt, 2.00),
                           choice(kDrinks, kLemonade, std::nullopt, 2.00)};
  const OrderDetailReqBody body = rules.fromLine(line);
  EXPECT_EQ(body.quantity, 2);
  EXPECT_EQ(body.note, QStringLiteral("no ice"));
  EXPECT_EQ(choicesOf(body.comboDetailsList), (QList<Pick>{{kMainItem, 1}, {kSideItem, 1}, {kLemonade, 1}, {kLemonade, 1}}));
  EXPECT_TRUE(rules.validate(body).isEmpty());
  EXPECT_EQ(rules.unitCents(body), 1495 + 25 + 400);
  // A third lemonade is refused: the two the store holds fill the section.
  EXPECT_EQ(rules.tap(body, choose(kDrinks, kLemonade, Tap::Kind::add)).refusal, Refusal::groupFull);
  // The bowl instead of the cup: the bowl's price, and the store is not told the cup's.
  const OrderDetailReqBody bowl = rules.tap(body, inChoice(kSide, kSideItem, size(kSideBowl))).body;
  EXPECT_EQ(rules.unitCents(bowl), 1495 + 150 + 400);
  for (const auto& c : rules.forSending(bowl, &body).comboDetailsList)
    if (c.menuItemId == kSideItem) {
      EXPECT_FALSE(c.priceOverride.has_value());
      EXPECT_EQ(c.variantId, kSideBowl);
    }
}

TEST(OptionRules, OneRequirementPerStep) {
  struct Case {
    qint64 min, max;
    Requirement want;
  };
  for (const Case& c : QList<Case>{{1, 1, {Requirement::Kind::exactly, 1, 1}},
                                   {2, 2, {Requirement::Kind::exactly, 2, 2}},
                                   {1, 3, {Requirement::Kind::range, 1, 3}},
                                   {0, 3, {Requirement::Kind::upTo, 0, 3}},
                                   {2, 0, {Requirement::Kind::atLeast, 2, 0}},
                                   {0, 0, {}},
                                   {3, 1, {}}}) {
    SCOPED_TRACE(std::to_string(c.min) + "-" + std::to_string(c.max));
    EXPECT_EQ(options::requirementOf(c.min, c.max), c.want);
  }
}

}  // namespace
