/*
 * Records strokes from the left mouse button, paints them and exports them as PNG. A press starts
 * a stroke, moves extend the last one, and _paintStrokes() draws the list for the screen and for
 * both exports. The reveal scale is applied in paintEvent() only, so points are stored in plain
 * widget coordinates and exports are full size even while the pad grows.
 */
#include "ui/shared_widgets/signature_pad.h"

#include <algorithm>

#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

#include "utils/async/clock.h"

SignaturePad::SignaturePad(QWidget* parent) : QWidget(parent) {
  setObjectName("SignaturePad");
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  setCursor(Qt::CrossCursor);
}

int SignaturePad::pointCount() const {
  int n = 0;
  for (const QPolygonF& s : _strokes) n += int(s.size());
  return n;
}

void SignaturePad::clear() {
  if (_strokes.isEmpty()) return;
  _strokes.clear();
  // Ends a stroke in progress: further moves are ignored until the next press.
  _drawing = false;
  update();
  emit changed();
}

void SignaturePad::setReveal(qreal reveal) {
  // The upper limit is above 1 because the elastic ease overshoots its end value before settling.
  _reveal = std::clamp<qreal>(reveal, 0.0, 1.5);
  update();
}

void SignaturePad::growIn(int delayMs, int durationMs) {
  setReveal(0);
  // The pad is held by a QPointer since this may run after a delay, when the pad could be gone.
  const auto grow = [pad = QPointer<SignaturePad>(this), durationMs] {
    if (!pad) return;
    auto* animation = new QVariantAnimation(pad);
    animation->setDuration(durationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutElastic);
    QObject::connect(animation, &QVariantAnimation::valueChanged, pad,
                     [pad](const QVariant& v) { pad->setReveal(v.toDouble()); });
    QObject::connect(animation, &QVariantAnimation::finished, pad, [pad] { pad->setReveal(1.0); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
  };
  if (delayMs <= 0) {
    grow();
  } else {
    Clock::instance().singleShot(delayMs, this, grow);
  }
}

void SignaturePad::_paintStrokes(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(_pen, _width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  for (const QPolygonF& stroke : _strokes) {
    if (stroke.size() == 1) painter.drawPoint(stroke.first());
    else painter.drawPolyline(stroke);
  }
}

void SignaturePad::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The pad grows from its centre while it comes into view.
  const qreal r = std::max<qreal>(_reveal, 0.0);
  // Scales about the centre: on a pad 200 wide at reveal 0.5, x = 0 is drawn at 50 and x = 100
  // stays at 100.
  painter.translate(width() / 2.0, height() / 2.0);
  painter.scale(r, r);
  painter.translate(-width() / 2.0, -height() / 2.0);
  _paintStrokes(painter);
}

void SignaturePad::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  _drawing = true;
  // A stroke has at least one point from the start, which toCroppedPng() relies on when it calls
  // first().
  _strokes.append(QPolygonF{event->position()});
  update();
  emit changed();
}

void SignaturePad::mouseMoveEvent(QMouseEvent* event) {
  if (!_drawing || _strokes.isEmpty()) return;
  _strokes.last().append(event->position());
  update();
  emit changed();
}

void SignaturePad::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) _drawing = false;
}

QByteArray SignaturePad::toPng() const {
  if (_strokes.isEmpty() || width() <= 0 || height() <= 0) return {};
  QImage image(size(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    _paintStrokes(painter);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  return bytes;
}

QByteArray SignaturePad::toCroppedPng() const {
  if (_strokes.isEmpty()) return {};
  // Starts from a real point; starting from 0 would stretch the box to the pad's corner.
  qreal left = _strokes.first().first().x(), right = left;
  qreal top = _strokes.first().first().y(), bottom = top;
  for (const QPolygonF& stroke : _strokes)
    for (const QPointF& p : stroke) {
      left = std::min(left, p.x());
      right = std::max(right, p.x());
      top = std::min(top, p.y());
      bottom = std::max(bottom, p.y());
    }
  // For strokes from x 10 to 60 and y 20 to 40 with a pen of 3, the image is 56 by 26.
  const int w = int(right - left + 2 * _width);
  const int h = int(bottom - top + 2 * _width);
  if (w <= 0 || h <= 0) return {};
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    // Moves the box's corner to one pen width inside the image: with left 10 and a pen of 3, x =
    // 10 lands on 3.
    painter.translate(_width - left, _width - top);
    _paintStrokes(painter);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  return bytes;
}
