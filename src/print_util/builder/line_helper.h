#pragma once

#include "print_util/builder/line.h"
#include "print_util/builder/receipt_line.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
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
  // The composed rows handed to fn(row) in order, each valid for that call only; the helper is
  // then empty again.
  template <class Fn>
  void takeRows(Fn&& fn) {
    for (std::size_t i = 0; i < _used; ++i) fn(static_cast<const Line&>(_lines[i]));
    _used = 0;
    _columns.reset();
  }

  bool isComposing() const { return _columns.has_value(); }
  std::optional<int> columns() const { return _columns; }

  static int countChineseCharacters(QStringView text);

  // Cuts a cell text into chunks of at most `width` columns (a double-width
  // character counts twice). Blank pieces are dropped. Every chunk holds at least
  // one code point, so a cell too narrow for a character still moves on; a width
  // below one column gives no chunks. Surrogate pairs are never split.
  static QStringList chunk(const QString& text, int width);

  // One chunk of a cell text: where it starts in the text, its code units and its columns;
  // `surrogates` when it holds a surrogate (a pair or a lone half).
  struct Chunk {
    qsizetype from = 0;
    qsizetype size = 0;
    int columns = 0;
    bool surrogates = false;
  };
  // The chunks chunk() cuts, as places in the text, into `out`.
  static void chunksOf(QStringView text, int width, std::vector<Chunk>& out);
  // A cell's offset or width (a fraction of the paper) in columns of a row of `columns`.
  static int toColumns(double fraction, int columns) {
    // Offsets and widths come from layout records: a value that is not finite or lies far
    // off the paper must not reach the conversion to int (a few paper widths either way
    // already print nothing more).
    if (!std::isfinite(fraction)) return 0;
    return int(std::clamp(fraction, -8.0, 8.0) * columns);
  }
  // The column a chunk starts at in a cell from column `start`, `cellWidth` wide.
  static int placedColumn(int start, int cellWidth, int chunkColumns, Alignment alignment) {
    int shift = 0;
    switch (alignment) {
      case Alignment::left: shift = 0; break;
      case Alignment::right: shift = cellWidth - chunkColumns; break;
      case Alignment::center: shift = (cellWidth - chunkColumns) / 2; break;
    }
    return start + (shift > 0 ? shift : 0);
  }

 private:
  // One more row of `columns` spaces, reusing a row kept from before.
  void _addLine(int columns);

  std::vector<Line> _lines;  // the first _used are the rows being composed; the others kept
  std::size_t _used = 0;
  std::optional<int> _columns;
  std::vector<Chunk> _pieces;
};
