/*
 * Carries out the staff's choices from the dine-in preview, for one order or for a whole party.
 * For one order, handleOrderPreviewResponse locks it through TakingOrder, _run performs the
 * action, and the lock is released afterwards unless the action reports that it has dealt with it.
 * Calls such as sendNew, discountOrder and voidOrder take no order id and rely on that
 * subscription, so the lock has to come first. Party actions take locks of their own where they
 * need them. Store calls made through _quiet give an empty optional on failure, so a step that
 * depends on one tests its answer.
 */
#include "ui/general/landscape_pos/pages/dine_in_page/dine_in_preview_actions.h"

#include <QHash>
#include <QSet>

#include <vector>

#include <algorithm>

#include "models/vesk/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/vesk/data/data_service.h"
#include "services/vesk/order/order_service.h"
#include "services/vesk/party/party_service.h"
#include "services/vesk/payment/credit_card_service.h"
#include "ui/general/landscape_pos/landscape_pos_router.h"
#include "ui/general/landscape_pos/pages/dine_in_page/dialogs/combine_dine_in_order_dialog.h"
#include "ui/general/landscape_pos/pages/dine_in_page/dine_in_orders.h"
#include "ui/general/landscape_pos/widgets/dialogs/confirm_alert.h"
#include "ui/general/landscape_pos/widgets/dialogs/number_input_popup.h"
#include "ui/general/landscape_pos/widgets/dialogs/selection_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/text_input_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/type_choosers.h"
#include "ui/general/landscape_pos/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

using Action = OrderPreviewDineinActionButton;

std::shared_ptr<TakingOrder> _taking() { return TakingOrder::read(); }

// A store-server call whose failure the client has reported: the caller goes on without it.
template <class T>
QCoro::Task<std::optional<T>> _quiet(QCoro::Task<T> call, const char* what) {
  // Gives two layers of emptiness when T is a pointer: no value means the call threw, a null
  // pointer means it answered with nothing. That is why callers test both, as in sent && *sent.
  // Only std::exception is caught here, and T cannot be void.
  try {
    co_return co_await std::move(call);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "dine-in:" << what << "failed:" << e.what();
  }
  co_return std::nullopt;
}

// Lists built outside the coroutines: a braced list inside an awaited expression is
// something this compiler cannot keep in a coroutine frame.
QList<StaffPermission> _rights(StaffPermission right) {
  QList<StaffPermission> rights;
  rights.append(right);
  return rights;
}

QString _cardText(const char* key, const QString& card) {
  QVariantMap args;
  args.insert(QStringLiteral("cardNum"), card);
  return i18n(QString::fromLatin1(key), args);
}

QString _countText(const char* key, int count) {
  QVariantMap args;
  args.insert(QStringLiteral("count"), count);
  return i18n(QString::fromLatin1(key), args);
}

QStringList _toGoOnly() { return QStringList(QStringLiteral("to go")); }

TakingOrder::CreateOptions _seatOptions(qint64 guests, const QString& tableName) {
  TakingOrder::CreateOptions options;
  options.guests = guests;
  options.tableName = tableName;
  return options;
}

void _printOrder(const Order& order) {
  // Started and not awaited, so the action goes on while the receipt prints and does not learn how
  // it went.
  spawn(PrintService::printOrder(order), nullptr);
}

}  // namespace

// Only one mode value matters here: "bar" makes shared-table orders and party clears bar ones, and
// any other text counts as "stay".
DineInPreviewActions::DineInPreviewActions(QWidget* context, QString mode) : _context(context), _mode(std::move(mode)) {}

// The server is matched by nickname. The order's own server is asked for takeOrder alone; for
// another's order, or with nobody signed in, fullAccessOrder is put in the list as well.
QList<StaffPermission> DineInPreviewActions::loadRights(const Order& order, const std::optional<Staff>& signedIn) {
  if (signedIn && order.serverName == signedIn->nickName) return {StaffPermission::takeOrder};
  return {StaffPermission::fullAccessOrder, StaffPermission::takeOrder};
}

