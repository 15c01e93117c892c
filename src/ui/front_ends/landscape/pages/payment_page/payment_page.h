#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "models/order/order.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "services/store/printer/printer_service.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_left.h"
#include "ui/runtime/page_base.h"

class GuardedAction;
class MoneyTextController;
class Navigator;
class QHBoxLayout;

namespace landscape {

class PaymentPageMiddle;
class PaymentPageRight;
class PosMainContent;

// The payment page of route "/payment": the order being paid (left pane), the order actions
// (middle column) and the tenders (right pane) side by side in the landscape frame. It holds no
// order: it shows the order on screen and redraws with every change of it, refilling the
// tendered amount with the order's balance each time the order changes (a redraw for a new
// language, scale or theme keeps what the cashier typed). It keeps the checks of the order's split
// group, listens to the customer window's answers and the store's events while it is open, and
// runs the completion step once the order is paid: the drawer, the unsent lines, the receipts,
// the payment-complete dialog, then the next open check of the group or the way on that the
// terminal's settings name.
//
// A trigger that finds the order not paid while the card-approval journal holds an approval
// the store server has not recorded sends that approval first, so an approved card sale whose
// recording failed still completes its order.
//
// A completion runs once: a second trigger while one is under way (the customer window and a
// store event for the same payment, a second tap) is dropped, and an order whose completion ran
// is not completed again while it stays paid, so no receipt prints twice and no drawer opens
// twice for one payment.
class PaymentPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr int kMiddleGap = 12;
  static constexpr qint64 kNoReceiptResetMs = 10;
  static constexpr qint64 kDemoPrintingMs = 1000;

  explicit PaymentPage(QWidget* parent = nullptr);
  ~PaymentPage() override;

  PosMainContent* frame() const { return _frame; }
  MoneyTextController* tendered() const { return _tendered; }
  const std::shared_ptr<SplitOrderList>& splitOrders() const { return _splitOrders; }
  PaymentPageLeft* left() const { return _left; }
  PaymentPageMiddle* middle() const { return _middle; }
  PaymentPageRight* right() const { return _right; }
  bool completionDialogOpen() const { return _completionDialog; }
  bool isCompleting() const { return _completing; }

  // Reloads the split group: that group, or the group (or id) of the order on screen.
  QCoro::Task<> fetchSplitOrders(std::optional<QString> groupId = std::nullopt);
  // The completion step; with doPrint false nothing is voided, opened, sent or printed.
  QCoro::Task<> orderCompleted(bool doPrint = true);

  // The handlers of the customer window's messages and of the store's events.
  void windowMessage(const QString& eventName);
  void secondaryScreenMessageEvent(const QString& requestType);
  void orderStatusChangedEvent(const QString& data);

 protected:
  void build() override;
  // The actions column is drawn again in the new colours; the panes restyle themselves.
  void restyle() override;

 private:
  void _buildMiddle(const Order& order);
  QCoro::Task<> _complete(bool doPrint);
  // The card slips of the order's transactions, each on its printers; one report of them all.
  static QCoro::Task<PrintReport> _printCardSlips(QList<CcTransactionResponse> transactions, bool forceCustomer,
                                                  bool forceMerchant, double subtotal, double tax);
  QCoro::Task<> _printReceipts(Order order, bool drawerOpened);
  // Sends the card-approval journal's approvals that the store server has not recorded; how
  // many it recorded.
  QCoro::Task<int> _sendUnrecordedApprovals();
  QCoro::Task<> _showPaymentCompleteDialog(Order order);
  // Demo mode's summary of the paid order with its change due; Print prints its receipt again.
  QCoro::Task<> _showDemoPaymentCompleteDialog(Order order);
  QCoro::Task<> _doNavigation(QString orderType, bool tableOrder, bool onlineOrder);
  QCoro::Task<> _windowMessage(QString eventName);
  QCoro::Task<> _secondaryScreenMessage(QString requestType);
  QCoro::Task<> _orderStatusChanged(QString data);
  void _startCompletion(bool doPrint);

  std::shared_ptr<SplitOrderList> _splitOrders;
  MoneyTextController* _tendered = nullptr;
  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  QHBoxLayout* _row = nullptr;
  PaymentPageLeft* _left = nullptr;
  PaymentPageMiddle* _middle = nullptr;
  PaymentPageRight* _right = nullptr;
  bool _completionDialog = false;
  bool _completing = false;
  bool _completingQuietly = false;
  // The actions column's guarded actions by key: they outlive the column's redraws, so an
  // action under way keeps its button waiting in the column drawn after it.
  GuardedAction* _middleAction(const QString& key);
  QHash<QString, QPointer<GuardedAction>> _middleActions;
  // The order whose balance was last put in the tendered amount.
  Order::Ptr _tenderedFor;
  // The paid orders whose completion ran on this page.
  QSet<QString> _completedOrders;
  EventHandlerToken _orderHandler;
  EventHandlerToken _secondaryScreenHandler;
  std::optional<int> _windowListener;
};

}  // namespace landscape
