#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <any>
#include <coroutine>
#include <functional>
#include <memory>
#include <QCoro/QCoroTask>
#include <stdexcept>
#include <vector>

class Navigator;

// Raised for a route that the table cannot build (unknown path, missing arguments).
class RouteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What is asked for: a route name (a route class name such as "DineInRoute", or a
// path for tables that name routes by path), an optional path, and the typed
// argument record (std::any, empty when none).
struct RouteSettings {
  QString name;
  QString path;
  std::any arguments;

  static RouteSettings named(QString name) { return {std::move(name), {}, {}}; }
  template <class Args>
  static RouteSettings of(QString name, QString path, Args args) {
    return {std::move(name), std::move(path), std::any(std::move(args))};
  }
  template <class Args>
  const Args* args() const {
    return std::any_cast<Args>(&arguments);
  }
};

enum class RouteKind { page, dialog, bottomSheet };

// The awaitable result of a route: ready once the route has been popped or
// removed. Waiters resume from the event loop, after the navigator has finished
// the change that completed the route. Routes still open when their navigator
// is destroyed complete without a value, as a dismissed route does, so no waiter
// is left hanging; a waiter checks its owner (a QPointer) before touching it.
class RouteResult {
 public:
  struct State {
    bool done = false;
    QVariant value;
    std::vector<std::coroutine_handle<>> waiters;
    void complete(const QVariant& result);
  };
  explicit RouteResult(std::shared_ptr<State> state) : _state(std::move(state)) {}
  bool await_ready() const noexcept { return _state->done; }
  void await_suspend(std::coroutine_handle<> h) { _state->waiters.push_back(h); }
  QVariant await_resume() const { return _state->value; }
  bool isDone() const { return _state->done; }
  QVariant value() const { return _state->value; }

 private:
  std::shared_ptr<State> _state;
};

// One entry of a navigator's stack: a page, a dialog or a bottom sheet.
class Route : public QObject {
  Q_OBJECT
 public:
  quint64 id() const { return _id; }
  const QString& name() const { return _settings.name; }
  const QString& path() const { return _settings.path; }
  const RouteSettings& settings() const { return _settings; }
  template <class Args>
  const Args* args() const {
    return _settings.args<Args>();
  }
  RouteKind kind() const { return _kind; }
  bool isPage() const { return _kind == RouteKind::page; }
  // The page, or the dialog's content.
  QWidget* widget() const { return _content; }
  Navigator* navigator() const { return _navigator; }
  bool isActive() const { return _active; }
  bool isCurrent() const;
  bool barrierDismissible() const { return _barrierDismissible; }

  // Asked before a back action pops this route; false keeps it.
  std::function<bool()> willPop;

  RouteResult result() const { return RouteResult(_result); }

 signals:
  void completed(const QVariant& result);

 private:
  friend class Navigator;
  Route(Navigator* navigator, RouteSettings settings, RouteKind kind);
  void _complete(const QVariant& result);

  static quint64 _nextId;
  quint64 _id;
  RouteSettings _settings;
  RouteKind _kind;
  Navigator* _navigator;
  QPointer<QWidget> _content;  // page or dialog content
  QPointer<QWidget> _frame;    // what the navigator lays out (page, or barrier with content)
  QPointer<QWidget> _focusBefore;  // a dialog's: what had the keyboard focus when it opened
  bool _active = true;
  bool _barrierDismissible = true;
  std::shared_ptr<RouteResult::State> _result = std::make_shared<RouteResult::State>();
};

// Told after every change of a navigator's stack. "previous" is the route now
// below (or formerly below) the changed one, or nullptr.
class NavigatorObserver {
 public:
  virtual ~NavigatorObserver() = default;
  virtual void didPush(Route* route, Route* previousRoute) { Q_UNUSED(route) Q_UNUSED(previousRoute) }
  virtual void didPop(Route* route, Route* previousRoute) { Q_UNUSED(route) Q_UNUSED(previousRoute) }
  virtual void didReplace(Route* newRoute, Route* oldRoute) { Q_UNUSED(newRoute) Q_UNUSED(oldRoute) }
  virtual void didRemove(Route* route, Route* previousRoute) { Q_UNUSED(route) Q_UNUSED(previousRoute) }
};

// A front end's table of routes.
struct RouteSpec {
  enum class Arguments { none, optional, required };
  using Builder = std::function<QWidget*(const RouteSettings&)>;

  QString name;  // route class name ("MainRoute"), or the path for path-named tables
  QString path;  // "/" ..., or empty for a route reachable only by its object
  Builder build;
  Arguments arguments = Arguments::none;
  // replaceAll keeps the existing page when this route is already at the bottom.
  bool keepExistingBottom = false;
  // Runs before the route is opened (guards); may not block.
  std::function<void(const RouteSettings&)> guard;

  static RouteSpec page(QString name, QString path, Builder build) {
    RouteSpec spec;
    spec.name = std::move(name);
    spec.path = std::move(path);
    spec.build = std::move(build);
    return spec;
  }
  RouteSpec& withArguments(Arguments kind) { arguments = kind; return *this; }
  RouteSpec& keepingExistingBottom() { keepExistingBottom = true; return *this; }
  RouteSpec& withGuard(std::function<void(const RouteSettings&)> g) { guard = std::move(g); return *this; }
};

class RouteTable {
 public:
  RouteTable& add(RouteSpec spec);
  // For names outside the table (a route generator); without one such names fail.
  RouteTable& setUnknownRoute(RouteSpec::Builder builder);
  const RouteSpec* find(const RouteSettings& settings) const;  // by name, then by path
  const RouteSpec* findByPath(const QString& path) const;
  const QList<RouteSpec>& routes() const { return _routes; }
  bool hasUnknownRoute() const { return bool(_unknown); }
  // Builds the widget, applying the argument rules; raises RouteError.
  QWidget* build(RouteSettings& settings, const RouteSpec** used = nullptr) const;

 private:
  QList<RouteSpec> _routes;
  RouteSpec::Builder _unknown;
};

// A handle through which code without a widget of its own reaches a navigator.
class NavigatorKey {
 public:
  Navigator* currentNavigator() const { return _navigator; }
  // The top route's widget, usable as a context.
  QWidget* currentContext() const;

 private:
  friend class Navigator;
  QPointer<Navigator> _navigator;
};

// The one key of the program whose navigator shows dialogs for code without context.
NavigatorKey& dialogNavigatorKey();

// The property by which a dialog's content asks to stand that many pixels above the centre
// (set it, then post a layout request to its parent).
inline constexpr char kDialogLiftProperty[] = "dialogLift";

struct DialogOptions {
  bool barrierDismissible = true;
  QColor barrierColor;  // none given: the theme's barrier shade, read each time it paints
  QString name;
  QVariant dismissResult;  // result when the barrier dismisses the dialog

  DialogOptions& named(QString n) { name = std::move(n); return *this; }
  DialogOptions& dismissible(bool on) { barrierDismissible = on; return *this; }
  DialogOptions& barrier(QColor c) { barrierColor = c; return *this; }
  DialogOptions& dismissedWith(QVariant v) { dismissResult = std::move(v); return *this; }
};

// A stack of pages with dialogs and bottom sheets on top. Pages fill the
// navigator; a dialog or sheet lies over the page below it behind a barrier.
// An open dialog or sheet holds the keyboard focus, so that nothing typed while
// it is open reaches a field beneath it; when it closes, the focus goes back to
// what had it before.
class Navigator : public QWidget {
  Q_OBJECT
 public:
  explicit Navigator(RouteTable table, NavigatorKey* key = nullptr, QWidget* parent = nullptr);
  ~Navigator() override;

  // The nearest navigator that holds the widget (walking up its parents).
  static Navigator* of(QWidget* context);
  // The outermost navigator that holds the widget.
  static Navigator* rootOf(QWidget* context);
  // The route whose page or dialog holds the widget.
  static Route* routeOf(QWidget* context);

  const RouteTable& table() const { return _table; }
  QList<Route*> stack() const { return _stack; }
  Route* top() const { return _stack.isEmpty() ? nullptr : _stack.last(); }
  Route* topPage() const;
  bool canPop() const { return _stack.size() > 1; }

  void addObserver(NavigatorObserver* observer);
  void removeObserver(NavigatorObserver* observer);

  // Opens the initial route (by path) when the stack is empty.
  Route* start(const QString& initialPath = "/");

  // Pushes a route; completes with the value it is popped with (invalid when none).
  QCoro::Task<QVariant> push(RouteSettings settings);
  QCoro::Task<QVariant> pushNamed(QString pathOrName) { return push(RouteSettings::named(std::move(pathOrName))); }
  // Non-waiting forms; they return the new route (and raise RouteError).
  Route* pushRoute(RouteSettings settings);
  Route* pushWidget(QWidget* page, RouteSettings settings);
  // Replaces the top route; the old one completes with oldResult.
  Route* replace(RouteSettings settings, const QVariant& oldResult = {});
  // Pushes the route, then removes the routes below it until keep() says stop.
  Route* pushAndRemoveUntil(RouteSettings settings, const std::function<bool(Route*)>& keep);
  // Replaces the whole stack with these routes, bottom first.
  Route* replaceAll(QList<RouteSettings> routes);
  // Goes back to a route of that name if one is in the stack, else pushes it.
  Route* navigate(RouteSettings settings);

  // Pops the top route (not the last one). False when nothing was popped.
  bool pop(const QVariant& result = {});
  // As a back action: asks the top route's willPop first.
  bool maybePop(const QVariant& result = {});
  void popUntil(const std::function<bool(Route*)>& predicate);
  // Removes a route anywhere in the stack without showing anything new.
  void removeRoute(Route* route, const QVariant& result = {});

  // Dialogs and bottom sheets (content is owned by the navigator from here on).
  Route* pushDialog(QWidget* content, DialogOptions options = {});
  Route* pushBottomSheet(QWidget* content, DialogOptions options = {});
  QCoro::Task<QVariant> showDialog(QWidget* content, DialogOptions options = {});
  QCoro::Task<QVariant> showBottomSheet(QWidget* content, DialogOptions options = {});

  static bool isNamed(Route* route, const QString& name) { return route && route->name() == name; }
  static std::function<bool(Route*)> withName(const QString& name) {
    return [name](Route* r) { return r->name() == name || r->path() == name; };
  }
  static std::function<bool(Route*)> none() {
    return [](Route*) { return false; };
  }

 signals:
  void stackChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  Route* _makeRoute(QWidget* content, RouteSettings settings, RouteKind kind, const DialogOptions* options);
  Route* _pushOverlay(QWidget* content, DialogOptions options, RouteKind kind);
  void _insert(Route* route, qsizetype index);
  void _detach(Route* route, const QVariant& result);
  void _relayout();
  void _notify(const std::function<void(NavigatorObserver*)>& event);

  RouteTable _table;
  NavigatorKey* _key;
  QList<Route*> _stack;
  QList<NavigatorObserver*> _observers;
};