// A case-sensitive prefix match: "Employee Discount 20%" needs employeeDiscount, while "employee
// discount" falls to discountAll.
StaffPermission DineInPreviewActions::discountRight(const QString& discountName) {
  return discountName.startsWith(QStringLiteral("Employee Discount")) ? StaffPermission::employeeDiscount
                                                                       : StaffPermission::discountAll;
}

// Each row may hold several names joined by commas. Rows "A1,A2" and "A2,B1" give A1, A2, B1:
// first appearance sets the order, repeats are dropped.
QList<QString> DineInPreviewActions::combinedTableNames(const QList<QString>& rowTables) {
  QList<QString> names;
  for (const QString& tables : rowTables) {
    for (const QString& name : tables.split(QLatin1Char(','), Qt::SkipEmptyParts))
      if (!names.contains(name)) names.append(name);
  }
  return names;
}

QList<QList<QString>> DineInPreviewActions::undoSplitGroups(const QList<Order::Ptr>& orders) {
  // QHash has no fixed order, so keys remembers the groups as they first appear and the result
  // follows the order of the input.
  QList<QString> keys;
  QHash<QString, QList<Order::Ptr>> groups;
  for (const Order::Ptr& order : orders) {
    if (!order) continue;
    const QString key = order->orderGroupID.value_or(QString());
    if (!groups.contains(key)) keys.append(key);
    groups[key].append(order);
  }
  QList<QList<QString>> out;
  for (const QString& key : keys) {
    QList<Order::Ptr> group = groups.value(key);
    // A lone order has nothing to be combined with. With group a created at 5 and 2 and group b at
    // 3, the result is one list: a's order from 2, then a's from 5.
    if (group.size() < 2) continue;
    // Oldest first. Orders without a creation time compare as a default DateTime, and equal times
    // keep their input order because the sort is stable.
    std::stable_sort(group.begin(), group.end(), [](const Order::Ptr& a, const Order::Ptr& b) {
      return a->created.value_or(DateTime()).epochMicros() < b->created.value_or(DateTime()).epochMicros();
    });
    QList<QString> ids;
    for (const Order::Ptr& order : group) ids.append(order->id);
    out.append(ids);
  }
  return out;
}

// Answers with the staff member who passed, or nothing when the check names nobody or the context
// widget has gone. Callers treat nothing as a refusal. The rights are taken by value so that they
// outlive the suspension.
QCoro::Task<std::optional<Staff>> DineInPreviewActions::checkPermission(QList<StaffPermission> rights, bool skipPopup) {
  if (!_context) co_return std::nullopt;
  PosStaffPasscode::Options asked;
  asked.permissions = std::move(rights);
  asked.checkCurrentStaff = true;
  asked.skipPopup = skipPopup;
  co_return co_await PosStaffPasscode::open(Navigator::rootOf(_context), std::move(asked));
}

QCoro::Task<> DineInPreviewActions::_release() {
  co_await _quiet(_taking()->unsubscribeFromOrder(), "the release");
}

QCoro::Task<> DineInPreviewActions::handleOrderPreviewResponse(QString orderId, OrderPreviewDineinActionButton action,
                                                               QString tableName, std::optional<Party> party) {
  // A failed call and a null order both stop here, before there is a lock to give back.
  const std::optional<Order::Ptr> subscribed = co_await _quiet(_taking()->subscribeToOrder(orderId), "the lock");
  if (!subscribed || !*subscribed) co_return;
  // Set through a pointer and not by a return value, so that it still holds what _run had decided
  // if _run throws afterwards. The release stands after the catch to be reached on a throw too;
  // C++ does not allow co_await inside a handler.
  bool handedOn = false;
  try {
    co_await _run(*subscribed, action, tableName, party, &handedOn);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "dine-in: the action" << nameOf(action) << "failed:" << e.what();
  }
  // The lock ends here unless a next page works on the order.
  if (!handedOn) co_await _release();
}

