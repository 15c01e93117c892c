#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "utils/async/clock.h"

namespace presentation {

// The paging of the advertisement carousel, on the program's clock: one page per image, endless,
// a turn to the next page every 4 seconds, each turn a slide of 800 ms. While touched it does not
// turn; a swipe by hand turns at once and the next turn by itself comes a full interval later.
class AdCarouselPager {
 public:
  static constexpr qint64 kIntervalMs = 4000;
  static constexpr qint64 kSlideMs = 800;

  explicit AdCarouselPager(int count) : _count(count) {}

  int count() const { return _count; }
  int page() const { return _page; }
  // The page shown before the current one while a slide runs, and how far it has gone (0…1).
  int previousPage() const { return _previous; }
  bool isSliding() const { return _sliding; }
  double slideProgress() const;
  int slideDirection() const { return _direction; }
  bool isTouched() const { return _touched; }

  // Starts turning by itself; `changed` is told after every step of a slide and every turn.
  void start(QObject* context, std::function<void()> changed);
  void touchDown();
  void touchUp();
  // A swipe by hand: +1 the next page, -1 the one before.
  void swipe(int direction);

 private:
  void _arm();
  void _turn(int direction);
  void _tell() const {
    if (_changed) _changed();
  }

  int _count = 0;
  int _page = 0;
  int _previous = 0;
  int _direction = 1;
  bool _touched = false;
  bool _sliding = false;
  qint64 _slideStartMs = 0;
  QPointer<QObject> _context;
  std::function<void()> _changed;
  TimerHandle _next;
  TimerHandle _frames;
};

// The presentation display's advertisement carousel: it fills its area; without images it is an
// empty box, one image is drawn alone to cover the width, two or more page by themselves.
class AdImages : public QWidget {
  Q_OBJECT
 public:
  explicit AdImages(QStringList imageUrls, QWidget* parent = nullptr);

  QStringList imageUrls() const { return _urls; }
  bool isCarousel() const { return _pager != nullptr; }
  AdCarouselPager* pager() const { return _pager.get(); }
  // The picture of an address once it has arrived (tests give them directly).
  void setImage(int index, const QImage& image);
  QImage image(int index) const { return index >= 0 && index < _images.size() ? _images.at(index) : QImage(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void _load(int index);
  void _drawImage(QPainter& painter, int index, const QRectF& area) const;

  QStringList _urls;
  QList<QImage> _images;
  std::unique_ptr<AdCarouselPager> _pager;
  QPoint _pressAt;
};

}  // namespace presentation
