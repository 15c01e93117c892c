#include "ui/shared_widgets/starter_background.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include <QFile>
#include <QImage>
#include <QPaintEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/asset_paths.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

StarterBackground::StarterBackground(QWidget* parent) : QWidget(parent) {
  setObjectName("StarterBackground");
  const QString path = AssetPaths::path(kPictureAsset);
  if (QFile::exists(path)) _picture.load(path);
}

namespace {
// A colour as it shows under the veil: its channels times what the veil lets through.
QColor veiled(const QColor& c) {
  const auto through = [](int channel) { return (channel * (255 - StarterBackground::kVeil.alpha()) + 127) / 255; };
  return QColor(through(c.red()), through(c.green()), through(c.blue()), c.alpha());
}
}  // namespace

const QList<StarterBackground::Stop>& StarterBackground::gradientStops() {
  static const QList<Stop> stops{{0.0, QColor(0x13, 0x73, 0x91)}, {0.55, QColor(0x2A, 0x4D, 0x5C)}, {1.0, QColor(0x3B, 0x2A, 0x22)}};
  return stops;
}

const QList<StarterBackground::Light>& StarterBackground::lights() {
  // Soft warm lights, as of a dining room out of focus.
  static const QList<Light> lights{{0.18, 0.22, 0.20, QColor(255, 196, 120, 70)},
                                   {0.78, 0.30, 0.16, QColor(255, 220, 160, 60)},
                                   {0.62, 0.78, 0.24, QColor(255, 170, 90, 55)},
                                   {0.30, 0.70, 0.12, QColor(180, 230, 230, 45)}};
  return lights;
}

void StarterBackground::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (!_picture.isNull()) {
    // Scaled once per size, not at every paint.
    if (_scaled.isNull() || _scaledFor != size()) {
      _scaled = _picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
      _scaledFor = size();
    }
    p.drawPixmap((width() - _scaled.width()) / 2, (height() - _scaled.height()) / 2, _scaled);
    p.fillRect(rect(), kVeil);
    return;
  }
  // Only what is shown again: a blinking text cursor repaints a few pixels of the page.
  paintGradient(p, rect(), event->rect());
}

namespace {

// The gradient's colours from its start (0) to its end (1), veiled, as the painter's gradients
// keep them: a table of 1,024.
constexpr int kTableSize = 1024;
std::array<QRgb, kTableSize> gradientTable() {
  std::array<QRgb, kTableSize> table{};
  const QList<StarterBackground::Stop>& stops = StarterBackground::gradientStops();  // two or more, in order
  qsizetype next = 1;
  for (int i = 0; i < kTableSize; ++i) {
    const double t = double(i) / (kTableSize - 1);
    while (next < stops.size() - 1 && stops[next].at < t) ++next;
    const StarterBackground::Stop& a = stops[next - 1];
    const StarterBackground::Stop& b = stops[next];
    const double f = std::clamp((t - a.at) / (b.at - a.at), 0.0, 1.0);
    const QRgb from = veiled(a.colour).rgb(), to = veiled(b.colour).rgb();
    const auto mix = [f](int x, int y) { return int(std::lround(x + (y - x) * f)); };
    table[std::size_t(i)] = qRgb(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)), mix(qBlue(from), qBlue(to)));
  }
  return table;
}

// A light's alpha and its blend are worked out for several neighbouring pixels at once, in the
// compiler's vectors: four, or eight where the processor has the wider vectors.
using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = std::int32_t __attribute__((vector_size(16)));
using Floats8 = float __attribute__((vector_size(32)));
using Ints8 = std::int32_t __attribute__((vector_size(32)));

