#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "support/fake_store_server.h"

// A card terminal on the local network for tests: a cpp-httplib server on the terminal's own
// port (plain HTTP, or HTTPS with the certificate it is given) on the first free loopback
// address of a range, so that test programs running at once each get their own.
//
// Every request is recorded with its raw request line and answered, first match wins, by a
// check (which may refuse a request on its own), a one-time reply (oldest first), the standing
// reply or handler, else 404. A reply may wait (`after`; a server that stops cuts the wait
// short) or drop the connection. The server closes each connection after one request.
class FakeTerminalServer {
 public:
  using Handler = std::function<FakeReply(const FakeRequest&)>;
  using Check = std::function<std::optional<FakeReply>(const FakeRequest&)>;
  struct Tls {
    QByteArray certPem;
    QByteArray keyPem;
  };

  // Where the server may listen beside its first range.
  enum class Spill {
    further,  // when 127.0.0.first … last are all held, 127.0.K.first … last for K = 1 … 63
    never,    // on 127.0.0.first … last alone
  };
  // Binds the first free of 127.0.0.first … 127.0.0.last on `port` (and, with Spill::further, of
  // the same hosts on further loopback networks: a suite run on many cores starts more test
  // programs with a terminal at once than ten addresses hold); throws when none is free.
  FakeTerminalServer(int port, int first, int last, std::optional<Tls> tls = std::nullopt,
                     Spill spill = Spill::further);
  ~FakeTerminalServer();
  FakeTerminalServer(const FakeTerminalServer&) = delete;
  FakeTerminalServer& operator=(const FakeTerminalServer&) = delete;

  QString host() const;
  int port() const;
  // Serves another certificate from now on: stops and starts again on the same address.
  void restart(Tls tls);

  void check(Check check);
  void reply(FakeReply reply);
  void replyOnce(FakeReply reply);
  void handle(Handler handler);

  QList<FakeRequest> requests() const;
  // "METHOD target HTTP/1.1" of each request, the target as sent.
  QList<QByteArray> requestLines() const;
  void clearRequests();
  // Runs the Qt event loop until `count` requests have arrived; false on timeout.
  bool waitForRequests(int count = 1, int timeoutMs = 5000) const;

 private:
  struct State;
  std::shared_ptr<State> _state;
};
