#include "print_util/builder/esc_receipt_builder.h"

#include "print_util/escpos/text_runs.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <utility>

EscReceiptBuilder::EscReceiptBuilder(const CapabilityProfile& profile)
    : _generator(PaperSize::mm80, profile), _placed(16) {
  for (int large = 0; large < 2; ++large) {
    for (int bold = 0; bold < 2; ++bold) {
      PosStyles styles;
      styles.width = styles.height = large ? 2 : 1;
      styles.bold = bold != 0;
      _heads[large * 2 + bold] = _generator.textHead(styles);
    }
  }
}

void EscReceiptBuilder::_grow(qsizetype bytes) {
  // Doubling from 64 KiB: a sales receipt or a packer ticket of a hundred lines fits the first
  // room, so the bytes written are not copied again as the array grows (an allocation this size
  // still comes from the heap's free lists, without a mapping of its own).
  constexpr qsizetype firstRoom = 64 * 1024;
  _buffer.resize(std::max({_used + bytes, _buffer.size() * 2, firstRoom}));
}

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

namespace {

// QChar::isSpace of a unit of such a line: the blank, or a wide blank (the ideographic space).
inline bool plainRowBlank(char16_t unit) { return unit == u' ' || (unit > 0x7F && QChar::isSpace(unit)); }

}  // namespace

