#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "models/dto/order/selected_order_item.h"
#include "models/order/order.h"
#include "models/selected_detail_item.h"
#include "models/menu/menu_menu_item.h"
#include "utils/async/state_holder.h"
#include "utils/record.h"

// How many lines the order list lets the user select at once.
enum class SelectionMode { SINGLE = 0, MULTI = 1 };
// "SelectionMode.SINGLE" or "SelectionMode.MULTI".
QString selectionModeText(SelectionMode mode);

// The current seat (provider "seatNumberProvider"); new lines go to it. 0: no particular seat.
class SeatNumber : public ValueHolder<qint64> {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("seatNumberProvider");
  static void defineProvider();
  static std::shared_ptr<SeatNumber> read();

  SeatNumber() : ValueHolder<qint64>(0) {}
  void resetSeatNumber() { setState(0); }
};

// The rows selected in the order list (provider "selectedOrderItemsProvider"), in the order in
// which they were first selected, keyed by row id. Beside the selection it keeps, per row key,
// a weak reference to the object the screen shows for that row (a line, or something a line
// owns): the screens own their rows; the reference only tells whether a row is still alive.
// When the order is replaced, `rebindReferences` points the live references of item lines to
// the new order's line of the same id. Every change of the selection publishes it and, when
// exactly one row with a seat is selected, moves the current seat to that row's seat.
// UI thread only.
class SelectedOrderItems : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("selectedOrderItemsProvider");
  static void defineProvider();
  static std::shared_ptr<SelectedOrderItems> read();

  // The seat holder that publishing moves; the provider's one when none is given.
  explicit SelectedOrderItems(std::shared_ptr<SeatNumber> seat = {});

  // The published selection, in selection order.
  const ReadOnlyList<SelectedOrderItem::Ptr>& state() const { return _published; }
  SelectionMode mode() const { return _mode; }

  void replaceSelectionWithOne(SelectedOrderItem::Ptr item);
  void addToSelection(SelectedOrderItem::Ptr item);
  void removeFromSelection(const SelectedOrderItem::Ptr& item);
  void toggleToSelection(SelectedOrderItem::Ptr item);
  // MULTI mode only: the selection becomes `items`, in their order. Nothing in SINGLE mode.
  void addAllToSelection(const QList<SelectedOrderItem::Ptr>& items);
  // Empties the selection and the references.
  void clearSelection();
  // SINGLE mode and an empty selection.
  void resetSelection();
  // SINGLE with more than one row selected clears the selection; otherwise publishes again.
  void setSelectionMode(SelectionMode mode);
  void toggleSelectionMode();
  // The selected item lines ("detail"), in selection order.
  QList<SelectedOrderItem::Ptr> getSelectionOfType() const;
  bool isSelected(const QString& key) const { return _indexOf(key) >= 0; }

  // Remembers the object shown for `key` (publishes nothing).
  void upsertReference(const QString& key, std::weak_ptr<const void> object);
  // The object stored for `key` while it is alive; null otherwise.
  std::shared_ptr<const void> reference(const QString& key) const;
  // After the order was replaced: each live reference whose key is the id of an item line of
  // `order` now refers to that line. Others (released ones included) stay as they were.
  void rebindReferences(const Order& order);

 private:
  void _store(SelectedOrderItem::Ptr item);
  void _publish();

  std::shared_ptr<SeatNumber> _seat;
  qsizetype _indexOf(const QString& key) const;

  QList<SelectedOrderItem::Ptr> _selection;  // few rows: searched in place
  QHash<QString, std::weak_ptr<const void>> _references;
  ReadOnlyList<SelectedOrderItem::Ptr> _published;
  SelectionMode _mode = SelectionMode::SINGLE;
};

// The lines picked in an item editor (provider "selectedDetailItemsProvider").
class SelectedDetailItems : public ValueHolder<QList<SelectedDetailItem>> {
  Q_OBJECT
 public:
  static inline const QString providerName = QStringLiteral("selectedDetailItemsProvider");
  void reset() { setState({}); }
};

// The combo lines picked in a dialog (provider "selectedComboDetailsProvider").
class SelectedComboDetails : public ValueHolder<QList<OrderComboDetail>> {
  Q_OBJECT
 public:
  static inline const QString providerName = QStringLiteral("selectedComboDetailsProvider");
};

// The order lines picked in a dialog (provider "selectedOrderDetailsProvider").
class SelectedOrderDetails : public ValueHolder<QList<OrderDetail::Ptr>> {
  Q_OBJECT
 public:
  static inline const QString providerName = QStringLiteral("selectedOrderDetailsProvider");
  void resetOrderDetails() { setState({}); }
};

// The catalogue item being configured (provider "selectedMenuItemProvider"), none at start.
class SelectedMenuItem : public ValueHolder<MenuMenuItem::Ptr> {
  Q_OBJECT
 public:
  static inline const QString providerName = QStringLiteral("selectedMenuItemProvider");
};

// Two plain values of the order screens: "isMultiSelectProvider" (false at start) and
// "inValidOrderDetail" ("" at start).
class IsMultiSelect : public ValueHolder<bool> {
  Q_OBJECT
 public:
  static inline const QString providerName = QStringLiteral("isMultiSelectProvider");
};
class InValidOrderDetail : public ValueHolder<QString> {
  Q_OBJECT
 public:
  static inline const QString providerName = QStringLiteral("inValidOrderDetail");
};

// Declares the selection, seat and picked-item providers (kept for the run).
void defineSelectionProviders();
