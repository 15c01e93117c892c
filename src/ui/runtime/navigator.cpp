/*
 * Keeps a stack of routes, each a page or an overlay with its barrier, and tells observers and
 * awaiting coroutines about each change. A request goes through the route table, which finds a
 * spec and builds the widget; the navigator wraps it in a Route, lays it out and then notifies.
 * Removal runs the other way: the route leaves the stack, its result is completed and its widgets
 * are deleted later from the event loop. The low-level insert and detach helpers do not notify, so
 * the public methods do that after the stack has settled.
 */
#include "ui/runtime/navigator.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

#include "platform/app_theme.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"

// One counter for the routes of all navigators; the first route gets 1.
quint64 Route::_nextId = 1;

namespace {

// A page that appears under the pointer in the middle of a double click (the first click
// opened it) must not take the second one: a press on a new page that follows a press from
// before the page within the double-click interval is dropped, with its release and its
// double click. Presses are told apart by their own time stamps, so this holds however long
// the page took to appear.
const char* const kPressGuardStamp = "navigatorPressGuardStamp";

// One filter on the application sees the mouse events of every widget. arm() marks a new page with
// the time of the last press, and eventFilter() compares later presses with that mark.
class NavigatorPressGuard : public QObject {
 public:
  static NavigatorPressGuard& instance() {
    static QPointer<NavigatorPressGuard> guard;
    // The guard belongs to the application object and dies with it; the QPointer then turns null,
    // so a later application gets a new guard.
    if (!guard && qApp) {
      guard = new NavigatorPressGuard(qApp);
      qApp->installEventFilter(guard);
    }
    return *guard;
  }

  // The page will drop the rest of a double click begun before now.
  void arm(QWidget* page) {
    // Zero means no press with a time stamp has been seen yet, so there is no double click to
    // finish and the page stays unmarked.
    if (_lastPress > 0) page->setProperty(kPressGuardStamp, QVariant::fromValue<qulonglong>(_lastPress));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
      return false;
    // An application filter also sees the events sent to native window objects; only widgets may
    // be cast and walked up below.
    if (!watched->isWidgetType()) return false;
    if (type == QEvent::MouseButtonRelease) {
      // The release is not compared by time: it is dropped only when the press before it was, so a
      // widget never sees a release without its press.
      if (!_dropRelease) return false;
      _dropRelease = false;
      return true;
    }
    const quint64 stamp = static_cast<QMouseEvent*>(event)->timestamp();
    if (stamp == 0) return false;  // made by hand, with no time: nothing to compare
    bool drop = false;
    // The mark sits on the page, while the press lands on some child of it, so the parents are
    // searched; the nearest marked one decides.
    for (QWidget* w = static_cast<QWidget*>(watched); w; w = w->parentWidget()) {
      const QVariant armed = w->property(kPressGuardStamp);
      if (!armed.isValid()) continue;
      const quint64 before = armed.toULongLong();
      const quint64 interval = quint64(std::max(0, QGuiApplication::styleHints()->mouseDoubleClickInterval()));
      // With an interval of 400 ms and a page marked 1000, a press at 1250 is dropped (250 < 400).
      // One at 1500 goes through and clears the mark, so the page is not checked again. Testing
      // stamp >= before first keeps the unsigned subtraction from wrapping.
      if (stamp >= before && stamp - before < interval) drop = true;
      else w->setProperty(kPressGuardStamp, QVariant());
      break;
    }
    // Recorded even when the press is dropped, so a page opened next is measured from the latest
    // press.
    if (type == QEvent::MouseButtonPress) _lastPress = stamp;
    if (drop && type == QEvent::MouseButtonPress) _dropRelease = true;
    return drop;
  }

 private:
  using QObject::QObject;
  quint64 _lastPress = 0;
  bool _dropRelease = false;
};

}  // namespace

// The first result wins; later calls change nothing. Each waiter is resumed by its own queued call
// on the application object, so it runs after the caller has finished and does not depend on the
// navigator still existing.
void RouteResult::State::complete(const QVariant& result) {
  if (done) return;
  done = true;
  value = result;
  // The list is emptied before anything is scheduled, so no handle can be resumed twice.
  auto pending = std::move(waiters);
  waiters.clear();
  for (auto handle : pending)
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); },
                              Qt::QueuedConnection);
}

