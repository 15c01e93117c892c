#pragma once

#include "print_util/escpos/code_pages.h"

#include <QString>
#include <QStringView>

#include <string_view>
#include <vector>

// True for code points that take two columns of the printer's character grid: the
// wide characters it prints in its Chinese mode. Signs that the Latin code table has
// (€, ™, •, typographic quotes and dashes) go out as one byte and take one column.
constexpr bool isDoubleWidthCodePoint(char32_t cp) {
  if (cp < 0x2000) return false;
  // The Latin table's signs in this block all lie below U+2200.
  if (cp <= 0x9FFF) return cp >= 0x2200 || CodePage1252::byteOf(cp) < 0;
  return cp >= 0xFF01 && cp <= 0xFFFE;
}

// Calls fn(codePoint, codeUnits) for each code point of the text; a valid surrogate
// pair is one code point of two units, a lone surrogate one of one unit.
template <typename Fn>
void forEachCodePoint(QStringView text, Fn&& fn) {
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n;) {
    const char16_t c = text[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
      if (!fn(QChar::surrogateToUcs4(c, text[i + 1].unicode()), 2)) return;
      i += 2;
    } else {
      if (!fn(char32_t(c), 1)) return;
      i += 1;
    }
  }
}

// One row of the character grid: exactly `columns` code points; 0 marks the second
// half of a double-width character. A row of printable ASCII only (most rows) is kept as
// one byte a column, and becomes code points when other text is written into it.
class Line {
 public:
  explicit Line(int columns);

  // Writes the text from column `start` on; what runs past the row's end is cut off.
  void set(int start, QStringView text);

  int columns() const { return _columns; }
  // The columns' code points.
  const std::vector<char32_t>& cells() const;

  // The row as printer text: every column but the second halves.
  QString toString() const;
  // The same text appended to `out`.
  void appendTo(QString& out) const;
  // Whether a double-width character is on the row.
  bool hasDoubleWidth() const;
  // Whether every column holds printable ASCII (U+0020 … U+007E); such a row's text is
  // ascii(), one byte a column.
  bool isPlainAscii() const { return !_mixed; }
  std::string_view ascii() const { return {_ascii.data(), std::size_t(_columns)}; }
  // Back to `columns` spaces, keeping the row's memory.
  void reset(int columns);

 private:
  static constexpr bool isPlainAscii(char32_t cp) { return cp >= 0x20 && cp < 0x7F; }
  // From bytes to code points, for text that is not plain ASCII.
  void _widen();
  // The column-by-column write, for text or rows that are not all plain ASCII.
  void _setEach(int start, QStringView text);

  // Frees one column, turning a double-width character it belongs to into spaces,
  // so the row never prints wider than its columns.
  void _clear(int column);

  int _columns = 0;
  std::vector<char> _ascii;  // the row while it is plain ASCII
  // The row as code points once it is not (or when asked for them).
  mutable std::vector<char32_t> _cells;
  bool _mixed = false;
};
