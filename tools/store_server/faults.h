#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <mutex>
#include <optional>

#include "http_endpoint.h"

namespace store_server {

// What a test asks the store server to do wrong, for the next request (or the next N) of a
// method and path: refuse it with a status and a message, keep it waiting before the store
// takes it up, or do the work and lose the answer (the connection closes with nothing written;
// the "lost answer" a terminal must survive without doing the work twice). Nothing is armed
// when the server starts; a fault is used up by the requests it names, oldest first.
//
// A path ending in "*" names every path that begins with the part before it; an empty method
// names every method; port 0 names both the API and the relay port.
//
// Asked to, it also keeps every request both ports read (the tests' record of what the
// terminals sent); a server a person runs keeps none.
class Faults {
 public:
  enum class Kind { Refuse, Delay, Drop };

  // One armed fault.
  struct Fault {
    Kind kind = Kind::Refuse;
    QByteArray method;
    QString path;
    quint16 port = 0;
    int remaining = 1;    // requests it still takes
    HttpAnswer answer;    // Refuse: what is sent instead of the store's answer
    int delayMs = 0;      // Delay: how long the request waits before the store takes it up
  };

  // The next `times` requests of `method` `path` get `status` with `message` (plain text), and the
  // store does nothing.
  void refuseNext(const QByteArray& method, const QString& path, int status, const QString& message, int times = 1,
                  quint16 port = 0);
  // The same with an answer of the test's making (a JSON body, an empty one).
  void refuseNext(const QByteArray& method, const QString& path, HttpAnswer answer, int times = 1, quint16 port = 0);
  // The next `times` requests of `method` `path` wait `ms` before the store takes them up and
  // answers; a caller that gives up meanwhile still has the work done.
  void delayNext(const QByteArray& method, const QString& path, int ms, int times = 1, quint16 port = 0);
  // The next `times` requests of `method` `path` are done by the store, and the connection is
  // closed without an answer.
  void dropNext(const QByteArray& method, const QString& path, int times = 1, quint16 port = 0);

  // Every armed fault forgotten.
  void clear();
  // The requests the armed faults still wait for (0: every fault was used).
  int pending() const;
  // How many requests a fault was applied to since the server started (or clear()).
  int applied() const;

  // The fault for one request, used up by it; nullopt when none names it. The endpoint calls it
  // for every request it read, which is kept then when requests are kept.
  std::optional<Fault> take(const HttpCall& call);

  // Whether the requests are kept from now on (off: none is, and the kept ones are forgotten).
  void keepRequests(bool keep);
  // The requests kept, oldest first; those of `method` `path` (named as a fault names them).
  QList<HttpCall> requests() const;
  QList<HttpCall> requests(const QByteArray& method, const QString& path, quint16 port = 0) const;
  void clearRequests();

 private:
  void _arm(Fault fault);

  mutable std::mutex _mutex;
  QList<Fault> _armed;
  int _applied = 0;
  bool _keep = false;
  QList<HttpCall> _requests;
};

}  // namespace store_server
