#include "print_util/builder/line_helper.h"

#include <algorithm>
#include <cmath>

int LineHelper::countChineseCharacters(QStringView text) {
  int count = 0;
  forEachCodePoint(text, [&](char32_t cp, int) {
    if (isDoubleWidthCodePoint(cp)) ++count;
    return true;
  });
  return count;
}

void LineHelper::chunksOf(QStringView text, int width, std::vector<Chunk>& out) {
  out.clear();
  if (width < 1) return;
  // Text of one line below U+2000 (no wide character, no surrogate): every code unit is one
  // column, so the chunks are plain slices of the trimmed text.
  {
    const char16_t* units = text.utf16();
    const qsizetype n = text.size();
    qsizetype k = 0;
    while (k < n && units[k] < 0x2000 && units[k] != u'\n') ++k;
    if (k == n) {
      const QStringView piece = text.trimmed();
      if (piece.isEmpty()) return;
      const qsizetype base = piece.data() - text.data();
      for (qsizetype from = 0; from < piece.size(); from += width) {
        const qsizetype size = std::min<qsizetype>(width, piece.size() - from);
        out.push_back(Chunk{.from = base + from, .size = size, .columns = int(size)});
      }
      return;
    }
  }
  qsizetype start = 0;
  while (start <= text.size()) {
    qsizetype stop = text.indexOf(QLatin1Char('\n'), start);
    if (stop < 0) stop = text.size();
    const QStringView raw = text.mid(start, stop - start);
    const QStringView piece = raw.trimmed();
    start = stop + 1;
    if (piece.isEmpty()) continue;
    const qsizetype base = piece.data() - text.data();
    Chunk current{.from = base, .size = 0, .columns = 0};
    qsizetype at = base;
    forEachCodePoint(piece, [&](char32_t cp, int units) {
      const int cost = units + (isDoubleWidthCodePoint(cp) ? 1 : 0);
      if (current.size > 0 && current.columns + cost > width) {
        out.push_back(current);
        current = Chunk{.from = at, .size = 0, .columns = 0};
      }
      current.size += units;
      current.columns += cost;
      if (units == 2 || (cp >= 0xD800 && cp <= 0xDFFF)) current.surrogates = true;
      at += units;
      return true;
    });
    if (current.size > 0) out.push_back(current);
  }
}

QStringList LineHelper::chunk(const QString& text, int width) {
  std::vector<Chunk> pieces;
  chunksOf(text, width, pieces);
  QStringList chunks;
  chunks.reserve(qsizetype(pieces.size()));
  for (const Chunk& piece : pieces) chunks.append(text.mid(piece.from, piece.size));
  return chunks;
}

void LineHelper::_addLine(int columns) {
  if (_used < _lines.size()) {
    _lines[_used].reset(columns);
  } else {
    _lines.emplace_back(columns);
  }
  ++_used;
}

int LineHelper::toColumns(double fraction, int columns) {
  // Offsets and widths come from layout records: a value that is not finite or lies far
  // off the paper must not reach the conversion to int (a few paper widths either way
  // already print nothing more).
  if (!std::isfinite(fraction)) return 0;
  return int(std::clamp(fraction, -8.0, 8.0) * columns);
}

void LineHelper::addText(const ReceiptLine& cell) {
  if (!_columns) {
    _columns = cell.effectiveFontSize() >= largeFontSize ? largeColumns : normalColumns;
    _addLine(*_columns);
  }
  const int columns = *_columns;
  const int start = toColumns(cell.effectiveOffset(), columns);
  const int cellWidth = toColumns(cell.effectiveWidth(), columns);
  chunksOf(cell.text, cellWidth, _pieces);
  const QStringView text(cell.text);
  const Alignment alignment = cell.effectiveAlignment();
  for (std::size_t i = 0; i < _pieces.size(); ++i) {
    while (_used <= i) _addLine(columns);
    const Chunk& piece = _pieces[i];
    _lines[i].set(placedColumn(start, cellWidth, piece.columns, alignment), text.mid(piece.from, piece.size));
  }
}

QStringList LineHelper::getResultAndReset() {
  QStringList rows;
  rows.reserve(qsizetype(_used));
  takeRows([&](const Line& row) { rows.append(row.toString()); });
  return rows;
}
