// The orders overview preview's actions that go on from the order: to the payment page, the
// tips (the order's or a card's), the customer page and combining with other orders.
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_preview_actions.h"

#include <QVariant>

#include "models/customer/house_account.h"
#include "providers/order_provider/taking_order.h"
#include "services/cloud_service/cloud_service.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/payment/credit_card_service.h"
#include "services/store/payment/payment_service.h"
#include "services/store/printer/printer_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/shared_widgets/dialogs/combine_order_dialog.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/landscape_order_check.h"
#include "ui/front_ends/landscape/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/front_ends/landscape/widgets/order_preview/order_preview.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

// Returns Ends::early only once the order check has passed, since the order then goes on to the
// payment page; a refused right or a failed check returns Ends::unlock and leaves the user on the
// overview.
QCoro::Task<OrdersOverviewPreviewActions::Ends> OrdersOverviewPreviewActions::_pay() {
  QPointer<OrdersOverviewPreviewActions> self(this);
  if (!co_await checkPermission(QList<StaffPermission>() << StaffPermission::accessPaymentPage)) co_return Ends::unlock;
  // A no is told by the check itself, once.
  const OrderCheck check = co_await checkOrder(_context);
  // The object can be destroyed while the check is awaited. The QPointer is null then, and the
  // member _context must not be read.
  if (!self) co_return Ends::unlock;
  if (check.ok) {
    // _context is a QPointer too, so a page that went away during the check gives no navigator and
    // the push is skipped.
    if (Navigator* nav = _context ? Navigator::of(_context) : nullptr)
      nav->pushRoute(LandscapePosRouter::byPath("/payment"));
    co_return Ends::early;
  }
  co_return Ends::unlock;
}

// Asks for the tip in a dialog, writes it to the order or to one card, and then queues the preview
// of the same order again. Each way out before the write returns Ends::unlock; after the write it
// is Ends::early.
QCoro::Task<OrdersOverviewPreviewActions::Ends> OrdersOverviewPreviewActions::_tip(Order order, QString orderId) {
  QPointer<OrdersOverviewPreviewActions> self(this);
  if (!co_await checkPermission(QList<StaffPermission>() << StaffPermission::tipAdjust)) co_return Ends::unlock;
  Navigator* nav = _context ? Navigator::of(_context) : nullptr;
  if (!self || !nav) co_return Ends::unlock;
  // Only credit payments are offered for a tip of their own: an order paid with one cash and two
  // credit payments gives the dialog two entries, and a cash-only order gives it an empty list.
  QList<PaymentDetail> cards;
  for (const PaymentDetail& payment : order.paymentList)
    if (payment.paymentType == u"credit") cards.append(payment);
  TipAdjustOptions options{.title = i18n("updateTips"),
                           .baseAmount = order.tipSuggestionBaseAmount(),
                           .orderType = order.orderType,
                           .isAmount = true,
                           .payments = cards,
                           .isPaid = order.orderStatus == u"paid"};
  const QVariant value = co_await nav->showDialog(new TipAdjustDialog(std::move(options)),
                                                  DialogOptions().dismissible(false).named("TipAdjustDialog"));
  if (!self) co_return Ends::unlock;
  // A dialog closed without a result does not hold this type, and value() would then hand back a
  // default-constructed result. Without the test a cancelled dialog would go on to write that as a
  // tip.
  if (value.metaType() != QMetaType::fromType<TipAdjustDialogResult>()) co_return Ends::unlock;
  const TipAdjustDialogResult tip = value.value<TipAdjustDialogResult>();
  // A result without a reference number is a tip for the order as a whole; with one, it goes to
  // the card payment that the number names.
  if (!tip.posReferenceNumber) co_await PaymentService::read()->adjustTip(tip.tip);
  else co_await CreditCardService::tipAdjust(*tip.posReferenceNumber, tip.tip);
  if (!self) co_return Ends::early;
  // The preview of the same order again, once this run has ended; that run locks and releases
  // the order itself.
  QMetaObject::invokeMethod(this, [this, orderId] { spawn(showPreviewDialog(orderId), this); }, Qt::QueuedConnection);
  // The queued call waits for the event loop, so this run can return first. Called directly, the
  // new preview would meet a run still in progress and be ignored.
  co_return Ends::early;
}

// Returns Ends::unlock whether or not the customer page opened, because that page is given just
// the phone number and does not take the order over.
QCoro::Task<OrdersOverviewPreviewActions::Ends> OrdersOverviewPreviewActions::_customer(Order order) {
  if (co_await checkPermission(QList<StaffPermission>() << StaffPermission::customerInfo)) {
    if (Navigator* nav = _context ? Navigator::of(_context) : nullptr)
      nav->pushRoute(LandscapePosRouter::customerRoute(order.customerPhone));
  }
  co_return Ends::unlock;
}

// Lets the user pick other orders and passes their ids to TakingOrder. The order given here only
// feeds the dialog; combineOrder receives nothing but the chosen ids.
QCoro::Task<OrdersOverviewPreviewActions::Ends> OrdersOverviewPreviewActions::_combine(Order order) {
  QPointer<OrdersOverviewPreviewActions> self(this);
  if (!co_await checkPermission(QList<StaffPermission>() << StaffPermission::combineOrder)) co_return Ends::unlock;
  Navigator* nav = _context ? Navigator::of(_context) : nullptr;
  if (!self || !nav) co_return Ends::unlock;
  const QVariant chosen = co_await nav->showDialog(new CombineOrderDialog(order),
                                                   DialogOptions().dismissible(true).named("CombineOrderDialog"));
  if (!self) co_return Ends::unlock;
  // Stays empty when the dialog is dismissed or answers with another type, so both cases end like
  // a choice of no orders, and combineOrder is not called.
  QList<QString> ids;
  if (chosen.metaType() == QMetaType::fromType<QList<SimpleOrder>>())
    for (const SimpleOrder& row : chosen.value<QList<SimpleOrder>>()) ids.append(row.id);
  if (!ids.isEmpty()) co_await TakingOrder::read()->combineOrder(ids);
  co_return Ends::unlock;
}

}  // namespace landscape
