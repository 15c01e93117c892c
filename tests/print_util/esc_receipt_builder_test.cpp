/*
 * Checks the receipt builder that writes ESC/POS printer commands as bytes. The usual path is that
 * cells go into an EscReceiptBuilder, build() gives the bytes, and decodeEscPos() turns them back
 * into events such as text, feed or cut, on which the test asserts. Where the order of commands or
 * the exact encoding matters, raw bytes are compared instead. A normal text row fills 48 columns
 * and a double-width one 24, which is where the padding numbers come from.
 */
#include "print_util/builder/esc_receipt_builder.h"
#include "print_util/escpos/gbk_codec.h"

#include "support/escpos_decoder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using Kind = EscPosEvent::Kind;

// The buffer must be open for writing before save(), which writes the PNG through it into the byte
// array.
QString pngBase64(int width, int height, QColor color = Qt::black) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return QString::fromLatin1(png.toBase64());
}

// Decodes build().bytes, which holds the rows without the feed, cut and init that bytesToSend()
// puts at the end.
DecodedReceipt decoded(EscReceiptBuilder& builder) { return decodeEscPos(builder.build().bytes); }

}  // namespace

TEST(EscReceiptBuilder, RowsCarryTheFirstCellsSizeAndWeight) {
  EscReceiptBuilder builder;
  // The return value is the number of lines the row took. Size 14 prints in double width while the
  // 13 below does not, so the step lies between them.
  EXPECT_EQ(builder.write1(ReceiptLine(QStringLiteral("Big Title")).setFontSize(14).setFontWeight()), 1);
  builder.write2(ReceiptLine(QStringLiteral("Qty")).setFontSize(13),
                 ReceiptLine(QStringLiteral("$1.00")).setFontSize(20).setOffset(0.5));
  builder.write1(ReceiptLine(QStringLiteral("Medium")).setFontSize(12));

  const QList<EscPosEvent> lines = decoded(builder).ofKind(Kind::text);
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0].width, 2);
  EXPECT_EQ(lines[0].height, 2);
  EXPECT_TRUE(lines[0].bold);
  // Double-width characters halve the 48 columns to 24, and the row is padded to its full width: 9
  // characters and 15 blanks.
  EXPECT_EQ(lines[0].text.size(), 24);
  // The second cell asks for size 20, but a row has one style, that of its first cell.
  EXPECT_EQ(lines[1].width, 1);
  EXPECT_FALSE(lines[1].bold);
  // Offset 0.5 of 48 columns is column 24: Qty takes 3 and 21 blanks follow, then $1.00 takes 5
  // and 19 blanks fill the row.
  EXPECT_EQ(lines[1].text, QStringLiteral("Qty") + QString(21, QLatin1Char(' ')) + QStringLiteral("$1.00") +
                               QString(19, QLatin1Char(' ')));
  EXPECT_EQ(lines[2].height, 1);
}

TEST(EscReceiptBuilder, ChineseRowsGoOutInGbk) {
  EscReceiptBuilder builder;
  builder.write1(ReceiptLine(QStringLiteral("宫保鸡丁 Kung Pao")));
  builder.write1(ReceiptLine(QStringLiteral("Price 5€")));
  builder.write1(ReceiptLine(QStringLiteral("Café")));
  builder.write1(ReceiptLine(QStringLiteral("Łódź")));

  const QList<EscPosEvent> lines = decoded(builder).ofKind(Kind::text);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].chinese);
  // Compared as raw bytes, since the decoded text alone would not show which encoding went out.
  EXPECT_TRUE(lines[0].raw.startsWith(PrinterText::toGbk(QStringLiteral("宫保鸡丁"))));
  EXPECT_EQ(lines[0].text.trimmed(), QStringLiteral("宫保鸡丁 Kung Pao"));
  // The euro sign is in the Latin code table: one byte, one column.
  EXPECT_FALSE(lines[1].chinese);
  EXPECT_EQ(lines[1].text.trimmed(), QStringLiteral("Price 5€"));
  EXPECT_FALSE(lines[2].chinese);
  EXPECT_EQ(lines[2].text.trimmed(), QStringLiteral("Café"));
  // The é is the single byte E9 right after three letters, not a two-byte UTF-8 sequence.
  EXPECT_EQ(lines[2].raw.indexOf(char(0xE9)), 3);
  // The Latin code table is selected before the text that needs it.
  const QByteArray bytes = builder.build().bytes;
  // indexOf gives -1 when the bytes are missing, so the position is asserted before the backward
  // search starts from it.
  const qsizetype cafe = bytes.indexOf(QByteArray("Caf\xE9"));
  ASSERT_GE(cafe, 0);
  // ESC t 16 selects the code table. Searching backwards from the word finds only a selection that
  // comes before it.
  EXPECT_GE(bytes.lastIndexOf(QByteArray("\x1Bt\x10"), cafe), 0);
  // Letters outside Latin-1 become question marks rather than garbage.
  EXPECT_EQ(lines[3].text.trimmed(), QStringLiteral("?ód?"));
}

