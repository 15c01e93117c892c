#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "models/company/branch.h"
#include "models/dto/payment_result/payment_result_model.h"
#include "models/order/order.h"
#include "models/payment/credit_card_transaction.h"
#include "models/setting/tips_setting.h"
#include "models/staff/staff.h"
#include "models/store/payment/payment_response.h"
#include "services/store/payment/card_approval_journal.h"
#include "services/store/payment/card_sale.h"
#include "services/store/payment/payment_order_host.h"
#include "services/store/payment/payment_printer.h"
#include "utils/async/clock.h"
#include "utils/async/state_holder.h"

// The payment steps the front ends share: charging the current order on the configured card
// terminal (or simulating it in the card test mode), recording the approved transaction on
// the store server, completing the payment (kitchen send, table clear, unlock), the card
// surcharge, the cash tip and the kiosk and tablet cash payment.
//
// Approvals are never lost: each approved card transaction is written to the card-approval
// journal the moment the terminal answers (before the response is published, the signature
// taken or anything is asked of the store server), written again with the signature before
// the store server is asked to record it, and marked recorded once the store server answered
// with the order. Whatever the journal still holds is sent again when the
// service starts, before the next card sale, and soon after a recording failed (a retry
// timer that runs while any is left); a transaction the store server already holds
// (same POS reference, terminal reference, authorisation and amount) is not recorded again,
// and when the store server does not say what it holds the approval waits.
//
// A sale the terminal does not confirm within its limit (SPIn, MagTek, a terminal that times
// out) is answered as not confirmed, never as declined, and kept among the journal's open
// entries, which start-up and every later sale name again.
//
// It keeps the terminal's card response and the transaction being recorded (the state of the
// card-response and card-transaction holders; they follow cardResponseChanged and
// transactionChanged).
class PaymentService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("paymentServiceProvider");
  static inline const QString kSomethingWrongKey = QStringLiteral("ccProcessing.somthingWrong");
  // A card sale refused before the terminal is asked: the terminal lacks what the record needs.
  static inline const QString kNotSetUpKey = QStringLiteral("ccProcessing.notSetUp");
  static constexpr qint64 kTestModeDelayMs = 5000;
  static constexpr qint64 kRetryDelayMs = 100;
  // A card sale is refused on an order that still has money in flight.
  static inline const QString kApprovalInFlight = QStringLiteral(
      "This order has a card payment that is not settled yet: an approval the store server has not recorded, or a "
      "sale the terminal did not confirm. No new card sale starts until it is recorded or a manager resolves it.");
  // A card sale is refused when its record cannot be written before it goes to the terminal.
  static inline const QString kJournalUnavailable = QStringLiteral(
      "The card sale did not start: this terminal cannot write its record of card payments (the disk may be full "
      "or not writable).");

  // A card sale opened in the card-approval journal: its local reference, or why it may not
  // start.
  struct OpenedSale {
    QString localReference;
    QString orderId;
    QString terminalReference;
    QString refusal;
    bool started() const { return refusal.isEmpty(); }
  };

  explicit PaymentService(std::shared_ptr<PaymentOrderHost> host = nullptr,
                          std::shared_ptr<PaymentPrinter> printer = nullptr,
                          CardApprovalJournal journal = CardApprovalJournal(), QObject* parent = nullptr);

  // The provider's instance sends the journal's unrecorded approvals when it is made.
  static void defineProvider();
  static std::shared_ptr<PaymentService> read();

  // The card test mode (the stored "creditCardTestMode": an approval made up after a wait,
  // the terminal never asked) runs only in a program that allowed it: the test programs. A
  // shipped terminal charges on its terminal whatever is stored, so that no setting can turn
  // card sales into free approvals; its settings pages do not offer the switch.
  static void allowTestMode(bool allowed);
  static bool testModeAllowed();
  // The stored test mode, where it is allowed.
  static bool testModeOn();

  // The card sale of an order (CardSale): the approvals still waiting go first; the order's
  // tender gate is entered (refused while another tender of the order runs or the journal
  // holds its money in flight); the order is read again from the store server (and locked
  // again), and refused before the terminal when it is paid or closed or has nothing to pay;
  // the charge is worked out on it (CardSale::chargeOf); the intent is on disk before the
  // terminal is asked (a journal that cannot be written refuses the sale); then the terminal's
  // answer ends as one of the outcomes. An approval is journaled the moment it comes, and
  // recorded at once unless the ask leaves that to the page. Never throws.
  QCoro::Task<CardSale::Result> charge(CardSale::Ask ask);

  // The bar tab's hold on the guest's card, of `cents`, or its raise by `cents` when the order
  // holds a hold already: on the card sale's road. A hold the terminal gave that the order did
  // not keep waits on disk (kKeptHoldsFile) and the next call keeps it on the order without
  // asking the card again. Otherwise the order is read again (a paid or closed order takes no
  // hold), the hold's intent goes into the card journal, then the terminal is asked, and the
  // hold ends as a sale does: approvedRecorded (the order keeps the hold), approvedNotRecorded
  // (the hold waits on disk for the next call), declined, unconfirmed (a time-out, a dropped
  // link, a driver's exception: the card may hold it, so its open entry stays and the order
  // takes no second hold until a manager settles it), or notStarted with its reason. Never
  // throws.
  static inline const QString kKeptHoldsFile = QStringLiteral("kept_bar_tab_holds.json");
  QCoro::Task<CardSale::Result> hold(QString orderId, qint64 cents);
  // Whether a hold the terminal gave waits on disk for its order to keep it.
  static bool holdWaiting(const QString& orderId);

  // The terminal step of every card sale, once its intent is on disk: the card test mode's
  // made-up approval after its wait, the approval of a card taken on a machine of the staff's
  // own (offline), or the stored terminal's answer to a sale of `charged` under `reference`. An
  // answer that may never come (a time-out, a dropped link, a driver's exception after the
  // request left) is not confirmed; a terminal that was not reached charged nothing (a decline
  // of the kind notReached). An approval holds the last four digits of the card only. Never
  // throws. Sales of orders run it through charge(); the card orders' sales call it directly.
  struct TerminalSale {
    QString reference;
    CardCharge charged;
    QString terminalType;
    bool testMode = false;
    bool offline = false;
    // The terminal may ask for a tip and a signature itself.
    bool terminalAsks = false;
    std::optional<QString> invoiceNumber;
    QString testTransactionNumber;
  };
  static QCoro::Task<PaymentResult> askTerminalForSale(TerminalSale sale);

  // Records the approval of the sale just made on the current order, whoever is signed in (the
  // staff fields stay empty when nobody is).
  QCoro::Task<bool> createCreditCardTransaction(std::optional<QString> signature = std::nullopt);
  // Whether an approval could be recorded now (the branch is stored), checked before a sale.
  static bool recordable();
  QCoro::Task<bool> completeCreditCardPayment(std::optional<QString> signature = std::nullopt);
  QCoro::Task<double> getSurcharge();
  QCoro::Task<> adjustTip(double amount);

  // What the counter's cash payment got done: the order taken by the store server (sent to the
  // kitchen or held), its receipt printed, its lock given back. Only a complete one may tell
  // the guest to pay at the counter.
  struct CounterCash {
    bool taken = false;
    bool printed = false;
    bool unlocked = false;
    // What did not get done now (the order not read back, the lock not given back) goes on
    // in the background (finishCounterCash).
    bool finishing = false;
    bool complete() const { return taken && printed && unlocked; }
  };
  // The counter's cash payment, each outcome kept: the order sent to the kitchen by
  // `kitchenSend` (a direct send; true when the store took it) or held, then read back, its
  // receipt printed and its lock given back. Once the store took the order nothing that
  // follows undoes the checkout: an order that does not come back, or a lock not given back,
  // is retried in the background and the answer still says taken. Throws only before the
  // store took the order (a send or hold that could not be asked).
  using KitchenSendStep = std::function<QCoro::Task<bool>()>;
  QCoro::Task<CounterCash> makeCounterCashPayment(bool directSend, QString orderId, KitchenSendStep kitchenSend = {});
  // The background end of a counter's cash payment the store took: the receipt of an order
  // that was not read back is printed once it reads (the order read by id, the order on
  // screen left alone), and the lock is given back unless this terminal has opened another
  // order since (whose lock replaced it). Tried kCounterCashTries times, the wait doubling
  // from kCounterCashRetryMs on the program's Clock. A receipt the printer refused is not
  // printed again here: a second copy could come out of the printers that did print.
  // Each try is started by a timer that dies with the service, so no try waits on after it.
  static constexpr qint64 kCounterCashRetryMs = 2000;
  static constexpr int kCounterCashTries = 6;
  struct CounterCashFinish {
    QString orderId;
    bool print = false;
    bool unlock = false;
    int tries = 0;  // made so far
    qint64 waitMs = kCounterCashRetryMs;
  };
  void finishCounterCash(CounterCashFinish finish);

  // Unrecorded approvals are sent again soon after a recording failed, and again while any is
  // left (the wait doubling from kResendRetryMs up to kResendRetryMaxMs, on the program's
  // Clock); the timer stops once none is left. It waits while a card sale is at its terminal,
  // or its page has not asked the store server to record it yet.
  static constexpr qint64 kResendRetryMs = 5000;
  static constexpr qint64 kResendRetryMaxMs = 300000;
  bool resendRetryPending() const { return _resendRetry.isActive(); }

  // Sends the journal's unrecorded approvals, oldest first, each to the order it paid (locking
  // that order for the call and giving the lock back afterwards), and then does what follows
  // a recorded approval of a guest device's sale (its kitchen send and signature upload), for
  // the approvals it recorded and those recorded before whose steps did not run; a step that
  // does not go through stays for the next time. The sale at its completion now is left to it. One the store server refuses
  // stays for the next time and the others still go; when the store server cannot be reached
  // the rest wait for the next time. Gives how many were recorded. A call while another runs
  // gives 0 at once.
  QCoro::Task<int> sendUnrecordedApprovals();

  // The kitchen send of a paid order whose completion did not run (a guest device's sale killed
  // at its signature page, or whose recording was refused): the one send road above this
  // layer, installed at start. True when the store took the send.
  using PaidOrderSend = std::function<QCoro::Task<bool>(Order::Ptr order)>;
  static void installPaidOrderSend(PaidOrderSend send);
  // The journal key of the sale approved last, under which a guest device's sale keeps what
  // follows its record (CardApprovalJournal::FollowUp); empty before any.
  const QString& saleKey() const { return _cardSaleKey; }
  // Keeps the guest's drawn signature with the approval of the sale just made, before its
  // completion runs: the completion, or the replay after a restart, uploads it.
  QCoro::Task<bool> keepSignature(QString pngBase64);
  // Prints the receipt of a paid order the guest asked for. When the order is the one the card
  // sale approved last, the receipt is first kept among the steps that follow its approval, so
  // a printer that is down (or a program killed before it printed) loses nothing: the replay of
  // the journal prints it once a printer takes it, and the retry timer keeps trying meanwhile.
  // True when it printed now.
  QCoro::Task<bool> printReceipt(Order::Ptr order);
  // A step that follows a recorded approval is done.
  QCoro::Task<> followUpDone(QString key, QString step);
  // Hands the signature kept under `key` to the signature uploads (which keep it until the
  // store server takes it) and marks the step done. True when the store server took it now.
  QCoro::Task<bool> uploadKeptSignature(QString key);

  // A card approval that a screen took on the terminal itself (the payment page's card
  // tender). The transaction, with the order it paid and who and where it was taken filled in
  // where it lacks them, is journaled before anything else and then recorded on the store
  // server; the journal keeps it until the store server answers with the order, so one whose
  // recording fails is sent again with the other unrecorded approvals. The order the store
  // server answered, or null when the approval is not recorded yet. Never throws.
  // With the local reference of the sale (openCardSale) the approval closes that sale's entry.
  // approvalKept() then says whether the journal holds it.
  QCoro::Task<Order::Ptr> recordApproval(Order order, CreditCardTransaction transaction,
                                         QString localReference = {});
  // False when the last approval given to recordApproval or taken by a sale could not be
  // written to the journal: nothing on this terminal keeps it.
  bool approvalKept() const { return _approvalKept; }

  // Before a card sale goes to a terminal: refused while the order has an approval not
  // recorded or a sale of unknown outcome (kApprovalInFlight), or when the journal cannot be
  // written (kJournalUnavailable); otherwise the sale's intent is on disk.
  // A hold's intent is marked as one ("kind": "hold"): a manager settles it as not held, never
  // records it as a payment.
  QCoro::Task<OpenedSale> openCardSale(Order order, QString terminalReference, double amount, double tip,
                                     QString terminalType, bool hold = false);
  // Whether a journal entry is a bar tab's hold.
  static bool isHold(const Json& entry);
  // The terminal's answer to an opened sale when it is not an approval: a decline settles the
  // sale's entry, an answer that is not known (result.unconfirmed) keeps it open. An approval
  // closes the entry when it is journaled (recordApproval with the local reference).
  QCoro::Task<> closeCardSale(OpenedSale sale, PaymentResult result);
  // A manager's word on a sale of unknown outcome (an open entry): it is settled and logged.
  QCoro::Task<bool> resolveOpenSale(QString key, QString managerName);
  // A manager's word that the terminal did charge a sale of unknown outcome (an open entry, as
  // unconfirmedSalesOf gives it): its amounts are recorded on its order as a card approval under
  // the sale's own key, so the entry closes, the journal keeps the approval until the store
  // server holds it, and it is never recorded twice. Answers recorded, kept (the journal sends
  // it again) or not done (the order could not be read, or the journal could not be written).
  enum class ChargedByManager { recorded, kept, notDone };
  QCoro::Task<ChargedByManager> recordAsCharged(Json sale, QString managerName);
  // The order's card sales the terminal did not confirm and no sale runs for now, once the store
  // server was asked whether it holds them (settleOpenSales): the journal's open entries, each
  // with its "key", "amount", "tipAmount", "ecrRefNum", "terminalType" and "time".
  QCoro::Task<QList<Json>> unconfirmedSalesOf(QString orderId);
  // What the order still has in flight in the journal (approvals not recorded, open sales).
  QCoro::Task<QList<Json>> inFlightFor(QString orderId) const;
  // Whether the card sale opened under this local reference (an open entry's "key") is at its
  // terminal now: from openCardSale until the terminal's answer is taken. With no reference:
  // whether any sale of this terminal is.
  static bool saleUnderWay(const QString& localReference = {});
  // Settles the open sales that the store server holds by their reference, and the ones too
  // old to follow; names the others again. Runs with every resend of the unrecorded approvals.
  QCoro::Task<> settleOpenSales();
  // A sale that such a screen asked for and the terminal did not confirm in time: kept among
  // the journal's open entries.
  void keepUnconfirmedSale(const Order& order, const QString& reference, double amount, double tip,
                           const QString& terminalType);

  PaymentResponse::Ptr cardResponse() const { return _cardResponse; }
  void setCardResponse(PaymentResponse::Ptr response);
  const std::optional<CreditCardTransaction>& creditCardTransaction() const { return _transaction; }
  Order::Ptr lastRecordedOrder() const { return _lastRecordedOrder; }
  PaymentOrderHost& host() const { return *_host; }
  const CardApprovalJournal& journal() const { return _journal; }

  // The surcharge of an order under the store's tips setting (0 without a setting that asks
  // for one), rounded to cents.
  static double surchargeOf(const Order& order, const TipsSetting& setting);
  // Whether a transaction the store server holds for the order is this approval body: the
  // same POS reference and no differing order, terminal reference, authorisation or amount.
  static bool heldMatches(const CcTransactionResponse& held, const Json& body);

 signals:
  void cardResponseChanged();
  void transactionChanged();
  // A recording of an approval at the store server ended (the roads waiting on it go on).
  void recordingEnded();
  // A resend of the journal's unrecorded approvals ended (a card sale waiting on it goes on).
  void resendEnded();

 private:
  QCoro::Task<bool> _complete(std::optional<QString> signature);
  // Records a body; checks first whether the store server holds its reference already when
  // an earlier attempt may have reached it. The answer's order, or null. One recording of an
  // approval (by its key) at a time: another road to the same approval waits for it and takes
  // its answer, and an approval this service recorded already is not posted again.
  QCoro::Task<Order::Ptr> _record(QString key, Json body, bool checkFirst);
  QCoro::Task<Order::Ptr> _recordOnce(QString key, Json body, bool checkFirst);
  void _endResend();
  // The retry timer of the unrecorded approvals: armed after a failed recording and after a
  // resend that left some; stopped when a resend left none.
  void _armResendRetry();
  QCoro::Task<> _resendRetryDue();
  QCoro::Task<> _counterCashTry(CounterCashFinish finish);
  QCoro::Task<> _afterResend();
  // A recording under way, by the approval's key.
  struct RecordingUnderWay {
    bool ended = false;
    Order::Ptr order;
  };
  void _endRecording(const QString& key, const std::shared_ptr<RecordingUnderWay>& recording, Order::Ptr order);
  // The transaction of an approval; branch and staff fields stay empty without them.
  static CreditCardTransaction _transactionOf(const Order& order, const PaymentResponse& response, double surcharge,
                                              const std::optional<QString>& signature,
                                              const std::optional<Branch>& branch, const std::optional<Staff>& staff);
  // Writes an approval to the journal the moment the terminal gives it.
  // A guest device's sale keeps the kitchen send of its order among the steps that follow its
  // record, in the same job.
  QCoro::Task<bool> _journalApproval(Order order, PaymentResponse::Ptr response, double surcharge,
                                     QString localReference, bool guestDevice = false);
  // Runs the steps kept under a recorded approval on `order` (the order this terminal holds
  // locked now).
  QCoro::Task<> _runFollowUps(CardApprovalJournal::FollowUp followUp, Order::Ptr order);
  static PaidOrderSend& _paidOrderSend();
  static void _fillWhoAndWhere(Json& body);
  // The approval body of an open sale the terminal approved late (its "late answer" names an
  // authorisation or a transaction number), for the order it paid; none for any other entry.
  static std::optional<Json> _lateApprovalOf(const Json& entry, const Order::Ptr& current);

  QCoro::Task<CardSale::Result> _chargeChecked(CardSale::Ask ask);
  QCoro::Task<CardSale::Result> _holdChecked(QString orderId, qint64 cents);
  // Keeps a hold the terminal gave on the order (the current order, read again when it is
  // another); forgets it on disk once kept. `localReference` names its intent, settled too.
  QCoro::Task<CardSale::Result> _storeHold(QString orderId, PaymentResponse response, QString localReference);

  std::shared_ptr<PaymentOrderHost> _host;
  std::shared_ptr<PaymentPrinter> _printer;
  CardApprovalJournal _journal;
  PaymentResponse::Ptr _cardResponse;
  std::optional<CreditCardTransaction> _transaction;
  Order::Ptr _lastRecordedOrder;
  QHash<QString, std::shared_ptr<RecordingUnderWay>> _recordings;
  // The approvals this service got recorded, by key.
  QSet<QString> _recordedKeys;
  bool _replaying = false;
  bool _approvalKept = true;
  // The local reference of the sale whose response is _cardResponse.
  QString _cardSaleReference;
  // The journal key of that sale's approval, and whether its completion has yet to run (the
  // replay leaves its steps to it meanwhile).
  QString _cardSaleKey;
  QString _cardSaleOrderId;
  bool _completionOpen = false;
  // The surcharge that sale charged, which its record carries; none for a response set from outside a sale.
  std::optional<double> _cardSaleSurcharge;
  // The approval of that sale when the journal took it at the terminal's answer.
  PaymentResponse::Ptr _journaledResponse;
  TimerHandle _resendRetry;
  qint64 _resendRetryMs = kResendRetryMs;
  // Who this service is to the journal's claims: one per service, so another window or
  // process sharing the journal never posts the approval this one is posting.
  QString _claimOwner;
  // The approvals recordApproval could not journal: they are posted without a claim.
  QSet<QString> _notJournaled;
  // The approvals whose receipt printReceipt is printing now: the replay leaves it to it.
  QSet<QString> _receiptsPrinting;
};
