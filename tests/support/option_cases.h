/*
 * Builds a small menu from the real model types and holds a table of tap sequences over it with
 * their expected results. To run a row, take its item and price rows from the menu by Dish, apply
 * the taps in order under the row's policy, and compare the line with the remaining fields. Rows
 * and menu meet only through the ids, so a changed price, limit or flag in menu() changes what the
 * rows must expect.
 */
#pragma once

// The option rules' cases, one row each: an item of the small menu below, the device's policy,
// the gestures in order, and what the line then holds, what it costs and what it still lacks.
// The rules' own test runs the rows directly; a front end's driver turns a row's taps into its
// own gestures and must end with the same picks.

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/modifier_group.h"
#include "models/menu/variant_group.h"
#include "services/store/option/option_rules.h"

namespace option_cases {

// The menu: a soup in two sizes with a required spice level (a group without its own
// self-order flag, one of whose options guests may see) and toppings that may be taken twice;
// dumplings whose sauce group is hidden from guests but puts a sauce on every line, with up to three
// fillings that may be taken twice; a lunch combo of a main (one: a dish with a spice level of
// its own, or rice), a side (one, priced by the side's size) and up to two drinks, one of them
// sold by weight and one that guests may not order. Every id is the store's own: no two records
// of a kind share one, so a front end's driver can serve the menu as a store would.
enum : qint64 {
  // Unscoped with a qint64 base, so the names serve as ids without a cast.
  kSoup = 9001, kSmall = 11, kLarge = 12, kSizes = 10,
  kSpice = 200, kMild = 201, kHot = 202,
  kToppings = 300, kEgg = 301, kTofu = 302,
  kDumplings = 9002, kSauces = 400, kChili = 401,
  kFillings = 500, kPork = 501, kShrimp = 502, kCabbage = 503,
  kCombo = 9003, kMainItem = 9004, kSideItem = 9005, kTea = 9006, kLemonade = 9007, kRice = 9008, kSoda = 9009,
  kMainSpice = 210, kMainMild = 211, kMainHot = 212,
  kSideCup = 21, kSideBowl = 22,
};
// Combo sections go by text ids, unlike the numbered groups, so a tap has a field for each. kRows
// reads these strings while it is initialized, so they must stay above it.
inline const QString kMain = QStringLiteral("main");
inline const QString kSide = QStringLiteral("side");
inline const QString kDrinks = QStringLiteral("drinks");

// The price is in whole currency units while the rows count cents: the egg's 0.75 adds 75. With
// `selfOrder` false a guest's tap is refused, as for the mild spice; `mandatory` puts the option
// on a new line without a tap, as for the chili at the counter.
inline ModifierItem option(qint64 id, double price, bool selfOrder, qint64 place, bool preselected = false,
                           bool mandatory = false) {
  ModifierItem o;
  o.id = id;
  o.price = price;
  o.isSelfOrder = selfOrder;
  o.orderIndex = place;
  o.isDefault = preselected;
  o.isMandatory = mandatory;
  return o;
}

// Returns the link an item holds, with the group inside it. A `min` of 0 makes the group optional
// and a `max` of 0 means no limit: the toppings (0, 0) take two eggs and a tofu. An empty
// `selfOrder` is not the same as false: guests see the spice level but not the sauces.
inline std::shared_ptr<MenuItemModifierGroup> group(qint64 id, qint64 min, qint64 max, std::optional<bool> selfOrder,
                                                    QList<ModifierItem> options, qint64 place,
                                                    bool allowSame = false) {
  auto g = std::make_shared<ModifierGroup>();
  g->id = id;
  g->minSelections = min;
  g->maxSelections = max;
  g->isSelfOrder = selfOrder;
  // Lets one option be taken more than once, as with two eggs.
  g->allowSameOption = allowSame;
  // A group of one is a choice ("0"), any other one of options ("1"), as the store marks them.
  g->type = max == 1 ? QStringLiteral("0") : QStringLiteral("1");
  g->modifierItems = std::move(options);
  auto link = std::make_shared<MenuItemModifierGroup>();
  link->modifierGroupID = id;
  link->orderIndex = place;
  link->modifierGroup = g;
  return link;
}

// An empty `variant` gives the price of a dish without sizes; `preselected` marks the size a new
// line starts with.
inline std::shared_ptr<MenuMenuItemPrice> priceRow(std::optional<qint64> variant, double price, bool preselected = false) {
  auto row = std::make_shared<MenuMenuItemPrice>();
  row->variantId = variant;
  row->price = price;
  row->isActived = true;
  row->isDefault = preselected;
  return row;
}

enum class Dish { soup, dumplings, combo };

// Price rows are kept beside the items, so running a row needs both for the same dish. Copies
// share the items; call menu() again for a separate tree.
struct OptionMenu {
  MenuItem::Ptr soup, dumplings, combo;
  QList<std::shared_ptr<MenuMenuItemPrice>> soupPrices, plainPrices, comboPrices;

