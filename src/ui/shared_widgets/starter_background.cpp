#include "ui/shared_widgets/starter_background.h"

#include <QFile>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "platform/asset_paths.h"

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

void StarterBackground::paintEvent(QPaintEvent*) {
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
  paintGradient(p, rect());
}

void StarterBackground::paintGradient(QPainter& p, const QRect& area) {
  // The veil is in the colours (a colour under a light under the veil is the veiled colour under
  // the veiled light), so the page is filled once and each light only over its own circle: the
  // first frame of the start pages paints about a third of the pixels it would otherwise.
  QLinearGradient g(area.topLeft(), area.bottomRight());
  for (const Stop& stop : gradientStops()) g.setColorAt(stop.at, veiled(stop.colour));
  p.fillRect(area, g);
  for (const Light& l : lights()) {
    const QPointF c(area.x() + l.x * area.width(), area.y() + l.y * area.height());
    const double radius = l.radius * qMax(area.width(), area.height());
    QRadialGradient rg(c, radius);
    const QColor light = veiled(l.colour);
    rg.setColorAt(0, light);
    rg.setColorAt(1, QColor(light.red(), light.green(), light.blue(), 0));
    // Beyond its radius a light is fully transparent.
    const QRect circle = QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius).toAlignedRect() & area;
    p.fillRect(circle, rg);
  }
}

void StarterBackground::mousePressEvent(QMouseEvent* event) {
  if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
  QWidget::mousePressEvent(event);
}
