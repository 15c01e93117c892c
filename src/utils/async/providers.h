#pragma once

#include "utils/async/state_holder.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

enum class ProviderLifetime {
  keepAlive,    // made on first read, kept for the run (until invalidated or reset)
  autoDispose,  // released when its last watcher goes and nobody holds it
};

// Keeps a provider watched; destroying (or releasing) the token ends the watch.
class ProviderWatch {
 public:
  ProviderWatch() = default;
  ~ProviderWatch() { release(); }
  ProviderWatch(ProviderWatch&& other) noexcept;
  ProviderWatch& operator=(ProviderWatch&& other) noexcept;
  ProviderWatch(const ProviderWatch&) = delete;
  ProviderWatch& operator=(const ProviderWatch&) = delete;

  void release();
  bool isWatching() const { return _id != 0; }

 private:
  friend class Providers;
  ProviderWatch(QString name, quint64 id) : _name(std::move(name)), _id(id) {}

  QString _name;
  quint64 _id = 0;
};

// The registry of the program's state holders and services, by name ("takingOrderProvider" …).
// An instance is made by its factory on first read. UI thread only.
class Providers {
 public:
  using Factory = std::function<std::shared_ptr<QObject>()>;

  // Declares (or redeclares) a provider. Redeclaring works like invalidate().
  static void define(const QString& name, Factory factory,
                     ProviderLifetime lifetime = ProviderLifetime::keepAlive);
  // Replaces a provider's factory until reset() (tests); works like invalidate().
  static void override(const QString& name, Factory factory);

  // The instance, made now if there is none. Throws std::logic_error for an unknown name,
  // a wrong type or a factory that reads its own provider.
  template <typename T>
  static std::shared_ptr<T> read(const QString& name) {
    auto typed = std::dynamic_pointer_cast<T>(_instance(name));
    if (!typed) throw std::logic_error("provider " + name.toStdString() + " has another type");
    return typed;
  }

  // Watches a provider, making it if needed: `onChange` runs after each changed() of a state
  // holder and after the provider is invalidated (read it again then). With a `context`,
  // `onChange` never runs once the context is gone.
  static ProviderWatch watch(const QString& name, QObject* context, std::function<void()> onChange);

  // Drops the instance; the next read makes a new one. A watched provider is made again at
  // once and its watchers are told. Holders of the old instance keep it.
  static void invalidate(const QString& name);
  // Whether an instance exists now.
  static bool exists(const QString& name);
  static int watcherCount(const QString& name);

  // Drops every instance, watch and override; definitions stay (tests).
  static void reset();

 private:
  friend class ProviderWatch;
  static std::shared_ptr<QObject> _instance(const QString& name);
  static void _unwatch(const QString& name, quint64 id);
};
