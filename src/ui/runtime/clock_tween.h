#pragma once

#include <QEasingCurve>
#include <QObject>

#include "utils/async/clock.h"

// A value that moves to a new target over a fixed time along an easing curve, timed on the
// program's clock (so tests run it on a fake clock). A new target while it moves starts from
// where it stands then, so a second change mid-way still ends exactly at the newest target.
// Frames come from the clock every kFrameMs, only while it moves, the last one on the move's end.
// UI thread only.
class ClockTween : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kFrameMs = 16;

  ClockTween(qint64 durationMs, QEasingCurve::Type curve, double start, QObject* parent = nullptr);
  ~ClockTween() override;

  // Where the value stands now, and where it is going.
  double value() const;
  double target() const { return _to; }
  bool isRunning() const { return _running; }
  qint64 durationMs() const { return _durationMs; }

  // Moves to `target` from where the value stands now (nothing when it already stands or moves
  // there).
  void animateTo(double target);
  // Stands at `value` at once, ending any move.
  void jumpTo(double value);
  // A value drawn from data: the first call stands at `target` at once, later ones move to it.
  void follow(double target);

 signals:
  void valueChanged(double value);
  void finished();

 private:
  static qint64 _nowMs();
  double _at(qint64 nowMs) const;
  void _frame();
  void _scheduleFrame(qint64 nowMs);

  qint64 _durationMs;
  QEasingCurve _curve;
  double _from;
  double _to;
  qint64 _startMs = 0;
  bool _running = false;
  bool _followed = false;
  TimerHandle _frames;
};
