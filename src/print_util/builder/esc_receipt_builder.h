#pragma once

#include "print_util/builder/line_helper.h"
#include "print_util/builder/receipt_builder.h"
#include "print_util/escpos/esc_pos_generator.h"

#include <QImage>
#include <initializer_list>
#include <vector>

// Renders receipt rows as ESC/POS text on the printer's character grid.
class EscReceiptBuilder : public IReceiptBuilder {
 public:
  // Double width and height above this many pixels (14 points and more).
  static constexpr double largeTextPixels = 39.0;
  static constexpr int boldFromWeight = 500;
  static constexpr int logoBoxWidth = 400;
  static constexpr int logoBoxHeight = 200;

  explicit EscReceiptBuilder(const CapabilityProfile& profile = CapabilityProfile::load());

  int write1OnBlack(const ReceiptLine& a) override;

  void drawDashedLine() override;
  void drawSolidLine(int verticalMargin = 4, int width = 4) override;
  void drawImage(const QString& base64, Alignment alignment,
                 std::optional<double> maxWidth = std::nullopt) override;
  void drawQR(const QString& text, Alignment alignment, double size) override;
  void moveY(int points) override;

  ReceiptBuffer build() override;

  // Lines fed for a vertical space of n points.
  static int feedLinesFor(int points);
  // The picture as the text renderer prints it: fitted to 400 × 200, on white.
  static QImage fitLogo(const QImage& image);

 protected:
  int writeRow(std::initializer_list<const ReceiptLine*> cells, bool advanceY) override;

 private:
  // A chunk of a cell placed on the `row`-th row of the cells' rows; `plain` when it is known to
  // be printable ASCII only.
  struct Placed {
    int row = 0;
    bool wide = false;
    bool plain = false;
    PrinterText::GridPiece piece;
  };
  static PosStyles _stylesOf(double fontSizePixels, int weight);
  // The place in _heads of the style _stylesOf gives the cell's size and weight.
  static int _headOf(const ReceiptLine& cell) {
    const bool large = cell.effectiveFontSize() * ReceiptLine::pixelsPerPoint > largeTextPixels;
    return (large ? 2 : 0) + (cell.effectiveFontWeight() >= boldFromWeight ? 1 : 0);
  }
  // The row's bytes written straight from the cells' chunks, when no two chunks overlap, none
  // leaves the row and none holds a surrogate (nearly every row): the bytes the grid gives.
  // False, with nothing written, otherwise.
  bool _writeRowDirect(std::initializer_list<const ReceiptLine*> cells);
  // The same bytes for a row whose cells are all printable ASCII (most rows), each chunk copied
  // straight to its line; false, with nothing written, for any other row or when chunks overlap.
  bool _writePlainRow(std::initializer_list<const ReceiptLine*> cells);
  void _drawText(double fontSizePixels, int weight);
  void _place(const Placed& placed) {
    if (_placedCount == _placed.size()) _placed.resize(_placed.size() * 2);
    _placed[_placedCount++] = placed;
  }

  // Room for `bytes` more bytes at the end of the receipt, written then by _wrote().
  char* _room(qsizetype bytes) {
    if (_used + bytes > _buffer.size()) _grow(bytes);
    return _buffer.data() + _used;
  }
  void _wrote(const char* end) { _used = end - _buffer.constData(); }
  void _grow(qsizetype bytes);
  // The bytes as a QByteArray of their own size, for the generator's appending calls.
  QByteArray& _settled() {
    _buffer.resize(_used);
    return _buffer;
  }
  void _settle() { _used = _buffer.size(); }

  EscPosGenerator _generator;
  LineHelper _lines;
  // The receipt's bytes are the first _used; the rest is room grown ahead of the writing, so
  // that a row does not ask the array for its size every line.
  QByteArray _buffer;
  qsizetype _used = 0;
  static constexpr std::size_t maxCells = 7;
  std::vector<LineHelper::Chunk> _chunks;
  std::vector<Placed> _placed;  // the first _placedCount are the row's
  std::size_t _placedCount = 0;
  PrinterText::GridPiece _rowPieces[maxCells];  // one row's pieces on their way out
  EscPosGenerator::TextHead _heads[4];  // the text heads of the four styles, by _headOf
};