[[gnu::always_inline]] inline float squareRoot(float v) { return std::sqrt(v); }
[[gnu::always_inline]] inline Floats4 squareRoot(Floats4 v) {
#if defined(__SSE__)
  return Floats4(_mm_sqrt_ps(__m128(v)));
#else
  return Floats4{std::sqrt(v[0]), std::sqrt(v[1]), std::sqrt(v[2]), std::sqrt(v[3])};
#endif
}
// Eight as two fours: the same correctly rounded square roots as four at a time or one by one.
[[gnu::always_inline]] inline Floats8 squareRoot(Floats8 v) {
  const Floats4 low = squareRoot(Floats4(__builtin_shufflevector(v, v, 0, 1, 2, 3)));
  const Floats4 high = squareRoot(Floats4(__builtin_shufflevector(v, v, 4, 5, 6, 7)));
  return __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

template <typename To, typename From>
[[gnu::always_inline]] inline To convert(From v) {
  if constexpr (std::is_scalar_v<From>) return To(v);
  else return __builtin_convertvector(v, To);
}

// Each channel moves from what is under the light towards the light's by the light's alpha at
// the pixel, which fades linearly from its centre to nothing at its radius.
template <typename F, typename I>
[[gnu::always_inline]] inline I lightOver(const StarterBackgroundLights::Blend& light, I under, F vx, F vy2) {
  F a = light.alpha - light.fade * squareRoot(vx * vx + vy2);
  a = a > F{} ? a : F{};
  const F keep = 1.0f - a;
  const auto channel = [&](I c, float value) { return convert<I>(convert<F>(c & 0xff) * keep + (value * a + 0.5f)); };
  constexpr std::int32_t kOpaque = std::int32_t(0xff000000u);
  return channel(under >> 16, light.red) << 16 | channel(under >> 8, light.green) << 8 | channel(under, light.blue) |
         kOpaque;
}

// The columns [x, to) `F`'s width at a time, as far as whole groups reach; gives the first
// column left. A column's distance from the centre is worked out from the column alone, the same
// way in groups of any width and one by one, so that a part of the page is drawn exactly as the
// whole page is.
template <typename F, typename I>
[[gnu::always_inline]] inline int blendGroups(QRgb* line, int x, int to, const StarterBackgroundLights::Blend& light,
                                              float offset, float vy2) {
  constexpr int lanes = int(sizeof(F) / sizeof(float));
  I columns;
  for (int k = 0; k < lanes; ++k) columns[k] = x + k;
  for (; x + lanes <= to; x += lanes, columns += lanes) {
    I under;
    std::memcpy(&under, line + x, sizeof under);
    const I shown = lightOver<F, I>(light, under, convert<F>(columns) + offset, F{} + vy2);
    std::memcpy(line + x, &shown, sizeof shown);
  }
  return x;
}

int blendFours(QRgb* line, int x, int to, const StarterBackgroundLights::Blend& light, float offset, float vy2) {
  return blendGroups<Floats4, Ints4>(line, x, to, light, offset, vy2);
}

#if defined(__x86_64__) && defined(__GNUC__)
// No fused multiply-add here: each product is rounded as in the fours, so both draw alike.
[[gnu::target("avx2")]] int blendEights(QRgb* line, int x, int to, const StarterBackgroundLights::Blend& light,
                                        float offset, float vy2) {
  return blendGroups<Floats8, Ints8>(line, x, to, light, offset, vy2);
}
#endif

}  // namespace

bool StarterBackgroundLights::eightLanesAvailable() {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
#else
  return false;
#endif
}

void StarterBackgroundLights::blendRow(QRgb* line, int from, int to, const Blend& light, float offset, float vy2,
                                       Lanes lanes) {
  int x = from;
#if defined(__x86_64__) && defined(__GNUC__)
  if (lanes == Lanes::eight && eightLanesAvailable()) x = blendEights(line, x, to, light, offset, vy2);
#endif
  x = blendFours(line, x, to, light, offset, vy2);
  for (; x < to; ++x) line[x] = QRgb(lightOver<float, std::int32_t>(light, std::int32_t(line[x]), float(x) + offset, vy2));
}

