#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/order/order.h"
#include "models/store/cc_transaction/cc_transaction_response.h"
#include "models/store/print/printer_mapper.h"
#include "services/http/http_client.h"
#include "utils/json.h"

// Printing through the store server: on the relay port 5001 the order receipt printed on a
// store printer and the copy of each store payload; on port 5000 this terminal's shared-printer
// mapping and print method. No interceptor: the callers report failures. Statuses outside
// 200 to 299 are failures.
class PrinterApi {
 public:
  static inline const QString kRoot = QStringLiteral("/api/printv2");
  static constexpr int kRelayPort = 5001;

  PrinterApi();

  // Copies the store payload (its bytes as received) to the relay; every failure is dropped.
  QCoro::Task<> data(const QByteArray& payload) const;
  // `cardTransactions`: an empty array when absent.
  QCoro::Task<bool> orderCC(const QString& printerId, const Order& order, bool cashDrawer = false,
                            const std::optional<QList<CcTransactionResponse>>& cardTransactions = std::nullopt) const;
  QCoro::Task<bool> saveSharedPrintersMapping(const QList<PrinterMapper>& mappings) const;
  // On 200 the mapping, with a missing or null "printerId", "printerIp" or "commandSet" as the
  // empty text; an empty list for another 2xx status.
  QCoro::Task<QList<PrinterMapper>> getPrintersMapping() const;
  QCoro::Task<bool> setPrintMethod(const QString& method) const;
  // "image" or "text"; "image" when none is stored and on every failure.
  QCoro::Task<QString> getPrintMethod() const;

 private:
  static std::shared_ptr<HttpClient> _mappingClient();

  std::shared_ptr<HttpClient> _relay;
};
