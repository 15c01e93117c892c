#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "ui/shared_pages/front_end_root.h"
#include "utils/async/providers.h"

// The main window's root view: writes the mode of the build at start, reconnects a stored
// card reader after the first frame, reports connectivity changes, and at every build shows the
// front end that "posMode" selects: the landscape POS for "pos", the hand-held for "handpos", the
// kiosk for "kiosk", the table-side tablet for "tablet_order", an empty view for any other mode.
class Body : public QWidget {
  Q_OBJECT
 public:
  explicit Body(QWidget* parent = nullptr);

  // Reads "posMode" and shows that front end, keeping the one shown when the mode is the same.
  void build();
  QString builtMode() const { return _builtMode; }
  // The front end shown; null for an unknown mode.
  FrontEndRoot* frontEnd() const { return _frontEnd; }
  // The root of the front end of `mode`, as a build shows it; null for an unknown mode.
  static FrontEndRoot* makeFrontEnd(const QString& mode, QWidget* parent);
  bool isHourlySyncWatched() const { return _hourlySync.isWatching(); }

  // What the main window starts once its first frame is on screen (none of it draws that frame):
  // the stored card reader's reconnection and the network watch.
  void afterFirstFrame();
  // Follows the system's network reachability (the main window does; tests report by hand).
  void watchConnectivity();
  // A report of the current connection kinds ("wifi", "ethernet", "mobile", "none" …).
  void updateConnectionStatus(const QStringList& kinds);
  bool wentOffline() const { return _wentOffline; }

  // The lifecycle of the application: every change writes "APP_STATE: " and the state's name
  // ("resumed", "inactive", "hidden", "paused") to the developer log.
  static QString lifecycleStateName(Qt::ApplicationState state);
  void didChangeAppLifecycleState(Qt::ApplicationState state);

  // Asks the card-reader service to connect the stored MagTek reader when the terminal's card
  // terminal is "magtek"; false when there is nothing to connect.
  static bool reconnectMagtek();

 private:
  QString _builtMode;
  bool _built = false;
  QPointer<FrontEndRoot> _frontEnd;
  QPointer<QWidget> _empty;
  ProviderWatch _hourlySync;
  bool _wentOffline = false;
};

// The main window: the translations' locale around Body.
class MyApp : public QWidget {
  Q_OBJECT
 public:
  explicit MyApp(QWidget* parent = nullptr);
  Body* body() const { return _body; }

 private:
  Body* _body = nullptr;
};
