#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace landscape {

// Shows and hides the panel of a drop-down; the opener calls show() and hide().
class DropdownController : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  bool isShowing() const { return _showing; }
  void show();
  void hide();

 signals:
  void showingChanged(bool showing);

 private:
  bool _showing = false;
};

// A text field with a panel attached below it (address suggestions …). While the controller
// shows, the panel lies in the window's top layer, above all page content and dialogs, its
// top-left corner on the field's bottom-left corner, and follows the field when it moves.
// The overlay owns field and panel.
class CustomDropdownOverlay : public QWidget {
  Q_OBJECT
 public:
  CustomDropdownOverlay(DropdownController* controller, QLineEdit* textField, QWidget* dropdown,
                        QWidget* parent = nullptr);
  ~CustomDropdownOverlay() override;

  QLineEdit* textField() const { return _field; }
  QWidget* dropdown() const { return _dropdown; }
  // Where the panel's top-left corner belongs, in the window's coordinates.
  QPoint anchor() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _follow(bool showing);
  void _watchAncestors();
  void _place();

  QPointer<DropdownController> _controller;
  QLineEdit* _field = nullptr;
  QPointer<QWidget> _dropdown;
  QList<QPointer<QWidget>> _watched;
};

}  // namespace landscape