// handedOn points into the caller's frame, which stays alive because the caller awaits this call.
// True means that the caller must leave the lock alone.
QCoro::Task<> DineInPreviewActions::_run(Order::Ptr order, Action action, QString tableName, std::optional<Party> party,
                                         bool* handedOn) {
  QPointer<QWidget> context(_context);
  // A QPointer turns null if the navigator is destroyed during an await, hence the tests of nav
  // between a wait and a push.
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  switch (action) {
    case Action::load: {
      const std::optional<Staff> staff = co_await checkPermission(loadRights(*order, StaffService::read()->state()));
      // A paid order is not opened. Leaving here keeps handedOn false, so the caller releases the
      // lock.
      if (!staff || order->orderStatus == QStringLiteral("paid") || !nav) co_return;
      nav->pushRoute(LandscapePosRouter::byPath("/taking-order"));
      *handedOn = true;
      co_return;
    }
    case Action::send:
      co_await _quiet(_taking()->sendNew(), "the send");
      co_return;
    case Action::discount:
      co_await _discount();
      co_return;
    case Action::split: {
      if (!co_await checkPermission(_rights(StaffPermission::splitOrder)) || !nav) co_return;
      // Only fully sent orders go on to the split page; otherwise a three-second message is all
      // that happens.
      if (!order->areItemsSent()) {
        LoadingWidget::showMessage(i18n("itemsNotSent"), 3000, LoadingWidget::Position::center);
        co_return;
      }
      nav->pushRoute(LandscapePosRouter::byPath("/split-check"));
      *handedOn = true;
      co_return;
    }
    case Action::check:
    case Action::print:
      co_await _check(order);
      co_return;
    case Action::pay:
      *handedOn = co_await _pay(order);
      co_return;
    case Action::shareTable:
      *handedOn = co_await _shareTable(tableName);
      co_return;
    case Action::clearTable:
      if (party) {
        co_await _quiet(PartyService::read()->clearPartyTable(party->id.value_or(QString()), order->orderType),
                        "the table clear");
      }
      co_return;
    case Action::void_order:
      co_await _void(order);
      co_return;
    case Action::tip:
      co_await _tip(order);
      co_return;
    case Action::combine:
      if (party) co_await _combine(order, *party);
      co_return;
    case Action::switchTable:
      // The table-switch view belongs to the hand-held pages; the right is asked all the same.
      if (party && co_await checkPermission(_rights(StaffPermission::switchTable)))
        qCInfo(lcUi) << "dine-in: no table-switch view on this front end";
      co_return;
    case Action::changeServer:
      co_await _changeServer();
      co_return;
    case Action::orderType: {
      const std::optional<QString> type = co_await OrderTypesView::show(context, _toGoOnly());
      if (type && !type->isEmpty()) co_await _quiet(_taking()->setOrderType(*type), "the order type");
      co_return;
    }
  }
}

QCoro::Task<> DineInPreviewActions::_discount() {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (!nav) co_return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  auto* view = new DiscountSurchargeView(
      data && data->surchargeSuggestionSettingDiscount ? *data->surchargeSuggestionSettingDiscount : Suggestion{},
      data ? DiscountSurchargeView::presetsOf(data->discountSetting) : QList<DiscountPreset>{},
      QStringLiteral("orderDiscount"));
  const QVariant value = co_await nav->showDialog(view, DialogOptions().dismissible(true).named("DiscountSurchargeView"));
  // A closed view answers with some other type, so the type check doubles as the test for a
  // choice.
  if (value.metaType() != QMetaType::fromType<DiscountSurcharge>()) co_return;
  const DiscountSurcharge chosen = value.value<DiscountSurcharge>();
  // The right is asked after the choice because it depends on the discount's name.
  if (!co_await checkPermission(_rights(discountRight(chosen.name)))) co_return;
  co_await _quiet(_taking()->discountOrder(chosen.name, chosen.type, chosen.rate.value_or(0)), "the discount");
}

