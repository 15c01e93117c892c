/*
 * Serves scripted pages and redirects from one cpp-httplib server on a port the system picks, and
 * records the path of each GET. The server already runs when the constructor returns and routes
 * are added afterwards, so a request that comes before its route gets a 404. Routes and paths are
 * shared between the server's threads and the test under one lock.
 */
#include "support/fake_web_site.h"

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "support/fake_http_exchange.h"
#include "support/wait_for.h"

namespace {
struct _WebSiteRoute {
  QString path;
  QByteArray html;
  // When not empty, the route redirects and its html is ignored.
  QString redirectTo;
};
}  // namespace

struct FakeWebSite::State {
  QString host;
  int port = 0;
  httplib::Server server;
  std::thread thread;
  mutable std::mutex lock;
  QList<_WebSiteRoute> routes;
  QList<QString> paths;
};

FakeWebSite::FakeWebSite(const QString& host) : _state(std::make_shared<State>()) {
  _state->host = host;
  // A plain pointer: a shared_ptr captured in the server's handler would make the State keep
  // itself alive.
  State* s = _state.get();
  s->server.Get(".*", [s](const httplib::Request& req, httplib::Response& res) {
    const QByteArray target = QByteArray::fromStdString(req.target);
    const qsizetype q = target.indexOf('?');
    // `/a?x=1` is recorded and matched as `/a`, with any percent-encoding kept.
    const QString path = QString::fromUtf8(q < 0 ? target : target.left(q));
    std::lock_guard guard(s->lock);
    s->paths.append(path);
    // Newest first, so adding a path again overrides the earlier route. The signed index lets the
    // loop end when there are no routes.
    for (qsizetype i = s->routes.size() - 1; i >= 0; --i) {
      const _WebSiteRoute& route = s->routes[i];
      const bool match = route.path.endsWith('*') ? path.startsWith(route.path.chopped(1)) : path == route.path;
      if (!match) continue;
      if (!route.redirectTo.isEmpty()) {
        res.set_redirect(route.redirectTo.toStdString());
        return;
      }
      setUncompressedContent(res, route.html.toStdString(), "text/html; charset=utf-8");
      return;
    }
    res.status = 404;
    setUncompressedContent(res, "no page " + path.toStdString(), "text/plain");
  });
  // One request a connection: the browser keeps idle connections open, and the server's stop
  // would wait out their keep-alive time.
  s->server.set_keep_alive_max_count(1);
  bindExclusively(s->server);
  // Binding before the thread starts means the port is known by the time origin() can be called.
  s->port = s->server.bind_to_any_port(host.toStdString());
  s->thread = std::thread([s] { s->server.listen_after_bind(); });
  while (!s->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The thread uses the State through a plain pointer, so it must be joined before the State is
// released.
FakeWebSite::~FakeWebSite() {
  _state->server.stop();
  if (_state->thread.joinable()) _state->thread.join();
}

int FakeWebSite::port() const { return _state->port; }

QString FakeWebSite::origin() const { return QStringLiteral("http://%1:%2").arg(_state->host).arg(_state->port); }

void FakeWebSite::page(const QString& path, const QByteArray& html) {
  std::lock_guard guard(_state->lock);
  _state->routes.append({path, html, {}});
}

void FakeWebSite::redirect(const QString& path, const QString& to) {
  std::lock_guard guard(_state->lock);
  _state->routes.append({path, {}, to});
}

QList<QString> FakeWebSite::paths() const {
  std::lock_guard guard(_state->lock);
  return _state->paths;
}

// paths() locks for each poll only, so the server can record between polls. A path visited earlier
// counts too.
bool FakeWebSite::waitForPath(const QString& path, int timeoutMs) const {
  return waitFor([&] { return paths().contains(path); }, timeoutMs);
}
