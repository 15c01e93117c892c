#pragma once

#include "print_util/builder/alignment.h"

#include <QColor>
#include <QString>

#include <optional>
#include <utility>

enum class TextDecoration { none, underline, overline, lineThrough };

// The drawing style of a cell on the 576-pixel receipt canvas.
struct ReceiptTextStyle {
  QColor color;
  double fontSize = 0;  // canvas pixels
  int fontWeight = 400;
  TextDecoration decoration = TextDecoration::none;
  QString fontFamily;
};

// One text cell of a receipt row. Unset fields take their defaults when read.
class ReceiptLine {
 public:
  static constexpr int defaultFontSize = 12;
  static constexpr int normalWeight = 400;
  static constexpr int boldWeight = 700;
  // Points to pixels of the 576-pixel canvas.
  static constexpr double pixelsPerPoint = 2.8;

  explicit ReceiptLine(QString text);

  // On a temporary each setter gives the temporary again as one, so a chain of them moves the
  // cell into where it goes instead of copying it.
  ReceiptLine& setFontSize(int size) &;
  ReceiptLine& setFontWeight() &;  // bold
  ReceiptLine& setDecoration(std::optional<TextDecoration> decoration) &;
  ReceiptLine& setAlignment(Alignment alignment) &;
  ReceiptLine& setOffset(double offset) &;
  ReceiptLine& setWidth(double width) &;
  ReceiptLine&& setFontSize(int size) && { return std::move(setFontSize(size)); }
  ReceiptLine&& setFontWeight() && { return std::move(setFontWeight()); }
  ReceiptLine&& setDecoration(std::optional<TextDecoration> decoration) && {
    return std::move(setDecoration(decoration));
  }
  ReceiptLine&& setAlignment(Alignment alignment) && { return std::move(setAlignment(alignment)); }
  ReceiptLine&& setOffset(double offset) && { return std::move(setOffset(offset)); }
  ReceiptLine&& setWidth(double width) && { return std::move(setWidth(width)); }

  QString text;
  std::optional<int> fontSize;
  std::optional<int> fontWeight;
  std::optional<TextDecoration> decoration;
  std::optional<Alignment> alignment;
  std::optional<double> offset;
  std::optional<double> width;

  int effectiveFontSize() const { return fontSize.value_or(defaultFontSize); }
  int effectiveFontWeight() const { return fontWeight.value_or(normalWeight); }
  Alignment effectiveAlignment() const { return alignment.value_or(Alignment::left); }
  double effectiveOffset() const { return offset.value_or(0.0); }
  // The cell runs to the right edge when no width is set.
  double effectiveWidth() const { return width.value_or(1.0 - effectiveOffset()); }
  // Offset plus width with unset values as 0: above 1 the cell leaves the paper.
  bool exceedsPaper() const { return offset.value_or(0.0) + width.value_or(0.0) > 1.0; }

  ReceiptTextStyle style() const;
  ReceiptTextStyle invertedStyle() const;  // white text for a black band
};
