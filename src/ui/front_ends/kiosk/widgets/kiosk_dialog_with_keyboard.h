#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class VirtualKeyboard;

namespace kiosk {

// Whether a dialog's on-screen keyboard shows. The dialog owns it and changes it (a tap on its
// field shows the keys, the keys' Return hides them); the frame around the dialog follows it at
// once and never changes it itself.
class KeyboardFlag : public QObject {
  Q_OBJECT
 public:
  explicit KeyboardFlag(bool shown, QObject* parent = nullptr) : QObject(parent), _shown(shown) {}
  bool shown() const { return _shown; }
  void set(bool shown) {
    if (shown == _shown) return;
    _shown = shown;
    emit changed(shown);
  }

 signals:
  void changed(bool shown);

 private:
  bool _shown;
};

// The kiosk's frame for a dialog whose text is typed on its own keys: a transparent layer over
// the whole screen, the dialog in the middle of the room the keys leave, and while the flag is
// up the alphanumeric keys pinned to the bottom edge on a light grey panel a fifth of the
// screen high (the keys 0.8 of it, their labels in the selection colour). The keys type into
// `text`; with `maxLength` a key that would take the text past it adds nothing, while a longer
// text the field was given stays whole and can be shortened.
class DialogWithKeyboard : public QWidget {
  Q_OBJECT
 public:
  DialogWithKeyboard(QWidget* dialog, KeyboardFlag* flag, QLineEdit* text, int maxLength = 0, QWidget* parent = nullptr);

  QWidget* dialog() const { return _dialog; }
  QWidget* keyboardPanel() const { return _panel; }
  VirtualKeyboard* keyboard() const { return _keys; }

  // As large as the screen: the dialog route's frame gives it all of its room.
  QSize sizeHint() const override { return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void _place();

  QPointer<QWidget> _dialog;
  QPointer<KeyboardFlag> _flag;
  QWidget* _panel = nullptr;
  VirtualKeyboard* _keys = nullptr;
};

}  // namespace kiosk
