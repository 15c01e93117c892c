/*
 * Keeps a panel attached to a text field by moving it between two parents. The controller's signal
 * drives _follow, which lifts the panel into the window, watches the field's ancestors and places
 * the panel, or puts it back under the overlay. While it is lifted, eventFilter places it again
 * when a watched widget moves.
 */
#include "ui/front_ends/landscape/widgets/custom_dropdown_overlay.h"

#include <QEvent>
#include <QLineEdit>
#include <QVBoxLayout>

namespace landscape {

void DropdownController::show() {
  if (_showing) return;
  _showing = true;
  emit showingChanged(true);
}

void DropdownController::hide() {
  if (!_showing) return;
  _showing = false;
  emit showingChanged(false);
}

CustomDropdownOverlay::CustomDropdownOverlay(DropdownController* controller, QLineEdit* textField, QWidget* dropdown,
                                             QWidget* parent)
    : QWidget(parent), _controller(controller), _field(textField), _dropdown(dropdown) {
  setObjectName("CustomDropdownOverlay");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(_field);
  _dropdown->setParent(this);
  _dropdown->hide();
  if (_controller) {
    connect(_controller, &DropdownController::showingChanged, this, &CustomDropdownOverlay::_follow);
    // The signal reports changes only, so a controller that already shows is followed by hand.
    if (_controller->isShowing()) _follow(true);
  }
}

CustomDropdownOverlay::~CustomDropdownOverlay() {
  // The panel may lie in the window's layer: it goes with the overlay.
  delete _dropdown.data();
}

QPoint CustomDropdownOverlay::anchor() const { return _field->mapTo(window(), QPoint(0, _field->height())); }

void CustomDropdownOverlay::_follow(bool showing) {
  if (!_dropdown) return;
  if (!showing) {
    _dropdown->hide();
    _dropdown->setParent(this);
    return;
  }
  // Changing the parent hides a widget, so show() has to come after this, and raise() after that.
  _dropdown->setParent(window());
  _watchAncestors();
  _place();
  _dropdown->show();
  _dropdown->raise();
}

void CustomDropdownOverlay::_watchAncestors() {
  for (const QPointer<QWidget>& w : _watched)
    if (w) w->removeEventFilter(this);
  _watched.clear();
  // The field moves on the window when it or any widget holding it moves or is resized.
  for (QWidget* w = _field; w && w != window(); w = w->parentWidget()) {
    w->installEventFilter(this);
    _watched << w;
  }
}

void CustomDropdownOverlay::_place() {
  if (!_dropdown) return;
  const QSize size = _dropdown->sizeHint().expandedTo(_dropdown->minimumSize());
  // The minimum size wins over a smaller hint: a hint of 300 × 120 with a minimum width of 600
  // gives 600 × 120.
  _dropdown->setGeometry(QRect(anchor(), size.isValid() ? size : QSize(_field->width(), 200)));
}

bool CustomDropdownOverlay::eventFilter(QObject* watched, QEvent* event) {
  // A panel whose parent is the overlay is not lifted and needs no placing.
  if (_controller && _controller->isShowing() && _dropdown && _dropdown->parentWidget() != this) {
    switch (event->type()) {
      case QEvent::Move:
      case QEvent::Resize:
      case QEvent::ParentChange:
        _place();
        _dropdown->raise();
        break;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace landscape
