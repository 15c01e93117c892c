#include <gtest/gtest.h>

#include "local_storage/local_storage.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

// The tablet's own records kept as JSON text: tablet-order setting, device setting and card
// terminal.
namespace {

class TabletRecordsStorageTest : public TempStoreTestBase {
 protected:
  void forget() override {
    TempStoreTestBase::forget();
    LocalStorage::resetForTesting();
  }
};

TEST_F(TabletRecordsStorageTest, NothingStored) {
  for (bool open : {false, true}) {
    if (open) SpUtil::getInstance();
    const TabletOrderSetting setting = LocalStorage::tabletOrderSetting();
    EXPECT_EQ(setting, TabletOrderSetting{});
    EXPECT_EQ(setting.mode, "selfOrder");
    EXPECT_TRUE(setting.allowNote);
    EXPECT_EQ(LocalStorage::tabletOrderDeviceSetting(), std::nullopt);
    EXPECT_EQ(LocalStorage::creditCardTerminal(), std::nullopt);
  }
}

TEST_F(TabletRecordsStorageTest, WritesBeforeTheStoreOpensStoreNothing) {
  EXPECT_FALSE(LocalStorage::tabletOrderSetting(TabletOrderSetting{.mode = "staffOrder"}));
  EXPECT_FALSE(LocalStorage::creditCardTerminal(CreditCardTerminal{.ip = "127.0.0.9"}));
  SpUtil::getInstance();
  EXPECT_EQ(LocalStorage::tabletOrderSetting().mode, "selfOrder");
  EXPECT_EQ(LocalStorage::creditCardTerminal(), std::nullopt);
}

TEST_F(TabletRecordsStorageTest, StoredRecordsSurviveAReopen) {
  SpUtil::getInstance();
  Json table = Json::parse(R"({"id": "t-12", "name": "12"})");
  const TabletOrderSetting plain{.mode = "useTableSide", .staffId = 4, .servicePosIds = {"front"}};
  const TabletOrderSetting withTable = plain.copyWith(
      [&](auto& s) { s.userLockedTableSection = FloorSectionTable::fromJson(table); });
  const DeviceSetting device{
      .localServerIp = "127.0.0.20",
      .isTesting = true,
      .salesPrinter = DeviceSettingPrinter{.printerId = "p-1"},
      .creditCardTerminal = DeviceSettingCCTerminal{.ccTerminalType = "pax"}};
  const CreditCardTerminal terminal{.ip = "127.0.0.9", .type = "dejavoo"};

  EXPECT_TRUE(LocalStorage::tabletOrderSetting(withTable));
  EXPECT_TRUE(LocalStorage::tabletOrderDeviceSetting(device));
  EXPECT_TRUE(LocalStorage::creditCardTerminal(terminal));
  EXPECT_EQ(SpUtil::getString("creditCardTerminal"), R"({"ip":"127.0.0.9","type":"dejavoo"})");
  reopen();

  const TabletOrderSetting read = LocalStorage::tabletOrderSetting();
  EXPECT_EQ(read.toJson(), withTable.toJson());
  EXPECT_FALSE(read == withTable);  // its table is a new object
  ASSERT_TRUE(read.userLockedTableSection);
  EXPECT_EQ(read.userLockedTableSection->name, "12");
  EXPECT_EQ(LocalStorage::tabletOrderDeviceSetting(), device);
  EXPECT_EQ(LocalStorage::creditCardTerminal(), terminal);

  EXPECT_TRUE(LocalStorage::tabletOrderSetting(plain));
  reopen();
  EXPECT_EQ(LocalStorage::tabletOrderSetting(), plain);  // without a table, equal again
}

TEST_F(TabletRecordsStorageTest, ClearingAndBrokenStoredRecords) {
  SpUtil::getInstance();
  EXPECT_TRUE(LocalStorage::creditCardTerminal(CreditCardTerminal{.type = "pax"}));
  EXPECT_TRUE(LocalStorage::creditCardTerminal(std::nullopt));
  EXPECT_EQ(SpUtil::getString("creditCardTerminal"), "");
  EXPECT_EQ(LocalStorage::creditCardTerminal(), std::nullopt);
  EXPECT_TRUE(LocalStorage::tabletOrderSetting(std::nullopt));
  EXPECT_EQ(LocalStorage::tabletOrderSetting(), TabletOrderSetting{});

  // A device setting without its required switches does not read.
  EXPECT_TRUE(SpUtil::putString("tabletOrderDeviceSetting", R"({"localServerIp": "127.0.0.20"})"));
  EXPECT_THROW(LocalStorage::tabletOrderDeviceSetting(), RecordError);
  // Text that is not JSON fails, and the stored text stays as it was.
  EXPECT_TRUE(SpUtil::putString("tabletOrderSetting", "{mode"));
  EXPECT_THROW(LocalStorage::tabletOrderSetting(), PreferenceError);
  EXPECT_EQ(SpUtil::getString("tabletOrderSetting"), "{mode");
}

}  // namespace
