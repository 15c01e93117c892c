#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "models/store/summary/summary_order.h"
#include "services/http/http_client.h"
#include "utils/json.h"

// The sales summary of a period, the close-out report and the time of the last close-out.
// Answers of 500 and above and lost connections raise HttpError; a 4xx answer to an operation
// that reads the body raises RefusedError with the server's message.
class ReportApi {
 public:
  static inline const QString kApi = QStringLiteral("/api/report");

  ReportApi();  // on the class's shared client (store-server rule, HttpInterceptor)
  explicit ReportApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  QCoro::Task<QList<SummaryOrder::Ptr>> summaryOrders(const QString& startTime, const QString& endTime) const;
  // The close-out report's JSON as it came; callers read it as a Closeout. A filter that is
  // absent is sent as the bare key.
  QCoro::Task<Json> closeOut(const QString& start, const QString& end, const QString& closeoutBy,
                             const std::optional<QString>& forStaff = std::nullopt,
                             const std::optional<QString>& forTerminal = std::nullopt) const;
  // The time of the last close-out as the server writes it; a body that is not text fails.
  QCoro::Task<QString> lastCloseOutTime() const;
  // True exactly on 200: the store server set its last close-out time.
  QCoro::Task<bool> doCloseOut() const;

  static std::shared_ptr<HttpClient> classClient();

 private:
  QCoro::Task<HttpResponse> _send(HttpRequest request) const { return _client->send(std::move(request)); }

  std::shared_ptr<HttpClient> _client;
};
