// The calls that bring a line, or a combo choice, the store has just added to what the option
// rules put on a new one: the default size, the defaults of each group and section, and never a
// default beside a pick the store made (in a group or section of one, the store's toggle or add
// would replace it). Made again after each call, the list goes on where the last call left off.
#include "services/store/option/option_store_call.h"

#include <gtest/gtest.h>

#include "support/option_cases.h"

namespace {

using namespace option_cases;
using Kind = options::StoreCall::Kind;
using options::StoreCall;

OrderModifierDetail held(qint64 option, qint64 quantity = 1) {
  OrderModifierDetail m;
  m.modifierItemID = option;
  m.quantity = quantity;
  return m;
}

OrderComboDetail heldChoice(const QString& section, qint64 item, std::optional<qint64> size = std::nullopt,
                            QList<OrderModifierDetail> options = {}) {
  OrderComboDetail c;
  c.comboSectionID = section;
  c.menuItemID = item;
  c.variantID = size;
  c.quantity = 1;
  c.modifierList = options;
  return c;
}

OrderDetail lineOf(qint64 item, std::optional<qint64> size, QList<OrderModifierDetail> options,
                   QList<OrderComboDetail> choices = {}) {
  OrderDetail line;
  line.id = QStringLiteral("l-1");
  line.menuID = 1;
  line.menuItemID = item;
  line.quantity = 1;
  line.variantID = size;
  line.modifierList = options;
  line.comboDetailsList = choices;
  return line;
}

StoreCall toggle(qint64 option, const QString& section = {}, std::optional<qint64> choice = std::nullopt) {
  return {Kind::toggleOption, option, 0, section, choice};
}
StoreCall addChoice(const QString& section, qint64 item) { return {Kind::addChoice, item, 0, section, {}}; }
StoreCall setSize(qint64 size, const QString& section = {}, std::optional<qint64> choice = std::nullopt) {
  return {Kind::setVariant, size, 0, section, choice};
}

// The cases' menu with a second sauce beside the one every line takes, a second default drink,
// and a default spice for the combo's main.
OptionMenu widerMenu() {
  OptionMenu m = menu();
  m.dumplings->modifierGroups.first()->modifierGroup->modifierItems.append(option(499, 0.25, true, 2));
  for (const auto& section : m.combo->comboSections)
    for (const auto& choice : section->items) {
      if (choice->menuItemId == kLemonade) choice->isDefault = true;
      if (choice->menuItemId == kMainItem)
        for (ModifierItem& o : choice->menuItem->modifierGroups.first()->modifierGroup->modifierItems)
          o.isDefault = o.id == kMainMild;
    }
  return m;
}

TEST(NewLineCalls, TheStoresNewLineIsBroughtToTheRulesNewLine) {
  const OptionMenu m = widerMenu();
  struct Case {
    const char* name;
    Dish dish;
    OrderDetail line;
    QList<StoreCall> calls;
  };
  const QList<Case> cases{
      {"a soup the store added without a size takes the default size", Dish::soup, lineOf(kSoup, std::nullopt, {}),
       {setSize(kLarge)}},
      {"a soup in a size keeps it, and a group without defaults asks nothing", Dish::soup, lineOf(kSoup, kSmall, {}), {}},
      {"dumplings take the sauce every line takes", Dish::dumplings, lineOf(kDumplings, std::nullopt, {held(kPork)}),
       {toggle(kChili)}},
      {"the store's other sauce stays: no default beside it", Dish::dumplings, lineOf(kDumplings, std::nullopt, {held(499)}),
       {}},
      {"dumplings with the sauce need nothing", Dish::dumplings, lineOf(kDumplings, std::nullopt, {held(kChili)}), {}},
      {"a combo takes both default drinks", Dish::combo, lineOf(kCombo, std::nullopt, {}),
       {addChoice(kDrinks, kTea), addChoice(kDrinks, kLemonade)}},
      {"made again after the first call, the list goes on with the second drink", Dish::combo,
       lineOf(kCombo, std::nullopt, {}, {heldChoice(kDrinks, kTea)}), {addChoice(kDrinks, kLemonade)}},
      {"a drink the store chose stays: no default beside it", Dish::combo,
       lineOf(kCombo, std::nullopt, {}, {heldChoice(kDrinks, kSoda)}), {}},
      {"a main chosen already leaves the drinks to their defaults", Dish::combo,
       lineOf(kCombo, std::nullopt, {}, {heldChoice(kMain, kRice)}), {addChoice(kDrinks, kTea), addChoice(kDrinks, kLemonade)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const options::OptionRules rules(m.item(c.dish), m.prices(c.dish), options::Policy::counter());
    EXPECT_EQ(options::newLineCalls(rules, c.line), c.calls);
  }
}

TEST(NewLineCalls, TheStoresNewChoiceIsBroughtToTheRulesNewChoice) {
  const OptionMenu m = widerMenu();
  const options::OptionRules rules(m.combo, m.comboPrices, options::Policy::counter());
  struct Case {
    const char* name;
    OrderComboDetail choice;
    QList<StoreCall> calls;
  };
  const QList<Case> cases{
      {"a side without a size takes its first size", heldChoice(kSide, kSideItem), {setSize(kSideCup, kSide, kSideItem)}},
      {"a side in a size keeps it", heldChoice(kSide, kSideItem, kSideBowl), {}},
      {"a main takes its default spice", heldChoice(kMain, kMainItem), {toggle(kMainMild, kMain, kMainItem)}},
      {"the store's hot main stays hot", heldChoice(kMain, kMainItem, std::nullopt, {held(kMainHot)}), {}},
      {"an item the section does not hold asks nothing", heldChoice(kSide, kMainItem), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(options::newChoiceCalls(rules, c.choice), c.calls);
  }
}

}  // namespace