TEST(EscReceiptBuilder, VerticalSpaceAndRules) {
  struct Case {
    int points;
    int lines;
  };
  // Up to 5 points give no line, 6 to 19 give one, 20 gives two and 30 three: the tested values
  // follow whole tens, with 6 to 9 raised to one line.
  for (const Case c : {Case{0, 0}, {5, 0}, {6, 1}, {8, 1}, {9, 1}, {10, 1}, {15, 1}, {19, 1}, {20, 2}, {30, 3}}) {
    EXPECT_EQ(EscReceiptBuilder::feedLinesFor(c.points), c.lines) << c.points;
  }
  EscReceiptBuilder builder;
  builder.moveY(5);
  builder.drawDashedLine();
  builder.drawSolidLine(15, 2);
  const DecodedReceipt receipt = decoded(builder);
  QList<int> feeds;
  for (const EscPosEvent& e : receipt.ofKind(Kind::feed)) feeds.append(e.count);
  // A space too small for a line still sends a feed, of 0 lines. moveY(5) gives the first one, the
  // dashed rule the next two, and the solid rule the last two, its 15 points making one line each
  // as in the table above.
  EXPECT_EQ(feeds, QList<int>({0, 0, 0, 1, 1}));
  // Rules are full rows of characters, hyphens for the dashed one and equals signs for the solid
  // one.
  EXPECT_EQ(receipt.lines(), QStringList({QString(48, QLatin1Char('-')), QString(48, QLatin1Char('='))}));
}

TEST(EscReceiptBuilder, OnBlackPrintsLikeAPlainRowAndBoundsAreChecked) {
  EscReceiptBuilder plain;
  EscReceiptBuilder black;
  const ReceiptLine cell = ReceiptLine(QStringLiteral("PAID")).setFontSize(16).setAlignment(Alignment::center);
  plain.write1(cell);
  black.write1OnBlack(cell);
  // Equal bytes also rule out an inverse-print command around the text.
  EXPECT_EQ(plain.build().bytes, black.build().bytes);

  EscReceiptBuilder builder;
  // 0.5 plus 0.6 is 1.1, past the full paper width of 1.
  const ReceiptLine tooWide = ReceiptLine(QStringLiteral("x")).setOffset(0.5).setWidth(0.6);
  // A try block rather than EXPECT_THROW, because the message is checked too. FAIL() ends the test
  // if nothing is thrown.
  try {
    builder.write1(tooWide);
    FAIL() << "no error";
  } catch (const ReceiptBoundsError& error) {
    EXPECT_STREQ(error.what(), "offset and width exceed acceptable bounds");
  }
  EXPECT_THROW(builder.write1OnBlack(tooWide), ReceiptBoundsError);
  // Both rejected calls threw before they wrote anything, so the builder is left as it was.
  EXPECT_TRUE(builder.build().bytes.isEmpty());
  // Several cells are not checked.
  EXPECT_EQ(builder.write2(tooWide, ReceiptLine(QStringLiteral("y"))), 1);
}

