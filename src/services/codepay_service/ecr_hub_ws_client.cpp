/*
 * Carries one payment request at a time over a web socket to the terminal and pairs incoming
 * messages with it. A sale or refund connects, builds a frame, sends it and suspends on the latch
 * in _pending; the socket's signals lead to _settle, which stores the reply and wakes the waiter,
 * and _normalizeResponse reshapes the raw JSON. A request whose outcome is unknown is noted in
 * _givenUp, so that its answer can still reach lateReply. The client can be destroyed during a
 * wait, so coroutines that use members afterwards first test a QPointer to it.
 */
#include "services/codepay_service/ecr_hub_ws_client.h"

#include <algorithm>

#include <QHostAddress>
#include <QUrl>
#include <QWebSocket>

#include "extensions/string_extension.h"
#include "services/http/http_client.h"
#include "services/http/log/log_service.h"
#include "utils/async/spawn.h"
#include "utils/async/clock.h"
#include "utils/async/signal_wait.h"
#include "utils/codepay_utils/codepay_utils.h"
#include "utils/json.h"
#include "utils/json_text.h"

namespace {

// An IPv6 address needs brackets in a URL, or its colons would run into the one before the port.
QString _hostPart(const QString& ip) { return ip.contains(u':') ? u'[' + ip + u']' : ip; }

QString _authority(const QString& ip) { return _hostPart(ip) + u':' + QString::number(ECRHubWsClient::kPort); }

// A JSON scalar as text ("" for null and missing).
QString _ecrText(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  // Numbers and booleans become their JSON text, so a "request_id" sent back as the number 17
  // still equals "17".
  return QString::fromStdString(it->dump());
}

// An amount read from its text form; 0 when missing.
double _amount(const Json& object, const char* key) {
  const QString text = _ecrText(object, key);
  if (text.isEmpty()) return 0;
  bool ok = false;
  const double value = text.toDouble(&ok);
  // Unreadable text raises instead of counting as 0, so a garbled amount is not recorded as a free
  // sale; _normalizeResponse catches this.
  if (!ok) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
  return value;
}

// Compares parsed addresses, so two spellings of one IPv6 address match; plain text is compared
// only when either side is not an address.
bool _sameHost(const QString& a, const QString& b) {
  const QHostAddress x(a), y(b);
  if (!x.isNull() && !y.isNull()) return x.isEqual(y);
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

ECRHubWsClient::ECRHubWsClient(QObject* parent) : QObject(parent) {}

ECRHubWsClient::~ECRHubWsClient() { _disconnect(); }

// Uses the keys of a terminal reply, so a local failure passes through _normalizeResponse like a
// refusal by the terminal.
Json ECRHubWsClient::_failure(const QString& message) {
  return Json{{"response_code", "500"}, {"response_msg", message.toStdString()}};
}

QCoro::Task<Json> ECRHubWsClient::sale(QString merchantOrderNo, QString terminalIp, bool onScreenSignature,
                                       bool onScreenTip, QString amount, QString tipAmount) {
  QPointer<ECRHubWsClient> self(this);
  if (!co_await _connect(terminalIp) || !self) {
    // Already in normalised form, as this path skips _normalizeResponse. It has no "unconfirmed"
    // mark because nothing was sent.
    co_return Json{{"resultCode", "500"},
                   {"resultTxt", (QStringLiteral("Failed to connect to ") + _authority(terminalIp)).toStdString()}};
  }
  Json frame = _buildRequest(merchantOrderNo, onScreenSignature, amount, QStringLiteral("1"), tipAmount, onScreenTip);
  Json raw = co_await _sendRequest(std::move(frame));
  if (!self) co_return Json{{"resultCode", "500"}, {"resultTxt", "Not connected"}};
  co_return co_await _normalizeResponse(std::move(raw));
}

QCoro::Task<Json> ECRHubWsClient::refund(QString merchantOrderNo, QString terminalIp, bool onScreenSignature,
                                         QString amount) {
  QPointer<ECRHubWsClient> self(this);
  if (!co_await _connect(terminalIp) || !self) {
    co_return Json{{"resultCode", "500"},
                   {"resultTxt", (QStringLiteral("Failed to connect to ") + _authority(terminalIp)).toStdString()}};
  }
  // No tip is passed, so the frame has neither "tip_amount" nor "on_screen_tip".
  Json frame = _buildRequest(merchantOrderNo, onScreenSignature, amount, QStringLiteral("3"));
  Json raw = co_await _sendRequest(std::move(frame));
  if (!self) co_return Json{{"resultCode", "500"}, {"resultTxt", "Not connected"}};
  co_return co_await _normalizeResponse(std::move(raw));
}

QCoro::Task<bool> ECRHubWsClient::_connect(QString terminalIp) {
  // Reuse needs the same address and a live socket; the state is asked as well as the flag, which
  // changes only when a handler runs.
  if (_connected && _address == terminalIp && _socket && _socket->state() == QAbstractSocket::ConnectedState)
    co_return true;
  // The old link goes before the new address is checked, so a bad address leaves the client
  // disconnected.
  _disconnect();
  if (!StringExtension::isIpAddress(terminalIp)) {
    LogService::error(QStringLiteral("[ECRHub] Connection failed: the terminal address is not an IP address"));
    co_return false;
  }

  QPointer<ECRHubWsClient> self(this);
  auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
  // The socket is a child of the client and may be deleted during the wait, so both are tested
  // before either is used again.
  QPointer<QWebSocket> guarded(socket);
  // Connection, closing and error all fire this one latch, so a refused connection ends the wait
  // at once. Which of them happened is read from the socket's state afterwards.
  ECRHubLatch latch;
  QString error;
  connect(socket, &QWebSocket::connected, &latch, &ECRHubLatch::fired);
  connect(socket, &QWebSocket::disconnected, &latch, &ECRHubLatch::fired);
  connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), &latch, [&latch, &error, socket](QAbstractSocket::SocketError) {
    error = socket->errorString();
    emit latch.fired();
  });
  socket->open(QUrl(QStringLiteral("ws://") + _authority(terminalIp)));
  const bool signalled = co_await waitForSignal(&latch, &ECRHubLatch::fired, kConnectTimeoutMs);
  if (!self || !guarded) co_return false;
  // The error handler refers to locals of this coroutine, so it is cut off before the socket goes
  // on to outlive them.
  disconnect(socket, nullptr, &latch, nullptr);

