#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

#include "models/payment/credit_card_transaction.h"
#include "models/customer_screens/secondary_screen_service/secondary_screen_payment_data.h"
#include "models/store/payment/payment_process_result.h"
#include "models/store/payment/payment_response.h"
#include "models/store/payment/payment_terminal_request.h"
#include "services/store/payment/card_approval_journal.h"
#include "services/store/payment/card_sale.h"
#include "utils/json.h"

// What the presentation display's card page asks of the store: the card sale on the
// terminal the route data names ("pax" or "dejavoo"), the recording of the approved
// transaction with the store server, the two notifications to the POS terminal that owns the
// payment and the display's log lines. Holds no state: every operation takes the route data
// and finds the addresses, the terminal and the order there; every request has a new client.
//
// Every sale keeps the terminal's card journal, the one the main window and its resend read:
// the sale's intent is on disk before the terminal is asked (refused while the order has card
// money in flight, or when the journal cannot be written), the approval is journaled at the
// terminal's answer, and its record is claimed under the journal's lock and marked once the
// store holds it. So a display killed in the middle of a sale leaves its approval to the main
// window's resend, which records it once, and never a second charge.
//
// Log lines never carry card data: the request, the reply and the transaction are logged in
// their masked text forms, without card number, holder, expiry, authorisation or signature.
class SecondaryScreenPaymentService {
 public:
  static inline const QString kCreditCardPath = QStringLiteral("/v2/payment/credit-card");
  // The status of an approval taken from a duplicate answer ("Duplicate", as the transaction
  // types number it): recording it looks on the order first.
  static constexpr qint64 kDuplicateStatus = 6;
  // The card transactions the store server holds on the order this terminal has open.
  static inline const QString kHeldTransactionsPath = QStringLiteral("/api/creditcard/transactions/order");
  static inline const QString kNotificationPath = QStringLiteral("/v2/notification");
  static inline const QString kRefetchOrder = QStringLiteral("REQUEST_TO_REFETCH_ORDER");
  static inline const QString kCancelPayment = QStringLiteral("REQUEST_TO_CANCEL_CURRENT_PAYMENT");
  static inline const QString kNotSetUp = QStringLiteral("Credit card terminal have not setup in terminal setting");
  static inline const QString kSomethingWrongKey = QStringLiteral("ccProcessing.somthingWrong");
  static constexpr qint64 kRetryDelayMs = 100;

  // Runs the sale: the order's balance by the one card-sale formula (its tip apart) with the
  // card fee the POS terminal gave, and the given tip or the order's tips still due. The sale's
  // intent goes into the journal under `localReference` (a new one when empty) before the
  // terminal is asked. A duplicate is never a success unless it names the approved sale. The
  // other answers are told as every card sale tells them: a time-out, a dropped link or a
  // driver's exception after the request left is not confirmed (the card may have been charged;
  // never told as a decline; its open entry stays), a terminal not reached charged nothing, a
  // decline says its kind. An approval is journaled before it is answered. Never throws.
  static QCoro::Task<PaymentProcessResult> makeCreditCardPayment(SecondaryScreenPaymentData data,
                                                                 std::optional<double> tip = std::nullopt,
                                                                 QString localReference = {},
                                                                 CardApprovalJournal journal = CardApprovalJournal());
  // Records the approval of the sale under `localReference`, with one second attempt after
  // 100 ms; on success asks the POS terminal to refetch its order (not awaited). When both
  // attempts fail, the error log says so, the journal keeps the approval for the main window's
  // resend and the answer is false. Never throws.
  static QCoro::Task<bool> completeCreditCardPayment(SecondaryScreenPaymentData data, PaymentResponse::Ptr response,
                                                     std::optional<QString> signature = std::nullopt,
                                                     QString localReference = {},
                                                     CardApprovalJournal journal = CardApprovalJournal());
  // Whether a duplicate answer names the approved sale it duplicates (an authorisation or the
  // terminal's transaction number): then it is that approval.
  static bool namesAnApprovedSale(const PaymentResponse& response);
  // Posts the transaction once: true when the store server answered 2xx, or holds it already.
  // An approval the journal keeps is written again with the signature and claimed before it is
  // posted; one another window is posting is not posted here, and one recorded meanwhile from
  // the journal is not posted again. After a try that may have reached the store, for an
  // approval the journal no longer keeps, and for one taken from a duplicate answer, the order's
  // card transactions are looked up first, and nothing is posted when it is there.
  static QCoro::Task<bool> createCreditCardTransaction(SecondaryScreenPaymentData data, PaymentResponse::Ptr response,
                                                       std::optional<QString> signature = std::nullopt,
                                                       QString localReference = {},
                                                       CardApprovalJournal journal = CardApprovalJournal());
  // The journal body of an approval of the sale under `localReference`.
  static Json journalBodyOf(const SecondaryScreenPaymentData& data, const PaymentResponse& response,
                            const std::optional<QString>& signature, const QString& localReference);
  // The two notifications, sent and not reported.
  static QCoro::Task<> completePayment(SecondaryScreenPaymentData data);
  static QCoro::Task<> cancelPayment(SecondaryScreenPaymentData data);
  static void logInfo(const SecondaryScreenPaymentData& data, const QString& text);

  // The pieces, for the page and the tests.
  static double surchargeOf(const SecondaryScreenPaymentData& data);
  static CardCharge chargeOf(const SecondaryScreenPaymentData& data, std::optional<double> tip);
  static double saleAmountOf(const SecondaryScreenPaymentData& data);
  static PaymentTerminalRequest requestOf(const SecondaryScreenPaymentData& data, std::optional<double> tip);
  static CreditCardTransaction transactionOf(const SecondaryScreenPaymentData& data, const PaymentResponse& response,
                                             const std::optional<QString>& signature);
  // Text forms for log lines: "{key: value, …}"; the transaction and the reply masked.
  static QString mapText(const Json& map);
  static QString loggedText(const CreditCardTransaction& transaction);
  static QString loggedText(const PaymentResponse& response);

 private:
  static QCoro::Task<> _notify(SecondaryScreenPaymentData data, QString type);
};