// The navigator is the QObject parent, so routes still open are destroyed along with it.
Route::Route(Navigator* navigator, RouteSettings settings, RouteKind kind)
    : QObject(navigator), _id(_nextId++), _settings(std::move(settings)), _kind(kind), _navigator(navigator) {}

// A detached route is inactive at once, although the object lives on until its deferred deletion.
bool Route::isCurrent() const { return _active && _navigator && _navigator->top() == this; }

// Emits completed at most once. The navigator's destructor completes the shared state directly, so
// this signal is not sent there.
void Route::_complete(const QVariant& result) {
  if (_result->done) return;
  _result->complete(result);
  emit completed(result);
}

// ---- route table ----

RouteTable& RouteTable::add(RouteSpec spec) {
  _routes.append(std::move(spec));
  return *this;
}

RouteTable& RouteTable::setUnknownRoute(RouteSpec::Builder builder) {
  _unknown = std::move(builder);
  return *this;
}

const RouteSpec* RouteTable::findByPath(const QString& path) const {
  // Specs without a path are reachable only by name; an empty request must not match the first of
  // them.
  if (path.isEmpty()) return nullptr;
  for (const RouteSpec& spec : _routes)
    if (spec.path == path) return &spec;
  return nullptr;
}

// Tries the name, then the path, then the name read as a path. The last step lets a request made
// with only the name "/orders" find the spec whose path is "/orders". Among duplicates the one
// added first wins.
const RouteSpec* RouteTable::find(const RouteSettings& settings) const {
  for (const RouteSpec& spec : _routes)
    if (!settings.name.isEmpty() && spec.name == settings.name) return &spec;
  if (const RouteSpec* spec = findByPath(settings.path)) return spec;
  return findByPath(settings.name);
}

// Changes the caller's settings to the spec's own name and, if none was given, its path. Callers
// store these settings in the Route, so later comparisons by name work however the route was asked
// for. A request served by the unknown-route builder keeps its settings as given.
QWidget* RouteTable::build(RouteSettings& settings, const RouteSpec** used) const {
  const RouteSpec* spec = find(settings);
  if (used) *used = spec;
  if (!spec) {
    if (!_unknown) throw RouteError("no route for " + settings.name.toStdString());
    QWidget* page = _unknown(settings);
    if (!page) throw RouteError("no route for " + settings.name.toStdString());
    return page;
  }
  // Checked before the guard and the builder run, so neither sees a request that lacks its
  // required arguments.
  if (spec->arguments == RouteSpec::Arguments::required && !settings.arguments.has_value())
    throw RouteError(spec->name.toStdString() + " needs its arguments");
  settings.name = spec->name;
  if (settings.path.isEmpty()) settings.path = spec->path;
  // The guard gets the completed settings; if it throws, no page has been built yet.
  if (spec->guard) spec->guard(settings);
  QWidget* page = spec->build(settings);
  if (!page) throw RouteError(spec->name.toStdString() + " built nothing");
  return page;
}

// ---- keys ----

QWidget* NavigatorKey::currentContext() const {
  // Falls back to the navigator itself when the stack is empty or the top widget has been
  // destroyed.
  if (!_navigator) return nullptr;
  Route* top = _navigator->top();
  return top && top->widget() ? top->widget() : _navigator.data();
}

NavigatorKey& dialogNavigatorKey() {
  static NavigatorKey key;
  return key;
}

// ---- dialog frame ----

