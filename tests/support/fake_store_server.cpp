/*
 * Runs two cpp-httplib servers, one per port, whose handlers turn each request into a FakeRequest,
 * let State::answer choose a FakeReply and write that back. The test's thread adds scripts and
 * reads records while server threads answer, so scripts, orders, locks and records share one
 * mutex. A request is recorded before its reply is chosen, so seeing it in the record does not
 * mean that the reply has been sent. The constructor returns once both servers run; the destructor
 * first wakes delayed replies, then stops the servers and joins their threads.
 */
#include "support/fake_store_server.h"
#include "support/fake_http_exchange.h"

#include <stdexcept>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QThread>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <httplib.h>
#include <mutex>
#include <thread>

#include "utils/json.h"
#include "utils/sp_utils.h"

// ---------------------------------------------------------------------------
// Requests and replies
// ---------------------------------------------------------------------------

bool FakeRequest::hasHeader(const QByteArray& name) const { return headerCount(name) > 0; }

// The name is lowered because stored names are in lower case, so asking for `Pos_Id` finds
// `pos_id`. An empty result can also mean a header sent with an empty value; hasHeader tells the
// two apart.
QByteArray FakeRequest::header(const QByteArray& name) const {
  const QByteArray key = name.toLower();
  for (const auto& [k, v] : headers)
    if (k == key) return v;
  return {};
}

// Counts repeats that header() hides, since that one stops at the first match.
int FakeRequest::headerCount(const QByteArray& name) const {
  const QByteArray key = name.toLower();
  int n = 0;
  for (const auto& h : headers)
    if (h.first == key) ++n;
  return n;
}

Json FakeRequest::json() const { return Json::parse(body.toStdString()); }

// Splits before decoding, so an encoded `%26` or `%3D` stays inside its key or value.
// `a=1&b&c=x%3Dy+z` gives a with "1", b with nullopt and c with "x=y z". An empty piece, as in
// `a&&b`, becomes an item with an empty key.
QList<std::pair<QString, std::optional<QString>>> FakeRequest::queryItems() const {
  QList<std::pair<QString, std::optional<QString>>> out;
  if (rawQuery.isEmpty()) return out;
  // The plus signs are replaced before percent-decoding; the other way round, an encoded `%2B`
  // would end up as a space instead of a plus.
  auto decode = [](QByteArray part) { return QUrl::fromPercentEncoding(part.replace('+', ' ')); };
  for (const QByteArray& item : rawQuery.split('&')) {
    const qsizetype eq = item.indexOf('=');
    // A bare `b` gives nullopt, while `b=` gives an empty string. Only the first `=` separates, so
    // `a=1=2` has the value `1=2`.
    if (eq < 0) out.append({decode(item), std::nullopt});
    else out.append({decode(item.left(eq)), decode(item.mid(eq + 1))});
  }
  return out;
}

// True for a bare key as well, which query() alone cannot tell from a missing one.
bool FakeRequest::hasQueryKey(const QString& key) const {
  for (const auto& item : queryItems())
    if (item.first == key) return true;
  return false;
}

// The first match decides even when it is bare: `k&k=1` gives nullopt, not "1".
std::optional<QString> FakeRequest::query(const QString& key) const {
  for (const auto& item : queryItems())
    if (item.first == key) return item.second;
  return std::nullopt;
}

FakeReply FakeReply::json(const Json& body, int status) {
  return FakeReply{.status = status, .body = QByteArray::fromStdString(body.dump())};
}

FakeReply FakeReply::text(const QString& body, int status, QByteArray contentType) {
  return FakeReply{.status = status, .body = body.toUtf8(), .contentType = std::move(contentType)};
}

// Clears the default JSON content type, as there is no body to describe.
FakeReply FakeReply::empty(int status) { return FakeReply{.status = status, .contentType = {}}; }

// The handlers test `drop` before they write, so the status and body left at their defaults are
// not sent. A delay set with after() still runs first.
FakeReply FakeReply::dropped() { return FakeReply{.drop = true}; }

