/*
 * Checks the receipt builder that draws rows into pictures 576 pixels wide. Rows are drawn at y(),
 * which moves down as they are added; once it passes the part's bound, the picture is closed and
 * y() starts again at 0. getReceiptParts() and getRawReceiptParts() give the pictures as images or
 * PNG bytes, and build() turns them into raster commands. Text is measured by where its dark
 * pixels lie, with some tolerance for the shapes of the letters.
 */
#include "print_util/builder/image_receipt_builder.h"

#include "support/escpos_decoder.h"

#include <QBuffer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>

#include <gtest/gtest.h>

#include <climits>

namespace {

QString imagePngBase64(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::black);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return QString::fromLatin1(png.toBase64());
}

// Columns (or rows) that hold ink in a part laid on white.
QRect inkBox(const QImage& image) {
  // Starts as an inside-out box that the first dark pixel sets right. Without one, right stays -1
  // and the result is a null rectangle.
  int left = image.width(), right = -1, top = image.height(), bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  // Both corners are inclusive, so ink in columns 0 to 9 has width 10.
  return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
// value. With no parts, value(0) gives a null image instead of reading past the list.
QImage onlyPart(ImageReceiptBuilder& builder) {
  const QList<QImage> parts = builder.getReceiptParts();
  EXPECT_EQ(parts.size(), 1);
  return parts.value(0);
}

}  // namespace

TEST(ImageReceiptBuilder, FontsAreInstalled) {
  const QFont font = ImageReceiptBuilder::fontFor(ReceiptLine(QStringLiteral("x")).style());
  // QFontInfo tells the font that was really matched, while QFont would only repeat the requested
  // name.
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Roboto"));
  EXPECT_TRUE(QFontMetricsF(font).inFontUcs4(U'A'));
}

TEST(ImageReceiptBuilder, RowsAndSpacesMoveDown) {
  ImageReceiptBuilder builder;
  const int height = builder.write1(ReceiptLine(QStringLiteral("Hello")));
  // One line of 33.6-pixel Roboto.
  EXPECT_GE(height, 38);
  EXPECT_LE(height, 46);
  EXPECT_EQ(builder.y(), height);
  builder.moveY(10);
  EXPECT_EQ(builder.y(), height + 28);
  builder.moveY(5);
  builder.moveY(3);
  // A point is 2.8 pixels and each move is rounded to whole pixels: 10 points are 28, 5 are 14,
  // and 3 are 8.4, drawn as 8.
  EXPECT_EQ(builder.y(), height + 28 + 14 + 8);

  // A row is as tall as its tallest cell; advanceY false stays put.
  ImageReceiptBuilder rows;
  const int rowHeight = rows.write2(ReceiptLine(QStringLiteral("a")).setWidth(0.5),
                                    ReceiptLine(QStringLiteral("b\nc")).setOffset(0.5));
  EXPECT_EQ(rowHeight, rows.y());
  EXPECT_GE(rowHeight, 2 * 38);
  rows.write1(ReceiptLine(QStringLiteral("x")), false);
  EXPECT_EQ(rows.y(), rowHeight);
  // Called without an advance argument, write6() leaves y() where it was, unlike write1() and
  // write2() above.
  rows.write6(ReceiptLine(QStringLiteral("1")), ReceiptLine(QStringLiteral("2")), ReceiptLine(QStringLiteral("3")),
              ReceiptLine(QStringLiteral("4")), ReceiptLine(QStringLiteral("5")), ReceiptLine(QStringLiteral("6")));
  EXPECT_EQ(rows.y(), rowHeight);

  EXPECT_THROW(rows.write1(ReceiptLine(QStringLiteral("x")).setOffset(0.5).setWidth(0.6)), ReceiptBoundsError);
  // Here the bounds of several cells are checked as well, and a fault in the second cell is enough
  // to throw.
  EXPECT_THROW(rows.write2(ReceiptLine(QStringLiteral("x")),
                           ReceiptLine(QStringLiteral("y")).setOffset(0.5).setWidth(0.6)),
               ReceiptBoundsError);
}

