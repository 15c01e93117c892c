/*
 * Runs a looping zoom on a picture and drives all moving widgets from one shared frame timer.
 * Showing the widget starts a cycle; `_tick` works out the scale for the time passed, then either
 * sleeps on the widget's own timer or joins the shared frames, and painting draws the nearest
 * prepared step. Hiding or destroying the widget takes it off both timers. The list of moving
 * widgets is a single static, and `_moving` must agree with it.
 */
#include "ui/front_ends/tablet/widgets/pulse_zoom/pulse_zoom.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPointer>

#include <cmath>

#include "utils/log_categories.h"

namespace tablet {
namespace {
qint64 _pulseNowMs() { return Clock::instance().nowMicrosUtc() / 1000; }

// The frames every moving pulse shares: one repeating timer while any of them moves.
struct PulseFrames {
  QList<QPointer<PulseZoom>> moving;
  TimerHandle timer;
};
PulseFrames& _pulseFrames() {
  static PulseFrames frames;
  return frames;
}
}  // namespace

void PulseZoom::_frame() {
  PulseFrames& frames = _pulseFrames();
  // A tick may take its pulse off the list when a wait begins, so the loop runs over a copy. The
  // guarded pointers turn null for a widget destroyed meanwhile.
  const QList<QPointer<PulseZoom>> now = frames.moving;
  for (const QPointer<PulseZoom>& pulse : now)
    if (pulse) pulse->_tick();
  frames.moving.removeAll(nullptr);
  if (frames.moving.isEmpty()) frames.timer.cancel();
}

void PulseZoom::_joinFrames() {
  if (_moving) return;
  _moving = true;
  PulseFrames& frames = _pulseFrames();
  frames.moving << this;
  // A second pulse joins the timer already running. No owner is passed, because the timer serves
  // every moving pulse and may outlast the one that started it.
  if (!frames.timer.isActive()) frames.timer = Clock::instance().repeating(kFrameMs, nullptr, [] { _frame(); });
}

void PulseZoom::_leaveFrames() {
  if (!_moving) return;
  _moving = false;
  PulseFrames& frames = _pulseFrames();
  frames.moving.removeAll(this);
  frames.moving.removeAll(nullptr);
  if (frames.moving.isEmpty()) frames.timer.cancel();
}

PulseZoom::PulseZoom(Options options, QWidget* parent) : QWidget(parent), _o(std::move(options)) {
  // Taps go through to whatever lies beneath.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  _scale = _o.minScale;
  const QSize picture = pictureSize();
  // Room for the largest scale, so that the pulse never leaves the widget.
  setFixedSize(int(std::ceil(picture.width() * _o.maxScale)), int(std::ceil(picture.height() * _o.maxScale)));
}

PulseZoom::~PulseZoom() {
  _timer.cancel();
  _leaveFrames();
}

QSize PulseZoom::pictureSize() const {
  // Falls back to a square, which also avoids dividing by a width of 0. A 48 by 24 picture at
  // width 24 becomes 24 by 12.
  if (_o.picture.isNull() || _o.picture.width() == 0) return {_o.width, _o.width};
  return {_o.width, int(std::lround(double(_o.width) * _o.picture.height() / _o.picture.width()))};
}

double PulseZoom::scaleAt(const Options& o, qint64 ms) {
  // With a delay of 100, a pulse of 1000 and no pause the cycle is 2100. At 1600 the shrinking
  // half is 500 in, so `t` is 0.5, and scales 1.0 to 1.3 give 1.15.
  const qint64 cycle = o.delayMs + 2 * o.pulseMs + o.pauseMs;
  if (cycle <= 0 || o.pulseMs <= 0) return o.minScale;
  ms %= cycle;
  if (ms < o.delayMs) return o.minScale;
  ms -= o.delayMs;
  double t;
  if (ms < o.pulseMs) t = double(ms) / double(o.pulseMs);
  else if (ms < 2 * o.pulseMs) t = 1.0 - double(ms - o.pulseMs) / double(o.pulseMs);
  else return o.minScale;
  static const QEasingCurve curve(QEasingCurve::InOutCubic);
  return o.minScale + (o.maxScale - o.minScale) * curve.valueForProgress(t);
}

void PulseZoom::setDelayMs(qint64 ms) {
  if (ms == _o.delayMs) return;
  _o.delayMs = ms;
  // Restarting also drops a timer still set for the old wait. While hidden, the new value just
  // waits for the next show.
  if (_running) {
    _stop();
    _start();
  }
}

void PulseZoom::setPauseMs(qint64 ms) {
  if (ms == _o.pauseMs) return;
  _o.pauseMs = ms;
  if (_running) {
    _stop();
    _start();
  }
}

// Only set aside here; `_tick` takes it over at the end of a cycle, so a pulse under way does not
// jump.
void PulseZoom::setPulseMs(qint64 ms) { _pulseNext = ms; }

void PulseZoom::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  _start();
}