namespace {
// Covers the navigator; paints the barrier and holds the dialog content.
class DialogFrame : public QWidget {
 public:
  DialogFrame(QWidget* parent, QWidget* content, QColor barrier, bool sheet)
      : QWidget(parent), _content(content), _barrier(barrier), _sheet(sheet) {
    setObjectName(sheet ? "bottomSheetBarrier" : "dialogBarrier");
    setAttribute(Qt::WA_NoSystemBackground);
    content->setParent(this);
    // An invalid colour means the theme's shade is looked up at each paint, so only then does a
    // theme change need a repaint.
    if (!_barrier.isValid()) ScreenWatch::onTheme(this, [this] { update(); });
  }
  std::function<void()> onBarrierTap;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), _barrier.isValid() ? _barrier : AppTheme::color(ThemeScope::current().barrierColor));
  }
  void resizeEvent(QResizeEvent*) override { place(); }
  void showEvent(QShowEvent*) override { place(); }
  void mousePressEvent(QMouseEvent* event) override {
    // Presses that the content leaves unhandled also arrive here; the geometry test keeps them
    // from counting as a tap on the barrier.
    if (_content && !_content->geometry().contains(event->position().toPoint()) && onBarrierTap)
      onBarrierTap();
    // Accepted in either case, so the press does not travel on to the navigator or its parents.
    event->accept();
  }
  bool event(QEvent* e) override {
    // Posted when the content's size needs change or its lift is altered; the frame has no layout,
    // so it places the content itself.
    if (e->type() == QEvent::LayoutRequest) place();
    return QWidget::event(e);
  }
  // Tab moves among the dialog's own fields only, never to a field beneath the barrier.
  bool focusNextPrevChild(bool next) override {
    QWidget* start = QApplication::focusWidget();
    // When the focus lies outside the dialog, the search starts from the frame, whose chain leads
    // into the content.
    if (!start || !isAncestorOf(start)) start = this;
    QWidget* w = start;
    do {
      w = next ? w->nextInFocusChain() : w->previousInFocusChain();
      if (w != this && isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this) && w->isEnabled()) {
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
      }
    } while (w && w != start);
    return true;  // nothing else to go to: the focus stays in the dialog
  }

 public:
  void place() {
    if (!_content) return;
    // The hint is raised to the content's minimum, then cut to the frame and to the content's
    // maximum, so on a small window the frame's size beats the minimum.
    QSize hint = _content->sizeHint().expandedTo(_content->minimumSize());
    if (!hint.isValid()) hint = QSize(width() / 2, height() / 2);
    hint = hint.boundedTo(size()).boundedTo(_content->maximumSize());
    if (_sheet) {
      // A sheet takes the full width and sits on the bottom edge: in an 800x600 frame a hint 200
      // high gives y = 400.
      _content->setGeometry(0, height() - hint.height(), width(), hint.height());
    } else {
      // A dialog may ask to stand higher than the centre (above the on-screen keyboard) by the
      // pixels of its "dialogLift" property; it never leaves the top edge.
      const int lift = _content->property(kDialogLiftProperty).toInt();
      // In a frame 600 high, content 200 high stands at 200; a lift of 50 moves it to 150 and a
      // lift of 250 stops at 0. A negative lift counts as none.
      const int top = std::max(0, (height() - hint.height()) / 2 - std::max(0, lift));
      _content->setGeometry((width() - hint.width()) / 2, top, hint.width(), hint.height());
    }
  }

 private:
  QPointer<QWidget> _content;
  QColor _barrier;
  bool _sheet;
};
}  // namespace

// ---- navigator ----

Navigator::Navigator(RouteTable table, NavigatorKey* key, QWidget* parent)
    : QWidget(parent), _table(std::move(table)), _key(key) {
  setObjectName("navigator");
  // If several navigators share a key, the one built last holds it.
  if (_key) _key->_navigator = this;
}

// Completes the open routes so that their waiters resume. Observers are not told, and the waiters
// run later, when this navigator is already gone.
Navigator::~Navigator() {
  for (Route* route : _stack) {
    route->_active = false;
    route->_result->complete(QVariant());
  }
}

Navigator* Navigator::of(QWidget* context) {
  for (QWidget* w = context; w; w = w->parentWidget())
    if (auto* nav = qobject_cast<Navigator*>(w)) return nav;
  return nullptr;
}

// Keeps climbing to the last parent and remembers the latest match, which is the outermost.
Navigator* Navigator::rootOf(QWidget* context) {
  Navigator* found = nullptr;
  for (QWidget* w = context; w; w = w->parentWidget())
    if (auto* nav = qobject_cast<Navigator*>(w)) found = nav;
  return found;
}

