/*
 * Lays receipt cells on a fixed grid of columns and compares the resulting rows with strings
 * worked out by hand. layRow passes cells in order to a new LineHelper, whose getResultAndReset
 * returns the finished rows padded with blanks. LineHelper::chunk is also checked alone, since it
 * decides where a cell's text breaks, and Line alone, since it holds the columns when text is
 * written over text. The last test compares the TextRuns functions with a simple loop over the
 * same units.
 */
#include "print_util/builder/line_helper.h"
#include "print_util/escpos/text_runs.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The order of the cells matters, because the first one sets the number of columns. A new helper
// for each call keeps that choice from reaching the next row.
QStringList layRow(std::initializer_list<ReceiptLine> cells) {
  LineHelper helper;
  for (const ReceiptLine& cell : cells) helper.addText(cell);
  return helper.getResultAndReset();
}

QString spaces(int n) { return QString(n, QLatin1Char(' ')); }

}  // namespace

TEST(ReceiptLine, DefaultsAndStyles) {
  ReceiptLine cell(QStringLiteral("Total"));
  EXPECT_EQ(cell.effectiveFontSize(), 12);
  EXPECT_EQ(cell.effectiveFontWeight(), 400);
  EXPECT_EQ(cell.effectiveAlignment(), Alignment::left);
  EXPECT_DOUBLE_EQ(cell.effectiveOffset(), 0.0);
  EXPECT_DOUBLE_EQ(cell.effectiveWidth(), 1.0);
  // The style's size is 2.8 times the cell's own size: 12 × 2.8 = 33.6.
  EXPECT_DOUBLE_EQ(cell.style().fontSize, 33.6);
  EXPECT_EQ(cell.style().fontFamily, QStringLiteral("Roboto"));
  EXPECT_EQ(cell.style().color, QColor(Qt::black));
  EXPECT_EQ(cell.invertedStyle().color, QColor(Qt::white));

  // The setters return the cell, so they can be chained. setFontWeight without an argument means
  // bold, 700.
  cell.setFontSize(14).setFontWeight().setAlignment(Alignment::right).setOffset(0.7);
  EXPECT_EQ(cell.style().fontWeight, 700);
  // No width was set, so the cell gets what is left to the right of its offset: 1 - 0.7. The
  // subtraction is not exact in binary, hence the tolerance.
  EXPECT_NEAR(cell.effectiveWidth(), 0.3, 1e-12);
  EXPECT_EQ(alignmentName(Alignment::center), QStringLiteral("Alignment.center"));
}

TEST(LineHelper, LaysCellsOnTheGrid) {
  // A plain cell may use all 48 columns; longer text continues on the next row.
  const QString sixty(60, QLatin1Char('x'));
  EXPECT_EQ(layRow({ReceiptLine(sixty)}),
            QStringList({QString(48, QLatin1Char('x')), QString(12, QLatin1Char('x')) + spaces(36)}));

  // Right-aligned at offset 0.7, width 0.3: 33 + (14 - 5) = column 42.
  const QStringList right = layRow({ReceiptLine(QStringLiteral("12.50"))
                                        .setAlignment(Alignment::right)
                                        .setOffset(0.7)
                                        .setWidth(0.3)});
  ASSERT_EQ(right.size(), 1);
  // Both products are cut down to whole columns: 0.7 × 48 = 33.6 gives 33 and 0.3 × 48 = 14.4
  // gives 14. The cell therefore ends at column 46, and column 47 stays blank.
  EXPECT_EQ(right[0].indexOf(QLatin1Char('1')), 42);
  EXPECT_EQ(right[0].size(), 48);

  // Two Chinese characters centred fill columns 22 to 25.
  const QStringList centred = layRow({ReceiptLine(QStringLiteral("中文")).setAlignment(Alignment::center)});
  ASSERT_EQ(centred.size(), 1);
  // Each character takes two columns, so (48 - 4) / 2 = 22 blanks stand on either side. The string
  // has 46 units for 48 columns, which is why its size is not compared with 48.
  EXPECT_EQ(centred[0], spaces(22) + QStringLiteral("中文") + spaces(22));

  // Cells of one row are top-aligned.
  const QStringList twoCells = layRow({ReceiptLine(QString(30, QLatin1Char('a'))).setWidth(0.25),
                                       ReceiptLine(QStringLiteral("B")).setOffset(0.5)});
  // The first cell has 0.25 × 48 = 12 columns, so its 30 letters need rows of 12, 12 and 6. The
  // second starts at column 24 and appears in the first row alone.
  ASSERT_EQ(twoCells.size(), 3);
  EXPECT_EQ(twoCells[0], QString(12, QLatin1Char('a')) + spaces(12) + QStringLiteral("B") + spaces(23));
  EXPECT_EQ(twoCells[2], QString(6, QLatin1Char('a')) + spaces(42));
}

