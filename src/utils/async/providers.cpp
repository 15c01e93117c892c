/*
 * Keeps a registry of named shared objects, each made by its factory when first needed. A name
 * must be defined before it is read, watched, overridden or invalidated, or std::logic_error is
 * thrown. Watching makes the object if necessary and holds it alive; invalidating lets it go and,
 * if there are watchers, makes a new one and tells them. A ProviderWatch carries the name and id
 * with which its watch is ended.
 */
#include "utils/async/providers.h"

#include <QMetaObject>
#include <QPointer>

#include <map>
#include <vector>

namespace {

struct Watcher {
  quint64 id = 0;
  QPointer<QObject> context;
  bool hasContext = false;
  std::function<void()> onChange;
  QMetaObject::Connection connection;

  bool canRun() const { return (!hasContext || context) && onChange; }
};

// The weak reference finds an object that still lives, and the strong one keeps it alive. An
// autoDispose object that nobody watches therefore lasts only as long as its readers hold it.
struct Entry {
  Providers::Factory factory;
  Providers::Factory overrideFactory;
  ProviderLifetime lifetime = ProviderLifetime::keepAlive;
  std::shared_ptr<QObject> strong;  // set while kept alive or watched
  std::weak_ptr<QObject> current;
  std::vector<Watcher> watchers;
  bool creating = false;
};

// A node-based map: entries stay put while factories define or read other providers.
std::map<QString, Entry>& _entries() {
  static std::map<QString, Entry> entries;
  return entries;
}

quint64 _nextWatchId = 1;

Entry& _entry(const QString& name) {
  const auto it = _entries().find(name);
  if (it == _entries().end()) throw std::logic_error("no provider named " + name.toStdString());
  return it->second;
}

// Only a StateHolder announces changes; watchers of other objects are called on invalidation
// alone. The connection ends with its receiver, which is the context or, without one, the holder
// itself.
void _connect(Watcher& watcher, const std::shared_ptr<QObject>& instance) {
  auto* holder = dynamic_cast<StateHolder*>(instance.get());
  if (!holder || !watcher.onChange) return;
  QObject* receiver = watcher.hasContext ? watcher.context.data() : holder;
  if (!receiver) return;
  watcher.connection = QObject::connect(holder, &StateHolder::changed, receiver, watcher.onChange);
}

// Takes the instance out of the entry; the caller lets it go once the bookkeeping is done.
std::shared_ptr<QObject> _detach(Entry& entry) {
  for (auto& watcher : entry.watchers) QObject::disconnect(watcher.connection);
  // Without a strong reference the object may still be held elsewhere, so the weak one is tried
  // too.
  std::shared_ptr<QObject> old = entry.strong ? std::move(entry.strong) : entry.current.lock();
  entry.strong.reset();
  entry.current.reset();
  return old;
}

}  // namespace

ProviderWatch::ProviderWatch(ProviderWatch&& other) noexcept
    : _name(std::move(other._name)), _id(std::exchange(other._id, 0)) {}

ProviderWatch& ProviderWatch::operator=(ProviderWatch&& other) noexcept {
  if (this != &other) {
    // Ends the watch held so far, which would otherwise stay registered with no handle to release
    // it.
    release();
    _name = std::move(other._name);
    _id = std::exchange(other._id, 0);
  }
  return *this;
}

void ProviderWatch::release() {
  if (_id == 0) return;
  // The id is zeroed before the call, as unwatching may destroy the object and run code that comes
  // back here; 0 means there is nothing to release.
  Providers::_unwatch(_name, std::exchange(_id, 0));
}

void Providers::define(const QString& name, Factory factory, ProviderLifetime lifetime) {
  auto& entry = _entries()[name];
  entry.factory = std::move(factory);
  entry.lifetime = lifetime;
  // On a second definition the watchers stay and get a new object. An override also stays, and
  // still wins over the new factory.
  invalidate(name);
}