QCoro::Task<> DineInPreviewActions::_printAndRequestCheck(Order::Ptr order, bool requestCheck) {
  if (!order) co_return;
  _printOrder(*order);
  // requestCheck is false for a receipt with unsent items: that one is printed, but no check
  // request is sent.
  if (requestCheck) co_await _quiet(PartyService::read()->checkRequested(), "the check request");
}

// Three ways to a receipt. If all items are sent, it prints and requests the check; if staff agree
// to send the rest, it does so once the answer shows everything sent; if they decline or dismiss
// the prompt, it prints without the request, given the printUnsentReceipt right.
QCoro::Task<> DineInPreviewActions::_check(Order::Ptr order) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (order->areItemsSent()) {
    co_await _printAndRequestCheck(order, true);
    co_return;
  }
  if (!nav) co_return;
  const QVariant yes = co_await nav->showDialog(new ConfirmAlert(i18n("promptCheckParty")),
                                                DialogOptions().dismissible(true).named("ConfirmAlert"));
  if (yes.isValid() && yes.toBool()) {
    const std::optional<Order::Ptr> sent = co_await _quiet(_taking()->sendUnsent(), "the send of unsent lines");
    if (sent && *sent && (*sent)->areItemsSent()) co_await _printAndRequestCheck(order, true);
    co_return;
  }
  if (co_await checkPermission(_rights(StaffPermission::printUnsentReceipt), true)) co_await _printAndRequestCheck(order, false);
}

// True means the payment page has taken over the order and its lock; on false the caller releases
// it.
QCoro::Task<bool> DineInPreviewActions::_pay(Order::Ptr order) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (!co_await checkPermission(_rights(StaffPermission::accessPaymentPage))) co_return false;
  const std::optional<std::optional<OrderInvalidResponse>> answer =
      co_await _quiet(_taking()->validateOrder(), "the order check");
  // Folds a failed call and an answer without a response into one empty value. Both lead to the
  // "Oops" alert, since only a response without an invalid reason lets the payment go on.
  const std::optional<OrderInvalidResponse> response = answer ? *answer : std::nullopt;
  if (response && !response->hasInvalidReason()) {
    Order::Ptr kept = order;
    if (!order->areItemsSent()) {
      const std::optional<Order::Ptr> sent = co_await _quiet(_taking()->sendNew(), "the send");
      // From here the order returned by the send counts, so a failed or partial send keeps the
      // payment page shut.
      kept = sent ? *sent : nullptr;
    }
    if (kept && kept->areItemsSent() && nav) {
      nav->pushRoute(LandscapePosRouter::byPath("/payment"));
      co_return true;
    }
    co_return false;
  }
  const QString reason = response && response->hasInvalidReason() ? *response->reason : QStringLiteral("Oops");
  spawn(FailedAlert::showOnTopLevel(reason), nullptr);
  co_return false;
}

QCoro::Task<bool> DineInPreviewActions::_shareTable(QString tableName) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (!co_await checkPermission(_rights(StaffPermission::shareTable)) || !nav) co_return false;
  NumberInputPopup::Options asked;
  asked.title = i18n("numberGuest");
  asked.inputType = QStringLiteral("int");
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                   DialogOptions().dismissible(false).named("Dialog"));
  // Cancelling returns false while the first order is still locked, so the caller releases it.
  if (!nav || !answer.isValid() || answer.isNull()) co_return false;
  // The order the preview locked is released before the new party's order takes the screen.
  co_await _release();
  const Order::Ptr created = co_await createFloorOrder(_mode == QStringLiteral("bar") ? QStringLiteral("bar")
                                                                                       : QStringLiteral("stay"),
                                                       _seatOptions(answer.toLongLong(), tableName));
  // True even when no order was created: the first lock has already been released above, and false
  // would make the caller release again.
  if (!created || !nav) co_return true;
  nav->pushAndRemoveUntil(LandscapePosRouter::byPath("/taking-order"), Navigator::withName("MainRoute"));
  co_return true;
}

