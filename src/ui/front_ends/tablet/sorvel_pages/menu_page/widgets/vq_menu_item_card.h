#pragma once

#include <QCoro/QCoroTask>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "models/menu/menu_menu_item.h"
#include "utils/async/providers.h"

class ActionAnswer;
class GuardedAction;
class GuardedRun;
class QLabel;

namespace tablet {

// The controls under an item: "Add" while the order holds no unsent line of the item, else a
// stepper of the unsent quantity; the badges of the item's tags on the left. Every change goes
// to the store through the order state and one guarded run at a time (the menu stays usable);
// the quantity follows the order the store answers with. Minus on a line of one removes the
// line: a quantity of 0 is never sent.
class VQTabletOrderMenuPageMenuItemCardFooter : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kDeletedBy = QStringLiteral("Self order");
  VQTabletOrderMenuPageMenuItemCardFooter(qint64 menuId, MenuMenuItem::Ptr item, QWidget* parent = nullptr);
  GuardedAction* action() const { return _action; }
  qint64 quantity() const { return _shownQuantity; }

  void onAdd();
  void onIncreaseQty();
  void onDecreaseQty();
  void onDelete();

 private:
  enum class Change { add, plus, minus, remove };
  void _follow();
  void _rebuild();
  void _change(Change change);
  QCoro::Task<ActionAnswer> _run(GuardedRun& run);

  qint64 _menuId;
  MenuMenuItem::Ptr _item;
  qint64 _shownQuantity = -1;
  Change _pending = Change::add;
  QPointer<QWidget> _controls;
  GuardedAction* _action = nullptr;
  ProviderWatch _orderWatch;
};

// Sets the line body of the options from the item (its active prices, no weight) and opens
// them for a new line.
void openVqItemDetail(QWidget* context, qint64 menuId, const MenuMenuItem::Ptr& item);

// One item of the grid: its picture (or its name on a white box), its name and price, the
// member price for a signed-in member, and the footer. A tap outside the footer's controls
// opens the options.
class VQTabletOrderMenuPageMenuItemCard : public QWidget {
  Q_OBJECT
 public:
  VQTabletOrderMenuPageMenuItemCard(qint64 menuId, MenuMenuItem::Ptr item, int width, double imageRatio, int nameSize,
                                    QWidget* parent = nullptr);
  std::optional<double> memberPrice() const { return _memberPrice; }
  void onDetail();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  qint64 _menuId;
  MenuMenuItem::Ptr _item;
  std::optional<double> _memberPrice;
  QPointer<QWidget> _picture;
};

// The recommendation card over the first category's items: the header, the story band and the
// first item with its picture, description, price and footer; the signature dish gets its own
// picture, description and six figures.
class VQTabletOrderMenuPageRecommendation : public QWidget {
  Q_OBJECT
 public:
  VQTabletOrderMenuPageRecommendation(int width, qint64 menuId, MenuMenuItem::Ptr item, QWidget* parent = nullptr);
  bool isSpecialItem() const { return _special; }
  void onDetail();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  qint64 _menuId;
  MenuMenuItem::Ptr _item;
  bool _special = false;
};

// The member price of the item for the member signed in now (none without one).
std::optional<double> vqMemberPrice(const MenuMenuItem& item);

}  // namespace tablet
