#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "utils/json.h"

// One request as the fake store server received it.
struct FakeRequest {
  QByteArray method;
  QString path;         // as sent, percent-encoding kept
  QString decodedPath;  // percent-decoded
  QByteArray rawQuery;  // everything after "?", as sent
  QList<std::pair<QByteArray, QByteArray>> headers;  // names in lower case
  QByteArray body;
  int port = 0;

  bool hasHeader(const QByteArray& name) const;
  QByteArray header(const QByteArray& name) const;  // the first value; empty when none
  int headerCount(const QByteArray& name) const;
  Json json() const;  // the body parsed; throws when it is not JSON
  // The query decoded ("+" as space); a bare key has no value.
  QList<std::pair<QString, std::optional<QString>>> queryItems() const;
  bool hasQueryKey(const QString& key) const;
  // The value of the first `key`; nullopt when the key is missing or bare.
  std::optional<QString> query(const QString& key) const;
};

// A scripted reply.
struct FakeReply {
  int status = 200;
  QByteArray body;
  QByteArray contentType = "application/json";
  int delayMs = 0;    // waits this long before answering
  bool drop = false;  // closes the connection without answering
  // Sends the body in this many pieces, `trickleIntervalMs` apart (a slow link); 0: at once.
  int trickleParts = 0;
  int trickleIntervalMs = 0;

  static FakeReply json(const Json& body, int status = 200);
  static FakeReply text(const QString& body, int status = 200, QByteArray contentType = "text/plain");
  static FakeReply empty(int status);
  static FakeReply dropped();
  FakeReply& after(int ms) {
    delayMs = ms;
    return *this;
  }
  FakeReply& trickled(int parts, int intervalMs) {
    trickleParts = parts;
    trickleIntervalMs = intervalMs;
    return *this;
  }
};

// The store server for tests. It binds its own loopback address 127.0.0.N on the store
// server's ports (5000 for the API, 5001 for the relay), records every request and answers
// from scripts. Tests reach it only through the stored "serverIp" (storeAsServerIp).
//
// How a request is answered, first match wins:
//  1. a one-time reply queued for its method and path (replyOnce), oldest first;
//  2. the standing reply or handler for its method and path (reply, handle), latest first;
//  3. an order handler (onLockedOrder): runs on the order that the request's "pos_id" holds
//     locked and answers with that order, or 400 "You have no permission for this order"
//     when that terminal holds no lock;
//  4. the built-in order resource on port 5000: GET /api/order (the locked order, 404 when
//     none), GET /api/order/<id>, GET /api/order/lock/<id> (one lock per "pos_id"; another
//     terminal's lock answers 400 "You have no permission for this order"),
//     GET /api/order/unlock, POST /api/order (a new open order from the query, locked);
//  5. otherwise 404 with a text naming the request.
// A path ending in "*" matches every path that begins with the part before it; port 0 means
// either port.
class FakeStoreServer {
 public:
  static constexpr int kApiPort = 5000;
  static constexpr int kRelayPort = 5001;
  static inline const QString kNoPermission = QStringLiteral("You have no permission for this order");

  using Handler = std::function<FakeReply(const FakeRequest&)>;
  // Changes `order` in place; gives a reply to send instead of the changed order, or nullopt.
  // Runs under the server's lock: it must not call the server's own accessors.
  using OrderHandler = std::function<std::optional<FakeReply>(Json& order, const FakeRequest&)>;

  FakeStoreServer();
  ~FakeStoreServer();
  FakeStoreServer(const FakeStoreServer&) = delete;
  FakeStoreServer& operator=(const FakeStoreServer&) = delete;

  QString host() const;  // "127.0.0.N"
  // Stores host() as the preference "serverIp".
  void storeAsServerIp() const;

  // --- scripts ---
  void reply(const QByteArray& method, const QString& path, FakeReply reply, int port = 0);
  void replyOnce(const QByteArray& method, const QString& path, FakeReply reply, int port = 0);
  void handle(const QByteArray& method, const QString& path, Handler handler, int port = 0);
  void onLockedOrder(const QByteArray& method, const QString& path, OrderHandler handler);
  void clearScripts();

  // --- orders and locks ---
  void putOrder(const Json& order);  // by its "id"
  std::optional<Json> order(const QString& id) const;
  void lock(const QString& posId, const QString& orderId);
  QString lockedOrderId(const QString& posId) const;  // empty when none
  // A minimal open order the Order record reads.
  static Json newOrder(const QString& id);

  // --- what arrived ---
  QList<FakeRequest> requests() const;
  QList<FakeRequest> requests(const QByteArray& method, const QString& path) const;
  std::optional<FakeRequest> last(const QByteArray& method, const QString& path) const;
  void clearRequests();
  // Runs the Qt event loop until `count` matching requests have arrived; false on timeout.
  bool waitForRequests(const QByteArray& method, const QString& path, int count = 1, int timeoutMs = 5000) const;

 private:
  struct State;
  std::shared_ptr<State> _state;
};
