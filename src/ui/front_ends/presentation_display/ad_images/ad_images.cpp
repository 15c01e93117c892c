/*
 * Shows advertisement pictures that turn by themselves or by a swipe. AdCarouselPager keeps only
 * page numbers and timers: one timer waits for the next turn, another ticks during a slide, and
 * both report through a callback that makes AdImages repaint. paintEvent() then asks the pager for
 * its pages and progress. Pictures load on their own and fill their slots as they arrive, so a
 * page can be shown while still empty.
 */
#include "ui/front_ends/presentation_display/ad_images/ad_images.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <algorithm>

#include "ui/runtime/menu_item_image_manager_utils.h"
#include "utils/async/spawn.h"

namespace presentation {

namespace {
constexpr qint64 kFrameMs = 16;
constexpr int kSwipeDistance = 40;  // pixels of a drag that count as a swipe
}  // namespace

// --- AdCarouselPager ---

double AdCarouselPager::slideProgress() const {
  if (!_sliding) return 1.0;
  const double t = double(Clock::instance().nowMicrosUtc() / 1000 - _slideStartMs) / double(kSlideMs);
  // The slide starts fast and slows down: 400 ms into the 800, t is 0.5 and the curve gives 0.875.
  // The clamp holds a late frame at 1.
  return QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp(t, 0.0, 1.0));
}

void AdCarouselPager::start(QObject* context, std::function<void()> changed) {
  _context = context;
  _changed = std::move(changed);
  _arm();
}

void AdCarouselPager::_arm() {
  // Cancelling first means at most one turn is pending, and each call starts a full interval.
  _next.cancel();
  if (_count < 2 || _touched || !_context) return;
  _next = Clock::instance().singleShot(kIntervalMs, _context, [this] { _turn(1); });
}

void AdCarouselPager::touchDown() {
  _touched = true;
  _next.cancel();
}

void AdCarouselPager::touchUp() {
  // A release without a press must not restart a countdown that is already running.
  if (!_touched) return;
  _touched = false;
  _arm();
}

void AdCarouselPager::swipe(int direction) {
  if (_count < 2 || direction == 0) return;
  _turn(direction > 0 ? 1 : -1);
}

void AdCarouselPager::_turn(int direction) {
  _previous = _page;
  // The second modulo keeps a step back from going negative: from page 0 of 3, -1 % 3 is -1, plus
  // 3 is 2, the last page. The count must not be 0, which the callers ensure by asking for at
  // least two pages.
  _page = ((_page + direction) % _count + _count) % _count;
  _direction = direction;
  _sliding = true;
  _slideStartMs = Clock::instance().nowMicrosUtc() / 1000;
  // A swipe may come in the middle of a slide; its old ticks end here and the new slide starts
  // from the beginning.
  _frames.cancel();
  if (_context) {
    _frames = Clock::instance().repeating(kFrameMs, _context, [this] {
      if (Clock::instance().nowMicrosUtc() / 1000 - _slideStartMs >= kSlideMs) {
        // Cleared before the last report, so the final repaint draws the page at rest.
        _sliding = false;
        _frames.cancel();
      }
      _tell();
    });
  }
  _tell();
  _arm();
}

// --- AdImages ---

AdImages::AdImages(QStringList imageUrls, QWidget* parent) : QWidget(parent), _urls(std::move(imageUrls)) {
  setObjectName("AdImages");
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Each address gets an empty slot before loading starts, because setImage() ignores an index
  // outside the list.
  for (int i = 0; i < _urls.size(); ++i) _images.append(QImage());
  if (_urls.size() >= 2) {
    _pager = std::make_unique<AdCarouselPager>(int(_urls.size()));
    _pager->start(this, [this] { update(); });
  }
  for (int i = 0; i < _urls.size(); ++i) _load(i);
}

void AdImages::setImage(int index, const QImage& image) {
  if (index < 0 || index >= _images.size()) return;
  _images[index] = image;
  update();
}

void AdImages::_load(int index) {
  const QUrl url(_urls.at(index));
  if (!url.isValid() || url.scheme().isEmpty()) return;
  QPointer<AdImages> self(this);
  // The lambda object is gone when _load() returns, while its coroutine may still be waiting. What
  // it needs is therefore passed as parameters, which the coroutine keeps, and not captured.
  auto load = [](QPointer<AdImages> widget, int at, QUrl address) -> QCoro::Task<> {
    const QImage picture = co_await MenuItemImageManagerUtils::instance().getImage(address);
    if (!widget || picture.isNull()) co_return;
    widget->setImage(at, picture);
  };
  spawn(load(self, index, url), this);
}

void AdImages::_drawImage(QPainter& painter, int index, const QRectF& area) const {
  const QImage& picture = _images.value(index);
  if (picture.isNull() || area.isEmpty()) return;
  // Scaled to the width, centred in the height and cut to the area.
  const double scale = area.width() / double(picture.width());
  // Example: a 400 x 300 picture in an 800 x 400 area is drawn 800 x 600 from 100 above the top,
  // so 100 is cut off above and below. A flatter picture leaves bands instead.
  const QSizeF drawn(area.width(), picture.height() * scale);
  const QRectF target(area.left(), area.top() + (area.height() - drawn.height()) / 2, drawn.width(), drawn.height());
  painter.save();
  painter.setClipRect(area);
  painter.drawImage(target, picture);
  painter.restore();
}

void AdImages::paintEvent(QPaintEvent*) {
  if (_urls.isEmpty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF area(rect());
  if (!_pager) {
    _drawImage(painter, 0, area);
    return;
  }
  if (!_pager->isSliding()) {
    _drawImage(painter, _pager->page(), area);
    return;
  }
  // The old page slides out as the new one slides in, from the side of the turn.
  const double shift = _pager->slideProgress() * area.width() * _pager->slideDirection();
  // At a width of 1000, a quarter of the way forward, the old page stands at -250 and the new one
  // at 750. Backward they stand at 250 and -750.
  _drawImage(painter, _pager->previousPage(), area.translated(-shift, 0));
  _drawImage(painter, _pager->page(), area.translated(-shift + area.width() * _pager->slideDirection(), 0));
}

void AdImages::mousePressEvent(QMouseEvent* event) {
  _pressAt = event->position().toPoint();
  if (_pager) _pager->touchDown();
  QWidget::mousePressEvent(event);
}

void AdImages::mouseReleaseEvent(QMouseEvent* event) {
  if (_pager) {
    const int dx = event->position().toPoint().x() - _pressAt.x();
    _pager->touchUp();
    // A drag to the left goes to the next page. 40 pixels count as a swipe, 39 don't.
    if (std::abs(dx) >= kSwipeDistance) _pager->swipe(dx < 0 ? 1 : -1);
  }
  QWidget::mouseReleaseEvent(event);
}

}  // namespace presentation
