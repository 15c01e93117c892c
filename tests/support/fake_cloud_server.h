#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "support/fake_store_server.h"

// An HTTPS service outside the store (customer cloud, Ostrel, e-receipts) for tests. It binds
// its own loopback address 127.0.0.N on a free port and serves a certificate for that address,
// signed by a throwaway certificate authority made when the server starts. A client reaches it
// only when it trusts caPem().
//
// Requests are recorded as FakeRequest and answered, first match wins, by a one-time reply for
// their method and path (oldest first), then a standing reply or handler (latest first), else
// 404 with a text naming the request. A path ending in "*" matches every path that begins with
// the part before it.
class FakeCloudServer {
 public:
  using Handler = std::function<FakeReply(const FakeRequest&)>;

  FakeCloudServer();
  ~FakeCloudServer();
  FakeCloudServer(const FakeCloudServer&) = delete;
  FakeCloudServer& operator=(const FakeCloudServer&) = delete;

  QString host() const;       // "127.0.0.N"
  int port() const;
  QString authority() const;  // "127.0.0.N:port"
  QString baseUrl() const;    // "https://127.0.0.N:port"
  // The authority's certificate (PEM) that signed the server's.
  QByteArray caPem() const;

  // --- scripts ---
  void reply(const QByteArray& method, const QString& path, FakeReply reply);
  void replyOnce(const QByteArray& method, const QString& path, FakeReply reply);
  void handle(const QByteArray& method, const QString& path, Handler handler);

  // --- what arrived ---
  QList<FakeRequest> requests() const;
  QList<FakeRequest> requests(const QByteArray& method, const QString& path) const;
  void clearRequests();
  // Runs the Qt event loop until `count` requests have arrived; false on timeout.
  bool waitForRequests(int count = 1, int timeoutMs = 5000) const;

  // A certificate authority and a server certificate for `ipAddress` signed by it (PEM).
  struct TestPki {
    QByteArray caPem;
    QByteArray serverCertPem;
    QByteArray serverKeyPem;
  };
  static TestPki makePki(const QString& ipAddress);
  // A self-signed server certificate (PEM) named `commonName` only, as a device that makes its
  // own certificate serves: no authority signed it and it names no address.
  struct SelfSigned {
    QByteArray certPem;
    QByteArray keyPem;
  };
  static SelfSigned makeSelfSigned(const QString& commonName);

 private:
  struct State;
  std::shared_ptr<State> _state;
};
