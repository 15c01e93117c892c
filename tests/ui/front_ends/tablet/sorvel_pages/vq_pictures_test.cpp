// The branded pictures: each one the pages name is in the asset folder, decodes, and has the
// proportions its place gives it; the home page draws them, and draws its fallbacks when the
// asset folder lacks them.
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

#include "platform/asset_paths.h"
#include "ui/front_ends/tablet/sorvel_pages/vq_test_base.h"

namespace {

struct VqPicture {
  const char* path;
  double width;   // the width of its place (design units), or 0: any
  double height;  // the height of its place, or 0: any
};

// What the branded pages show and the box each is drawn into. A picture whose proportions do not
// fit its box is stretched or cut where it stands.
const VqPicture kVqPictures[] = {
    {"vq_home_background.jpg", 2048, 1536},
    {"home_page_logo.png", 130, 181},
    {"language.png", 24, 24},
    {"membership_page_left.png", 800, 800},
    {"qr_code_image.png", 50, 50},
    {"menu_header_logo.png", 0, 0},
    {"shopping_cart.png", 0, 0},
    {"recommendation_top_michelin.png", 70, 65},
    {"recommendation_top.png", 280, 282},
    {"special_item_image.png", 280, 276.25},
    {"special_item_subitem_1.png", 0, 0},
    {"special_item_subitem_2.png", 0, 0},
    {"special_item_subitem_3.png", 0, 0},
    {"special_item_subitem_4.png", 0, 0},
    {"special_item_subitem_5.png", 0, 0},
    {"special_item_subitem_6.png", 0, 0},
    {"profile_star.png", 1, 1},
    {"profile_reward_image.png", 0, 0},
    {"profile_reward_level.png", 0, 0},
    {"profile_reward_activity_image.jpg", 0, 0},
    {"profile_reward_activity_image_deco_1.jpg", 1, 1},
    {"profile_reward_activity_image_deco_2.png", 1, 1},
    {"profile_reward_activity_image_deco_3.jpg", 1, 1},
    {"card_silver.png", 0, 0},
    {"card_gold.png", 0, 0},
    {"card_platinum.png", 0, 0},
};

TEST(VqPictures, EveryPictureThePagesNameDecodesInTheProportionsOfItsPlace) {
  for (const VqPicture& row : kVqPictures) {
    const QString asset = QStringLiteral("assets/images/vq_tablet_order/") + QString::fromLatin1(row.path);
    const QImage image(AssetPaths::path(asset));
    ASSERT_FALSE(image.isNull()) << asset.toStdString();
    EXPECT_LE(QFileInfo(AssetPaths::path(asset)).size(), 160 * 1024) << asset.toStdString() << ": kept small";
    if (row.width > 0) {
      EXPECT_NEAR(double(image.width()) / image.height(), row.width / row.height, 0.02) << asset.toStdString();
    }
  }
  // The three level cards share one size, so that the level band does not jump between levels.
  const QSize silver = QImage(AssetPaths::path("assets/images/vq_tablet_order/card_silver.png")).size();
  for (const char* level : {"gold", "platinum"})
    EXPECT_EQ(QImage(AssetPaths::path(QStringLiteral("assets/images/vq_tablet_order/card_%1.png").arg(level))).size(), silver)
        << level;
}

class VqPicturesTest : public VqTest {
 protected:
  void TearDown() override {
    AssetPaths::setRootForTesting(QString());
    VqTest::TearDown();
  }
  // How many distinct colours a widget shows (a flat fill shows one or two).
  static int colours(QWidget* w) {
    const QImage shot = w->grab().toImage();
    QSet<QRgb> seen;
    for (int y = 0; y < shot.height(); y += 7)
      for (int x = 0; x < shot.width(); x += 7) seen.insert(shot.pixel(x, y));
    return int(seen.size());
  }
};

TEST_F(VqPicturesTest, TheHomePageShowsItsPicturesAndItsFallbacksWhereTheyAreMissing) {
  struct Row {
    bool picturesThere;
    const char* screenshot;
  };
  for (const Row row : {Row{true, "vq_home_pictures"}, Row{false, "vq_home_fallbacks"}}) {
    SCOPED_TRACE(row.screenshot);
    QTemporaryDir empty;
    // An asset folder that holds the translations and nothing else.
    if (!row.picturesThere) {
      const QString real = AssetPaths::root();
      ASSERT_TRUE(QFile::link(QDir(real).filePath("i18n"), QDir(empty.path()).filePath("i18n")));
      ASSERT_TRUE(QFile::link(QDir(real).filePath("icons"), QDir(empty.path()).filePath("icons")));
      AssetPaths::setRootForTesting(empty.path());
    }
    openHome();
    auto* background = shown("VQTabletOrderHomePageBackground");
    auto* logo = shown("VQTabletOrderHomePageLogo");
    ASSERT_NE(background, nullptr);
    ASSERT_NE(logo, nullptr);
    screenshot(window.get(), row.screenshot);
    if (row.picturesThere) {
      EXPECT_GT(colours(background), 40) << "the background picture, not a flat fill";
      EXPECT_GT(colours(logo), 4) << "the logo picture";
    } else {
      EXPECT_LE(colours(background), 2) << "the primary colour where the picture is missing";
      EXPECT_EQ(background->grab().toImage().pixelColor(10, 10), KitStyle::ink(KitStyle::Ink::primary));
    }
    window.reset();
    AssetPaths::setRootForTesting(QString());
  }
}

}  // namespace
