/*
 * Runs PosTerminalSettings against a local store server and checks what is built, edited, stored
 * and sent. Edits change only the state in memory; a save writes the record to LocalStorage, and
 * sends the shared printers with a PUT to /v2/printer/mapping while they count as changed. The
 * tests therefore look at three places: the stored record, the requests the server has recorded,
 * and the settings handed to the customer display relay. The relay and the providers are global,
 * so the fixture sets them up and clears them around each test.
 */
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"

#include <gtest/gtest.h>

#include "extensions/string_extension.h"
#include "utils/sp_utils.h"
#include "services/http/api_service/data_api/data_api.h"
#include "services/http/http_client.h"
#include "services/store/store_on_local_server.h"
#include "utils/async/providers.h"
#include "support/wait_for.h"
#include "utils/json.h"

namespace {

// The terminal's settings with a local store server as its store.
class PosTerminalSettingsTest : public StoreOnLocalServer {
 protected:
  void SetUp() override {
    StoreOnLocalServer::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be checked
    // here before going on.
    if (HasFatalFailure()) return;
    PosTerminalSettings::setCustomerDisplayRelay([this](const PosTerminalSetting& s) { relayed.append(s); });
  }
  void TearDown() override {
    // The relay set in SetUp captures this fixture; left in place, it would append to a destroyed
    // list when a later save calls it.
    PosTerminalSettings::setCustomerDisplayRelay({});
    Providers::reset();
    StoreOnLocalServer::TearDown();
  }
  // Refused calls are counted too: the test with the 500 answer finds two entries for one mapping
  // that was kept.
  QList<store_server::HttpCall> mappings() const { return server->requests("PUT", "/v2/printer/mapping"); }
  // The printer mapping the store keeps, as another terminal reads it.
  Json storesMapping() const { return server->call("GET", "/v2/printer/mapping", QByteArray(), QStringLiteral("pos-A")).json(); }
  // Beep and command set are fixed, which is why the expected mappings of these options carry
  // beeps 2 and zpl.
  static PosTerminalLocalPrinterSettingOption option(const char* id, const char* ip, std::optional<double> height,
                                                      std::optional<double> width) {
    return PosTerminalLocalPrinterSettingOption{.id = id, .ip = ip, .height = height, .width = width, .beep = 2,
                                                .commandSet = "zpl"};
  }

  // Gets one entry for each setPosTerminalSetting call, whether or not the printers changed.
  QList<PosTerminalSetting> relayed;
};

TEST_F(PosTerminalSettingsTest, FirstStartStoresTheDefaults) {
  // Branch and terminal name are stored before the first read because the defaults are built from
  // them at that moment.
  EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = "b1", .name = "Main"}));
  EXPECT_TRUE(LocalStorage::setTerminalName("Bar 2"));
  const PosTerminalSetting built = PosTerminalSettings::getPosTerminalSetting();
  EXPECT_EQ(built.generalSetting.general.branchName, "Main");
  EXPECT_EQ(built.generalSetting.general.terminalName, "Bar 2");
  EXPECT_FALSE(built.generalSetting.general.googleAPIKey);
  EXPECT_EQ(built.serverSetting.localServer, server->host());
  EXPECT_EQ(built.paymentSetting.terminalType, "none");
  EXPECT_EQ(built.paymentSetting.magtekSetting, "None");
  EXPECT_EQ(built.generalSetting.other.destinationAfterOrder, "New Order");
  EXPECT_EQ(built.localPrinterSetting.salesPrinters.size(), 1);
  EXPECT_EQ(built.localPrinterSetting.salesPrinters[0].commandSet, "tspl");
  EXPECT_TRUE(built.sharedPrinterSetting.isEmpty());
  // Reading is enough to store the defaults; nothing here calls a save.
  EXPECT_EQ(LocalStorage::posTerminalSetting(), built) << "stored";
}

TEST_F(PosTerminalSettingsTest, TheServerSectionFollowsTheStoredAddressWithoutStoring) {
  // Stores a record holding the fixture server's address, so that the address set next differs
  // from the recorded one.
  PosTerminalSettings::initPosTerminalSetting();
  EXPECT_TRUE(LocalStorage::setServerIp("127.0.0.71"));
  EXPECT_EQ(PosTerminalSettings::getPosTerminalSetting().serverSetting.localServer, "127.0.0.71");
  // The read above puts the current address over the record in its result only; the record itself
  // still has the old one.
  EXPECT_EQ(LocalStorage::posTerminalSetting()->serverSetting.localServer, server->host());
}

