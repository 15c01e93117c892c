/*
 * Stands page i at (i - _page) * width + _offset and moves the row by changing those two numbers
 * and calling _place(). A jump, an animation or a swipe sets _page to its target at once and then
 * brings _offset to 0, so page() already names the target while the row still moves. The movements
 * share one timer, _anim, cancelled before another starts. The controller passes its calls on to
 * the attached carousel.
 */
#include "ui/front_ends/handheld/widgets/invoice_carousel/invoice_carousel.h"

#include <QEasingCurve>
#include <QMouseEvent>

#include <algorithm>
#include <memory>

namespace handpos {

void CarouselController::attach(InvoiceCarousel* carousel) {
  _carousel = carousel;
  if (_carousel) _page = _carousel->page();
}

void CarouselController::jumpToPage(int index) {
  _page = index;
  if (_carousel) _carousel->jumpToPage(index);
}

void CarouselController::animateToPage(int index, int durationMs) {
  _page = index;
  if (_carousel) _carousel->animateToPage(index, durationMs);
}

// An attached carousel answers for itself, because a swipe changes its page without writing the
// controller's _page.
int CarouselController::page() const { return _carousel ? _carousel->page() : _page; }

InvoiceCarousel::InvoiceCarousel(QList<QWidget*> pages, int initialPage, QWidget* parent)
    : QWidget(parent), _pages(std::move(pages)) {
  setObjectName("InvoiceCarousel");
  for (QWidget* page : _pages) page->setParent(this);
  // The inner max keeps the range at 0 to 0 for an empty list; std::clamp must not get an upper
  // bound below the lower one.
  _page = std::clamp(initialPage, 0, std::max(0, count() - 1));
  _place();
}

void InvoiceCarousel::jumpToPage(int index) {
  _anim.cancel();
  if (_pages.isEmpty()) return;
  _page = std::clamp(index, 0, count() - 1);
  _offset = 0;
  _place();
}

void InvoiceCarousel::animateToPage(int index, int durationMs) {
  _anim.cancel();
  if (_pages.isEmpty()) return;
  const int target = std::clamp(index, 0, count() - 1);
  // The row starts where it stands now and eases into the target page.
  const double start = (target - _page) * double(width()) + _offset;
  _page = target;
  // Keeps the picture still while _page changes: from page 0 to page 2 at width 300 the offset
  // becomes 600, so page 0 stays at (0 - 2) * 300 + 600 = 0.
  _offset = start;
  if (durationMs <= 0 || width() <= 0) {
    _offset = 0;
    _place();
    return;
  }
  auto elapsed = std::make_shared<qint64>(0);
  const double from = start;
  _anim = Clock::instance().repeating(16, this, [this, elapsed, from, durationMs] {
    *elapsed += 16;
    const double t = std::min(1.0, double(*elapsed) / durationMs);
    const double eased = QEasingCurve(QEasingCurve::InCubic).valueForProgress(t);
    _offset = from * (1.0 - eased);
    _place();
    if (t >= 1.0) {
      _offset = 0;
      _place();
      _anim.cancel();
    }
  });
  _place();
}

void InvoiceCarousel::_place() {
  const int w = width();
  for (int i = 0; i < _pages.size(); ++i) {
    QWidget* page = _pages[i];
    page->setGeometry(int((i - _page) * w + _offset), 0, w, height());
    // The current page stays visible even at width 0, where the distance test fails for each page.
    page->setVisible(std::abs((i - _page) * w + _offset) < w || i == _page);
  }
}

void InvoiceCarousel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _place();
}

void InvoiceCarousel::mousePressEvent(QMouseEvent* event) {
  _anim.cancel();
  _offset = 0;
  _dragging = true;
  _pressX = int(event->position().x());
  event->accept();
}

void InvoiceCarousel::mouseMoveEvent(QMouseEvent* event) {
  if (!_dragging) return;
  double dx = event->position().x() - _pressX;
  // No page beyond either end: the row does not follow past it.
  if ((_page == 0 && dx > 0) || (_page == count() - 1 && dx < 0)) dx = 0;
  _offset = dx;
  _place();
}

void InvoiceCarousel::mouseReleaseEvent(QMouseEvent* event) {
  if (!_dragging) return;
  _dragging = false;
  const double dx = event->position().x() - _pressX;
  int target = _page;
  if (width() > 0 && std::abs(dx) >= width() / 5.0) target = dx < 0 ? _page + 1 : _page - 1;
  target = std::clamp(target, 0, std::max(0, count() - 1));
  const bool changed = target != _page;
  // Snap: the row eases from where the finger left it.
  const double shown = _offset;
  _page = target;
  // Same rebasing for a swipe: at width 300, a drag of -90 passes the limit of 60, and the offset
  // becomes 210. The new page starts at 210 and the old one stays at -90.
  _offset = changed ? (dx < 0 ? shown + width() : shown - width()) : shown;
  const double from = _offset;
  _anim.cancel();
  auto elapsed = std::make_shared<qint64>(0);
  _anim = Clock::instance().repeating(16, this, [this, elapsed, from] {
    *elapsed += 16;
    const double t = std::min(1.0, double(*elapsed) / 200.0);
    _offset = from * (1.0 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t));
    _place();
    if (t >= 1.0) {
      _offset = 0;
      _place();
      _anim.cancel();
    }
  });
  _place();
  if (changed) emit pageChanged(_page);
}

}  // namespace handpos
