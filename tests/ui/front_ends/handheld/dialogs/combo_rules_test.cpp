// The combo sheet's rules on the pending line body: limits of sections and modifier groups, the
// requirement texts, the steppers.
#include "ui/front_ends/handheld/dialogs/combo_modal/combo_rules.h"

#include <gtest/gtest.h>

#include "ui/runtime/translations.h"

using handpos::ComboRules;

namespace {

// The tests hand sections, choices and modifier groups built in memory to the static functions of
// ComboRules and look at what comes back, so no sheet is opened. An empty optional as the answer
// means the tap or step changes nothing, which is not the same as an empty list. Results are
// dereferenced only where a change is expected.
std::shared_ptr<ComboItem> comboItem(const char* section, qint64 menuItemId) {
  auto item = std::make_shared<ComboItem>();
  item->sectionId = QString(section);
  item->menuItemId = menuItemId;
  return item;
}

// A maximum of 0 means no limit in the tests below. The items take the section's own id and keep
// the order given, so s.items[0] is the first id passed.
ComboSection section(const char* id, qint64 min, qint64 max, bool same, QList<qint64> items) {
  ComboSection s;
  s.id = QString(id);
  s.minSelections = min;
  s.maxSelections = max;
  s.allowSameOption = same;
  for (qint64 i : items) s.items.append(comboItem(id, i));
  return s;
}

OrderDetailReqBodyComboDetail choice(const char* section, qint64 menuItemId, qint64 quantity = 1) {
  OrderDetailReqBodyComboDetail c;
  c.comboSectionId = QString(section);
  c.menuItemId = menuItemId;
  c.quantity = quantity;
  return c;
}

// Item 2 held once reads 201, and item 1 held three times reads 103. This stays unambiguous while
// quantities are below 100. The section is not part of the number, but the order of the choices is
// compared.
QList<qint64> items(const ComboRules::Choices& choices) {
  QList<qint64> out;
  for (const auto& c : choices) out << c.menuItemId * 100 + c.quantity;  // item and quantity at a glance
  return out;
}

TEST(ComboRulesTexts, RequirementLinesAndHints) {
  const QString choose = i18n("choose"), upTo = i18n("chooseUpTo"), optional = i18n("optional");
  struct Case {
    qint64 min, max;
    QString line, hint;
  };
  // Equal limits shrink to one number, and a minimum of 0 turns the range into "up to". Limits
  // that contradict each other, such as 3 to 2, give empty texts rather than a range nobody can
  // meet.
  for (const Case& c : QList<Case>{{0, 0, optional, ""},
                                   {2, 2, choose + " 2", "(" + choose + " 2)"},
                                   {1, 3, choose + " 1 - 3", "(" + choose + " 1 - 3)"},
                                   {0, 2, upTo + " 2", "(" + upTo + " 2)"},
                                   {3, 2, "", ""}}) {
    EXPECT_EQ(ComboRules::requirementLine(c.min, c.max), c.line) << c.min << "/" << c.max;
    EXPECT_EQ(ComboRules::groupHint(c.min, c.max), c.hint) << c.min << "/" << c.max;
  }
}

TEST(ComboRulesSections, ATapOnAnItemFollowsTheSectionsMaximum) {
  struct Case {
    const char* name;
    qint64 max;
    QList<std::pair<qint64, qint64>> before;  // item, quantity in section "s"
    qint64 tapped;
    // No value means the tap is refused.
    std::optional<QList<qint64>> after;
  };
  const QList<Case> cases = {
      {"one: the new item replaces the chosen one", 1, {{1, 1}}, 2, QList<qint64>{201}},
      {"no limit: appended", 0, {{1, 1}, {2, 1}}, 3, QList<qint64>{101, 201, 301}},
      {"three, two held: appended", 3, {{1, 1}, {2, 1}}, 3, QList<qint64>{101, 201, 301}},
      {"three, at the maximum: nothing", 3, {{1, 2}, {2, 1}}, 4, std::nullopt},
  };
  for (const Case& c : cases) {
    // The same item is allowed and nothing is required, so the maximum alone decides these cases.
    const ComboSection s = section("s", 0, c.max, true, {1, 2, 3, 4});
    ComboRules::Choices before;
    for (const auto& [item, quantity] : c.before) before << choice("s", item, quantity);
    // With max 3 and two held, this choice brings the whole list to three units, yet the tap is
    // still accepted: only units of the tapped section count. In the case at the maximum it is
    // units, not entries, that fill the section, since two entries hold 2 + 1 = 3.
    before << choice("other", 9);  // another section's choice stays
    const std::optional<ComboRules::Choices> after = ComboRules::addItem(s, choice("s", c.tapped), before);
    if (!c.after) {
      EXPECT_FALSE(after.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(after.has_value()) << c.name;
    // For the larger or absent limits, 901 goes in at index 2, giving 101, 201, 901, 301. With a
    // maximum of one, 101 is dropped and the new item is appended behind the other section's
    // choice, giving 901, 201.
    QList<qint64> expected = *c.after;
    // The other section's choice keeps its place in front of an appended item.
    if (c.max != 1) expected.insert(c.before.size(), 901);
    else expected.prepend(901);
    EXPECT_EQ(items(*after), expected) << c.name;
  }
}

TEST(ComboRulesSections, QuantitiesCountPerItemAndPerSection) {
  const ComboSection main = section("main", 1, 3, true, {1, 2});
  // Both sums come to 3 by different ways: item 1 is 2 in main plus 1 in side, while main is 2 of
  // item 1 plus 1 of item 2.
  const ComboRules::Choices choices = {choice("main", 1, 2), choice("side", 1, 1), choice("main", 2, 1)};
  EXPECT_EQ(ComboRules::itemQuantity(1, choices), 3) << "over every section";
  EXPECT_EQ(ComboRules::sectionQuantity(main, choices), 3);
  EXPECT_TRUE(ComboRules::reachMax(main, choices));
  EXPECT_FALSE(ComboRules::reachMax(section("x", 0, 0, true, {1}), choices)) << "no limit is never reached";
  EXPECT_TRUE(ComboRules::quantityFlag(main));
  EXPECT_FALSE(ComboRules::quantityFlag(section("x", 0, 0, true, {1}))) << "no stepper without a maximum above 1";
  EXPECT_FALSE(ComboRules::quantityFlag(section("x", 0, 3, false, {1})));
}

TEST(ComboRulesSections, TheStepperOfAChosenItem) {
  const ComboSection s = section("s", 0, 3, true, {1, 2});
  // Taken from the section itself, so its sectionId matches the choices that stepItem has to find.
  const std::shared_ptr<ComboItem> one = s.items[0];
  ComboRules::Choices choices = {choice("s", 1)};
  // Each step works on the list the last one returned: 1 becomes 2, then 3, which fills the
  // section.
  choices = *ComboRules::stepItem(s, *one, choices, true);
  choices = *ComboRules::stepItem(s, *one, choices, true);
  EXPECT_EQ(items(choices), QList<qint64>{103});
  EXPECT_FALSE(ComboRules::stepItem(s, *one, choices, true)) << "the section is at its maximum";
  choices = *ComboRules::stepItem(s, *one, choices, false);
  EXPECT_EQ(items(choices), QList<qint64>{102});
  EXPECT_EQ(items(*ComboRules::stepItem(s, *one, {choice("s", 1)}, false)), QList<qint64>{}) << "1 - 1 removes it";
  // One of three is held here, so the maximum cannot be the cause of the refusal; allowSameOption
  // is.
  EXPECT_FALSE(ComboRules::stepItem(section("s", 0, 3, false, {1}), *one, {choice("s", 1)}, true))
      << "a section without the same item twice";
  // The item held twice in the section: "add" finds no single choice, "minus" takes both out.
  const ComboRules::Choices twice = {choice("s", 1), choice("s", 1)};
  // Two units are still below the maximum of 3, so the refusal comes from the split entries and
  // not from the limit.
  EXPECT_FALSE(ComboRules::stepItem(s, *one, twice, true));
  EXPECT_EQ(items(*ComboRules::stepItem(s, *one, twice, false)), QList<qint64>{});
}

// The modifier ids are built from the group's id: group 5 offers 51, 52 and 53. The expected
// numbers below rely on this.
ModifierGroup group(qint64 id, qint64 min, qint64 max, bool same) {
  ModifierGroup g;
  g.id = id;
  g.minSelections = min;
  g.maxSelections = max;
  g.allowSameOption = same;
  for (qint64 i = 1; i <= 3; ++i) {
    ModifierItem m;
    m.id = id * 10 + i;
    m.modifierGroupID = id;
    g.modifierItems.append(m);
  }
  return g;
}

// Modifier 52 held once reads 521, which holds while quantities are below 10. Each entry must have
// a modifierId, as it is dereferenced unchecked.
QList<qint64> entries(const ComboRules::Modifiers& list) {
  QList<qint64> out;
  for (const auto& m : list) out << *m.modifierId * 10 + m.quantity;
  return out;
}

TEST(ComboRulesModifiers, TapsAndTheQuantityEditor) {
  // At most one, same option allowed: a second modifier replaces the first and is selected.
  const ModifierGroup single = group(5, 0, 1, true);
  ComboRules::ModifierTap tap = ComboRules::tapModifier(single, single.modifierItems[0], {}, std::nullopt);
  ASSERT_TRUE(tap.modifiers);
  // The list and the selection from the first tap are both passed on, as the rules get their state
  // from the arguments.
  tap = ComboRules::tapModifier(single, single.modifierItems[1], *tap.modifiers, tap.selected);
  EXPECT_EQ(entries(*tap.modifiers), QList<qint64>{521});
  EXPECT_EQ(tap.selected, 52);
  EXPECT_FALSE(ComboRules::stepModifier(single, 52, *tap.modifiers, true, 52).modifiers) << "plus at the maximum";

  // Two of the same: plus to 2, no further, minus twice removes it and clears the selection.
  const ModifierGroup two = group(6, 0, 2, true);
  ComboRules::Modifiers list = *ComboRules::tapModifier(two, two.modifierItems[0], {}, std::nullopt).modifiers;
  EXPECT_EQ(entries(list), QList<qint64>{611});
  const ComboRules::ModifierTap again = ComboRules::tapModifier(two, two.modifierItems[0], list, std::nullopt);
  EXPECT_FALSE(again.modifiers) << "a second tap keeps it";
  EXPECT_EQ(again.selected, 61) << "and shows the editor";
  // The fifth argument is the modifier now selected in the editor. The quantity goes 1, 2, a
  // refused plus, 1, and then the entry is gone.
  list = *ComboRules::stepModifier(two, 61, list, true, 61).modifiers;
  EXPECT_EQ(entries(list), QList<qint64>{612});
  EXPECT_FALSE(ComboRules::stepModifier(two, 61, list, true, 61).modifiers);
  list = *ComboRules::stepModifier(two, 61, list, false, 61).modifiers;
  const ComboRules::ModifierTap last = ComboRules::stepModifier(two, 61, list, false, 61);
  EXPECT_EQ(entries(*last.modifiers), QList<qint64>{});
  EXPECT_FALSE(last.selected);

  // Without the same option: a second tap removes it; the editor never changes anything.
  const ModifierGroup plain = group(7, 0, 2, false);
  list = *ComboRules::tapModifier(plain, plain.modifierItems[0], {}, std::nullopt).modifiers;
  // Removing the last modifier is a change, so the answer holds an empty list. It is not stored
  // back: list still holds 71, and the next tap on 72 brings it to two.
  EXPECT_EQ(entries(*ComboRules::tapModifier(plain, plain.modifierItems[0], list, 71).modifiers), QList<qint64>{});
  EXPECT_FALSE(ComboRules::stepModifier(plain, 71, list, true, 71).modifiers);
  // Two different ones held: a third does nothing.
  list = *ComboRules::tapModifier(plain, plain.modifierItems[1], list, 71).modifiers;
  EXPECT_FALSE(ComboRules::tapModifier(plain, plain.modifierItems[2], list, 72).modifiers);
  // No limits at all: any number.
  const ModifierGroup open = group(8, 0, 0, false);
  list = {};
  for (const ModifierItem& m : open.modifierItems) list = *ComboRules::tapModifier(open, m, list, std::nullopt).modifiers;
  // The extra parentheses keep the commas of the braced list from splitting the macro's arguments.
  EXPECT_EQ(entries(list), (QList<qint64>{811, 821, 831}));
}

}  // namespace
