/*
 * Passes data and route requests from the main display to the handlers registered by the second
 * screen's engine. Data handlers and route handlers sit in separate lists but draw tokens from one
 * counter. Each send walks a copy of its list and checks the live list before every call, so
 * handlers may change the registrations while they run. Calls are direct, so a send returns after
 * its handlers have run.
 */
#include "platform/presentation_display.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <exception>

#include "utils/log_categories.h"

namespace {

PresentationDisplay::ScreenSource& _screenSource() {
  static PresentationDisplay::ScreenSource source;
  return source;
}

}  // namespace

PresentationDisplay& PresentationDisplay::instance() {
  static PresentationDisplay* display = new PresentationDisplay;  // lives for the process
  return *display;
}

void PresentationDisplay::setScreenSource(ScreenSource source) { _screenSource() = std::move(source); }

QList<QRect> PresentationDisplay::screens() {
  if (_screenSource()) return _screenSource()();
  QList<QRect> frames;
  for (QScreen* screen : QGuiApplication::screens()) frames.append(screen->geometry());
  return frames;
}

std::optional<QRect> PresentationDisplay::secondScreen() {
  const QList<QRect> frames = screens();
  // A second screen with an empty frame counts as no second screen.
  if (frames.size() < 2 || frames.at(1).isEmpty()) return std::nullopt;
  return frames.at(1);
}

int PresentationDisplay::listen(QObject* context, Handler handler) {
  // Tokens are unique across both lists, which lets removeListener search both without removing a
  // stranger's handler.
  const int token = _nextToken++;
  _listeners.append({token, std::move(handler)});
  // Without a context the handler stays until removeListener is called with its token.
  if (context) connect(context, &QObject::destroyed, this, [this, token] { removeListener(token); });
  return token;
}

void PresentationDisplay::removeListener(int token) {
  _listeners.removeIf([token](const Listener& l) { return l.token == token; });
  _routeListeners.removeIf([token](const RouteListener& l) { return l.token == token; });
}

int PresentationDisplay::listenForRoutes(QObject* context, RouteHandler handler) {
  const int token = _nextToken++;
  _routeListeners.append({token, std::move(handler)});
  if (context) connect(context, &QObject::destroyed, this, [this, token] { removeListener(token); });
  return token;
}

bool PresentationDisplay::showSecondaryDisplay(const QString& routeName) {
  if (_routeListeners.isEmpty()) return false;
  // The copy keeps the loop and the running handler's function object intact when that handler
  // removes itself or registers another.
  const QList<RouteListener> listeners = _routeListeners;
  for (const RouteListener& listener : listeners) {
    // A handler removed earlier in this round must not run, as what it uses may be gone. If 1, 2
    // and 3 listen and 1 removes 2, then 3 is called next; one added meanwhile waits for the next
    // request.
    const bool stillListening = std::any_of(_routeListeners.cbegin(), _routeListeners.cend(),
                                            [&listener](const RouteListener& l) { return l.token == listener.token; });
    if (!stillListening) continue;
    try {
      listener.handler(routeName);
    } catch (const std::exception& e) {
      qCWarning(lcPlatform).noquote() << "presentation display: the route was not shown:" << e.what();
    }
  }
  // True means that someone was registered, not that the route was shown: a handler that threw
  // still counts.
  return true;
}

int PresentationDisplay::listenerCount() const { return int(_listeners.size()); }

bool PresentationDisplay::transferDataToPresentation(const Json& data) {
  if (_listeners.isEmpty()) return false;
  const QList<Listener> listeners = _listeners;  // a handler may register or leave
  for (const Listener& listener : listeners) {
    const bool stillListening = std::any_of(_listeners.cbegin(), _listeners.cend(),
                                            [&listener](const Listener& l) { return l.token == listener.token; });
    if (!stillListening) continue;
    try {
      listener.handler(data);
    } catch (const std::exception& e) {
      qCWarning(lcPlatform).noquote() << "presentation display: a message was not handled:" << e.what();
    }
  }
  return true;
}
