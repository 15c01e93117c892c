// The card order payment page's tenders: cash, coupons, the card terminal and the tenders that
// ask first (gift card, house comp, membership, third-party account).
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page.h"

#include <algorithm>
#include <optional>
#include <variant>

#include "local_storage/local_storage.h"
#include "services/staff_service/staff_service.h"
#include "services/store/payment/card_order_approvals.h"
#include "services/store/payment/card_order_service.h"
#include "services/store/payment/card_sale.h"
#include "services/store/payment/payment_service.h"
#include "services/store/payment/tender_gate.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page_calls.h"
#include "ui/front_ends/landscape/widgets/brelm_icon_widget.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/async/clock.h"
#include "utils/log_categories.h"

namespace landscape {

// ---- tenders ----

QCoro::Task<> CardPaymentPage::handlePayment(QString tender, std::optional<CouponPaymentResponse> coupon) {
  QPointer<CardPaymentPage> self(this);
  // The first coupon press just opens the coupon entry. A payment is sent by a later call, made
  // while that entry is showing and carrying the coupon.
  if (tender == kCoupon && _state != kCoupon) {
    setPaymentState(kCoupon);
    co_return;
  }
  // While the coupon entry is showing, a tender other than cash or coupon just brings back the
  // amount entry and needs another press to pay. Cash passes this check and is paid at once.
  if (tender != kCash && tender != kCoupon && _state == kCoupon) {
    setPaymentState(kCash);
    co_return;
  }
  // A charged card not recorded yet comes first: no other tender asks the guest to pay again.
  if (tender != QLatin1String("credit")) {
    // The journal is read afresh for this press instead of relying on _unrecordedCharges, which
    // holds the count of an earlier read and is updated here.
    const QString id = _order.id.value_or(QString());
    const CardApprovalJournal journal;
    const QList<CardApprovalJournal::Pending> pending = co_await CardOrderApprovals::pendingFor(id, journal);
    if (!self) co_return;
    _unrecordedCharges = int(pending.size());
    if (!pending.isEmpty()) {
      co_await FailedAlert::show(this, CardOrderApprovals::kRecordFirst);
      co_return;
    }
  }
  // One tender of the card order at a time, on every page of this terminal (the card tender
  // enters on its own, once a kept approval is recorded).
  std::optional<TenderGate::Pass> pass;
  // The card tender leaves pass empty and enters the gate inside _cardCharge(). Entering here as
  // well would make it meet its own pass.
  if (tender != QLatin1String("credit")) {
    const QString id = _order.id.value_or(QString());
    // Coupon and "citcon" have no kind of their own and enter as other.
    const TenderGate::Tender kind = tender == kCash ? TenderGate::Tender::cash
                                    : tender == QLatin1String("gift card") ? TenderGate::Tender::giftCard
                                    : tender == QLatin1String("house comp") || tender == QLatin1String("membership") ||
                                            tender == QLatin1String("third party account")
                                        ? TenderGate::Tender::account
                                        : TenderGate::Tender::other;
    auto entering = TenderGate::enter(id, kind);
    std::variant<TenderGate::Pass, QString> entered = co_await std::move(entering);
    if (!self) co_return;
    // The gate answers with either a pass or the translation key of its refusal. A refused tender
    // returns before a dialog opens or a payment is sent.
    if (const QString* refusal = std::get_if<QString>(&entered)) {
      co_await FailedAlert::show(this, i18n(*refusal));
      co_return;
    }
    pass.emplace(std::move(std::get<TenderGate::Pass>(entered)));
  }
  // Stays null when the tender is cancelled, refused or throws; _takeAnswer() then leaves the card
  // order and the entered amount as they were.
  CardOrder::Ptr answered;
  try {
    answered = co_await _tender(tender, coupon);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card order payment: the tender did not go through:" << e.what();
  }
  // The pass has covered the tender's dialogs and its server call. It is given back before
  // _takeAnswer(), so the cloud writes and the printing do not hold up another tender.
  pass.reset();
  if (!self) co_return;
  // The coupon entry closes whether or not the coupon was accepted.
  if (tender == kCoupon) setPaymentState(kCash);
  co_await _takeAnswer(answered);
}

QCoro::Task<> CardPaymentPage::_takeAnswer(CardOrder::Ptr answered) {
  QPointer<CardPaymentPage> self(this);
  card_payment_page_calls::showOverlay(BrelmIconWidget::printingReceipt());
  if (answered) {
    _order = *answered;
    // The entry is preset to what is still due: a balance of 12.50 gives 1250, and a negative
    // balance gives 0.
    _tenderedCents = std::max<qint64>(0, card_payment_page_calls::cents(_order.balanceAmount));
    _fresh = true;
    // Built before the completion starts, so the page shows the answered card order while the
    // cloud writes and receipts run.
    build();
    if (_order.orderStatus == QLatin1String("paid")) co_await _complete();
    // The completion waits on several calls during which the page can go away, so it is checked
    // before the overlay is cleared.
    if (!self) co_return;
  }
  card_payment_page_calls::clearOverlay();
}

QCoro::Task<> CardPaymentPage::recordUnrecorded(bool quiet) {
  QPointer<CardPaymentPage> self(this);
  const CardOrder::Ptr answered = co_await _recordKept(quiet);
  if (!self) co_return;
  // The answer takes the same path as a tender's, so a card order that becomes paid through a kept
  // approval is completed too.
  co_await _takeAnswer(answered);
}

QCoro::Task<CardOrder::Ptr> CardPaymentPage::_recordKept(bool quiet) {
  QPointer<CardPaymentPage> self(this);
  const QString id = _order.id.value_or(QString());
  const CardApprovalJournal journal;
  const QList<CardApprovalJournal::Pending> pending = co_await CardOrderApprovals::pendingFor(id, journal);
  if (!self) co_return CardOrder::Ptr();
  _unrecordedCharges = int(pending.size());
  // With nothing kept there is no call to the store server and no overlay, and the null answer
  // changes nothing on the page.
  if (pending.isEmpty()) co_return CardOrder::Ptr();
  card_payment_page_calls::showOverlay(BrelmIconWidget::completePaymentOnDevice());
  const CardOrder::Ptr recorded = co_await CardOrderApprovals::resend(id, journal);
  if (!self) co_return CardOrder::Ptr();
  // The journal is read again after the resend, since it decides what is still unrecorded. With
  // two approvals kept and one recorded, the count goes from 2 to 1 and the result counts as not
  // finished.
  const QList<CardApprovalJournal::Pending> left = co_await CardOrderApprovals::pendingFor(id, journal);
  if (!self) co_return CardOrder::Ptr();
  _unrecordedCharges = int(left.size());
  card_payment_page_calls::clearOverlay();
  // A new charge reference is made once no approval is left; until then the old one stays. Quiet
  // suppresses the alert alone, not the count or the recording.
  if (left.isEmpty()) {
    _reference = generateNewTimestamp(Clock::instance().nowMicrosUtc());
  } else if (!quiet) {
    co_await FailedAlert::show(this, CardOrderApprovals::kNotRecorded);
  }
  co_return recorded;
}

QCoro::Task<CardOrder::Ptr> CardPaymentPage::_tender(QString tender, std::optional<CouponPaymentResponse> coupon) {
  QPointer<CardPaymentPage> self(this);
  const double amount = tendered();
  // Cash and "citcon" send the full entry; the gift card, membership and third-party tenders use
  // this capped amount. With 50.00 entered and 32.10 due, cash sends 50.00 and a gift card 32.10.
  const double capped = card_payment_page_calls::dollars(std::min(_tenderedCents, card_payment_page_calls::cents(_order.balanceAmount)));
  if (tender == kCash) co_return co_await CardOrderService::payCardOrderCash(amount);
  if (tender == kCoupon) {
    // Without a coupon there is nothing to apply, and the null answer leaves the card order alone.
    if (!coupon) co_return CardOrder::Ptr();
    co_return co_await CardOrderService::PayCardOrderCoupon(coupon->isPercentage, coupon->value);
  }
  if (tender == QLatin1String("citcon")) co_return co_await CardOrderService::payCardOrderCitcon(amount);
  if (tender == QLatin1String("credit")) co_return co_await _cardCharge();
  if (tender == QLatin1String("gift card")) {
    const std::optional<QString> number = co_await _showGiftCardDialog();
    if (!self || !number || number->isEmpty()) co_return CardOrder::Ptr();
    co_return co_await CardOrderService::payCardOrderGiftCard(*number, capped);
  }
  if (tender == QLatin1String("house comp")) {
    // A house comp does not cover the tips still due. For a balance of 30.00 with 5.00 of tips
    // remaining, due is 2500, so an entry of 30.00 sends 25.00 and an entry of 10.00 sends 10.00.
    const qint64 due = card_payment_page_calls::cents(_order.balanceAmount) - card_payment_page_calls::cents(_order.getTipsRemaining());
    const double a = card_payment_page_calls::dollars(std::min(_tenderedCents, due));
    const std::optional<QString> reason = co_await _showHouseCompDialog(a);
    if (!self || !reason) co_return CardOrder::Ptr();
    co_return co_await CardOrderService::payCardOrderHouseComp(*reason, a);
  }
  if (tender == QLatin1String("membership")) {
    // The dialog may return less than the capped amount when the prepaid balance is short, so the
    // payment below uses the member's second value.
    const std::optional<std::pair<QString, double>> member = co_await _showMembershipDialog(capped);
    if (!self || !member) co_return CardOrder::Ptr();
    // The membership payment carries a staff id, so without a staff member it is refused before
    // the call.
    const std::optional<Staff> staff = StaffService::read()->state();
    if (!staff) {
      const QString told = i18n("pos.cardOrder.noStaff");
      co_await FailedAlert::show(this, told);
      co_return CardOrder::Ptr();
    }
    co_return co_await CardOrderService::payCardOrderMembership(staff->id.value_or(0), member->first, member->second);
  }
  if (tender == QLatin1String("third party account")) {
    const std::optional<QString> account = co_await _show3rdPartyDialog(capped);
    if (!self || !account) co_return CardOrder::Ptr();
    co_return co_await CardOrderService::payCardOrder3rdParty(*account, capped);
  }
  // A tender name matched by none of the branches sends nothing.
  co_return CardOrder::Ptr();
}

QCoro::Task<CardOrder::Ptr> CardPaymentPage::_cardCharge() {
  QPointer<CardPaymentPage> self(this);
  const QString id = _order.id.value_or(QString());
  const CardApprovalJournal journal;
  // An approval the store server did not record is recorded now; the card is not charged again.
  {
    // With an approval pending, this press just records it and returns its outcome. Even when the
    // recording succeeds, a new sale needs another press.
    const QList<CardApprovalJournal::Pending> pending = co_await CardOrderApprovals::pendingFor(id, journal);
    if (!self) co_return CardOrder::Ptr();
    if (!pending.isEmpty()) co_return co_await _recordKept(false);
  }
  // One tender of the card order at a time, on every page of this terminal.
  auto entering = TenderGate::enter(id, TenderGate::Tender::card, journal);
  std::variant<TenderGate::Pass, QString> entered = co_await std::move(entering);
  if (!self) co_return CardOrder::Ptr();
  if (const QString* refusal = std::get_if<QString>(&entered)) {
    co_await FailedAlert::show(this, i18n(*refusal));
    co_return CardOrder::Ptr();
  }
  // The pass is a local of this coroutine, so it is held until the method returns: through the
  // terminal's answer, the recording and the alerts.
  const TenderGate::Pass pass = std::move(std::get<TenderGate::Pass>(entered));

  // The card order as the store server holds it now: another terminal may have paid it.
  CardOrder::Ptr now;
  // A read that throws leaves now null, and the check below refuses the sale instead of charging
  // from the older copy on the page.
  try {
    now = co_await CardOrderService::getOrder();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card order payment: the card order was not read again before a card sale:" << e.what();
  }
  if (!self) co_return CardOrder::Ptr();
  // getOrder() is called without an id, so the answer is compared with this page's card order
  // before its balance is used for a charge.
  if (!now || now->id.value_or(QString()) != id) {
    co_await FailedAlert::show(this, i18n(CardSale::kOrderNotReadKey));
    co_return CardOrder::Ptr();
  }
  if (now->orderStatus == QLatin1String("paid")) {
    co_await FailedAlert::show(this, i18n(CardSale::kOrderPaidKey));
    co_return CardOrder::Ptr();
  }
  const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
  const QString terminalType = setting ? setting->paymentSetting.terminalType : QStringLiteral("none");
  const bool testMode = PaymentService::testModeOn();
  // Offline applies when no terminal is set up and test mode is off. A missing setting counts as
  // "none"; in test mode the sale is journaled under "test" and is not offline.
  const bool offline = !testMode && terminalType == QLatin1String("none");
  // The card's share of the balance the store gives, the tips still due riding as the card's
  // tip: the one charge formula, with no card fee on a card order.
  const CardCharge charged = CardSale::chargeOfBalance(card_payment_page_calls::cents(now->balanceAmount),
                                                       card_payment_page_calls::cents(now->getTipsRemaining()), 0,
                                                       _tenderedCents, std::nullopt, std::nullopt);
  // A negative base or a total of zero or less leaves nothing to charge. This is checked before
  // the journal entry is opened, so no entry has to be closed again.
  if (charged.baseCents < 0 || charged.amountCents() <= 0) {
    co_await FailedAlert::show(this, i18n(CardSale::kNothingDueKey));
    co_return CardOrder::Ptr();
  }
  // The sale's intent is on disk before the terminal is asked anything.
  const QString reference = _reference;
  const double saleAmount = CardSale::dollarsOf(charged.saleCents());
  const double tipAmount = CardSale::dollarsOf(charged.tipCents);
  const QString saleTerminal = testMode ? QStringLiteral("test") : terminalType;
  const CardOrderApprovals::Sale sale =
      co_await CardOrderApprovals::open(id, reference, saleAmount, tipAmount, saleTerminal, journal);
  if (!self) co_return CardOrder::Ptr();
  // If the journal did not accept the intent, the terminal is not asked, so no charge can happen
  // without an entry for it.
  if (!sale.started()) {
    co_await FailedAlert::show(this, sale.refusal);
    co_return CardOrder::Ptr();
  }
  card_payment_page_calls::showOverlay(BrelmIconWidget::completePaymentOnDevice());
  PaymentService::TerminalSale terminalSale;
  terminalSale.reference = reference;
  terminalSale.charged = charged;
  terminalSale.terminalType = terminalType;
  terminalSale.testMode = testMode;
  terminalSale.offline = offline;
  terminalSale.testTransactionNumber = id;
  const PaymentResult result = co_await PaymentService::askTerminalForSale(std::move(terminalSale));
  if (!self) co_return CardOrder::Ptr();
  // A successful exchange is not enough: a response has to be there and be an approval. This is
  // also what allows the response to be dereferenced further down.
  const bool approved = result.isSuccess && result.response && result.response->isApproved();
  if (!approved) {
    // A decline settles the sale; an answer that is not known keeps it open for whoever settles
    // it. An answer that is no approval (a duplicate) settles it like a decline.
    const PaymentResult closing = result.isSuccess ? PaymentResult::failure(QString()) : result;
    co_await CardOrderApprovals::close(sale, closing, journal);
    if (!self) co_return CardOrder::Ptr();
    card_payment_page_calls::clearOverlay();
    // The notice is chosen from the terminal's own result. The closing value may be a replacement
    // with an empty text, made just to settle the journal entry.
    const CardSale::Result told = CardSale::notApproved(result);
    co_await FailedAlert::show(this, i18n(told.reasonKey));
    co_return CardOrder::Ptr();
  }
  // A copy, because the reference may have to be filled in before the approval is recorded. A
  // reference the terminal returned is kept.
  PaymentResponse response = *result.response;
  // The sale's reference goes with the approval, so the card order's payments can be searched for it.
  if (response.ecrRefNum.value_or(QString()).isEmpty()) response.ecrRefNum = reference;
  // The local reference given when the sale was opened ties this approval to its journal entry.
  const QString local = sale.localReference;
  const CardOrderApprovals::Recorded recorded = co_await CardOrderApprovals::record(id, response, local, journal);
  if (!self) co_return CardOrder::Ptr();
  card_payment_page_calls::clearOverlay();
  if (recorded.order) {
    // The count can be set to 0 because the sale started only after the journal showed nothing
    // pending for this card order. The new reference keeps the next charge apart from this one;
    // when recording fails the old reference stays, and _recordKept() replaces it once nothing is
    // left.
    _unrecordedCharges = 0;
    _reference = generateNewTimestamp(Clock::instance().nowMicrosUtc());
    co_return recorded.order;
  }
  // The guest's card is charged: the journal keeps the approval for the next press.
  _unrecordedCharges = recorded.kept ? 1 : 0;
  const QString told = recorded.kept ? CardOrderApprovals::kNotRecorded : CardOrderApprovals::notKeptText(response);
  co_await FailedAlert::show(this, told);
  co_return CardOrder::Ptr();
}

}  // namespace landscape
