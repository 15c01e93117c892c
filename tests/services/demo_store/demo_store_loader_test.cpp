#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "models/pos_terminal_setting.h"
#include "models/store_data/applied_store_data.h"
#include "models/store/data/data.h"
#include "models/store/data/demo_store.h"
#include "receipt_generator/model/receipt_templates.h"
#include "services/demo_store/demo_store_loader.h"
#include "support/source_dir.h"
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

// A new terminal prints on the demo store's printers: each printer with an address goes to the
// lists its receipt layout names. A terminal whose printers are set keeps them; one that holds
// only blank printer rows takes the demo printers and keeps its other settings.
TEST_F(DemoStoreLoaderTest, ANewTerminalTakesTheDemoStoresPrinters) {
  using Option = PosTerminalLocalPrinterSettingOption;
  auto ids = [](const ReadOnlyList<Option>& list) {
    QStringList out;
    for (const Option& o : list) out << o.id + "@" + o.ip;
    return out.join(", ").toStdString();
  };
  PosTerminalSetting own;
  own.generalSetting.general.branchName = "Main Street";
  own.generalSetting.general.terminalName = "Bar 2";
  own.localPrinterSetting.runnerPrinters = {Option{.id = "demo-bar", .ip = "192.168.4.30"}};
  PosTerminalSetting blank;
  blank.generalSetting.general.branchName = "Main Street";
  blank.generalSetting.general.terminalName = "Counter";
  blank.localPrinterSetting.isBOPrinterFormat = false;
  const struct {
    const char* name;
    std::optional<PosTerminalSetting> stored;
    bool adopted;
    const char* terminalName;
  } cases[] = {
      {"a new terminal", std::nullopt, true, nullptr},
      {"a terminal with blank printer rows", blank, true, "Counter"},
      {"a terminal with a printer of its own", own, false, "Bar 2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    forget();
    reopen();
    if (c.stored) {
      ASSERT_TRUE(LocalStorage::setPosTerminalSetting(*c.stored));
    }
    DemoStoreLoader::load();
    const std::optional<PosTerminalSetting> now = LocalStorage::posTerminalSetting();
    ASSERT_TRUE(now);
    const PosTerminalLocalPrinterSetting& p = now->localPrinterSetting;
    if (c.adopted) {
      EXPECT_EQ(ids(p.salesPrinters), "demo-receipt@127.0.0.21");
      EXPECT_EQ(ids(p.reportPrinters), "demo-receipt@127.0.0.21");
      EXPECT_EQ(ids(p.runnerPrinters), "demo-kitchen@127.0.0.22, demo-bar@127.0.0.23");
      EXPECT_EQ(ids(p.packerPrinters), "demo-packer@127.0.0.24");
      EXPECT_EQ(p.runnerPrinters.first().beep, 1) << "kitchen printers beep";
      EXPECT_EQ(p.isBOPrinterFormat, c.stored ? c.stored->localPrinterSetting.isBOPrinterFormat : true);
    } else {
      EXPECT_EQ(ids(p.runnerPrinters), "demo-bar@192.168.4.30");
      EXPECT_EQ(ids(p.salesPrinters), "@");
    }
    if (c.terminalName) {
      EXPECT_EQ(now->generalSetting.general.terminalName.value_or(""), c.terminalName);
    }
    EXPECT_FALSE(now->generalSetting.general.branchName.isEmpty());
  }
}

}  // namespace

namespace {

// A terminal started by scripts/store-terminal gets its preferences from this helper: against
// the local store server it never runs the demo mode's printer adoption, so without them its
// kitchen tickets would go nowhere.
class StoreTerminalPrefsTest : public DemoStoreLoaderTest {};

}  // namespace

