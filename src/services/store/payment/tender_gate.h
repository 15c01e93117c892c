#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <variant>

#include "services/store/payment/card_approval_journal.h"

// One tender at a time per order. Every tender of an order (card, cash, gift card, house
// account, any other, and the switch to another invoice of the order) enters the gate first and
// holds its pass for as long as it runs; the order's gate opens again when the pass goes.
//
// The gate is refused while another tender of the order runs in this process, and while the
// card journal holds an entry for the order (an approval the store server has not recorded, or a
// sale the terminal did not confirm): that journal is shared by the main window and the customer
// window, so the refusal holds across both. A sale that was not confirmed keeps the order's gate
// closed until the store server shows it holds the sale or a manager resolves it.
class TenderGate {
 public:
  enum class Tender { card, cash, giftCard, account, other, invoiceSwitch };

  // The refusals, as text keys.
  static inline const QString kTenderRunningKey = QStringLiteral("tender.anotherRunning");
  static inline const QString kMoneyInFlightKey = QStringLiteral("tender.cardInFlight");

  // Held while a tender runs; move-only. Letting it go (or moving from it) opens the order's gate.
  class Pass {
   public:
    Pass(Pass&& other) noexcept;
    Pass& operator=(Pass&& other) noexcept;
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;
    ~Pass();

    const QString& orderId() const { return _orderId; }
    Tender tender() const { return _tender; }
    bool holds() const { return !_orderId.isEmpty(); }
    // Opens the gate now.
    void release();

   private:
    friend class TenderGate;
    Pass(QString orderId, Tender tender) : _orderId(std::move(orderId)), _tender(tender) {}
    QString _orderId;
    Tender _tender = Tender::other;
  };

  // The pass, or the key of the refusal. The journal is the terminal's card journal unless given.
  static QCoro::Task<std::variant<Pass, QString>> enter(QString orderId, Tender tender,
                                                        CardApprovalJournal journal = CardApprovalJournal());
  // Whether a tender of the order runs in this process now.
  static bool running(const QString& orderId);
};
