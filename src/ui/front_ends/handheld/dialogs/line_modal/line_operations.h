#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "models/dto/order/selected_order_item.h"
#include "models/menu/discount_surcharge.h"
#include "models/menu/menu_item.h"
#include "models/order/order.h"
#include "models/staff/staff_permission.h"

class GuardedAction;
class GuardedRun;
class ActionAnswer;

namespace handpos {

class LineModal;

// The twelve operations of the line sheet.
enum class LineOperation {
  edit, add, reduce, note, remove, discount, comp, breakLine, removeBreakLine, specialRequest, togo, priceOverride
};

// The operations of the line sheet on the selection of the order state (the line whose row
// opened the sheet). Each asks the right it needs and what it needs to know (a reason, a note,
// a price, a discount) first; only then does one request go out, through the sheet's one
// guarded action: one at a time under the loading mask, the store's answer decides. A refused
// right or a dismissed dialog ends the operation with nothing sent. A tap while an operation
// is under way (asking or sending) does nothing. Lives as long as its sheet. UI thread only.
class LineOperations : public QObject {
  Q_OBJECT
 public:
  // The dialogs of other parts of the hand-held that the operations open. An absent one uses
  // the default named with it.
  struct Dialogs {
    // The options sheet of a changed line (non-combo items); its done button replaces the line.
    // Completes when it has closed. Default: nothing opens.
    std::function<QCoro::Task<>(QWidget* context, std::shared_ptr<MenuItem> item, qint64 menuId)> editOptions;
    // The item discount: a discount, or nothing when dismissed. Default: the kit's discount dialog
    // in its item form.
    std::function<QCoro::Task<std::optional<DiscountSurcharge>>(QWidget* context)> itemDiscount;
    // The combo sheet of a changed combo line. Default: the hand-held combo sheet.
    std::function<QCoro::Task<>(QWidget* context, std::shared_ptr<MenuItem> item, qint64 menuId)> editCombo;
    // The special-request page over the sheet; completes when it has closed. Default: the
    // hand-held special-request page.
    std::function<QCoro::Task<>(QWidget* context)> specialRequests;
  };
  static void setDialogs(Dialogs dialogs);
  static const Dialogs& dialogs();

  // The caption key, the component (object) name and the right asked first of each operation.
  static QString captionKey(LineOperation op);
  static QString objectName(LineOperation op);
  static std::optional<StaffPermission> rightOf(LineOperation op);

  explicit LineOperations(LineModal* modal);
  ~LineOperations() override;

  // Runs an operation unless one is under way; completes when it has ended.
  QCoro::Task<> run(LineOperation op);
  bool isBusy() const { return _busy; }
  GuardedAction* action() const { return _action; }

  // Whether any line of the order that is not "new" (none counts as sent) has the id of a
  // selected item.
  static bool isSent(const Order& order, const QList<SelectedOrderItem::Ptr>& selection);
  // The initial text of the note dialog for the selection (Order::note unless one line, combo
  // part or modifier alone is selected).
  static QString initialNote(const Order& order, const QList<SelectedOrderItem::Ptr>& selection, int code);
  // The break line directly after the line `lineId` in that seat's lines; none when the line is
  // not there, is the last, or is not followed by a break line.
  static OrderDetail::Ptr followingBreakLine(const Order& order, qint64 seatIndex, const QString& lineId);

 signals:
  // An operation ended (for screens and tests): whether its request was accepted.
  void finished(LineOperation op, bool accepted);

 private:
  QCoro::Task<bool> _run(LineOperation op);
  QCoro::Task<bool> _allowed(StaffPermission right);
  // Sends `_pending` through the guarded action; true when the store accepted it. (The call is
  // set beforehand: no temporaries live in the operand of a co_await.)
  QCoro::Task<bool> _send();
  QCoro::Task<ActionAnswer> _work(GuardedRun& run);
  QCoro::Task<bool> _quantity(int step);
  QCoro::Task<bool> _delete(bool fromReduce);
  QCoro::Task<bool> _note();
  QCoro::Task<bool> _discount();
  QCoro::Task<bool> _priceOverride();
  QCoro::Task<bool> _removeBreakLine();
  QCoro::Task<bool> _edit();
  QCoro::Task<bool> _specialRequest();

  QPointer<LineModal> _modal;
  GuardedAction* _action = nullptr;
  std::function<QCoro::Task<Order::Ptr>()> _pending;
  bool _busy = false;
};

// The panel of operation buttons under the line: edit (for items with options or combos) alone,
// then add / reduce, note / delete, discount / comp, break line / remove break line, special
// request / to go, price override alone, and room to scroll the last row clear.
class LineOperationsPanel : public QWidget {
  Q_OBJECT
 public:
  LineOperationsPanel(LineOperations* operations, const OrderDetail& line, QWidget* parent = nullptr);
  // Whether the line gets the edit button: its catalogue item has a modifier group or a variant
  // group, or is a combo (type 2); false when the menu book has no such item.
  static bool showsEdit(const std::shared_ptr<MenuItem>& item);
  // The line's catalogue item from the menu book; none when it is not there.
  static std::shared_ptr<MenuItem> catalogueItem(const OrderDetail& line);
};

}  // namespace handpos
