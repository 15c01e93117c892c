/*
 * Runs one cpp-httplib server, plain or TLS, on a loopback address that it finds itself, and
 * answers from scripts kept under one mutex. Scripts are not tied to a path: the next request that
 * passes the check takes the next one-time reply, whatever it asks for. Each request is recorded
 * before its reply is chosen, and a delayed reply waits without holding the mutex. A restart puts
 * a new server into the same State, so address, scripts and records survive it.
 */
#include "support/fake_terminal_server.h"

#include "support/fake_http_exchange.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <httplib.h>
#include <mutex>
#include <stdexcept>
#include <thread>

struct FakeTerminalServer::State {
  mutable std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;

  std::string host;
  int port = 0;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;

  Check check;
  std::deque<FakeReply> once;
  Handler standing;
  // `received` and `lines` grow and are cleared together, so the same index in both means the same
  // request.
  QList<FakeRequest> received;
  QList<QByteArray> lines;

  std::unique_ptr<httplib::Server> make(const std::optional<Tls>& tls);
  FakeReply answer(const FakeRequest& r, const QByteArray& line);
  void start();
  void stop();
};

namespace {
// Lets unique_ptr free the BIOs on every way out of make(), its throws included.
struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};

// Whether nobody listens on the address yet: a listener there accepts this connection, a free
// address refuses it. The bind itself is exclusive as well, so two programs that both find an
// address free cannot both listen there.
bool _addressFree(const std::string& host, int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  inet_pton(AF_INET, host.c_str(), &addr.sin_addr);
  // errno is read only when connect has failed, and before close() could change it. A failure
  // other than a refusal counts as taken, so a doubtful address is skipped.
  const bool taken = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 || errno != ECONNREFUSED;
  close(fd);
  return !taken;
}
}  // namespace

// Builds a server that is not bound yet; the constructor and restart() bind it. Throws when the
// PEM data does not read or gives no valid TLS context.
std::unique_ptr<httplib::Server> FakeTerminalServer::State::make(const std::optional<Tls>& tls) {
  std::unique_ptr<httplib::Server> server;
  if (tls) {
    std::unique_ptr<BIO, BioFree> certBio(BIO_new_mem_buf(tls->certPem.constData(), int(tls->certPem.size())));
    std::unique_ptr<BIO, BioFree> keyBio(BIO_new_mem_buf(tls->keyPem.constData(), int(tls->keyPem.size())));
    X509* cert = PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr);
    if (!cert || !key) throw std::runtime_error("the fake terminal's certificate does not read");
    auto ssl = std::make_unique<httplib::SSLServer>(cert, key);
    // The TLS context holds its own references to the certificate and key, so these are released
    // here.
    X509_free(cert);
    EVP_PKEY_free(key);
    if (!ssl->is_valid()) throw std::runtime_error("the fake terminal has no usable TLS context");
    server = std::move(ssl);
  } else {
    server = std::make_unique<httplib::Server>();
  }
  bindExclusively(*server);
  server->set_keep_alive_max_count(1);
  auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    const QByteArray line = QByteArray::fromStdString(req.method + " " + req.target + " " + req.version);
    const FakeReply reply = answer(toFakeRequest(req, port), line);
    if (reply.delayMs > 0) {
      std::unique_lock guard(mutex);
      wake.wait_for(guard, std::chrono::milliseconds(reply.delayMs), [this] { return stopping; });
    }
    if (reply.drop) {
      dropFakeConnection(req);
      return;
    }
    writeFakeReply(reply, res);
  };
  server->Get(".*", handler);
  server->Post(".*", handler);
  return server;
}

// The check runs under the mutex and so must not call this server's accessors, which would lock it
// again. The standing handler runs after the unlock and may call them.
FakeReply FakeTerminalServer::State::answer(const FakeRequest& r, const QByteArray& line) {
  std::unique_lock guard(mutex);
  received.append(r);
  lines.append(line);
  if (check) {
    // A refusal returns before the queue is touched, so a queued one-time reply is kept for the
    // next request that passes.
    if (std::optional<FakeReply> refused = check(r)) return *refused;
  }
  if (!once.empty()) {
    FakeReply reply = once.front();
    once.pop_front();
    return reply;
  }
  if (standing) {
    // Copied because handle() may replace `standing` once the lock is released.
    Handler handler = standing;
    guard.unlock();
    return handler(r);
  }
  return FakeReply::text(QStringLiteral("No reply scripted"), 404);
}