  if (!signalled || socket->state() != QAbstractSocket::ConnectedState) {
    LogService::error(QStringLiteral("[ECRHub] Connection failed: ") +
                      (signalled ? (error.isEmpty() ? QStringLiteral("the connection closed") : error)
                                 : QStringLiteral("no connection within 10 seconds")));
    // Signals are cut before abort so that it reaches no handler of the client; deleteLater lets
    // the socket finish a signal it may still be emitting.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    _connected = false;
    co_return false;
  }

  // Address and socket are recorded only after success, so a failed attempt leaves nothing that
  // could be reused.
  _socket = socket;
  _connected = true;
  _address = terminalIp;
  // The lasting handlers are attached only now, so an error while opening is reported by this
  // method alone and not by _onError or _onClosed.
  connect(socket, &QWebSocket::textMessageReceived, this, &ECRHubWsClient::_onMessage);
  connect(socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray&) { _onBinary(); });
  // A close by the remote side arrives as an error too; the flag lets _onError treat it as an
  // ordinary close.
  connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, socket](QAbstractSocket::SocketError code) {
    _onError(socket->errorString(), code == QAbstractSocket::RemoteHostClosedError);
  });
  connect(socket, &QWebSocket::disconnected, this, &ECRHubWsClient::_onClosed);
  LogService::info(QStringLiteral("[ECRHub] Connected to ") + _authority(terminalIp));
  co_return true;
}