  // The combo is what remains after the other two, so a dish added to the enum needs its own
  // branch here and in prices().
  MenuItem::Ptr item(Dish dish) const { return dish == Dish::soup ? soup : dish == Dish::dumplings ? dumplings : combo; }
  QList<std::shared_ptr<MenuMenuItemPrice>> prices(Dish dish) const {
    return dish == Dish::soup ? soupPrices : dish == Dish::dumplings ? plainPrices : comboPrices;
  }
};

// Makes new objects on each call, working from the inside out, since every item or section holds
// pointers to the parts made before it.
inline OptionMenu menu() {
  OptionMenu m;
  m.soup = std::make_shared<MenuItem>();
  m.soup->id = kSoup;
  m.soup->defaultPrice = 7.95;
  m.soup->isForSelfOrder = true;
  auto sizes = std::make_shared<VariantGroup>();
  sizes->id = kSizes;
  // A size holds only its id; its price comes from the soup's price row with the same variantId.
  // Id 99 has no such row, so size(99) is refused.
  for (qint64 v : {kSmall, kLarge}) {
    auto item = std::make_shared<VariantItem>();
    item->id = v;
    sizes->variantList.append(item);
  }
  auto sizeLink = std::make_shared<MenuItemVariantGroup>();
  sizeLink->variantGroupID = kSizes;
  sizeLink->variantGroup = sizes;
  m.soup->variantGroups = {sizeLink};
  // The toppings come before the spice level in the store's list but not by place.
  m.soup->modifierGroups = {
      group(kToppings, 0, 0, true, {option(kEgg, 0.75, true, 1), option(kTofu, 1.00, true, 2)}, 2, true),
      group(kSpice, 1, 1, std::nullopt, {option(kMild, 0, false, 1), option(kHot, 0, true, 2)}, 1),
  };
  // The default is the second row, so a new soup at 995 shows that the flag was followed; the
  // first row and the soup's defaultPrice would both give 795.
  m.soupPrices = {priceRow(kSmall, 7.95), priceRow(kLarge, 9.95, true)};

  m.dumplings = std::make_shared<MenuItem>();
  m.dumplings->id = kDumplings;
  m.dumplings->defaultPrice = 6.50;
  m.dumplings->isForSelfOrder = true;
  // The chili is mandatory but its group is closed to guests: a new line costs 650 + 50 = 700 at
  // the counter and 650 for a guest. The fillings' maximum counts units, not different options:
  // two pork and one shrimp fill it, at 650 + 2 * 50 + 100 = 850.
  m.dumplings->modifierGroups = {
      group(kSauces, 0, 1, false, {option(kChili, 0.50, false, 1, false, true)}, 1),
      group(kFillings, 0, 3, true,
            {option(kPork, 0.50, true, 1), option(kShrimp, 1.00, true, 2), option(kCabbage, 0, true, 3)}, 2, true),
  };
  m.plainPrices = {priceRow(std::nullopt, 6.50)};

  auto item = [](qint64 id, bool scale = false, bool selfOrder = true) {
    auto i = std::make_shared<MenuItem>();
    i->id = id;
    i->isForSelfOrder = selfOrder;
    i->useScale = scale;
    return i;
  };
  // A choice holds its item as well as the id, so the item's own groups can be reached. `price` is
  // what it adds to the combo: rice makes 1495 + 100 = 1595.
  auto choice = [](const QString& section, MenuItem::Ptr what, double price, bool preselected = false) {
    auto c = std::make_shared<ComboItem>();
    c->sectionId = section;
    c->menuItemId = what->id;
    c->menuItem = what;
    c->price = price;
    c->isDefault = preselected;
    c->useScale = what->useScale.value_or(false);
    return c;
  };
  // `place` is separate from the position in the list: the combo below lists its drinks first but
  // gives them place 3.
  auto section = [](const QString& id, qint64 min, qint64 max, qint64 place, QList<std::shared_ptr<ComboItem>> items,
                    bool allowSame = false) {
    auto s = std::make_shared<ComboSection>();
    s->id = id;
    s->minSelections = min;
    s->maxSelections = max;
    s->orderIndex = place;
    s->allowSameOption = allowSame;
    s->items = std::move(items);
    return s;
  };
  // Kept in a variable because the price rows are added after choice() has made it. The side
  // itself adds nothing; picking the bowl adds 150 cents.
  auto side = choice(kSide, item(kSideItem), 0);
  side->prices = {ComboItemPrice{kSideItem, kSide, QStringLiteral("Cup"), kSideCup, 0.0, 1, true},
                  ComboItemPrice{kSideItem, kSide, QStringLiteral("Bowl"), kSideBowl, 1.50, 2, true}};
  // The main may carry the soup's spice level: a choice without it leaves the main unmet.
  auto main = item(kMainItem);
  main->modifierGroups = {
      group(kMainSpice, 1, 1, true, {option(kMainMild, 0, true, 1), option(kMainHot, 0, true, 2)}, 1)};
  m.combo = std::make_shared<MenuItem>();
  m.combo->id = kCombo;
  m.combo->type = 2;
  m.combo->defaultPrice = 14.95;
  m.combo->isForSelfOrder = true;
  m.comboPrices = {priceRow(std::nullopt, 14.95)};
  // The drinks' maximum counts units and the preselected tea takes one of the two, so rows that
  // want two lemonades tap the tea off first. The main and side need exactly one and allow no
  // repeat.
  m.combo->comboSections = {
      section(kDrinks, 0, 2, 3,
              {choice(kDrinks, item(kTea), 0, true), choice(kDrinks, item(kLemonade, true), 2.00),
               choice(kDrinks, item(kSoda, false, false), 1.00)},
              true),
      section(kMain, 1, 1, 1, {choice(kMain, main, 0), choice(kMain, item(kRice), 1.00)}),
      section(kSide, 1, 1, 2, {side}),
  };
  return m;
}

// An option's id in a row's `options`, a menu item's id in its `choices`, with the units taken.
struct Pick {
  qint64 id = 0;
  qint64 quantity = 0;
  bool operator==(const Pick&) const = default;
};

struct Row {
  const char* name;
  Dish dish;
  options::Policy policy;
  QList<options::Tap> taps;
  // After the taps: the line's variant, its options, its combo choices (by menu item), the
  // refusal of the last tap, one unit's price, what the line still lacks.
  std::optional<qint64> variant;
  // Picks stand in the order they came onto the line, presets first. The field does not hide the
  // namespace in `options::Refusal` below: a name before `::` is looked up among namespaces and
  // types only.
  QList<Pick> options;
  QList<Pick> choices;
  // A refused tap leaves the picks as they were: after the refused soda, the tea and the lemonade
  // are still there.
  options::Refusal lastRefusal = options::Refusal::none;
  // The base price plus each pick's price times its quantity: a Large soup with two eggs and a
  // tofu is 995 + 2 * 75 + 100 = 1245.
  qint64 unitCents = 0;
  // Empty when the line is complete. An entry names a group by number, or a combo section by 0 and
  // its text id. belowMin means too few picks; choiceUnmet means the chosen item lacks something
  // of its own, as a main without its spice.
  QList<options::Unmet> unmet;
};

using options::Policy;
using options::Refusal;
using options::StepKind;
using options::Tap;
using options::Unmet;

// Chooses the option, or takes it off if already chosen. In a group of one it replaces the other
// choice; in a larger group that is full a new option is refused with groupFull.
inline Tap pick(qint64 group, qint64 option) { return {Tap::Kind::pick, StepKind::modifierGroup, group, {}, option, {}}; }
// Adds a unit, choosing the option if need be. A repeat in a full group of one is expected to give
// sameOptionNotAllowed, not groupFull.
inline Tap add(qint64 group, qint64 option) { return {Tap::Kind::add, StepKind::modifierGroup, group, {}, option, {}}; }
// Takes one unit, and the option itself with its last unit. On an option not chosen it changes
// nothing and is no refusal.
inline Tap remove(qint64 group, qint64 option) { return {Tap::Kind::remove, StepKind::modifierGroup, group, {}, option, {}}; }
// The variant's id goes where an option's would, and the group stays 0. Options already chosen
// stay: hot and an egg on a Small give 795 + 75 = 870.
inline Tap size(qint64 variant) { return {Tap::Kind::pick, StepKind::variant, 0, {}, variant, {}}; }
// The menu item's id takes the option's place; `kind` makes the tap a plus or a minus.
inline Tap choose(const QString& section, qint64 item, Tap::Kind kind = Tap::Kind::pick) {
  return {kind, StepKind::comboSection, 0, section, item, {}};
}
// Aims a tap at the inside of a chosen combo item, as in inChoice(kSide, kSideItem,
// size(kSideBowl)). `inner` is a copy: its section and choice are set, its kind, step and group
// stay. The rows choose the item before any tap inside it.
inline Tap inChoice(const QString& section, qint64 item, Tap inner) {
  inner.sectionId = section;
  inner.comboChoice = item;
  return inner;
}

// Totals are written as sums so that each part can be traced to menu(). In the complete combos the
// tea is tapped off, two lemonades go on and a third is refused: 1495 + 150 for the bowl + 2 * 200
// = 2045. The policy can change the reason for a refusal: the soda is groupFull in the counter's
// row but notOffered in the guest's, where a place is still free.
inline const QList<Row> kRows = {
    {"a new soup starts Large, the default size, with nothing else", Dish::soup, Policy::counter(), {},
     kLarge, {}, {}, Refusal::none, 995, {{StepKind::modifierGroup, kSpice, {}, Unmet::Why::belowMin}}},
    {"a second pick in a group of one replaces the first", Dish::soup, Policy::counter(),
     {pick(kSpice, kMild), pick(kSpice, kHot)}, kLarge, {{kHot, 1}}, {}, Refusal::none, 995, {}},
    {"a tap on a chosen option takes it off", Dish::soup, Policy::counter(), {pick(kSpice, kHot), pick(kSpice, kHot)},
     kLarge, {}, {}, Refusal::none, 995, {{StepKind::modifierGroup, kSpice, {}, Unmet::Why::belowMin}}},
    {"a smaller size prices the line from its own row", Dish::soup, Policy::counter(), {size(kSmall), pick(kSpice, kHot)},
     kSmall, {{kHot, 1}}, {}, Refusal::none, 795, {}},
    {"a smaller size keeps the chosen options and prices the line from its own row", Dish::soup, Policy::counter(),
     {pick(kSpice, kHot), add(kToppings, kEgg), size(kSmall)}, kSmall, {{kHot, 1}, {kEgg, 1}}, {}, Refusal::none, 795 + 75,
     {}},
    {"two eggs: the same option again where the group allows it, without a limit", Dish::soup, Policy::counter(),
     {pick(kSpice, kHot), add(kToppings, kEgg), add(kToppings, kEgg), add(kToppings, kTofu)},
     kLarge, {{kHot, 1}, {kEgg, 2}, {kTofu, 1}}, {}, Refusal::none, 995 + 150 + 100, {}},
    {"minus takes one unit, then the option", Dish::soup, Policy::counter(),
     {pick(kSpice, kHot), add(kToppings, kEgg), add(kToppings, kEgg), remove(kToppings, kEgg)},
     kLarge, {{kHot, 1}, {kEgg, 1}}, {}, Refusal::none, 995 + 75, {}},
    {"plus on a group of one refuses the same option again", Dish::soup, Policy::counter(),
     {pick(kSpice, kHot), add(kSpice, kHot)}, kLarge, {{kHot, 1}}, {}, Refusal::sameOptionNotAllowed, 995, {}},
    {"a guest sees the spice level though the group has no flag of its own, and only its guest options",
     Dish::soup, Policy::selfOrder(), {pick(kSpice, kMild)}, kLarge, {}, {}, Refusal::notOffered, 995,
     {{StepKind::modifierGroup, kSpice, {}, Unmet::Why::belowMin}}},
    {"a size no price row offers is refused", Dish::soup, Policy::counter(), {size(99)}, kLarge, {}, {},
     Refusal::notOffered, 995, {{StepKind::modifierGroup, kSpice, {}, Unmet::Why::belowMin}}},
    {"at the counter the sauce every line takes is on the new line", Dish::dumplings, Policy::counter(), {}, std::nullopt,
     {{kChili, 1}}, {}, Refusal::none, 700, {}},
    {"a new combo: the default drink, and the main and side still to choose", Dish::combo, Policy::counter(), {},
     std::nullopt, {}, {{kTea, 1}}, Refusal::none, 1495,
     {{StepKind::comboSection, 0, kMain, Unmet::Why::belowMin}, {StepKind::comboSection, 0, kSide, Unmet::Why::belowMin}}},
    {"a main without its own required spice leaves its section unmet", Dish::combo, Policy::counter(),
     {choose(kMain, kMainItem), choose(kSide, kSideItem)}, std::nullopt, {}, {{kTea, 1}, {kMainItem, 1}, {kSideItem, 1}},
     Refusal::none, 1495, {{StepKind::comboSection, 0, kMain, Unmet::Why::choiceUnmet}}},
    {"a complete combo with a bowl side and two lemonades at the section's maximum", Dish::combo, Policy::counter(),
     {choose(kMain, kMainItem), inChoice(kMain, kMainItem, pick(kMainSpice, kMainHot)), choose(kSide, kSideItem),
      inChoice(kSide, kSideItem, size(kSideBowl)), choose(kDrinks, kTea), choose(kDrinks, kLemonade),
      choose(kDrinks, kLemonade, Tap::Kind::add), choose(kDrinks, kLemonade, Tap::Kind::add)},
     std::nullopt, {}, {{kMainItem, 1}, {kSideItem, 1}, {kLemonade, 2}}, Refusal::groupFull, 1495 + 150 + 400, {}},
    {"a tap on the chosen side takes it off", Dish::combo, Policy::counter(),
     {choose(kSide, kSideItem), choose(kSide, kSideItem)}, std::nullopt, {}, {{kTea, 1}}, Refusal::none, 1495,
     {{StepKind::comboSection, 0, kMain, Unmet::Why::belowMin}, {StepKind::comboSection, 0, kSide, Unmet::Why::belowMin}}},
    {"plus on a side that may not be taken twice is refused", Dish::combo, Policy::counter(),
     {choose(kMain, kRice), choose(kSide, kSideItem), choose(kSide, kSideItem, Tap::Kind::add)}, std::nullopt, {},
     {{kTea, 1}, {kRice, 1}, {kSideItem, 1}}, Refusal::sameOptionNotAllowed, 1495 + 100, {}},
    {"a third drink is refused once two fill the section", Dish::combo, Policy::counter(),
     {choose(kMain, kRice), choose(kSide, kSideItem), choose(kDrinks, kLemonade), choose(kDrinks, kSoda)}, std::nullopt,
     {}, {{kTea, 1}, {kRice, 1}, {kSideItem, 1}, {kLemonade, 1}}, Refusal::groupFull, 1495 + 100 + 200, {}},

    // On a guest's device.
    {"a guest's soup: the spice level shown though its group has no flag, and two eggs", Dish::soup,
     Policy::selfOrder(), {pick(kSpice, kHot), add(kToppings, kEgg), add(kToppings, kEgg)},
     kLarge, {{kHot, 1}, {kEgg, 2}}, {}, Refusal::none, 995 + 150, {}},
    {"a guest's dumplings go without the sauce of a group guests never see", Dish::dumplings, Policy::selfOrder(), {},
     std::nullopt, {}, {}, Refusal::none, 650, {}},
    {"plus on an unchosen option adds one", Dish::dumplings, Policy::selfOrder(), {add(kFillings, kShrimp)},
     std::nullopt, {{kShrimp, 1}}, {}, Refusal::none, 750, {}},
    {"three fillings fill the group: a new one is refused", Dish::dumplings, Policy::selfOrder(),
     {add(kFillings, kPork), add(kFillings, kPork), pick(kFillings, kShrimp), pick(kFillings, kCabbage)},
     std::nullopt, {{kPork, 2}, {kShrimp, 1}}, {}, Refusal::groupFull, 650 + 100 + 100, {}},
    {"at the maximum plus is refused too", Dish::dumplings, Policy::selfOrder(),
     {add(kFillings, kPork), add(kFillings, kPork), add(kFillings, kShrimp), add(kFillings, kShrimp)},
     std::nullopt, {{kPork, 2}, {kShrimp, 1}}, {}, Refusal::groupFull, 650 + 100 + 100, {}},
    {"minus at the maximum frees a place", Dish::dumplings, Policy::selfOrder(),
     {add(kFillings, kPork), add(kFillings, kPork), add(kFillings, kShrimp), remove(kFillings, kPork),
      pick(kFillings, kCabbage)},
     std::nullopt, {{kPork, 1}, {kShrimp, 1}, {kCabbage, 1}}, {}, Refusal::none, 650 + 50 + 100, {}},
    {"minus on an unchosen option changes nothing", Dish::dumplings, Policy::selfOrder(), {remove(kFillings, kPork)},
     std::nullopt, {}, {}, Refusal::none, 650, {}},
    {"a guest's complete combo: a hot main, a bowl side and two lemonades at the section's maximum", Dish::combo,
     Policy::selfOrder(),
     {choose(kMain, kMainItem), inChoice(kMain, kMainItem, pick(kMainSpice, kMainMild)),
      inChoice(kMain, kMainItem, pick(kMainSpice, kMainHot)), choose(kSide, kSideItem),
      inChoice(kSide, kSideItem, size(kSideBowl)), choose(kDrinks, kTea), choose(kDrinks, kLemonade),
      choose(kDrinks, kLemonade, Tap::Kind::add), choose(kDrinks, kLemonade, Tap::Kind::add)},
     std::nullopt, {}, {{kMainItem, 1}, {kSideItem, 1}, {kLemonade, 2}}, Refusal::groupFull, 1495 + 150 + 400, {}},
    {"a second main replaces the first, and the side is still to choose", Dish::combo, Policy::selfOrder(),
     {choose(kMain, kMainItem), choose(kMain, kRice)}, std::nullopt, {}, {{kTea, 1}, {kRice, 1}}, Refusal::none,
     1495 + 100, {{StepKind::comboSection, 0, kSide, Unmet::Why::belowMin}}},
    {"a guest's main without its own spice leaves its section unmet", Dish::combo, Policy::selfOrder(),
     {choose(kMain, kMainItem), choose(kSide, kSideItem)}, std::nullopt, {}, {{kTea, 1}, {kMainItem, 1}, {kSideItem, 1}},
     Refusal::none, 1495, {{StepKind::comboSection, 0, kMain, Unmet::Why::choiceUnmet}}},
    {"plus on a drink not chosen chooses it; minus takes the tea off, and on a drink not chosen changes nothing",
     Dish::combo, Policy::selfOrder(),
     {choose(kMain, kRice), choose(kSide, kSideItem), choose(kDrinks, kLemonade, Tap::Kind::add),
      choose(kDrinks, kTea, Tap::Kind::remove), choose(kDrinks, kTea, Tap::Kind::remove)},
     std::nullopt, {}, {{kRice, 1}, {kSideItem, 1}, {kLemonade, 1}}, Refusal::none, 1495 + 100 + 200, {}},
    {"a drink guests may not order is refused", Dish::combo, Policy::selfOrder(),
     {choose(kMain, kRice), choose(kSide, kSideItem), choose(kDrinks, kSoda)}, std::nullopt, {},
     {{kTea, 1}, {kRice, 1}, {kSideItem, 1}}, Refusal::notOffered, 1495 + 100, {}},
};

}  // namespace option_cases
