// The start pages' background without a picture: the gradient and its lights under the veil,
// drawn in one fill and one fill per light's circle, shows what the page filled and veiled as a
// whole shows (a light cut short, misplaced or veiled twice would show).
#include "ui/shared_widgets/starter_background.h"

#include <QPainter>
#include <QRadialGradient>
#include <gtest/gtest.h>

namespace {

// Every light over the whole page, then the veil over everything.
QImage wholePageDrawing(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  const QRect r(QPoint(), size);
  QLinearGradient g(0, 0, size.width(), size.height());
  g.setColorAt(0.0, QColor(0x13, 0x73, 0x91));
  g.setColorAt(0.55, QColor(0x2A, 0x4D, 0x5C));
  g.setColorAt(1.0, QColor(0x3B, 0x2A, 0x22));
  p.fillRect(r, g);
  const struct {
    double x, y, radius;
    QColor c;
  } lights[] = {{0.18, 0.22, 0.20, QColor(255, 196, 120, 70)},
                {0.78, 0.30, 0.16, QColor(255, 220, 160, 60)},
                {0.62, 0.78, 0.24, QColor(255, 170, 90, 55)},
                {0.30, 0.70, 0.12, QColor(180, 230, 230, 45)}};
  for (const auto& l : lights) {
    QRadialGradient rg(QPointF(l.x * size.width(), l.y * size.height()), l.radius * qMax(size.width(), size.height()));
    rg.setColorAt(0, l.c);
    rg.setColorAt(1, QColor(l.c.red(), l.c.green(), l.c.blue(), 0));
    p.fillRect(r, rg);
  }
  p.fillRect(r, QColor(0, 0, 0, 128));
  return image;
}

TEST(StarterBackgroundTest, TheGradientShowsWhatThePageFilledAndVeiledAsAWholeShows) {
  for (const QSize size : {QSize(1280, 800), QSize(601, 999)}) {
    SCOPED_TRACE(size.width());
    QImage drawn(size, QImage::Format_RGB32);
    {
      QPainter p(&drawn);
      StarterBackground::paintGradient(p, QRect(QPoint(), size));
    }
    const QImage expected = wholePageDrawing(size);
    int worst = 0;
    QPoint at;
    for (int y = 0; y < size.height(); ++y) {
      const QRgb* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
      const QRgb* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
      for (int x = 0; x < size.width(); ++x) {
        const int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                                std::abs(qBlue(a[x]) - qBlue(b[x]))});
        if (d > worst) {
          worst = d;
          at = {x, y};
        }
      }
    }
    EXPECT_LE(worst, 4) << "at " << at.x() << "," << at.y();
  }
}

}  // namespace
