/*
 * Keeps a list of armed faults and hands them out to matching requests. The refuse, delay and drop
 * methods only build a fault and queue it through _arm; take later matches a request against the
 * queue and returns a copy, which the caller carries out. One mutex guards the queue, the counter
 * and the kept requests, and it is not recursive, so no method may call another locking one while
 * holding it.
 */
#include "faults.h"

#include <algorithm>

namespace store_server {

namespace {

bool _names(const Faults::Fault& f, const QByteArray& method, const QString& path, quint16 port) {
  if (!f.method.isEmpty() && f.method.compare(method, Qt::CaseInsensitive) != 0) return false;
  if (f.port != 0 && f.port != port) return false;
  if (f.path.endsWith(QLatin1Char('*'))) return path.startsWith(QStringView(f.path).chopped(1));
  return f.path == path;
}

}  // namespace

void Faults::_arm(Fault fault) {
  // take counts down only after a match, so a fault queued with 0 would still hit one request.
  if (fault.remaining <= 0) return;
  std::lock_guard lock(_mutex);
  _armed.append(std::move(fault));
}

void Faults::refuseNext(const QByteArray& method, const QString& path, int status, const QString& message, int times,
                        quint16 port) {
  refuseNext(method, path, HttpAnswer::text(message, status), times, port);
}

void Faults::refuseNext(const QByteArray& method, const QString& path, HttpAnswer answer, int times, quint16 port) {
  Fault f;
  f.kind = Kind::Refuse;
  f.method = method;
  f.path = path;
  f.port = port;
  f.remaining = times;
  f.answer = std::move(answer);
  _arm(std::move(f));
}

void Faults::delayNext(const QByteArray& method, const QString& path, int ms, int times, quint16 port) {
  Fault f;
  f.kind = Kind::Delay;
  f.method = method;
  f.path = path;
  f.port = port;
  f.remaining = times;
  f.delayMs = std::max(ms, 0);
  _arm(std::move(f));
}

void Faults::dropNext(const QByteArray& method, const QString& path, int times, quint16 port) {
  Fault f;
  f.kind = Kind::Drop;
  f.method = method;
  f.path = path;
  f.port = port;
  f.remaining = times;
  _arm(std::move(f));
}

// Kept requests and the keep setting stay as they are; only the faults and their counter are
// reset.
void Faults::clear() {
  std::lock_guard lock(_mutex);
  _armed.clear();
  _applied = 0;
}

int Faults::pending() const {
  std::lock_guard lock(_mutex);
  int n = 0;
  for (const Fault& f : _armed) n += f.remaining;
  return n;
}

int Faults::applied() const {
  std::lock_guard lock(_mutex);
  return _applied;
}

std::optional<Faults::Fault> Faults::take(const HttpCall& call) {
  std::lock_guard lock(_mutex);
  // Recorded before the matching, so requests that are then refused or dropped are kept too.
  if (_keep) _requests.append(call);
  for (qsizetype i = 0; i < _armed.size(); ++i) {
    if (!_names(_armed[i], call.method, call.path, call.port)) continue;
    // Copied first, because removeAt may take the entry away. Armed with 2, a fault serves two
    // calls and is removed on the second. The first match ends the search, so two faults on one
    // path hit successive requests.
    Fault used = _armed[i];
    if (--_armed[i].remaining <= 0) _armed.removeAt(i);
    used.remaining = 1;
    ++_applied;
    return used;
  }
  return std::nullopt;
}

void Faults::keepRequests(bool keep) {
  std::lock_guard lock(_mutex);
  _keep = keep;
  if (!keep) _requests.clear();
}

QList<HttpCall> Faults::requests() const {
  std::lock_guard lock(_mutex);
  return _requests;
}

QList<HttpCall> Faults::requests(const QByteArray& method, const QString& path, quint16 port) const {
  // A Fault serves as the search pattern here, so "*" , an empty method and port 0 work as they do
  // for arming.
  Fault name;
  name.method = method;
  name.path = path;
  name.port = port;
  std::lock_guard lock(_mutex);
  QList<HttpCall> out;
  for (const HttpCall& call : _requests)
    if (_names(name, call.method, call.path, call.port)) out.append(call);
  return out;
}

void Faults::clearRequests() {
  std::lock_guard lock(_mutex);
  _requests.clear();
}

}  // namespace store_server