// With no store server address stored, the settings hold none: the built-in default of
// "serverIp" is not an address and never shows as one.
TEST_F(PosTerminalSettingsTest, NoAddressIsHeldBeforeOneIsStored) {
  EXPECT_TRUE(SpUtil::putString("serverIp", {}));  // nothing stored: the built-in default
  // Guards the test's premise: were this a real address, the empty expectations below would prove
  // nothing.
  ASSERT_FALSE(StringExtension::isIpAddress(LocalStorage::serverIp()));
  const PosTerminalSetting built = PosTerminalSettings::getPosTerminalSetting();
  EXPECT_EQ(built.serverSetting.localServer, std::nullopt);
  EXPECT_EQ(LocalStorage::posTerminalSetting()->serverSetting.localServer, std::nullopt) << "stored without one";
  // The first read built and stored the record; this one starts from that record and must still
  // show no address.
  EXPECT_EQ(PosTerminalSettings::getPosTerminalSetting().serverSetting.localServer, std::nullopt);
  EXPECT_TRUE(LocalStorage::setServerIp("127.0.0.72"));
  EXPECT_EQ(PosTerminalSettings::getPosTerminalSetting().serverSetting.localServer, "127.0.0.72");
}

TEST_F(PosTerminalSettingsTest, ABrokenStoredRecordIsKeptAndTheDefaultsServe) {
  // The number 5 stands where branchName needs text, so the record is valid JSON that cannot be
  // read as settings.
  EXPECT_TRUE(SpUtil::putString("posTerminalSetting", R"({"generalSetting": {"general": {"branchName": 5}}})"));
  const PosTerminalSetting built = PosTerminalSettings::getPosTerminalSetting();
  EXPECT_EQ(built.generalSetting.menu.menuFontSize, 14);
  // Unlike on a first start, the defaults are not written back: the stored text stays exactly as
  // it was, and its content is not lost.
  EXPECT_EQ(SpUtil::getString("posTerminalSetting"), R"({"generalSetting": {"general": {"branchName": 5}}})");
}

TEST_F(PosTerminalSettingsTest, EditsStayInTheStateUntilSavedOrReset) {
  PosTerminalSettings settings;
  PosTerminalGeneralSettingMenu menu;
  menu.itemFontSize = 20;
  settings.setGeneralSettingMenu(menu);
  settings.setPaymentSetting(PosTerminalPaymentSetting{.terminalType = "pax"});
  EXPECT_EQ(settings.state().generalSetting.menu.itemFontSize, 20);
  // The record already exists with the default of 14, while the state shows the edited 20.
  EXPECT_EQ(LocalStorage::posTerminalSetting()->generalSetting.menu.itemFontSize, 14);
  settings.resetPosTerminalSetting();
  EXPECT_EQ(settings.state().generalSetting.menu.itemFontSize, 14);
  EXPECT_EQ(settings.state().paymentSetting.terminalType, "none");

  // The reset above went back to the stored record and dropped this edit, so it has to be made
  // again before saving.
  settings.setGeneralSettingMenu(menu);
  settings.savePosTerminalSetting();
  EXPECT_EQ(LocalStorage::posTerminalSetting()->generalSetting.menu.itemFontSize, 20);
  EXPECT_TRUE(relayed.isEmpty()) << "a plain save has no side effects";
}

