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
  for (const StarterBackground::Stop& stop : StarterBackground::gradientStops()) g.setColorAt(stop.at, stop.colour);
  p.fillRect(r, g);
  for (const StarterBackground::Light& l : StarterBackground::lights()) {
    QRadialGradient rg(QPointF(l.x * size.width(), l.y * size.height()), l.radius * qMax(size.width(), size.height()));
    rg.setColorAt(0, l.colour);
    rg.setColorAt(1, QColor(l.colour.red(), l.colour.green(), l.colour.blue(), 0));
    p.fillRect(r, rg);
  }
  p.fillRect(r, StarterBackground::kVeil);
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
