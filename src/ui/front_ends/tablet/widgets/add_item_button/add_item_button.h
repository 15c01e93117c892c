#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>

#include "models/menu/menu_menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/variant_group.h"
#include "models/order/order.h"
#include "models/order/order_detail.h"
#include "utils/async/providers.h"

class ActionAnswer;
class GuardedAction;
class GuardedRun;
class QLabel;

namespace tablet {

// What the add-item button decides, without widgets.
namespace AddItemRules {
// Whether the item goes through the options wizard: it has prices to choose among variants, or
// modifier groups for self order, or combo sections.
bool needsOptions(const MenuMenuItem& item, const QList<std::shared_ptr<VariantGroup>>& variantGroups,
                  const QList<std::shared_ptr<MenuMenuItemPrice>>& activePrices);
// The order's unsent lines of the item (every seat, every menu), in the order's order.
QList<OrderDetail::Ptr> newLines(const Order& order, qint64 menuItemId);
qint64 quantityOf(const QList<OrderDetail::Ptr>& lines);
// What minus does to the last unsent line: one less while that leaves at least one, else the line
// goes (a quantity of 0 is never sent).
enum class Minus { reduce, remove };
Minus minusFor(const OrderDetail& last);
// The selected line that an add raises instead of adding a line: the one selected unsent line of
// the item in that menu (none when there are two or more).
OrderDetail::Ptr lineToRaise(const QList<OrderDetail::Ptr>& selected, const MenuMenuItem& item);
// Whether an add must start a new line: a selected line of the item was already sent.
bool ignoreGrouping(const QList<OrderDetail::Ptr>& selected, const MenuMenuItem& item);
// The variant group of the item's first active price (none when the store data has no single
// variant item of that id).
std::shared_ptr<const VariantGroup> firstPriceGroup(const QList<std::shared_ptr<VariantGroup>>& variantGroups,
                                                    const QList<std::shared_ptr<MenuMenuItemPrice>>& activePrices);
}  // namespace AddItemRules

// The control under each item of the tablet's menu: "Add to order" while the order holds no
// unsent line of the item (quick presses add once, after 300 ms of quiet), then a stepper of the
// unsent quantity. Items with options open the options wizard instead, also from plus. Every
// change is one store call at a time, through the guarded action; the button redraws from the
// order the store answers with.
class MenuPageAddItemButton : public QWidget {
  Q_OBJECT
 public:
  // Each button waits under a tag of its own (kDebounceTag and its address): a press on another
  // item's button never replaces this one's waiting add.
  static inline const QString kDebounceTag = QStringLiteral("addToCart");
  static constexpr qint64 kDebounceMs = 300;

  MenuPageAddItemButton(MenuMenuItem::Ptr item, QList<std::shared_ptr<VariantGroup>> variantGroups,
                        QList<std::shared_ptr<MenuMenuItemPrice>> activePrices, bool isGridCard,
                        QWidget* parent = nullptr);
  GuardedAction* action() const { return _action; }
  bool showsStepper() const { return _stepper; }

  void addItem();

 private:
  enum class Step { add, plus, minus };
  void _follow();
  void _rebuild();
  void _press(Step step);
  void _openOptions();
  bool _opensWizard() const;
  // Shows the refusal of an item this device may not order; true when it did.
  bool _refusedHere() const;
  QCoro::Task<ActionAnswer> _run(GuardedRun& run);

  MenuMenuItem::Ptr _item;
  QList<std::shared_ptr<VariantGroup>> _groups;
  QList<std::shared_ptr<MenuMenuItemPrice>> _prices;
  bool _grid = true;
  bool _stepper = false;
  bool _readOnly = false;  // the order is held by another terminal (OrderSession::readOnly)
  bool _built = false;
  qint64 _shownQuantity = -1;
  Step _step = Step::add;
  QList<OrderDetail::Ptr> _lines;
  GuardedAction* _action = nullptr;
  ProviderWatch _orderWatch;
};

}  // namespace tablet
