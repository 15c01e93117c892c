#pragma once

#include <QObject>

class QWidget;

// Follows the on-screen keyboard for one screen: visible while the keyboard
// takes room at the bottom of the window.
class KeyboardVisibility : public QObject {
  Q_OBJECT
 public:
  explicit KeyboardVisibility(QWidget* screen);
  bool visible() const { return _visible; }
  // The room the keyboard takes at the bottom of the window (0 while it is hidden).
  double height() const { return _height; }
  // New window metrics: the room the keyboard takes at the bottom.
  void update(double bottomInset);

 signals:
  void changed(bool visible);
  void heightChanged(double height);

 private:
  bool _visible = false;
  double _height = 0;
};

// The screen's watcher, made at the first call and the same afterwards; it
// goes away with the screen.
KeyboardVisibility* useKeyboardVisible(QWidget* screen);
