#pragma once

#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "ui/runtime/navigator.h"
#include "ui/runtime/page_base.h"
#include "utils/async/providers.h"

class QLabel;

// The root of a front end until the front end's own pages exist: a navigator on the program's
// dialog navigator key with the shared start pages ("/login", "/start-up"), the hand-held's
// sign-in pad ("/passcode") and, as "/" (and the hand-held's "/main"), a plain page that names
// the front end and offers the way back to the login. When first shown it opens "/login" while
// no branch is stored.
class FrontEndRoot : public QWidget {
  Q_OBJECT
 public:
  explicit FrontEndRoot(QString mode, QWidget* parent = nullptr);

  QString mode() const { return _mode; }
  Navigator* navigator() const { return _navigator; }

  // "Landscape POS", "Hand-held POS", "Self-order kiosk", "Table-side tablet".
  static QString frontEndName(const QString& mode);
  // The design canvas of the front end's pages.
  static QSizeF designSize(const QString& mode);

 protected:
  // A front end with a route table of its own, started on `initialPath` whatever is stored.
  FrontEndRoot(QString mode, RouteTable table, QString initialPath, QWidget* parent);
  void showEvent(QShowEvent* event) override;

 private:
  void _install(RouteTable table);

  QString _mode;
  QString _initialPath;
  Navigator* _navigator = nullptr;
};

// The plain first page of a front end: the front end's name, the store in use and the way back
// to the login page.
class FrontEndPlaceholderPage : public PageBase {
  Q_OBJECT
 public:
  explicit FrontEndPlaceholderPage(QString mode, QWidget* parent = nullptr);

 protected:
  // The store in use (the store data), the fonts of the scale and the theme's colours.
  void build() override;

 private:
  void _showStore();
  QString _mode;
  QLabel* _store = nullptr;
};

// The main window's root view: writes the mode of the build at start, reconnects a stored
// card reader after the first frame, reports connectivity changes, and at every build shows the
// front end that "posMode" selects: the landscape POS for "pos", the plain root for the other
// front ends, nothing for an unknown mode.
class Body : public QWidget {
  Q_OBJECT
 public:
  explicit Body(QWidget* parent = nullptr);

  // Reads "posMode" and shows that front end, keeping the one shown when the mode is the same.
  void build();
  QString builtMode() const { return _builtMode; }
  // The front end shown; null for an unknown mode.
  FrontEndRoot* frontEnd() const { return _frontEnd; }
  bool isHourlySyncWatched() const { return _hourlySync.isWatching(); }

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
