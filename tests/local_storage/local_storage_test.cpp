#include "local_storage/local_storage.h"

#include <gtest/gtest.h>

#include "utils/json.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

namespace {

class LocalStorageTest : public TempStoreTestBase {
 protected:
  void forget() override {
    TempStoreTestBase::forget();
    LocalStorage::resetForTesting();
  }
};

TEST_F(LocalStorageTest, DefaultsWhenNothingIsStored) {
  for (bool open : {false, true}) {
    if (open) SpUtil::getInstance();
    EXPECT_EQ(LocalStorage::serverIp(), "192.168.1.888");
    EXPECT_EQ(LocalStorage::printerType(), "localPrinter");
    EXPECT_EQ(LocalStorage::receiptPaperSize(), "80mm");
    EXPECT_EQ(LocalStorage::companyId(), "");
    EXPECT_EQ(LocalStorage::deviceIP(), "");
    EXPECT_EQ(LocalStorage::currentLanguage(), 1);
    EXPECT_EQ(LocalStorage::printDelay(), 500);
    EXPECT_TRUE(LocalStorage::acceptCreditCardPayment());
    EXPECT_TRUE(LocalStorage::requestSignature());
    EXPECT_TRUE(LocalStorage::resetOrdersOverviewDateRange());
    EXPECT_FALSE(LocalStorage::isDemoMode());
    EXPECT_FALSE(LocalStorage::creditCardTestMode());
    EXPECT_FALSE(LocalStorage::showCurrentStaffOrdersOnly());
    EXPECT_FALSE(LocalStorage::enableLocalServer());
    EXPECT_EQ(LocalStorage::posTerminalSetting(), std::nullopt);
    const FloorPlanSetting fp = LocalStorage::floorPlanSetting();
    EXPECT_FALSE(fp.duration || fp.seqNum || fp.time || fp.waiter || fp.amountDue);
    EXPECT_EQ(LocalStorage::branch(), std::nullopt);
    EXPECT_EQ(LocalStorage::idTech(), std::nullopt);
  }
}

TEST_F(LocalStorageTest, PrintDelayIsReadClamped) {
  SpUtil::getInstance();
  const struct {
    qint64 stored;
    qint64 read;
  } cases[] = {{100, 500}, {9000, 5000}, {2000, 2000}, {500, 500}, {5000, 5000}, {-1, 500}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    EXPECT_TRUE(LocalStorage::setPrintDelay(c.stored));
    EXPECT_EQ(LocalStorage::printDelay(), c.read) << c.stored;
    EXPECT_EQ(SpUtil::getInt("printDelay"), c.stored);
  }
}

TEST_F(LocalStorageTest, SettersWriteTheirKeysAndSurviveAReopen) {
  SpUtil::getInstance();
  EXPECT_TRUE(LocalStorage::setServerIp("10.0.0.5"));
  EXPECT_TRUE(LocalStorage::setVerifyCodeToken("tok"));
  EXPECT_TRUE(LocalStorage::setShowCurrentStaffOrdersOnly(true));
  EXPECT_TRUE(LocalStorage::setAcceptCreditCardPayment(false));
  EXPECT_TRUE(LocalStorage::setCurrentLanguage(2));
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  reopen();
  EXPECT_EQ(LocalStorage::serverIp(), "10.0.0.5");
  EXPECT_EQ(SpUtil::getString("phoneVerificationToken"), "tok");
  EXPECT_EQ(LocalStorage::verifyCodeToken(), "tok");
  EXPECT_TRUE(SpUtil::getBool("showCurrentStaffOrders"));
  EXPECT_FALSE(LocalStorage::acceptCreditCardPayment());
  EXPECT_EQ(LocalStorage::currentLanguage(), 2);
  EXPECT_TRUE(LocalStorage::isDemoMode());
}

TEST_F(LocalStorageTest, DeviceIpIsKeptInMemory) {
  // Before the store opens the write fails, but the address is still kept for this run.
  EXPECT_FALSE(LocalStorage::setDeviceIP("10.0.0.20"));
  EXPECT_EQ(LocalStorage::deviceIP(), "10.0.0.20");
  SpUtil::getInstance();
  EXPECT_EQ(SpUtil::getString("deviceIP"), "");
  EXPECT_TRUE(LocalStorage::setDeviceIP("10.0.0.21"));
  reopen();
  EXPECT_EQ(LocalStorage::deviceIP(), "10.0.0.21");
}

TEST_F(LocalStorageTest, PosTerminalSettingRoundTripAndClear) {
  SpUtil::getInstance();
  PosTerminalSetting setting = PosTerminalSetting::fromJson(
      Json::parse(R"({"generalSetting": {"general": {"branchName": "Main", "terminalName": "Bar 1"}},
                      "serverSetting": {"localServer": "10.0.0.5"}})"));
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  reopen();
  ASSERT_TRUE(LocalStorage::posTerminalSetting().has_value());
  EXPECT_EQ(*LocalStorage::posTerminalSetting(), setting);

  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(std::nullopt));
  EXPECT_EQ(SpUtil::getString("posTerminalSetting", "unset"), "");
  EXPECT_EQ(LocalStorage::posTerminalSetting(), std::nullopt);
}

TEST_F(LocalStorageTest, StoredSettingThatDoesNotReadFailsLoudly) {
  SpUtil::getInstance();
  EXPECT_TRUE(SpUtil::putString("posTerminalSetting", R"({"deviceSetting": {}})"));
  EXPECT_THROW(LocalStorage::posTerminalSetting(), RecordError);
  EXPECT_TRUE(SpUtil::putString("posTerminalSetting", "not json"));
  EXPECT_THROW(LocalStorage::posTerminalSetting(), PreferenceError);
}

