#include "ui/runtime/icons.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

QImage imageOf(char32_t cp, const QColor& tint) {
  return IconProvider::instance().glyph(cp, 48, tint).toImage();
}

int opaquePixels(const QImage& image, QColor* seen = nullptr) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() > 200) {
        ++count;
        if (seen) *seen = c;
      }
    }
  return count;
}

TEST(Icons, KnownGlyphsDrawTintedAndUnknownOnesDrawTheFallback) {
  auto& icons = IconProvider::instance();
  EXPECT_TRUE(icons.isKnown(AppIcons::errorRounded));
  EXPECT_EQ(icons.codePointOf("backspace_outlined"), AppIcons::backspaceOutlined);
  EXPECT_FALSE(icons.isKnown(0xf1234));
  EXPECT_TRUE(icons.fileFor(0xf1234).endsWith("fallback.svg"));

  QColor seen;
  const QImage red = imageOf(AppIcons::checkCircle, QColor(0xE9, 0x58, 0x52));
  EXPECT_GT(opaquePixels(red, &seen), 200);
  EXPECT_EQ(seen.rgb(), QColor(0xE9, 0x58, 0x52).rgb());

  const QImage fallback = imageOf(0xf1234, Qt::black);
  EXPECT_GT(opaquePixels(fallback), 50) << "an unknown code point still draws something";
  EXPECT_NE(fallback, imageOf(AppIcons::checkCircle, Qt::black));
}

// The order preview's side bar and the payment-complete dialog name these code points: each is
// drawn by a picture of its own, not the fallback.
TEST(Icons, TheOrderPreviewGlyphsHaveTheirOwnDrawings) {
  const QImage fallback = imageOf(0xf1234, Qt::black);
  for (const char32_t cp : {char32_t(62227), char32_t(62165), char32_t(62149)}) {
    SCOPED_TRACE(static_cast<unsigned>(cp));
    EXPECT_TRUE(IconProvider::instance().isKnown(cp));
    const QImage drawn = imageOf(cp, Qt::black);
    EXPECT_GT(opaquePixels(drawn), 50);
    EXPECT_NE(drawn, fallback);
  }
}

QStringList* gMessages = nullptr;

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (gMessages) gMessages->append(message);
}

// A button laid out with no room for its icon asks for one of size 0: it gets no picture and
// no painter is started on an image of no size (each such page open used to log a hundred
// painter warnings).
TEST(Icons, AnIconOfNoSizeDrawsNothingAndWarnsOfNothing) {
  QStringList messages;
  gMessages = &messages;
  const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
  for (const QSize size : {QSize(0, 0), QSize(0, 24), QSize(24, 0), QSize(-1, -1)}) {
    EXPECT_TRUE(IconProvider::svg(IconProvider::instance().fileFor(AppIcons::checkCircle), size, Qt::black).isNull());
  }
  EXPECT_TRUE(IconProvider::instance().glyph(AppIcons::checkCircle, 0, Qt::black).isNull());
  qInstallMessageHandler(previous);
  gMessages = nullptr;
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  EXPECT_GT(opaquePixels(imageOf(AppIcons::checkCircle, Qt::black)), 200) << "a sized icon still draws";
}

}  // namespace

namespace {

// A drawing asked for again is the one made before (the same pixmap); another size, tint or
// pixel ratio is a drawing of its own; a painter on a kept drawing changes only its own copy.
TEST(Icons, ADrawingIsKeptForTheSameIconSizeTintAndRatio) {
  const QString file = IconProvider::instance().fileFor(AppIcons::checkCircle);
  const QPixmap first = IconProvider::svg(file, QSize(24, 24), Qt::red);
  EXPECT_EQ(IconProvider::svg(file, QSize(24, 24), Qt::red).cacheKey(), first.cacheKey());
  const struct {
    const char* name;
    QSize size;
    QColor tint;
    qreal dpr;
  } others[] = {{"another tint", {24, 24}, Qt::blue, 1.0},
                {"no tint", {24, 24}, QColor(), 1.0},
                {"another size", {32, 32}, Qt::red, 1.0},
                {"another ratio", {24, 24}, Qt::red, 2.0}};
  for (const auto& other : others) {
    SCOPED_TRACE(other.name);
    const QPixmap drawn = IconProvider::svg(file, other.size, other.tint, other.dpr);
    EXPECT_NE(drawn.cacheKey(), first.cacheKey());
    EXPECT_EQ(drawn.size(), other.size * other.dpr);
    if (other.tint.isValid() && other.size == QSize(24, 24) && other.dpr == 1.0) {
      QColor seen;
      EXPECT_GT(opaquePixels(drawn.toImage(), &seen), 50);
      EXPECT_EQ(seen.rgb(), other.tint.rgb());
    }
  }
  QPixmap mine = IconProvider::svg(file, QSize(24, 24), Qt::red);
  {
    QPainter painter(&mine);
    painter.fillRect(mine.rect(), Qt::green);
  }
  QColor seen;
  EXPECT_GT(opaquePixels(IconProvider::svg(file, QSize(24, 24), Qt::red).toImage(), &seen), 50);
  EXPECT_EQ(seen.rgb(), QColor(Qt::red).rgb()) << "the kept drawing is untouched";
}

}  // namespace
