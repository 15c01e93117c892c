/*
 * Builds the print requests and turns their replies into plain values. The receipt and payload
 * copy go through the one relay client the object holds, while each mapping or print-method call
 * makes a client of its own. Replies that need reading go to a local coroutine lambda as a pending
 * task, so the public methods are ordinary functions that build the request first and return the
 * task.
 */
#include "services/http/api_service/printer_api/printer_api.h"

#include "services/http/api_service/data_api/data_api.h"

#include <QDebug>

#include "services/http/api_service/api_result.h"
#include "utils/json.h"
#include "utils/log_categories.h"

using namespace ApiResult;

namespace {
const QString kMapping = QStringLiteral("/v2/printer/mapping");
const QString kPrintMethod = QStringLiteral("/v2/printer/print-method");
}  // namespace

// With successOnly a 404 from the relay is a failure that orderCC's caller receives, not a false
// result.
PrinterApi::PrinterApi()
    : _relay(HttpClient::create(
          HttpOptions{.port = kRelayPort, .storeServerHeaders = false, .acceptance = StatusRule::successOnly})) {}

std::shared_ptr<HttpClient> PrinterApi::_mappingClient() {
  return HttpClient::create(HttpOptions{.acceptance = StatusRule::successOnly});
}

QCoro::Task<> PrinterApi::data(const QByteArray& payload) const {
  HttpRequest r = HttpRequest::make("POST", QStringLiteral("/api/datas"));
  r.body = payload;
  r.minBytesPerSecond = DataApi::kPayloadMinBytesPerSecond;  // the copy is as large as the payload
  // The lambda captures nothing because its coroutine can outlive this function and the local
  // lambda object; the reply travels as a parameter, which the coroutine keeps itself.
  auto send = [](QCoro::Task<HttpResponse> reply) -> QCoro::Task<> {
    try {
      const HttpResponse response = co_await std::move(reply);
      qCDebug(lcHttp) << "store payload copied to the relay:" << response.status;
    } catch (const std::exception& e) {
      qCDebug(lcHttp) << "store payload not copied to the relay:" << e.what();
    }
  };
  return send(_relay->send(std::move(r)));
}

QCoro::Task<bool> PrinterApi::orderCC(const QString& printerId, const Order& order, bool cashDrawer,
                                      const std::optional<QList<CcTransactionResponse>>& cardTransactions) const {
  HttpRequest r = HttpRequest::make("POST", kRoot + "/order-cc", {{"printer_id", printerId}});
  // The body is built before this function returns, so the references passed in need to stay valid
  // only for the call. Making this method a coroutine that suspends earlier would change that.
  r.json({{"order", order.toJson()},
          {"creditCardTransactions", ApiJson::records(cardTransactions.value_or(QList<CcTransactionResponse>()))},
          {"cashDrawer", cashDrawer}});
  return flag(_relay->send(std::move(r)));
}

QCoro::Task<bool> PrinterApi::saveSharedPrintersMapping(const QList<PrinterMapper>& mappings) const {
  HttpRequest r = HttpRequest::make("PUT", kMapping);
  r.json(ApiJson::records(mappings));
  return flag(_mappingClient()->send(std::move(r)));
}

QCoro::Task<QList<PrinterMapper>> PrinterApi::getPrintersMapping() const {
  auto read = [](QCoro::Task<HttpResponse> reply) -> QCoro::Task<QList<PrinterMapper>> {
    const HttpResponse response = co_await std::move(reply);
    QList<PrinterMapper> out;
    // Statuses outside 2xx have already raised at the co_await, so this catches replies such as
    // 204, which have no mapping to read.
    if (response.status != 200) co_return out;
    // Each entry is taken as a copy, since missing keys are filled in below before the record is
    // read.
    for (Json entry : readList<Json>(response)) {
      // One entry of another type fails the whole read, and the mappings gathered before it are
      // dropped with it.
      if (!entry.is_object()) throw ApiBodyError(QStringLiteral("A printer mapping is not a JSON object"));
      for (const char* key : {"printerId", "printerIp", "commandSet"}) {
        // For example, {"printerId": "7", "printerIp": null} goes on with "7" kept and both
        // "printerIp" and "commandSet" as empty texts.
        if (!entry.contains(key) || entry[key].is_null()) entry[key] = "";
      }
      out.append(readRecord<PrinterMapper>(entry, response));
    }
    co_return out;
  };
  return read(_mappingClient()->send(HttpRequest::make("GET", kMapping)));
}

QCoro::Task<bool> PrinterApi::setPrintMethod(const QString& method) const {
  HttpRequest r = HttpRequest::make("PUT", kPrintMethod);
  r.json({{"print-method", ApiJson::text(method)}});
  return flag(_mappingClient()->send(std::move(r)));
}

QCoro::Task<QString> PrinterApi::getPrintMethod() const {
  auto read = [](QCoro::Task<HttpResponse> reply) -> QCoro::Task<QString> {
    const HttpResponse response = co_await std::move(reply);
    if (response.status != 200) co_return QStringLiteral("image");
    co_return ApiJson::textAt(response.jsonObject(), "print-method").value_or(QStringLiteral("image"));
  };
  // Three paths end in "image": a 2xx other than 200, a 200 without a "print-method" text, and an
  // exception, which caught replaces with the fallback.
  return caught(read(_mappingClient()->send(HttpRequest::make("GET", kPrintMethod))), QStringLiteral("image"));
}
