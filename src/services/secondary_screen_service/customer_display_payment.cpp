/*
 * Runs a card payment from the customer's window: it works out the tip and surcharge, charges the
 * card and then records the approval as a separate step. charge() must succeed before record() can
 * do anything, and the held response links the two: once it is set, no further charge starts. Both
 * are coroutines that may outlive the window, so they keep the payment service alive themselves
 * and check that the window still exists after each wait. The outcome of a recording goes to the
 * main window as a short text message.
 */
#include "services/secondary_screen_service/customer_display_payment.h"

#include <QPointer>

#include <exception>

#include "services/http/log/log_service.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/store/payment/payment_order_host.h"
#include "services/store/payment/payment_service.h"
#include "services/store/payment/tender_gate.h"
#include "utils/async/clock.h"
#include "utils/log_categories.h"
#include "utils/translation_hook.h"

namespace {

// The index counts from 1. A missing index or one outside 1 to 4, such as 7, picks the first
// value.
double _byIndex(std::optional<qint64> index, double first, double second, double third, double fourth) {
  switch (index.value_or(1)) {
    case 2: return second;
    case 3: return third;
    case 4: return fourth;
    default: return first;
  }
}

// The amount of a percentage suggestion; the default tip is worked out the same way.
double _percentOf(double percentage, double base) { return percentage / 100 * base; }

}  // namespace

QString CustomerDisplayPayment::stepName(Step step) {
  switch (step) {
    case Step::tips: return QStringLiteral("tips");
    case Step::signature: return QStringLiteral("signature");
    case Step::thankyou: return QStringLiteral("thankyou");
    case Step::swipecard: return QStringLiteral("swipecard");
  }
  return {};
}

// With a subtotal of 40 and tax of 3.20 the base is 40 when tips are taken before tax, otherwise
// 43.20.
double CustomerDisplayPayment::tipBase(const Order& order, const TipsSetting& tips) {
  return order.subtotalAmount + (tips.isTipBeforeTax ? 0 : order.totalTaxAmount);
}

double CustomerDisplayPayment::defaultTip(const Order& order, const TipsSetting& tips) {
  const double base = tipBase(order, tips);
  // A base equal to the threshold already takes the percentage. With a threshold of 10, a base of
  // 8 gives a fixed amount, while a base of 40 at 18 percent gives 7.20.
  if (base < tips.tipsThreshold)
    return _byIndex(tips.defaultTipAmtIndex, tips.tip1Amt, tips.tip2Amt, tips.tip3Amt, tips.tip4Amt);
  return _percentOf(_byIndex(tips.defaultTipPercIndex, tips.tip1Perc, tips.tip2Perc, tips.tip3Perc, tips.tip4Perc),
                    base);
}

QList<CustomerDisplayTip> CustomerDisplayPayment::suggestions(const Order& order, const TipsSetting& tips) {
  QList<CustomerDisplayTip> out;
  // Compares the subtotal, not the tip base, and strictly: a subtotal equal to the threshold still
  // gets the fixed amounts. Above it, percentages of 0 are left out, so the list can be empty; the
  // fixed amounts are listed even when 0.
  if (order.subtotalAmount > tips.tipsThreshold) {
    const double base = tipBase(order, tips);
    for (const double percentage : {tips.tip1Perc, tips.tip2Perc, tips.tip3Perc, tips.tip4Perc})
      if (percentage > 0) out.append({percentage, _percentOf(percentage, base)});
    return out;
  }
  for (const double amount : {tips.tip1Amt, tips.tip2Amt, tips.tip3Amt, tips.tip4Amt}) out.append({std::nullopt, amount});
  return out;
}

CustomerDisplayPayment::CustomerDisplayPayment(Order order, std::optional<TipsSetting> tips, PosTerminalSetting setting,
                                               CardApprovalJournal journal, QObject* parent)
    : QObject(parent),
      _order(std::move(order)),
      _tips(std::move(tips)),
      _setting(std::move(setting)),
      _host(std::make_shared<ApiPaymentOrderHost>()) {
  // The window's order is the main window's order on screen: the road's resend of other orders'
  // approvals gives the terminal's lock back to it.
  _host->setCurrentOrder(std::make_shared<Order>(_order));
  _sales = std::make_shared<PaymentService>(_host, nullptr, std::move(journal));
  // The tip is set before the surcharge because the charge is computed with it. Without tip
  // settings the tip stays 0.
  if (_tips) _tip = defaultTip(_order, *_tips);
  _surcharge = CardSale::dollarsOf(chargeOf(_order, _tips, _tip).surchargeCents);
  // Where the terminal settings ask for no tip, the payment opens at the card step.
  if (!_setting.paymentSetting.requestTip) _step = Step::swipecard;
  // Exceptions are logged here and go no further, so an unreachable main window cannot break off a
  // recording that has already succeeded.
  _send = [](const QString& message) {
    try {
      CustomerFacingDisplayRelay::sendMessageToPOS(message);
    } catch (const std::exception& e) {
      qCWarning(lcServices) << "customer window: the main window did not get" << message << e.what();
    }
  };
}

CustomerDisplayPayment::~CustomerDisplayPayment() = default;

// While an approval is held, the host keeps the order it was charged for, so the recording still
// works on that one; only the window's own copy changes.
void CustomerDisplayPayment::setOrder(Order order) {
  _order = std::move(order);
  if (!_response) _host->setCurrentOrder(std::make_shared<Order>(_order));
}

void CustomerDisplayPayment::setStep(Step step) {
  // Setting the same step again sends no signal, so listeners hear real changes only.
  if (_step == step) return;
  _step = step;
  emit stepChanged();
}