void Providers::override(const QString& name, Factory factory) {
  // An empty factory removes the override and brings the defined one back.
  _entry(name).overrideFactory = std::move(factory);
  invalidate(name);
}

std::shared_ptr<QObject> Providers::_instance(const QString& name) {
  auto& entry = _entry(name);
  if (auto existing = entry.current.lock()) return existing;
  if (entry.creating) throw std::logic_error("provider " + name.toStdString() + " reads itself");
  const Factory& factory = entry.overrideFactory ? entry.overrideFactory : entry.factory;
  // Catches cycles: if A's factory reads B and B's reads A, the second read of A throws instead of
  // recursing without end. The flag is also cleared when the factory throws, so a later read can
  // try again.
  entry.creating = true;
  std::shared_ptr<QObject> made;
  try {
    made = factory ? factory() : nullptr;
  } catch (...) {
    entry.creating = false;
    throw;
  }
  entry.creating = false;
  if (!made) throw std::logic_error("provider " + name.toStdString() + " made nothing");
  entry.current = made;
  if (entry.lifetime == ProviderLifetime::keepAlive || !entry.watchers.empty()) {
    entry.strong = made;
  }
  return made;
}

ProviderWatch Providers::watch(const QString& name, QObject* context,
                               std::function<void()> onChange) {
  // Comes first, so a factory that throws leaves no watcher behind. The local reference keeps an
  // autoDispose object alive until the entry holds it.
  auto instance = _instance(name);
  auto& entry = _entry(name);
  Watcher watcher{_nextWatchId++, context, context != nullptr, std::move(onChange), {}};
  _connect(watcher, instance);
  entry.watchers.push_back(std::move(watcher));
  entry.strong = instance;
  return ProviderWatch(name, entry.watchers.back().id);
}

void Providers::_unwatch(const QString& name, quint64 id) {
  const auto it = _entries().find(name);
  if (it == _entries().end()) return;
  auto& entry = it->second;
  std::erase_if(entry.watchers, [id](Watcher& watcher) {
    if (watcher.id != id) return false;
    QObject::disconnect(watcher.connection);
    return true;
  });
  if (entry.watchers.empty() && entry.lifetime == ProviderLifetime::autoDispose) {
    // Destroyed at the end of this scope (unless someone else still holds it).
    const std::shared_ptr<QObject> released = std::move(entry.strong);
  }
}

void Providers::invalidate(const QString& name) {
  auto& entry = _entry(name);
  // Held until the function returns, so the old object outlives the calls to the watchers.
  const auto old = _detach(entry);
  // With nobody watching, the new object is left to the next read, even for a keepAlive provider.
  if (entry.watchers.empty()) return;
  auto fresh = _instance(name);
  entry.strong = fresh;
  // Told from a copy: a watcher may watch, unwatch or destroy another's context meanwhile.
  std::vector<Watcher> told;
  for (auto& watcher : entry.watchers) {
    _connect(watcher, fresh);
    told.push_back({watcher.id, watcher.context, watcher.hasContext, watcher.onChange, {}});
  }
  for (const auto& watcher : told) {
    if (watcher.canRun()) watcher.onChange();
  }
}

bool Providers::exists(const QString& name) {
  const auto it = _entries().find(name);
  // A defined provider counts as existing only while its object lives; asking does not make one.
  return it != _entries().end() && !it->second.current.expired();
}

int Providers::watcherCount(const QString& name) {
  const auto it = _entries().find(name);
  return it == _entries().end() ? 0 : static_cast<int>(it->second.watchers.size());
}

void Providers::reset() {
  std::vector<std::shared_ptr<QObject>> released;
  for (auto& [name, entry] : _entries()) {
    released.push_back(_detach(entry));
    // Definitions and lifetimes stay. A ProviderWatch released later matches nothing, because
    // watch ids keep counting up across a reset.
    entry.watchers.clear();
    entry.overrideFactory = nullptr;
    entry.creating = false;
  }
  // `released` goes last, so holders' destructors see a consistent registry.
}
