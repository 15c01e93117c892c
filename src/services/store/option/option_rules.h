#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "models/menu/menu_item.h"
#include "models/order/order_detail.h"
#include "models/store/order_detail/order_detail_req_body.h"

struct ComboItem;
struct ComboItemPrice;
struct ComboSection;
struct MenuMenuItemPrice;
struct ModifierGroup;
struct ModifierItem;

// What an item's line may hold: its variant, its option groups and its combo sections, one set
// of rules for every front end. A page turns a gesture into a `Tap`, shows the body the answer
// holds and, before it closes, asks `validate()`; the rules never call the store, never read a
// holder and never touch a widget. Every amount is kept in whole cents.
namespace options {

// Which of the store's records a device offers. A self-order device shows only what guests
// may see, and nothing reaches its line unseen: an item that needs a pick it hides is not
// orderable there.
struct Policy {
  enum class Groups { all, selfOrder } groups = Groups::all;
  enum class Variants { active, activeOrEnabled } variants = Variants::active;
  static Policy counter() { return {Groups::all, Variants::active}; }
  static Policy selfOrder() { return {Groups::selfOrder, Variants::active}; }
};

enum class StepKind { variant, modifierGroup, comboSection };

// One step of the item, in the order the item is chosen: the variant, then the option groups,
// then the combo sections, each by its place (a step without a place comes last).
struct Step {
  StepKind kind = StepKind::variant;
  qint64 id = 0;       // the variant group's or the option group's id
  QString sectionId;   // a combo section's id
  qint64 min = 0;
  qint64 max = 0;      // 0: no maximum
  bool required = false;
};

// One gesture: a tile tap ("pick"), a "+" ("add") or a "-" ("remove"). `comboChoice` names the
// combo choice (its menu item, and its section where the item is in more than one) whose own
// variant or options the tap is on.
struct Tap {
  enum class Kind { pick, add, remove } kind = Kind::pick;
  StepKind step = StepKind::modifierGroup;
  qint64 stepId = 0;        // the option group (unused for a variant or a section)
  QString sectionId;        // the combo section of a section tap or of `comboChoice`
  qint64 choiceId = 0;      // the option, the variant or the combo item's menu item
  std::optional<qint64> comboChoice;
};

// Why a tap changed nothing; none when it did what it was asked.
enum class Refusal { none, groupFull, sameOptionNotAllowed, notOffered };

struct TapAnswer {
  OrderDetailReqBody body;
  Refusal refusal = Refusal::none;
  bool changed = false;
};

struct Unmet {
  StepKind kind = StepKind::variant;
  qint64 id = 0;
  QString sectionId;
  enum class Why { belowMin, aboveMax, noVariant, choiceUnmet } why = Why::belowMin;
  bool operator==(const Unmet&) const = default;
};

// What a step asks of the guest, for its one text: "Choose 2", "Choose 1 - 3", "Choose up to 3",
// "Choose at least 2", nothing.
struct Requirement {
  enum class Kind { none, exactly, range, upTo, atLeast } kind = Kind::none;
  qint64 min = 0;
  qint64 max = 0;
  bool operator==(const Requirement&) const = default;
};
Requirement requirementOf(qint64 min, qint64 max);

// One unit of the line in the pieces it is priced from, in whole cents: the item's own price,
// each unit of each option in the line's order, then each unit of each combo choice (its own
// price with its options). Their sum is `OptionRules::unitCents`.
struct PriceParts {
  qint64 base = 0;
  QList<qint64> options;
  QList<qint64> choices;
  qint64 sum() const;
};

// The price of the n-th unit (from 1) of an option. The records carry no free counts, so a free
// option is one whose price is 0; a free count would change this one place.
qint64 optionUnitCents(const ModifierItem& option, qint64 unit);

class OptionRules {
 public:
  // `prices`: the item's price rows on the menu it is ordered from.
  OptionRules(MenuItem::Ptr item, QList<std::shared_ptr<MenuMenuItemPrice>> prices, Policy policy);

  // The item the rules are of, and a combo item of one of its sections (none when the section
  // does not hold that item).
  const MenuItem::Ptr& item() const { return _item; }
  std::shared_ptr<ComboItem> comboItem(const QString& sectionId, qint64 menuItemId) const { return _comboItem(sectionId, menuItemId); }

