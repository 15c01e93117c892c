#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "ui/runtime/navigator.h"

// Told when its page, or the page above it, changes.
class RouteAware {
 public:
  virtual ~RouteAware() = default;
  virtual void didPopNext() {}  // the page above this one was popped
  virtual void didPop() {}      // this page was popped
};

// The hand-held front end's observer: its own stack of the pages shown, the
// names of the previous and the current page, the keyboard hidden on every
// change, and the stack written to the developer log.
class RoutingObserver : public NavigatorObserver {
 public:
  struct Entry {
    quint64 routeId = 0;  // 0 for the placeholder "/"
    std::optional<QString> name;
    bool operator==(const Entry&) const = default;
  };

  // The program's one instance.
  static RoutingObserver& instance();

  // Observes the navigator from now on, and (once per process) takes the focus away from a
  // focused text field when a tap lands outside it, which also closes the on-screen keyboard.
  // Taps on a widget marked with the property "keepsFieldFocus" (the on-screen keyboard), or
  // inside one, leave the focus where it is.
  static void attach(Navigator* navigator);
  static constexpr const char* kKeepsFieldFocus = "keepsFieldFocus";

  void didPush(Route* route, Route* previousRoute) override;
  void didPop(Route* route, Route* previousRoute) override;
  void didReplace(Route* newRoute, Route* oldRoute) override;
  void didRemove(Route* route, Route* previousRoute) override;
  void printStack();

  void subscribe(RouteAware* listener, Route* route);
  void unsubscribe(RouteAware* listener);

  QList<Entry> routeStack() const { return _stack; }
  QStringList stackNames() const;
  std::optional<QString> previousRouteName() const { return _previous; }
  std::optional<QString> currentRouteName() const { return _current; }

  // Where log lines go (the developer log by default).
  void setLogSink(std::function<void(const QString&)> sink) { _log = std::move(sink); }
  void reset();

 private:
  static std::optional<QString> _nameOf(Route* route);
  void _removeRoute(Route* route);
  void _setNamesFromStack();
  void _write(const QString& line) const;
  static void _hideKeyboard();

  QList<Entry> _stack;
  std::optional<QString> _previous;
  std::optional<QString> _current;
  QHash<quint64, QList<RouteAware*>> _listeners;
  std::function<void(const QString&)> _log;
};