TEST(ImageReceiptBuilder, PlacesTextByAlignment) {
  ImageReceiptBuilder left;
  left.write1(ReceiptLine(QStringLiteral("WWWW")));
  const QRect leftInk = inkBox(onlyPart(left));
  EXPECT_LE(leftInk.left(), 4);

  ImageReceiptBuilder right;
  right.write1(ReceiptLine(QStringLiteral("WWWW")).setAlignment(Alignment::right).setOffset(0.5).setWidth(0.3));
  const QRect rightInk = inkBox(onlyPart(right));
  // Ends at the cell's right edge: 288 + 172 = 460.
  EXPECT_NEAR(rightInk.right(), 460, 4);

  // Centred between the cell start and the paper's edge, not within the cell.
  ImageReceiptBuilder centre;
  centre.write1(ReceiptLine(QStringLiteral("WWWW")).setAlignment(Alignment::center).setOffset(0.5).setWidth(0.2));
  const QRect centreInk = inkBox(onlyPart(centre));
  // The middle is 432. Centring within the cell, 115 pixels wide from 288, would give about 346.
  EXPECT_NEAR((centreInk.left() + centreInk.right()) / 2.0, (288 + 576) / 2.0, 4);

  // Chinese text is drawn through the CJK fallback font.
  ImageReceiptBuilder chinese;
  chinese.write1(ReceiptLine(QStringLiteral("宫保鸡丁")).setAlignment(Alignment::center));
  const QRect chineseInk = inkBox(onlyPart(chinese));
  // Four characters, each expected to take more than 25 pixels.
  EXPECT_GT(chineseInk.width(), 4 * 25);
  EXPECT_NEAR((chineseInk.left() + chineseInk.right()) / 2.0, 288, 4);
}

TEST(ImageReceiptBuilder, WhiteOnBlackSpansThePaper) {
  ImageReceiptBuilder builder;
  // The width of 0.3 does not narrow the black band, which must reach both edges of the paper,
  // pixels 0 and 575.
  const int height = builder.write1OnBlack(ReceiptLine(QStringLiteral("TO GO")).setAlignment(Alignment::center).setWidth(0.3));
  const QImage part = onlyPart(builder);
  ASSERT_EQ(part.height(), height);
  EXPECT_EQ(part.pixelColor(0, 1), QColor(Qt::black));
  EXPECT_EQ(part.pixelColor(575, height - 1), QColor(Qt::black));
  int white = 0;
  // A line through the middle of the band has to cross the white letters.
  for (int x = 0; x < 576; ++x) white += qGray(part.pixel(x, height / 2)) > 200 ? 1 : 0;
  EXPECT_GT(white, 0);
}

TEST(ImageReceiptBuilder, PicturesAreCentred) {
  struct Case {
    int width;
    std::optional<double> maxWidth;
    int drawnWidth, left;
  };
  // A cap of 0.5 is 288 pixels: the 1000 wide picture shrinks to it and starts at (576 - 288) / 2
  // = 144. The 100 wide one is not enlarged and starts at 238. Without a cap, 700 pixels are drawn
  // from the left edge and the paper shows 576 of them.
  for (const Case c : {Case{1000, 0.5, 288, 144}, {100, 0.5, 100, 238}, {700, std::nullopt, 700, 0}}) {
    ImageReceiptBuilder builder;
    builder.drawImage(imagePngBase64(c.width, 50), Alignment::left, c.maxWidth);
    const QImage part = onlyPart(builder);
    const QRect ink = inkBox(part);
    EXPECT_EQ(ink.left(), c.left) << c.width;
    EXPECT_EQ(ink.width(), std::min(c.drawnWidth, 576 - c.left)) << c.width;
    // The height follows the width, rounded to the nearest pixel: 288 * 50 / 1000 is 14.4 and
    // gives 14.
    EXPECT_EQ(part.height(), c.width * 0 + (c.drawnWidth * 50 + c.width / 2) / c.width) << c.width;
  }
  ImageReceiptBuilder qr;
  qr.drawQR(QStringLiteral("order 1234"), Alignment::left, 0.4);
  const QImage part = onlyPart(qr);
  // 0.4 of 576 is 230.4, so the code is 230 pixels square and starts at (576 - 230) / 2 = 173. Its
  // ink spans the full 230, with no white border inside the picture.
  EXPECT_EQ(part.height(), 230);
  const QRect ink = inkBox(part);
  EXPECT_EQ(ink.left(), 173);
  EXPECT_EQ(ink.width(), 230);
}

