// The payment page's action column at work: printing the check and the changes to the order
// (split and its undo, combine, discount, surcharge, tip, tax exemption, promotion).
#include "ui/front_ends/landscape/pages/payment_page/payment_page_middle.h"
#include "ui/front_ends/landscape/landscape_kitchen_send.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "local_storage/local_storage.h"
#include "models/menu/discount_surcharge.h"
#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/print_service/print_service.h"
#include "services/store/data/data_service.h"
#include "services/store/party/party_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/widgets/brelm_icon_widget.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// A failed read gives nullptr, so a caller tests one value instead of catching; doSplit stops on
// it.
Order::Ptr _paymentMiddleOrder() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// A store-server change that failed has been reported by the client; the order stays.
QCoro::Task<Order::Ptr> _paymentMiddleCall(QCoro::Task<Order::Ptr> call) {
  // A failure comes back as a null order. doSplit and doCombine test for it before a step that
  // builds on the change; callers with nothing left to do ignore the result.
  try {
    co_return co_await std::move(call);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "payment actions: the change was not made:" << e.what();
  }
  co_return Order::Ptr{};
}

}  // namespace

// Takes one of three ways: demo mode shows a printing notice and no more, a sent order prints at
// once, and an unsent one first asks whether to send. The second argument of _printCheck is true
// where the lines have been sent and false where they have not.
QCoro::Task<> PaymentPageMiddle::doPrint() {
  // The page can be closed while the coroutine waits. The QPointer then turns null, which is why
  // self is tested after a wait and before members are used again.
  QPointer<PaymentPageMiddle> self(this);
  if (LocalStorage::isDemoMode()) {
    // The overlay is held by a shared pointer across the sleep, so finishing the notice needs
    // nothing of this widget.
    const std::shared_ptr<Overlay> overlay = Providers::read<Overlay>(Overlay::kProviderName);
    overlay->show(BrelmIconWidget::printingReceipt());
    co_await Clock::instance().sleep(kDemoPrintingMs);
    overlay->build();
    co_return;
  }
  if (_order.areItemsSent()) {
    co_await _printCheck(_order, true);
    co_return;
  }
  const std::optional<bool> answer = co_await NoticeDialog::show(this, i18n("promptCheckParty"), "No", "Yes");
  if (!self) co_return;
  // An empty answer is not equal to true, so it goes the same way as No: on to the permission for
  // an unsent check.
  if (answer == true) {
    // The order that the send returns is the one tested and printed, since _order may still be the
    // one from before the send. A failed send gives null and nothing is printed.
    const Order::Ptr sent = co_await _paymentMiddleCall(sendToKitchen(KitchenSend::Lines::newLines));
    if (sent && sent->areItemsSent()) co_await _printCheck(*sent, true);
    co_return;
  }
  // Without sending, only a staff member who may print an unsent check, and nobody is asked.
  const QList<StaffPermission> rights{StaffPermission::printUnsentReceipt};
  if (!co_await _checkPermission(rights, true) || !self) co_return;
  // Started without being awaited, so doPrint ends here and its caller does not wait for the
  // print, as it does on the two paths above.
  spawn(_printCheck(_order, false), nullptr);
}

// Loops until the order is sent or the attempt is given up. Each pass reads the order afresh from
// TakingOrder, not from _order, so that it sees what the last send changed: the first pass finds
// unsent lines and sends them on Yes, the second finds them sent and opens the split page. A send
// that throws comes back null and ends the loop.
QCoro::Task<> PaymentPageMiddle::doSplit() {
  QPointer<PaymentPageMiddle> self(this);
  for (;;) {
    const Order::Ptr order = _paymentMiddleOrder();
    if (!order || !self) co_return;
    if (order->areItemsSent()) {
      // A paid order ends here without a message; the split page opens for sent orders that are
      // not paid.
      if (order->orderStatus == QLatin1String("paid")) co_return;
      if (Navigator* nav = Navigator::of(this)) nav->pushRoute(LandscapePosRouter::byPath("/split-check"));
      co_return;
    }
    const std::optional<bool> answer = co_await NoticeDialog::show(this, i18n("promptNotSent"), "No", "Yes");
    if (!self) co_return;
    if (answer != true) {
      co_await FailedAlert::show(this, i18n("itemsNotSent"));
      co_return;
    }
    // A send that did not go through leaves the lines unsent, and the question comes again.
    if (!co_await _paymentMiddleCall(sendToKitchen(KitchenSend::Lines::newLines))) co_return;
  }
}