// A route's frame is a direct child of its navigator, so each ancestor with a navigator as parent
// is compared with that navigator's frames. With nested navigators the innermost route is found
// first.
Route* Navigator::routeOf(QWidget* context) {
  for (QWidget* w = context; w; w = w->parentWidget()) {
    Navigator* nav = qobject_cast<Navigator*>(w->parentWidget());
    if (!nav) continue;
    for (Route* route : nav->_stack)
      if (route->_frame == w) return route;
  }
  return nullptr;
}

Route* Navigator::topPage() const {
  for (qsizetype i = _stack.size() - 1; i >= 0; --i)
    if (_stack[i]->isPage()) return _stack[i];
  return nullptr;
}

void Navigator::addObserver(NavigatorObserver* observer) {
  if (!_observers.contains(observer)) _observers.append(observer);
}

void Navigator::removeObserver(NavigatorObserver* observer) { _observers.removeAll(observer); }

void Navigator::_notify(const std::function<void(NavigatorObserver*)>& event) {
  // Works on a copy, so observers may add or remove observers while being told. One removed
  // meanwhile is still called in this round and must stay alive until it ends.
  const auto observers = _observers;
  for (NavigatorObserver* o : observers) event(o);
}

Route* Navigator::start(const QString& initialPath) {
  if (!_stack.isEmpty()) return top();
  return pushRoute(RouteSettings{{}, initialPath, {}});
}

// For a page the frame is the page itself; for an overlay it is a DialogFrame around the content.
// Options may be null only for a page. The route is not yet in the stack on return.
Route* Navigator::_makeRoute(QWidget* content, RouteSettings settings, RouteKind kind,
                             const DialogOptions* options) {
  auto* route = new Route(this, std::move(settings), kind);
  route->_content = content;
  if (kind == RouteKind::page) {
    content->setParent(this);
    route->_frame = content;
    NavigatorPressGuard::instance().arm(content);
  } else {
    auto* frame = new DialogFrame(this, content, options->barrierColor, kind == RouteKind::bottomSheet);
    route->_barrierDismissible = options->barrierDismissible;
    QPointer<Route> guard(route);
    // Copied because the options belong to the caller and are gone by the time the barrier is
    // tapped.
    const QVariant dismissResult = options->dismissResult;
    frame->onBarrierTap = [this, guard, dismissResult] {
      if (guard && guard->_barrierDismissible && guard->isCurrent()) pop(dismissResult);
    };
    route->_frame = frame;
  }
  return route;
}

void Navigator::_insert(Route* route, qsizetype index) {
  _stack.insert(index, route);
  _relayout();
}

// Takes the route out and completes it, but neither lays out the rest nor notifies; callers do
// both. Route and frame are deleted later, so callers can still hand the route to observers, and a
// widget may close its own dialog from within its event handler.
void Navigator::_detach(Route* route, const QVariant& result) {
  _stack.removeOne(route);
  route->_active = false;
  if (!route->isPage() && route->_focusBefore) {
    // Given back once the change (and what its observers do) is over.
    QPointer<QWidget> before = route->_focusBefore;
    QPointer<Navigator> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, before] {
          if (!self || !before || !before->isVisible()) return;
          // Only while no other dialog of this navigator lies over it.
          Route* top = self->top();
          if (top && !top->isPage() && !(top->_frame && top->_frame->isAncestorOf(before))) return;
          before->setFocus(Qt::OtherFocusReason);
        },
        Qt::QueuedConnection);
  }
  if (route->_frame) {
    route->_frame->hide();
    route->_frame->deleteLater();
  }
  route->_complete(result);
  route->deleteLater();
}

