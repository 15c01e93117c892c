/*
 * Decides what the branded tablet menu shows and how a tapped dish relates to the order.
 * offeredMenus joins cached menus to the store's category and item records; visibleCategories and
 * visibleItems then filter and sort that result for the page. The order helpers read lines by
 * their "new" status, and the VqPoints methods turn reward levels into the marks, labels and fill
 * of the points bar. The functions here keep no state between calls, and a missing flag counts as
 * false throughout.
 */
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_rules.h"

#include <QHash>

#include <algorithm>

#include "models/menu/menu_category.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/store/data/data.h"

namespace tablet {
namespace {

// Entries must be non-null, since the comparator dereferences them; callers drop nulls first. A
// missing orderIndex sorts as 0, and the stable sort leaves ties in their incoming order.
template <class T>
void _rulesByOrder(QList<T>& list) {
  std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) {
    // Picks arrow or dot access at compile time, so one sort serves both lists of shared pointers
    // and lists of values.
    if constexpr (requires { a->orderIndex; })
      return a->orderIndex.value_or(0) < b->orderIndex.value_or(0);
    else
      return a.orderIndex.value_or(0) < b.orderIndex.value_or(0);
  });
}

bool _rulesIsNew(const OrderDetail& line) { return line.sendStatus == QLatin1String("new"); }

// The menu must match as well as the item: the same dish ordered from another menu is a different
// line. An entry without a menuItemId matches nothing.
bool _rulesSameMenuItem(const OrderDetail& line, const MenuMenuItem& item) {
  return item.menuItemId && line.menuItemID == *item.menuItemId && line.menuID == item.menuId;
}

}  // namespace

QList<std::shared_ptr<Menu>> VqMenuRules::offeredMenus(const QList<std::shared_ptr<Menu>>& menus, const Data& data) {
  // These pointers reach into data.menuCategories, so they hold only while data is unchanged; the
  // category is copied by value below. For a repeated id the first record wins, here and for
  // items.
  QHash<qint64, const MenuCategory*> categories;
  for (const MenuCategory& category : data.menuCategories)
    if (category.id && !categories.contains(*category.id)) categories.insert(*category.id, &category);
  QHash<qint64, std::shared_ptr<MenuItem>> items;
  for (const auto& item : data.menuItems)
    if (item && item->id && !items.contains(*item->id)) items.insert(*item->id, item);

  QList<std::shared_ptr<Menu>> offered;
  for (const auto& menu : menus) {
    if (!menu || !menu->active.value_or(false) || !menu->isForSelfOrder.value_or(false)) continue;
    // A scheduled menu needs at least one schedule active now; with an empty schedule list none_of
    // is true and the menu is left out.
    if (menu->isUsingSchedule.value_or(false) &&
        std::none_of(menu->schedules.begin(), menu->schedules.end(), [](const MenuSchedule& s) { return s.isActive(); }))
      continue;
    // The menu, its category entries and its item entries are all copied before linking, so the
    // caller's menus stay as they were. The linked MenuItem records themselves are shared with the
    // store data.
    auto copy = std::make_shared<Menu>(*menu);
    copy->menuCategories.clear();
    for (const auto& entry : menu->menuCategories) {
      if (!entry) continue;
      auto placed = std::make_shared<MenuMenuCategory>(*entry);
      const MenuCategory* full = entry->menuCategoryID ? categories.value(*entry->menuCategoryID) : nullptr;
      if (full) placed->menuCategory = *full;
      else if (!entry->menuCategory) placed->menuCategory = std::nullopt;
      placed->items.clear();
      for (const auto& item : entry->items) {
        if (!item) continue;
        auto linked = std::make_shared<MenuMenuItem>(*item);
        // An item whose id has no store record keeps the link it came with.
        if (item->menuItemId) {
          if (const auto found = items.value(*item->menuItemId)) linked->menuItem = found;
        }
        placed->items << linked;
      }
      copy->menuCategories << placed;
    }
    offered << copy;
  }
  _rulesByOrder(offered);
  return offered;
}

bool VqMenuRules::categoryVisible(const MenuMenuCategory& placed) {
  if (!placed.menuCategory) return false;
  const MenuCategory& c = *placed.menuCategory;
  return c.active.value_or(false) && c.localVisible.value_or(false) && c.isForSelfOrder.value_or(false);
}