// Gives card money back before it touches the order. After the right, the confirmation and the
// reason, it voids each card transaction, then any pre-authorisation, and voids the order only if
// none of these voids failed. A card that cannot be voided ends the loop and leaves the order
// open.
QCoro::Task<> DineInPreviewActions::_void(Order::Ptr order) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  const std::optional<Staff> approver = co_await checkPermission(_rights(StaffPermission::voidOrders));
  if (!approver || !nav) co_return;
  const std::optional<bool> confirmed = co_await ConfirmDialog::show(nav, i18n("notice"), i18n("voidOrder.content"), false);
  if (confirmed != true || !nav) co_return;
  TextInputDialog::Options reasonAsked;
  reasonAsked.title = i18n("voidOrder.reason");
  reasonAsked.message = i18n("voidOrder.enterReason");
  auto* reasonDialog = new TextInputDialog(std::move(reasonAsked));
  const QVariant reason = co_await nav->showDialog(reasonDialog, DialogOptions().dismissible(true).named("DeleteReasonView"));
  if (reason.metaType() != QMetaType::fromType<QString>() || reason.toString().isEmpty()) co_return;

  // Covers the screen from here on, so each way out below has to dismiss it.
  LoadingWidget::showLoading(i18n("voidOrder.voiding"), LoadingWidget::MaskType::black);
  const QString staffName = StaffService::read()->state() ? StaffService::read()->state()->nickName : QString();
  // Counts cards whose money went back. If two succeed and the third fails, it is 2, the order
  // stays open and the closing alert names 2.
  int reversed = 0;
  bool cardFailed = false;
  const std::optional<QList<CcTransactionResponse>> transactions =
      co_await _quiet(CreditCardService::getOrderCreditCardTransactions(), "the card transactions");
  for (const CcTransactionResponse& t : transactions.value_or(QList<CcTransactionResponse>{})) {
    const std::optional<bool> voided = co_await _quiet(
        PaymentTerminalService::voidCC(t.creditTerminalType.value_or(QString()), t.terminalIP.value_or(QString()),
                                       t.posReferenceNumber, t.refNum.value_or(QString()), t.totalAmount),
        "the card void");
    // Compares with true, so a call that threw, which gives no value, counts as a failure just
    // like an answer of false.
    if (voided != true) {
      spawn(FailedAlert::showOnTopLevel(_cardText("voidOrder.fail", t.cardNum)), nullptr);
      cardFailed = true;
      break;
    }
    // Counted as soon as the terminal has voided the payment; the success alert and the printed
    // slip wait for the store's record as well.
    ++reversed;
    const std::optional<CcTransactionResponse> recorded =
        co_await _quiet(CreditCardService::voidCC(staffName, t.posReferenceNumber), "the card void record");
    if (recorded) {
      spawn(SuccessfulAlert::showOnTopLevel(_cardText("voidOrder.success", t.cardNum)), nullptr);
      spawn(PrintService::printCreditCardTransaction(*recorded), nullptr);
    }
  }
  // Runs only when the order carries an ecrRefNum. The hold is voided with amount 0, then cleared
  // from the order by a separate call, whose answer must show the reference gone before success is
  // announced.
  if (!cardFailed && !order->ecrRefNum.value_or(QString()).isEmpty()) {
    const std::optional<bool> voided = co_await _quiet(
        PaymentTerminalService::voidCC(QStringLiteral("pax"), order->terminalIp.value_or(QString()), *order->ecrRefNum,
                                       order->transactionNum.value_or(QString()), 0),
        "the pre-authorisation void");
    if (voided != true) {
      spawn(FailedAlert::showOnTopLevel(
                _cardText("voidOrder.fail", order->authorizedCardNum.value_or(QString()))),
            nullptr);
      // This return skips the dismiss at the end of the method, so it needs its own.
      LoadingWidget::dismiss();
      co_return;
    }
    const std::optional<Order::Ptr> cleared = co_await _quiet(_taking()->clearAuth(), "the hold's release");
    if (cleared && *cleared && (*cleared)->ecrRefNum.value_or(QString()).isEmpty()) {
      spawn(SuccessfulAlert::showOnTopLevel(
                _cardText("voidOrder.success", order->authorizedCardNum.value_or(QString()))),
            nullptr);
    }
  }
  bool orderVoided = false;
  if (!cardFailed) {
    // Passes the nickname of the approver, who may differ from the signed-in staff member named on
    // the card voids.
    const std::optional<Order::Ptr> voided =
        co_await _quiet(_taking()->voidOrder(reason.toString(), approver->nickName, true), "the order void");
    // An answer alone is not enough; the order counts as voided only when its status says so.
    orderVoided = voided && *voided && (*voided)->orderStatus == QStringLiteral("void");
  }
  LoadingWidget::dismiss();
  // Card payments given back while the order itself stays open are said together, so that
  // nobody takes the open order for one whose money is still held.
  if (!orderVoided && reversed > 0) {
    spawn(FailedAlert::showOnTopLevel(_countText("voidOrder.cardsReversedOrderOpen", reversed)), nullptr);
  }
}

