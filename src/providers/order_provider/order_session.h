#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <stdexcept>

#include "models/order/order.h"
#include "providers/order_provider/kitchen_send.h"
#include "services/store/payment/payment_service.h"

// The store server did not let this terminal hold the order: it refused the lock (another
// terminal holds the order, the order is gone) or its answer was lost. Nothing is shown, and
// no order is taken in its place. `lost` says that the lock may have landed (it was released
// again); otherwise the store changed nothing.
struct OrderNotHeld : std::runtime_error {
  OrderNotHeld(const QString& orderId, const QString& why, bool lost, QString storeWords = {});
  QString orderId;
  bool lost = false;
  QString storeWords;  // the store's own words for its refusal, when it gave any
};

// What money an order has on its way, as this terminal knows it: a card sale at the terminal
// now, an approval the store has not recorded or a sale the terminal never confirmed (the card
// journal), and payments already on the order (read again from the store).
struct MoneyInFlight {
  bool tenderRunning = false;
  bool approvalUnrecorded = false;
  bool saleUnconfirmed = false;
  bool paidSome = false;
  // The order as the store answered it now; null when it has no such order or did not answer
  // (`unread`), and then the order as known here decided `paidSome`.
  Order::Ptr order;
  bool unread = false;
  bool none() const { return !tenderRunning && !approvalUnrecorded && !saleUnconfirmed && !paidSome; }
};

class OrderSession;

// The roads out of an order's pages, and how the order was left.
enum class Road { back, home, idle, autoLogout, cashFallBack, completed, failed, destroyed };
enum class Left { released, voided, kept, waiting };

// This terminal's hold on one order, shared by the pages that work on it: copies share one
// lease. When the last copy goes, by any road (a page destroyed, an exception), or when a copy
// leaves, the order is released exactly once, unless the store took the terminal off it or the
// terminal has opened another order since; while a card sale on it runs, the release waits for
// the sale's end.
class OrderLease {
 public:
  OrderLease() = default;  // holds nothing
  // Empty for a lease that holds nothing.
  const QString& orderId() const;
  // The order as the lock answered it.
  Order::Ptr order() const;
  // False once the lease was left, or the store took the terminal off the order.
  bool holds() const;
  // The store took this terminal off the order (another terminal holds it now): nothing is
  // released for it.
  void takenOff();
  // The order goes on with the road that follows (the next page opens it again by its own
  // lock): no copy of this lease releases it any more.
  void handOver();
  // Leaves the order by `road`: released (after the card sale on it, if one runs), or kept
  // when there is nothing to release (left before, taken off, another order opened since, or
  // the store refused the release). Never throws.
  QCoro::Task<Left> leave(Road road);

 private:
  friend class OrderSession;
  struct Shared;
  explicit OrderLease(std::shared_ptr<Shared> shared) : _shared(std::move(shared)) {}
  std::shared_ptr<Shared> _shared;
};

// The terminal's road into and out of the order it works on (provider "orderSessionProvider").
// Every payment and kitchen call names no order: the store acts on the order this terminal holds
// locked, so an order is opened only by its lock, and the lock's answer is the order shown.
// UI thread only.
class OrderSession : public QObject {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("orderSessionProvider");
  // How often a release waiting for a card sale looks again.
  static constexpr qint64 kTenderPollMs = 500;
  static void defineProvider();
  // The provider's session (defined on first use).
  static std::shared_ptr<OrderSession> read();

  using QObject::QObject;

  // Locks the order for this terminal and answers the order the lock answered: lock and read
  // are one call. A refused lock, or an answer that is not this order, throws OrderNotHeld; an
  // answer that was lost is followed by a release, since the lock may have landed.
  QCoro::Task<Order::Ptr> open(QString orderId);
  // The same, and the order held by a lease that releases it (OrderLease).
  QCoro::Task<OrderLease> openLease(QString orderId);
  // A lease on an order the order on screen holds already by its lock (opened or created by
  // TakingOrder); its release leaves the order on screen as TakingOrder::leaveOrder does. Pages
  // on the same order share the live lease.
  OrderLease adopt(const Order::Ptr& order);
  // Leaves the order on screen (TakingOrder's) by `road`, through the live lease of its pages
  // when they hold one, so that it is released once whichever road comes first. With no order
  // on screen and `force`, whatever order this terminal may still hold locked is let go.
  QCoro::Task<Left> leaveShown(Road road, bool force = true);
  // Leaves `order` (the order the kiosk and the tablets show, the order service's) by `road`,
  // through the live lease of its pages when they hold one, so that it is released once
  // whichever road comes first, and after the card sale on it, if one runs. With no order,
  // whatever this terminal may still hold locked is let go. Never throws.
  QCoro::Task<Left> leaveOrder(Order::Ptr order, Road road);
  // The order on screen was let go by its own release (TakingOrder's): no lease releases it
  // again. An empty id: whatever this terminal held.
  void letGo(const QString& orderId) {
    if (orderId.isEmpty() || orderId == _holding) _holding.clear();
  }
  // Whether this terminal holds `orderId` by the newest order it opened here.
  bool holds(const QString& orderId) const { return !orderId.isEmpty() && _holding == orderId; }
  // The store gave `orderId` to another terminal while this one shows it: the order stays on
  // screen to be read, nothing of it is released here, and nothing is added, sent or paid on it
  // (readOnly) until this terminal locks it again.
  void heldElsewhere(const QString& orderId);
  bool readOnly(const QString& orderId) const { return !orderId.isEmpty() && _elsewhere == orderId; }