QList<MenuMenuCategory> VqMenuRules::visibleCategories(const Menu& menu) {
  QList<MenuMenuCategory> listed;
  for (const auto& placed : menu.menuCategories)
    if (placed && categoryVisible(*placed)) listed << *placed;
  _rulesByOrder(listed);
  return listed;
}

// The defaults differ: an unset active flag hides the item, while an unset sold-out flag does not.
bool VqMenuRules::itemVisible(const MenuMenuItem& entry) {
  return entry.menuItem && entry.menuItem->active.value_or(false) && !entry.menuItem->isSoldOut.value_or(false) &&
         entry.isAvailableInSelfOrder();
}

QList<MenuMenuItem::Ptr> VqMenuRules::visibleItems(const MenuMenuCategory& placed) {
  QList<MenuMenuItem::Ptr> shown;
  for (const auto& entry : placed.items)
    if (entry && itemVisible(*entry)) shown << entry;
  _rulesByOrder(shown);
  return shown;
}

// The selected id must be set before it is compared, because two empty optionals are equal and
// would otherwise pass for a match.
bool VqMenuRules::showRecommendation(int selectedMenuIndex, std::optional<qint64> selectedCategoryId,
                                     std::optional<qint64> firstCategoryId, bool itemsEmpty) {
  return selectedMenuIndex == 0 && selectedCategoryId && selectedCategoryId == firstCategoryId && !itemsEmpty;
}

// Counts the first seat only, unlike unsentLines, which goes through the order's whole detailList.
qint64 VqMenuRules::pendingQuantity(const Order* order) {
  if (!order || order->seatList.isEmpty() || !order->seatList.first()) return 0;
  qint64 total = 0;
  for (const OrderDetail::Ptr& line : order->seatList.first()->detailsList)
    if (line && _rulesIsNew(*line)) total += line->quantity;
  return total;
}

QList<OrderDetail::Ptr> VqMenuRules::unsentLines(const Order* order, qint64 menuItemId) {
  QList<OrderDetail::Ptr> lines;
  if (!order) return lines;
  for (const OrderDetail::Ptr& line : order->detailList())
    if (line && line->menuItemID == menuItemId && _rulesIsNew(*line)) lines << line;
  return lines;
}

qint64 VqMenuRules::quantityOf(const QList<OrderDetail::Ptr>& lines) {
  qint64 total = 0;
  for (const OrderDetail::Ptr& line : lines) total += line->quantity;
  return total;
}

// Returns the first unsent line of this item and menu, or null when there is none to raise.
OrderDetail::Ptr VqMenuRules::lineToRaise(const Order* order, const MenuMenuItem& item) {
  if (!order) return nullptr;
  for (const OrderDetail::Ptr& line : order->detailList())
    if (line && _rulesSameMenuItem(*line, item) && _rulesIsNew(*line)) return line;
  return nullptr;
}

// True once the order holds a line of this item and menu whose status is no longer "new".
bool VqMenuRules::ignoreGrouping(const Order* order, const MenuMenuItem& item) {
  if (!order) return false;
  for (const OrderDetail::Ptr& line : order->detailList())
    if (line && _rulesSameMenuItem(*line, item) && !_rulesIsNew(*line)) return true;
  return false;
}

// Only the first variant group is examined, and it counts only when its variantGroup is set.
// Modifiers are those offered for self-order, whereas hasNoOptionsAtAll looks at every group on
// the record.
bool VqMenuRules::isPlain(const MenuMenuItem& entry) {
  if (!entry.menuItem) return true;
  const MenuItem& item = *entry.menuItem;
  if (!item.comboSections.isEmpty()) return false;
  if (!entry.modifierGroupForSelfOrder().isEmpty()) return false;
  return item.variantGroups.isEmpty() || !item.variantGroups.first() || !item.variantGroups.first()->variantGroup;
}

bool VqMenuRules::hasNoOptionsAtAll(const MenuItem& item) {
  return item.comboSections.isEmpty() && item.modifierGroups.isEmpty() && item.variantGroups.isEmpty();
}

// Prices the first active default variant, or no variant when there is none, at the customer's
// reward level. A result equal to or above defaultPrice gives nothing, so a value here is a real
// saving.
std::optional<double> VqMenuRules::memberPrice(const MenuMenuItem& entry, const Customer* customer,
                                               const MenuMenuItem::MemberPriceCheck& memberPrices) {
  if (!customer || !customer->customerMembership || !customer->customerMembership->rewardLvId) return std::nullopt;
  std::optional<qint64> variant;
  for (const auto& price : entry.prices)
    if (price && price->isActived.value_or(false) && price->isDefault.value_or(false)) {
      variant = price->variantId;
      break;
    }
  const double p = entry.getPrice(customer->customerMembership->rewardLvId, variant, memberPrices);
  if (p < entry.defaultPrice) return p;
  return std::nullopt;
}

