#include "ui/runtime/clock_tween.h"

#include <algorithm>

ClockTween::ClockTween(qint64 durationMs, QEasingCurve::Type curve, double start, QObject* parent)
    : QObject(parent), _durationMs(std::max<qint64>(durationMs, 0)), _curve(curve), _from(start), _to(start) {}

ClockTween::~ClockTween() { _frames.cancel(); }

qint64 ClockTween::_nowMs() { return Clock::instance().nowMicrosUtc() / 1000; }

double ClockTween::_at(qint64 nowMs) const {
  if (!_running || _durationMs == 0) return _to;
  // Before its start (a clock set back) the value stands where the move began.
  const double t = std::clamp(double(std::max<qint64>(nowMs - _startMs, 0)) / double(_durationMs), 0.0, 1.0);
  return _from + (_to - _from) * _curve.valueForProgress(t);
}

double ClockTween::value() const { return _at(_nowMs()); }

void ClockTween::animateTo(double target) {
  if (target == _to) return;
  const qint64 now = _nowMs();
  _from = _at(now);
  _to = target;
  _startMs = now;
  if (_durationMs == 0) {
    jumpTo(target);
    return;
  }
  _running = true;
  _scheduleFrame(now);
  emit valueChanged(_from);
}

void ClockTween::_scheduleFrame(qint64 nowMs) {
  // The last frame falls on the move's end, so the move ends exactly on time.
  const qint64 left = _durationMs - std::max<qint64>(nowMs - _startMs, 0);
  _frames.cancel();
  _frames = Clock::instance().singleShot(std::clamp<qint64>(left, 1, kFrameMs), this, [this] { _frame(); });
}

void ClockTween::jumpTo(double value) {
  _frames.cancel();
  const bool moved = _running || value != _to;
  _running = false;
  _from = _to = value;
  if (moved) emit valueChanged(value);
}

void ClockTween::follow(double target) {
  if (_followed) {
    animateTo(target);
    return;
  }
  _followed = true;
  jumpTo(target);
}

void ClockTween::_frame() {
  const qint64 now = _nowMs();
  // A clock set back by more than the move's length would hold the move; it then ends here.
  if (now < _startMs || now - _startMs >= _durationMs) {
    _frames.cancel();
    _running = false;
    _from = _to;
    emit valueChanged(_to);
    emit finished();
    return;
  }
  emit valueChanged(_at(now));
  _scheduleFrame(now);
}
