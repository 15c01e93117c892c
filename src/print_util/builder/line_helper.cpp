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

QStringList LineHelper::chunk(const QString& text, int width) {
  QStringList chunks;
  if (width < 1) return chunks;
  const QStringList pieces = text.split(QLatin1Char('\n'));
  for (const QString& raw : pieces) {
    const QString piece = raw.trimmed();
    if (piece.isEmpty()) continue;
    QString current;
    int used = 0;  // code units plus double-width count, as the grid measures it
    forEachCodePoint(piece, [&](char32_t cp, int units) {
      const int cost = units + (isDoubleWidthCodePoint(cp) ? 1 : 0);
      if (!current.isEmpty() && used + cost > width) {
        chunks.append(current);
        current.clear();
        used = 0;
      }
      if (QChar::requiresSurrogates(cp)) {
        current.append(QChar(QChar::highSurrogate(cp)));
        current.append(QChar(QChar::lowSurrogate(cp)));
      } else {
        current.append(QChar(char16_t(cp)));
      }
      used += cost;
      return true;
    });
    if (!current.isEmpty()) chunks.append(current);
  }
  return chunks;
}

void LineHelper::addText(const ReceiptLine& cell) {
  if (!_columns) {
    _columns = cell.effectiveFontSize() >= largeFontSize ? largeColumns : normalColumns;
    _lines.emplace_back(*_columns);
  }
  const int columns = *_columns;
  // Offsets and widths come from layout records: a value that is not finite or lies far
  // off the paper must not reach the conversion to int (a few paper widths either way
  // already print nothing more).
  auto toColumns = [columns](double fraction) {
    if (!std::isfinite(fraction)) return 0;
    return int(std::clamp(fraction, -8.0, 8.0) * columns);
  };
  const int start = toColumns(cell.effectiveOffset());
  const int cellWidth = toColumns(cell.effectiveWidth());
  const QStringList chunks = chunk(cell.text, cellWidth);
  for (qsizetype i = 0; i < chunks.size(); ++i) {
    while (qsizetype(_lines.size()) <= i) _lines.emplace_back(columns);
    const QString& piece = chunks[i];
    const int used = int(piece.size()) + countChineseCharacters(piece);
    int shift = 0;
    switch (cell.effectiveAlignment()) {
      case Alignment::left: shift = 0; break;
      case Alignment::right: shift = cellWidth - used; break;
      case Alignment::center: shift = (cellWidth - used) / 2; break;
    }
    _lines[size_t(i)].set(start + std::max(0, shift), piece);
  }
}

QStringList LineHelper::getResultAndReset() {
  QStringList rows;
  rows.reserve(qsizetype(_lines.size()));
  for (const Line& line : _lines) rows.append(line.toString());
  _lines.clear();
  _columns.reset();
  return rows;
}