// ---------------------------------------------------------------------------
// Server state
// ---------------------------------------------------------------------------

namespace {
struct Route {
  QByteArray method;
  QString path;
  int port = 0;

  bool matches(const FakeRequest& r) const {
    if (method != r.method) return false;
    if (port != 0 && port != r.port) return false;
    return pathMatches(path, r.path);
  }
  static bool pathMatches(const QString& pattern, const QString& path) {
    if (pattern.endsWith(u'*')) return path.startsWith(pattern.chopped(1));
    return pattern == path;
  }
};

struct Once {
  Route route;
  FakeReply reply;
};

struct Standing {
  Route route;
  FakeStoreServer::Handler handler;
};

struct OrderRoute {
  Route route;
  FakeStoreServer::OrderHandler handler;
};

// The caller must have checked the prefix. Decoding is needed because the path keeps its encoding
// while orders are stored under plain ids: `/api/order/lock/a%20b` gives `a b`.
QString _tail(const QString& path, const QString& prefix) {
  return QUrl::fromPercentEncoding(path.mid(prefix.size()).toUtf8());
}

// Tries the address and gives it back, so the answer holds only for that moment; the constructor
// still has to cope with a failing bind_to_port. Failing to get a socket counts as not free.
bool _portFree(const std::string& host, int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  int yes = 1;
  // Without this, old connections in TIME_WAIT could make a recently used address look taken.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  inet_pton(AF_INET, host.c_str(), &addr.sin_addr);
  // On Linux, SO_REUSEADDR lets a bind succeed beside another socket that is bound the same way
  // but not yet listening, so bind and listen together prove more than bind alone.
  const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 && listen(fd, 1) == 0;
  close(fd);
  return ok;
}
}  // namespace

// The mutex guards `stopping` and everything from `received` down to `created`. The host and the
// servers are set before the server threads start and are read without it.
struct FakeStoreServer::State {
  mutable std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;

  std::string host;
  std::unique_ptr<httplib::Server> api;
  std::unique_ptr<httplib::Server> relay;
  std::thread apiThread;
  std::thread relayThread;

  QList<FakeRequest> received;
  std::deque<Once> once;
  QList<Standing> standing;
  QList<OrderRoute> orderRoutes;
  QHash<QString, Json> orders;
  QHash<QString, QString> locks;  // pos_id -> order id
  int created = 0;

  FakeReply answer(const FakeRequest& r);
  FakeReply builtIn(const FakeRequest& r);
  std::unique_ptr<httplib::Server> makeServer(int port);
  Json createOrder(const FakeRequest& r);
};

Json FakeStoreServer::newOrder(const QString& id) {
  return Json{{"id", id.toStdString()},
              {"orderNumber", id.toStdString()},
              {"numOfGuest", 1},
              {"orderType", "to go"},
              {"orderStatus", "open"},
              {"serverName", ""},
              {"terminal", ""},
              {"seatList", Json::array()},
              {"paymentList", Json::array()},
              {"totalAmount", 0.0},
              {"subtotalAmount", 0.0},
              {"balanceAmount", 0.0}};
}

// Overlays the query on newOrder() but stores nothing; builtIn files the order and locks it. A
// missing or bare parameter leaves the default, while `staff=` sets an empty name. Keys that
// newOrder() does not set, such as `tableName`, are then absent rather than empty.
Json FakeStoreServer::State::createOrder(const FakeRequest& r) {
  // The first id is `order-1`. The clear methods leave the counter alone, so generated ids do not
  // repeat within one server.
  const QString id = QStringLiteral("order-%1").arg(++created);
  Json order = newOrder(id);
  auto put = [&](const char* queryKey, const char* orderKey) {
    const std::optional<QString> value = r.query(QString::fromLatin1(queryKey));
    if (value) order[orderKey] = value->toStdString();
  };
  put("order_type", "orderType");
  put("staff", "serverName");
  put("table_name", "tableName");
  put("customer_id", "customerID");
  put("customer_name", "customerName");
  put("customer_phone", "customerPhone");
  put("customer_address", "customerAddress");
  // Stored as a number, so `guests=4` becomes 4 and not "4"; text that does not read as a number
  // becomes 0.
  if (std::optional<QString> guests = r.query("guests")) order["numOfGuest"] = guests->toLongLong();
  if (std::optional<QString> fee = r.query("delivery_fee")) order["deliveryFee"] = fee->toDouble();
  return order;
}

