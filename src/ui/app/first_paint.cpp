/*
 * Delays a callback until a window's first paint event or a time limit, whichever comes first, by
 * means of an event filter that the window owns and that deletes itself after firing.
 */
#include "ui/app/first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget* window, std::function<void()> then, int latestMs)
      : QObject(window), _then(std::move(then)) {
    window->installEventFilter(this);
    QTimer::singleShot(latestMs, this, [this] { _fire(); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Queued: the paint is drawn and flushed to the screen before the work starts.
    if (event->type() == QEvent::Paint && !_queued) {
      _queued = true;
      QTimer::singleShot(0, this, [this] { _fire(); });
    }
    return false;
  }

 private:
  void _fire() {
    // The paint timer and the time limit both end here, so the later one finds `_then` null and
    // does nothing.
    if (!_then) return;
    const std::function<void()> then = std::move(_then);
    // A moved-from std::function is left in an unspecified state, and the check above needs null.
    _then = nullptr;
    deleteLater();
    then();
  }

  std::function<void()> _then;
  bool _queued = false;
};

}  // namespace

void afterFirstPaint(QWidget* window, std::function<void()> then, int latestMs) {
  if (!window || !then) return;
  new FirstPaintWatch(window, std::move(then), latestMs);
}