void PulseZoom::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  _stop();
}

void PulseZoom::_start() {
  if (_running) return;
  _running = true;
  _cycleStart = _pulseNowMs();
  _tick();
}

void PulseZoom::_stop() {
  _running = false;
  _timer.cancel();
  _leaveFrames();
  _scale = _o.minScale;
  update();
}

void PulseZoom::_tick() {
  if (!_running) return;
  try {
    qint64 into = _pulseNowMs() - _cycleStart;
    // A cycle without length sets no timer and must not reach the divisions below.
    if (cycleMs() <= 0) return;
    // Whole cycles are skipped, so a late tick keeps its phase: 4500 into a cycle of 2000 moves
    // the start by 4000 and leaves 500.
    if (into >= cycleMs()) {
      // A new cycle: a pulse length set meanwhile applies from here.
      _cycleStart += (into / cycleMs()) * cycleMs();
      into %= cycleMs();
      if (_pulseNext >= 0) {
        _o.pulseMs = _pulseNext;
        _pulseNext = -1;
      }
    }
    const double scale = scaleAt(_o, into);
    if (!qFuzzyCompare(scale, _scale)) {
      _scale = scale;
      ++_frames;
      update();
    }
    // In a wait (the delay or the pause) one timer sleeps to its end; a pulse takes the shared
    // frames.
    qint64 wait = 0;
    // With a delay of 300, a pulse of 1000 and a pause of 500, 100 in waits 200, and 2400 in waits
    // the 400 left of 2800.
    if (into < _o.delayMs) wait = _o.delayMs - into;
    else if (into >= _o.delayMs + 2 * _o.pulseMs) wait = cycleMs() - into;
    if (wait > 0) {
      // Leaving here lets the shared timer stop once every pulse is resting.
      _leaveFrames();
      _timer.cancel();
      _timer = Clock::instance().singleShot(wait, this, [this] { _tick(); });
    } else {
      _joinFrames();
    }
  } catch (const std::exception& e) {
    qCDebug(lcUi) << "pulse: a frame failed:" << e.what();
    _joinFrames();  // the repetition goes on
  }
}

void PulseZoom::paintEvent(QPaintEvent*) {
  if (_o.picture.isNull()) return;
  // Each scale step is drawn smoothly once and kept: a frame is a plain copy of its step.
  const double span = _o.maxScale - _o.minScale;
  // Scale 1.15 between 1.0 and 1.3 is half the span, so step 16 of 32. Equal scales give step 0
  // without a division.
  const int step = span > 0 ? int(std::lround((_scale - _o.minScale) / span * kSteps)) : 0;
  const qreal dpr = devicePixelRatioF();
  QPixmap& drawn = _steps[step];
  // Steps are kept by number alone, which holds because picture, width and scales stay as
  // constructed; a new pixel ratio redraws the step.
  if (drawn.isNull() || !qFuzzyCompare(drawn.devicePixelRatio(), dpr)) {
    const double scale = _o.minScale + (kSteps > 0 ? span * step / kSteps : 0);
    const QSize size = (QSizeF(pictureSize()) * scale * dpr).toSize();
    drawn = QPixmap::fromImage(_o.picture.scaled(size.expandedTo({1, 1}), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    drawn.setDevicePixelRatio(dpr);
  }
  QPainter p(this);
  const QSizeF logical = QSizeF(drawn.size()) / dpr;
  p.drawPixmap(QPointF((width() - logical.width()) / 2, (height() - logical.height()) / 2), drawn);
}

}  // namespace tablet