QCoro::Task<> PaymentPageMiddle::doCombine() {
  QPointer<PaymentPageMiddle> self(this);
  // The page redraws once the check is on screen; what follows needs nothing of this column.
  const Refresh refresh = _refresh;
  // Kept by value for the whole coroutine, because main points into this list across the waits
  // below. Without a _splitOrders the list is empty and nothing happens.
  const QList<SimpleOrder> checks = _splitOrders ? _splitOrders->state() : QList<SimpleOrder>{};
  if (checks.isEmpty()) co_return;
  // One paid check is enough to refuse the whole combine, and this is settled before a permission
  // is asked for.
  if (std::any_of(checks.begin(), checks.end(), [](const SimpleOrder& c) { return c.orderStatus == QLatin1String("paid"); })) {
    co_await InfoAlert::show(this, i18n("reopenOrderToContinue"));
    co_return;
  }
  const QList<StaffPermission> rights{StaffPermission::combineOrder};
  if (!co_await _checkPermission(rights) || !self) co_return;
  // The check with the lowest group number takes the others in; of equal numbers the last.
  const SimpleOrder* main = &checks.first();
  // With group numbers 2, 1, 1 the third check becomes main: the <= lets a later equal number
  // replace an earlier one.
  for (const SimpleOrder& c : checks)
    if (c.orderGroupSequenceNumber <= main->orderGroupSequenceNumber) main = &c;
  QList<QString> ids;
  // The id of main is in the list as well.
  for (const SimpleOrder& c : checks) ids.append(c.id);
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  // combineOrder is given ids but no target, so the holder is moved to the main check first. If
  // that fails, nothing is combined and the page is not refreshed.
  if (!co_await _paymentMiddleCall(holder->subscribeToOrder(main->id))) co_return;
  co_await _paymentMiddleCall(holder->combineOrder(ids));
  // Runs even when the combine failed, because the holder has already moved to the main check by
  // then.
  if (refresh) refresh(std::nullopt);
}

// The dialog comes before the permission here, because the right that is needed depends on the
// discount chosen. doSurcharge needs one fixed right and asks for it first.
QCoro::Task<> PaymentPageMiddle::doDiscount() {
  QPointer<PaymentPageMiddle> self(this);
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Without store data the view still opens, with an empty suggestion and no presets.
  auto* view = new DiscountSurchargeView(
      data && data->surchargeSuggestionSettingDiscount ? *data->surchargeSuggestionSettingDiscount : Suggestion{},
      data ? DiscountSurchargeView::presetsOf(data->discountSetting) : QList<DiscountPreset>{},
      QStringLiteral("orderDiscount"));
  const QVariant value = co_await nav->showDialog(view, DialogOptions().dismissible(true).named("DiscountSurchargeView"));
  // A result of another type, such as the empty variant of a dismissed dialog, leaves the order as
  // it is.
  if (!self || value.metaType() != QMetaType::fromType<DiscountSurcharge>()) co_return;
  const DiscountSurcharge chosen = value.value<DiscountSurcharge>();
  const StaffPermission right = chosen.isEmployeeDiscount() ? StaffPermission::employeeDiscount : StaffPermission::discountAll;
  const QList<StaffPermission> rights{right};
  if (!co_await _checkPermission(rights)) co_return;
  // A choice without a rate is sent with the rate 0.
  co_await _paymentMiddleCall(TakingOrder::read()->discountOrder(chosen.name, chosen.type, chosen.rate.value_or(0)));
}

