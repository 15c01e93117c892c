#pragma once

#include <QList>
#include <memory>

#include "support/fake_store_server.h"

// The local MagTek bridge for tests, on its fixed address 127.0.0.1:5100 (the address the
// terminal program uses, "localhost:5100"). Only one test at a time may hold that port: tests
// that use this fake carry the name prefix "MagtekBridgePort", which gives them a CTest
// resource lock. Requests are recorded; each is answered by the oldest one-time reply, else
// the standing reply, else 404.
class FakeMagtekBridge {
 public:
  static constexpr int kPort = 5100;

  FakeMagtekBridge();  // waits while another test program holds the port; throws when it stays taken
  ~FakeMagtekBridge();
  FakeMagtekBridge(const FakeMagtekBridge&) = delete;
  FakeMagtekBridge& operator=(const FakeMagtekBridge&) = delete;

  void reply(const QByteArray& method, const QString& path, FakeReply reply);
  void replyOnce(const QByteArray& method, const QString& path, FakeReply reply);

  QList<FakeRequest> requests() const;
  void clearRequests();
  bool waitForRequests(int count = 1, int timeoutMs = 5000) const;

 private:
  struct State;
  std::shared_ptr<State> _state;
};