// Clears the member first, so a second call does nothing, and cuts the signals before close, so a
// deliberate close does not run _onClosed. _givenUp is kept, so a late reply over the next
// connection is still recognised.
void ECRHubWsClient::_disconnect() {
  _connected = false;
  _address.reset();
  if (QWebSocket* socket = std::exchange(_socket, nullptr)) {
    socket->disconnect(this);
    socket->close();
    socket->deleteLater();
  }
}

Json ECRHubWsClient::_buildRequest(const QString& merchantOrderNo, bool onScreenSignature, const QString& amount,
                                   const QString& transType, std::optional<QString> tipAmount, bool onScreenTip) {
  // Two frames within one millisecond still get different ids, so a reply names one request.
  const qint64 now = Clock::instance().nowMicrosUtc() / 1000;
  // Also holds when the clock is set back: after id 1000, a clock reading 990 gives 1001.
  _lastRequestId = std::max(now, _lastRequestId + 1);
  Json biz = Json::object();
  biz["trans_type"] = transType.toStdString();
  biz["merchant_order_no"] = merchantOrderNo.toStdString();
  biz["order_amount"] = amount.toStdString();
  biz["pay_scenario"] = "SWIPE_CARD";
  biz["on_screen_signature"] = onScreenSignature;
  biz["receipt_print_mode"] = 0;
  // A sale passes a tip even when it is zero, so "0.00" is sent; only a frame built without a tip
  // lacks the key.
  if (tipAmount) biz["tip_amount"] = tipAmount->toStdString();
  if (transType == u"1") biz["on_screen_tip"] = onScreenTip;
  Json frame = Json::object();
  frame["topic"] = kTopic.toStdString();
  frame["app_id"] = CodepayUtils::appId().toStdString();
  frame["request_id"] = std::to_string(_lastRequestId);
  // The true send time, which may lag behind "request_id" when that was pushed ahead of the clock.
  frame["timestamp"] = std::to_string(Clock::instance().nowMicrosUtc() / 1000);
  frame["version"] = "1.0";
  frame["biz_data"] = std::move(biz);
  return frame;
}

QCoro::Task<Json> ECRHubWsClient::_sendRequest(Json request) {
  // Nothing was sent, so this is a plain failure without the "unconfirmed" mark.
  if (!_socket || !_connected) co_return _failure(QStringLiteral("Not connected"));
  // The older request has already gone out and may still be carried out, so it ends as
  // unconfirmed; its own coroutine then notes it in _givenUp.
  if (_pending) _settle(_pending, _unconfirmed(QStringLiteral("Replaced by a newer request")));
  // Shared with this coroutine, so reply and latch survive _settle clearing _pending and even the
  // client's destruction.
  auto pending = std::make_shared<Pending>();
  // The identifiers are read back from the frame, so replies are matched against exactly what was
  // sent.
  pending->requestId = _ecrText(request, "request_id");
  if (const auto biz = request.find("biz_data"); biz != request.end() && biz->is_object()) {
    pending->merchantOrderNo = _ecrText(*biz, "merchant_order_no");
    pending->transType = _ecrText(*biz, "trans_type");
  }
  // Set before sending, so that whatever the socket reports from then on finds its request.
  _pending = pending;

  const QString text = QString::fromStdString(request.dump());
  LogService::info(QStringLiteral("[ECRHub] Sending: ") + text);
  _socket->sendTextMessage(text);

  QPointer<ECRHubWsClient> self(this);
  // A request settled during the send has already fired its latch; waiting then would last the
  // whole reply time limit.
  if (!pending->reply) co_await waitForSignal(pending->latch.get(), &ECRHubLatch::fired, kReplyTimeoutMs);
  // A newer request may have taken the slot meanwhile, so only this request's own entry is
  // cleared.
  if (self && _pending == pending) _pending.reset();
  if (!pending->reply) {
    LogService::error(QStringLiteral("[ECRHub] No reply to request %1 in time").arg(pending->requestId));
    // Both identifiers are kept because a late reply may carry only one. There is one slot, so a
    // newer unconfirmed request overwrites an older one.
    if (self) _givenUp = std::pair<QString, QString>{pending->requestId, pending->merchantOrderNo};
    co_return _unconfirmed(QStringLiteral("Response timeout"));
  }
  if (self && pending->reply->is_object() && pending->reply->value("unconfirmed", false))
    _givenUp = std::pair<QString, QString>{pending->requestId, pending->merchantOrderNo};
  co_return *pending->reply;
}

