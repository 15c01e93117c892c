/*
 * Takes the payments that need no card terminal: a tender collects what it needs through dialogs,
 * then asks TakingOrder to record the amount. Outside demo mode success is judged by pointer: the
 * order read just before the pay call is compared with the one the call returns, so that snapshot
 * has to follow the last dialog. The two stored-balance tenders share a path: find the account
 * through CloudService, refuse an empty balance, let _accountCharge settle the cents, then pay in
 * dollars. Dialogs and server calls suspend the coroutine, so the context widget is held in a
 * QPointer and tested again before an alert opens on it.
 */
#include "ui/front_ends/landscape/pages/payment_page/widgets/account_tenders.h"

#include "extensions/double_extension.h"

#include <QVariant>

#include <algorithm>
#include <cmath>

#include "local_storage/local_storage.h"
#include "models/customer/customer.h"
#include "models/customer/house_account.h"
#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/cloud_service/cloud_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/shared_widgets/dialogs/selection_dialog.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// Balances are capped, compared and added as whole cents; dollars return only for display and for
// the pay calls, so 1250 becomes 12.5.
double _accountDollars(qint64 cents) { return double(cents) / 100.0; }
QString _accountMoney(qint64 cents) { return MathUtils::currencyFormat(_accountDollars(cents)); }

// Whether a pay operation recorded anything: a refused one leaves the order on screen as it was
// (the store-server client has shown why).
bool _accountRecorded(const Order::Ptr& before, const Order::Ptr& after) { return after && after != before; }

void _accountLoading() { LoadingWidget::showLoading(i18n("pleaseWait"), LoadingWidget::MaskType::black); }

}  // namespace

// The cap is applied before the earlier payment is added, so the result can be above
// availableCents. With 5000 asked, 3000 available and 2000 paid before, adding gives 5000 and
// replacing gives 3000. Without an earlier payment addToPrevious changes nothing.
qint64 AccountTenders::accountChargeCents(qint64 amountCents, qint64 availableCents, std::optional<qint64> previousCents,
                                          bool addToPrevious) {
  const qint64 charge = std::min(amountCents, availableCents);
  return addToPrevious && previousCents ? charge + *previousCents : charge;
}

QString AccountTenders::remainingBalanceText(qint64 availableCents) {
  return i18n("pos.account.remainingPaid", {{"amount", _accountMoney(availableCents)}});
}

QString AccountTenders::giftCardShortText(double paidAmount) {
  QString number = QString::number(paidAmount, 'g', 15);
  // The 'g' format drops trailing zeros: 12.50 prints as 12.5, while 30 prints without a decimal
  // point and gets ".0" here. A number in exponent form is left as it is, since a suffix would
  // spoil it.
  if (!number.contains(u'.') && !number.contains(u'e')) number += QStringLiteral(".0");
  return i18n("pos.account.balancePaid", {{"amount", number}});
}

// The amount named is the new charge, already capped by _accountCharge, not the size of the
// earlier payment.
QString AccountTenders::existingPaymentQuestion(bool membership, qint64 amountCents) {
  return i18n(membership ? QStringLiteral("pos.account.membershipAlready") : QStringLiteral("pos.account.houseAccountAlready"),
              {{"amount", _accountMoney(amountCents)}});
}

QCoro::Task<bool> AccountTenders::_doCashPayment(double amount) {
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  // Demo mode takes its answer straight from demoPay and never reaches payCash or the before/after
  // comparison.
  if (LocalStorage::isDemoMode()) co_return order->demoPay(QStringLiteral("cash"), amount);
  // Any change due comes back in the order.
  const Order::Ptr before = TakingOrder::read()->state();
  const Order::Ptr after = co_await order->payCash(amount);
  co_return _accountRecorded(before, after);
}

QCoro::Task<bool> AccountTenders::_doGiftCardPayment(double amount) {
  // The guard is copied into the coroutine frame and turns null if the widget is destroyed during
  // a wait, so later checks neither use a dead widget nor go through this object.
  const QPointer<QWidget> context = _context;
  QPointer<Navigator> nav(context ? Navigator::of(context) : nullptr);
  if (!nav) co_return false;
  NumberInputPopup::Options asked;
  asked.title = i18n("payment.enterGiftCard");
  asked.inputType = QStringLiteral("text");
  asked.listenKeyboard = true;
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                   DialogOptions().dismissible(false).named("enterGiftCard"));
  const QString number = answer.isValid() ? answer.toString().trimmed() : QString();
  // A cancelled dialog and a blank entry both end up as an empty string, and both stop here before
  // the order is touched.
  if (number.isEmpty()) co_return false;
  _accountLoading();
  // Read after the dialog, because an order that changed while the cashier typed would otherwise
  // look like a recorded payment.
  const Order::Ptr before = TakingOrder::read()->state();
  Order::Ptr paid;
  try {
    paid = co_await TakingOrder::read()->payGiftCard(number, amount);
  } catch (...) {
    // The mask has to come down on failure too, or it would stay over the page; the exception then
    // goes on to the caller.
    LoadingWidget::dismiss();
    throw;
  }
  LoadingWidget::dismiss();
  if (!_accountRecorded(before, paid)) co_return false;
  // The card paid only what it held when its payment is below the amount asked.
  std::optional<PaymentDetail> last;
  // The whole list is walked and the last match is kept, so when the same card appears twice on
  // the order the later entry is the one compared.
  if (paid)
    for (const PaymentDetail& payment : paid->paymentList)
      if (payment.giftCardNumber == number) last = payment;
  // Compared in cents so that rounding in the doubles does not raise the alert. With 20.00 asked
  // and 12.50 paid, 1250 is below 2000 and the cashier is told; the payment stands and the answer
  // is still true.
  if (last && DoubleExtension::toCents(last->paidAmount) < DoubleExtension::toCents(amount) && context)
    co_await InfoAlert::show(context, giftCardShortText(last->paidAmount));
  co_return true;
}

