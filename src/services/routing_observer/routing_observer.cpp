/*
 * Keeps a record of the open pages from the navigator's callbacks and passes pops on to the
 * listeners subscribed to a page. Push, pop, replace and remove each edit the same stack, then
 * update the current or previous name and write the result to the log. Stack entries and listeners
 * are both tied to a page by its route id. A separate application-wide event filter, installed on
 * the first attach, handles presses outside a focused text field.
 */
#include "services/routing_observer/routing_observer.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDebug>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>
#include "utils/log_categories.h"

namespace {
QString _text(const std::optional<QString>& name) { return name ? *name : QStringLiteral("null"); }
}  // namespace

RoutingObserver& RoutingObserver::instance() {
  static RoutingObserver observer;
  return observer;
}

namespace {

// QAbstractSpinBox also covers the date and time editors, which derive from it.
bool _isTextField(const QWidget* widget) {
  return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
         qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// Takes the focus from a focused text field when a press lands outside it.
class TapOutsideField : public QObject {
 public:
  using QObject::QObject;
  // Installed on the application, so it sees events for its widgets before they do. It returns
  // false on every path and so never swallows a press.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::TouchBegin) return false;
    // Presses are also delivered to objects that are not widgets, such as windows; these are
    // skipped and leave the remembered receiver alone.
    auto* pressed = qobject_cast<QWidget*>(watched);
    if (!pressed) return false;
    // A press that the widget under it does not take goes on to its parents and reaches the
    // filter again; only the widget it landed on decides.
    const bool propagated = event == _lastEvent && _lastReceiver && pressed != _lastReceiver &&
                            pressed->isAncestorOf(_lastReceiver);
    _lastEvent = event;
    _lastReceiver = pressed;
    if (propagated) return false;
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !_isTextField(focused)) return false;
    // Walks from the pressed widget up to its window, so a press on a child of the field or of a
    // marked widget also keeps the focus.
    for (QWidget* w = pressed; w; w = w->parentWidget()) {
      // On the field itself (or a part of it), or on a widget that types into it.
      if (w == focused || w->property(RoutingObserver::kKeepsFieldFocus).toBool()) return false;
    }
    focused->clearFocus();
    return false;  // the press itself goes on
  }

 private:
  // Kept only to compare addresses; it is never dereferenced, as the event may be gone by the next
  // call.
  const QEvent* _lastEvent = nullptr;
  // Becomes null when the widget is deleted between two presses, so the ancestor test never
  // touches a dead widget.
  QPointer<QWidget> _lastReceiver;
};

}  // namespace

// Each call adds the shared observer to the given navigator, but the filter goes in once. Without
// an application object the flag stays false, so a later call can still install it. The
// application owns the filter as its child.
void RoutingObserver::attach(Navigator* navigator) {
  if (!navigator) return;
  navigator->addObserver(&instance());
  static bool filtering = false;
  if (!filtering && qApp) {
    filtering = true;
    qApp->installEventFilter(new TapOutsideField(qApp));
  }
}

// An empty name and a missing route both become no name, which the log shows as "null".
std::optional<QString> RoutingObserver::_nameOf(Route* route) {
  if (!route) return std::nullopt;
  const QString name = route->name();
  if (name.isEmpty()) return std::nullopt;
  return name;
}

void RoutingObserver::_write(const QString& line) const {
  if (_log) _log(line);
  else qCDebug(lcUiruntime).noquote() << line;
}

void RoutingObserver::_hideKeyboard() {
  if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
}

void RoutingObserver::didPush(Route* route, Route* previousRoute) {
  _previous = _nameOf(previousRoute);
  _current = _nameOf(route);
  const auto name = _nameOf(route);
  // A page pushed again moves to the top instead of appearing twice: with /, a, b, pushing a gives
  // /, b, a. Two pages without a name count as equal here too.
  _stack.removeIf([&](const Entry& e) { return e.name == name; });
  // Reaching the main page starts the history over: whatever was open, the stack becomes [/] ->
  // [/main] after the append below.
  if (name == QStringLiteral("/main")) {
    _stack = {Entry{0, QStringLiteral("/")}};
    _previous = _current = QStringLiteral("/main");
  }
  _stack.append(Entry{route->id(), name});
  _hideKeyboard();
  printStack();
}

void RoutingObserver::didPop(Route* route, Route* previousRoute) {
  if (previousRoute) {
    // A copy of the list, so a listener may subscribe or unsubscribe while it is being told.
    const auto above = _listeners.value(previousRoute->id());
    for (RouteAware* l : above) l->didPopNext();
  }
  // Taken out of the table before the calls, as the popped page gets no further notices.
  const auto own = _listeners.take(route->id());
  for (RouteAware* l : own) l->didPop();

  // For this page the listeners are told, but the stack, the names and the log stay untouched.
  if (_nameOf(route) == QStringLiteral("numberGuest")) return;
  _removeRoute(route);
  // Must follow the removal: with /, /main, a left, the previous name becomes /main, and the
  // current one is then read from the page uncovered.
  _setNamesFromStack();
  _current = _nameOf(previousRoute);
  _write("route pop: " + _text(_previous) + ", c: " + _text(_current));
  _hideKeyboard();
  printStack();
}

void RoutingObserver::didReplace(Route* newRoute, Route* oldRoute) {
  _write("didReplace");
  if (oldRoute) _removeRoute(oldRoute);
  // The new page goes on top wherever the old one stood; the previous name is not changed.
  _stack.append(Entry{newRoute->id(), _nameOf(newRoute)});
  _current = _nameOf(newRoute);
  _hideKeyboard();
  printStack();
}

void RoutingObserver::didRemove(Route* route, Route*) {
  _removeRoute(route);
  // The listeners are dropped without a call; only a pop notifies them.
  _listeners.remove(route->id());
  _setNamesFromStack();
  _current = _nameOf(route);
  printStack();
}

// Matches by route id rather than by name, so pages without a name do not remove one another.
void RoutingObserver::_removeRoute(Route* route) {
  _stack.removeIf([&](const Entry& e) { return e.routeId == route->id(); });
}

// The second entry from the top (the only one when one is left; none when empty).
void RoutingObserver::_setNamesFromStack() {
  if (_stack.size() >= 2) _previous = _stack[_stack.size() - 2].name;
  else if (_stack.size() == 1) _previous = _stack.first().name;
  else _previous = std::nullopt;
}

QStringList RoutingObserver::stackNames() const {
  QStringList out;
  for (const Entry& e : _stack) out << _text(e.name);
  return out;
}

void RoutingObserver::printStack() {
  QStringList parts;
  for (const Entry& e : _stack) parts << "[" + _text(e.name) + "]";
  _write("Current Route Stack: " + parts.join(" -> "));
  _write("previous route: " + _text(_previous));
  _write("current route: " + _text(_current));
}

// Subscribing twice to one page has no further effect. The pointers are not owned, so a listener
// must unsubscribe before it is destroyed, or a later pop would call into freed memory.
void RoutingObserver::subscribe(RouteAware* listener, Route* route) {
  auto& list = _listeners[route->id()];
  if (!list.contains(listener)) list.append(listener);
}

void RoutingObserver::unsubscribe(RouteAware* listener) {
  for (auto& list : _listeners) list.removeAll(listener);
}

// Clears the page history and the subscriptions; the log sink and the navigators already attached
// stay.
void RoutingObserver::reset() {
  _stack.clear();
  _previous.reset();
  _current.reset();
  _listeners.clear();
}