QCoro::Task<> PaymentPageMiddle::doSurcharge() {
  QPointer<PaymentPageMiddle> self(this);
  const QList<StaffPermission> rights{StaffPermission::surcharge};
  if (!co_await _checkPermission(rights) || !self) co_return;
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  auto* view = new DiscountSurchargeView(
      data && data->surchargeSuggestionSettingSurcharge ? *data->surchargeSuggestionSettingSurcharge : Suggestion{},
      data ? DiscountSurchargeView::presetsOf(data->surchargeSetting) : QList<DiscountPreset>{},
      QStringLiteral("surcharge"));
  const QVariant value = co_await nav->showDialog(view, DialogOptions().dismissible(true).named("DiscountSurchargeView"));
  if (value.metaType() != QMetaType::fromType<DiscountSurcharge>()) co_return;
  const DiscountSurcharge chosen = value.value<DiscountSurcharge>();
  co_await _paymentMiddleCall(TakingOrder::read()->surcharge(chosen.name, chosen.type, chosen.rate.value_or(0)));
}

QCoro::Task<> PaymentPageMiddle::doTip() {
  QPointer<PaymentPageMiddle> self(this);
  const QList<StaffPermission> rights{StaffPermission::tipAdjust};
  if (!co_await _checkPermission(rights) || !self) co_return;
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  TipAdjustOptions options{.title = i18n("updateTips"),
                           .baseAmount = _order.tipSuggestionBaseAmount(),
                           .orderType = _order.orderType,
                           .isPaid = false};
  const QVariant value = co_await nav->showDialog(new TipAdjustDialog(std::move(options)),
                                                  DialogOptions().dismissible(true).named("TipAdjustDialog"));
  if (value.metaType() != QMetaType::fromType<TipAdjustDialogResult>()) co_return;
  // The tip is passed on as entered, with no test of its amount, so a tip of 0 is set like
  // another.
  co_await _paymentMiddleCall(TakingOrder::read()->setTips(value.value<TipAdjustDialogResult>().tip));
}

QCoro::Task<> PaymentPageMiddle::doTaxExempt() {
  QPointer<PaymentPageMiddle> self(this);
  const QList<StaffPermission> rights{StaffPermission::taxExempt};
  if (!co_await _checkPermission(rights) || !self) co_return;
  // The action works as a switch: an order that has a tax ID loses it at once, without a dialog,
  // and one without is asked for it. A missing ID and an empty one count as the same.
  if (!_order.taxExemptID.value_or(QString()).isEmpty()) {
    co_await _paymentMiddleCall(TakingOrder::read()->setTaxExemptID(QString()));
    co_return;
  }
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  auto* dialog = new TextInputDialog({.title = i18n("taxExempt"), .message = i18n("taxId")});
  const QVariant value = co_await nav->showDialog(dialog, DialogOptions().dismissible(true).named("TextInputDialog"));
  if (value.metaType() != QMetaType::fromType<QString>()) co_return;
  co_await _paymentMiddleCall(TakingOrder::read()->setTaxExemptID(value.toString()));
}

QCoro::Task<> PaymentPageMiddle::doPromotion() {
  QPointer<PaymentPageMiddle> self(this);
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  auto* dialog = new TextInputDialog({.title = i18n("promotion.promoCode"),
                                      .message = i18n("promotion.enterCode"),
                                      .initialText = _order.promotionCode.value_or(QString()),
                                      .cancelText = i18n("remove"),
                                      .confirmText = i18n("confirm")});
  const QVariant value = co_await nav->showDialog(dialog, DialogOptions().dismissible(true).named("TextInputDialog"));
  const QString code = value.metaType() == QMetaType::fromType<QString>() ? value.toString() : QString();
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  // An empty code means removal, so clearing the field and confirming takes the promotion off the
  // order.
  if (code.isEmpty()) {
    co_await _paymentMiddleCall(holder->removePromotionCode());
    co_return;
  }
  // The refusal comes back to this column, which shows the store server's reason.
  QString failure;
  try {
    // Not sent through _paymentMiddleCall, which would log the reason and return only a null
    // order.
    co_await holder->setPromotionCode(code, true);
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  // The alert waits until after the try block because C++ does not allow co_await inside a catch
  // handler; the text is carried out in failure.
  if (!failure.isEmpty()) co_await FailedAlert::showOnTopLevel(failure);
}

}  // namespace landscape