QCoro::Task<> DineInPreviewActions::_tip(Order::Ptr order) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (!co_await checkPermission(_rights(StaffPermission::tipAdjust)) || !nav) co_return;
  QList<PaymentDetail> cards;
  for (const PaymentDetail& p : order->paymentList)
    if (p.paymentType == QStringLiteral("credit")) cards.append(p);
  const bool paid = order->orderStatus == QStringLiteral("paid");
  TipAdjustOptions options;
  options.title = paid ? QStringLiteral("Update Tips") : QStringLiteral("Add Tips");
  options.baseAmount = order->tipSuggestionBaseAmount();
  options.orderType = order->orderType;
  options.payments = cards;
  options.isPaid = paid;
  const QVariant value = co_await nav->showDialog(new TipAdjustDialog(std::move(options)),
                                                  DialogOptions().dismissible(false).named("TipAdjustDialog"));
  if (value.metaType() != QMetaType::fromType<TipAdjustDialogResult>()) co_return;
  const TipAdjustDialogResult result = value.value<TipAdjustDialogResult>();
  // A reference number means a card payment was chosen, and the tip is adjusted there; without one
  // it is set on the order as a whole.
  if (result.posReferenceNumber) {
    co_await _quiet(CreditCardService::tipAdjust(*result.posReferenceNumber, result.tip), "the card tip");
  } else {
    co_await _quiet(_taking()->setTips(result.tip), "the tip");
  }
}

// party is a reference held across awaits. It stays valid because _run awaits this call while its
// own party lives, so it must not be started without waiting.
QCoro::Task<> DineInPreviewActions::_combine(Order::Ptr order, const Party& party) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (!co_await checkPermission(_rights(StaffPermission::combineOrder)) || !nav) co_return;
  const std::optional<QList<SimplePartyOrder>> chosen = co_await CombineDineInOrderDialog::ask(_context, *order);
  if (!chosen) co_return;
  QList<QString> ids;
  QList<QString> tables;
  for (const SimplePartyOrder& row : *chosen) {
    ids.append(row.orderID);
    tables.append(row.tables);
  }
  co_await _quiet(_taking()->combineOrder(ids), "the combine");
  // The chosen orders as they stood, fetched side by side without locking them.
  std::vector<QCoro::Task<std::optional<Order::Ptr>>> fetches;
  // QCoro tasks start running when they are called, so every fetch is under way before the first
  // is awaited; the wait is about as long as the slowest one.
  for (const QString& id : ids) fetches.push_back(_quiet(OrderService::read()->getOrderById(id, false), "an order's fetch"));
  bool anyPayment = !order->paymentList.isEmpty();
  for (auto& fetch : fetches) {
    const std::optional<Order::Ptr> fetched = co_await std::move(fetch);
    if (fetched && *fetched && !(*fetched)->paymentList.isEmpty()) anyPayment = true;
  }
  // One payment on this order or on a fetched one is enough to skip the table copy.
  if (!anyPayment) {
    co_await _quiet(PartyService::read()->copyTable(party.id.value_or(QString()), combinedTableNames(tables)),
                    "the table copy");
  }
}

