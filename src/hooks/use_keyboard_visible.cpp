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
  const bool visible = bottomInset > 0;
  if (visible == _visible) return;
  _visible = visible;
  emit changed(visible);
}

KeyboardVisibility* useKeyboardVisible(QWidget* screen) {
  if (auto* existing = screen->findChild<KeyboardVisibility*>("keyboardVisibility", Qt::FindDirectChildrenOnly))
    return existing;
  return new KeyboardVisibility(screen);
}
