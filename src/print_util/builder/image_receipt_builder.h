#pragma once

#include "print_util/builder/receipt_builder.h"
#include "print_util/escpos/esc_pos_generator.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>

#include <climits>
#include <initializer_list>

// Renders the receipt as a bitmap 576 pixels wide, in parts of bounded height.
// `build` rasterises the parts for a network printer; system printers take the
// parts as PNG images (`getRawReceiptParts`).
class ImageReceiptBuilder : public IReceiptBuilder {
 public:
  static constexpr int receiptWidth = 576;
  static constexpr int defaultReceiptHeight = 2000;
  static constexpr int unboundedHeight = INT_MAX;

  explicit ImageReceiptBuilder(int receiptHeight = defaultReceiptHeight,
                               const CapabilityProfile& profile = CapabilityProfile::load());

  int write1OnBlack(const ReceiptLine& a) override;

  void drawDashedLine() override;
  void drawSolidLine(int verticalMargin = 4, int width = 4) override;
  void drawImage(const QString& base64, Alignment alignment,
                 std::optional<double> maxWidth = std::nullopt) override;
  void drawQR(const QString& text, Alignment alignment, double size) override;
  void moveY(int points) override;

  ReceiptBuffer build() override;

  // Closes the current part and gives every part as PNG bytes, in order.
  QList<QByteArray> getRawReceiptParts();
  // Every part laid on opaque white.
  QList<QImage> getReceiptParts();
  // Those parts as one text: each part's PNG in Base64, one after the other (the form the
  // system printers' print calls take).
  QString receiptPartsAsBase64Png();

  int y() const { return _y; }
  int receiptHeight() const { return _receiptHeight; }

  // The font of a cell style, sized in canvas pixels.
  static QFont fontFor(const ReceiptTextStyle& style);

 protected:
  int writeRow(std::initializer_list<const ReceiptLine*> cells, bool advanceY) override;

 private:
  int _drawCell(const ReceiptLine& cell, bool advanceY);
  void _drawPicture(const QImage& picture);
  void _moveY(int pixels);
  void _newCanvas();
  void _ensureCanvas(int bottom);

  EscPosGenerator _generator;
  int _receiptHeight;
  int _y = 0;
  struct Part {
    QImage image;  // may be taller than the part
    int height = 0;
    QImage view() const;
  };

  QImage _canvas;
  QList<Part> _parts;
};
