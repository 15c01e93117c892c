#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "utils/json.h"

class PrinterPool;

namespace store_server {

// The kitchen tickets this server prints for the terminals that do not print their own (the
// hand-held, the kiosk and the tablets send with "has_local" false): the runner tickets of the
// lines a send took, and the void of sent lines taken off the order (for every terminal, as the
// store does). They go to the printers of the printer mapping that have a kitchen layout,
// routed by each line's printers, laid out by the terminal program's own ticket builders from
// the served store. A print queue of the server's own, kept in its data folder, prints them: a
// printer that does not take a ticket keeps it queued and tried again, and the log tells of it.
class KitchenPrinting {
 public:
  using Log = std::function<void(const QString&)>;

  // Reads the store's menu, printers and layouts; `queueFolder` keeps the tickets not printed
  // yet across a restart.
  KitchenPrinting(const Json& store, const QString& queueFolder, Log log);
  ~KitchenPrinting();
  KitchenPrinting(const KitchenPrinting&) = delete;
  KitchenPrinting& operator=(const KitchenPrinting&) = delete;

  // The runner tickets of these lines of `order` (the order as the send left it), queued and
  // started; `escPos` for ESC/POS text, else pictures. The lines routed to no printer get none.
  void printSent(const Json& order, const QStringList& lineIds, const Json& mapping, bool escPos);
  // The void of these lines, as `order` held them before they were taken off, with the reason.
  void printVoid(const Json& order, const QStringList& lineIds, const QString& reason, const Json& mapping,
                 bool escPos);

 private:
  struct Store;
  enum class Kind { sent, voided };
  void _print(Kind kind, const Json& order, const QStringList& lineIds, const QString& reason, const Json& mapping,
              bool escPos);

  Log _log;
  std::unique_ptr<Store> _store;
  // Last, so it goes first: its workers' last words still reach the log.
  std::unique_ptr<PrinterPool> _queue;
};

}  // namespace store_server
