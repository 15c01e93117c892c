#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "models/store_data/applied_store_data.h"
#include "models/store/data/data.h"
#include "models/store/data/demo_store.h"
#include "receipt_generator/model/receipt_templates.h"
#include "services/demo_store/demo_store_loader.h"
#include "utils/temp_store_test_base.h"

namespace {

class DemoStoreLoaderTest : public TempStoreTestBase {
 protected:
  void forget() override {
    TempStoreTestBase::forget();
    LocalStorage::resetForTesting();
    StoreDataCache::instance().clear();
    ReceiptTemplates::clear();
    AppliedStoreData::apply(nullptr);
  }
};

TEST_F(DemoStoreLoaderTest, PackagedStoreFillsWhatTheTerminalReads) {
  reopen();
  const auto data = DemoStoreLoader::load();
  ASSERT_TRUE(data);
  EXPECT_EQ(LocalStorage::branchId(), DemoStore::branchId);
  EXPECT_GE(StoreDataCache::instance().menus().size(), 2);
  EXPECT_GE(StoreDataCache::instance().menuItemMap().size(), 60);
  EXPECT_GE(StoreDataCache::instance().staffMapper().size(), 3);
  EXPECT_FALSE(StoreDataCache::instance().printers().isEmpty());
  EXPECT_FALSE(ReceiptTemplates::current()->virtualReceipts.isEmpty());
  EXPECT_FALSE(ReceiptTemplates::current()->salesReceipt.isEmpty());
  ASSERT_TRUE(AppliedStoreData::current());
  EXPECT_TRUE(AppliedStoreData::current()->tipsSetting);
}

TEST_F(DemoStoreLoaderTest, BrokenFilesFailWithTheirReasonAndChangeNothing) {
  QTemporaryDir dir;
  const struct {
    const char* name;
    const char* text;  // null: no file
    const char* reason;
  } cases[] = {
      {"missing.json", nullptr, "cannot open"},
      {"html.json", "<html>502</html>", "is not JSON"},
      {"nodata.json", R"({"payload": {}})", "has no \"data\" object"},
      {"badkind.json", R"({"data": {"menus": "x"}})", "menus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    const QString path = dir.filePath(c.name);
    if (c.text) {
      QFile out(path);
      ASSERT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(c.text);
    }
    try {
      DemoStoreLoader::load(path);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.name << ": " << e.what();
    }
    EXPECT_TRUE(StoreDataCache::instance().menus().isEmpty()) << c.name;
    EXPECT_FALSE(AppliedStoreData::current()) << c.name;
  }
}

}  // namespace
