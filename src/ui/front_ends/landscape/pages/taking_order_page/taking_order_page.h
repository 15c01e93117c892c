#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "ui/runtime/guarded_action.h"
#include "ui/runtime/page_base.h"
#include "models/order/order.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/special_request_view.h"
#include "utils/async/state_holder.h"
#include "ui/shared_widgets/dialogs/order_number_dialog.h"

class Navigator;

namespace landscape {

class BarTabPreAuth;
class GuardedSteps;
class InvalidLineMarker;
class PosMainContent;
class SpecialRequestView;
class TakingOrderPageLeft;
class TakingOrderPageBottomLeft;
class TakingOrderPageMiddle;
class TakingOrderPageRight;

// The order-entry page of route "/taking-order": the order column (header, seats, lines, note,
// totals) over the bottom bar, the line-action column and the menu, in the landscape frame. It
// holds no order of its own: it shows the order on screen and changes it only through
// TakingOrder. While it lives it listens to the store's order events; it owns the page-level
// operations send, hold, pay and the selection-mode switch.
//
// Leaving the page by a road that does not release the order itself (a reload of the route
// stack, a page replaced from outside) still releases the order the page showed, once.
class TakingOrderPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr int kMiddleGap = 12;
  static constexpr qint64 kSendDebounceMs = 200;
  static constexpr qint64 kSendThrottleMs = 2000;
  static constexpr qint64 kNumberDialogMs = 1500;
  static inline const QString kSendDebounceKey = QStringLiteral("doSend");
  static inline const QString kSendThrottleKey = QStringLiteral("send");
  // The refusal of Send, Hold and Pay on an order without lines, in English (the screens read
  // it from the translations, "orderIsEmpty").
  static inline const QString kEmptyOrder = QStringLiteral("Order is empty");

  explicit TakingOrderPage(QWidget* parent = nullptr);
  ~TakingOrderPage() override;

  PosMainContent* frame() const { return _frame; }
  const std::shared_ptr<InvalidLineMarker>& invalidLine() const { return _invalidLine; }
  bool specialRequestOpen() const { return _specialRequest; }
  // The special-request panel while it lies over the right side, null otherwise.
  SpecialRequestView* specialRequestPanel() const { return _specialRequestView; }
  TakingOrderPageMiddle* middle() const { return _middle; }
  TakingOrderPageRight* right() const { return _right; }
  // True from the start of a send, hold or pay until it has ended (answered, refused or failed).
  bool isSending() const;
  // The one guarded action of send, hold and pay: one of them at a time.
  GuardedSteps* actions() const { return _actions; }

  // The page operations, each a run of the page's guarded action (a press while one runs does
  // nothing). send returns at once and runs under the "send" throttle; a send that is still on
  // its way holds every later one back, whatever the throttle says. A send the store refuses is
  // shown with its words and never followed by the number dialog or the way on.
  void send(bool doNavigation = true);
  void hold();
  void pay();
  void selectToggle();
  // The bottom bar's send press: the "doSend" debounce, then send().
  void sendPressed();

  // The store-event handlers.
  void reloadOrder(const QString& data);
  void reloadOrderByOrderId(const QString& orderId);
  void returnHome();

  // The dialog after send and hold: the title, "orderNumSent" and the number; closes itself
  // after 1.5 s or on a tap outside.
  static QCoro::Task<> showOrderNumberDialog(QPointer<Navigator> navigator, QString titleKey, QString number);
  // Where the terminal goes after an order, by its "destinationAfterOrder" setting.
  static QCoro::Task<> doNavigation(QPointer<Navigator> navigator, QString orderType, bool tableOrder);

 private:
  struct SendOutcome;
  void _startSend(bool doNavigation);
  QCoro::Task<ActionAnswer> _send(std::shared_ptr<SendOutcome> outcome);
  QCoro::Task<> _afterSend(std::shared_ptr<SendOutcome> outcome);
  QCoro::Task<ActionAnswer> _hold();
  QCoro::Task<ActionAnswer> _pay();
  // The store server's check of the order; false (the reason shown, its line marked) when the
  // order may not go on.
  QCoro::Task<bool> _validate();
  void _toggleSpecialRequest();
  void _setSpecialRequest(bool open);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The columns take the widths of the current scale; the parts follow their own data.
  void build() override;
  void restyle() override {}

 private:

  std::shared_ptr<InvalidLineMarker> _invalidLine;
  bool _specialRequest = false;
  GuardedSteps* _actions = nullptr;
  bool _removedFromOrder = false;
  QString _shownOrderId;
  PosMainContent* _frame = nullptr;
  QWidget* _orderColumn = nullptr;
  TakingOrderPageLeft* _left = nullptr;
  TakingOrderPageBottomLeft* _bottom = nullptr;
  TakingOrderPageMiddle* _middle = nullptr;
  TakingOrderPageRight* _right = nullptr;
  QWidget* _rightArea = nullptr;
  QPointer<SpecialRequestView> _specialRequestView;
  std::shared_ptr<BarTabPreAuth> _barTab;
  EventHandlerToken _updateOrderHandler;
  EventHandlerToken _orderSavedHandler;
  EventHandlerToken _returnHomeHandler;
};

}  // namespace landscape