TEST(LineHelper, FirstCellChoosesTheGridWidth) {
  LineHelper helper;
  helper.addText(ReceiptLine(QStringLiteral("Big")).setFontSize(14));
  helper.addText(ReceiptLine(QStringLiteral("small")).setFontSize(12).setOffset(0.5));
  // Size 14 in the first cell gives 24 columns, and the second cell's size 12 does not change
  // that. Its offset is measured on the same grid: 0.5 × 24 = column 12, after "Big" and 9 blanks.
  EXPECT_EQ(helper.columns(), 24);
  const QStringList rows = helper.getResultAndReset();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0], QStringLiteral("Big") + spaces(9) + QStringLiteral("small") + spaces(7));
  EXPECT_FALSE(helper.isComposing());

  helper.addText(ReceiptLine(QStringLiteral("x")).setFontSize(13));
  // Taking the result also forgets the grid, so the next first cell chooses again; size 13 gives
  // 48 columns.
  EXPECT_EQ(helper.columns(), 48);
}

TEST(LineHelper, ChunkingRules) {
  struct Case {
    const char* name;
    QString text;
    int width;
    QStringList expected;
  };
  // One character stored as two UTF-16 units; a cut between them would leave two broken halves.
  const QString emoji = QString::fromUcs4(U"\U0001F600", 1);
  // The width counts print columns, not units. "Extra 101 加" fills 12 columns: ten narrow ones and
  // a wide character of two. Trimming is done on a whole line before it is cut, so a blank at a
  // cut stays, as in " worl". At width 1 a wide character still comes out as a piece of its own,
  // because otherwise the cutting would never advance.
  const Case cases[] = {
      {"blank lines dropped", QStringLiteral("a\n\nb"), 48, {QStringLiteral("a"), QStringLiteral("b")}},
      {"spaces only", QStringLiteral("   "), 48, {}},
      {"pieces trimmed", QStringLiteral("  a  \n b "), 48, {QStringLiteral("a"), QStringLiteral("b")}},
      // Signs of the Latin code table print one column wide.
      {"em dashes are narrow", QStringLiteral("———"), 3, {QStringLiteral("———")}},
      {"em dashes overflow", QStringLiteral("———"), 2, {QStringLiteral("——"), QStringLiteral("—")}},
      {"chinese is wide", QStringLiteral("中文字"), 5, {QStringLiteral("中文"), QStringLiteral("字")}},
      {"no word wrap", QStringLiteral("hello world"), 5,
       {QStringLiteral("hello"), QStringLiteral(" worl"), QStringLiteral("d")}},
      {"zero width gives nothing", QStringLiteral("abc"), 0, {}},
      {"wide char in one column", QStringLiteral("中文"), 1, {QStringLiteral("中"), QStringLiteral("文")}},
      {"surrogate pair kept whole", QStringLiteral("a") + emoji + QStringLiteral("b"), 2,
       {QStringLiteral("a"), emoji, QStringLiteral("b")}},
      {"surrogate pair in one column", emoji + emoji, 1, {emoji, emoji}},
      {"mixed text wraps by columns", QStringLiteral("Extra 101 加 101 Extra 102"), 12,
       {QStringLiteral("Extra 101 加"), QStringLiteral(" 101 Extra 1"), QStringLiteral("02")}},
      {"a wide character after a nearly full chunk", QStringLiteral("abcd中"), 5, {QStringLiteral("abcd"), QStringLiteral("中")}},
      {"narrow after wide in one column", QStringLiteral("中ab"), 1,
       {QStringLiteral("中"), QStringLiteral("a"), QStringLiteral("b")}},
      // Blanks beyond ASCII trimmed at the ends of a line with wide characters, as trimmed() cuts them.
      {"ideographic and no-break spaces trimmed", QStringLiteral("\u3000\u00A0汉堡\u3000\n\u2003中\u0085"), 8,
       {QStringLiteral("汉堡"), QStringLiteral("中")}},
      {"a wide character at a line's end stays", QStringLiteral("\u3000汉\u3001"), 8, {QStringLiteral("汉\u3001")}},
      {"lines of either kind", QStringLiteral("汉堡\nBurger"), 3,
       {QStringLiteral("汉"), QStringLiteral("堡"), QStringLiteral("Bur"), QStringLiteral("ger")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Pieces come back without padding, unlike finished rows; filling up to the grid happens
    // later.
    EXPECT_EQ(LineHelper::chunk(c.text, c.width), c.expected) << c.name;
  }
  // Only 中 counts here. The dash and the euro sign are narrow, and the emoji is not counted
  // although it is too wide to share two columns with a letter.
  EXPECT_EQ(LineHelper::countChineseCharacters(QStringLiteral("a中—€") + emoji), 1);
}

TEST(LineHelper, NarrowCellsTerminateAndStayInTheRow) {
  // A cell of 0 columns prints nothing; a one-column cell with wide text moves on.
  const QStringList zero = layRow({ReceiptLine(QStringLiteral("abc")).setWidth(0.01)});
  // 0.01 × 48 = 0.48 is cut down to 0 columns. The cell has no pieces, yet the row itself is still
  // returned, as 48 blanks.
  EXPECT_EQ(zero, QStringList({spaces(48)}));

  // The small addition keeps the product with 48 from landing just below 1 and being cut down to 0
  // columns.
  const QStringList narrow = layRow({ReceiptLine(QStringLiteral("中文字")).setWidth(1.0 / 48 + 1e-9)});
  ASSERT_EQ(narrow.size(), 3);
  // A wide character is one unit but two columns, so units plus wide characters give the printed
  // width.
  for (const QString& row : narrow) EXPECT_EQ(row.size() + LineHelper::countChineseCharacters(row), 48);

  // Text past the row's end is cut off there; a wide character never straddles it.
  const QStringList past = layRow({ReceiptLine(QStringLiteral("abcdef")).setOffset(0.95).setWidth(0.5)});
  // 0.95 × 48 = 45.6 starts the cell at column 45, which leaves room for three letters. The cell's
  // own 24 columns hold the whole text, so the rest does not continue on another row.
  EXPECT_EQ(past, QStringList({spaces(45) + QStringLiteral("abc")}));
  const QStringList wideEnd = layRow({ReceiptLine(QStringLiteral("a中")).setOffset(46.0 / 48 + 1e-9).setWidth(0.5)});
  // The letter takes column 46. 中 would need columns 47 and 48, but 47 is the last, so it is
  // dropped and a blank keeps the row at 48.
  EXPECT_EQ(wideEnd, QStringList({spaces(46) + QStringLiteral("a ")}));
}

// Layout values that are not finite or lie far off the paper print nothing odd and never
// reach an undefined conversion.
TEST(LineHelper, OffsetsAndWidthsFarOffThePaperAreHarmless) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double offset;
    double width;
  };
  // Converting NaN or a double outside the range of int to int is undefined in C++, so such values
  // have to be caught before they become columns.
  for (const Case& c : {Case{"nan offset", nan, 0.5}, Case{"inf width", 0.0, inf}, Case{"huge offset", 1e300, 0.5},
                        Case{"huge negative offset", -1e300, 0.5}, Case{"nan width", 0.0, nan},
                        Case{"huge width", 0.25, 1e18}}) {
    SCOPED_TRACE(c.name);
    const QStringList rows = layRow({ReceiptLine(QStringLiteral("Soup")).setOffset(c.offset).setWidth(c.width)});
    // Without this check an empty result would pass, as the loop below would have nothing to
    // compare.
    ASSERT_FALSE(rows.isEmpty());
    for (const QString& row : rows) EXPECT_EQ(row.size(), 48);
  }
}

