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

void StarterBackground::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!_picture.isNull()) {
    const QPixmap scaled = _picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    p.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
  } else {
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0.0, QColor(0x13, 0x73, 0x91));
    g.setColorAt(0.55, QColor(0x2A, 0x4D, 0x5C));
    g.setColorAt(1.0, QColor(0x3B, 0x2A, 0x22));
    p.fillRect(rect(), g);
    // Soft warm lights, as of a dining room out of focus.
    const struct {
      double x, y, r;
      QColor c;
    } lights[] = {{0.18, 0.22, 0.20, QColor(255, 196, 120, 70)},
                  {0.78, 0.30, 0.16, QColor(255, 220, 160, 60)},
                  {0.62, 0.78, 0.24, QColor(255, 170, 90, 55)},
                  {0.30, 0.70, 0.12, QColor(180, 230, 230, 45)}};
    for (const auto& l : lights) {
      const QPointF c(l.x * width(), l.y * height());
      const double radius = l.r * qMax(width(), height());
      QRadialGradient rg(c, radius);
      rg.setColorAt(0, l.c);
      rg.setColorAt(1, QColor(l.c.red(), l.c.green(), l.c.blue(), 0));
      p.fillRect(rect(), rg);
    }
  }
  p.fillRect(rect(), QColor(0, 0, 0, 128));
}

void StarterBackground::mousePressEvent(QMouseEvent* event) {
  if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
  QWidget::mousePressEvent(event);
}