bool EscReceiptBuilder::_writePlainRow(std::initializer_list<const ReceiptLine*> cells) {
  const ReceiptLine& first = **cells.begin();
  const int columns =
      first.effectiveFontSize() >= LineHelper::largeFontSize ? LineHelper::largeColumns : LineHelper::normalColumns;
  const qsizetype lineBytes = EscPosGenerator::plainLineBytes(columns);
  constexpr qsizetype textAt = EscPosGenerator::TextHead::size + 2;  // the first column in a line
  const EscPosGenerator::TextHead& head = _heads[_headOf(first)];
  // The lines are opened after the receipt's bytes as the cells reach them; the columns each
  // line's chunks took so far (the grid has at most 48), to find chunks that overlap.
  constexpr qsizetype maxLines = 16;
  std::uint64_t taken[maxLines];
  bool chinese[maxLines];  // the line holds wide characters: it goes out in the Chinese mode
  qsizetype lines = 0;
  const auto open = [&](qsizetype count) {
    char* const base = _room(count * lineBytes);
    for (qsizetype k = lines; k < count; ++k) {
      EscPosGenerator::openPlainLine(base + k * lineBytes, head, columns);
      taken[k] = 0;
      chinese[k] = false;
    }
    lines = count;
  };
  // A cell is printable ASCII, or lines of printable ASCII and wide characters (a dish's name
  // in each printer language); anything else takes the general way.
  if (cells.size() > maxCells) return false;
  bool lined[maxCells];
  std::size_t index = 0;
  for (const ReceiptLine* cell : cells) {
    const char16_t* const units = QStringView(cell->text).utf16();
    const qsizetype n = cell->text.size();
    qsizetype k = n > 0 ? TextRuns::plainAsciiEnd(units, 0, n) : 0;
    lined[index++] = k != n;
    for (; k < n; k = TextRuns::plainAsciiEnd(units, k + 1, n)) {
      if (units[k] != u'\n' && !isDoubleWidthCodePoint(units[k])) return false;
    }
  }
  index = 0;
  for (const ReceiptLine* cell : cells) {
    const char16_t* const units = QStringView(cell->text).utf16();
    const qsizetype n = cell->text.size();
    const bool cellLined = lined[index++];
    if (n == 0) continue;
    const int width = LineHelper::toColumns(cell->effectiveWidth(), columns);
    if (width < 1) continue;  // a cell narrower than a column has no chunks
    if (cellLined) {
      // The line helper's chunks of such lines: each line without its blanks at either end, cut
      // where the next character would pass the width (a wide character takes two columns).
      const int start = LineHelper::toColumns(cell->effectiveOffset(), columns);
      const Alignment alignment = cell->effectiveAlignment();
      qsizetype line = 0;
      // One chunk, units [from, to) of `size` columns, `wide` of them wide characters.
      const auto place = [&](qsizetype from, qsizetype to, qsizetype size, bool wide) {
        if (size > width || line >= maxLines) return false;
        if (line + 1 > lines) open(line + 1);
        const int column = LineHelper::placedColumn(start, width, int(size), alignment);
        if (column < 0 || column + size > columns) return false;
        const std::uint64_t bits = ((std::uint64_t(1) << size) - 1) << column;
        if (taken[line] & bits) return false;
        taken[line] |= bits;
        char* const at = _buffer.data() + _used + textAt + line * lineBytes + column;
        if (!wide) {
          TextRuns::narrowCopy(at, units + from, to - from);
        } else {
          PrinterText::writeWideRunBytes(at, units + from, to - from);
          chinese[line] = true;
        }
        ++line;
        return true;
      };
      for (qsizetype next = 0; next <= n;) {
        const qsizetype stop = TextRuns::find(units, next, n, u'\n');
        qsizetype from = next;
        qsizetype to = stop;
        next = stop + 1;
        while (from < to && plainRowBlank(units[from])) ++from;
        while (to > from && plainRowBlank(units[to - 1])) --to;
        if (from == to) continue;
        qsizetype chunkFrom = from;
        qsizetype chunkColumns = 0;
        bool chunkWide = false;
        for (qsizetype i = from; i < to;) {
          const qsizetype runEnd = TextRuns::plainAsciiEnd(units, i, to);
          while (i < runEnd) {
            if (i > chunkFrom && chunkColumns >= width) {
              if (!place(chunkFrom, i, chunkColumns, chunkWide)) return false;
              chunkFrom = i;
              chunkColumns = 0;
              chunkWide = false;
            }
            const qsizetype take = std::min<qsizetype>(runEnd - i, width - chunkColumns);
            chunkColumns += take;
            i += take;
          }
          if (i == to) break;
          // A wide character; one below U+2000 counts a column where the line helper wraps.
          if (units[i] < 0x2000) return false;
          if (i > chunkFrom && chunkColumns + 2 > width) {
            if (!place(chunkFrom, i, chunkColumns, chunkWide)) return false;
            chunkFrom = i;
            chunkColumns = 0;
            chunkWide = false;
          }
          chunkColumns += 2;
          chunkWide = true;
          ++i;
        }
        if (!place(chunkFrom, to, chunkColumns, chunkWide)) return false;
      }
      continue;
    }
    // The line helper's chunks: slices of `width` of the text without its blanks at either end.
    qsizetype from = 0;
    qsizetype to = n;
    while (from < to && units[from] == u' ') ++from;
    while (to > from && units[to - 1] == u' ') --to;
    if (from == to) continue;
    const qsizetype cellLines = (to - from + width - 1) / width;
    if (cellLines > maxLines) return false;
    if (cellLines > lines) open(cellLines);
    const int start = LineHelper::toColumns(cell->effectiveOffset(), columns);
    const Alignment alignment = cell->effectiveAlignment();
    char* const base = _buffer.data() + _used + textAt;
    for (qsizetype line = 0; from < to; ++line, from += width) {
      const int size = int(std::min<qsizetype>(width, to - from));
      const int column = LineHelper::placedColumn(start, width, size, alignment);
      if (column < 0 || column + size > columns) return false;
      const std::uint64_t bits = ((std::uint64_t(1) << size) - 1) << column;
      if (taken[line] & bits) return false;
      taken[line] |= bits;
      TextRuns::narrowCopy(base + line * lineBytes + column, units + from, size);
    }
  }
  if (lines == 0) open(1);  // a row of blank cells is one line of spaces
  for (qsizetype k = 0; k < lines; ++k) {
    if (chinese[k]) _buffer.data()[_used + k * lineBytes + EscPosGenerator::TextHead::size + 1] = '&';  // FS &
  }
  _used += lines * lineBytes;
  return true;
}

