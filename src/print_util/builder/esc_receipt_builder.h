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
  // A chunk of a cell placed on the `row`-th row of the cells' rows.
  struct Placed {
    int row = 0;
    bool wide = false;
    PrinterText::GridPiece piece;
  };
  static PosStyles _stylesOf(double fontSizePixels, int weight);
  // The row's bytes written straight from the cells' chunks, when no two chunks overlap, none
  // leaves the row and none holds a surrogate (nearly every row): the bytes the grid gives.
  // False, with nothing written, otherwise.
  bool _writeRowDirect(std::initializer_list<const ReceiptLine*> cells);
  void _drawText(double fontSizePixels, int weight);

  EscPosGenerator _generator;
  LineHelper _lines;
  QByteArray _buffer;
  static constexpr std::size_t maxCells = 7;
  std::vector<LineHelper::Chunk> _chunks;
  std::vector<Placed> _placed;
  PrinterText::GridPiece _rowPieces[maxCells];  // one row's pieces on their way out
};
