#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "utils/async/clock.h"

namespace handpos {

class InvoiceCarousel;

// Drives a carousel from outside it: jumps or animates it to a page. It outlives the carousels
// it drives (a panel builds its carousel anew); a call with no carousel attached only sets
// the page the next carousel starts on.
class CarouselController : public QObject {
  Q_OBJECT
 public:
  explicit CarouselController(QObject* parent = nullptr) : QObject(parent) {}
  void attach(InvoiceCarousel* carousel);
  InvoiceCarousel* carousel() const { return _carousel; }
  void jumpToPage(int index);
  void animateToPage(int index, int durationMs);
  int page() const;

 private:
  QPointer<InvoiceCarousel> _carousel;
  int _page = 0;
};

// A paged row of pages, one shown at a time at the full width: a swipe of a fifth of the width
// or more moves one page (no wrap-around, no paging by itself) and the pages snap into place.
// A page changed by a swipe is announced; a jump or animation asked by code is not.
class InvoiceCarousel : public QWidget {
  Q_OBJECT
 public:
  explicit InvoiceCarousel(QList<QWidget*> pages, int initialPage = 0, QWidget* parent = nullptr);

  int page() const { return _page; }
  int count() const { return int(_pages.size()); }
  QWidget* pageAt(int index) const { return _pages.value(index); }
  void jumpToPage(int index);
  void animateToPage(int index, int durationMs);
  bool isAnimating() const { return _anim.isActive(); }

 signals:
  void pageChanged(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void _place();
  QList<QWidget*> _pages;
  int _page = 0;
  double _offset = 0;  // pixels the row is dragged by (positive: toward the previous page)
  bool _dragging = false;
  int _pressX = 0;
  TimerHandle _anim;
};

}  // namespace handpos