// Shows the topmost page and what lies over it, and hides the rest. For page A, page B, dialog C
// it hides A, then raises B and C in that order, so C ends on top. Operations that lay out twice
// emit stackChanged twice.
void Navigator::_relayout() {
  qsizetype firstShown = 0;
  for (qsizetype i = _stack.size() - 1; i >= 0; --i)
    if (_stack[i]->isPage()) {
      firstShown = i;
      break;
    }
  for (qsizetype i = 0; i < _stack.size(); ++i) {
    QWidget* frame = _stack[i]->_frame;
    if (!frame) continue;
    frame->setGeometry(rect());
    if (i < firstShown) {
      frame->hide();
    } else {
      frame->show();
      frame->raise();
    }
  }
  emit stackChanged();
}

void Navigator::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Hidden pages are resized too, so they already fit when shown again.
  for (Route* route : _stack)
    if (route->_frame) route->_frame->setGeometry(rect());
}

Route* Navigator::pushRoute(RouteSettings settings) {
  // Built before the stack is touched: if the table throws, nothing has changed.
  QWidget* page = _table.build(settings);
  return pushWidget(page, std::move(settings));
}

Route* Navigator::pushWidget(QWidget* page, RouteSettings settings) {
  Route* previous = top();
  Route* route = _makeRoute(page, std::move(settings), RouteKind::page, nullptr);
  _insert(route, _stack.size());
  _notify([&](NavigatorObserver* o) { o->didPush(route, previous); });
  return route;
}

QCoro::Task<QVariant> Navigator::push(RouteSettings settings) {
  Route* route = pushRoute(std::move(settings));
  // The awaited object shares the result state, so the value can still be read after the route
  // itself has been deleted.
  const QVariant result = co_await route->result();
  co_return result;
}

// The new page goes on top before the old route leaves, so the page below does not show in
// between. On an empty stack it acts as a push, and observers get a null old route.
Route* Navigator::replace(RouteSettings settings, const QVariant& oldResult) {
  QWidget* page = _table.build(settings);
  Route* old = top();
  Route* route = _makeRoute(page, std::move(settings), RouteKind::page, nullptr);
  _insert(route, _stack.size());
  if (old) _detach(old, oldResult);
  _relayout();
  _notify([&](NavigatorObserver* o) { o->didReplace(route, old); });
  return route;
}

Route* Navigator::pushAndRemoveUntil(RouteSettings settings, const std::function<bool(Route*)>& keep) {
  Route* route = pushRoute(std::move(settings));
  QList<Route*> removed;
  // Starts just below the new route. With A, B, C in the stack, D pushed and keep() true for B,
  // only C is collected, leaving A, B, D. Collecting first means keep() sees the stack before any
  // removal.
  for (qsizetype i = _stack.size() - 2; i >= 0; --i) {
    Route* candidate = _stack[i];
    if (keep(candidate)) break;
    removed.append(candidate);
  }
  for (Route* r : removed) {
    const qsizetype at = _stack.indexOf(r);
    Route* below = at > 0 ? _stack[at - 1] : nullptr;
    _detach(r, QVariant());
    _notify([&](NavigatorObserver* o) { o->didRemove(r, below); });
  }
  _relayout();
  return route;
}

Route* Navigator::replaceAll(QList<RouteSettings> routes) {
  if (routes.isEmpty()) throw RouteError("replaceAll needs a route");
  qsizetype keepCount = 0;
  if (!_stack.isEmpty()) {
    const RouteSpec* spec = _table.find(routes.first());
    const Route* bottom = _stack.first();
    // The kept page is not rebuilt, so it holds its state and its old settings; arguments in the
    // first requested route are not applied to it.
    if (spec && spec->keepExistingBottom && bottom->isPage() && bottom->name() == spec->name) keepCount = 1;
  }
  // Build the new pages first, so a failing route leaves the stack as it was.
  QList<std::pair<QWidget*, RouteSettings>> built;
  try {
    for (qsizetype i = keepCount; i < routes.size(); ++i) {
      RouteSettings s = routes[i];
      QWidget* page = _table.build(s);
      built.append({page, std::move(s)});
    }
  } catch (...) {
    // These pages have not been handed to the navigator yet, so they must be deleted here.
    for (auto& b : built) delete b.first;
    throw;
  }
  while (_stack.size() > keepCount) {
    Route* r = _stack.last();
    Route* below = _stack.size() > 1 ? _stack[_stack.size() - 2] : nullptr;
    _detach(r, QVariant());
    _notify([&](NavigatorObserver* o) { o->didRemove(r, below); });
  }
  for (auto& b : built) pushWidget(b.first, std::move(b.second));
  // Needed when only the kept bottom page remains: nothing was pushed, and it may still be hidden.
  _relayout();
  return top();
}