TEST(EscReceiptBuilder, PicturesAreFittedToTheLogoBox) {
  struct Case {
    int width, height, printedWidth, printedHeight;
  };
  // The box is 400 by 200 and a picture keeps its proportions, whether it shrinks or grows:
  // 800x200 is halved, 100x100 is doubled until its height fits, and 300x600 goes down to a third.
  // The 0.5 passed below does not change these sizes.
  for (const Case c : {Case{800, 200, 400, 100}, {100, 100, 200, 200}, {300, 600, 100, 200}}) {
    EscReceiptBuilder builder;
    builder.drawImage(pngBase64(c.width, c.height), Alignment::left, 0.5);
    const QList<QImage> images = decoded(builder).images();
    ASSERT_EQ(images.size(), 1) << c.width;
    // Raster rows are whole bytes wide.
    EXPECT_EQ(images[0].width(), (c.printedWidth + 7) / 8 * 8);
    // Only the width is padded. In the third case 100 printed pixels need 13 bytes, so the decoded
    // picture is 104 wide but exactly 200 high.
    EXPECT_EQ(images[0].height(), c.printedHeight);
    // Sampled in the middle of the printed area, not of the padded image.
    EXPECT_EQ(images[0].pixelColor(c.printedWidth / 2, c.printedHeight / 2), QColor(Qt::black));
  }
  // Transparent pixels print as paper.
  EscReceiptBuilder clear;
  // Qt::transparent is black with alpha 0, so a conversion that dropped the alpha would print a
  // black box. At 400 by 200 the picture fills the box without scaling.
  clear.drawImage(pngBase64(400, 200, Qt::transparent), Alignment::center);
  const QList<QImage> images = decoded(clear).images();
  ASSERT_EQ(images.size(), 1);
  EXPECT_EQ(images[0].pixelColor(200, 100), QColor(Qt::white));

  EscReceiptBuilder broken;
  // A string that yields no picture adds nothing to the receipt, not even an alignment command,
  // and does not throw.
  broken.drawImage(QStringLiteral("bm90IGFuIGltYWdl"), Alignment::center);
  EXPECT_TRUE(broken.build().bytes.isEmpty());
}

TEST(EscReceiptBuilder, QrCodesUseThePrintersCommand) {
  EscReceiptBuilder builder;
  // Left is passed, yet the code is expected centred: the builder does not follow the alignment
  // given here.
  builder.drawQR(QStringLiteral("https://example.test/r/123"), Alignment::left, 0.4);
  const QByteArray bytes = builder.build().bytes;
  const QList<EscPosEvent> codes = decodeEscPos(bytes).ofKind(Kind::qr);
  ASSERT_EQ(codes.size(), 1);
  EXPECT_EQ(codes[0].data, QByteArray("https://example.test/r/123"));
  // The length 8 is given because the command holds a zero byte, where a plain C string would end.
  // The literal is split so that the digits of 1C are not read as part of the hex escape before
  // them.
  EXPECT_TRUE(bytes.contains(QByteArray("\x1d(k\x03\x00" "1C\x04", 8)));  // module size 4
  EXPECT_TRUE(bytes.startsWith(QByteArray("\x1b" "a\x01", 3)));       // centred
}

TEST(ReceiptBuffer, ClosingCommands) {
  EscReceiptBuilder builder;
  builder.write1(ReceiptLine(QStringLiteral("Thank you")));
  const ReceiptBuffer buffer = builder.build();

  // The argument is the number of beeps, and 0 leaves the beep command out altogether.
  const DecodedReceipt noBeep = decodeEscPos(buffer.bytesToSend(0));
  // One text event and three closing ones. The assertion guards the indexing from the end that
  // follows.
  ASSERT_GE(noBeep.events.size(), 4);
  EXPECT_EQ(noBeep.count(Kind::beep), 0);
  const auto& events = noBeep.events;
  // The order matters: on a receipt printer the cutter sits past the print head, so without the
  // feed the cut would fall above the last lines. The init comes after the cut and resets the
  // printer for what is sent next.
  EXPECT_EQ(events[events.size() - 3].kind, Kind::feed);
  EXPECT_EQ(events[events.size() - 3].count, 5);
  EXPECT_EQ(events[events.size() - 2].kind, Kind::cut);
  EXPECT_EQ(events.last().kind, Kind::init);

  const QList<EscPosEvent> beeps = decodeEscPos(buffer.bytesToSend(12)).ofKind(Kind::beep);
  ASSERT_EQ(beeps.size(), 1);
  // The request for 12 beeps is held to 9, while the 3 below goes out unchanged.
  EXPECT_EQ(beeps[0].count, 9);
  EXPECT_EQ(decodeEscPos(buffer.bytesToSend(3)).ofKind(Kind::beep).value(0).count, 3);
}

