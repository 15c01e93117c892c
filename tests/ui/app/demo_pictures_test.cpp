// The demo store's pictures reach the terminal's picture cache: from the local store server at the
// address its store data gives each (downloaded as the screens download them), and in demo mode
// from the packaged assets; every item and category of the demo store names a picture that is
// there.
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "models/store/data/data.h"
#include "services/demo_store/demo_store_loader.h"
#include "support/run_task.h"
#include "tools/store_server/store_server_test_support.h"
#include "ui/runtime/menu_item_image_manager_utils.h"

namespace {

constexpr qint64 kPictureIdBase = 80000;  // the demo store's picture ids: this and the item's id

// Scans the store's "images" list for the id. An id that is not listed, or an entry without
// "imageUrl", gives an empty string, which then fails the comparison with the expected address.
QString imageUrlOf(const Json& data, qint64 id) {
  for (const Json& image : data["images"])
    if (image.value("id", qint64(0)) == id) return QString::fromStdString(image.value("imageUrl", std::string()));
  return {};
}

TEST(DemoPictures, TheLocalStoreServerServesThePicturesItsDataNames) {
  // The server's data and the picture cache get a folder each, so the cache starts empty and each
  // picture below has to be fetched.
  QTemporaryDir folder, cacheFolder;
  ASSERT_TRUE(folder.isValid() && cacheFolder.isValid());
  store_server_test::LocalServer local(folder.path());
  const store_server_test::Answer data = local.call("GET", "/api/data");
  ASSERT_EQ(data.status, 200);
  const Json store = data.json();
  const QString at = QStringLiteral("http://%1:5000/pictures/").arg(local.host());
  MenuItemImageManagerUtils cache(cacheFolder.path());
  struct Row {
    const char* what;
    QString url;
    QString expected;
    QSize size;
  };
  QString category;
  // A category carries its own "imageUrl", where an item only refers to an entry of "images", so
  // category 103 is looked up directly.
  for (const Json& c : store["menuCategories"])
    if (c.value("id", qint64(0)) == 103) category = QString::fromStdString(c.value("imageUrl", std::string()));
  // Item 1001 has picture id 80000 + 1001 = 81001, and its address must end in items/1001.png: the
  // file is named by the item's id, not by the picture's.
  const QList<Row> rows = {
      {"an item", imageUrlOf(store, kPictureIdBase + 1001), at + "items/1001.png", {200, 150}},
      {"a combo", imageUrlOf(store, kPictureIdBase + 1111), at + "items/1111.png", {200, 150}},
      {"a drink", imageUrlOf(store, kPictureIdBase + 1092), at + "items/1092.png", {200, 150}},
      {"a category", category, at + "categories/103.png", {120, 120}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(row.url, row.expected) << "named at this server's own address";
    // The size shows that a real picture was decoded, as a null QImage measures 0 by 0.
    const QImage picture = runTask(cache.getImage(QUrl(row.url)));
    EXPECT_EQ(picture.size(), row.size);
  }
  // Only pictures of the folder are served.
  for (const char* path : {"/pictures/items/9999.png", "/pictures/items/1001.txt", "/pictures/../store-state.json",
                           "/pictures/items/../../demo_data.json", "/pictures/"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(local.call("GET", QString::fromLatin1(path)).status, 404);
  }
}

TEST(DemoPictures, DemoModeReadsEveryPictureFromTheAssets) {
  const std::shared_ptr<Data> data = DemoStoreLoader::read();
  ASSERT_NE(data, nullptr);
  QHash<qint64, QString> urls;
  for (const Image& image : data->images)
    if (image.id) urls.insert(*image.id, image.imageUrl.value_or(QString()));
  // Without this an empty menu would pass, as the loop below would have nothing to check.
  ASSERT_FALSE(data->menuItems.isEmpty());
  QStringList missing;
  for (const std::shared_ptr<MenuItem>& item : data->menuItems) {
    const QUrl url(urls.value(item->imageID.value_or(0)));
    // An item whose picture id is not in `urls` gets an empty address, which is no local file, so
    // it is listed as missing too. Collecting the ids lets one failure name them all.
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile()) missing.append(QString::number(item->id.value_or(0)));
  }
  for (const MenuCategory& category : data->menuCategories) {
    const QUrl url(category.imageUrl.value_or(QString()));
    if (!url.isLocalFile() || !QFileInfo(url.toLocalFile()).isFile())
      missing.append(QStringLiteral("category %1").arg(category.id.value_or(0)));
  }
  EXPECT_TRUE(missing.isEmpty()) << "no picture for " << missing.join(", ").toStdString();

  QTemporaryDir cacheFolder;
  ASSERT_TRUE(cacheFolder.isValid());
  MenuItemImageManagerUtils cache(cacheFolder.path());
  // Picture id 81011, which belongs to item 1011, has a file address here.
  const QImage picture = runTask(cache.getImage(QUrl(urls.value(kPictureIdBase + 1011))));
  EXPECT_EQ(picture.size(), QSize(200, 150));
  EXPECT_EQ(cache.fileCount(), 0) << "a picture on this machine is read where it is, not copied";
}

}  // namespace