TEST(Line, OverwritingKeepsTheRowWidth) {
  Line line(6);
  // 中 takes columns 0 and 1, 文 columns 2 and 3; toString writes a wide character once for its two
  // columns.
  line.set(0, QStringLiteral("中文"));
  line.set(1, QStringLiteral("x"));  // lands on the second half of 中
  // Half a wide character cannot be printed, so the half left in column 0 becomes a blank and the
  // later columns do not shift.
  EXPECT_EQ(line.toString(), QStringLiteral(" x文  "));
  line.set(3, QStringLiteral("ab"));  // splits 文
  EXPECT_EQ(line.toString(), QStringLiteral(" x ab "));
  // Takes columns 4 and 5, replacing the "b" and the last blank: five units, still six columns.
  line.set(4, QStringLiteral("字"));
  EXPECT_EQ(line.toString(), QStringLiteral(" x a字"));
}

// The vector steps and the step over a text's last eight units find the same first unit that is
// not printable ASCII, and copy the same bytes, as a unit-by-unit walk, for every length and
// place of that unit, from every start.
TEST(TextRuns, PlainAsciiEndAndNarrowCopyMatchAWalk) {
  // Lengths up to 20 cover texts shorter than eight units, exact multiples of eight and those with
  // a remainder. An odd of -1 stands for a text without the special unit.
  for (int n = 0; n <= 20; ++n) {
    for (int odd = -1; odd < n; ++odd) {
      std::u16string units(std::size_t(n), u'a');
      // Neighbouring units differ, from '!' up to '4' at most, so a byte copied to the wrong place
      // shows up.
      for (int i = 0; i < n; ++i) units[std::size_t(i)] = char16_t(u'!' + i);
      // Above the printable ASCII range but still within one byte, so the copy below has a defined
      // value to compare.
      if (odd >= 0) units[std::size_t(odd)] = u'\u00e9';
      for (int from = 0; from <= n; ++from) {
        int walked = from;
        while (walked < n && units[std::size_t(walked)] >= 0x20 && units[std::size_t(walked)] < 0x7F) ++walked;
        EXPECT_EQ(TextRuns::plainAsciiEnd(units.data(), from, n), walked) << n << " " << odd << " " << from;
      }
      // The extra '#' at the end shows whether the copy writes past n bytes.
      std::string copied(std::size_t(n) + 1, '#');
      TextRuns::narrowCopy(copied.data(), units.data(), n);
      std::string expected(std::size_t(n) + 1, '#');
      for (int i = 0; i < n; ++i) expected[std::size_t(i)] = char(units[std::size_t(i)]);
      EXPECT_EQ(copied, expected) << n << " " << odd;
    }
  }
}
