#pragma once

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "utils/async/clock.h"

namespace tablet {

// A picture that pulses about its centre while it is shown: after `delayMs` it grows from
// `minScale` to `maxScale` over `pulseMs` (ease in and out), shrinks back over `pulseMs`, then
// rests `pauseMs`, and so on. Frames come from one repeating timer of the program's clock that
// every moving pulse shares (their repaints go out together), and only while one moves; a wait
// is one timer of its own. Hidden or removed, it stops at once.
class PulseZoom : public QWidget {
  Q_OBJECT
 public:
  static constexpr qint64 kFrameMs = 33;
  static constexpr int kSteps = 32;  // scales drawn between the smallest and the largest
  struct Options {
    QImage picture;
    int width = 24;          // the picture's width; its height keeps the picture's shape
    qint64 pulseMs = 1000;
    qint64 delayMs = 0;
    qint64 pauseMs = 0;
    double minScale = 1.0;
    double maxScale = 1.3;
  };
  explicit PulseZoom(Options options, QWidget* parent = nullptr);
  ~PulseZoom() override;

  // The scale at `ms` into a cycle, and the length of a cycle.
  static double scaleAt(const Options& o, qint64 ms);
  qint64 cycleMs() const { return _o.delayMs + 2 * _o.pulseMs + _o.pauseMs; }
  double scale() const { return _scale; }
  bool isRunning() const { return _running; }
  int frames() const { return _frames; }
  // A new delay or pause starts the repetition anew; a new pulse length applies from the next
  // pulse.
  void setDelayMs(qint64 ms);
  void setPauseMs(qint64 ms);
  void setPulseMs(qint64 ms);
  QSize pictureSize() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void _start();
  void _stop();
  void _tick();
  void _joinFrames();
  void _leaveFrames();
  static void _frame();

  Options _o;
  qint64 _pulseNext = -1;  // a pulse length waiting for the next pulse
  qint64 _cycleStart = 0;  // ms of the clock
  double _scale = 1.0;
  bool _running = false;
  int _frames = 0;
  QHash<int, QPixmap> _steps;  // the picture drawn at each scale step
  bool _moving = false;  // among the pulses the shared frames tick
  TimerHandle _timer;    // the end of a wait
};

}  // namespace tablet
