/*
 * Turns the input method's signals into one keyboard height for a screen and derives visibility
 * from it. Both connections feed update(), which reports only differences. The watcher is a named
 * child of the screen, so later lookups find the same one.
 */
#include "hooks/use_keyboard_visible.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QWidget>

KeyboardVisibility::KeyboardVisibility(QWidget* screen) : QObject(screen) {
  setObjectName("keyboardVisibility");
  QInputMethod* im = QGuiApplication::inputMethod();
  connect(im, &QInputMethod::keyboardRectangleChanged, this,
          [this, im] { update(im->isVisible() ? im->keyboardRectangle().height() : 0); });
  connect(im, &QInputMethod::visibleChanged, this,
          [this, im] { update(im->isVisible() ? im->keyboardRectangle().height() : 0); });
}

void KeyboardVisibility::update(double bottomInset) {
  const double height = bottomInset > 0 ? bottomInset : 0;
  const bool visible = height > 0;
  const bool moved = height != _height;
  // Stored before the signals: 0 to 300 emits changed(true), then heightChanged(300); 300 to 250
  // emits only heightChanged(250).
  _height = height;
  if (visible != _visible) {
    _visible = visible;
    emit changed(visible);
  }
  if (moved) emit heightChanged(height);
}

KeyboardVisibility* useKeyboardVisible(QWidget* screen) {
  if (auto* existing = screen->findChild<KeyboardVisibility*>("keyboardVisibility", Qt::FindDirectChildrenOnly))
    return existing;
  return new KeyboardVisibility(screen);
}
