/*
 * Holds the process-wide design and screen sizes whose ratios scale lengths and text. init() sets
 * them, attach() also feeds the root's later resizes to setScreenSize(), and ScreenScale signals
 * when a stored value has moved. Empty sizes are ignored, so the design size used as divisor stays
 * above zero.
 */
#include "ui/runtime/screen_util.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <algorithm>

namespace {
QSizeF _design(1920, 1080);
QSizeF _screen(1920, 1080);
bool _textByWidth = true;

class ResizeWatcher : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      auto* widget = static_cast<QWidget*>(watched);
      if (!widget->size().isEmpty()) ScreenUtil::setScreenSize(widget->size());
    }
    // The event is not consumed, so the root still handles its own resize.
    return false;
  }
};
// Takes the values from before the change: callers copy them, assign the new ones, then call this,
// so listeners already read the new scale.
void _announceIfMoved(QSizeF design, QSizeF screen, bool textByWidth) {
  if (design != _design || screen != _screen || textByWidth != _textByWidth) emit ScreenScale::instance().changed();
}
}  // namespace

ScreenScale& ScreenScale::instance() {
  static ScreenScale* scale = new ScreenScale;  // lives for the process
  return *scale;
}

void ScreenUtil::init(QSizeF designSize, QSizeF screenSize, bool textByWidth) {
  const QSizeF design = _design, screen = _screen;
  const bool byWidth = _textByWidth;
  if (!designSize.isEmpty()) _design = designSize;
  if (!screenSize.isEmpty()) _screen = screenSize;
  _textByWidth = textByWidth;
  _announceIfMoved(design, screen, byWidth);
}

void ScreenUtil::attach(QWidget* root, QSizeF designSize, bool textByWidth) {
  // A root without a size yet counts as design-sized, which gives a scale of 1 until its first
  // real resize.
  init(designSize, root->size().isEmpty() ? QSizeF(designSize) : QSizeF(root->size()), textByWidth);
  root->installEventFilter(new ResizeWatcher(root));
}

void ScreenUtil::setScreenSize(QSizeF screenSize) {
  if (screenSize.isEmpty() || screenSize == _screen) return;
  const QSizeF before = _screen;
  _screen = screenSize;
  _announceIfMoved(_design, before, _textByWidth);
}

QSizeF ScreenUtil::designSize() { return _design; }
QSizeF ScreenUtil::screenSize() { return _screen; }
double ScreenUtil::scaleWidth() { return _screen.width() / _design.width(); }
double ScreenUtil::scaleHeight() { return _screen.height() / _design.height(); }
double ScreenUtil::scaleText() { return _textByWidth ? scaleWidth() : std::min(scaleWidth(), scaleHeight()); }
