#pragma once

#include <QObject>

class QWidget;

// The tab controller of the seven-tab terminal settings page: first tab
// selected, changes without animation.
class CustomTabController : public QObject {
  Q_OBJECT
 public:
  static constexpr int kLength = 7;
  explicit CustomTabController(QWidget* screen);
  int length() const { return kLength; }
  int index() const { return _index; }
  int animationDurationMs() const { return 0; }
  // Out-of-range indexes are ignored.
  void animateTo(int index);

 signals:
  void indexChanged(int index);

 private:
  int _index = 0;
};

// The screen's controller, the same one for the life of the screen.
CustomTabController* useCustomTabController(QWidget* screen);
