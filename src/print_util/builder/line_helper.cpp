#include "print_util/builder/line_helper.h"

#include "print_util/escpos/text_runs.h"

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

namespace {

// QChar::isSpace of one code unit; no blank lies above U+3000 (the ideographic space), so the
// wide characters of a line (most of those above U+0080) are answered without the tables.
inline bool lineHelperBlank(char16_t unit) { return unit <= 0x3000 && QChar::isSpace(unit); }

}  // namespace

void LineHelper::chunksOf(QStringView text, int width, std::vector<Chunk>& out) {
  out.clear();
  if (width < 1) return;
  const char16_t* const units = text.utf16();
  const qsizetype n = text.size();
  // Text of one line below U+2000 (no wide character, no surrogate): every code unit is one
  // column, so the chunks are plain slices of the trimmed text.
  if (TextRuns::narrowLineEnd(units, 0, n) == n) {
    // Printable ASCII other than a blank at both ends: nothing to trim.
    const bool bare = n > 0 && units[0] > 0x20 && units[0] < 0x7F && units[n - 1] > 0x20 && units[n - 1] < 0x7F;
    const QStringView piece = bare ? text : text.trimmed();
    if (piece.isEmpty()) return;
    const qsizetype base = piece.data() - text.data();
    for (qsizetype from = 0; from < piece.size(); from += width) {
      const qsizetype size = std::min<qsizetype>(width, piece.size() - from);
      out.push_back(Chunk{.from = base + from, .size = size, .columns = int(size)});
    }
    return;
  }
  qsizetype start = 0;
  while (start <= n) {
    const qsizetype stop = TextRuns::find(units, start, n, u'\n');
    // The line without its blanks at either end, as QStringView::trimmed() cuts it.
    qsizetype from = start;
    qsizetype end = stop;
    while (from < end && lineHelperBlank(units[from])) ++from;
    while (end > from && lineHelperBlank(units[end - 1])) --end;
    start = stop + 1;
    if (from == end) continue;
    const QStringView piece(units + from, end - from);
    // Without a surrogate, a line that fits the width is one chunk: its columns are its units
    // and one more for each wide character.
    {
      qsizetype wide = 0;
      bool surrogate = false;
      for (qsizetype i = TextRuns::narrowEnd(units, from, end); i < end; i = TextRuns::narrowEnd(units, i + 1, end)) {
        if (QChar::isSurrogate(units[i])) {
          surrogate = true;
          break;
        }
        if (isDoubleWidthCodePoint(units[i])) ++wide;
      }
      if (!surrogate && piece.size() + wide <= width) {
        out.push_back(Chunk{.from = from, .size = piece.size(), .columns = int(piece.size() + wide)});
        continue;
      }
    }
    qsizetype chunkFrom = from;
    qsizetype chunkSize = 0;
    int chunkColumns = 0;
    bool chunkSurrogates = false;
    const auto startChunk = [&](qsizetype at) {
      out.push_back(Chunk{.from = chunkFrom, .size = chunkSize, .columns = chunkColumns, .surrogates = chunkSurrogates});
      chunkFrom = at;
      chunkSize = 0;
      chunkColumns = 0;
      chunkSurrogates = false;
    };
    for (qsizetype i = from; i < end;) {
      const char16_t unit = units[i];
      if (unit < 0x2000) {
        // A run of narrow units, one column each: as many as the chunk has room for at a time.
        const qsizetype runEnd = TextRuns::narrowEnd(units, i, end);
        while (i < runEnd) {
          if (chunkSize > 0 && chunkColumns >= width) startChunk(i);
          const qsizetype take = std::min<qsizetype>(runEnd - i, width - chunkColumns);
          chunkSize += take;
          chunkColumns += int(take);
          i += take;
        }
        continue;
      }
      int length = 1;
      int cost = 1;
      bool surrogate = false;
      if (QChar::isSurrogate(unit)) {
        // A valid pair is one code point of two units; a lone half one of one unit.
        surrogate = true;
        if (QChar::isHighSurrogate(unit) && i + 1 < end && QChar::isLowSurrogate(units[i + 1])) {
          length = 2;
          cost = 2 + (isDoubleWidthCodePoint(QChar::surrogateToUcs4(unit, units[i + 1])) ? 1 : 0);
        }
      } else if (isDoubleWidthCodePoint(unit)) {
        cost = 2;
      }
      if (chunkSize > 0 && chunkColumns + cost > width) startChunk(i);
      chunkSize += length;
      chunkColumns += cost;
      chunkSurrogates = chunkSurrogates || surrogate;
      i += length;
    }
    if (chunkSize > 0) {
      out.push_back(Chunk{.from = chunkFrom, .size = chunkSize, .columns = chunkColumns, .surrogates = chunkSurrogates});
    }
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
