#pragma once

#include "print_util/builder/line.h"
#include "print_util/builder/receipt_line.h"

#include <QStringList>

#include <optional>
#include <vector>

// Lays the cells of one receipt row into the fixed-width character grid of the
// printer's text mode.
class LineHelper {
 public:
  static constexpr int normalColumns = 48;
  static constexpr int largeColumns = 24;  // double width and height
  static constexpr int largeFontSize = 14;

  // Lays one cell into the rows being composed.
  void addText(const ReceiptLine& cell);

  // The composed rows as printer texts; the helper is then empty again.
  QStringList getResultAndReset();

  bool isComposing() const { return _columns.has_value(); }
  std::optional<int> columns() const { return _columns; }

  static int countChineseCharacters(QStringView text);

  // Cuts a cell text into chunks of at most `width` columns (a double-width
  // character counts twice). Blank pieces are dropped. Every chunk holds at least
  // one code point, so a cell too narrow for a character still moves on; a width
  // below one column gives no chunks. Surrogate pairs are never split.
  static QStringList chunk(const QString& text, int width);

 private:
  std::vector<Line> _lines;
  std::optional<int> _columns;
};
