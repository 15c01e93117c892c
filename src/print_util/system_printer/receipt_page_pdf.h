#pragma once

#include <QByteArray>
#include <QImage>

// A one-page PDF for a receipt roll: 204 points (72 mm) wide, as tall as the picture,
// no margins, the picture centred and fitted at 203 dots per inch.
namespace ReceiptPagePdf {

constexpr double pageWidthPoints = 204.0;
constexpr int dotsPerInch = 203;

// Empty when the image is null.
QByteArray compose(const QImage& image);

}  // namespace ReceiptPagePdf
