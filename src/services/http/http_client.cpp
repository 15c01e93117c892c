/*
 * Sends HTTP requests through one shared QNetworkAccessManager and turns the replies into values
 * or typed exceptions. A send is one coroutine: interceptors may change the request, then address,
 * query and headers are put together, the reply is awaited under a deadline and a size cap, and
 * the outcome becomes an HttpResponse or an HttpError. The body readers of HttpResponse parse
 * later and raise ApiBodyError, so an unreadable body never reaches the interceptors' onError. The
 * default deadline, the size cap, the extra certificate authorities and the manager are
 * process-wide and shared by the clients.
 */
#include "services/http/http_client.h"
#include "services/http/reply_size_limit.h"
#include "utils/json_text.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QDebug>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>
#include <QUrl>

#include "extensions/string_extension.h"
#include "local_storage/local_storage.h"
#include "services/http/reply_finished.h"
#include "utils/async/clock.h"
#include "utils/json.h"
#include "utils/number_text.h"
#include "utils/log_categories.h"

// ---------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------

ApiError::ApiError(const QString& message) : std::runtime_error(message.toStdString()), _message(message) {}

HttpError::HttpError(Kind kind, const QString& message, std::shared_ptr<const HttpResponse> response)
    : ApiError(message), _kind(kind), _response(std::move(response)) {}

int HttpError::status() const { return _response ? _response->status : 0; }

// ---------------------------------------------------------------------------
// Query values and encoding
// ---------------------------------------------------------------------------

QString QueryValue::text() const {
  struct Visit {
    QString operator()(std::monostate) const { return {}; }
    QString operator()(const QString& v) const { return v; }
    QString operator()(qint64 v) const { return QString::number(v); }
    QString operator()(double v) const { return NumberText::shortest(v); }
    QString operator()(bool v) const { return v ? QStringLiteral("true") : QStringLiteral("false"); }
  };
  return std::visit(Visit{}, _v);
}

QueryValue QueryValue::fromJson(const Json& value) {
  if (value.is_null()) return {};
  if (value.is_string()) return QueryValue(QString::fromStdString(value.get<std::string>()));
  if (value.is_boolean()) return QueryValue(value.get<bool>());
  // Whole numbers are tested before reals, so JSON 5 stays an integer ("5") while 5.0 takes the
  // double branch and keeps its fraction part.
  if (value.is_number_integer()) return QueryValue(qint64(value.get<qint64>()));
  if (value.is_number_float()) return QueryValue(value.get<double>());
  throw ApiBodyError(QStringLiteral("A query value must be a text, a number, a flag or null"));
}

namespace {
QByteArray _component(const QString& text) {
  QByteArray out = QUrl::toPercentEncoding(text);
  // A literal plus is already "%2B" by now, so the new "+" can only mean a space: "a b+c" gives
  // "a+b%2Bc".
  out.replace("%20", "+");
  return out;
}
}  // namespace

QByteArray encodeQuery(const QueryParams& query) {
  QByteArray out;
  for (const auto& [key, value] : query) {
    if (!out.isEmpty()) out += '&';
    out += _component(key);
    // Null and empty text differ on the wire: a=1, b=null, c="" gives "a=1&b&c=".
    if (!value.isNull()) out += '=' + _component(value.text());
  }
  return out;
}

// A space stays "%20" here, since "+" is an ordinary character in a path: "a/b c" gives
// "a%2Fb%20c". The encoded text is pure ASCII, so fromLatin1 loses nothing.
QString pathSegment(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }
QString pathSegment(qint64 number) { return QString::number(number); }

// ---------------------------------------------------------------------------
// Requests and answers
// ---------------------------------------------------------------------------

HttpRequest HttpRequest::make(QByteArray method, QString path, QueryParams query) {
  HttpRequest r;
  r.method = std::move(method);
  r.path = std::move(path);
  r.query = std::move(query);
  return r;
}

HttpRequest HttpRequest::makeJson(QByteArray method, QString path, const Json& body, QueryParams query) {
  HttpRequest r = make(std::move(method), std::move(path), std::move(query));
  r.json(body);
  return r;
}

HttpRequest& HttpRequest::json(const Json& value) {
  body = QByteArray::fromStdString(value.dump());
  return *this;
}