// Leaves the stored surcharge as it is, and signals even when the value is unchanged.
void CustomerDisplayPayment::setTip(double tip) {
  _tip = tip < 0 ? 0 : tip;
  emit tipChanged();
}

void CustomerDisplayPayment::_tell(const QString& message) {
  if (_send) _send(message);
}

void CustomerDisplayPayment::cancel() { _tell(QStringLiteral("cancel")); }

CardCharge CustomerDisplayPayment::chargeOf(const Order& order, const std::optional<TipsSetting>& tips, double tip) {
  // The tip is limited here as well, because this function is public and static and can be given a
  // tip that never went through setTip.
  return CardSale::chargeOf(order, std::nullopt, CardSale::centsOf(tip < 0 ? 0 : tip), tips);
}

QCoro::Task<std::optional<QString>> CustomerDisplayPayment::charge() {
  // An empty result means the card is approved, so a second Pay press after approval goes straight
  // on to recording.
  if (_response) co_return std::nullopt;  // approved already: it is recorded, never charged again
  // Blocks a second sale while the first is waiting for the terminal. A plain flag is enough
  // because this class runs on the UI thread only.
  if (_charging) co_return TranslationHook::tr(TenderGate::kTenderRunningKey);
  QPointer<CustomerDisplayPayment> self(this);
  _charging = true;
  const std::optional<QString> refusal = co_await _charge();
  // The window may have been closed during the wait; writing to the member would then touch a
  // destroyed object.
  if (self) _charging = false;
  co_return refusal;
}

QCoro::Task<std::optional<QString>> CustomerDisplayPayment::_charge() {
  QPointer<CustomerDisplayPayment> self(this);
  // The road lives to the sale's end even when this window goes meanwhile: an approval is
  // journaled whatever happens to the page.
  const std::shared_ptr<PaymentService> sales = _sales;
  CardSale::Ask ask;
  ask.orderId = _order.id;
  // The road works in whole cents: a tip of 7.20 is sent as 720.
  ask.tipCents = CardSale::centsOf(_tip < 0 ? 0 : _tip);
  ask.device = CardSale::Ask::Device::customerScreen;
  // Recorded with the guest's signature (record()), or at once where no signature is asked.
  ask.recordNow = false;
  const CardSale::Result sold = co_await sales->charge(std::move(ask));
  if (!self) co_return std::nullopt;
  // The sale may hand back a newer state of the order; it is taken over only when the id is the
  // same.
  if (sold.order && sold.order->id == _order.id) _order = *sold.order;
  // A sale that never started has no charged amounts to show, so the earlier surcharge stays.
  if (sold.outcome != CardSale::Outcome::notStarted)
    _surcharge = CardSale::dollarsOf(sold.charged.surchargeCents);
  // From here on the held response stops further charges and lets record() run. Both conditions
  // are needed, as recording without a response is refused.
  if (sold.approved() && sales->cardResponse()) {
    _response = sales->cardResponse();
    _recorded = false;
    // Names the sale only: no card number, holder, expiry, authorisation or signature.
    LogService::info(QStringLiteral("customer window: card approved for order ") + _order.id +
                     QStringLiteral(", reference ") + _response->ecrRefNum.value_or(QString()) +
                     QStringLiteral(", total ") + QString::number(_response->totalAmount, 'f', 2));
    co_return std::nullopt;
  }
  // A failure without a reason of its own is told by the general text, so the guest never sees an
  // empty message.
  const QString key = sold.reasonKey.isEmpty() ? PaymentService::kSomethingWrongKey : sold.reasonKey;
  co_return TranslationHook::tr(key);
}

QCoro::Task<bool> CustomerDisplayPayment::record(std::optional<QString> signature) {
  // Refuses when nothing is approved or when another recording is still running, so a double press
  // on Done does not post twice.
  if (!_response || _recording) co_return false;
  // Already recorded counts as success, without telling the main window again.
  if (_recorded) co_return true;
  QPointer<CustomerDisplayPayment> self(this);
  const std::shared_ptr<PaymentService> sales = _sales;
  _recording = true;
  bool recorded = false;
  // Two tries with a pause of 1000 ms between them; the first starts at once. An exception counts
  // as a failed try and does not end the loop.
  for (int attempt = 0; attempt < kRecordAttempts && !recorded; ++attempt) {
    if (attempt > 0) {
      co_await Clock::instance().sleep(kRecordRetryMs);
      // Returns without touching any member, as the window is gone.
      if (!self) co_return false;
    }
    try {
      // A try after one that may have reached the store asks the store first; one the main
      // window's resend posts meanwhile is not posted here.
      recorded = co_await sales->createCreditCardTransaction(signature);
    } catch (const std::exception& e) {
      qCWarning(lcServices) << "customer window: the card payment was not recorded:" << e.what();
    }
    if (!self) co_return false;
  }
  // Cleared on failure too, so that the next press can try again with the same approval.
  _recording = false;
  if (!recorded) {
    LogService::error(QStringLiteral("customer window: card payment not recorded for order ") + _order.id +
                      QStringLiteral(", reference ") + _response->ecrRefNum.value_or(QString()) +
                      QStringLiteral("; it stays in the card-approval journal"));
    _tell(kNotRecordedMessage);
    co_return false;
  }
  // Takes over the order as last recorded, again only when it is the one this window shows.
  if (const Order::Ptr order = sales->lastRecordedOrder(); order && order->id == _order.id) _order = *order;
  // Set before the message and the step change, so code reacting to either already finds the
  // approval recorded.
  _recorded = true;
  _tell(QStringLiteral("payment_complete"));
  setStep(Step::thankyou);
  co_return true;
}