TEST(ImageReceiptBuilder, PartsCloseAfterTheBound) {
  ImageReceiptBuilder builder;
  int heights = 0;
  // y() falls back to 0 when the part closes, so it cannot tell that the bound was crossed; the
  // sum in heights does.
  while (builder.y() <= 1600 && heights <= 1600) {
    heights += builder.write1(ReceiptLine(QStringLiteral("line %1").arg(heights)));
    if (heights > 1600) break;
  }
  // The element that crossed 1600 closed the part at its full height.
  EXPECT_EQ(builder.y(), 0);
  builder.write1(ReceiptLine(QStringLiteral("after")));
  builder.drawDashedLine();
  const QList<QByteArray> raw = builder.getRawReceiptParts();
  // Asking for the parts also yields the second one, which has not reached its bound.
  ASSERT_EQ(raw.size(), 2);
  const QImage first = QImage::fromData(raw[0], "PNG");
  const QImage second = QImage::fromData(raw[1], "PNG");
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(first.width(), 576);
  // A row is never split between parts, so the part ends with the whole row that crossed the
  // bound.
  EXPECT_EQ(first.height(), heights);
  EXPECT_GT(first.height(), 1600);
  EXPECT_GT(second.height(), 38);
  // Nothing was drawn on the canvas ground: it stays transparent in the PNG.
  EXPECT_EQ(first.pixelColor(575, 2).alpha(), 0);

  // Unbounded parts: the whole receipt is one picture.
  ImageReceiptBuilder whole(ImageReceiptBuilder::unboundedHeight);
  for (int i = 0; i < 80; ++i) whole.write1(ReceiptLine(QStringLiteral("line %1").arg(i)));
  const QList<QByteArray> one = whole.getRawReceiptParts();
  ASSERT_EQ(one.size(), 1);
  // 80 rows of at least 38 pixels are 3040 or more.
  EXPECT_GT(QImage::fromData(one[0], "PNG").height(), 3000);

  ImageReceiptBuilder empty;
  // Without any row there is no part at all, rather than one of height 0, and nothing goes to the
  // printer.
  EXPECT_TRUE(empty.getRawReceiptParts().isEmpty());
  EXPECT_TRUE(empty.build().bytes.isEmpty());
}

TEST(ImageReceiptBuilder, BuildRastersEveryPart) {
  ImageReceiptBuilder builder(400);  // parts close after 320 pixels
  // 12 rows of at least 38 pixels are 456 or more, enough to pass the 320 once.
  for (int i = 0; i < 12; ++i) builder.write1(ReceiptLine(QStringLiteral("Item %1").arg(i)));
  const QList<QImage> parts = builder.getReceiptParts();
  ASSERT_GE(parts.size(), 2);
  // Reading the parts first does not use them up: build() still covers them all.
  const DecodedReceipt decoded = decodeEscPos(builder.build().bytes);
  const QList<EscPosEvent> bands = decoded.ofKind(EscPosEvent::Kind::raster);
  ASSERT_EQ(bands.size(), parts.size());
  for (qsizetype i = 0; i < parts.size(); ++i) {
    EXPECT_EQ(bands[i].image.width(), 576);
    EXPECT_EQ(bands[i].image.height(), parts[i].height());
    // The boxes are compared rather than the pixels, as a raster has only black and white while
    // the drawn letters can have grey edges.
    EXPECT_EQ(inkBox(bands[i].image), inkBox(parts[i])) << i;
  }
}

// Dashes are 8 pixels long every 12 pixels: the gaps between them stay clear.
TEST(ImageReceiptBuilder, DashedRuleKeepsItsGaps) {
  ImageReceiptBuilder builder;
  builder.drawDashedLine();
  const QImage part = onlyPart(builder);
  const int y = 4;
  for (int start = 0; start < 576; start += 12) {
    SCOPED_TRACE(start);
    // The alpha is checked too, because a fully transparent pixel can read as black by its colour
    // alone.
    auto inked = [&](int x) {
      const QColor c = part.pixelColor(x, y);
      return c.alpha() > 200 && qGray(c.rgb()) < 100;
    };
    // A dash covers offsets 0 to 7 and the gap 8 to 11. The samples at 1 and 6 stay off the dash's
    // outermost pixels, where smoothing could lighten them.
    EXPECT_TRUE(inked(start + 1));
    EXPECT_TRUE(inked(start + 6));
    if (start + 11 < 576) {
      EXPECT_FALSE(inked(start + 9));
      EXPECT_FALSE(inked(start + 11));
    }
  }
}