QCoro::Task<> DineInPreviewActions::_changeServer() {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  if (!co_await checkPermission(_rights(StaffPermission::changeServer)) || !nav) co_return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  QStringList names;
  if (data)
    for (const Staff& s : data->staffs) names.append(s.nickName);
  const QVariant index = co_await nav->showDialog(new SelectionDialog(i18n("assignStaff"), names),
                                                  DialogOptions().dismissible(true).named("SelectionDialog"));
  if (!index.isValid() || index.isNull()) co_return;
  bool ok = false;
  const int i = index.toInt(&ok);
  // The dialog answers with a position in names, so it is checked against that same list; with no
  // store data the list is empty and nothing can pass.
  if (!ok || i < 0 || i >= names.size()) co_return;
  co_await _quiet(_taking()->setStaff(names[i]), "the server change");
}

QCoro::Task<> DineInPreviewActions::handlePartyAction(ActionButton action, Party party) {
  QPointer<Navigator> nav(_context ? Navigator::rootOf(_context) : nullptr);
  const QString partyId = party.id.value_or(QString());
  switch (action) {
    case ActionButton::clearParty: {
      // all_of is true for an empty list, so a party without orders is cleared without a question.
      // One unpaid order brings up the prompt, and anything but yes stops.
      const bool allPaid = std::all_of(party.orders.begin(), party.orders.end(),
                                       [](const PartyOrder& o) { return o.orderStatus == QStringLiteral("paid"); });
      if (!allPaid) {
        if (!nav) co_return;
        const std::optional<bool> yes = co_await ConfirmDialog::show(nav, i18n("notice"), i18n("promptClearParty"), false);
        if (yes != true) co_return;
      }
      co_await _quiet(PartyService::read()->clearPartyTable(partyId, _mode == QStringLiteral("bar") ? QStringLiteral("bar")
                                                                                                   : QStringLiteral("stay")),
                      "the party clear");
      co_return;
    }
    case ActionButton::combineParty:
      // The party-combining view belongs to the hand-held pages; the right is asked all the same.
      if (co_await checkPermission(_rights(StaffPermission::combineOrder)))
        qCInfo(lcUi) << "dine-in: no party-combining view on this front end";
      co_return;
    case ActionButton::undoSplit: {
      if (!co_await checkPermission(_rights(StaffPermission::combineOrder))) co_return;
      const std::optional<QList<Order::Ptr>> orders =
          co_await _quiet(PartyService::read()->getOrdersInParty(partyId), "the party's orders");
      if (!orders || orders->isEmpty() || !orders->first()) co_return;
      // The combine calls run under a lock on the party's first order, taken once and released
      // after the last of them. The returns before it hold no lock.
      const std::optional<Order::Ptr> locked =
          co_await _quiet(_taking()->subscribeToOrder(orders->first()->id), "the lock");
      if (!locked || !*locked) co_return;
      for (const QList<QString>& ids : undoSplitGroups(*orders)) co_await _quiet(_taking()->combineOrder(ids), "the combine");
      co_await _release();
      co_return;
    }
    case ActionButton::switchTable:
      if (co_await checkPermission(_rights(StaffPermission::switchTable)))
        qCInfo(lcUi) << "dine-in: no table-switch view on this front end";
      co_return;
    case ActionButton::check: {
      const std::optional<QList<Order::Ptr>> orders =
          co_await _quiet(PartyService::read()->getOrdersInParty(partyId), "the party's orders");
      // Each order is locked for its own check and released before the next is locked, so that
      // no order of the party stays locked behind the one after it.
      for (const Order::Ptr& listed : orders.value_or(QList<Order::Ptr>{})) {
        if (!listed) continue;
        const std::optional<Order::Ptr> order =
            co_await _quiet(_taking()->subscribeToOrder(listed->id), "the lock");
        // An order that cannot be locked is passed over, and the rest of the party still gets its
        // turn.
        if (!order || !*order) continue;
        co_await _check(*order);
        co_await _release();
      }
      co_return;
    }
  }
}

}  // namespace landscape
