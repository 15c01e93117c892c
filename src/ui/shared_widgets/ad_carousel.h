#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "utils/async/clock.h"

// An advertisement carousel on the program's clock: one page per picture address, fetched
// through the image cache. One picture stands still; two or more turn by themselves and loop,
// each turn a slide from the right. A dot per page shows where it stands. It takes no taps: a
// tap goes on to the widget below it.
class AdCarousel : public QWidget {
  Q_OBJECT
 public:
  enum class Fit { stretch, cover };
  struct Options {
    QString key;              // the object name
    QStringList urls;
    Fit fit = Fit::cover;
    qint64 turnMs = 3000;     // between the turns
    qint64 slideMs = 300;     // the slide of one turn
    bool indicator = true;    // the page dots, for two pages or more
  };
  static constexpr qint64 kFrameMs = 16;

  explicit AdCarousel(Options options, QWidget* parent = nullptr);

  const QStringList& urls() const { return _o.urls; }
  int page() const { return _page; }
  bool isTurning() const { return _turn.isActive(); }
  bool isSliding() const { return _frames.isActive(); }
  // How far the current page has slid in (1 when no slide runs).
  double slideProgress() const { return _slide; }
  // The picture of an address once it has arrived (tests give them directly).
  void setImage(int index, const QImage& image);
  QImage image(int index) const { return _images.value(index); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void _next();
  void _frame();
  void _draw(class QPainter& painter, int index, const QRectF& area) const;

  Options _o;
  QList<QImage> _images;
  int _page = 0;
  double _slide = 1.0;
  qint64 _slideStartMicros = 0;
  TimerHandle _turn;
  TimerHandle _frames;
};
