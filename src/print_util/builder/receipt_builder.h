#pragma once

#include "print_util/buffer/receipt_buffer.h"
#include "print_util/builder/alignment.h"
#include "print_util/builder/receipt_line.h"

#include <QString>

#include <initializer_list>
#include <optional>
#include <stdexcept>

// A cell whose offset plus width leaves the paper.
class ReceiptBoundsError : public std::invalid_argument {
 public:
  ReceiptBoundsError() : std::invalid_argument("offset and width exceed acceptable bounds") {}
};

// The renderer interface every receipt layout writes through. A row is one line of
// the receipt made of the given cells side by side. The writing operations give the
// row's height: 1 on the text renderer, pixels on the image renderer. `advanceY`
// false draws the row without moving down (image renderer only).
class IReceiptBuilder {
 public:
  virtual ~IReceiptBuilder() = default;

  int write1(const ReceiptLine& a, bool advanceY = true) { return writeRow({&a}, advanceY); }
  int write2(const ReceiptLine& a, const ReceiptLine& b, bool advanceY = true) {
    return writeRow({&a, &b}, advanceY);
  }
  int write3(const ReceiptLine& a, const ReceiptLine& b, const ReceiptLine& c, bool advanceY = true) {
    return writeRow({&a, &b, &c}, advanceY);
  }
  int write4(const ReceiptLine& a, const ReceiptLine& b, const ReceiptLine& c, const ReceiptLine& d,
             bool advanceY = true) {
    return writeRow({&a, &b, &c, &d}, advanceY);
  }
  int write5(const ReceiptLine& a, const ReceiptLine& b, const ReceiptLine& c, const ReceiptLine& d,
             const ReceiptLine& e, bool advanceY = true) {
    return writeRow({&a, &b, &c, &d, &e}, advanceY);
  }
  // Six cells draw without moving down; the seventh cell's row moves down.
  int write6(const ReceiptLine& a, const ReceiptLine& b, const ReceiptLine& c, const ReceiptLine& d,
             const ReceiptLine& e, const ReceiptLine& f) {
    return writeRow({&a, &b, &c, &d, &e, &f}, false);
  }
  int write7(const ReceiptLine& a, const ReceiptLine& b, const ReceiptLine& c, const ReceiptLine& d,
             const ReceiptLine& e, const ReceiptLine& f, const ReceiptLine& g) {
    return writeRow({&a, &b, &c, &d, &e, &f, &g}, true);
  }
  virtual int write1OnBlack(const ReceiptLine& a) = 0;

  virtual void drawDashedLine() = 0;
  virtual void drawSolidLine(int verticalMargin = 4, int width = 4) = 0;
  // A picture given as Base64 text; `maxWidth` is a fraction of the paper width.
  virtual void drawImage(const QString& base64, Alignment alignment,
                         std::optional<double> maxWidth = std::nullopt) = 0;
  virtual void drawQR(const QString& text, Alignment alignment, double size) = 0;
  // Vertical space in points.
  virtual void moveY(int points) = 0;

  virtual ReceiptBuffer build() = 0;

 protected:
  // One row of one to seven cells side by side; every write1 … write7 comes here.
  virtual int writeRow(std::initializer_list<const ReceiptLine*> cells, bool advanceY) = 0;
};
