/*
 * Keeps one printer row as bytes while only printable ASCII is written, and as code points after
 * any other text. set() tries the byte path first, and otherwise widens the row and writes column
 * by column. The reading methods choose the storage by _mixed, and only reset() returns a widened
 * row to bytes.
 */
#include "print_util/builder/line.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char32_t space = U' ';
}

Line::Line(int columns) { reset(columns); }

void Line::reset(int columns) {
  _columns = columns > 0 ? columns : 0;
  _ascii.resize(std::size_t(_columns));
  if (_columns > 0) std::memset(_ascii.data(), ' ', std::size_t(_columns));
  _mixed = false;
}

const std::vector<char32_t>& Line::cells() const {
  if (!_mixed) _cells.assign(_ascii.begin(), _ascii.end());
  return _cells;
}

void Line::_widen() {
  _cells.assign(_ascii.begin(), _ascii.end());
  _mixed = true;
}

// Needs a widened row and a column inside it. A wide character over columns 3 and 4 loses both
// when either is cleared.
void Line::_clear(int column) {
  const int n = columns();
  if (_cells[size_t(column)] == 0 && column > 0) {
    _cells[size_t(column - 1)] = space;
  } else if (isDoubleWidthCodePoint(_cells[size_t(column)]) && column + 1 < n &&
             _cells[size_t(column + 1)] == 0) {
    _cells[size_t(column + 1)] = space;
  }
  _cells[size_t(column)] = space;
}

void Line::set(int start, QStringView text) {
  // A plain ASCII row written with plain ASCII text: no double-width character to free or to
  // place, so every code unit is one column.
  if (!_mixed) {
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    qsizetype k = 0;
    while (k < size && isPlainAscii(units[k])) ++k;
    if (k == size) {
      // Clips to the row: start -2 skips the first two units, and start 46 of 48 columns takes at
      // most two.
      const qsizetype from = std::max<qsizetype>(0, -qsizetype(start));
      const qsizetype to = std::min<qsizetype>(size, qsizetype(_columns) - start);
      for (qsizetype i = from; i < to; ++i) _ascii[size_t(start + i)] = char(units[i]);
      return;
    }
    _widen();
  }
  _setEach(start, text);
}

void Line::_setEach(int start, QStringView text) {
  const int n = columns();
  int column = start;
  forEachCodePoint(text, [&](char32_t cp, int) {
    if (column >= n) return false;
    const bool wide = isDoubleWidthCodePoint(cp);
    const int span = wide ? 2 : 1;
    // Left of the row, characters only use up columns; a wide one across columns -1 and 0 is
    // dropped whole.
    if (column < 0) {
      column += span;
      return true;
    }
    // A double-width character whose second half would leave the row is cut off.
    if (wide && column + 1 >= n) return false;
    // Both columns are freed before either is written, as each may hold half of another wide
    // character.
    _clear(column);
    if (wide) _clear(column + 1);
    // Zero is reserved for second halves, so a NUL in the text is stored as a space.
    _cells[size_t(column)] = cp == 0 ? space : cp;
    if (wide) _cells[size_t(column + 1)] = 0;
    column += span;
    return true;
  });
}

QString Line::toString() const {
  QString out;
  out.reserve(qsizetype(_columns));
  appendTo(out);
  return out;
}

void Line::appendTo(QString& out) const {
  const qsizetype at = out.size();
  if (!_mixed) {
    out.resize(at + qsizetype(_columns));
    QChar* place = out.data() + at;
    for (char c : _ascii) *place++ = QChar(char16_t(uchar(c)));
    return;
  }
  qsizetype units = 0;
  // Second halves add nothing and code points above U+FFFF add two units, so one exact resize is
  // enough.
  for (char32_t cp : _cells) units += cp == 0 ? 0 : (QChar::requiresSurrogates(cp) ? 2 : 1);
  out.resize(at + units);
  QChar* place = out.data() + at;
  for (char32_t cp : _cells) {
    if (cp == 0) continue;
    if (QChar::requiresSurrogates(cp)) {
      *place++ = QChar(QChar::highSurrogate(cp));
      *place++ = QChar(QChar::lowSurrogate(cp));
    } else {
      *place++ = QChar(char16_t(cp));
    }
  }
}

bool Line::hasDoubleWidth() const {
  if (!_mixed) return false;
  for (char32_t cp : _cells) {
    if (isDoubleWidthCodePoint(cp)) return true;
  }
  return false;
}
