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
  void paintEvent(QPaintEvent* event) override;

 private:
  void _showStore();
  QString _mode;
  QLabel* _store = nullptr;
};
