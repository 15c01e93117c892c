/*
 * Encodes text as a QR symbol and paints its dark modules black on a transparent square; a side
 * below 1 or a failed encoding gives a null image.
 */
#include "print_util/builder/qr_image.h"

#include <QPainter>

#include <qrencode.h>

QImage renderQrImage(const QString& text, int side) {
  if (side <= 0) return {};
  const QByteArray data = text.toUtf8();
  QRcode* code = QRcode_encodeString(data.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  if (!code) return {};
  const int modules = code->width;
  QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  {
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Kept fractional so the symbol fills the side: 25 modules on 230 pixels take 9.2 each.
    const double cell = double(side) / modules;
    for (int row = 0; row < modules; ++row) {
      for (int col = 0; col < modules; ++col) {
        if (code->data[row * modules + col] & 1) {
          p.drawRect(QRectF(col * cell, row * cell, cell, cell));
        }
      }
    }
  }
  QRcode_free(code);
  return image;
}
