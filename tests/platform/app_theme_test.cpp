#include "platform/app_theme.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The design names proprietary Chinese families; they must draw with the Debian fonts, and
// Chinese text must never fall to a font without its glyphs.
TEST(AppTheme, DesignFamiliesResolveToInstalledFonts) {
  installFontSubstitutions();
  installFontSubstitutions();  // twice changes nothing
  struct Case {
    const char* family;
    const char* drawnWith;
  };
  for (const Case& c : {Case{"Roboto", "Roboto"}, Case{"YaHei", "Noto Sans CJK SC"},
                        Case{"Microsoft YaHei", "Noto Sans CJK SC"}, Case{"JhengHei", "Noto Sans CJK TC"},
                        Case{"Microsoft JhengHei", "Noto Sans CJK TC"}}) {
    const QFont font = AppTheme{.fontFamily = c.family}.font(14);
    EXPECT_EQ(font.pointSizeF(), 14);
    EXPECT_EQ(QFontInfo(font).family(), c.drawnWith) << c.family;
  }
  // The toolkit keeps substitutes in lower case.
  EXPECT_EQ(QFont::substitutes("YaHei").first().toLower(), "noto sans cjk sc");
  EXPECT_EQ(QFont::substitutes("JhengHei").filter("Noto Sans CJK TC", Qt::CaseInsensitive).size(), 1);

  // A traditional-Chinese label is drawn with glyphs, not with empty boxes.
  const QFont chinese = AppTheme{.fontFamily = "JhengHei"}.font(14);
  EXPECT_TRUE(QFontMetrics(chinese).inFontUcs4(0x9EDE));  // 點
}

TEST(AppTheme, AppliedThemeColoursTheWidgetAndItsChildren) {
  AppTheme theme;
  theme.primaryColor = 0xFF2E4371;
  theme.primaryColorLight = 0xFFCBCFDB;
  theme.primaryColorDark = 0xFF0D0E47;
  theme.fontFamily = "JhengHei";
  QWidget root;
  QWidget* child = new QWidget(&root);
  const double pointSize = root.font().pointSizeF();
  theme.applyTo(&root);
  EXPECT_EQ(child->palette().color(QPalette::Button), QColor(0x2E, 0x43, 0x71));
  EXPECT_EQ(child->palette().color(QPalette::AlternateBase), QColor(0xCB, 0xCF, 0xDB));
  EXPECT_EQ(child->palette().color(QPalette::Link), QColor(0x0D, 0x0E, 0x47));
  EXPECT_EQ(child->font().family(), "JhengHei");
  EXPECT_EQ(child->font().pointSizeF(), pointSize) << "the size is kept";
  // Translucent roles keep their alpha.
  EXPECT_EQ(AppTheme::color(0x80FF0000).alpha(), 0x80);
}

}  // namespace
