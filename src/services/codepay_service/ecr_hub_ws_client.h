#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <functional>
#include <optional>
#include <utility>

#include "utils/json.h"

class QWebSocket;

// Fires once when something a waiting step needs has happened.
class ECRHubLatch : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
 signals:
  void fired();
};

// The web-socket link to a CodePay terminal on the local network ("ws://<ip>:35779"): one JSON
// request frame per sale or refund, one JSON reply. The connection stays open between
// transactions and is reused while the terminal address stays the same.
//
// A reply fulfils only the request it answers: its "request_id", or else its
// "biz_data"."merchant_order_no", must be the waiting request's. A reply that names neither
// (the shape the terminal documents) answers the waiting request, unless its "topic" or its
// "trans_type" is another kind's. A reply naming another request (a late reply to a request
// that already timed out, a reply to an earlier request) and any message while nothing waits
// is logged without its content and dropped. A message that does not read as a JSON object
// fails the waiting request with "Failed to parse response: " and the reason. One request is
// served at a time.
//
// A request that was sent and then got no reply in time, or whose connection closed or failed
// before the reply, ends with "unconfirmed": true in its answer: the terminal may have carried
// it out. The last such request is remembered; a reply to it that comes later is normalised
// and given to lateReply (and is still never another request's answer).
//
// Time limits on the Clock: 10 s to open the socket, 120 s for the terminal's reply, 15 s for
// the signature image, which is fetched only from the terminal's own address.
class ECRHubWsClient : public QObject {
  Q_OBJECT
 public:
  static constexpr int kPort = 35779;
  static constexpr qint64 kConnectTimeoutMs = 10000;
  static constexpr qint64 kReplyTimeoutMs = 120000;
  static constexpr qint64 kSignatureTimeoutMs = 15000;
  static inline const QString kTopic = QStringLiteral("ecrhub.pay.order");

  explicit ECRHubWsClient(QObject* parent = nullptr);
  ~ECRHubWsClient() override;

  // The normalised reply of a sale ("trans_type" "1") or refund ("3"); see _normalizeResponse.
  QCoro::Task<Json> sale(QString merchantOrderNo, QString terminalIp, bool onScreenSignature, bool onScreenTip,
                         QString amount, QString tipAmount);
  QCoro::Task<Json> refund(QString merchantOrderNo, QString terminalIp, bool onScreenSignature, QString amount);

  bool isConnected() const { return _connected; }

  // The normalised reply (see _normalizeResponse) to a request given up as unconfirmed, with the
  // merchant order number it was sent under.
  std::function<void(const QString& merchantOrderNo, const Json& normalized)> lateReply;
  std::optional<QString> connectedAddress() const { return _address; }

  // --- steps (public for the tests) ---
  QCoro::Task<bool> _connect(QString terminalIp);
  void _disconnect();
  // The request frame; "request_id" grows with every frame even within one millisecond.
  Json _buildRequest(const QString& merchantOrderNo, bool onScreenSignature, const QString& amount,
                     const QString& transType, std::optional<QString> tipAmount = std::nullopt,
                     bool onScreenTip = false);
  // The raw reply to the frame, or {"response_code": "500", "response_msg": why}.
  QCoro::Task<Json> _sendRequest(Json request);
  // {"resultCode": "000" or the code, "resultTxt", and on success transactionNumber, authCode,
  // cardNum (last four), cardType, ecrRefNum, totalAmount, tipAmount, merchantNo, signature}.
  QCoro::Task<Json> _normalizeResponse(Json raw);
  // The Base64 text of the image at `url`, or nullopt (not the terminal's address, refused,
  // unreachable, or too slow).
  QCoro::Task<std::optional<QString>> _fetchImageAsBase64(QString url);

 private:
  struct Pending {
    QString requestId;
    QString merchantOrderNo;
    QString transType;
    std::optional<Json> reply;
    std::unique_ptr<ECRHubLatch> latch = std::make_unique<ECRHubLatch>();
  };

  void _onMessage(const QString& text);
  void _onBinary();
  void _onError(const QString& error, bool closed);
  void _onClosed();
  void _failPending(const QString& message);
  // The waiting request's outcome is unknown (its connection went after it was sent).
  void _losePending(const QString& message);
  QCoro::Task<> _late(QString merchantOrderNo, Json raw);
  static Json _unconfirmed(const QString& message);
  void _settle(std::shared_ptr<Pending> pending, Json reply);
  static Json _failure(const QString& message);

  QWebSocket* _socket = nullptr;  // owned; deleted later when replaced
  bool _connected = false;
  std::optional<QString> _address;
  std::shared_ptr<Pending> _pending;
  // The last request given up as unconfirmed: its request id and merchant order number.
  std::optional<std::pair<QString, QString>> _givenUp;
  qint64 _lastRequestId = 0;
};
