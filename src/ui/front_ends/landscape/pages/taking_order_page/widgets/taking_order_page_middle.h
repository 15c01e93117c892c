#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "models/dto/order/selected_order_item.h"
#include "models/order/order.h"
#include "models/staff/staff_permission.h"

class QVBoxLayout;
class QScrollArea;
class TakingOrder;

namespace landscape {

class InvalidLineMarker;

// The narrow column of line actions between the order and the menu of the taking-order page.
// Each button acts on the selected order lines, or on the whole order when none is selected; a
// button is enabled when every kind of line selected is one its mask admits. Guards run before
// the actions that need them: the paid-order check, a staff right, the store server's order
// check. Every change is one operation of the order on screen; the column never edits an order.
// It is built again whenever the order, the selection or the store data changes. UI thread only.
class TakingOrderPageMiddle : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 72;
  static constexpr int kButtonHeight = 72;
  static inline const QString kPaidMessage = QStringLiteral("Order already paid. Reopen to continue.");
  static inline const QString kIconFolder = QStringLiteral("assets/icons/taking_order_page/");

  // What every action of one press works on: the order, the selection and its code as they
  // were at the press.
  struct Context {
    Order::Ptr order;
    QList<SelectedOrderItem::Ptr> selection;
    int selectionCode = 1;
    bool demoMode = false;
  };

  // The line-edit dialogs that other parts of the page provide, and the pop-ups this column opens
  // that live elsewhere. Each runs after this column's guards have passed; an absent one leaves
  // its button doing nothing beyond the guards.
  struct Dialogs {
    std::function<void(const Context&)> discount;
    std::function<void(const Context&)> surcharge;
    std::function<void(const Context&)> note;
    std::function<void(const Context&)> priceOverride;
    std::function<void(const Context&)> transferItem;
    // Opens the delay-send pop-up and completes when it closes.
    std::function<QCoro::Task<>(QWidget* context)> delaySend;
    // Asks why sent lines are deleted; nothing or an empty text stops the deletion. By default
    // a one-line text dialog.
    std::function<QCoro::Task<std::optional<QString>>(QWidget* context)> deleteReason;
  };

  // One button as the column shows it.
  struct ButtonState {
    QString key;   // the label's translation key
    int mask = 0;
    bool shown = false;
    bool enabled = false;
  };
  // The buttons in their order on screen for an order, a selection code and the store's display
  // switches, each with its mask, whether it is shown and whether it is enabled.
  static QList<ButtonState> buttonStates(const Order* order, int selectionCode, bool demoMode, bool orderBySeat,
                                         bool delaySend, bool hasSpecialRequestGroups);
  static bool admits(int code, int mask) { return (code & mask) == code; }

  // `toggleSpecialRequest` shows or hides the page's special-request panel; `invalidLine` is the
  // page's marker of the line the store server refused.
  TakingOrderPageMiddle(std::function<void()> toggleSpecialRequest, std::shared_ptr<InvalidLineMarker> invalidLine,
                        QWidget* parent = nullptr);

  void setDialogs(Dialogs dialogs);
  // The context of a press now.
  Context context() const;
  // The invisible, focusable element that the note dialog gives the keyboard focus back to.
  QWidget* focusTarget() const { return _focusTarget; }
  // The button of a label key, null when it is not shown.
  QWidget* button(const QString& key) const;

  // Where the selection goes after lines were removed: with one selected sub-line, to its item
  // line when the updated order still has it; otherwise to the line above position `position`
  // of the current seat (the new first line when it was first), or nowhere when the seat is empty.
  static void reselectAfterRemoval(const QList<SelectedOrderItem::Ptr>& removed, qint64 position, const Order& updated);

 signals:
  // An action ran to its end (for screens and tests).
  void actionFinished(const QString& key);

 private:
  void _build();
  void _press(const QString& key);
  QCoro::Task<> _run(QString key, Context context);
  bool _partialPayCheck();
  QCoro::Task<bool> _checkPermission(QList<StaffPermission> rights, bool skipPopup = false);
  QCoro::Task<bool> _validate();
  QCoro::Task<> _addQuantity(Context context);
  QCoro::Task<> _subtractQuantity(Context context);
  QCoro::Task<> _delete(Context context);
  QCoro::Task<> _delaySend();
  QCoro::Task<> _assignSeat(Context context);
  QCoro::Task<> _doComp(Context context);
  QCoro::Task<> _breakLine(Context context);
  QCoro::Task<> _markTogo(Context context);
  QCoro::Task<> _updateWeight(Context context);
  static qint64 _positionInSeat(const Context& context);

  std::function<void()> _toggleSpecialRequest;
  std::shared_ptr<InvalidLineMarker> _invalidLine;
  Dialogs _dialogs;
  QWidget* _focusTarget = nullptr;
  QScrollArea* _scroll = nullptr;
  QWidget* _column = nullptr;
  QVBoxLayout* _buttons = nullptr;
};

}  // namespace landscape
