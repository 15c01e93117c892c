#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>

#include "utils/json.h"
#include "utils/json_view.h"

// ---------------------------------------------------------------------------
// Errors of a store-server call. Callers that only want to know "it failed" catch ApiError.
// ---------------------------------------------------------------------------

class ApiError : public std::runtime_error {
 public:
  explicit ApiError(const QString& message);
  QString message() const { return _message; }

 private:
  QString _message;
};

// An answer arrived but its body is not what the operation reads (not JSON, the wrong JSON
// kind, or a record that does not read). The caller keeps its state.
class ApiBodyError : public ApiError {
 public:
  using ApiError::ApiError;
};

struct HttpResponse;

// The request did not give an accepted answer: the address is not usable, the connection
// failed or was dropped, the deadline ran out, or the status is outside the client's rule.
class HttpError : public ApiError {
 public:
  enum class Kind { badAddress, connection, timeout, status };
  HttpError(Kind kind, const QString& message, std::shared_ptr<const HttpResponse> response = {});

  Kind kind() const { return _kind; }
  // The answer that carried a refused status; null for the other kinds.
  const HttpResponse* response() const { return _response.get(); }
  int status() const;  // 0 when there is no answer

 private:
  Kind _kind;
  std::shared_ptr<const HttpResponse> _response;
};

// ---------------------------------------------------------------------------
// Requests and answers
// ---------------------------------------------------------------------------

// One query value: a text, an integer, a real number (always written with a fraction part,
// 5 -> "5.0"), a flag ("true"/"false") or null (the bare key, no "=").
class QueryValue {
 public:
  QueryValue() = default;  // null
  QueryValue(std::nullopt_t) {}
  QueryValue(const QString& v) : _v(v) {}
  QueryValue(const char* v) : _v(QString::fromUtf8(v)) {}
  QueryValue(qint64 v) : _v(v) {}
  QueryValue(int v) : _v(qint64(v)) {}
  QueryValue(double v) : _v(v) {}
  QueryValue(bool v) : _v(v) {}
  template <class T>
  QueryValue(const std::optional<T>& v) {
    if (v) *this = QueryValue(*v);
  }

  bool isNull() const { return std::holds_alternative<std::monostate>(_v); }
  // The value as it goes on the wire before escaping; empty for null.
  QString text() const;
  // A JSON scalar as a query value (string, integer, real, bool or null); other kinds throw.
  static QueryValue fromJson(const Json& value);

 private:
  std::variant<std::monostate, QString, qint64, double, bool> _v;
};

// Query parameters in the order given.
using QueryParams = QList<std::pair<QString, QueryValue>>;

// The encoded query text: keys and values escaped as query components (space as "+"),
// a null value as the bare key.
QByteArray encodeQuery(const QueryParams& query);
// A path segment built from data, percent-encoded ("/" included) so that it stays one segment.
QString pathSegment(const QString& text);
// The same for a number.
QString pathSegment(qint64 number);

struct HttpRequest {
  QByteArray method = "GET";
  QString path;  // already encoded; build data segments with pathSegment
  QueryParams query;
  // The query exactly as it goes on the wire (the caller encodes it), used instead of `query`:
  // a card terminal that reads a Base64 frame or a fully percent-encoded value from it.
  std::optional<QByteArray> rawQuery;
  QList<std::pair<QByteArray, QByteArray>> headers;  // added to (and replacing) the client's
  std::optional<QByteArray> body;
  qint64 transferTimeoutMs = 0;  // inactivity limit of this request; 0: the client's
  qint64 deadlineMs = 0;         // total limit; 0: the default deadline
  // For large bodies: while the transfer keeps at least this many bytes a second, the
  // total limit grows with the bytes sent and received, so a big store payload on a
  // slow link is not cut while it still flows (the inactivity limit catches a stall).
  qint64 minBytesPerSecond = 0;

  static HttpRequest make(QByteArray method, QString path, QueryParams query = {});
  // A request with the JSON text of `body` as its body.
  static HttpRequest makeJson(QByteArray method, QString path, const Json& body, QueryParams query = {});
  // Sets the JSON text of `value` as the body.
  HttpRequest& json(const Json& value);
  HttpRequest& header(const QByteArray& name, const QByteArray& value);
  HttpRequest& timeouts(qint64 transferMs, qint64 deadlineMs = 0);
};

struct HttpResponse {
  int status = 0;
  QByteArray body;
  QByteArray contentType;
  QByteArray method;  // of the request
  QString path;       // of the request, without the query

