#include "ui/shared_widgets/future_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"

namespace {
// A white circular progress arc that turns on the program's clock.
class Spinner : public QWidget {
 public:
  explicit Spinner(QWidget* parent) : QWidget(parent) {
    setObjectName("FutureButtonSpinner");
    setFixedSize(24, 24);
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  void showEvent(QShowEvent*) override {
    _timer = Clock::instance().repeating(50, this, [this] {
      _angle = (_angle + 30) % 360;
      update();
    });
  }
  void hideEvent(QHideEvent*) override { _timer.cancel(); }
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The ring is drawn on the button's filled face in the text colour on primary of the moment.
    p.setPen(QPen(KitStyle::ink(KitStyle::Ink::onPrimary), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(rect().adjusted(3, 3, -3, -3), -_angle * 16, 270 * 16);
  }

 private:
  int _angle = 0;
  TimerHandle _timer;
};
}  // namespace

FutureButton::FutureButton(Options o, QWidget* parent) : QPushButton(parent), _o(std::move(o)) {
  if (!_o.key.isEmpty()) setObjectName(_o.key);
  setFocusPolicy(Qt::NoFocus);
  if (_o.height > 0) setFixedHeight(_o.height);
  // The disabled fill is the same, so a busy button keeps its colour.
  KitStyle::applyThemedFace(this, [this](const AppTheme& now) -> KitStyle::FaceStyle {
    const QColor fill = _o.backgroundColor.isValid() ? _o.backgroundColor : AppTheme::color(now.primaryColor);
    return {.background = fill, .text = KitStyle::ink(now, KitStyle::Ink::onPrimary), .radius = _o.radius, .disabledBackground = fill};
  });
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(_o.padding);
  if (_o.child) {
    _o.child->setParent(this);
    _o.child->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(_o.child, 0, Qt::AlignCenter);
  }
  _spinner = new Spinner(this);
  _spinner->hide();
  row->addWidget(_spinner, 0, Qt::AlignCenter);
  setMinimumSize(row->sizeHint());
  connect(this, &QPushButton::clicked, this, &FutureButton::run);
}

void FutureButton::run() {
  if (_busy || !_o.onPressed) return;
  spawn(_run(), this);
}

QCoro::Task<> FutureButton::_run() {
  QPointer<FutureButton> self(this);
  _setBusy(true);
  auto action = _o.onPressed;
  try {
    co_await action();
  } catch (...) {
    // A failed action leaves the button usable again; the failure itself
    // goes on to be logged.
    if (self) self->_setBusy(false);
    throw;
  }
  if (!self) co_return;
  _setBusy(false);
}

void FutureButton::_setBusy(bool busy) {
  _busy = busy;
  if (_o.child) _o.child->setVisible(!busy);
  _spinner->setVisible(busy);
  setEnabled(!busy);
  emit busyChanged(busy);
}
