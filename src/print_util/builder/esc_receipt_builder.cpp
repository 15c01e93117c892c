#include "print_util/builder/esc_receipt_builder.h"

#include <QPainter>

EscReceiptBuilder::EscReceiptBuilder(const CapabilityProfile& profile)
    : _generator(PaperSize::mm80, profile) {}

// The text renderer always moves down a row; `advanceY` is for the image renderer.
int EscReceiptBuilder::writeRow(std::initializer_list<const ReceiptLine*> cells, bool) {
  if (cells.size() == 1 && (*cells.begin())->exceedsPaper()) throw ReceiptBoundsError();
  for (const ReceiptLine* cell : cells) _lines.addText(*cell);
  // The first cell's style, as style() gives it (without building the whole style).
  const ReceiptLine& first = **cells.begin();
  _drawText(first.effectiveFontSize() * ReceiptLine::pixelsPerPoint, first.effectiveFontWeight());
  return 1;
}

void EscReceiptBuilder::_drawText(double fontSizePixels, int weight) {
  PosStyles styles;
  if (fontSizePixels > largeTextPixels) {
    styles.width = 2;
    styles.height = 2;
  }
  styles.bold = weight >= boldFromWeight;
  _lines.takeRows([&](const Line& row) {
    if (row.isPlainAscii()) {
      _generator.appendAsciiText(_buffer, row.ascii(), styles);
      return;
    }
    _generator.appendGridText(_buffer, row.cells().data(), qsizetype(row.cells().size()), styles,
                              row.hasDoubleWidth());
  });
}

int EscReceiptBuilder::write1OnBlack(const ReceiptLine& a) { return write1(a); }

int EscReceiptBuilder::feedLinesFor(int points) {
  if (points >= 6 && points <= 9) return 1;
  return points / 10;
}

void EscReceiptBuilder::moveY(int points) { _generator.appendFeed(_buffer, feedLinesFor(points)); }

void EscReceiptBuilder::drawDashedLine() {
  moveY(4);
  _buffer += _generator.hr('-');
  moveY(4);
}

void EscReceiptBuilder::drawSolidLine(int verticalMargin, int) {
  moveY(verticalMargin);
  _buffer += _generator.hr('=');
  moveY(verticalMargin);
}

QImage EscReceiptBuilder::fitLogo(const QImage& image) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return {};
  const double byHeight = double(image.height()) / logoBoxHeight;
  const double byWidth = double(image.width()) / logoBoxWidth;
  const QImage scaled = byHeight > byWidth
                            ? image.scaledToHeight(logoBoxHeight, Qt::SmoothTransformation)
                            : image.scaledToWidth(logoBoxWidth, Qt::SmoothTransformation);
  QImage flat(scaled.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter p(&flat);
  p.drawImage(0, 0, scaled);
  return flat;
}

void EscReceiptBuilder::drawImage(const QString& base64, Alignment, std::optional<double>) {
  const QByteArray raw = QByteArray::fromBase64(base64.toLatin1());
  const QImage decoded = QImage::fromData(raw);
  if (decoded.isNull()) return;
  _buffer += _generator.image(fitLogo(decoded), PosAlign::center);
}

void EscReceiptBuilder::drawQR(const QString& text, Alignment, double) {
  _buffer += _generator.qrcode(text.toUtf8(), PosAlign::center, 4);
}

ReceiptBuffer EscReceiptBuilder::build() { return ReceiptBuffer{_generator, _buffer}; }
