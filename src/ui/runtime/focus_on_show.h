#pragma once

#include <QApplication>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

// A card that answers keys (a dialog, an alert) takes the keyboard once it shows, on the next
// turn of the event loop, after its own focus (a field it focuses then) has been given, unless
// something inside it has the keys already.
inline void takeKeysOnceShown(QWidget* card) {
  QPointer<QWidget> self(card);
  QMetaObject::invokeMethod(card, [self] {
    if (!self || !self->isVisible()) return;
    QWidget* focused = QApplication::focusWidget();
    if (focused && (focused == self || self->isAncestorOf(focused))) return;
    self->setFocus(Qt::OtherFocusReason);
  }, Qt::QueuedConnection);
}