// What the helper sets as a person would on each front end's own pages: the hand-held's card
// terminal is the PAX terminal of scripts/fake-card-terminal; "branded" is a tablet whose
// company is set as the branded client's, so it opens as the branded tablet; no other mode
// gets either.
TEST_F(StoreTerminalPrefsTest, TheHandheldGetsTheFakeCardTerminalAndBrandedIsTheBrandedTablet) {
  QTemporaryDir keys;
  ASSERT_TRUE(keys.isValid());
  QFile key(keys.filePath("event-key"));
  ASSERT_TRUE(key.open(QIODevice::WriteOnly));
  key.write("k3y\n");
  key.close();
  const struct {
    const char* mode;
    const char* storedMode;
    const char* cardTerminal;  // the payment section's type; empty: none set
    bool branded;
  } rows[] = {{"handpos", "handpos", "pax", false}, {"branded", "tablet_order", "", true},
              {"tablet_order", "tablet_order", "", false}, {"kiosk", "kiosk", "", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    QProcess helper;
    helper.start("python3", {sourcePath("/scripts/store_terminal_prefs.py"), _dir.path(), row.mode, "t-1", key.fileName(),
                             "127.0.0.1"});
    ASSERT_TRUE(helper.waitForFinished(30000));
    ASSERT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
    reopen();
    EXPECT_EQ(LocalStorage::posMode(), row.storedMode);
    const std::optional<PosTerminalSetting> stored = LocalStorage::posTerminalSetting();
    ASSERT_TRUE(stored);
    if (*row.cardTerminal) {
      EXPECT_EQ(stored->paymentSetting.terminalType, row.cardTerminal);
      EXPECT_EQ(stored->paymentSetting.ipAddress, "127.0.0.110");
    } else {
      EXPECT_EQ(stored->paymentSetting.terminalType, PosTerminalPaymentSetting{}.terminalType);
    }
    EXPECT_EQ(!LocalStorage::sorvelCompanyId().isEmpty(), row.branded);
    if (row.branded) {
      EXPECT_EQ(LocalStorage::sorvelCompanyId(), LocalStorage::companyId());
    }
  }
}

TEST_F(StoreTerminalPrefsTest, ANewStoreTerminalHasTheDemoStoresPrintersAsTheDemoModeGivesThem) {
  QTemporaryDir keys;
  ASSERT_TRUE(keys.isValid());
  QFile key(keys.filePath("event-key"));
  ASSERT_TRUE(key.open(QIODevice::WriteOnly));
  key.write("k3y\n");
  key.close();
  QProcess helper;
  helper.start("python3", {sourcePath("/scripts/store_terminal_prefs.py"), _dir.path(), "pos", "pos-7", key.fileName(),
                           "127.0.0.1"});
  ASSERT_TRUE(helper.waitForFinished(30000));
  ASSERT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
  reopen();
  EXPECT_EQ(LocalStorage::deviceId(), "pos-7");
  EXPECT_EQ(LocalStorage::branchId(), DemoStore::branchId);
  const std::optional<PosTerminalSetting> stored = LocalStorage::posTerminalSetting();
  ASSERT_TRUE(stored) << "the seeded terminal settings read";
  const DemoStoreLoader::File demo = DemoStoreLoader::readFile();
  PosTerminalLocalPrinterSetting expected = DemoStoreLoader::printerSetting(*demo.data, demo.printerAddresses);
  EXPECT_EQ(stored->localPrinterSetting.toJson(), expected.toJson()) << "the same printers the demo mode adopts";
  ASSERT_FALSE(stored->localPrinterSetting.runnerPrinters.isEmpty()) << "kitchen tickets have a printer";
  EXPECT_EQ(stored->localPrinterSetting.runnerPrinters.first().ip, "127.0.0.22");
  // A terminal that starts with printers of its own keeps them when the store payload applies.
  EXPECT_FALSE(DemoStoreLoader::adoptPrinters(*demo.data, demo.printerAddresses));
}

// A hand-held has no printer of its own on that machine: it starts on the store server's relay,
// printing its receipts on the store's receipt printer; the other terminals keep the default.
TEST_F(StoreTerminalPrefsTest, ANewStoreHandHeldPrintsThroughTheRelayOnTheStoresReceiptPrinter) {
  QTemporaryDir keys;
  ASSERT_TRUE(keys.isValid());
  QFile key(keys.filePath("event-key"));
  ASSERT_TRUE(key.open(QIODevice::WriteOnly));
  key.write("k3y\n");
  key.close();
  for (const char* mode : {"handpos", "kiosk"}) {
    SCOPED_TRACE(mode);
    QProcess helper;
    helper.start("python3", {sourcePath("/scripts/store_terminal_prefs.py"), _dir.path(), mode, "t-1", key.fileName(),
                             "127.0.0.1"});
    ASSERT_TRUE(helper.waitForFinished(30000));
    ASSERT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
    reopen();
    if (QLatin1String(mode) == QLatin1String("handpos")) {
      EXPECT_NE(LocalStorage::printerType(), "localPrinter");
      EXPECT_EQ(LocalStorage::printerId(), "demo-receipt");
      EXPECT_EQ(LocalStorage::printerIP(), "127.0.0.21");
    } else {
      EXPECT_EQ(LocalStorage::printerType(), "localPrinter");
      EXPECT_TRUE(LocalStorage::printerId().isEmpty()) << "the kiosk picks its printer on its settings page";
    }
  }
}