// A character outside the 16-bit range is one column and one byte on paper, also where
// the cell wraps right before it, in a plain row and in a Chinese one.
TEST(EscReceiptBuilder, CharactersBeyondSixteenBitsStayWhole) {
  // One character but two QChars, a surrogate pair that must not be split.
  const QString emoji = QString::fromUcs4(U"\U0001F600", 1);
  EscReceiptBuilder builder;
  builder.write1(ReceiptLine(QString(47, QLatin1Char('a')) + emoji + QStringLiteral("b")));
  builder.write1(ReceiptLine(QStringLiteral("中") + emoji));

  const QList<EscPosEvent> lines = decoded(builder).ofKind(Kind::text);
  // The first write wraps into two lines and the second gives one.
  ASSERT_EQ(lines.size(), 3);
  // 47 letters and the two units of the emoji make 49, one more than the row holds, so the pair
  // moves whole to the next line and column 48 stays blank.
  EXPECT_EQ(lines[0].text, QString(47, QLatin1Char('a')) + QLatin1Char(' '));
  EXPECT_EQ(lines[1].raw.left(2), QByteArray("?b"));
  // Two question marks would mean that the halves of the pair were converted one by one.
  EXPECT_EQ(lines[1].raw.count('?'), 1);
  EXPECT_FALSE(lines[1].chinese);
  EXPECT_TRUE(lines[2].chinese);
  EXPECT_TRUE(lines[2].raw.startsWith(PrinterText::toGbk(QStringLiteral("中")) + QByteArray("?")));
  EXPECT_EQ(lines[2].raw.count('?'), 1);
}

