// The start pages' background without a picture: the gradient and its lights under the veil,
// drawn by the page itself a band of rows at a time, shows what the painter's own gradients show
// when the page is filled and veiled as a whole (a light cut short, misplaced or veiled twice, a
// row moved, a band left out would show), at any device pixel ratio; a part of the page drawn
// alone is exactly that part of the whole page, and nothing outside it is drawn.
#include "ui/shared_widgets/starter_background.h"

#include <QPainter>
#include <QRadialGradient>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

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

// The largest difference of a colour channel between two images of one size, and where it is.
int worstDifference(const QImage& drawn, const QImage& expected, QPoint* at) {
  int worst = 0;
  for (int y = 0; y < drawn.height(); ++y) {
    const QRgb* a = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
    const QRgb* b = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
    for (int x = 0; x < drawn.width(); ++x) {
      const int d = std::max({std::abs(qRed(a[x]) - qRed(b[x])), std::abs(qGreen(a[x]) - qGreen(b[x])),
                              std::abs(qBlue(a[x]) - qBlue(b[x]))});
      if (d > worst) {
        worst = d;
        *at = {x, y};
      }
    }
  }
  return worst;
}

TEST(StarterBackgroundTest, TheGradientShowsWhatThePageFilledAndVeiledAsAWholeShows) {
  for (const QSize size : {QSize(1280, 800), QSize(601, 999)}) {
    SCOPED_TRACE(size.width());
    QImage drawn(size, QImage::Format_RGB32);
    {
      QPainter p(&drawn);
      StarterBackground::paintGradient(p, QRect(QPoint(), size));
    }
    QPoint at;
    EXPECT_LE(worstDifference(drawn, wholePageDrawing(size), &at), 4) << "at " << at.x() << "," << at.y();
  }
}

// On a screen of two device pixels to a point the page is drawn in the device's pixels: exactly
// what a page of twice the size shows at one pixel to a point (not the smaller page enlarged).
TEST(StarterBackgroundTest, IsDrawnInTheDevicesPixels) {
  const QSize points(600, 401);
  QImage sharp(points * 2, QImage::Format_RGB32);
  sharp.setDevicePixelRatio(2);
  {
    QPainter p(&sharp);
    StarterBackground::paintGradient(p, QRect(QPoint(), points));
  }
  QImage plain(points * 2, QImage::Format_RGB32);
  {
    QPainter p(&plain);
    StarterBackground::paintGradient(p, QRect(QPoint(), points * 2));
  }
  QPoint at;
  EXPECT_EQ(worstDifference(sharp, plain, &at), 0) << "at " << at.x() << "," << at.y();
}

TEST(StarterBackgroundTest, APartOfThePageIsExactlyThatPartOfTheWholePage) {
  const QSize size(1280, 800);
  QImage whole(size, QImage::Format_RGB32);
  {
    QPainter p(&whole);
    StarterBackground::paintGradient(p, QRect(QPoint(), size));
  }
  // A text cursor's few pixels, a strip across a light's edge, rows crossing two bands, one pixel.
  for (const QRect part : {QRect(301, 177, 2, 23), QRect(0, 60, 1280, 70), QRect(333, 417, 517, 201), QRect(1279, 799, 1, 1)}) {
    SCOPED_TRACE(QStringLiteral("%1,%2 %3x%4").arg(part.x()).arg(part.y()).arg(part.width()).arg(part.height()).toStdString());
    QImage drawn(size, QImage::Format_RGB32);
    const QRgb untouched = qRgb(1, 2, 3);
    drawn.fill(untouched);
    {
      QPainter p(&drawn);
      StarterBackground::paintGradient(p, QRect(QPoint(), size), part);
    }
    int wrong = 0, outside = 0;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        const QRgb got = drawn.pixel(x, y);
        if (part.contains(x, y)) wrong += got != whole.pixel(x, y);
        else outside += got != untouched;
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels of the part that differ from the whole page";
    EXPECT_EQ(outside, 0) << "pixels drawn outside the part";
  }
}

// A light blended eight pixels at a time draws exactly what four at a time and one by one draw:
// over a row of varied pixels, across the light's centre, with runs that start and end off the
// groups' edges (a lane given another column's distance, a rounding of its own, a pixel left out
// at either end would show).
TEST(StarterBackgroundTest, EightLanesDrawWhatFourDraw) {
  if (!StarterBackgroundLights::eightLanesAvailable()) GTEST_SKIP() << "the processor has no eight-lane vectors";
  std::vector<QRgb> under(700);
  for (std::size_t i = 0; i < under.size(); ++i)
    under[i] = qRgb(int(i * 37 % 256), int(i * 11 % 256), int(255 - i * 5 % 256));
  const StarterBackgroundLights::Blend light{255, 196, 120, 0.27f, 0.27f / 256};
  for (const auto& [from, to, vy2] : {std::tuple{0, 700, 0.25f}, std::tuple{3, 517, 900.25f}, std::tuple{301, 309, 4.0f},
                                      std::tuple{341, 355, 100.0f}}) {
    SCOPED_TRACE(from);
    std::vector<QRgb> four = under, eight = under;
    StarterBackgroundLights::blendRow(four.data(), from, to, light, 0.5f - 350.3f, vy2,
                                      StarterBackgroundLights::Lanes::four);
    StarterBackgroundLights::blendRow(eight.data(), from, to, light, 0.5f - 350.3f, vy2,
                                      StarterBackgroundLights::Lanes::eight);
    EXPECT_EQ(eight, four);
    EXPECT_NE(four, under) << "the light changed nothing: the comparison would show nothing";
    EXPECT_TRUE(std::equal(four.begin(), four.begin() + from, under.begin()) &&
                std::equal(four.begin() + to, four.end(), under.begin() + to))
        << "a pixel outside the run was drawn";
  }
}

}  // namespace