// Searches from the top, so the nearest route of that name is reused. It keeps its own settings,
// and the new arguments are used only when a route is pushed.
Route* Navigator::navigate(RouteSettings settings) {
  const RouteSpec* spec = _table.find(settings);
  const QString name = spec ? spec->name : settings.name;
  for (qsizetype i = _stack.size() - 1; i >= 0; --i) {
    if (_stack[i]->name() == name) {
      Route* target = _stack[i];
      popUntil([target](Route* r) { return r == target; });
      return target;
    }
  }
  return pushRoute(std::move(settings));
}

// Closes without asking willPop; only maybePop asks it. Observers are told once the route below is
// laid out.
bool Navigator::pop(const QVariant& result) {
  if (!canPop()) return false;
  Route* route = _stack.last();
  _detach(route, result);
  Route* now = top();
  _relayout();
  _notify([&](NavigatorObserver* o) { o->didPop(route, now); });
  return true;
}

bool Navigator::maybePop(const QVariant& result) {
  Route* route = top();
  if (!route || !canPop()) return false;
  if (route->willPop && !route->willPop()) return false;
  return pop(result);
}

// Stops at the bottom route even if the predicate never holds. Each route popped completes without
// a value.
void Navigator::popUntil(const std::function<bool(Route*)>& predicate) {
  while (canPop() && !predicate(top())) pop();
}

// A route not in this stack is ignored. The top one goes through pop(), so the only route of a
// stack stays, and observers get didPop instead of didRemove.
void Navigator::removeRoute(Route* route, const QVariant& result) {
  const qsizetype at = _stack.indexOf(route);
  if (at < 0) return;
  if (route == top()) {
    pop(result);
    return;
  }
  Route* below = at > 0 ? _stack[at - 1] : nullptr;
  _detach(route, result);
  _relayout();
  _notify([&](NavigatorObserver* o) { o->didRemove(route, below); });
}

Route* Navigator::_pushOverlay(QWidget* content, DialogOptions options, RouteKind kind) {
  Route* previous = top();
  RouteSettings settings{options.name, {}, {}};
  Route* route = _makeRoute(content, std::move(settings), kind, &options);
  // Read before the frame is shown and takes the focus; _detach gives the focus back to this
  // widget.
  route->_focusBefore = QApplication::focusWidget();
  _insert(route, _stack.size());
  _notify([&](NavigatorObserver* o) { o->didPush(route, previous); });
  // The dialog takes the keyboard (its frame, unless a field of its own has already taken it).
  if (route->isActive() && route->_frame) {
    // Reached only while the route is still active, since an observer may have closed it during
    // the notification.
    QWidget* frame = route->_frame;
    QWidget* focused = QApplication::focusWidget();
    if (!focused || !frame->isAncestorOf(focused)) {
      frame->setFocusPolicy(Qt::StrongFocus);
      frame->setFocus(Qt::PopupFocusReason);
    }
  }
  return route;
}

Route* Navigator::pushDialog(QWidget* content, DialogOptions options) {
  return _pushOverlay(content, std::move(options), RouteKind::dialog);
}

Route* Navigator::pushBottomSheet(QWidget* content, DialogOptions options) {
  return _pushOverlay(content, std::move(options), RouteKind::bottomSheet);
}

QCoro::Task<QVariant> Navigator::showDialog(QWidget* content, DialogOptions options) {
  Route* route = pushDialog(content, std::move(options));
  const QVariant result = co_await route->result();
  co_return result;
}

QCoro::Task<QVariant> Navigator::showBottomSheet(QWidget* content, DialogOptions options) {
  Route* route = pushBottomSheet(content, std::move(options));
  const QVariant result = co_await route->result();
  co_return result;
}