// Every row prints exactly as wide as the grid laid it out, whatever mix of Chinese,
// accented letters and signs it holds, and reads back as the text that was written.
TEST(EscReceiptBuilder, RowsPrintAsWideAsTheGridCountsThem) {
  struct Case {
    const char* name;
    QString text;
  };
  const Case cases[] = {
      {"chinese with latin signs", QStringLiteral("宫保鸡丁 ×2 30°C Café")},
      {"accented latin", QStringLiteral("Café crème brûlée £5 ½ ü")},
      {"signs of the latin table", QStringLiteral("Price 5€ ™ • “quoted” – … end")},
      {"chinese and signs", QStringLiteral("红烧肉 5€ • 辣™")},
      {"wide sign outside both tables", QStringLiteral("Hot ☃ soup")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EscReceiptBuilder builder;
    builder.write1(ReceiptLine(c.text));
    const QList<EscPosEvent> lines = decoded(builder).ofKind(Kind::text);
    ASSERT_EQ(lines.size(), 1);
    // A Chinese character counts for two columns and a sign of the Latin table for one, so a sign
    // sent through the wrong table would change the sum and shift whatever follows it in the row.
    EXPECT_EQ(lines[0].columns, 48);
    // The snowman, U+2603, is in neither table. A full-width question mark stands in for it,
    // because the plain one would fill one column where the grid counted two.
    if (QStringView(c.text).contains(QChar(0x2603))) {
      EXPECT_EQ(lines[0].text.trimmed(), QStringLiteral("Hot ？ soup"));
    } else {
      EXPECT_EQ(lines[0].text.trimmed(), c.text);
    }
  }
}

// A wide character is converted once per thread and then remembered: met again (a dish named
// on every line) it goes out as the first time, and so does one that GBK lacks.
TEST(EscReceiptBuilder, AWideCharacterMetAgainGoesOutAsTheFirstTime) {
  const QString text = QStringLiteral("宫保 ☃ 宫保 ☃");
  const QByteArray gbk = PrinterText::toGbk(QStringLiteral("宫保"));
  // FS . and FS & leave and enter the two-byte character mode, and A3 BF is the full-width
  // question mark in GBK. The mode is entered once: the blanks between wide characters do not end
  // it.
  const QByteArray expected = QByteArray("\x1C.\x1C&", 4) + gbk + " \xA3\xBF " + gbk + " \xA3\xBF";
  EXPECT_EQ(PrinterText::toPrinterBytes(text, false), expected);
  // The same call again, now that the characters have been converted on this thread.
  EXPECT_EQ(PrinterText::toPrinterBytes(text, false), expected);
  // Appending must keep what the array already holds and add the same bytes as the call that
  // returns them.
  QByteArray appended("head");
  PrinterText::appendPrinterBytes(appended, text, false);
  EXPECT_EQ(appended, QByteArray("head") + expected);
}

// Text from data never reaches the printer as a command: a note holding a cut, a tab
// or a carriage return prints as spaces.
TEST(EscReceiptBuilder, ControlCharactersInTextAreNotCommands) {
  EscReceiptBuilder builder;
  // As commands, GS V would cut, ESC @ would reset the printer and ESC p would open the drawer.
  // Each control character becomes one blank and the printable characters after it stay, so ok,
  // ESC and @ print as "ok @".
  builder.write1(ReceiptLine(QStringLiteral("No onion\x1DV0 please\tnow\rok\x1B@\x1Bp")));
  builder.write1(ReceiptLine(QStringLiteral("宫保\x1DV0鸡丁")));
  const DecodedReceipt receipt = decoded(builder);
  EXPECT_EQ(receipt.count(Kind::cut), 0);
  EXPECT_EQ(receipt.count(Kind::drawer), 0);
  // Catches control bytes that come through without forming a command the decoder knows.
  EXPECT_EQ(receipt.count(Kind::unknown), 0);
  EXPECT_EQ(receipt.count(Kind::init), 0);
  const QStringList lines = receipt.lines();
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("No onion V0 please now ok @ p"));
  EXPECT_EQ(lines[1], QStringLiteral("宫保 V0鸡丁"));
}