TEST_F(PosTerminalSettingsTest, SavingSendsTheSharedPrintersOnlyWhenChanged) {
  PosTerminalSettings settings;
  // Taken before any save, so that the wait further down can tell when the store has taken over
  // the new mapping.
  const Json before = storesMapping();
  run(settings.setPosTerminalSetting(settings.state()));
  // Gives a wrongly sent request time to arrive; without it the empty list could just mean that it
  // was checked too early.
  settle();
  EXPECT_TRUE(mappings().isEmpty());
  ASSERT_EQ(relayed.size(), 1);

  // Three cases in one list: a full printer, one without an id, which is stored but not sent, and
  // one without sizes, which is sent with zeros. Sizes go out as 25 times the entered value
  // without the fraction: 2.5 gives 62.5 and is sent as 62, 3.0 gives 75.
  settings.setSharedPrinterSetting({option("p1", "127.0.0.72", 2.5, 3.0), option("", "127.0.0.73", 1.0, 1.0),
                                    option("p2", "127.0.0.74", std::nullopt, std::nullopt)});
  EXPECT_TRUE(settings.sharedPrintersChanged());
  run(settings.setPosTerminalSetting(settings.state()));
  ASSERT_TRUE(server->waitForRequests("PUT", "/v2/printer/mapping", 1, 15000));
  EXPECT_FALSE(settings.sharedPrintersChanged());
  ASSERT_EQ(mappings().size(), 1);
  const store_server::HttpCall sentCall = mappings()[0];
  EXPECT_EQ(sentCall.header("pos_id"), "pos-1");
  const Json sent = Json::parse(sentCall.body.toStdString());
  const Json expected = Json::parse(R"([
      {"printerId": "p1", "printerIp": "127.0.0.72", "heightmm": 62, "widthmm": 75, "beeps": 2, "commandSet": "zpl"},
      {"printerId": "p2", "printerIp": "127.0.0.74", "heightmm": 0, "widthmm": 0, "beeps": 2, "commandSet": "zpl"}])");
  EXPECT_EQ(sent, expected);
  // Ordered by name, beeps would come first; finding printerId shows that the fields go out in
  // their written order.
  EXPECT_EQ(sent[0].begin().key(), "printerId");
  // The request being recorded does not yet mean that the mapping has been applied, so the kept
  // mapping is polled.
  ASSERT_TRUE(waitFor([&] { return storesMapping() != before; }, 15000));
  EXPECT_EQ(storesMapping(), expected) << "the store prints by it from now on";

  run(settings.setPosTerminalSetting(settings.state()));
  settle();
  EXPECT_EQ(mappings().size(), 1) << "sent once per change";
  // Three saves, three relays: the unchanged one, the one with new printers, and the unchanged
  // repeat.
  EXPECT_EQ(relayed.size(), 3);
  EXPECT_EQ(LocalStorage::posTerminalSetting()->sharedPrinterSetting.size(), 3);
}

TEST_F(PosTerminalSettingsTest, TheSavedLocalServerIsUsedByTheNextRequest) {
  // A second store server of the store's network.
  QTemporaryDir otherData;
  ASSERT_TRUE(otherData.isValid());
  // Declared after its data directory, so it is destroyed first and never runs on a removed
  // directory.
  store_server_test::LocalServer other(otherData.path());
  PosTerminalSettings settings;
  const QString before = server->host();
  // The second column goes into the settings, the third is the address expected in LocalStorage
  // afterwards. The valid address has to stay the last row, because the request after the loop
  // goes to whatever that row left stored.
  const struct {
    const char* name;
    std::optional<QString> localServer;
    QString stored;
  } rows[] = {
      {"empty leaves it", QString(), before},
      {"absent leaves it", std::nullopt, before},
      {"not an address leaves it", QString("192.168.1.888"), before},
      {"a host name leaves it", QString("pos.example"), before},
      {"an address is stored", other.host(), other.host()},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Puts the starting address back, so that a row cannot pass or fail on what the one before it
    // stored.
    EXPECT_TRUE(LocalStorage::setServerIp(before));
    run(settings.setPosTerminalSetting(
        settings.state().copyWith([&](PosTerminalSetting& s) { s.serverSetting.localServer = row.localServer; })));
    EXPECT_EQ(LocalStorage::serverIp(), row.stored);
    EXPECT_EQ(LocalStorage::posTerminalSetting()->serverSetting.localServer, row.localServer) << "the record is stored";
  }
  EXPECT_TRUE(run(DataApi().dataInvalidate()));
  EXPECT_EQ(other.requests("GET", "/api/data/invalidate").size(), 1);
  EXPECT_TRUE(server->requests("GET", "/api/data/invalidate").isEmpty());
}

TEST_F(PosTerminalSettingsTest, TheProviderBuildsFromTheStore) {
  PosTerminalSettings::defineProvider();
  // Set after defineProvider and still seen below, so the settings are built at the first read and
  // not when the provider is defined.
  EXPECT_TRUE(LocalStorage::setTerminalName("Front"));
  EXPECT_EQ(PosTerminalSettings::read()->state().generalSetting.general.terminalName, "Front");
}

}  // namespace

