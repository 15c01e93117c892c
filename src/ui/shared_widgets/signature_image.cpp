/*
 * Redraws a pad's recorded strokes with its pen on a transparent image and encodes that as PNG,
 * independent of how far the pad has grown into view.
 */
#include "ui/shared_widgets/signature_image.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPen>

#include "ui/shared_widgets/signature_pad.h"

QByteArray signaturePngTransparent(const SignaturePad& pad) {
  if (pad.isEmpty() || pad.width() <= 0 || pad.height() <= 0) return {};
  QImage image(pad.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  {
    // The scope ends the painter before the image is saved.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(pad.penColor(), pad.penWidth(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygonF& stroke : pad.strokes()) {
      // A polyline of one point draws nothing, so a tap needs drawPoint().
      if (stroke.size() == 1) painter.drawPoint(stroke.first());
      else painter.drawPolyline(stroke);
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) return {};
  return bytes;
}