// A row goes out as the bytes of the grid's rows (the line helper's texts, each sent as one
// text line in the first cell's style), whether its cells are written straight into the
// receipt or laid on the grid first: cells side by side, wrapped, overlapping, cut at either
// edge, wide characters, signs, surrogates, control characters and odd blanks.
TEST(EscReceiptBuilder, EveryRowGoesOutAsTheGridLaysItOut) {
  const QString emoji = QString::fromUcs4(U"\U0001F600", 1);
  struct Case {
    const char* name;
    QList<ReceiptLine> cells;
  };
  // Widths and offsets are picked for the columns they give out of 48. Width 0.15 is 7 columns:
  // after "abcd" and one wide character, 6 are taken, and the next wide one would need 8, so it
  // starts a new chunk. Offset 3.0 / 48 puts a letter on the right half of the second wide
  // character, which covers columns 2 and 3. Width 0.01 is less than half a column and shows
  // nothing.
  const Case cases[] = {
      {"quantity, name and price",
       {ReceiptLine(QStringLiteral("2")).setWidth(0.1),
        ReceiptLine(QStringLiteral("Pork Dumplings (8)")).setOffset(0.1).setWidth(0.65),
        ReceiptLine(QStringLiteral("$12.95")).setOffset(0.75).setAlignment(Alignment::right)}},
      {"names of two languages on rows of their own",
       {ReceiptLine(QStringLiteral("3")).setFontSize(12), ReceiptLine(QStringLiteral("Burger\n汉堡")).setOffset(0.1).setWidth(0.55).setFontWeight(),
        ReceiptLine(QString()).setAlignment(Alignment::center).setOffset(0.05),
        ReceiptLine(QStringLiteral("$4.50")).setAlignment(Alignment::right)}},
      // Lines of ASCII and wide characters, each line one chunk where it fits.
      {"names of three languages with blank lines and wide blanks",
       {ReceiptLine(QStringLiteral("2")), ReceiptLine(QStringLiteral("Fries\n\n\u3000汉堡 \n 薯\u3000条x2")).setOffset(0.1).setWidth(0.55),
        ReceiptLine(QStringLiteral("$3.00")).setAlignment(Alignment::right)}},
      {"a wide line wider than its cell wraps", {ReceiptLine(QStringLiteral("Fries\n汉堡薯条")).setOffset(0.1).setWidth(0.1)}},
      {"wide lines of two cells, right-aligned and centred",
       {ReceiptLine(QStringLiteral("a\n中文")).setWidth(0.3).setAlignment(Alignment::right),
        ReceiptLine(QStringLiteral("b\n字\n\uFFFD一")).setOffset(0.5).setWidth(0.3).setAlignment(Alignment::center)}},
      {"a wide line under a later cell's", {ReceiptLine(QStringLiteral("x\n中文中文")).setWidth(0.5), ReceiptLine(QStringLiteral("y\nz")).setOffset(0.05)}},
      // Long lines of both kinds, cut where the next character passes the width.
      {"a long modifier line of two languages wraps",
       {ReceiptLine(QStringLiteral("Extra 101 加 101 ($1.50) Extra 102 加 102 ($1.50) -NO 不要 洋葱")).setFontSize(10).setOffset(0.14).setWidth(0.66)}},
      {"a wide character that would pass an odd width starts the next chunk",
       {ReceiptLine(QStringLiteral("abcd汉堡ef薯条\n汉堡薯条汉堡")).setWidth(0.15), ReceiptLine(QStringLiteral("$1")).setOffset(0.8)}},
      {"wrapped wide lines, right-aligned and centred, beside each other",
       {ReceiptLine(QStringLiteral("一二三四五六七八九十 ab")).setWidth(0.2).setAlignment(Alignment::right),
        ReceiptLine(QStringLiteral("x 中文中文中文中文 yz")).setOffset(0.5).setWidth(0.2).setAlignment(Alignment::center)}},
      {"a wrapped wide line under a later cell's", {ReceiptLine(QStringLiteral("中文中文中文中文中文中文中文中文中文中文中文中文")).setWidth(0.5), ReceiptLine(QStringLiteral("y\nz")).setOffset(0.2)}},
      {"a wide character in a cell one column wide", {ReceiptLine(QStringLiteral("a\n中")).setWidth(0.02)}},
      {"a Hangul letter below U+2000 in a long line", {ReceiptLine(QStringLiteral("Kimchi \u1100\u1161 jjigae with rice 김치찌개")).setWidth(0.3)}},
      {"more wrapped lines than a row holds", {ReceiptLine(QString(40, QChar(0x4E2D))).setWidth(0.05)}},
      {"wide lines on the narrow grid",
       {ReceiptLine(QStringLiteral("Seat\n座位")).setFontSize(14), ReceiptLine(QStringLiteral("$9.00")).setFontSize(14).setOffset(0.6)}},
      {"a long cell wraps beside a short one",
       {ReceiptLine(QString(30, QLatin1Char('a'))).setWidth(0.25), ReceiptLine(QStringLiteral("宫保鸡丁 Kung Pao Chicken")).setOffset(0.5).setWidth(0.2)}},
      {"long text with blanks at both ends wraps, right and centred",
       {ReceiptLine(QStringLiteral("  - no Onions, no Pickles, extra Sauce  ")).setOffset(0.1).setWidth(0.3).setAlignment(Alignment::right),
        ReceiptLine(QStringLiteral(" Add : Cheese Unknown Group : Unknown Modifier ")).setOffset(0.45).setWidth(0.4).setAlignment(Alignment::center)}},
      {"a later cell over an earlier one",
       {ReceiptLine(QStringLiteral("abcdefghijkl")).setWidth(0.5), ReceiptLine(QStringLiteral("XY")).setOffset(0.05)}},
      {"a later cell over half a wide character",
       {ReceiptLine(QStringLiteral("中文中文中文")).setWidth(0.5), ReceiptLine(QStringLiteral("x")).setOffset(3.0 / 48)}},
      {"a cell starting left of the paper", {ReceiptLine(QStringLiteral("abcdef")).setOffset(-0.05), ReceiptLine(QStringLiteral("z")).setOffset(0.5)}},
      {"a cell running off the right edge",
       {ReceiptLine(QStringLiteral("left")), ReceiptLine(QStringLiteral("中文字")).setOffset(0.95).setWidth(0.5)}},
      {"right-aligned text wider than its cell",
       {ReceiptLine(QStringLiteral("Total due")).setWidth(0.5), ReceiptLine(QStringLiteral("$1,234,567.89")).setOffset(0.9).setWidth(0.1).setAlignment(Alignment::right)}},
      {"large text on the narrow grid",
       {ReceiptLine(QStringLiteral("Total")).setFontSize(14).setFontWeight(),
        ReceiptLine(QStringLiteral("$1,333.26")).setFontSize(14).setAlignment(Alignment::right).setOffset(0.5)}},
      {"centred wide text", {ReceiptLine(QStringLiteral("中文")).setAlignment(Alignment::center)}},
      {"control characters and a nul",
       {ReceiptLine(QStringLiteral("a\tb\x01" "c") + QChar(0) + QStringLiteral("d\x1B@")), ReceiptLine(QStringLiteral("\x7F") + QChar(0x85) + QStringLiteral("x")).setOffset(0.6)}},
      {"blanks of other scripts at the ends",
       {ReceiptLine(QStringLiteral("\u3000中 文\u3000")).setWidth(0.5), ReceiptLine(QStringLiteral("\u00A0note\u00A0")).setOffset(0.5)}},
      {"signs of the latin table beside wide text",
       {ReceiptLine(QStringLiteral("红烧肉 5€ • 辣™")).setWidth(0.6), ReceiptLine(QStringLiteral("Café ½")).setOffset(0.6)}},
      {"a surrogate pair and a lone half",
       {ReceiptLine(QStringLiteral("ab") + emoji + QStringLiteral("cd")).setWidth(0.5),
        ReceiptLine(QStringLiteral("x") + QChar(0xD83D) + QStringLiteral("y")).setOffset(0.5)}},
      {"a cell too narrow for any column", {ReceiptLine(QStringLiteral("hidden")).setWidth(0.01), ReceiptLine(QStringLiteral("shown")).setOffset(0.5)}},
      {"only blanks", {ReceiptLine(QStringLiteral("   ")), ReceiptLine(QString()).setOffset(0.5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EscReceiptBuilder builder;
    const QList<ReceiptLine>& cells = c.cells;
    // The default branch reads four cells, so a case must have one to four of them; the first cell
    // also sets the style below.
    switch (cells.size()) {
      case 1: builder.write1(cells[0]); break;
      case 2: builder.write2(cells[0], cells[1]); break;
      case 3: builder.write3(cells[0], cells[1], cells[2]); break;
      default: builder.write4(cells[0], cells[1], cells[2], cells[3]); break;
    }

    // The expected bytes are built apart from the builder, with the line helper and the generator.
    // Cells are added in the order they were written, because a later cell covers an earlier one.
    LineHelper grid;
    for (const ReceiptLine& cell : cells) grid.addText(cell);
    PosStyles styles;
    // The limit is in pixels, so the size in points is converted first. Only the first cell is
    // asked, as a row has one style.
    if (cells[0].effectiveFontSize() * ReceiptLine::pixelsPerPoint > EscReceiptBuilder::largeTextPixels) {
      styles.width = 2;
      styles.height = 2;
    }
    styles.bold = cells[0].effectiveFontWeight() >= EscReceiptBuilder::boldFromWeight;
    const EscPosGenerator generator;
    QByteArray expected;
    // One write can give several rows when a cell wraps or holds line breaks, and each becomes a
    // text line of its own.
    for (const QString& row : grid.getResultAndReset()) {
      // Chinese mode is chosen for each row: when a cell wraps, a row without wide characters goes
      // out as plain text even if its neighbour has some.
      expected += generator.text(row, styles, 0, LineHelper::countChineseCharacters(row) > 0);
    }
    // Comparing all bytes covers padding, mode switches and code table selections, which decoded
    // text would hide.
    EXPECT_EQ(builder.build().bytes, expected);
  }
}