bool EscReceiptBuilder::_writeRowDirect(std::initializer_list<const ReceiptLine*> cells) {
  if (cells.size() > maxCells) return false;
  if (_writePlainRow(cells)) return true;
  // The grid the line helper would lay the cells on (the first cell chooses it).
  const ReceiptLine& first = **cells.begin();
  const int columns =
      first.effectiveFontSize() >= LineHelper::largeFontSize ? LineHelper::largeColumns : LineHelper::normalColumns;
  _placedCount = 0;
  int rows = 1;
  for (const ReceiptLine* cell : cells) {
    const QStringView text(cell->text);
    const qsizetype n = text.size();
    if (n == 0) continue;  // an empty cell has no chunks
    const int start = LineHelper::toColumns(cell->effectiveOffset(), columns);
    const int width = LineHelper::toColumns(cell->effectiveWidth(), columns);
    const Alignment alignment = cell->effectiveAlignment();
    const char16_t* const units = text.utf16();
    // Printable ASCII (most cells): the line helper's chunks are slices of `width` of the text
    // without its blanks at either end, one column a unit.
    if (width >= 1 && TextRuns::plainAsciiEnd(units, 0, n) == n) {
      qsizetype from = 0;
      qsizetype to = n;
      while (from < to && units[from] == u' ') ++from;
      while (to > from && units[to - 1] == u' ') --to;
      for (int row = 0; from < to; ++row, from += width) {
        const int size = int(std::min<qsizetype>(width, to - from));
        const int column = LineHelper::placedColumn(start, width, size, alignment);
        if (column < 0 || column + size > columns) return false;
        _place(Placed{.row = row, .wide = false, .plain = true,
                      .piece = {.column = column, .columns = size, .text = text.mid(from, size)}});
        rows = std::max(rows, row + 1);
      }
      continue;
    }
    LineHelper::chunksOf(text, width, _chunks);
    for (std::size_t i = 0; i < _chunks.size(); ++i) {
      const LineHelper::Chunk& chunk = _chunks[i];
      if (chunk.surrogates) return false;
      const int column = LineHelper::placedColumn(start, width, chunk.columns, alignment);
      if (column < 0 || column + chunk.columns > columns) return false;
      _place(Placed{.row = int(i),
                    .wide = chunk.columns > chunk.size,
                    .plain = false,
                    .piece = {.column = column, .columns = chunk.columns, .text = text.mid(chunk.from, chunk.size)}});
      rows = std::max(rows, int(i) + 1);
    }
  }
  // In row and column order; two chunks of a row that overlap go the grid's way.
  Placed* const placed = _placed.data();
  const std::size_t count = _placedCount;
  const auto before = [](const Placed& a, const Placed& b) {
    return a.row != b.row ? a.row < b.row : a.piece.column < b.piece.column;
  };
  for (std::size_t i = 1; i < count; ++i) {
    for (std::size_t k = i; k > 0 && before(placed[k], placed[k - 1]); --k) std::swap(placed[k], placed[k - 1]);
  }
  for (std::size_t i = 1; i < count; ++i) {
    const Placed& previous = placed[i - 1];
    if (placed[i].row == previous.row && placed[i].piece.column < previous.piece.column + previous.piece.columns) {
      return false;
    }
  }
  const EscPosGenerator::TextHead& head = _heads[_headOf(first)];
  PrinterText::GridPiece* const pieces = _rowPieces;
  std::size_t next = 0;
  for (int row = 0; row < rows; ++row) {
    qsizetype pieceCount = 0;
    bool wide = false;
    bool plain = true;
    for (; next < count && placed[next].row == row; ++next) {
      pieces[pieceCount++] = placed[next].piece;
      wide = wide || placed[next].wide;
      plain = plain && placed[next].plain;
    }
    char* const at = _room(EscPosGenerator::maxPiecesTextBytes(columns));
    _wrote(_generator.writePiecesText(at, head, pieces, pieceCount, columns, wide, plain));
  }
  return true;
}

void EscReceiptBuilder::_drawText(double fontSizePixels, int weight) {
  const PosStyles styles = _stylesOf(fontSizePixels, weight);
  QByteArray& out = _settled();
  _lines.takeRows([&](const Line& row) {
    if (row.isPlainAscii()) {
      _generator.appendAsciiText(out, row.ascii(), styles);
      return;
    }
    _generator.appendGridText(out, row.cells().data(), qsizetype(row.cells().size()), styles, row.hasDoubleWidth());
  });
  _settle();
}

int EscReceiptBuilder::write1OnBlack(const ReceiptLine& a) { return write1(a); }

int EscReceiptBuilder::feedLinesFor(int points) {
  if (points >= 6 && points <= 9) return 1;
  return points / 10;
}

void EscReceiptBuilder::moveY(int points) {
  _wrote(EscPosGenerator::writeFeed(_room(EscPosGenerator::feedBytes), feedLinesFor(points)));
}

void EscReceiptBuilder::drawDashedLine() {
  moveY(4);
  _generator.appendRule(_settled(), '-');
  _settle();
  moveY(4);
}

void EscReceiptBuilder::drawSolidLine(int verticalMargin, int) {
  moveY(verticalMargin);
  _generator.appendRule(_settled(), '=');
  _settle();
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
  _settled() += _generator.image(fitLogo(decoded), PosAlign::center);
  _settle();
}

void EscReceiptBuilder::drawQR(const QString& text, Alignment, double) {
  _generator.appendQrcode(_settled(), text.toUtf8(), PosAlign::center, 4);
  _settle();
}

ReceiptBuffer EscReceiptBuilder::build() { return ReceiptBuffer{_generator, _settled()}; }
