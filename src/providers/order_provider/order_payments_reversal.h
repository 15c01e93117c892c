#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "models/order/order.h"
#include "models/store/cc_transaction/cc_transaction_response.h"

// What giving an order's payments back did, step by step: the card payments reversed at their
// terminals, the bar-tab hold, the house-account payments refunded, and the order itself.
struct PaymentsGivenBack {
  QStringList cards;            // the cards reversed at their terminals (as the store names them)
  QStringList cardsUnrecorded;  // of those, the ones the store server did not record as void
  bool hold = false;            // the hold reversed and cleared from the order
  bool houseAccounts = false;   // the house-account payments refunded
  QStringList stillCharged;     // what was not given back when it stopped
  QString stoppedAt;            // the step that failed; empty when every step went through
  bool orderDone = false;       // the order voided (or reopened)

  bool complete() const { return stoppedAt.isEmpty() && orderDone; }
  // For staff, when it stopped: where, what was given back (or that nothing was) and what was
  // not. Empty when it went through.
  QString summary() const;
};

// The one road that gives an order's payments back before it is voided or reopened, for the
// floor and the orders overview alike: every card payment reversed at its terminal and recorded
// as void on the store server, the bar-tab hold reversed and cleared, the house-account payments
// refunded on the cloud, then the order voided (with its reason) or reopened through
// TakingOrder. It stops at the first step that fails and leaves the rest as it was.
class OrderPaymentsReversal {
 public:
  enum class Ending { voidOrder, reopen };
  struct Request {
    Order order;             // the order as it stands (its payments and hold)
    Ending ending = Ending::voidOrder;
    QString reason;          // of a void
    QString approvedBy;      // who approved the void
    QString recordedBy;      // whom the card voids are recorded under
    bool printVoid = true;   // the void's print (drawer and packer ticket)
  };
  struct Hooks {
    // A card reversed at its terminal, with the store's record of it when there is one.
    std::function<void(const CcTransactionResponse& card, const std::optional<CcTransactionResponse>& recorded)>
        cardReversed;
    // A card the terminal did not reverse (the run stops there).
    std::function<void(const CcTransactionResponse& card)> cardRefused;
    // The hold reversed and cleared.
    std::function<void(const QString& card)> holdReleased;
  };

  static QCoro::Task<PaymentsGivenBack> run(Request request, Hooks hooks = {});
};