// The first reply wins: once one is stored, a later call changes nothing.
void ECRHubWsClient::_settle(std::shared_ptr<Pending> pending, Json reply) {
  // By value: the caller may pass _pending itself, which is reset below.
  if (!pending || pending->reply) return;
  // The reply is stored and the slot freed before the latch fires, because the woken coroutine
  // reads the reply and its caller may start another request.
  pending->reply = std::move(reply);
  if (_pending == pending) _pending.reset();
  emit pending->latch->fired();
}

// Sorts a message in a fixed order: unreadable, late answer to the request given up, nobody
// waiting, then a match against the waiting request. The late check comes before the last two,
// which would otherwise drop such an answer.
void ECRHubWsClient::_onMessage(const QString& text) {
  Json message;
  QString parseError;
  try {
    const QByteArray bytes = text.toUtf8();
    message = parseJsonText(bytes.constData(), bytes.constData() + bytes.size());
    // An array or a bare value parses as JSON but has no keys to look up, so it counts as
    // unreadable.
    if (!message.is_object()) parseError = QStringLiteral("not a JSON object");
  } catch (const std::exception& e) {
    parseError = QString::fromUtf8(e.what());
  }
  if (!parseError.isEmpty()) {
    // The terminal answered something unreadable: the waiting request fails now rather than
    // after the reply time-out.
    LogService::error(QStringLiteral("[ECRHub] Failed to parse response: ") + parseError);
    _failPending(QStringLiteral("Failed to parse response: ") + parseError);
    return;
  }
  const QString requestId = _ecrText(message, "request_id");
  QString orderNo;
  QString transType;
  if (const auto biz = message.find("biz_data"); biz != message.end() && biz->is_object()) {
    orderNo = _ecrText(*biz, "merchant_order_no");
    transType = _ecrText(*biz, "trans_type");
  }
  const QString topic = _ecrText(message, "topic");
  const QString named = QStringLiteral("request_id \"%1\", merchant_order_no \"%2\"").arg(requestId, orderNo);

  // A reply to the request given up as unconfirmed: its answer after all.
  if (_givenUp && (_pending == nullptr || (requestId.isEmpty() ? orderNo != _pending->merchantOrderNo
                                                                 : requestId != _pending->requestId))) {
    // With "1000" given up and "1001" waiting, a reply naming "1000" is late, while one naming
    // "1001" never gets here. Without a request id the order number decides, and an empty one
    // matches nothing.
    const bool late = requestId.isEmpty() ? (!orderNo.isEmpty() && orderNo == _givenUp->second)
                                          : requestId == _givenUp->first;
    if (late) {
      LogService::error(QStringLiteral("[ECRHub] A late reply to the request given up (") + named + u')');
      // Copied before the reset below destroys it. Forgetting the request before _late runs keeps
      // a repeated reply from being reported twice.
      const QString merchantOrderNo = _givenUp->second;
      _givenUp.reset();
      // A slot cannot wait, and normalising may have to fetch the signature image, so the work
      // runs as its own task.
      spawn(_late(merchantOrderNo, std::move(message)), this);
      return;
    }
  }
  if (!_pending) {
    LogService::error(QStringLiteral("[ECRHub] Dropped a message no request waits for (") + named + u')');
    return;
  }
  // The request id takes precedence: a reply with another request's id is dropped even if its
  // order number matches.
  bool answers = false;
  if (!requestId.isEmpty()) {
    answers = requestId == _pending->requestId;
  } else if (!orderNo.isEmpty()) {
    answers = orderNo == _pending->merchantOrderNo;
  } else {
    // A reply that names no request (the terminal's documented shape) answers the one request
    // that waits, unless it says it is of another kind.
    answers = (topic.isEmpty() || topic == kTopic) && (transType.isEmpty() || transType == _pending->transType);
  }
  if (!answers) {
    LogService::error(QStringLiteral("[ECRHub] Dropped a message that does not answer request %1 (")
                          .arg(_pending->requestId) +
                      named + u')');
    return;
  }
  _settle(_pending, std::move(message));
}