HttpRequest& HttpRequest::header(const QByteArray& name, const QByteArray& value) {
  // Header names compare without case. A match keeps its place and its first spelling and takes
  // the new value, so repeated calls do not pile up duplicates.
  for (auto& h : headers) {
    if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
      h.second = value;
      return *this;
    }
  }
  headers.append({name, value});
  return *this;
}

HttpRequest& HttpRequest::timeouts(qint64 transferMs, qint64 totalMs) {
  // Zero is stored as it is and resolved in _send: the client's inactivity limit and the default
  // deadline then apply.
  transferTimeoutMs = transferMs;
  deadlineMs = totalMs;
  return *this;
}

namespace {
std::optional<Json> _tryParse(const QByteArray& body) {
  Json value = parseJsonTextOrDiscarded(body.constData(), body.constData() + body.size());
  // A discarded value marks a parse failure without an exception. The JSON text "null" is a valid
  // value and does not end up here.
  if (value.is_discarded()) return std::nullopt;
  return value;
}

QString _describe(const HttpResponse& r) {
  return QStringLiteral("%1 %2 (status %3)").arg(QString::fromLatin1(r.method), r.path).arg(r.status);
}
}  // namespace

std::optional<QString> HttpResponse::bodyText() const {
  if (body.isEmpty()) return QString();
  const JsonDocument doc = JsonDocument::tryParse(body);
  // The body hello comes back as it is, the JSON string "hello" without its quotes, and the body 5
  // gives nullopt because it parses as JSON but is no text.
  if (doc.ok()) {
    if (!doc.root().isText()) return std::nullopt;
    const std::string_view text = doc.root().text();
    // The view is copied into a QString here, before doc goes out of scope.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }
  return QString::fromUtf8(body);
}

Json HttpResponse::json() const {
  std::optional<Json> value = _tryParse(body);
  if (!value) throw ApiBodyError(QStringLiteral("The answer to %1 is not JSON").arg(_describe(*this)));
  return *value;
}

Json HttpResponse::jsonObject() const {
  Json value = json();
  if (!value.is_object())
    throw ApiBodyError(QStringLiteral("The answer to %1 is not a JSON object").arg(_describe(*this)));
  return value;
}

JsonDocument HttpResponse::document() const {
  JsonDocument doc = JsonDocument::tryParse(body);
  if (!doc.ok()) throw ApiBodyError(QStringLiteral("The answer to %1 is not JSON").arg(_describe(*this)));
  return doc;
}

JsonDocument HttpResponse::objectDocument() const {
  JsonDocument doc = document();
  if (!doc.root().isObject())
    throw ApiBodyError(QStringLiteral("The answer to %1 is not a JSON object").arg(_describe(*this)));
  return doc;
}

JsonDocument HttpResponse::arrayDocument() const {
  JsonDocument doc = document();
  if (!doc.root().isArray())
    throw ApiBodyError(QStringLiteral("The answer to %1 is not a JSON array").arg(_describe(*this)));
  return doc;
}

Json HttpResponse::jsonArray() const {
  Json value = json();
  if (!value.is_array())
    throw ApiBodyError(QStringLiteral("The answer to %1 is not a JSON array").arg(_describe(*this)));
  return value;
}

// ---------------------------------------------------------------------------
// The client
// ---------------------------------------------------------------------------

bool acceptsStatus(StatusRule rule, int status) {
  // A 404 is an answer under storeServer and a failure under successOnly; a 500 fails under both.
  // Callers of a storeServer client must therefore look at the status themselves.
  switch (rule) {
    case StatusRule::storeServer:
      return status >= 200 && status <= 499;
    case StatusRule::successOnly:
      return status >= 200 && status <= 299;
  }
  return false;
}

namespace {
// In milliseconds; read when a request is sent, so a change leaves running requests alone.
qint64 _defaultDeadline = 30000;
qint64 _maxReplyBytes = ReplySizeLimit::kDefaultMaxBytes;

QList<QSslCertificate>& _extraCas() {
  // Built on first use, so it does not depend on the order in which static objects are
  // initialised.
  static QList<QSslCertificate> certificates;
  return certificates;
}

QNetworkAccessManager& _manager() {
  static QPointer<QNetworkAccessManager> manager;
  // The QPointer turns null once the manager is deleted, so a later call builds a new one and
  // registers its clean-up again. The application object must exist by then, as it becomes the
  // parent.
  if (!manager) {
    manager = new QNetworkAccessManager(QCoreApplication::instance());
    // The store server is on the local network: never through a proxy of the environment.
    manager->setProxy(QNetworkProxy::NoProxy);
    // Redirects are not followed: a 302 comes back as a status and goes through acceptsStatus,
    // which takes it for storeServer and refuses it for successOnly.
    manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // Gone while the application still is: its HTTP thread closes its connections then, not
    // after the application went (when their clean-up finds no application and can corrupt the
    // heap on the way out).
    qAddPostRoutine([] { delete manager.data(); });
  }
  return *manager;
}

// A request body that can be read only once (a sequential device that does not rewind).
class OneShotBody : public QIODevice {
 public:
  // Opened at once because QNetworkAccessManager needs a device that is already open for reading.
  explicit OneShotBody(QByteArray bytes) : _bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
  bool isSequential() const override { return true; }
  // QIODevice may have moved bytes into its own buffer that the reader has not taken yet; _pos
  // counts those as gone, so the base class's count is added back.
  qint64 bytesAvailable() const override { return _bytes.size() - _pos + QIODevice::bytesAvailable(); }
  bool reset() override { return false; }

 protected:
  qint64 readData(char* data, qint64 max) override {
    const qint64 n = qMin(max, qint64(_bytes.size()) - _pos);
    // -1 tells a reader of a sequential device that nothing more will come, 0 that this call gave
    // nothing. Five bytes read four at a time give 4, 1, then -1; an empty body gives -1 straight
    // away.
    if (n <= 0) return _pos >= _bytes.size() ? -1 : 0;
    memcpy(data, _bytes.constData() + _pos, size_t(n));
    _pos += n;
    return n;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QByteArray _bytes;
  qint64 _pos = 0;
};

// Lets the unique_ptr in _send release the reply through the event loop. Qt forbids deleting a
// reply directly in a slot of its finished signal, and the coroutine may be resumed from there.
struct ReplyDeleter {
  void operator()(QNetworkReply* reply) const {
    if (reply) reply->deleteLater();
  }
};

// Qt reports statuses of 400 and more as errors although the answer arrived whole; only the
// network-level errors and a broken answer mean that no answer was received.
bool _isHttpStatusError(QNetworkReply::NetworkError error) {
  if (error == QNetworkReply::NoError) return true;
  // Relies on the numeric order of Qt's enum, where the network-layer errors come before the
  // proxy, content, protocol and server ones. ContentNotFoundError passes, HostNotFoundError does
  // not. The caller also requires a status code, so passing here alone does not make an answer.
  if (error < QNetworkReply::ProxyConnectionRefusedError) return false;  // the network layer
  return error != QNetworkReply::ProtocolFailure && error != QNetworkReply::ProtocolUnknownError;
}

QString _connectionMessage(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
      return QStringLiteral("Connection refused");
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::ContentReSendError:  // dropped, and the body may not be sent again
      return QStringLiteral("Connection closed by the server");
    case QNetworkReply::HostNotFoundError:
      return QStringLiteral("Host not found");
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
      return QStringLiteral("Request timed out");
    default: {
      // The enum's name, not errorString(): that one carries the whole address with its query.
      const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
      // valueToKey gives null for a number without a name in the enum, hence the fallback word.
      return QStringLiteral("Network error (%1)").arg(QString::fromLatin1(key ? key : "unknown"));
    }
  }
}
// Lets `trust` decide on a lone self-signed certificate shown by `host`; any other certificate
// fault, or a chain of more than one certificate, is left to fail the handshake.
void _trustSelfSigned(QNetworkReply* reply, const QString& host, std::shared_ptr<SelfSignedTrust> trust,
                      std::shared_ptr<QString> refusal) {
  QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply, host, trust, refusal](const QList<QSslError>& errors) {
    // The signal comes during the handshake, and Qt expects ignoreSslErrors to be called before
    // this slot returns, so the decision has to be made synchronously.
    const QList<QSslCertificate> chain = reply->sslConfiguration().peerCertificateChain();
    // The verifier's own "self-signed" verdict is what counts: a device certificate whose key
    // usage leaves out certificate signing is still its own issuer.
    if (errors.isEmpty() || chain.size() != 1) return;
    bool selfSigned = false;
    // One fault of another kind, such as an expired certificate, ends the check without asking
    // trust. A host name mismatch is tolerated but does not suffice alone: selfSigned must also
    // have been seen.
    for (const QSslError& e : errors) {
      if (e.error() == QSslError::SelfSignedCertificate) selfSigned = true;
      else if (e.error() != QSslError::HostNameMismatch) return;
      // A fault that names a certificate other than the one shown is not covered by this decision.
      if (!e.certificate().isNull() && e.certificate() != chain.first()) return;
    }
    if (!selfSigned) return;
    QString why;
    // The waived errors can include the host name mismatch, so accept() is where host and
    // certificate have to be matched. A refusal text is kept aside because the reply's own error
    // code cannot carry it; _send uses it as the failure message.
    if (trust->accept(host, chain.first(), why)) reply->ignoreSslErrors(errors);
    else *refusal = why;
  });
}
}  // namespace