// The first name with languageID 1 decides alone: it must contain every word, in the same case.
// Later names with that id are not tried.
bool VqMenuRules::isSpecialItem(const MenuItem& item, const QStringList& words) {
  if (words.isEmpty()) return false;
  for (const MenuItemName& name : item.nameList) {
    if (name.languageID != 1) continue;
    for (const QString& word : words)
      if (!name.localName.contains(word, Qt::CaseSensitive)) return false;
    return true;
  }
  return false;
}

QStringList VqMenuRules::signatureDishWords() {
  QStringList words;
  // Words are trimmed and blanks dropped, so "a, ,b" gives a and b; a blank word would be found in
  // every name.
  for (const QString& word : QString::fromUtf8(qgetenv("POS_VQ_SIGNATURE_DISH_WORDS")).split(QLatin1Char(',')))
    if (!word.trimmed().isEmpty()) words << word.trimmed();
  return words;
}

QString VqMenuRules::cardImage(const QString& levelName) {
  if (levelName == QLatin1String("Silver") || levelName == QLatin1String("Gold") || levelName == QLatin1String("Platinum"))
    return QStringLiteral("assets/images/vq_tablet_order/card_") + levelName.toLower() + QStringLiteral(".png");
  return {};
}

// --- VqPoints ---

qint64 VqPoints::preMilestone(qint64 p) const {
  // The last match is kept, so this is the highest threshold reached only if the levels run in
  // ascending minPoints. Below the first threshold it is 0.
  qint64 found = 0;
  for (const RewardLevel& level : _levels)
    if (level.minPoints.value_or(0) <= p) found = level.minPoints.value_or(0);
  return found;
}

QList<qint64> VqPoints::milestones(qint64 lifetime) const {
  QList<qint64> marks;
  if (_levels.isEmpty()) return marks;
  const qint64 a = preMilestone(lifetime);
  std::optional<qint64> above;
  for (const RewardLevel& level : _levels)
    if (level.minPoints.value_or(0) > lifetime) {
      above = level.minPoints.value_or(0);
      break;
    }
  // Past the top level, b falls back to the last threshold, which equals a, and a single mark
  // remains.
  const qint64 b = above.value_or(_levels.last().minPoints.value_or(0));
  marks << a;
  // Hundreds start above a and stop where the next would reach b, leaving room before the end
  // mark. With levels at 0, 500 and 1000 and a lifetime of 620, the marks are 500, 600, 700, 800
  // and 1000.
  for (qint64 c = (a / 100 + 1) * 100; c + 100 < b; c += 100) marks << c;
  if (a != b) marks << b;
  return marks;
}

double VqPoints::progressPercent(qint64 p, const QList<qint64>& marks) const {
  if (marks.isEmpty() || marks.last() == 0) return 0;
  const qint64 t = marks.last();
  const qint64 s = preMilestone(p);
  // Start and end coincide at the top level: the bar is full, and the division by zero below is
  // avoided. Otherwise 620 points between 500 and 1000 give 120 / 500 = 0.24.
  if (t == s) return 1;
  return std::clamp(double(p - s) / double(t - s), 0.0, 1.0);
}

QString VqPoints::milestoneString(qint64 mark, const QList<qint64>& marks) const {
  // The end mark shows the name of the level it opens; a lone mark, or one that matches no level,
  // shows its number.
  if (marks.size() > 1 && mark == marks.last()) {
    for (const RewardLevel& level : _levels)
      if (level.minPoints.value_or(0) == mark) return level.name.value_or(QString());
  }
  return QString::number(mark);
}

// A threshold just reached no longer counts as next: with levels at 500 and 1000, 620 points give
// 380, and 1000 points give 0.
qint64 VqPoints::pointsForwardToNextLevel(qint64 p) const {
  for (const RewardLevel& level : _levels)
    if (level.minPoints.value_or(0) > p) return level.minPoints.value_or(0) - p;
  return 0;
}

int VqPoints::startPage(const std::optional<QString>& levelId) const {
  if (levelId)
    for (int i = 0; i < _levels.size(); ++i)
      if (_levels[i].id == levelId) return i;
  return 1;
}

}  // namespace tablet