// Runs under the mutex.
FakeReply FakeStoreServer::State::builtIn(const FakeRequest& r) {
  // The order resource exists on the API port alone; on the relay port, a request that no script
  // matched ends here.
  if (r.port != kApiPort) return FakeReply::text(QStringLiteral("No reply scripted for %1 %2").arg(QString::fromLatin1(r.method), r.path), 404);
  // Requests without this header get an empty key and so share one lock entry.
  const QString pos = QString::fromUtf8(r.header("pos_id"));
  const QString root = QStringLiteral("/api/order");

  // Walks backwards, so a later registration overrides an earlier one for the same path. The first
  // match settles the reply even when the terminal holds no lock: neither an older route nor the
  // built-in resource is tried after it.
  for (auto it = orderRoutes.rbegin(); it != orderRoutes.rend(); ++it) {
    if (!it->route.matches(r)) continue;
    const QString id = locks.value(pos);
    if (id.isEmpty() || !orders.contains(id)) return FakeReply::text(kNoPermission, 400);
    // A reference into the stored orders, so the handler's changes persist even when it returns a
    // reply of its own.
    Json& order = orders[id];
    if (std::optional<FakeReply> custom = it->handler(order, r)) return *custom;
    return FakeReply::json(order);
  }

  if (r.method == "GET" && r.path == root) {
    const QString id = locks.value(pos);
    if (id.isEmpty() || !orders.contains(id)) return FakeReply::text(QStringLiteral("No order is locked"), 404);
    return FakeReply::json(orders[id]);
  }
  // Unlocking without a lock also answers 200, as removing a missing key does nothing.
  if (r.method == "GET" && r.path == root + "/unlock") {
    locks.remove(pos);
    return FakeReply::empty(200);
  }
  if (r.method == "GET" && r.path.startsWith(root + "/lock/")) {
    const QString id = _tail(r.path, root + "/lock/");
    if (!orders.contains(id)) return FakeReply::text(QStringLiteral("Order not found"), 404);
    // Only another terminal's entry refuses; a terminal may lock again the order it already holds.
    for (auto it = locks.cbegin(); it != locks.cend(); ++it)
      if (it.value() == id && it.key() != pos) return FakeReply::text(kNoPermission, 400);
    // Each terminal has one entry, so locking a second order releases its first.
    locks[pos] = id;
    return FakeReply::json(orders[id]);
  }
  // Creating also moves the terminal's lock to the new order, so a following GET of `/api/order`
  // returns it.
  if (r.method == "POST" && r.path == root) {
    const Json order = createOrder(r);
    const QString id = QString::fromStdString(order["id"].get<std::string>());
    orders[id] = order;
    locks[pos] = id;
    return FakeReply::json(order);
  }
  // Must come after the unlock and lock branches, whose paths share this prefix; otherwise
  // `unlock` would be looked up as an order id. An unknown id falls through to the 404 below.
  if (r.method == "GET" && r.path.startsWith(root + "/")) {
    const QString id = _tail(r.path, root + "/");
    if (orders.contains(id)) return FakeReply::json(orders[id]);
  }
  return FakeReply::text(QStringLiteral("No reply scripted for %1 %2").arg(QString::fromLatin1(r.method), r.path), 404);
}

// Recording and choosing happen under one lock, so two requests arriving together cannot both take
// the same one-time reply.
FakeReply FakeStoreServer::State::answer(const FakeRequest& r) {
  std::unique_lock guard(mutex);
  received.append(r);
  for (auto it = once.begin(); it != once.end(); ++it) {
    if (it->route.matches(r)) {
      // Copied out first, because erase destroys the queued element.
      FakeReply reply = it->reply;
      once.erase(it);
      return reply;
    }
  }
  for (auto it = standing.rbegin(); it != standing.rend(); ++it) {
    if (it->route.matches(r)) {
      // Copied because, once the lock is released, another thread may clear or extend `standing`
      // and invalidate the iterator.
      Handler handler = it->handler;
      guard.unlock();  // handlers may use the server's own accessors
      return handler(r);
    }
  }
  return builtIn(r);
}