qint64 HttpClient::defaultDeadlineMs() { return _defaultDeadline; }
void HttpClient::setDefaultDeadlineMs(qint64 ms) { _defaultDeadline = ms; }
qint64 ReplySizeLimit::maxBytes() { return _maxReplyBytes; }
// Zero or a negative value restores the default cap; it does not switch the cap off.
void ReplySizeLimit::setMaxBytes(qint64 bytes) { _maxReplyBytes = bytes > 0 ? bytes : kDefaultMaxBytes; }

void HttpClient::setExtraCaCertificates(const QList<QSslCertificate>& certificates) { _extraCas() = certificates; }

std::shared_ptr<HttpClient> HttpClient::create(HttpOptions options) {
  // The constructor is private, which rules out make_shared. Owning the client by shared_ptr from
  // the start is what lets send() call shared_from_this().
  return std::shared_ptr<HttpClient>(new HttpClient(options));
}

void HttpClient::addInterceptor(std::shared_ptr<Interceptor> interceptor) {
  _interceptors.append(std::move(interceptor));
}

std::shared_ptr<HttpClient> HttpClient::withoutInterceptors() const { return create(_options); }

QString HttpClient::baseUrl() const {
  if (!_options.baseUrl.isEmpty()) {
    const QUrl url(_options.baseUrl, QUrl::StrictMode);
    const QString scheme = url.scheme();
    // Only scheme, host and port may be given, with at most a lone "/" as path, because the
    // request path and query are appended as plain text.
    if (!url.isValid() || (scheme != u"https" && scheme != u"http") || url.host().isEmpty() || url.hasQuery() ||
        url.hasFragment() || !url.userInfo().isEmpty() || (!url.path().isEmpty() && url.path() != u"/"))
      throw HttpError(HttpError::Kind::badAddress, QStringLiteral("The service address is not usable"));
    QString base = _options.baseUrl;
    if (base.endsWith(u'/')) base.chop(1);
    return base;
  }
  const QString ip = LocalStorage::serverIp();
  if (!StringExtension::isIpAddress(ip))
    throw HttpError(HttpError::Kind::badAddress, QStringLiteral("The store server address is not set"));
  QString host = ip;
  // An IPv6 address needs brackets to keep its colons apart from the port, and the "%" before a
  // zone must be escaped: "fe80::1%eth0" becomes "[fe80::1%25eth0]".
  if (ip.contains(u':')) host = u'[' + QString(ip).replace(u'%', QStringLiteral("%25")) + u']';
  return QStringLiteral("http://%1:%2").arg(host).arg(_options.port);
}