QCoro::Task<bool> AccountTenders::_doHouseCompPayment(double amount) {
  const std::optional<QString> reason =
      co_await _askText(QStringLiteral("payment.compPage.homeComp"), QStringLiteral("note"), true, "homeComp");
  // _askText gives none for a blank note as well as for a cancel, so a comp is not sent without a
  // reason.
  if (!reason) co_return false;
  _accountLoading();
  const Order::Ptr before = TakingOrder::read()->state();
  const Order::Ptr after = co_await TakingOrder::read()->payComp(*reason, amount);
  co_return _accountRecorded(before, after);
}

QCoro::Task<bool> AccountTenders::_doCustomPayment(double amount) {
  const QPointer<QWidget> context = _context;
  QPointer<Navigator> nav(context ? Navigator::of(context) : nullptr);
  if (!nav) co_return false;
  // The dialog answers with a position in this list, so the list must keep its order until the
  // name is looked up. An unnamed type is shown as "N/A", and that same text is what payCustom
  // receives.
  QStringList names;
  if (const std::shared_ptr<const Data> data = DataService::storeData())
    for (const CustomPaymentType& type : data->paymentTypesCustom)
      names.append(type.name.value_or(QString()).isEmpty() ? QStringLiteral("N/A") : *type.name);
  const QVariant chosen = co_await nav->showDialog(new SelectionDialog(MathUtils::currencyFormat(amount), names),
                                                   DialogOptions().dismissible(false).named("customPaymentType"));
  // An empty answer has to be caught before the conversion, since toLongLong would turn it into 0
  // and choose the first type.
  if (!chosen.isValid() || chosen.isNull()) co_return false;
  const qsizetype index = chosen.toLongLong();
  // This also covers a store without custom types: names is empty and no index passes.
  if (index < 0 || index >= names.size()) co_return false;
  const Order::Ptr before = TakingOrder::read()->state();
  const Order::Ptr after = co_await TakingOrder::read()->payCustom(names[index], amount);
  co_return _accountRecorded(before, after);
}

QCoro::Task<bool> AccountTenders::_doHouseAccountPayment(double amount) {
  const QPointer<QWidget> context = _context;
  const std::optional<QString> search = co_await _askText(QStringLiteral("payment.houseAccount"),
                                                          QStringLiteral("payment.enterAccountOrPhone"), false, "houseAccount");
  if (!search) co_return false;
  _accountLoading();
  std::optional<HouseAccountDTO> account;
  try {
    const CloudService cloud;
    account = co_await cloud.getHouseAccount(*search);
  } catch (const std::exception& e) {
    // A failed lookup is only logged and leaves account empty, so the cashier gets the same alert
    // as for an unknown account.
    qCWarning(lcUi) << "house account lookup failed:" << e.what();
  }
  LoadingWidget::dismiss();
  if (!account) {
    const QString told = i18n("pos.account.noHouseAccount");
    if (context) co_await InfoAlert::show(context, told);
    co_return false;
  }
  const qint64 available = DoubleExtension::toCents(account->currentAvailableCredit);
  if (available <= 0) {
    const QString told = i18n("pos.account.houseAccountEmpty");
    if (context) co_await InfoAlert::show(context, told);
    co_return false;
  }
  // The charge may be less than the amount asked, or more when an earlier payment is added. For
  // 50.00 asked with 30.00 of credit and no earlier payment it is 3000, and payHouseAccount gets
  // 30.0.
  const std::optional<qint64> charge = co_await _accountCharge(false, DoubleExtension::toCents(amount), available, account->customerId);
  if (!charge) co_return false;
  // Taken after _accountCharge, which may have waited on two dialogs while the order changed.
  const Order::Ptr before = TakingOrder::read()->state();
  const Order::Ptr after = co_await TakingOrder::read()->payHouseAccount(account->customerId, _accountDollars(*charge));
  co_return _accountRecorded(before, after);
}