  // The body when it is text: a JSON string's value or a body that is not JSON; empty for
  // an empty body; nullopt when the body is JSON of another kind (object, array, number …).
  std::optional<QString> bodyText() const;
  // The body parsed as JSON; ApiBodyError when it is not JSON.
  Json json() const;
  // The body as a JSON object / array; ApiBodyError otherwise.
  Json jsonObject() const;
  Json jsonArray() const;
  // The body parsed for record readers, which read its views without building a tree;
  // ApiBodyError when it is not JSON / not a JSON object / not a JSON array.
  JsonDocument document() const;
  JsonDocument objectDocument() const;
  JsonDocument arrayDocument() const;
};

// ---------------------------------------------------------------------------
// The client
// ---------------------------------------------------------------------------

// Which statuses are answers; every other status is a failure.
enum class StatusRule {
  storeServer,  // 200 to 499
  successOnly,  // 200 to 299
};
bool acceptsStatus(StatusRule rule, int status);

// Decides on a self-signed certificate that an https peer shows (a PAX terminal serves its
// own). Asked only when the certificate is self-signed and its name is the only other fault;
// every other certificate failure fails the request as before.
class SelfSignedTrust {
 public:
  virtual ~SelfSignedTrust() = default;
  // Whether `host` (the address the request goes to) may show `certificate`. A refusal sets
  // `refusal` to the text the request fails with.
  virtual bool accept(const QString& host, const QSslCertificate& certificate, QString& refusal) = 0;
};

struct HttpOptions {
  int port = 5000;                       // on the stored "serverIp"
  bool storeServerHeaders = true;        // "content-type" and "pos_id" (the stored "deviceId")
  StatusRule acceptance = StatusRule::storeServer;
  qint64 transferTimeoutMs = 0;          // inactivity limit of every request; 0: none
  // A service outside the store ("https://host[:port]"), used instead of the store server's
  // address; empty: the store server on `port`.
  QString baseUrl;
  // For https: a self-signed certificate of the requested host is accepted when this agrees;
  // null: only certificates that verify.
  std::shared_ptr<SelfSignedTrust> selfSignedTrust;
};

// A client of the store server. The address and the "pos_id" header are read from the
// preferences for every request, so a change of "serverIp" or "deviceId" takes effect on the
// next request. The address must be an IP address; otherwise the request fails before
// anything is sent. Interceptors see each request, each accepted answer and each failure, in
// the order they were added. Every request has a total deadline besides its time-outs, and
// none is sent twice: a connection that drops before the answer fails the request.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
 public:
  class Interceptor {
   public:
    virtual ~Interceptor() = default;
    virtual void onRequest(HttpRequest& request) { Q_UNUSED(request); }
    virtual void onResponse(const HttpResponse& response) { Q_UNUSED(response); }
    virtual void onError(const HttpRequest& request, const HttpError& error) {
      Q_UNUSED(request);
      Q_UNUSED(error);
    }
  };

  static std::shared_ptr<HttpClient> create(HttpOptions options = {});

  const HttpOptions& options() const { return _options; }
  void addInterceptor(std::shared_ptr<Interceptor> interceptor);
  const QList<std::shared_ptr<Interceptor>>& interceptors() const { return _interceptors; }
  // A separate client with the same options and no interceptors; this one is left as it is.
  std::shared_ptr<HttpClient> withoutInterceptors() const;

  // "http://" + the stored "serverIp" + ":" + port; HttpError (badAddress) when the stored
  // address is not an IP address. A client with a base address of its own gives that one
  // (HttpError badAddress when it is not an http or https address with a host).
  QString baseUrl() const;

  // Sends the request. Gives the answer when its status is accepted; otherwise raises
  // HttpError after the interceptors saw it.
  QCoro::Task<HttpResponse> send(HttpRequest request) const;

  // The total deadline of requests that set none (30 s); it runs on the Clock, so a FakeClock
  // drives it in virtual time. Tests shorten it.
  static qint64 defaultDeadlineMs();
  static void setDefaultDeadlineMs(qint64 ms);

  // Certificate authorities trusted for https besides the system's (tests add a throwaway
  // one). Peer certificates are always verified.
  static void setExtraCaCertificates(const QList<QSslCertificate>& certificates);

 private:
  explicit HttpClient(HttpOptions options) : _options(options) {}
  static QCoro::Task<HttpResponse> _send(std::shared_ptr<const HttpClient> self, HttpRequest request);
  void _reportError(const HttpRequest& request, const HttpError& error) const;

  HttpOptions _options;
  QList<std::shared_ptr<Interceptor>> _interceptors;
};
