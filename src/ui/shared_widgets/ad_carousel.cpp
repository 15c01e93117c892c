#include "ui/shared_widgets/ad_carousel.h"

#include <QPainter>
#include <QPointer>
#include <QUrl>

#include <algorithm>

#include "ui/runtime/menu_item_image_manager_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"

AdCarousel::AdCarousel(Options options, QWidget* parent) : QWidget(parent), _o(std::move(options)) {
  setObjectName(_o.key.isEmpty() ? QStringLiteral("AdCarousel") : _o.key);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  for (qsizetype i = 0; i < _o.urls.size(); ++i) _images << QImage();
  if (_o.urls.size() >= 2) _turn = Clock::instance().repeating(std::max<qint64>(_o.turnMs, 1), this, [this] { _next(); });
  QPointer<AdCarousel> self(this);
  for (qsizetype i = 0; i < _o.urls.size(); ++i) {
    const QUrl url(_o.urls.at(i));
    if (!url.isValid() || url.scheme().isEmpty()) continue;
    auto load = [](QPointer<AdCarousel> widget, int at, QUrl address) -> QCoro::Task<> {
      const QImage picture = co_await MenuItemImageManagerUtils::instance().getImage(address);
      if (!widget || picture.isNull()) co_return;
      widget->setImage(at, picture);
    };
    spawn(load(self, int(i), url), this);
  }
}

void AdCarousel::setImage(int index, const QImage& image) {
  if (index < 0 || index >= _images.size()) return;
  _images[index] = image;
  update();
}

void AdCarousel::_next() {
  const int n = int(_o.urls.size());
  if (n < 2) return;
  _page = (_page + 1) % n;
  _frames.cancel();
  if (_o.slideMs <= 0) {
    _slide = 1.0;
  } else {
    _slide = 0.0;
    _slideStartMicros = Clock::instance().nowMicrosUtc();
    _frames = Clock::instance().repeating(kFrameMs, this, [this] { _frame(); });
  }
  update();
}

void AdCarousel::_frame() {
  const double elapsedMs = double(Clock::instance().nowMicrosUtc() - _slideStartMicros) / 1000.0;
  const double t = std::clamp(elapsedMs / double(_o.slideMs), 0.0, 1.0);
  _slide = 1.0 - (1.0 - t) * (1.0 - t) * (1.0 - t);  // eases out
  if (t >= 1.0) {
    _slide = 1.0;
    _frames.cancel();
  }
  update();
}

void AdCarousel::_draw(QPainter& painter, int index, const QRectF& area) const {
  const QImage picture = _images.value(index);
  if (picture.isNull()) return;
  if (_o.fit == Fit::stretch) {
    painter.drawImage(area, picture);
    return;
  }
  painter.save();
  painter.setClipRect(area.intersected(QRectF(rect())));
  KitStyle::paintCover(painter, area, picture);
  painter.restore();
}

void AdCarousel::paintEvent(QPaintEvent*) {
  const int n = int(_o.urls.size());
  if (n == 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (_slide < 1.0 && n >= 2) {
    const double shift = width() * _slide;
    _draw(painter, (_page - 1 + n) % n, QRectF(-shift, 0, width(), height()));
    _draw(painter, _page, QRectF(width() - shift, 0, width(), height()));
  } else {
    _draw(painter, _page, QRectF(rect()));
  }
  if (_o.indicator && n >= 2) {
    const double dot = w(16), gap = w(14);
    const double total = n * dot + (n - 1) * gap;
    double x = (width() - total) / 2;
    const double y = height() - h(40);
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < n; ++i, x += dot + gap) {
      painter.setBrush(KitStyle::ink(i == _page ? KitStyle::Ink::primary : KitStyle::Ink::disabledFill));
      painter.drawEllipse(QRectF(x, y, dot, dot));
    }
  }
}