namespace {

// The rows [y0, y0 + band.height()) and columns [x0, x0 + band.width()) of the gradient over
// `page`, in device pixels, into `band`. Every pixel is sampled at its centre, as the painter
// samples its gradients. The linear gradient runs from the page's top left corner to its bottom
// right one, so every row is the first row moved left by dy/dx pixels per row: the rows are
// copied from one long first row (moved by whole pixels, a 2,000th of the gradient at most).
// Then each light over the part of its circle that crosses the band.
void renderRows(QImage& band, const QRectF& page, int x0, int y0, const std::array<QRgb, kTableSize>& table) {
  const double dx = page.width(), dy = page.height();
  const double norm = dx * dx + dy * dy;
  const int width = band.width(), rows = band.height();
  uchar* const bits = band.bits();  // one detach at most, not one per row
  const qsizetype stride = band.bytesPerLine();
  const auto rowAt = [bits, stride](int row) { return reinterpret_cast<QRgb*>(bits + row * stride); };
  const double slope = dy / dx;
  const double left = x0 - page.x();  // the band's first column, from the page's left edge
  const int firstShift = int(std::lround((y0 - page.y()) * slope));
  const int lastShift = int(std::lround((y0 + rows - 1 - page.y()) * slope));
  std::vector<QRgb> first(std::size_t(width + lastShift - firstShift + 1));
  for (std::size_t k = 0; k < first.size(); ++k) {
    const double at = (kTableSize - 1) * ((left + double(k + std::size_t(firstShift)) + 0.5) * dx + 0.5 * dy) / norm;
    first[k] = table[std::size_t(std::clamp(int(at + 0.5), 0, kTableSize - 1))];
  }
  for (int row = 0; row < rows; ++row) {
    const int shift = int(std::lround((y0 + row - page.y()) * slope)) - firstShift;
    std::memcpy(rowAt(row), first.data() + shift, std::size_t(width) * sizeof(QRgb));
  }
  for (const StarterBackground::Light& l : StarterBackground::lights()) {
    const double cx = page.x() + l.x * dx, cy = page.y() + l.y * dy;
    const double radius = l.radius * std::max(dx, dy);
    if (radius <= 0) continue;
    const QColor colour = veiled(l.colour);
    const StarterBackgroundLights::Blend light{float(colour.red()), float(colour.green()), float(colour.blue()),
                                               float(colour.alphaF()), float(colour.alphaF() / radius)};
    for (int row = 0; row < rows; ++row) {
      const double vy = y0 + row + 0.5 - cy;
      const double reach2 = radius * radius - vy * vy;
      if (reach2 <= 0) continue;
      const double reach = std::sqrt(reach2);
      const int from = std::max(x0, int(std::ceil(cx - reach - 0.5)));
      const int to = std::min(x0 + width, int(std::floor(cx + reach - 0.5)) + 1);
      StarterBackgroundLights::blendRow(rowAt(row) - x0, from, to, light, float(0.5 - cx), float(vy * vy),
                                        StarterBackgroundLights::Lanes::eight);
    }
  }
}

}  // namespace

void StarterBackground::paintGradient(QPainter& p, const QRect& area, const QRect& part) {
  // Drawn here rather than by the painter's gradient fills: the page's first frame costs a
  // fraction of theirs, and none of it on other threads (a fill of a whole page is spread over a
  // pool of threads the start would otherwise create, and which find no free core on a busy
  // machine). The rows are drawn a band at a time, so no page-sized image is ever held.
  const QRect shown = part.isNull() ? area : (part & area);
  if (shown.isEmpty()) return;
  const qreal ratio = p.device() ? p.device()->devicePixelRatio() : 1.0;
  const QRectF page(QPointF(area.topLeft()) * ratio, QSizeF(area.size()) * ratio);
  const QRect pixels = QRectF(QPointF(shown.topLeft()) * ratio, QSizeF(shown.size()) * ratio).toAlignedRect();
  static const std::array<QRgb, kTableSize> table = gradientTable();
  constexpr int kBandRows = 64;
  QImage band(pixels.width(), std::min(kBandRows, pixels.height()), QImage::Format_RGB32);
  if (band.isNull()) return;
  band.setDevicePixelRatio(ratio);
  for (int y = pixels.top(); y <= pixels.bottom(); y += band.height()) {
    const int rows = std::min(band.height(), pixels.bottom() + 1 - y);
    if (rows < band.height()) {
      band = QImage(band.width(), rows, QImage::Format_RGB32);  // the last, shorter band
      band.setDevicePixelRatio(ratio);
    }
    renderRows(band, page, pixels.left(), y, table);
    p.drawImage(QPointF(pixels.left(), y) / ratio, band);
  }
}

void StarterBackground::mousePressEvent(QMouseEvent* event) {
  if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
  QWidget::mousePressEvent(event);
}