QCoro::Task<bool> AccountTenders::_doMembershipPayment(double amount) {
  const QPointer<QWidget> context = _context;
  const std::optional<QString> search =
      co_await _askText(QStringLiteral("payment.membership"), QStringLiteral("payment.enterAccountOrPhone"), true, "membership");
  if (!search) co_return false;
  _accountLoading();
  Customer::Ptr customer;
  try {
    const CloudService cloud;
    customer = co_await cloud.getLoyaltyMember(*search);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "member lookup failed:" << e.what();
  }
  LoadingWidget::dismiss();
  // A customer who exists but has no membership is turned away with the same text as one who was
  // not found or whose lookup failed.
  if (!customer || !customer->customerMembership) {
    const QString told = i18n("pos.account.notAMember");
    if (context) co_await InfoAlert::show(context, told);
    co_return false;
  }
  // The prepaid amount of the membership is the limit here, where a house account uses its
  // available credit; from this point both tenders follow the same steps.
  const qint64 available = DoubleExtension::toCents(customer->customerMembership->prepaidAmt);
  if (available <= 0) {
    const QString told = i18n("pos.account.membershipEmpty");
    if (context) co_await InfoAlert::show(context, told);
    co_return false;
  }
  const QString customerId = customer->id.value_or(QString());
  const std::optional<qint64> charge = co_await _accountCharge(true, DoubleExtension::toCents(amount), available, customerId);
  if (!charge) co_return false;
  const Order::Ptr before = TakingOrder::read()->state();
  const Order::Ptr after = co_await TakingOrder::read()->payMembership(customerId, _accountDollars(*charge));
  co_return _accountRecorded(before, after);
}

QCoro::Task<bool> AccountTenders::_doCitconPayment(double amount) {
  const Order::Ptr before = TakingOrder::read()->state();
  // Nothing is asked of the cashier and no balance is checked first; the result rests on the
  // returned order alone.
  const Order::Ptr after = co_await TakingOrder::read()->payCitcon(amount);
  co_return _accountRecorded(before, after);
}

QCoro::Task<std::optional<QString>> AccountTenders::_askText(QString titleKey, QString messageKey, bool dismissible,
                                                             QString name) {
  const QPointer<QWidget> context = _context;
  QPointer<Navigator> nav(context ? Navigator::of(context) : nullptr);
  if (!nav) co_return std::nullopt;
  TextInputDialog::Options asked;
  asked.title = i18n(titleKey);
  asked.message = i18n(messageKey);
  const QVariant answer =
      co_await nav->showDialog(new TextInputDialog(std::move(asked)), DialogOptions().dismissible(dismissible).named(name));
  if (!answer.isValid() || answer.isNull()) co_return std::nullopt;
  const QString text = answer.toString().trimmed();
  // Text made only of spaces is empty after trimming and counts as a cancel, so callers never
  // search for or record a blank string.
  if (text.isEmpty()) co_return std::nullopt;
  co_return text;
}

// Settles what to send, in cents, or none to stop the payment. The customerId is taken by value
// because it is read after the alert may have suspended the coroutine. For 5000 asked, 3000
// available and 2000 paid earlier, the alert and the question both name 30.00, then adding returns
// 5000 and replacing returns 3000.
QCoro::Task<std::optional<qint64>> AccountTenders::_accountCharge(bool membership, qint64 amountCents,
                                                                  qint64 availableCents, QString customerId) {
  const QPointer<QWidget> context = _context;
  // Only what the account holds is charged, and the alert names that amount.
  if (amountCents > availableCents && context) co_await InfoAlert::show(context, remainingBalanceText(availableCents));
  const qint64 charge = std::min(amountCents, availableCents);
  // The order is read after the alert has closed, so a payment of this account made meanwhile is
  // still found.
  const Order::Ptr order = TakingOrder::read()->state();
  std::optional<PaymentDetail> previous;
  if (order) previous = membership ? order->getMembershipPayment(customerId) : order->getHouseAccountPayment(customerId);
  if (!previous) co_return charge;
  // "Replace Previous" is the cancel side, "Add to previous" the confirm side; the dialog
  // cannot be dismissed, so no answer means the context is gone.
  const std::optional<bool> add = co_await NoticeDialog::show(context, existingPaymentQuestion(membership, charge),
                                                             i18n("pos.account.replacePrevious"),
                                                             i18n("pos.account.addToPrevious"));
  // No answer is kept apart from false: false means replace and goes on to charge, while none ends
  // the tender without a payment.
  if (!add) co_return std::nullopt;
  // The uncapped amount can be passed because accountChargeCents applies the same cap again.
  co_return accountChargeCents(amountCents, availableCents, DoubleExtension::toCents(previous->paidAmount), *add);
}

}  // namespace landscape
