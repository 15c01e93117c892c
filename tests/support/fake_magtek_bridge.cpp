/*
 * Serves scripted HTTP replies from a server on its own thread while the test scripts and inspects
 * it from another. Each request is recorded and matched to a reply under one mutex; the reply's
 * delay is then waited out and the reply written. The constructor returns only once the server is
 * running, so a test can connect straight away. The destructor wakes delayed replies before it
 * stops the server and joins the thread.
 */
#include "support/fake_magtek_bridge.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <httplib.h>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "support/fake_http_exchange.h"

struct FakeMagtekBridge::State {
  struct Route {
    QByteArray method;
    QString path;
    // The path is compared as sent, not decoded and without its query: "/a?x=1" matches a route
    // for "/a".
    bool matches(const FakeRequest& r) const { return r.method == method && r.path == path; }
  };

  mutable std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  httplib::Server server;
  std::thread thread;
  QList<FakeRequest> received;
  std::deque<std::pair<Route, FakeReply>> once;
  QList<std::pair<Route, FakeReply>> standing;

  FakeReply answer(const FakeRequest& r) {
    // Recording and choosing share one lock, so a test that sees a request in requests() knows its
    // one-time reply is already used up.
    std::lock_guard guard(mutex);
    received.append(r);
    for (auto it = once.begin(); it != once.end(); ++it) {
      if (it->first.matches(r)) {
        FakeReply reply = it->second;
        once.erase(it);
        return reply;
      }
    }
    // Searched from the newest back, so a later reply() for the same route overrides an earlier
    // one.
    for (auto it = standing.rbegin(); it != standing.rend(); ++it) {
      if (it->first.matches(r)) return it->second;
    }
    return FakeReply::text(QStringLiteral("No reply scripted"), 404);
  }
};

FakeMagtekBridge::FakeMagtekBridge() : _state(std::make_shared<State>()) {
  State& s = *_state;
  bindExclusively(s.server);
  s.server.set_keep_alive_max_count(1);
  auto handler = [&s](const httplib::Request& req, httplib::Response& res) {
    const FakeReply reply = s.answer(toFakeRequest(req, kPort));
    if (reply.delayMs > 0) {
      std::unique_lock guard(s.mutex);
      // The wait releases the mutex, so other requests and the test's own calls go on during the
      // delay; `stopping` cuts it short.
      s.wake.wait_for(guard, std::chrono::milliseconds(reply.delayMs), [&s] { return s.stopping; });
    }
    writeFakeReply(reply, res);
  };
  s.server.Get(".*", handler);
  s.server.Post(".*", handler);
  // The bridge has one address, the device's own port, so test programs that run at once take it
  // in turn: another one's bridge is waited for (each holds it for seconds).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  while (!s.server.bind_to_port("127.0.0.1", kPort)) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("127.0.0.1:5100 stays taken");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The port is already bound on the caller's thread, where a failure can be thrown to the test;
  // this thread only serves.
  s.thread = std::thread([&s] { s.server.listen_after_bind(); });
  while (!s.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeMagtekBridge::~FakeMagtekBridge() {
  State& s = *_state;
  {
    // Set under the mutex, so a handler about to wait cannot miss the wake-up.
    std::lock_guard guard(s.mutex);
    s.stopping = true;
  }
  s.wake.notify_all();
  s.server.stop();
  if (s.thread.joinable()) s.thread.join();
}

void FakeMagtekBridge::reply(const QByteArray& method, const QString& path, FakeReply reply) {
  std::lock_guard guard(_state->mutex);
  _state->standing.append({{method, path}, reply});
}

void FakeMagtekBridge::replyOnce(const QByteArray& method, const QString& path, FakeReply reply) {
  std::lock_guard guard(_state->mutex);
  _state->once.push_back({{method, path}, reply});
}

QList<FakeRequest> FakeMagtekBridge::requests() const {
  std::lock_guard guard(_state->mutex);
  return _state->received;
}

void FakeMagtekBridge::clearRequests() {
  std::lock_guard guard(_state->mutex);
  _state->received.clear();
}

bool FakeMagtekBridge::waitForRequests(int count, int timeoutMs) const {
  QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired()) {
    if (requests().size() >= count) return true;
    // Lets a client living on this thread send its request; without it the wait could block what
    // it waits for.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return requests().size() >= count;
}