TEST_F(LocalStorageTest, FloorPlanSettingAndUntypedObjects) {
  SpUtil::getInstance();
  FloorPlanSetting fp;
  fp.waiter = true;
  EXPECT_TRUE(LocalStorage::setFloorPlanSetting(fp));
  EXPECT_EQ(SpUtil::getString("floorPlanSetting"),
            R"({"duration":false,"seqNum":false,"time":false,"waiter":true,"amountDue":false})");
  EXPECT_TRUE(LocalStorage::floorPlanSetting().waiter);

  EXPECT_TRUE(LocalStorage::setMagtekDevice(Json::parse(R"({"serial": "X"})")));
  reopen();
  EXPECT_EQ(LocalStorage::magtekDevice()->at("serial"), "X");
  EXPECT_EQ(LocalStorage::tabletOrderSetting(), TabletOrderSetting{});
}

// The tablet's own records kept as JSON text.
TEST_F(LocalStorageTest, TabletRecordsWhenNothingIsStored) {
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

TEST_F(LocalStorageTest, TabletRecordWritesBeforeTheStoreOpensStoreNothing) {
  EXPECT_FALSE(LocalStorage::setTabletOrderSetting(TabletOrderSetting{.mode = "staffOrder"}));
  EXPECT_FALSE(LocalStorage::setCreditCardTerminal(CreditCardTerminal{.ip = "127.0.0.9"}));
  SpUtil::getInstance();
  EXPECT_EQ(LocalStorage::tabletOrderSetting().mode, "selfOrder");
  EXPECT_EQ(LocalStorage::creditCardTerminal(), std::nullopt);
}

TEST_F(LocalStorageTest, TabletRecordsSurviveAReopen) {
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

  EXPECT_TRUE(LocalStorage::setTabletOrderSetting(withTable));
  EXPECT_TRUE(LocalStorage::setTabletOrderDeviceSetting(device));
  EXPECT_TRUE(LocalStorage::setCreditCardTerminal(terminal));
  EXPECT_EQ(SpUtil::getString("creditCardTerminal"), R"({"ip":"127.0.0.9","type":"dejavoo"})");
  reopen();

  const TabletOrderSetting read = LocalStorage::tabletOrderSetting();
  EXPECT_EQ(read.toJson(), withTable.toJson());
  EXPECT_FALSE(read == withTable);  // its table is a new object
  ASSERT_TRUE(read.userLockedTableSection);
  EXPECT_EQ(read.userLockedTableSection->name, "12");
  EXPECT_EQ(LocalStorage::tabletOrderDeviceSetting(), device);
  EXPECT_EQ(LocalStorage::creditCardTerminal(), terminal);

  EXPECT_TRUE(LocalStorage::setTabletOrderSetting(plain));
  reopen();
  EXPECT_EQ(LocalStorage::tabletOrderSetting(), plain);  // without a table, equal again
}

TEST_F(LocalStorageTest, TabletRecordsClearedOrBroken) {
  SpUtil::getInstance();
  EXPECT_TRUE(LocalStorage::setCreditCardTerminal(CreditCardTerminal{.type = "pax"}));
  EXPECT_TRUE(LocalStorage::setCreditCardTerminal(std::nullopt));
  EXPECT_EQ(SpUtil::getString("creditCardTerminal"), "");
  EXPECT_EQ(LocalStorage::creditCardTerminal(), std::nullopt);
  EXPECT_TRUE(LocalStorage::setTabletOrderSetting(std::nullopt));
  EXPECT_EQ(LocalStorage::tabletOrderSetting(), TabletOrderSetting{});

  // A device setting without its required switches does not read.
  EXPECT_TRUE(SpUtil::putString("tabletOrderDeviceSetting", R"({"localServerIp": "127.0.0.20"})"));
  EXPECT_THROW(LocalStorage::tabletOrderDeviceSetting(), RecordError);
  // Text that is not JSON fails, and the stored text stays as it was.
  EXPECT_TRUE(SpUtil::putString("tabletOrderSetting", "{mode"));
  EXPECT_THROW(LocalStorage::tabletOrderSetting(), PreferenceError);
  EXPECT_EQ(SpUtil::getString("tabletOrderSetting"), "{mode");
}

TEST_F(LocalStorageTest, StoredBranchIsTheWritersText) {
  SpUtil::getInstance();
  const Branch branch{.id = "b1", .companyID = "c1", .name = "Main", .latitude = 40,
                      .adImages = {AdImage{.imageId = 3}}};
  EXPECT_TRUE(LocalStorage::setBranch(branch));
  EXPECT_EQ(SpUtil::getString("branch"), QString::fromStdString(branch.toJson().dump()));
  reopen();
  EXPECT_EQ(LocalStorage::branch(), branch);

  // A sign-in entry with only three keys reads with everything else absent.
  ASSERT_TRUE(SpUtil::putString("branch", R"({"id": "b2", "name": "Side", "companyID": "c1"})"));
  EXPECT_EQ(LocalStorage::branch(), (Branch{.id = "b2", .companyID = "c1", .name = "Side"}));

  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  EXPECT_EQ(LocalStorage::branch(), std::nullopt);
  ASSERT_TRUE(SpUtil::putString("branch", ""));
  EXPECT_EQ(LocalStorage::branch(), std::nullopt);
  ASSERT_TRUE(SpUtil::putString("branch", "[1]"));
  EXPECT_THROW(LocalStorage::branch(), PreferenceError);
  ASSERT_TRUE(SpUtil::putString("branch", R"({"name": 5})"));
  EXPECT_THROW(LocalStorage::branch(), RecordError);
}

}  // namespace
