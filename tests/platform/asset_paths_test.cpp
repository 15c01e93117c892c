#include "platform/asset_paths.h"
#include "support/source_dir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void makeAssets(const QString& dir) {
  ASSERT_TRUE(QDir().mkpath(QDir(dir).filePath("i18n")));
  QFile file(QDir(dir).filePath("i18n/en_US.json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("{}");
}

// A program built or installed anywhere finds its assets: an install beside it first, then
// the source tree it was built from, without depending on where the build folder sits.
TEST(AssetPaths, FoundFromAnyBuildOrInstallFolder) {
  QTemporaryDir far;
  ASSERT_TRUE(far.isValid());
  const QString sourceAssets = QDir::cleanPath(sourcePath("/assets"));

  // A build folder outside the source tree, with no assets near it.
  const QString buildBin = far.filePath("elsewhere/build/bin");
  ASSERT_TRUE(QDir().mkpath(buildBin));
  EXPECT_EQ(AssetPaths::locate(buildBin, QString()), sourceAssets);

  // An installed tree: bin/ beside share/pos_terminal/assets, wherever the tree was moved.
  const QString prefix = far.filePath("opt/pos");
  ASSERT_TRUE(QDir().mkpath(prefix + "/bin"));
  makeAssets(prefix + "/share/pos_terminal/assets");
  EXPECT_EQ(AssetPaths::locate(prefix + "/bin", QString()), QDir::cleanPath(prefix + "/share/pos_terminal/assets"));

  // The environment wins over everything.
  EXPECT_EQ(AssetPaths::locate(prefix + "/bin", far.filePath("mine")), QDir(far.filePath("mine")).absolutePath());

  const QStringList tried = AssetPaths::candidates(buildBin, QString());
  EXPECT_LT(tried.indexOf(QDir::cleanPath(far.filePath("elsewhere/build/share/pos_terminal/assets"))),
            tried.indexOf(sourceAssets));
}

}  // namespace
