#pragma once

#include <QString>
#include <QWidget>

#include "ui/runtime/navigator.h"

// The base of every front end's root: a navigator on the program's dialog navigator key over the
// front end's own route table, scaled to the front end's design canvas, which opens its first
// page once the root has its size. Each front end's root (the landscape POS, the hand-held, the
// kiosk, the tablet) gives its table and first path.
class FrontEndRoot : public QWidget {
  Q_OBJECT
 public:
  QString mode() const { return _mode; }
  Navigator* navigator() const { return _navigator; }

 protected:
  // A front end of `mode` ("pos", "handpos", "kiosk", "tablet_order") with its route table,
  // started on `initialPath` (its start page decides from there what is stored).
  FrontEndRoot(QString mode, RouteTable table, QString initialPath, QWidget* parent);
  void showEvent(QShowEvent* event) override;

 private:
  QString _mode;
  QString _initialPath;
  Navigator* _navigator = nullptr;
};