// Binary content is not examined; the waiting request fails at once instead of running into the
// reply time limit.
void ECRHubWsClient::_onBinary() {
  LogService::error(QStringLiteral("[ECRHub] Failed to parse response: not a text message"));
  _failPending(QStringLiteral("Failed to parse response: not a text message"));
}

void ECRHubWsClient::_onError(const QString& error, bool closed) {
  // Cleared for every error, so the next sale or refund opens a new socket.
  _connected = false;
  if (closed) {
    _onClosed();
    return;
  }
  LogService::error(QStringLiteral("[ECRHub] WebSocket error: ") + error);
  _losePending(QStringLiteral("WebSocket error: ") + error);
}

void ECRHubWsClient::_onClosed() {
  // A close can be announced twice, as an error and as a disconnect. The second call finds nothing
  // waiting and the flag down, so it neither logs nor settles.
  if (_pending || _connected) LogService::info(QStringLiteral("[ECRHub] WebSocket closed"));
  _connected = false;
  _losePending(QStringLiteral("WebSocket connection closed"));
}

void ECRHubWsClient::_failPending(const QString& message) {
  if (_pending) _settle(_pending, _failure(message));
}

// Unlike _failPending, marks the outcome as unknown, which pay reports as not confirmed instead of
// failed.
void ECRHubWsClient::_losePending(const QString& message) {
  if (_pending) _settle(_pending, _unconfirmed(message));
}

Json ECRHubWsClient::_unconfirmed(const QString& message) {
  // Builds on the failure form, so code that ignores the mark still sees code "500" and not an
  // approval.
  Json out = _failure(message);
  out["unconfirmed"] = true;
  return out;
}

// Takes its arguments by value because _onMessage returns while this may still be waiting for the
// image.
QCoro::Task<> ECRHubWsClient::_late(QString merchantOrderNo, Json raw) {
  QPointer<ECRHubWsClient> self(this);
  const Json normalized = co_await _normalizeResponse(std::move(raw));
  // Calling an empty std::function would throw, so a client without a callback drops the late
  // answer here.
  if (self && lateReply) lateReply(merchantOrderNo, normalized);
}