  // Whether this device can order the item at all (see `Policy`).
  bool orderable() const;
  // The steps shown: a group none of whose options the device offers is no step.
  QList<Step> steps() const;
  // The steps of a combo choice's own (its size when it has more than one, then its groups),
  // all with the choice's section as `sectionId`; none for an item the section does not hold.
  QList<Step> choiceSteps(const QString& sectionId, qint64 menuItemId) const;
  // The sizes a combo choice offers, in their order.
  QList<ComboItemPrice> choiceVariants(const QString& sectionId, qint64 menuItemId) const;
  // The variants offered, in the variant group's order.
  QList<qint64> variantIds() const;
  // The options of a group the device shows, in their order; the groups the device shows.
  QList<ModifierItem> offeredOptions(const ModifierGroup& group) const;
  QList<std::shared_ptr<ModifierGroup>> offeredGroups(const MenuItem& item) const;
  // The items of a combo section the device offers, in their order.
  QList<std::shared_ptr<ComboItem>> offeredComboItems(const ComboSection& section) const;

  // A new line: quantity 1, the default variant, the defaults and the mandatory options of the
  // groups shown, the default combo choices with their own defaults.
  OrderDetailReqBody newLine(qint64 menuId) const;
  // The body of a line the store already holds, to edit it: its variant, its options merged per
  // option, its combo choices (each at the price the store charged for it, until its variant
  // changes) and its quantity and note, priced again by these rules.
  OrderDetailReqBody fromLine(const OrderDetail& line) const;
  // The choice a tap on this combo item would add, with its default size and options; none for
  // an item the section does not hold.
  std::optional<OrderDetailReqBodyComboDetail> choiceOf(const QString& sectionId, qint64 menuItemId) const;
  TapAnswer tap(const OrderDetailReqBody& body, const Tap& tap) const;
  // The body's amounts made again from its picks (base price, each option's and choice's total,
  // one unit's total), in cents as the rules price them.
  OrderDetailReqBody reprice(const OrderDetailReqBody& body) const;
  // How many units the body holds for a step (for a combo choice's own step, those of the choice
  // of `comboChoice` in the step's section), and whether the step takes no more: `>=` its maximum.
  qint64 chosenCount(const OrderDetailReqBody& body, const Step& step, std::optional<qint64> comboChoice = std::nullopt) const;
  bool full(const OrderDetailReqBody& body, const Step& step, std::optional<qint64> comboChoice = std::nullopt) const {
    return step.max > 0 && chosenCount(body, step, comboChoice) >= step.max;
  }
  // Every step the body does not meet, keyed by id.
  QList<Unmet> validate(const OrderDetailReqBody& body) const;
  // The same for one combo choice's own steps (the first choice of that item in the section).
  QList<Unmet> validateChoice(const OrderDetailReqBody& body, const QString& sectionId, qint64 menuItemId) const;
  Requirement requirement(const Step& step) const { return requirementOf(step.min, step.max); }
  // One unit of the line as the picks price it.
  qint64 unitCents(const OrderDetailReqBody& body) const;
  PriceParts priceParts(const OrderDetailReqBody& body) const;
  // The body as it goes to the store: options merged per option, and a combo choice whose
  // variant changed since `before` without the price its old variant pinned.
  OrderDetailReqBody forSending(const OrderDetailReqBody& body, const OrderDetailReqBody* before) const;

 private:
  std::shared_ptr<ComboSection> _section(const QString& id) const;
  std::shared_ptr<ComboItem> _comboItem(const QString& sectionId, qint64 menuItemId) const;
  QList<OrderDetailReqBodyModifier> _defaults(const MenuItem& item) const;
  std::optional<qint64> _variantCents(std::optional<qint64> variantId) const;
  static qint64 _choiceCents(const ComboItem& item, std::optional<qint64> variantId);
  qint64 _modifiersCents(const MenuItem& item, const QList<OrderDetailReqBodyModifier>& entries) const;
  QList<OrderDetailReqBodyComboDetail> _defaultChoices() const;
  QList<Unmet> _unmetOwn(const ComboItem& item, const OrderDetailReqBodyComboDetail& choice) const;
  OrderDetailReqBodyComboDetail _newChoice(const ComboSection& section, const ComboItem& item) const;

  MenuItem::Ptr _item;
  QList<std::shared_ptr<MenuMenuItemPrice>> _prices;
  Policy _policy;
};

}  // namespace options