// The server must be bound already. Returning only when it runs also makes a later stop() take
// effect.
void FakeTerminalServer::State::start() {
  thread = std::thread([this] { server->listen_after_bind(); });
  while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Wakes delayed replies before stopping, so the join need not wait out their delays. Once the
// thread is joined, restart() can replace the server.
void FakeTerminalServer::State::stop() {
  {
    std::lock_guard guard(mutex);
    stopping = true;
  }
  wake.notify_all();
  server->stop();
  if (thread.joinable()) thread.join();
}

FakeTerminalServer::FakeTerminalServer(int port, int first, int last, std::optional<Tls> tls, Spill spill)
    : _state(std::make_shared<State>()) {
  State& s = *_state;
  s.port = port;
  const int networks = spill == Spill::further ? 64 : 1;
  for (int k = 0; k < networks && s.host.empty(); ++k) {
    for (int n = first; n <= last && s.host.empty(); ++n) {
      const std::string host = "127.0." + std::to_string(k) + "." + std::to_string(n);
      if (!_addressFree(host, port)) continue;
      auto server = s.make(tls);
      // Another program may take the address between the probe and this bind; the next address is
      // then tried with a new server.
      if (!server->bind_to_port(host, port)) continue;
      s.host = host;
      s.server = std::move(server);
    }
  }
  if (s.host.empty()) throw std::runtime_error("no free loopback address for the fake terminal");
  s.start();
}

FakeTerminalServer::~FakeTerminalServer() { _state->stop(); }

// The old server is fully stopped before the new one is made, as both use the same address. If the
// new certificate does not read, make() throws and nothing is listening any more.
void FakeTerminalServer::restart(Tls tls) {
  State& s = *_state;
  s.stop();
  s.server = s.make(tls);
  {
    std::lock_guard guard(s.mutex);
    // Has to be reset before the new server starts; otherwise its delayed replies would go out
    // without waiting.
    s.stopping = false;
  }
  // The address is ours; a port in TIME_WAIT is taken again (the server sets SO_REUSEADDR).
  for (int attempt = 0; !_addressFree(s.host, s.port) || !s.server->bind_to_port(s.host, s.port); ++attempt) {
    // Attempts 0 to 200 each end in a 10 ms sleep, so it gives up after about two seconds.
    if (attempt > 200) throw std::runtime_error("the fake terminal could not bind its address again");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    s.server = s.make(tls);
  }
  s.start();
}

QString FakeTerminalServer::host() const { return QString::fromStdString(_state->host); }
int FakeTerminalServer::port() const { return _state->port; }

// An empty function removes the check.
void FakeTerminalServer::check(Check check) {
  std::lock_guard guard(_state->mutex);
  _state->check = std::move(check);
}

// Takes no lock here, because handle() does.
void FakeTerminalServer::reply(FakeReply reply) {
  handle([reply](const FakeRequest&) { return reply; });
}

void FakeTerminalServer::replyOnce(FakeReply reply) {
  std::lock_guard guard(_state->mutex);
  _state->once.push_back(std::move(reply));
}

// There is one standing handler: a new one replaces the old, and an empty one brings back the 404.
void FakeTerminalServer::handle(Handler handler) {
  std::lock_guard guard(_state->mutex);
  _state->standing = std::move(handler);
}

QList<FakeRequest> FakeTerminalServer::requests() const {
  std::lock_guard guard(_state->mutex);
  return _state->received;
}

QList<QByteArray> FakeTerminalServer::requestLines() const {
  std::lock_guard guard(_state->mutex);
  return _state->lines;
}

void FakeTerminalServer::clearRequests() {
  std::lock_guard guard(_state->mutex);
  _state->received.clear();
  _state->lines.clear();
}

// Counts once more after the deadline, so a request that came in during the last pause is not
// missed and a timeout of 0 still checks once.
bool FakeTerminalServer::waitForRequests(int count, int timeoutMs) const {
  QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    if (requests().size() >= count) return true;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return requests().size() >= count;
}
