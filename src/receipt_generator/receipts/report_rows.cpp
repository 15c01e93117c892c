/*
 * Builds the shared rows of the manager reports on top of the receipt builder. Small helpers style
 * a cell and return it, and the row writers combine such cells and hand them to the builder at
 * once, so rows print in call order.
 */
#include "receipt_generator/receipts/report_rows.h"

#include "extensions/double_extension.h"
#include "utils/math_utils.h"

namespace ReportRows {

QString plainNumber(double amount) {
  const QString digits = DoubleExtension::toMoneyNoCurrency(amount);
  // The money text already knows when an amount rounds to zero ("$0.00", never "-$0.00").
  return money(amount).startsWith(QLatin1Char('-')) ? QLatin1Char('-') + digits : digits;
}

QString withCount(const QString& name, qint64 count) {
  return name + QLatin1String(" (") + QString::number(count) + QLatin1Char(')');
}

ReceiptLine cell(const QString& text, int size) { return ReceiptLine(text).setFontSize(size); }

ReceiptLine bold(ReceiptLine line) { return line.setFontWeight(); }

ReceiptLine right(ReceiptLine line) { return line.setAlignment(Alignment::right); }

void line(IReceiptBuilder& b, const QString& text, int size, bool isBold) {
  ReceiptLine c = cell(text, size);
  if (isBold) c.setFontWeight();
  b.write1(c);
}

void pair(IReceiptBuilder& b, const QString& caption, const QString& value, int size, bool isBold) {
  ReceiptLine left = cell(caption, size);
  ReceiptLine r = right(cell(value, size));
  if (isBold) {
    left.setFontWeight();
    r.setFontWeight();
  }
  b.write2(left, r);
}

void heading(IReceiptBuilder& b, const QString& text) {
  b.moveY(32);
  b.write1(cell(text, 14).setAlignment(Alignment::center).setFontWeight());
}

void fiveColumns(IReceiptBuilder& b, const QString& c1, const QString& c2, const QString& c3, const QString& c4,
                 const QString& c5) {
  // Widths are cumulative right edges, not column widths; the last cell sets none and runs to the
  // full width.
  b.write5(right(cell(c1)).setWidth(0.2), right(cell(c2)).setWidth(0.4), right(cell(c3)).setWidth(0.6),
           right(cell(c4)).setWidth(0.8), right(cell(c5)));
}

void solidRule(IReceiptBuilder& b) { b.drawSolidLine(4, 2); }

void writeCells(IReceiptBuilder& b, const QList<ReceiptLine>& c) {
  // A list of any other length writes nothing.
  if (c.size() == 4) {
    b.write4(c[0], c[1], c[2], c[3]);
  } else if (c.size() == 5) {
    b.write5(c[0], c[1], c[2], c[3], c[4]);
  }
}

}  // namespace ReportRows
