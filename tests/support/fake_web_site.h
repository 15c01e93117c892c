#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// A web site for the embedded web view: plain HTTP on a loopback address (127.0.0.N) and a free
// port. It serves pages by path (a path ending in "*" serves every path that begins with the
// part before it; the latest page given wins) and redirects; every other path is a 404. Each
// request's path is kept as it was sent, percent-encoding and all.
class FakeWebSite {
 public:
  explicit FakeWebSite(const QString& host = QStringLiteral("127.0.0.1"));
  ~FakeWebSite();
  FakeWebSite(const FakeWebSite&) = delete;
  FakeWebSite& operator=(const FakeWebSite&) = delete;

  int port() const;
  QString origin() const;  // "http://127.0.0.N:port"

  void page(const QString& path, const QByteArray& html);
  void redirect(const QString& path, const QString& to);

  QList<QString> paths() const;
  // Runs the Qt event loop until `path` was asked for; false on timeout.
  bool waitForPath(const QString& path, int timeoutMs = 15000) const;

 private:
  struct State;
  std::shared_ptr<State> _state;
};
