// The dine-in preview's actions that take the order to its check: the discount, printing and
// requesting the check, the way to the payment page and sharing the table with a new party.
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_preview_actions.h"
#include "ui/front_ends/landscape/landscape_kitchen_send.h"
#include "ui/front_ends/landscape/landscape_order_check.h"

#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/print_service/print_service.h"
#include "services/store/data/data_service.h"
#include "services/store/party/party_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_orders.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_preview_calls.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "utils/async/spawn.h"

namespace landscape {

namespace {

using dine_in_preview::_quiet;
using dine_in_preview::_rights;
using dine_in_preview::_taking;

// Carries only the guest count and the table; the other options keep their defaults.
TakingOrder::CreateOptions _seatOptions(qint64 guests, const QString& tableName) {
  TakingOrder::CreateOptions options;
  options.guests = guests;
  options.tableName = tableName;
  return options;
}

// Starts the print without awaiting it, so a slow printer does not hold up the check request that
// may follow.
void _printOrder(const Order& order) {
  spawn(PrintService::printOrder(order), nullptr);
}

}  // namespace

QString DineInPreviewActions::atLeastOneGuestText() { return i18n("pos.dineIn.atLeastOneGuest"); }

// The right is asked after the choice, not before, because it depends on the name of the chosen
// discount. The discount then goes to the order held by the taking-order state.
QCoro::Task<> DineInPreviewActions::_discount() {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (!nav) co_return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Missing store data or settings still open the view, with an empty suggestion and no presets.
  auto* view = new DiscountSurchargeView(
      data && data->surchargeSuggestionSettingDiscount ? *data->surchargeSuggestionSettingDiscount : Suggestion{},
      data ? DiscountSurchargeView::presetsOf(data->discountSetting) : QList<DiscountPreset>{},
      QStringLiteral("orderDiscount"));
  const QVariant value = co_await nav->showDialog(view, DialogOptions().dismissible(true).named("DiscountSurchargeView"));
  // A view closed without a choice returns some other type and ends here, before a right is asked.
  if (value.metaType() != QMetaType::fromType<DiscountSurcharge>()) co_return;
  const DiscountSurcharge chosen = value.value<DiscountSurcharge>();
  if (!co_await checkPermission(_rights(discountRight(chosen.name)))) co_return;
  // A choice without a rate is passed on as 0.
  co_await _quiet(_taking()->discountOrder(chosen.name, chosen.type, chosen.rate.value_or(0)), "the discount");
}

// Printing happens on both settings of `requestCheck`; the flag only decides whether the party is
// also marked through the party service. A null order does neither.
QCoro::Task<> DineInPreviewActions::_printAndRequestCheck(Order::Ptr order, bool requestCheck) {
  if (!order) co_return;
  _printOrder(*order);
  if (requestCheck) co_await _quiet(PartyService::read()->checkRequested(), "the check request");
}

// Three ways lead to a print. Items already sent: print and request the check. Unsent items and a
// yes: send them first, then do the same. Unsent items and a no: print only, if the signed-in
// member holds the right.
QCoro::Task<> DineInPreviewActions::_check(Order::Ptr order) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  // This way needs no dialog, so it works without a navigator.
  if (order->areItemsSent()) {
    co_await _printAndRequestCheck(order, true);
    co_return;
  }
  if (!nav) co_return;
  const QVariant yes = co_await nav->showDialog(new ConfirmAlert(i18n("promptCheckParty")),
                                                DialogOptions().dismissible(true).named("ConfirmAlert"));
  // An invalid answer, as well as a no, falls through to the print of unsent items below.
  if (yes.isValid() && yes.toBool()) {
    const std::optional<Order::Ptr> sent = co_await _quiet(sendToKitchen(KitchenSend::Lines::unsent), "the send of unsent lines");
    // A send that failed, or came back with items still unsent, ends here with nothing printed and
    // no check requested.
    if (sent && *sent && (*sent)->areItemsSent()) co_await _printAndRequestCheck(order, true);
    co_return;
  }
  // The `true` skips the passcode dialog, so a member without the right is not asked for one and
  // nothing is printed.
  if (co_await checkPermission(_rights(StaffPermission::printUnsentReceipt), true)) co_await _printAndRequestCheck(order, false);
}

// Returns true only once the payment page has been pushed, that is, when the order was handed on.
// Every other end returns false, so the order still has to be released.
QCoro::Task<bool> DineInPreviewActions::_pay(Order::Ptr order) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (!co_await checkPermission(_rights(StaffPermission::accessPaymentPage))) co_return false;
  // A no is told by the check itself, once.
  const OrderCheck check = co_await checkOrder(_context);
  if (!check.ok) co_return false;
  // Stays the given order when its items were already sent. Otherwise the send's answer replaces
  // it, and a failed send leaves it null, which keeps the payment page closed.
  Order::Ptr kept = order;
  if (!order->areItemsSent()) {
    const std::optional<Order::Ptr> sent = co_await _quiet(sendToKitchen(KitchenSend::Lines::newLines), "the send");
    kept = sent ? *sent : nullptr;
  }
  // The navigator is tested only here, after the last await, since it could have gone during any
  // of the earlier ones.
  if (kept && kept->areItemsSent() && nav) {
    nav->pushRoute(LandscapePosRouter::byPath("/payment"));
    co_return true;
  }
  co_return false;
}

// False means the preview's order is still locked, true that it was released here. The release
// comes only after the right and the guest count are settled, so backing out earlier leaves the
// lock to be dealt with by the caller.
QCoro::Task<bool> DineInPreviewActions::_shareTable(QString tableName) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (!co_await checkPermission(_rights(StaffPermission::shareTable)) || !nav) co_return false;
  NumberInputPopup::Options asked;
  asked.title = i18n("numberGuest");
  asked.inputType = QStringLiteral("int");
  asked.minValue = 1.0;
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                   DialogOptions().dismissible(false).named("Dialog"));
  // No answer leaves silently, whereas an answer of 0 goes on to the alert below.
  if (!nav || !answer.isValid() || answer.isNull()) co_return false;
  // A party has at least one guest; below that (the pad's own refusal included) no order is made.
  if (answer.toLongLong() < 1) {
    const QString text = atLeastOneGuestText();
    spawn(FailedAlert::showOnTopLevel(text), nullptr);
    co_return false;
  }
  // The order the preview locked is released before the new party's order takes the screen.
  co_await _release();
  // The order type is "bar" or "stay" here, not the "bar" or "dinein" that _floorType() gives for
  // the floor.
  const Order::Ptr created = co_await createFloorOrder(_mode == QStringLiteral("bar") ? QStringLiteral("bar")
                                                                                       : QStringLiteral("stay"),
                                                       _seatOptions(answer.toLongLong(), tableName));
  // True even when no order was made, because the previewed order has already been released above.
  if (!created || !nav) co_return true;
  // Removes the routes above "MainRoute" while opening the new order, unlike the plain push in
  // _pay, which leaves the current page underneath.
  nav->pushAndRemoveUntil(LandscapePosRouter::byPath("/taking-order"), Navigator::withName("MainRoute"));
  co_return true;
}

}  // namespace landscape