// Returns a server that is not bound yet. Its handler keeps a plain pointer to this State, so the
// State must outlive the server, and the captured port tells which of the two servers took the
// request.
std::unique_ptr<httplib::Server> FakeStoreServer::State::makeServer(int port) {
  auto server = std::make_unique<httplib::Server>();
  bindExclusively(*server);
  // One request per connection: a stopping server never waits for idle keep-alive connections.
  server->set_keep_alive_max_count(1);
  auto handler = [this, port](const httplib::Request& req, httplib::Response& res) {
    const FakeReply reply = answer(toFakeRequest(req, port));
    if (reply.delayMs > 0) {
      // The wait releases the mutex while it sleeps, so a delayed reply blocks neither other
      // requests nor the test's accessors. When `stopping` is already set it returns at once.
      std::unique_lock guard(mutex);
      wake.wait_for(guard, std::chrono::milliseconds(reply.delayMs), [this] { return stopping; });
    }
    if (reply.drop) {
      dropFakeConnection(req);
      return;
    }
    writeFakeReply(reply, res);
  };
  // The patterns accept every path, so unscripted requests with these methods are recorded as well
  // and get the 404 text that names them.
  server->Get(".*", handler);
  server->Post(".*", handler);
  server->Put(".*", handler);
  server->Patch(".*", handler);
  server->Delete(".*", handler);
  return server;
}

