#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "models/menu/menu_item.h"
#include "models/menu/modifier_group.h"
#include "models/store/order_detail/order_detail_req_body.h"

struct ComboItemPrice;
struct MenuMenuItem;
struct MenuMenuItemPrice;
struct VariantGroup;

namespace handpos {

// The rules of the hand-held options modal, apart from its widgets: the line body's lists and
// totals it shows and the variants it offers (a tap on an option or a quantity step is the
// option rules' answer, options::OptionRules::tap). Every amount is added up in
// whole cents, so that no sum drifts by a fraction of a cent (three modifiers of 0.10 make
// 0.30, not 0.30000000000000004). `isCombo`: the entries are those of the item's choice inside
// a combo body, found by the item id.
namespace OptionsRules {

using Entry = OrderDetailReqBodyModifier;
using Choice = OrderDetailReqBodyComboDetail;

qint64 cents(double dollars);
double dollars(qint64 cents);
// The sum of the entries' totals (an absent total counts 0), in cents.
double modifierSum(const QList<Entry>& entries);
// The sum of the choices' totals (an absent total counts 0), in cents.
double choiceSum(const QList<Choice>& choices);

// "Choose 2", "Choose 1 - 3", "Choose up to 3", or "" for no limits, a minimum without a
// maximum and a minimum above the maximum.
QString groupHint(const ModifierGroup& group);
// The quantity of the only entry of that modifier; 0 when there is none or more than one.
qint64 quantityOf(qint64 modifierId, const QList<Entry>& entries);

// A new body carrying over the fields the modal works on (prices, variant, quantity, weight,
// menu and item, note, modifier total, total and the two lists); every other field starts anew.
OrderDetailReqBody carried(const OrderDetailReqBody& body);
// The same for a combo choice (its note and special requests start anew).
Choice carried(const Choice& choice);

// The index of the first choice of the item; -1 when none.
qsizetype choiceIndex(const OrderDetailReqBody& body, qint64 menuItemId);
// The entries the modal edits: the body's own, or (combo mode) those of the only choice of the
// item; empty without a body, or without exactly one such choice.
QList<Entry> modifierListOf(const std::optional<OrderDetailReqBody>& body, bool isCombo, qint64 menuItemId);
double modifierTotalOf(const std::optional<OrderDetailReqBody>& body, bool isCombo, qint64 menuItemId);

// The body with a new list of the item's entries and its totals: plain mode on the body itself
// (modifier total, total = base price + entries); combo mode on the item's choice (total = its
// base price + entries) and the body's total from its base price, modifier total and choices.
OrderDetailReqBody withEntries(const OrderDetailReqBody& body, QList<Entry> entries, bool isCombo, qint64 menuItemId);

// The variant ids offered, in variant order: plain mode the placed item's active prices (or,
// when not marked active, the enabled ones); combo mode the enabled prices of the combo item of
// the section.
QList<qint64> enabledVariantIds(const QList<std::shared_ptr<MenuMenuItemPrice>>& prices, const VariantGroup* group);
QList<qint64> enabledComboVariantIds(const QList<ComboItemPrice>& prices, const VariantGroup* group);
// The combo prices of the item in the section of the combo; none when either is missing.
std::optional<QList<ComboItemPrice>> comboPrices(const MenuItem& combo, const QString& sectionId, qint64 menuItemId);
// The first variant group of an item (null when it has none).
const VariantGroup* firstVariantGroup(const MenuItem& item);
// A variant's price text: the money text of its only price entry when that price is set and not
// 0, else "".
QString variantPriceText(const QList<std::shared_ptr<MenuMenuItemPrice>>& prices, qint64 variantId);
QString comboVariantPriceText(const std::optional<QList<ComboItemPrice>>& prices, qint64 variantId);
// The body after a tap on a variant in plain mode: base price from its price entry (the old
// one when it has no price), the total moved by the difference.
OrderDetailReqBody withVariant(const OrderDetailReqBody& body, const QList<std::shared_ptr<MenuMenuItemPrice>>& prices,
                               qint64 variantId);
// The index of the only choice of the item in the section; -1 when none or more than one.
qsizetype sectionChoiceIndex(const OrderDetailReqBody& body, qint64 menuItemId, const QString& sectionId);

}  // namespace OptionsRules
}  // namespace handpos