QCoro::Task<Json> ECRHubWsClient::_normalizeResponse(Json raw) {
  Json out = Json::object();
  const QString code = _ecrText(raw, "response_code");
  // Success is "0" on the wire and "000" for callers; any other code, even an empty one, passes
  // unchanged and counts as refused.
  out["resultCode"] = code == u"0" ? std::string("000") : code.toStdString();
  out["resultTxt"] = _ecrText(raw, "response_msg").toStdString();
  // Carried over because pay sees only the normalised form.
  if (const auto unconfirmed = raw.find("unconfirmed"); unconfirmed != raw.end() && unconfirmed->is_boolean())
    out["unconfirmed"] = unconfirmed->get<bool>();
  const auto biz = raw.find("biz_data");
  // Refusals, and approvals without "biz_data", end here with code and text only; CodepayService
  // then falls back to the requested amounts.
  if (out["resultCode"] != "000" || biz == raw.end() || !biz->is_object()) co_return out;

  QString signatureUrl;
  // Stays false if a field cannot be read. With a "tip_amount" of "abc", the transaction number
  // and card fields already set remain, the amounts are absent and no image is fetched, but the
  // code is still "000", so the approval stands.
  bool complete = false;
  try {
    out["transactionNumber"] = _ecrText(*biz, "trans_no").toStdString();
    out["authCode"] = _ecrText(*biz, "auth_code").toStdString();
    const QString card = _ecrText(*biz, "card_no");
    // Keeps the last four characters; a shorter text stays whole.
    out["cardNum"] = (card.size() < 4 ? card : card.right(4)).toStdString();
    out["cardType"] = _ecrText(*biz, "pay_method_id").toStdString();
    out["ecrRefNum"] = _ecrText(*biz, "trans_no").toStdString();
    const double tip = _amount(*biz, "tip_amount");
    // "order_amount" excludes the tip: "20.00" and "3.00" give a total of 23.
    out["totalAmount"] = _amount(*biz, "order_amount") + tip;
    out["tipAmount"] = tip;
    out["merchantNo"] = _ecrText(*biz, "merchant_no").toStdString();
    signatureUrl = _ecrText(*biz, "signature_url");
    complete = true;
  } catch (const std::exception& e) {
    LogService::error(QStringLiteral("[ECRHub] Failed to parse biz_data: ") + QString::fromUtf8(e.what()));
  }
  if (complete && !signatureUrl.isEmpty()) {
    QPointer<ECRHubWsClient> self(this);
    const std::optional<QString> image = co_await _fetchImageAsBase64(signatureUrl);
    if (!self) co_return out;
    // A failed fetch leaves a JSON null, which CodepayService reads as no signature, so a missing
    // image does not undo the payment.
    out["signature"] = image ? Json(image->toStdString()) : Json();
  }
  co_return out;
}

QCoro::Task<std::optional<QString>> ECRHubWsClient::_fetchImageAsBase64(QString url) {
  const QUrl parsed(url, QUrl::StrictMode);
  const QString scheme = parsed.scheme();
  // The reply supplies this URL, so it is followed only to the host the client is connected to.
  // After a disconnect _address is empty and nothing is fetched.
  if (!parsed.isValid() || (scheme != u"http" && scheme != u"https") || !_address ||
      !_sameHost(parsed.host(), *_address) || !parsed.userInfo().isEmpty()) {
    LogService::error(QStringLiteral("[ECRHub] Signature fetch error: the image is not on the terminal's address"));
    co_return std::nullopt;
  }
  QString origin = scheme + QStringLiteral("://") + _hostPart(parsed.host());
  // QUrl gives -1 when the URL names no port; the scheme's default then applies.
  if (parsed.port() > 0) origin += u':' + QString::number(parsed.port());
  // The encoded form is kept, so escaped characters reach the terminal as escapes.
  QString path = parsed.path(QUrl::FullyEncoded);
  if (path.isEmpty()) path = QStringLiteral("/");
  if (parsed.hasQuery()) path += u'?' + parsed.query(QUrl::FullyEncoded);
  try {
    const auto client = HttpClient::create(
        HttpOptions{.storeServerHeaders = false, .acceptance = StatusRule::successOnly, .baseUrl = origin});
    HttpRequest request = HttpRequest::make("GET", path);
    request.timeouts(0, kSignatureTimeoutMs);
    const HttpResponse response = co_await client->send(std::move(request));
    // Only 200 counts as an image; any other status that send lets through gives none.
    if (response.status != 200) {
      LogService::error(QStringLiteral("[ECRHub] Signature fetch failed: HTTP %1").arg(response.status));
      co_return std::nullopt;
    }
    // Base64 is plain ASCII, so the Latin-1 conversion loses nothing.
    co_return QString::fromLatin1(response.body.toBase64());
  } catch (const HttpError& e) {
    // HTTP errors end here as a missing image, so they do not reach the payment that is being
    // normalised.
    if (e.kind() == HttpError::Kind::status)
      LogService::error(QStringLiteral("[ECRHub] Signature fetch failed: HTTP %1").arg(e.status()));
    else
      LogService::error(QStringLiteral("[ECRHub] Signature fetch error: ") + e.message());
    co_return std::nullopt;
  }
}
