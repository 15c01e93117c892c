#include "print_util/builder/esc_receipt_builder.h"

#include "print_util/escpos/text_runs.h"

#include <QPainter>

#include <algorithm>
#include <utility>

EscReceiptBuilder::EscReceiptBuilder(const CapabilityProfile& profile)
    : _generator(PaperSize::mm80, profile) {}

// The text renderer always moves down a row; `advanceY` is for the image renderer.
int EscReceiptBuilder::writeRow(std::initializer_list<const ReceiptLine*> cells, bool) {
  if (cells.size() == 1 && (*cells.begin())->exceedsPaper()) throw ReceiptBoundsError();
  if (_writeRowDirect(cells)) return 1;
  for (const ReceiptLine* cell : cells) _lines.addText(*cell);
  // The first cell's style, as style() gives it (without building the whole style).
  const ReceiptLine& first = **cells.begin();
  _drawText(first.effectiveFontSize() * ReceiptLine::pixelsPerPoint, first.effectiveFontWeight());
  return 1;
}

PosStyles EscReceiptBuilder::_stylesOf(double fontSizePixels, int weight) {
  PosStyles styles;
  if (fontSizePixels > largeTextPixels) {
    styles.width = 2;
    styles.height = 2;
  }
  styles.bold = weight >= boldFromWeight;
  return styles;
}

bool EscReceiptBuilder::_writeRowDirect(std::initializer_list<const ReceiptLine*> cells) {
  if (cells.size() > maxCells) return false;
  // The grid the line helper would lay the cells on (the first cell chooses it).
  const ReceiptLine& first = **cells.begin();
  const int columns =
      first.effectiveFontSize() >= LineHelper::largeFontSize ? LineHelper::largeColumns : LineHelper::normalColumns;
  _placed.clear();
  int rows = 1;
  for (const ReceiptLine* cell : cells) {
    const int start = LineHelper::toColumns(cell->effectiveOffset(), columns);
    const int width = LineHelper::toColumns(cell->effectiveWidth(), columns);
    const Alignment alignment = cell->effectiveAlignment();
    const QStringView text(cell->text);
    const char16_t* const units = text.utf16();
    const qsizetype n = text.size();
    // Narrow text of one line that fits, no blank at either end (most cells): one chunk, the
    // whole text, as the line helper cuts it.
    if (n > 0 && n <= width && units[0] > 0x20 && units[0] < 0x7F && units[n - 1] > 0x20 && units[n - 1] < 0x7F &&
        TextRuns::narrowLineEnd(units, 0, n) == n) {
      const int column = LineHelper::placedColumn(start, width, int(n), alignment);
      if (column < 0 || column + int(n) > columns) return false;
      _placed.push_back(Placed{.row = 0, .wide = false, .piece = {.column = column, .columns = int(n), .text = text}});
      continue;
    }
    LineHelper::chunksOf(text, width, _chunks);
    for (std::size_t i = 0; i < _chunks.size(); ++i) {
      const LineHelper::Chunk& chunk = _chunks[i];
      if (chunk.surrogates) return false;
      const int column = LineHelper::placedColumn(start, width, chunk.columns, alignment);
      if (column < 0 || column + chunk.columns > columns) return false;
      _placed.push_back(Placed{.row = int(i),
                               .wide = chunk.columns > chunk.size,
                               .piece = {.column = column,
                                         .columns = chunk.columns,
                                         .text = QStringView(cell->text).mid(chunk.from, chunk.size)}});
      rows = std::max(rows, int(i) + 1);
    }
  }
  // In row and column order; two chunks of a row that overlap go the grid's way.
  const auto before = [](const Placed& a, const Placed& b) {
    return a.row != b.row ? a.row < b.row : a.piece.column < b.piece.column;
  };
  for (std::size_t i = 1; i < _placed.size(); ++i) {
    for (std::size_t k = i; k > 0 && before(_placed[k], _placed[k - 1]); --k) std::swap(_placed[k], _placed[k - 1]);
  }
  for (std::size_t i = 1; i < _placed.size(); ++i) {
    const Placed& previous = _placed[i - 1];
    if (_placed[i].row == previous.row && _placed[i].piece.column < previous.piece.column + previous.piece.columns) {
      return false;
    }
  }
  const PosStyles styles = _stylesOf(first.effectiveFontSize() * ReceiptLine::pixelsPerPoint, first.effectiveFontWeight());
  PrinterText::GridPiece* const pieces = _rowPieces;
  std::size_t next = 0;
  for (int row = 0; row < rows; ++row) {
    qsizetype count = 0;
    bool wide = false;
    for (; next < _placed.size() && _placed[next].row == row; ++next) {
      pieces[count++] = _placed[next].piece;
      wide = wide || _placed[next].wide;
    }
    _generator.appendPiecesText(_buffer, pieces, count, columns, styles, wide);
  }
  return true;
}

void EscReceiptBuilder::_drawText(double fontSizePixels, int weight) {
  const PosStyles styles = _stylesOf(fontSizePixels, weight);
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
  _generator.appendRule(_buffer, '-');
  moveY(4);
}

void EscReceiptBuilder::drawSolidLine(int verticalMargin, int) {
  moveY(verticalMargin);
  _generator.appendRule(_buffer, '=');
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
  _generator.appendQrcode(_buffer, text.toUtf8(), PosAlign::center, 4);
}

ReceiptBuffer EscReceiptBuilder::build() { return ReceiptBuffer{_generator, _buffer}; }
