/*
 * Fills the optional fields of a receipt cell and turns the cell into a drawing style. A field
 * left unset stays unset until a style is read, which is when its default comes in.
 */
#include "print_util/builder/receipt_line.h"

#include <utility>

ReceiptLine::ReceiptLine(QString text) : text(std::move(text)) {}

ReceiptLine& ReceiptLine::setFontSize(int size) & {
  fontSize = size;
  return *this;
}

ReceiptLine& ReceiptLine::setFontWeight() & {
  fontWeight = boldWeight;
  return *this;
}

ReceiptLine& ReceiptLine::setDecoration(std::optional<TextDecoration> value) & {
  decoration = value;
  return *this;
}

ReceiptLine& ReceiptLine::setAlignment(Alignment value) & {
  alignment = value;
  return *this;
}

ReceiptLine& ReceiptLine::setOffset(double value) & {
  offset = value;
  return *this;
}

ReceiptLine& ReceiptLine::setWidth(double value) & {
  width = value;
  return *this;
}

ReceiptTextStyle ReceiptLine::style() const {
  ReceiptTextStyle s;
  s.color = Qt::black;
  // Points become canvas pixels here: an unset size of 12 gives 12 × 2.8 = 33.6.
  s.fontSize = effectiveFontSize() * pixelsPerPoint;
  s.fontWeight = effectiveFontWeight();
  s.decoration = decoration.value_or(TextDecoration::none);
  s.fontFamily = QStringLiteral("Roboto");
  return s;
}

ReceiptTextStyle ReceiptLine::invertedStyle() const {
  ReceiptTextStyle s = style();
  // Only the colour differs, so size, weight and decoration match the normal style.
  s.color = Qt::white;
  return s;
}
