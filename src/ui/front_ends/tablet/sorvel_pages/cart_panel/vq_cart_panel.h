#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

#include "models/order/order.h"
#include "ui/runtime/page_base.h"
#include "utils/async/clock.h"

class ActionAnswer;
class GuardedAction;
class GuardedRun;
class QLineEdit;
class ClockTween;

namespace tablet {

struct PromoEntry;

// The branded cart panel, which slides in from the right edge of its parent (the menu page's
// body): the "cart" tab with the unsent lines (quantity, remove, note, edit and the kitchen send)
// and the "order" tab with the sent ones (and the check-out request), the order's totals and the
// promotion-code link below both. It follows the order of TakingOrder (OrderService's while
// TakingOrder holds none) and redraws from every answer of the store. Every change and the send
// go through guarded actions: one at a time, the store's answer decides, a refusal is shown as
// refused. The current tab survives closing and opening; an item added anywhere (the
// menu-item-added flag) brings the cart tab back.
class VQCartPanel : public PageBase {
  Q_OBJECT
 public:
  static constexpr int kDesignWidth = 400;
  static constexpr int kSlideMs = 300;
  static constexpr qint64 kItemAddedDelayMs = 10;
  static constexpr qint64 kSendDebounceMs = 500;
  static constexpr qint64 kNoteDebounceMs = 300;
  static inline const QString kSendTag = QStringLiteral("askSend");
  static inline const QString kNoteTag = QStringLiteral("note");

  explicit VQCartPanel(QWidget* parent = nullptr);
  ~VQCartPanel() override;

  const QString& tab() const { return _tab; }
  void setTab(const QString& tab);
  // The menu page's cart-open flag: the panel slides in (true) or out (false) in 300 ms.
  bool isCartOpen() const { return _open; }
  void setCartOpen(bool open);
  // What a tap on the promotion link opens instead of the tablet's promotion-code dialog.
  void setOnPromo(std::function<void()> onPromo) { _onPromo = std::move(onPromo); }

  // The order shown: TakingOrder's, else OrderService's while it holds one.
  static Order::Ptr order();

  // The line's controls, as a tap runs them.
  void onIncreaseQty(const OrderDetail& line);
  void onDecreaseQty(const OrderDetail& line);
  void onDelete(const OrderDetail& line);
  void onEdit(const OrderDetail& line);
  void onNote(const OrderDetail& line);
  // The totals' controls.
  void onSend();
  void onRequestSend(QLineEdit* field);
  void onCheckOut();
  void onPromo();

  GuardedAction* sendAction() const { return _send; }
  GuardedAction* lineAction() const { return _line; }

 signals:
  // The panel asks the menu page to change its flag (a send that went through closes it).
  void cartOpenChanged(bool open);
  // The panel stands where `open` puts it: its slide has ended, or it was placed at once.
  void slid(bool open);

 protected:
  void build() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCoro::Task<ActionAnswer> _sendWork(GuardedRun& run);
  QCoro::Task<> _sent();
  void _runLineEdit(std::function<QCoro::Task<Order::Ptr>()> call);
  void _place(bool animated);
  void _itemAdded();
  QWidget* _tabBar();
  QWidget* _details(const Order* order);
  QWidget* _paymentInfo(const Order* order);

  QString _tab;
  bool _open = false;
  std::function<void()> _onPromo;
  std::shared_ptr<PromoEntry> _promo;
  GuardedAction* _send = nullptr;
  GuardedAction* _line = nullptr;
  std::function<QCoro::Task<Order::Ptr>()> _pendingLineEdit;
  QPointer<QLineEdit> _passcodeField;  // the passcode page of the send under way
  ClockTween* _slide = nullptr;  // the panel's left edge, on the program's clock
  TimerHandle _itemAddedTimer;
};

// One line of the panel: name, amount and (in the cart tab) minus, quantity and plus; its
// modifiers, combo lines, discounts, promotions and note; then (in the cart tab) note, remove and
// edit.
class VQTabletOrderMenuPageCartDetail : public QWidget {
  Q_OBJECT
 public:
  VQTabletOrderMenuPageCartDetail(VQCartPanel* panel, const QString& tab, OrderDetail::Ptr line, QWidget* parent);
};

// The note of one line: a one-line field with the line's note; confirm (once for a burst of
// taps, 300 ms) sends the field's text and closes the dialog once the store took it.
class VQTabletOrderMenuPageCartNote : public QWidget {
  Q_OBJECT
 public:
  explicit VQTabletOrderMenuPageCartNote(OrderDetail::Ptr line, QWidget* parent = nullptr);
  ~VQTabletOrderMenuPageCartNote() override;
  QLineEdit* field() const { return _field; }
  GuardedAction* action() const { return _action; }
  void onSubmit();

 private:
  OrderDetail::Ptr _line;
  QLineEdit* _field = nullptr;
  GuardedAction* _action = nullptr;
};

}  // namespace tablet
