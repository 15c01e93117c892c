#include "ui/front_ends/kiosk/widgets/kiosk_dialog_with_keyboard.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/virtual_keyboard.h"

namespace kiosk {

DialogWithKeyboard::DialogWithKeyboard(QWidget* dialog, KeyboardFlag* flag, QLineEdit* text, int maxLength, QWidget* parent)
    : QWidget(parent), _dialog(dialog), _flag(flag) {
  setObjectName("DialogWithKeyboard");
  // The layer itself is clear: the dialog route's barrier shows through it.
  setAttribute(Qt::WA_NoSystemBackground);
  if (_dialog) _dialog->setParent(this);

  _panel = new QWidget(this);
  _panel->setObjectName("DialogWithKeyboardPanel");
  KitStyle::fill(_panel, KitStyle::Ink::lightBand);
  const int height = int(ScreenUtil::screenHeight() / 5);
  _panel->setFixedHeight(height);
  auto* column = new QVBoxLayout(_panel);
  column->setContentsMargins(0, 0, 0, 0);
  auto holder = std::make_shared<TextControllerHolder>();
  holder->current = text;
  VirtualKeyboard::Params params;
  params.type = VirtualKeyboardType::Alphanumeric;
  params.height = int(height * 0.8);
  params.fontSize = spi(30);
  params.textColor = KitStyle::ink(KitStyle::Ink::selection);
  params.maxLength = maxLength;
  // Return is the guest's "done": the keys go away until the field is tapped again.
  QPointer<KeyboardFlag> watched(flag);
  params.onReturn = [watched] {
    if (watched) watched->set(false);
  };
  _keys = new VirtualKeyboard(params, holder, text, _panel);
  column->addWidget(_keys, 0, Qt::AlignVCenter);

  _panel->setVisible(_flag && _flag->shown());
  if (_flag)
    connect(_flag, &KeyboardFlag::changed, this, [this](bool shown) {
      _panel->setVisible(shown);
      _place();
    });
}

void DialogWithKeyboard::_place() {
  const bool keys = _flag && _flag->shown();
  const int keysHeight = keys ? _panel->height() : 0;
  _panel->setGeometry(0, height() - _panel->height(), width(), _panel->height());
  if (!_dialog) return;
  // The dialog keeps the middle of the room above the keys.
  const QRect room(0, 0, width(), std::max(0, height() - keysHeight));
  QSize size = _dialog->sizeHint().expandedTo(_dialog->minimumSize());
  size = size.boundedTo(room.size()).boundedTo(_dialog->maximumSize());
  _dialog->setGeometry(room.x() + (room.width() - size.width()) / 2, room.y() + (room.height() - size.height()) / 2, size.width(),
                       size.height());
}

void DialogWithKeyboard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _place();
}

bool DialogWithKeyboard::event(QEvent* event) {
  // The dialog asked for another size (a line of text added under its field …).
  if (event->type() == QEvent::LayoutRequest) _place();
  return QWidget::event(event);
}

void DialogWithKeyboard::mousePressEvent(QMouseEvent* event) {
  // A tap beside the dialog closes nothing: the dialog has its own ways out.
  event->accept();
}

}  // namespace kiosk
