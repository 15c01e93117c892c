#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "models/customer/customer.h"
#include "models/customer/reward_level.h"
#include "models/menu/menu.h"
#include "models/menu/menu_menu_item.h"
#include "models/order/order.h"
#include "models/order/order_detail.h"

struct Data;
struct MenuItem;

namespace tablet {

// What the branded menu decides, without widgets: which menus, categories and items it offers
// and in which order, the quantities it counts, the member price and the signature dish.
namespace VqMenuRules {

// The menus of the store that the branded menu offers now, each a copy whose placed categories
// carry the store's full category and whose items carry the store's full item (an entry the
// store data does not know keeps none). A menu passes when it is active, open by its schedule
// when it uses one, and for self order; by `orderIndex`.
QList<std::shared_ptr<Menu>> offeredMenus(const QList<std::shared_ptr<Menu>>& menus, const Data& data);
// A placed category is listed when its category is active, locally visible and for self order
// (a missing flag counts as false).
bool categoryVisible(const MenuMenuCategory& placed);
// The listed categories of a menu, by `orderIndex`.
QList<MenuMenuCategory> visibleCategories(const Menu& menu);
// An entry is shown when its item is active, not sold out and available in self order.
bool itemVisible(const MenuMenuItem& entry);
// The shown items of a placed category, by `orderIndex`.
QList<MenuMenuItem::Ptr> visibleItems(const MenuMenuCategory& placed);
// The recommendation card heads the grid only for the first menu's first category with items.
bool showRecommendation(int selectedMenuIndex, std::optional<qint64> selectedCategoryId,
                        std::optional<qint64> firstCategoryId, bool itemsEmpty);

// Consecutive pieces of `size` entries, in order; the last may be shorter; none for an empty list.
template <class T>
QList<QList<T>> chunk(const QList<T>& list, int size) {
  QList<QList<T>> pieces;
  if (size < 1) return pieces;
  for (qsizetype i = 0; i < list.size(); i += size) pieces << list.mid(i, size);
  return pieces;
}

// The cart badge: the quantities of the first seat's unsent lines (0 without an order).
qint64 pendingQuantity(const Order* order);
// The order's unsent lines of the item (every seat, every menu), in the order's order.
QList<OrderDetail::Ptr> unsentLines(const Order* order, qint64 menuItemId);
qint64 quantityOf(const QList<OrderDetail::Ptr>& lines);
// The unsent line of the item in its own menu that an add raises (the first such line).
OrderDetail::Ptr lineToRaise(const Order* order, const MenuMenuItem& item);
// An add starts a line of its own when the item of that menu was already sent.
bool ignoreGrouping(const Order* order, const MenuMenuItem& item);
// An item that needs no choices: no combo sections, no self-order modifier groups, and no
// variant group on its first variant link.
bool isPlain(const MenuMenuItem& entry);
// The same for the recommendation card's tap: no combo sections, no modifier groups at all and
// no variant group.
bool hasNoOptionsAtAll(const MenuItem& item);

// The member price of the item for the signed-in member: the price of the member's reward level
// for the first active default price's variant when it is below the default price; none without
// a member, a membership or a level, and when it is not below. `memberPrices` answers whether
// member prices are on for the item now.
std::optional<double> memberPrice(const MenuMenuItem& entry, const Customer* customer,
                                  const MenuMenuItem::MemberPriceCheck& memberPrices);

// The signature dish: the primary-language name contains every configured word (case matters).
// No words configured: no item is.
bool isSpecialItem(const MenuItem& item, const QStringList& words);
// The configured words of the signature dish (POS_VQ_SIGNATURE_DISH_WORDS, separated by ",").
QStringList signatureDishWords();

// The level's card picture ("Silver", "Gold" and "Platinum" exactly as written); "" otherwise.
QString cardImage(const QString& levelName);

}  // namespace VqMenuRules

// The points rules of the member profile, over the store's levels in their given order
// (lowest minimum first).
class VqPoints {
 public:
  explicit VqPoints(QList<RewardLevel> levels) : _levels(std::move(levels)) {}
  // The minimum of the last level whose minimum is at most p; 0 when none is.
  qint64 preMilestone(qint64 p) const;
  // The marks of the bar for lifetime points L: the level reached, the hundreds between that stay
  // more than 100 below the next level, and the next level (or the last one when none is above).
  QList<qint64> milestones(qint64 lifetime) const;
  // Where p lies on the bar of `marks` (0 to 1).
  double progressPercent(qint64 p, const QList<qint64>& marks) const;
  // A mark's label: the level's name for the last of several marks, else the number.
  QString milestoneString(qint64 mark, const QList<qint64>& marks) const;
  // Points still to earn for the next level above p; 0 when none is above.
  qint64 pointsForwardToNextLevel(qint64 p) const;
  // The index of the member's level in the list; 1 when it is not there.
  int startPage(const std::optional<QString>& levelId) const;
  const QList<RewardLevel>& levels() const { return _levels; }

 private:
  QList<RewardLevel> _levels;
};

}  // namespace tablet
