/*
 * Fetches the store payload and handles the smaller requests for sync time, terminal names and
 * invalidation. Payload requests bypass the interceptors and copy the body to PrinterApi on
 * arrival; the others go through _send on the object's own client. Small coroutines, often local
 * lambdas, await a reply and convert it. Those lambdas capture nothing, because a lambda object is
 * destroyed when its method returns, while the coroutine may still be waiting; what they need is
 * passed as parameters.
 */
#include "services/http/api_service/data_api/data_api.h"

#include "local_storage/local_storage.h"
#include "services/http/api_service/api_result.h"
#include "services/http/api_service/api_service.h"
#include "services/http/log/log_service.h"
#include "utils/async/clock.h"
#include "utils/async/off_thread.h"
#include "utils/async/spawn.h"
#include "utils/date_pattern.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"

using namespace ApiResult;

namespace {
// Anything but exactly 200 is logged, even a 204. A failed send is not caught and reaches whoever
// awaits the task.
QCoro::Task<> _logUnlessOk(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  if (response.status != 200) LogService::error(readText(response));
}

QString _syncText(const DateTime& time) {
  return DatePattern::format(time.toLocal(), QStringLiteral("MM/dd/yyyy hh:mm:ss a"));
}
}  // namespace

std::shared_ptr<HttpClient> DataApi::classClient() {
  static const std::shared_ptr<HttpClient> client = ApiService::interceptedClient(HttpOptions{});
  return client;
}

DataApi::DataApi() : _client(classClient()) {}

namespace {
// Shared by getData and getPayloadReply, so both send the same request. The minimum rate is set
// besides the timeout because a large payload may need far longer: at 16 KiB a second, 4 MiB takes
// 256 seconds.
HttpRequest _payloadRequest(const Branch& branch) {
  HttpRequest r = HttpRequest::make("GET", DataApi::kApi, {{"company_id", branch.companyID}, {"branch_id", branch.id}});
  r.header("device_type", FlavorUtils::getDeviceType().toUtf8()).timeouts(DataApi::kPayloadTimeoutMs);
  r.minBytesPerSecond = DataApi::kPayloadMinBytesPerSecond;
  return r;
}
}  // namespace

QCoro::Task<Json> DataApi::getData(const Branch& branch) const {
  auto read = [](QCoro::Task<HttpResponse> reply) -> QCoro::Task<Json> {
    const HttpResponse response = co_await std::move(reply);
    // Started before the body is parsed, so the copy is handed on even when the body turns out not
    // to be a JSON object.
    spawn(PrinterApi().data(response.body), nullptr);
    co_return response.jsonObject();
  };
  return read(_client->withoutInterceptors()->send(_payloadRequest(branch)));
}

QCoro::Task<HttpResponse> DataApi::getPayloadReply(const Branch& branch) const {
  auto relayed = [](QCoro::Task<HttpResponse> reply) -> QCoro::Task<HttpResponse> {
    HttpResponse response = co_await std::move(reply);
    // getPayload gets its answer through this method, so it must not make a second copy itself.
    spawn(PrinterApi().data(response.body), nullptr);
    co_return response;
  };
  return relayed(_client->withoutInterceptors()->send(_payloadRequest(branch)));
}

std::shared_ptr<Data> DataApi::readPayload(const HttpResponse& response) {
  // The document stays alive in this scope while fromJson reads from its root.
  const JsonDocument doc = response.objectDocument();
  return Data::fromJson(doc.root());
}

QCoro::Task<std::shared_ptr<Data>> DataApi::getPayload(const Branch& branch) const {
  auto read = [](QCoro::Task<HttpResponse> reply) -> QCoro::Task<std::shared_ptr<Data>> {
    HttpResponse response = co_await std::move(reply);
    // Reading 5,000 items takes longer than a frame: not on the UI thread.
    auto readBody = [response = std::move(response)] { return readPayload(response); };
    QCoro::Task<std::shared_ptr<Data>> reading = offThread(std::move(readBody));
    std::shared_ptr<Data> data = co_await std::move(reading);
    co_return data;
  };
  return read(getPayloadReply(branch));
}

QCoro::Task<QString> DataApi::getLastSyncTime() const {
  // Demo mode answers from the clock and sends no request.
  if (LocalStorage::isDemoMode()) {
    auto now = []() -> QCoro::Task<QString> { co_return _syncText(Clock::instance().now()); };
    return now();
  }
  auto read = [](QCoro::Task<HttpResponse> reply) -> QCoro::Task<QString> {
    const HttpResponse response = co_await std::move(reply);
    // An empty body or the text null means no time is known. This must come before the date
    // parsing, whose failure raises an error instead of giving an empty string.
    if (response.body.isEmpty() || response.body.trimmed() == "null") co_return QString();
    const std::optional<DateTime> time = DateTime::tryParse(readText(response).trimmed());
    if (!time) throw ApiBodyError(QStringLiteral("The last synchronisation time is not a date"));
    co_return _syncText(*time);
  };
  return read(_send(HttpRequest::make("GET", QStringLiteral("/service/last-sync-time"))));
}

QCoro::Task<QString> DataApi::getTerminalName(const QString& computerName) const {
  // Only an accepted answer names the terminal: the text of a refusal ("not found", an error
  // page's words) would otherwise be stored as its name.
  auto read = [](QCoro::Task<HttpResponse> reply) -> QCoro::Task<QString> {
    const HttpResponse response = co_await std::move(reply);
    if (response.status != 200) {
      // The error carries a copy of the whole response, so a handler can still read the status and
      // body.
      throw HttpError(HttpError::Kind::status,
                      QStringLiteral("The terminal's name was refused (status %1)").arg(response.status),
                      std::make_shared<const HttpResponse>(response));
    }
    co_return readText(response);
  };
  return read(_send(HttpRequest::make("GET", kApi + "/terminal", {{"computer_name", computerName}})));
}

QCoro::Task<bool> DataApi::setTerminalName(const QString& terminalName) const {
  HttpRequest r = HttpRequest::make("PUT", kV2 + "/terminal");
  // The computer name is this device's id, so only its own terminal can be renamed, whereas
  // getTerminalName looks up whichever name it is given.
  r.json({{"computerName", ApiJson::text(LocalStorage::deviceId())}, {"terminalName", ApiJson::text(terminalName)}});
  return flag(_send(std::move(r)));
}

QCoro::Task<QList<Json>> DataApi::getTerminals() const {
  // The entries stay raw JSON, so callers must look up the keys themselves.
  return list<Json>(_send(HttpRequest::make("GET", kV2 + "/terminals")));
}

QCoro::Task<bool> DataApi::dataInvalidate() const { return flag(_send(HttpRequest::make("GET", kApi + "/invalidate"))); }

QCoro::Task<bool> DataApi::invalidateFloor() const {
  return flag(_send(HttpRequest::make("GET", kV2 + "/invalidate/floor")));
}

QCoro::Task<> DataApi::menuItemInvalidate(qint64 menuItemId) const {
  // The result tells the caller nothing about a refusal; it appears only in the log.
  return _logUnlessOk(_send(HttpRequest::make("GET", kV2 + "/invalidate/menuitem/" + pathSegment(menuItemId))));
}

QCoro::Task<> DataApi::cancelReload() const {
  HttpRequest r = HttpRequest::make("POST", kV2 + "/cancel-reload");
  // The same device type as the payload request sends; keep the two alike.
  r.header("device_type", FlavorUtils::getDeviceType().toUtf8());
  return _logUnlessOk(_send(std::move(r)));
}