namespace {
void _waitUntilRunning(const httplib::Server& server) {
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
}  // namespace

// ---------------------------------------------------------------------------
// Life
// ---------------------------------------------------------------------------

FakeStoreServer::FakeStoreServer() : _state(std::make_shared<State>()) {
  State& s = *_state;
  // Several test programs run at once: take the first loopback address whose ports are free.
  const int start = int((QCoreApplication::applicationPid() * 37 + QDateTime::currentMSecsSinceEpoch()) % 250);
  for (int i = 0; i < 250 && s.host.empty(); ++i) {
    const std::string host = "127.0.0." + std::to_string(2 + (start + i) % 250);
    if (!_portFree(host, kApiPort) || !_portFree(host, kRelayPort)) continue;
    auto api = s.makeServer(kApiPort);
    auto relay = s.makeServer(kRelayPort);
    if (!api->bind_to_port(host, kApiPort)) continue;
    if (!relay->bind_to_port(host, kRelayPort)) {
      // Lost a race for the relay port: release the API port before trying the next address.
      std::thread t([&] { api->listen_after_bind(); });
      // httplib's stop() acts on a running server, so listening must have begun before it is
      // called.
      _waitUntilRunning(*api);
      api->stop();
      t.join();
      continue;
    }
    // Set only when both ports are bound. A non-empty host ends the loop, and an empty one
    // afterwards means that no address was found.
    s.host = host;
    s.api = std::move(api);
    s.relay = std::move(relay);
  }
  if (s.host.empty()) throw std::runtime_error("no free loopback address for the fake store server");
  s.apiThread = std::thread([&s] { s.api->listen_after_bind(); });
  s.relayThread = std::thread([&s] { s.relay->listen_after_bind(); });
  _waitUntilRunning(*s.api);
  _waitUntilRunning(*s.relay);
}

// `stopping` is set under the mutex so that a reply about to wait cannot miss it. Without the
// wake-up, the joins would last until the longest delay had run out.
FakeStoreServer::~FakeStoreServer() {
  State& s = *_state;
  {
    std::lock_guard guard(s.mutex);
    s.stopping = true;
  }
  s.wake.notify_all();
  s.api->stop();
  s.relay->stop();
  if (s.apiThread.joinable()) s.apiThread.join();
  if (s.relayThread.joinable()) s.relayThread.join();
}

QString FakeStoreServer::host() const { return QString::fromStdString(_state->host); }

void FakeStoreServer::storeAsServerIp() const {
  SpUtil::getInstance();
  if (!SpUtil::putString(QStringLiteral("serverIp"), host())) throw std::runtime_error("serverIp not stored");
}

// ---------------------------------------------------------------------------
// Scripts, orders, records
// ---------------------------------------------------------------------------

void FakeStoreServer::reply(const QByteArray& method, const QString& path, FakeReply reply, int port) {
  // A fixed reply is a handler that returns a copy, so reply() and handle() share one list and the
  // later call wins, whichever it was.
  handle(method, path, [reply](const FakeRequest&) { return reply; }, port);
}

// With two replies queued for one route, the first two requests take them in order and the third
// falls through to the standing scripts.
void FakeStoreServer::replyOnce(const QByteArray& method, const QString& path, FakeReply reply, int port) {
  std::lock_guard guard(_state->mutex);
  _state->once.push_back({Route{method, path, port}, std::move(reply)});
}

void FakeStoreServer::handle(const QByteArray& method, const QString& path, Handler handler, int port) {
  std::lock_guard guard(_state->mutex);
  _state->standing.append({Route{method, path, port}, std::move(handler)});
}

void FakeStoreServer::onLockedOrder(const QByteArray& method, const QString& path, OrderHandler handler) {
  std::lock_guard guard(_state->mutex);
  _state->orderRoutes.append({Route{method, path, kApiPort}, std::move(handler)});
}

// Orders, locks and recorded requests stay.
void FakeStoreServer::clearScripts() {
  std::lock_guard guard(_state->mutex);
  _state->once.clear();
  _state->standing.clear();
  _state->orderRoutes.clear();
}

// Replaces an order with the same id. Throws when "id" is missing or not a string.
void FakeStoreServer::putOrder(const Json& order) {
  std::lock_guard guard(_state->mutex);
  _state->orders[QString::fromStdString(order.at("id").get<std::string>())] = order;
}

// Returns a copy, so later changes on the server do not show in it.
std::optional<Json> FakeStoreServer::order(const QString& id) const {
  std::lock_guard guard(_state->mutex);
  if (!_state->orders.contains(id)) return std::nullopt;
  return _state->orders.value(id);
}

// Does not check that the order exists or that another terminal holds it. builtIn treats a lock on
// an unknown order as no lock.
void FakeStoreServer::lock(const QString& posId, const QString& orderId) {
  std::lock_guard guard(_state->mutex);
  _state->locks[posId] = orderId;
}

QString FakeStoreServer::lockedOrderId(const QString& posId) const {
  std::lock_guard guard(_state->mutex);
  return _state->locks.value(posId);
}

QList<FakeRequest> FakeStoreServer::requests() const {
  std::lock_guard guard(_state->mutex);
  return _state->received;
}

// Filters a copy without holding the mutex. requests() takes the mutex itself, and as it is not
// recursive, it must not be held here.
QList<FakeRequest> FakeStoreServer::requests(const QByteArray& method, const QString& path) const {
  QList<FakeRequest> out;
  for (const FakeRequest& r : requests())
    if (r.method == method && Route::pathMatches(path, r.path)) out.append(r);
  return out;
}

std::optional<FakeRequest> FakeStoreServer::last(const QByteArray& method, const QString& path) const {
  const QList<FakeRequest> found = requests(method, path);
  if (found.isEmpty()) return std::nullopt;
  return found.last();
}

void FakeStoreServer::clearRequests() {
  std::lock_guard guard(_state->mutex);
  _state->received.clear();
}

// Counts everything since the last clearRequests(), so earlier matches can satisfy it at once.
// Events are processed between checks because a client living in this thread could not send its
// request otherwise.
bool FakeStoreServer::waitForRequests(const QByteArray& method, const QString& path, int count, int timeoutMs) const {
  QDeadlineTimer deadline(timeoutMs);
  while (requests(method, path).size() < count) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return true;
}
