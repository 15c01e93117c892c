#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

#include "models/order/order.h"
#include "services/store/kitchen/ticketed_lines.h"

class KitchenTicketPrinter;
class OrderLease;

// The one road of an order to the kitchen, for every front end and caller (provider
// "kitchenSendProvider"). The store is asked first: the order gets its number when it has
// none, then the store sends the new, the unsent or the selected lines, and only the lines its
// answer shows as sent get tickets, laid out from the order as it was sent. A refusal (4xx)
// prints nothing and is given back with the store's words; a number the store gave stays on
// the order. An answer that never came (or a failure of the store's own) has the order read
// again, and the lines that reading shows as sent get their tickets then. The lines whose
// tickets went out after such a reading are remembered (TicketedLines, kept in a file), so a
// send pressed again prints no line twice.
//
// Who prints is one rule (printerFor): the landscape POS prints its runner and packer tickets
// itself and tells the store so ("has_local" true); the other front ends tell the store
// "has_local" false, and the store server prints the kitchen, bar and runner tickets of their
// sends, while they print their own packing list, number slip and (the hand-held) kitchen copy
// of the lines taken.
//
// The answer replaces the order on screen, in whichever holder shows it (TakingOrder, or the
// order service of the guest front ends). In demo mode the send is TakingOrder::demoSend.
// UI thread only.
class KitchenSend : public QObject {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("kitchenSendProvider");
  // Where the marks of tickets printed after a lost answer are kept, beside the preferences.
  static inline const QString ticketsFile = QStringLiteral("kitchen_tickets.json");
  static void defineProvider();
  static std::shared_ptr<KitchenSend> read();

  enum class Lines { newLines, unsent, selected };
  enum class Printer { terminal, storeServer };
  struct Result {
    enum class Kind {
      sent,           // the store took lines; their tickets are out
      nothingToSend,  // the store had nothing of what was asked to send
      refused,        // the store said no: nothing sent, nothing printed
      unknown,        // no answer, and the order could not be read again to know
    };
    Kind kind = Kind::unknown;
    Order::Ptr order;             // the order as it stands after the send (null when unknown)
    QList<QString> sentLineIds;   // the lines taken, whose tickets went out
    QList<QString> leftLineIds;   // the lines asked for that the store did not take
    QString reason;               // the store's own words for a refusal, when it gave any
    bool taken() const { return kind == Kind::sent || kind == Kind::nothingToSend; }
    // Every line asked for was taken: nothing of this send is left for the kitchen to miss. A
    // send that finishes an order (a guest's checkout, a paid order) needs this, not taken().
    bool whole() const { return taken() && leftLineIds.isEmpty(); }
  };

  // Who prints the kitchen's tickets of a terminal in `posMode`.
  static Printer printerFor(const QString& posMode);
  // The same for this terminal's stored mode.
  static Printer printer();

  // The tickets go to `printer` (the installed ticket printer when none is given).
  explicit KitchenSend(std::shared_ptr<KitchenTicketPrinter> printer = {}, QObject* parent = nullptr);
  KitchenSend(std::shared_ptr<KitchenTicketPrinter> printer, TicketedLines marks, QObject* parent = nullptr);
  ~KitchenSend() override;

  // Sends the lines of the order the lease holds (the lease must still hold it; a lease left
  // or taken off is refused before anything is asked). `selectedIds` with Lines::selected.
  QCoro::Task<Result> send(const OrderLease& lease, Lines lines, QList<QString> selectedIds = {});
  // The same for the order on screen, for pages that hold no lease of their own yet.
  QCoro::Task<Result> sendShown(Lines lines, QList<QString> selectedIds = {});

  // The lines each kind of send asks for.
  static QList<OrderDetail::Ptr> newLines(const Order& order);
  static QList<OrderDetail::Ptr> unsentLines(const Order& order);

 private:
  struct Holder;
  QCoro::Task<Result> _send(std::shared_ptr<Holder> holder, Lines lines, QList<QString> selectedIds);
  QCoro::Task<> _print(Order::Ptr base, QList<OrderDetail::Ptr> lines, Lines kind);

  std::shared_ptr<KitchenTicketPrinter> _printer;
  TicketedLines _marks;
};