  // What money the order has on its way (MoneyInFlight); `known` is the order as this terminal
  // last had it. Every reset, auto-logout, Home and Back asks it before it voids or releases:
  // with a tender running the road waits; with money anywhere nothing is voided. A journal that
  // cannot be read counts as an approval in it, so an order is never voided unseen. Never throws.
  QCoro::Task<MoneyInFlight> moneyInFlight(QString orderId, Order::Ptr known = {}) const;
  // Whether a card sale of this terminal, on any order, is at its terminal now: a road that
  // signs out or releases waits for its end.
  bool tenderRunning() const;

  // The end of a paid order on the guest front ends and the hand-held: its lines go to the
  // kitchen by the one send (the store first), the table is cleared where the mode clears it
  // (the tablet taking a staff's order), and the lease is left. A send the store did not take
  // leaves the order paid with its lines unsent for a later send and the table as it was; the
  // result says so, and the page shows `paidKitchenRefused`. `lines`: what the mode sends (the
  // kiosk every unsent line, the others the new ones).
  static inline const QString paidKitchenRefused = QStringLiteral("paidKitchenRefused");
  static KitchenSend::Lines completionLines(const QString& posMode);
  QCoro::Task<KitchenSend::Result> completePaid(OrderLease& lease);
  QCoro::Task<KitchenSend::Result> completePaid(OrderLease& lease, KitchenSend::Lines lines);
  // The same for the order on screen, held by the lock this terminal took when it opened it.
  QCoro::Task<KitchenSend::Result> completePaidOrder(Order::Ptr order);

  // A card sale of the kiosk or the tablet completed: the approval recorded on the order
  // (PaymentService::completeCreditCardPayment), then, once the order is paid, completePaid.
  struct PaidCardSale {
    bool paid = false;            // recorded, and the order paid
    KitchenSend::Result kitchen;  // the paid order's kitchen send
    bool kitchenRefused() const { return paid && !kitchen.whole(); }
  };
  // `drawn`: a signature the guest drew that goes up on its own after the record (the kiosk's);
  // it is kept with the approval in the card journal first. The kitchen send and the upload are
  // steps the journal keeps until each is done: a completion that does not run them (the
  // program killed, the record refused) leaves them to the replay (sendPaidAfterReplay).
  QCoro::Task<PaidCardSale> completeCardSale(std::optional<QString> signature, QString drawn = {});
  // The kitchen send of a paid order whose card approval the journal's replay recorded, on the
  // order the replay holds locked now (no lease of the screen's is taken or left): the lines
  // this mode's completion sends. True when the store took it.
  static QCoro::Task<bool> sendPaidAfterReplay(Order::Ptr order);
  // The guest's cash paid at the counter (PaymentService::makeCounterCashPayment): with
  // `directSend` every unsent line goes to the kitchen by the one send first, else the order is
  // held for the counter.
  QCoro::Task<PaymentService::CounterCash> counterCash(bool directSend, QString orderId);

 private:
  friend class OrderLease;
  // Releases `orderId` once no card sale on it runs, if this terminal still holds it by the
  // newest order it opened.
  QCoro::Task<Left> _release(QString orderId, Road road);
  // The card journal's part of moneyInFlight: a sale of the order at its terminal now, an
  // approval not recorded, a sale not confirmed (an unreadable journal counts as an approval).
  QCoro::Task<MoneyInFlight> _journalMoney(QString orderId) const;

  // A lease for `order`: the live one when pages already hold this order, else a new one.
  OrderLease _leaseFor(const Order::Ptr& order);

  QString _holding;  // the order this terminal opened last and has not released
  QString _elsewhere;  // the order shown here that another terminal holds (readOnly)
  std::weak_ptr<OrderLease::Shared> _lease;  // the newest lease, while a page holds it
};
