/*
 * Draws an image onto a single PDF page in memory and returns the bytes, or an empty array for an
 * image without area.
 */
#include "print_util/system_printer/receipt_page_pdf.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace ReceiptPagePdf {

QByteArray compose(const QImage& image) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return {};
  // The page follows the picture: its height is the picture's at the page width.
  const double heightPoints = pageWidthPoints * image.height() / image.width();
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    // This scope ends the painter first and then the writer, so the PDF is complete before the
    // buffer closes.
    QPdfWriter writer(&buffer);
    writer.setResolution(dotsPerInch);
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(pageWidthPoints, heightPoints), QPageSize::Point),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter(&writer);
    // The viewport is in device dots: 204 points at 203 dots per inch is about 575. Rounding to
    // whole dots can change the page's ratio slightly, hence the fitting and centring below.
    const QRect page = painter.viewport();
    const QSize fitted = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    const QRect target(page.x() + (page.width() - fitted.width()) / 2,
                       page.y() + (page.height() - fitted.height()) / 2, fitted.width(), fitted.height());
    painter.drawImage(target, image);
  }
  buffer.close();
  return pdf;
}

}  // namespace ReceiptPagePdf