void HttpClient::_reportError(const HttpRequest& request, const HttpError& error) const {
  for (const auto& i : _interceptors) i->onError(request, error);
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) const {
  // The coroutine holds its own reference to the client and its own copy of the request, so the
  // caller may drop both while the reply is pending.
  return _send(shared_from_this(), std::move(request));
}

QCoro::Task<HttpResponse> HttpClient::_send(std::shared_ptr<const HttpClient> self, HttpRequest request) {
  // Runs before anything is read from the request, so changes to path, query, headers, body or
  // limits take effect.
  for (const auto& i : self->_interceptors) i->onRequest(request);

  QString base;
  try {
    // An unusable address is reported to the interceptors like other failures, then rethrown
    // before any network object exists.
    base = self->baseUrl();
  } catch (const HttpError& e) {
    self->_reportError(request, e);
    throw;
  }

  QByteArray url = base.toLatin1() + request.path.toUtf8();
  // A rawQuery that is set wins even when empty, which leaves a bare "?" at the end.
  if (request.rawQuery) url += '?' + *request.rawQuery;
  else if (!request.query.isEmpty()) url += '?' + encodeQuery(request.query);
  QNetworkRequest nr(QUrl::fromEncoded(url, QUrl::StrictMode));

  QList<std::pair<QByteArray, QByteArray>> headers;
  if (self->_options.storeServerHeaders) {
    headers.append(std::pair<QByteArray, QByteArray>("content-type", "application/json"));
    headers.append(std::pair<QByteArray, QByteArray>("pos_id", LocalStorage::deviceId().toUtf8()));
  } else if (request.body) {
    headers.append(std::pair<QByteArray, QByteArray>("content-type", "application/json"));
  }
  // Request headers override the defaults without regard to case, so "Content-Type" replaces the
  // "content-type" above rather than being sent beside it.
  for (const auto& h : request.headers) {
    bool replaced = false;
    for (auto& d : headers) {
      if (d.first.compare(h.first, Qt::CaseInsensitive) == 0) {
        d.second = h.second;
        replaced = true;
      }
    }
    if (!replaced) headers.append(h);
  }
  for (const auto& [name, value] : headers) nr.setRawHeader(name, value);

  const qint64 transfer = request.transferTimeoutMs > 0 ? request.transferTimeoutMs : self->_options.transferTimeoutMs;
  // This limits inactivity and restarts as data moves; the timer further down limits the whole
  // request. With 0 on both request and client no inactivity limit is set.
  if (transfer > 0) nr.setTransferTimeout(int(transfer));
  if (nr.url().scheme() == u"https") {
    // Works on a copy of the default configuration, so the extra authorities apply to this request
    // and not to other users of Qt's defaults.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!_extraCas().isEmpty()) tls.addCaCertificates(_extraCas());
    nr.setSslConfiguration(tls);
  }

  // The body is read once and cannot be rewound, so a connection that drops before the answer
  // fails the request instead of sending it a second time.
  const QByteArray bodyBytes = request.body.value_or(QByteArray());
  auto* body = new OneShotBody(bodyBytes);
  // Without this attribute Qt would buffer the sequential body and could send it again. Unbuffered
  // sequential upload in turn requires the content length to be set beforehand.
  nr.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
  nr.setHeader(QNetworkRequest::ContentLengthHeader, bodyBytes.size());
  std::unique_ptr<QNetworkReply, ReplyDeleter> reply(_manager().sendCustomRequest(nr, request.method, body));
  // The device must outlive the upload; as a child of the reply it is deleted together with it.
  body->setParent(reply.get());

  auto refusal = std::make_shared<QString>();
  if (self->_options.selfSignedTrust && nr.url().scheme() == u"https")
    _trustSelfSigned(reply.get(), nr.url().host(), self->_options.selfSignedTrust, refusal);

  auto timedOut = std::make_shared<bool>(false);
  const qint64 baseDeadline = request.deadlineMs > 0 ? request.deadlineMs : _defaultDeadline;
  QPointer<QNetworkReply> watched = reply.get();
  auto expire = [watched, timedOut] {
    // A timer that fires after the reply finished must not turn a received answer into a timeout.
    if (!watched || watched->isFinished()) return;
    *timedOut = true;
    watched->abort();
  };
  auto timer = std::make_shared<TimerHandle>();
  const qint64 rate = request.minBytesPerSecond;
  // The limit for `bytes` moved so far: the base deadline plus the time those bytes may take.
  auto limitFor = [baseDeadline, rate](qint64 bytes) { return rate > 0 ? baseDeadline + bytes * 1000 / rate : baseDeadline; };
  // The upload counts from the start: with a 30000 ms base, 100000 bytes per second and a 2000000
  // byte body the limit is 30000 + 20000 = 50000 ms.
  auto limit = std::make_shared<qint64>(limitFor(bodyBytes.size()));
  *timer = Clock::instance().singleShot(*limit, reply.get(), expire);
  if (rate > 0) {
    const qint64 startMicros = Clock::instance().now().epochMicros();
    auto reschedule = [timer, limit, limitFor, startMicros, expire, watched](qint64 bytes) {
      const qint64 wanted = limitFor(bytes);
      if (!watched || wanted <= *limit + 1000) return;  // move the timer at most once a second
      *limit = wanted;
      // Limits count from the start of the request, so the time already spent is taken off: a
      // wanted limit of 45000 ms after 10000 ms starts a timer of 35000 ms.
      const qint64 elapsed = (Clock::instance().now().epochMicros() - startMicros) / 1000;
      timer->cancel();
      *timer = Clock::instance().singleShot(std::max<qint64>(0, wanted - elapsed), watched.data(), expire);
    };
    // total is -1 while the length is unknown, and the larger number is then received. With an
    // announced length the time for the whole body is granted at the first progress signal.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                     [reschedule](qint64 received, qint64 total) { reschedule(std::max(received, total)); });
  }

  // A body past the cap is not read on: the answer is refused as soon as it is known to be
  // too large (by its announced length or by what arrived).
  auto tooLarge = std::make_shared<bool>(false);
  // Copied so that a later setMaxBytes does not change the cap of a running request.
  const qint64 maxBytes = _maxReplyBytes;
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(),
                   [watched, tooLarge, maxBytes](qint64 received, qint64 total) {
                     if (*tooLarge || !watched || watched->isFinished()) return;
                     // An unknown total of -1 passes this test, leaving received to trip the cap.
                     if (received <= maxBytes && total <= maxBytes) return;
                     *tooLarge = true;
                     watched->abort();
                   });

  co_await ReplyFinished(reply.get());
  // The deadline covers the wait for the reply, not the handling below.
  timer->cancel();
  // Catches an oversized body whose progress signal came when the reply had already finished,
  // where the handler above returns early.
  if (!*tooLarge && reply->bytesAvailable() > maxBytes) *tooLarge = true;

  const QNetworkReply::NetworkError error = reply->error();
  const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  const QString path = request.path;

  std::optional<HttpError> failure;
  auto response = std::make_shared<HttpResponse>();
  response->method = request.method;
  response->path = path;
  // The two flags are tested first because both aborts end as OperationCanceledError, which the
  // branch for connection errors would report as a timeout even for an oversized reply.
  if (*tooLarge) {
    failure.emplace(HttpError::Kind::connection,
                    QStringLiteral("The reply is larger than %1 bytes and was refused").arg(maxBytes));
  } else if (*timedOut) {
    failure.emplace(HttpError::Kind::timeout, QStringLiteral("Request timed out"));
  } else if (!statusAttr.isValid() || !_isHttpStatusError(error)) {
    // An expired transfer timeout also shows up as a cancelled operation, hence the timeout kind
    // for both codes.
    const auto kind = (error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError)
                          ? HttpError::Kind::timeout
                          : HttpError::Kind::connection;
    failure.emplace(kind, refusal->isEmpty() ? _connectionMessage(error) : *refusal);
  } else {
    response->status = statusAttr.toInt();
    response->body = reply->readAll();
    response->contentType = reply->rawHeader("content-type");
    if (!acceptsStatus(self->_options.acceptance, response->status)) {
      // The response travels with the error, so a caller can still read the status and body of a
      // refused answer.
      failure.emplace(HttpError::Kind::status,
                      QStringLiteral("Request failed with status %1").arg(response->status), response);
    }
  }

  if (failure) {
    qCDebug(lcHttp).noquote() << "api failure:" << QString::fromLatin1(request.method) << path << failure->message();
    // Interceptors hear of the failure before the caller does. An accepted answer goes to
    // onResponse instead, so a request ends in one of the two.
    self->_reportError(request, *failure);
    throw *failure;
  }
  for (const auto& i : self->_interceptors) i->onResponse(*response);
  co_return *response;
}
