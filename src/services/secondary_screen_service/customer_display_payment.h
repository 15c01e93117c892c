#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "models/order/order.h"
#include "models/pos_terminal_setting.h"
#include "models/setting/tips_setting.h"
#include "models/store/payment/payment_response.h"
#include "services/store/payment/card_approval_journal.h"
#include "services/store/payment/card_sale.h"
#include "utils/json.h"

class ApiPaymentOrderHost;
class PaymentService;

// One tip suggestion of the customer window's tip step: a percentage of the tip base, or a
// fixed amount (no percentage).
struct CustomerDisplayTip {
  std::optional<double> percentage;
  double amount = 0;
  bool operator==(const CustomerDisplayTip&) const = default;
};

// The card payment that the customer takes over in the customer-facing window: the step
// (tips, signature, thank-you, swipe card), the card surcharge and the tip, and the sale, with the
// answers to the main window ("payment_complete", and "cancel" where the customer or a failed
// sale ends the payment).
//
// The sale and its record take the one card-sale road (PaymentService::charge, then its
// recording): the order read again, its balance by the one formula, the intent in the shared card
// journal before the terminal is asked, the approval journaled at the terminal's answer, and the
// outcomes told by the same text keys as on every front end. The record goes through the same
// recording as every approval's (the store asked first after a try that may have reached it, a
// claim under the journal's lock so the main window's resend never posts it too); one that still
// fails is reported to the main window with "payment_not_recorded", the step stays, and the next
// Pay or Done records the approval again instead of charging the card. UI thread only.
class CustomerDisplayPayment : public QObject {
  Q_OBJECT
 public:
  enum class Step { tips, signature, thankyou, swipecard };
  static QString stepName(Step step);

  static inline const QString kNotRecordedMessage = QStringLiteral("payment_not_recorded");
  static constexpr int kRecordAttempts = 2;
  static constexpr qint64 kRecordRetryMs = 1000;

  // What the card pays of the order: its balance by the one card-sale formula (the card fee
  // where the store charges it), with the guest's tip.
  static CardCharge chargeOf(const Order& order, const std::optional<TipsSetting>& tips, double tip);
  // The subtotal, with the tax unless the tip is taken before tax.
  static double tipBase(const Order& order, const TipsSetting& tips);
  // The tip to start with: below the threshold the fixed amount named by the amount index,
  // otherwise the percentage named by the percentage index of the tip base (not rounded).
  static double defaultTip(const Order& order, const TipsSetting& tips);
  // The suggestion buttons: above the threshold (by the subtotal) one per percentage above 0,
  // otherwise the four fixed amounts.
  static QList<CustomerDisplayTip> suggestions(const Order& order, const TipsSetting& tips);

  // The card journal is the terminal's own unless given (the main window reads the same one).
  CustomerDisplayPayment(Order order, std::optional<TipsSetting> tips, PosTerminalSetting setting,
                         CardApprovalJournal journal = CardApprovalJournal(), QObject* parent = nullptr);
  ~CustomerDisplayPayment() override;

  const Order& order() const { return _order; }
  // A repeated hand-over: the new order, with step, tip, surcharge and approval kept.
  void setOrder(Order order);
  const std::optional<TipsSetting>& tipsSetting() const { return _tips; }
  const PosTerminalSetting& terminalSetting() const { return _setting; }

  Step step() const { return _step; }
  void setStep(Step step);
  double surcharge() const { return _surcharge; }
  double tip() const { return _tip; }
  // A negative tip counts as 0.
  void setTip(double tip);
  // What the card is charged: the order's balance and the surcharge (the tip comes on top).
  double total() const { return CardSale::dollarsOf(chargeOf(_order, _tips, _tip).saleCents()); }

  PaymentResponse::Ptr response() const { return _response; }
  bool isRecorded() const { return _recorded; }
  // An approval the store server has not recorded yet: record it, never charge again.
  bool hasUnrecordedApproval() const { return _response && !_recorded; }

  // One sale on the card-sale road (the order read again, its balance and the guest's tip, the
  // intent on disk before the terminal is asked; the terminal asks for no tip or signature).
  // Empty on approval (the approval is held, and journaled), otherwise the text the outcome is
  // told by. A sale is never started while an approval is held.
  QCoro::Task<std::optional<QString>> charge();
  // Records the held approval on the card-sale road, with the signature when one was taken: on
  // success the step becomes "thankyou" and the main window hears "payment_complete"; after the
  // last failed try the main window hears "payment_not_recorded" and the step stays. False
  // without an approval or when it is not recorded.
  QCoro::Task<bool> record(std::optional<QString> signature = std::nullopt);
  // The customer ends the payment: "cancel" to the main window.
  void cancel();

  // Where the answers to the main window go; CustomerFacingDisplayRelay::sendMessageToPOS by
  // default (a message that does not arrive is logged).
  using MainWindowSender = std::function<void(const QString& message)>;
  void setMainWindowSender(MainWindowSender sender) { _send = std::move(sender); }

 signals:
  void stepChanged();
  void tipChanged();

 private:
  void _tell(const QString& message);
  QCoro::Task<std::optional<QString>> _charge();

  Order _order;
  std::optional<TipsSetting> _tips;
  PosTerminalSetting _setting;
  // The order this window's sale works on, and the card-sale road it takes.
  std::shared_ptr<ApiPaymentOrderHost> _host;
  std::shared_ptr<PaymentService> _sales;
  Step _step = Step::tips;
  double _surcharge = 0;
  double _tip = 0;
  PaymentResponse::Ptr _response;
  bool _recorded = false;
  bool _recording = false;
  bool _charging = false;
  MainWindowSender _send;
};