namespace {

TEST_F(PosTerminalSettingsTest, ASaveSaysWhichStepFailedAndARefusedMappingIsSentAgainWithTheRowsNotShown) {
  PosTerminalSettings settings;
  const PrinterMapper unshown{.printerId = "elsewhere", .printerIp = "127.0.0.79", .heightmm = 25, .widthmm = 50,
                              .beeps = 1, .commandSet = "tspl"};
  // Rows the settings page does not show are handed over separately; a save appends them after the
  // shown printers, so that replacing the store's list does not drop them.
  settings.keepUnshownPrinterMappings({unshown});
  settings.setSharedPrinterSetting({option("p1", "127.0.0.72", 2.0, 3.0), option("", "", std::nullopt, std::nullopt)});
  // Refuses a single request; the second save gets the store's normal answer.
  server->faults().refuseNext("PUT", "/v2/printer/mapping", store_server::HttpAnswer::json(R"({"message": "busy"})", 500));
  const Json before = storesMapping();
  PosTerminalSettings::SaveOutcome outcome = run(settings.save(settings.state()));
  EXPECT_TRUE(outcome.stored);
  EXPECT_FALSE(outcome.mappingSaved);
  EXPECT_FALSE(outcome.ok());
  EXPECT_TRUE(settings.sharedPrintersChanged()) << "kept for the next save";
  EXPECT_EQ(LocalStorage::posTerminalSetting()->sharedPrinterSetting.size(), 2) << "the record is stored all the same";

  EXPECT_EQ(storesMapping(), before) << "the store kept nothing of it";
  // The state is the same as before, so this save sends the mapping only because the refusal left
  // the change pending.
  outcome = run(settings.save(settings.state()));
  EXPECT_TRUE(outcome.ok());
  EXPECT_FALSE(settings.sharedPrintersChanged());
  const QList<store_server::HttpCall> sent = mappings();
  ASSERT_EQ(sent.size(), 2);
  // The shown printer is scaled, 2.0 to 50 and 3.0 to 75, while the unshown row keeps its 25 and
  // 50 as they are. The option with a blank id is missing here although the record holds it.
  const Json expected = Json::parse(R"([
      {"printerId": "p1", "printerIp": "127.0.0.72", "heightmm": 50, "widthmm": 75, "beeps": 2, "commandSet": "zpl"},
      {"printerId": "elsewhere", "printerIp": "127.0.0.79", "heightmm": 25, "widthmm": 50, "beeps": 1, "commandSet": "tspl"}])");
  EXPECT_EQ(Json::parse(sent[0].body.toStdString()), expected);
  EXPECT_EQ(Json::parse(sent[1].body.toStdString()), expected);
  EXPECT_EQ(storesMapping(), expected);
}

TEST_F(PosTerminalSettingsTest, AnEnteredEventKeyIsStoredOnlyWhenValidAndDiscardingDropsEveryUnsavedPart) {
  PosTerminalSettings settings;
  // A valid key for this test is the Base64 text of 32 bytes; "short" below is not one and must
  // leave the storage empty.
  const QString key = QString::fromLatin1(QByteArray(32, '\x11').toBase64());
  settings.setStoreEventKey("short");
  PosTerminalSettings::SaveOutcome outcome = run(settings.save(settings.state()));
  EXPECT_FALSE(outcome.eventKeyStored);
  EXPECT_TRUE(SpUtil::getString("storeEventKey").isEmpty());
  settings.setStoreEventKey(key);
  // An empty entry does not mean storing an empty key: it takes back the key entered just before,
  // so a save would leave the stored one alone.
  settings.setStoreEventKey("");
  EXPECT_FALSE(settings.enteredStoreEventKey()) << "an emptied field withdraws it";
  settings.setStoreEventKey(key);
  outcome = run(settings.save(settings.state()));
  EXPECT_TRUE(outcome.ok());
  EXPECT_EQ(SpUtil::getString("storeEventKey"), key);
  EXPECT_FALSE(settings.enteredStoreEventKey());

  // One unsaved edit of each kind follows, so that discardEdits is checked on settings, shared
  // printers, unshown mappings and the entered key.
  settings.setGeneralSettingHome(PosTerminalGeneralSettingHome{.autoLogout = true});
  settings.setSharedPrinterSetting({option("p9", "127.0.0.9", std::nullopt, std::nullopt)});
  settings.keepUnshownPrinterMappings({PrinterMapper{.printerId = "x"}});
  // Differs from the stored key, so a leftover entry would be noticed after the next save.
  settings.setStoreEventKey(QString::fromLatin1(QByteArray(32, '\x22').toBase64()));
  settings.discardEdits();
  EXPECT_FALSE(settings.state().generalSetting.home.autoLogout);
  EXPECT_FALSE(settings.sharedPrintersChanged());
  EXPECT_TRUE(settings.unshownPrinterMappings().isEmpty());
  EXPECT_FALSE(settings.enteredStoreEventKey());
  run(settings.save(settings.state()));
  // Covers the earlier saves of this test as well, as the server's record is not cleared in
  // between.
  EXPECT_TRUE(mappings().isEmpty());
  EXPECT_EQ(SpUtil::getString("storeEventKey"), key);
}

}  // namespace
