#pragma once

#include <QList>
#include <QObject>
#include <QRect>

#include <functional>
#include <optional>

#include "utils/json.h"

// The presentation display: a view of its own on a second physical screen, driven by messages
// from the main display. Its engine registers for the main display's data and receives every
// message in the order sent; the main display sends JSON values. The screens are the system's
// (QGuiApplication::screens()) unless a list is set (tests). UI thread only.
class PresentationDisplay : public QObject {
  Q_OBJECT
 public:
  static PresentationDisplay& instance();

  // The frames of the attached screens, the program's own first.
  using ScreenSource = std::function<QList<QRect>()>;
  static void setScreenSource(ScreenSource source);  // empty: the system's screens
  static QList<QRect> screens();
  // The frame of the second screen, none when only one screen is attached.
  static std::optional<QRect> secondScreen();

  // Engine side: registers for the main display's data. The token removes the handler; a
  // handler tied to a context is removed with it.
  using Handler = std::function<void(const Json& data)>;
  int listen(QObject* context, Handler handler);
  void removeListener(int token);
  int listenerCount() const;

  // Main display side: asks the engine to show one of its routes ("secondScreen" …). False when
  // no engine listens.
  using RouteHandler = std::function<void(const QString& routeName)>;
  int listenForRoutes(QObject* context, RouteHandler handler);
  bool showSecondaryDisplay(const QString& routeName);

  // Main display side: hands one value to every registered handler, in registration order. A
  // handler that throws is logged and the others still run. False when nothing listens.
  bool transferDataToPresentation(const Json& data);

 private:
  PresentationDisplay() = default;
  struct Listener {
    int token = 0;
    Handler handler;
  };
  struct RouteListener {
    int token = 0;
    RouteHandler handler;
  };
  QList<Listener> _listeners;
  QList<RouteListener> _routeListeners;
  int _nextToken = 1;
};
