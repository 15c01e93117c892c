#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPointF>
#include <QPolygonF>
#include <QWidget>

// A signing surface: records the strokes drawn on it with a mouse, pen or finger, draws them,
// says after every change, clears, and exports the strokes as a PNG image (black ink on white,
// the pad's own size). A single tap is a stroke of one point, drawn as a dot.
class SignaturePad : public QWidget {
  Q_OBJECT
 public:
  explicit SignaturePad(QWidget* parent = nullptr);

  bool isEmpty() const { return _strokes.isEmpty(); }
  int pointCount() const;
  const QList<QPolygonF>& strokes() const { return _strokes; }
  void clear();
  // The strokes as PNG bytes; empty when nothing is drawn or the image could not be written.
  QByteArray toPng() const;
  // The strokes alone as PNG bytes: the pen colour on a transparent background, cut to the
  // strokes' bounding box widened by the pen width on every side (one pixel per unit of the
  // pad). Empty when nothing is drawn or the image could not be written.
  QByteArray toCroppedPng() const;

  QColor penColor() const { return _pen; }
  qreal penWidth() const { return _width; }
  void setPen(const QColor& color, qreal width) {
    _pen = color;
    _width = width;
    update();
  }
  // How much of the pad shows, from 0 to 1 (the pad grows into view); strokes are taken at any.
  void setReveal(qreal reveal);
  // Hides the pad and lets it grow into view with a springy ease, after `delayMs` on the
  // program's clock (at once for 0); strokes are taken while it grows.
  void growIn(int delayMs, int durationMs);

 signals:
  void changed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void _paintStrokes(QPainter& painter) const;

  QList<QPolygonF> _strokes;
  bool _drawing = false;
  QColor _pen = Qt::black;
  qreal _width = 3.0;
  qreal _reveal = 1.0;
};
