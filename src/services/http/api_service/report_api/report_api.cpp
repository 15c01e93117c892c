/*
 * Sends the report requests on one client and converts each reply to the type its caller needs.
 * Operations that read a body pass the reply through unlessRefused first, because this client
 * hands 4xx answers back as ordinary responses and their error body would otherwise be read as
 * report data.
 */
#include "services/http/api_service/report_api/report_api.h"

#include "services/http/api_service/api_result.h"
#include "services/http/api_service/api_service.h"
#include "services/http/api_service/refused_answer.h"
#include "utils/json.h"

using namespace ApiResult;
using RefusedAnswer::unlessRefused;

std::shared_ptr<HttpClient> ReportApi::classClient() {
  // Created on the first call and then shared by every ReportApi built without a client of its
  // own.
  static const std::shared_ptr<HttpClient> client = ApiService::interceptedClient(HttpOptions{});
  return client;
}

ReportApi::ReportApi() : _client(classClient()) {}

QCoro::Task<QList<SummaryOrder::Ptr>> ReportApi::summaryOrders(const QString& startTime, const QString& endTime) const {
  return list<SummaryOrder>(unlessRefused(
      _send(HttpRequest::make("GET", kApi + "/summary/orders", {{"start_time", startTime}, {"end_time", endTime}}))));
}

QCoro::Task<Json> ReportApi::closeOut(const QString& start, const QString& end, const QString& closeoutBy,
                                      const std::optional<QString>& forStaff,
                                      const std::optional<QString>& forTerminal) const {
  // The reply is a parameter and not a capture, because the lambda object is gone once closeOut
  // returns while the coroutine may still be waiting.
  auto body = [](QCoro::Task<HttpResponse> reply) -> QCoro::Task<Json> {
    const HttpResponse response = co_await unlessRefused(std::move(reply));
    co_return response.json();
  };
  return body(_send(HttpRequest::make("GET", kApi + "/closeout",
                                      {{"start", start},
                                       {"end", end},
                                       {"closeout_by", closeoutBy},
                                       {"closeout_for_staff", forStaff},
                                       {"closeout_for_terminal", forTerminal}})));
}

QCoro::Task<QString> ReportApi::lastCloseOutTime() const {
  return text(unlessRefused(_send(HttpRequest::make("GET", kApi + "/last-closeout-time"))));
}

QCoro::Task<bool> ReportApi::doCloseOut() const {
  // No unlessRefused here, as no body is read: a 4xx answer simply gives false, while a 500 or a
  // lost connection still raises.
  return flag(_send(HttpRequest::make("POST", kApi + "/last-closeout-time")));
}
