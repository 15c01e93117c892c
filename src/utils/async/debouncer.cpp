#include "utils/async/debouncer.h"

#include <QHash>
#include <QPointer>

namespace {

struct _Pending {
  quint64 id = 0;
  TimerHandle timer;
};

QHash<QString, _Pending>& _pending() {
  static QHash<QString, _Pending> pending;
  return pending;
}

quint64 _nextId = 1;

}  // namespace

void Debouncer::debounce(const QString& tag, qint64 ms, std::function<void()> fn) {
  cancel(tag);
  const quint64 id = _nextId++;
  TimerHandle timer = Clock::instance().singleShot(ms, nullptr, [tag, id, fn = std::move(fn)] {
    const auto it = _pending().constFind(tag);
    if (it == _pending().constEnd() || it->id != id) return;
    // Removed before the call, so the function may debounce under the same tag again.
    _pending().remove(tag);
    if (fn) fn();
  });
  _pending().insert(tag, {id, timer});
}

void Debouncer::debounce(const QString& tag, qint64 ms, QObject* context,
                         std::function<void()> fn) {
  QPointer<QObject> guard(context);
  const bool tied = context != nullptr;
  debounce(tag, ms, [guard, tied, fn = std::move(fn)] {
    if ((!tied || guard) && fn) fn();
  });
}

void Debouncer::cancel(const QString& tag) {
  const auto it = _pending().find(tag);
  if (it == _pending().end()) return;
  it->timer.cancel();
  _pending().erase(it);
}

bool Debouncer::isPending(const QString& tag) { return _pending().contains(tag); }

void Debouncer::reset() {
  const auto pending = std::exchange(_pending(), {});
  for (auto timer : pending) timer.timer.cancel();
}
