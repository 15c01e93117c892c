// The hand-held's terminal page, opened from the main menu's settings item, against the fake
// store server; the server scan runs against listeners on loopback addresses, with this
// device's interfaces given to it.
#include "ui/front_ends/handheld/pages/terminal_page/terminal_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>

#include <memory>
#include <vector>

#include "models/store/data/data.h"
#include "platform/device_print_channel.h"
#include "platform/fake_device_channel.h"
#include "platform/network_info.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/shared_widgets/settings_controls.h"
#include "services/discover_ip_service/store_server_discovery.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/handheld/handheld_test_base.h"
#include "ui/front_ends/handheld/pages/home_page/home_page.h"

using handpos::TerminalPage;

namespace {

// Listeners on several 127.0.0.x addresses, all on one free port.
struct LoopbackListeners {
  std::vector<std::unique_ptr<QTcpServer>> servers;
  quint16 port = 0;
  explicit LoopbackListeners(const QList<int>& hosts) {
    for (int attempt = 0; attempt < 20 && servers.size() != size_t(hosts.size()); ++attempt) {
      servers.clear();
      port = 0;
      for (int host : hosts) {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(QHostAddress(QString("127.0.0.%1").arg(host)), port)) break;
        port = server->serverPort();
        servers.push_back(std::move(server));
      }
    }
  }
};

std::shared_ptr<Printer> printer(const char* id, const char* name, std::optional<QString> receipt) {
  auto p = std::make_shared<Printer>();
  p->id = id;
  p->name = name;
  p->virtualReceiptID = std::move(receipt);
  return p;
}

VirtualReceipt receipt(const char* id, std::optional<QString> sales) {
  VirtualReceipt v;
  v.id = id;
  v.salesReceiptID = std::move(sales);
  v.kitchenReceiptID = "kitchen-layout";
  return v;
}

// The store: a sales-receipt printer, a kitchen printer, one bound to no receipt and one bound to
// a receipt that is not in the store.
std::shared_ptr<Data> storeWithPrinters() {
  auto data = std::make_shared<Data>();
  data->virtualReceipts = {receipt("vr-sales", QStringLiteral("sales-layout")), receipt("vr-kitchen", std::nullopt)};
  data->printers = {printer("p-front", "Front Counter", QStringLiteral("vr-sales")),
                    printer("p-kitchen", "Kitchen", QStringLiteral("vr-kitchen")),
                    printer("p-none", "Loose", std::nullopt),
                    printer("p-gone", "Gone", QStringLiteral("vr-missing")),
                    printer("p-bar", "Bar", QStringLiteral("vr-sales"))};
  return data;
}

class HandheldTerminalPageTest : public HandheldTest {
 protected:
  void TearDown() override {
    StoreServerDiscovery::setPort(0);
    HandheldTest::TearDown();
  }
  static void network(QList<NetworkInterfaceInfo> list) {
    NetworkInfoSource::install(std::make_shared<FixedNetworkInfoSource>(std::move(list)));
  }
  // A manager signed in on the main menu (which applies the demo store's data, or `data` when
  // given), then the bar's settings item.
  TerminalPage* openTerminal(std::shared_ptr<Data> data = nullptr) {
    storeDemoBranch();
    EXPECT_TRUE(LocalStorage::setTerminalName("Hand 3"));
    openHandheld({720, 1280});
    if (!waitForPage("/passcode")) return nullptr;
    enterPasscode("1234");
    if (!waitForPage("/main")) return nullptr;
    if (data) DataService::setStoreData(std::move(data));
    storedServer = LocalStorage::serverIp();
    tap(page<handpos::HomePage>(), "HandposHeaderBarSetting");
    if (!waitForPage("/terminal")) return nullptr;
    return page<TerminalPage>();
  }
  // A choice as a person makes it on the drop-down: the arrow keys.
  static void chooseBy(QComboBox* box, const QString& label) {
    const int target = box->findText(label);
    ASSERT_GE(target, 0) << label.toStdString();
    int guard = 0;
    while (box->currentIndex() != target && guard++ < 20)
      QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(box->currentIndex(), target);
  }
  QString storedServer;  // the store server as it was stored when the page opened
  static QStringList labels(QComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
    return out;
  }
};

TEST_F(HandheldTerminalPageTest, ShowsTheStoredSettingsAndStoresEachChoice) {
  LoopbackListeners listeners({20, 7});
  ASSERT_EQ(listeners.servers.size(), 2u);
  StoreServerDiscovery::setPort(listeners.port);
  ASSERT_TRUE(LocalStorage::setPrinterType("localPrinter"));
  TerminalPage* terminal = openTerminal(storeWithPrinters());
  ASSERT_NE(terminal, nullptr);

  EXPECT_EQ(byName<QLabel>(terminal, "TerminalPageBranch")->text(), QStringLiteral("Demo Noodle House"));
  EXPECT_EQ(byName<QLabel>(terminal, "TerminalPageTerminalName")->text(), QStringLiteral("Hand 3"));
  EXPECT_EQ(terminal->findChild<QWidget*>("TerminalPageDeviceIp"), nullptr) << "not a PAX device";

  // The hosts of this device's subnet that answer are listed as they answer.
  auto* servers = byName<QComboBox>(terminal, "TerminalPageServer");
  ASSERT_TRUE(waitFor([&] { return servers->count() == 2; }, 8000)) << labels(servers).join(",").toStdString();
  QStringList found = labels(servers);
  found.sort();
  EXPECT_EQ(found, (QStringList{"127.0.0.20", "127.0.0.7"}));
  EXPECT_EQ(servers->placeholderText(), storedServer);
  EXPECT_EQ(LocalStorage::serverIp(), storedServer) << "nothing stored before a choice";
  chooseBy(servers, "127.0.0.7");
  EXPECT_EQ(LocalStorage::serverIp(), QStringLiteral("127.0.0.7"));

  // Local printing hides the printer's row; choosing IP printing shows it and stores the type.
  auto* type = byName<QComboBox>(terminal, "TerminalPagePrinterType");
  QPointer<QWidget> printerRow = terminal->findChild<QWidget*>("TerminalPagePrinterRow");
  ASSERT_NE(printerRow, nullptr);
  EXPECT_EQ(type->currentText(), QStringLiteral("Local Printer"));
  EXPECT_FALSE(printerRow->isVisible());
  chooseBy(type, "IP Printer");
  EXPECT_EQ(LocalStorage::printerType(), QStringLiteral("ipPrinter"));
  EXPECT_TRUE(printerRow->isVisible());
  EXPECT_EQ(printerRow, terminal->findChild<QWidget*>("TerminalPagePrinterRow")) << "the rest of the page is not rebuilt";

  // The store's sales-receipt printers, in the store's order.
  auto* printers = byName<QComboBox>(terminal, "TerminalPagePrinter");
  ASSERT_TRUE(waitFor([&] { return printers->count() == 2; }));
  EXPECT_EQ(labels(printers), (QStringList{"Front Counter", "Bar"}));
  EXPECT_EQ(printers->currentIndex(), -1) << "no printer stored";
  chooseBy(printers, "Bar");
  EXPECT_EQ(LocalStorage::printerId(), QStringLiteral("p-bar"));
  EXPECT_EQ(labels(printers), (QStringList{"Front Counter", "Bar"}));
  screenshot(window.get(), "handheld_terminal");

  // A later scan of the same opening lists each host once.
  ASSERT_TRUE(waitFor([&] { return !terminal->isScanning(); }, 8000));
  chooseBy(servers, "127.0.0.20");
  ASSERT_TRUE(waitFor([&] { return !terminal->isScanning(); }, 8000));
  EXPECT_EQ(servers->count(), 2);
  EXPECT_EQ(LocalStorage::serverIp(), QStringLiteral("127.0.0.20"));

  tap(terminal, "HandposHeaderBarBack");
  EXPECT_TRUE(waitForPage("/main"));
}

TEST_F(HandheldTerminalPageTest, NoServerFoundOrNoNetworkLeavesTheListEmptyAndThePageUsable) {
  const struct {
    const char* what;
    QList<NetworkInterfaceInfo> interfaces;
  } rows[] = {
      {"nobody listening", {{"wlan-test", {"127.0.0.1"}}}},
      {"no interface", {}},
      {"a link-local address only", {{"wlan-test", {"169.254.3.4"}}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    window.reset();
    LoopbackListeners free({9});  // a port nobody else listens on; the listener goes at once
    const quint16 port = free.port;
    free.servers.clear();
    StoreServerDiscovery::setPort(port);
    network(row.interfaces);
    TerminalPage* terminal = openTerminal();
    ASSERT_NE(terminal, nullptr);
    auto* servers = byName<QComboBox>(terminal, "TerminalPageServer");
    ASSERT_TRUE(waitFor([&] { return !terminal->isScanning(); }, 8000));
    EXPECT_EQ(servers->count(), 0);
    EXPECT_EQ(servers->placeholderText(), storedServer) << "the stored server is shown";
    EXPECT_EQ(LocalStorage::serverIp(), storedServer);
    // The rest still works.
    chooseBy(byName<QComboBox>(terminal, "TerminalPagePrinterType"), "IP Printer");
    EXPECT_EQ(LocalStorage::printerType(), QStringLiteral("ipPrinter"));
    ASSERT_TRUE(LocalStorage::setPrinterType("localPrinter"));
  }
}

TEST_F(HandheldTerminalPageTest, OnlySalesReceiptPrintersAreListedOncePerOpening) {
  const struct {
    const char* what;
    std::shared_ptr<Data> data;
    QStringList ids;
  } rows[] = {
      {"mixed store", storeWithPrinters(), {"p-front", "p-bar"}},
      {"kitchen printers only",
       [] {
         auto d = storeWithPrinters();
         d->printers = {printer("k1", "Kitchen", QStringLiteral("vr-kitchen"))};
         return d;
       }(),
       {}},
      {"no printers", std::make_shared<Data>(), {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    QStringList ids;
    for (const auto& [id, name] : TerminalPage::salesReceiptPrinters(*row.data)) ids << id;
    EXPECT_EQ(ids, row.ids);
  }

  // Within one opening the store's printers are listed once; opening the page again lists them
  // as the store has them now.
  ASSERT_TRUE(LocalStorage::setPrinterType("ipPrinter"));
  TerminalPage* terminal = openTerminal(storeWithPrinters());
  ASSERT_NE(terminal, nullptr);
  auto* printers = byName<QComboBox>(terminal, "TerminalPagePrinter");
  EXPECT_EQ(labels(printers), (QStringList{"Front Counter", "Bar"}));
  auto fewer = storeWithPrinters();
  fewer->printers.removeLast();
  DataService::setStoreData(fewer);
  chooseBy(printers, "Front Counter");
  EXPECT_EQ(labels(printers), (QStringList{"Front Counter", "Bar"}));
  nav()->pop();
  ASSERT_TRUE(waitForPage("/main"));
  tap(page<handpos::HomePage>(), "HandposHeaderBarSetting");
  ASSERT_TRUE(waitForPage("/terminal"));
  terminal = page<TerminalPage>();
  EXPECT_EQ(labels(byName<QComboBox>(terminal, "TerminalPagePrinter")), (QStringList{"Front Counter"}));
  EXPECT_EQ(byName<QComboBox>(terminal, "TerminalPagePrinter")->currentText(), QStringLiteral("Front Counter"));
}

TEST_F(HandheldTerminalPageTest, TheTypeAndDeviceSectionsFollowTheStoredPreferences) {
  const struct {
    const char* what;
    const char* type;
    const char* brand;
    const char* shownType;
    bool printerRow;
    bool deviceSection;
  } rows[] = {
      {"empty type: IP shown, no printer row", "", "", "IP Printer", false, false},
      {"local printer", "localPrinter", "sunmi", "Local Printer", false, false},
      {"IP printer on a PAX device", "ipPrinter", "pax", "IP Printer", true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    window.reset();
    ASSERT_TRUE(LocalStorage::setPrinterType(row.type));
    ASSERT_TRUE(LocalStorage::setDeviceBrand(row.brand));
    ASSERT_TRUE(LocalStorage::setDeviceIP("10.1.2.3"));
    TerminalPage* terminal = openTerminal();
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(byName<QComboBox>(terminal, "TerminalPagePrinterType")->currentText(), row.shownType);
    EXPECT_EQ(terminal->findChild<QWidget*>("TerminalPagePrinterRow")->isVisible(), row.printerRow);
    auto* header = terminal->findChild<QLabel*>("TerminalPageDeviceIpHeader");
    EXPECT_EQ(header != nullptr, row.deviceSection);
    if (header) {
      EXPECT_EQ(header->text(), QStringLiteral("Device IP: 10.1.2.3"));
      // "Set Static IP" reads the Wi-Fi address and the gateway a static setting starts from.
      auto source = std::make_shared<FixedNetworkInfoSource>(QList<NetworkInterfaceInfo>{}, "10.1.2.3", "10.1.2.1");
      NetworkInfoSource::install(source);
      auto* setStatic = byName<QPushButton>(terminal, "TerminalPageSetStaticIp");
      QTest::mouseClick(setStatic, Qt::LeftButton);
      EXPECT_EQ(source->asked.address, 1);
      EXPECT_EQ(source->asked.gateway, 1);
      EXPECT_EQ(topPath(), "/terminal");
      screenshot(window.get(), "handheld_terminal_pax");
    }
  }
}

// The card terminal as a person sets it here: its type, and for a terminal on the network its
// address, stored in the payment section of the terminal's settings (checked before it is
// stored); on a PAX device its own reader is the PAX terminal and no address is asked.
TEST_F(HandheldTerminalPageTest, TheCardTerminalsTypeAndAddressAreStoredAsChosen) {
  TerminalPage* terminal = openTerminal();
  ASSERT_NE(terminal, nullptr);
  auto* type = byName<QComboBox>(terminal, "TerminalPageCardTerminalType");
  EXPECT_EQ(labels(type), (QStringList{"None", "Pax", "Dejavoo"}));
  QPointer<QWidget> addressRow = terminal->findChild<QWidget*>("TerminalPageCardTerminalIpRow");
  ASSERT_NE(addressRow, nullptr);
  EXPECT_FALSE(addressRow->isVisible()) << "no terminal stored: no address asked";

  chooseBy(type, "Pax");
  ASSERT_TRUE(waitFor([] { return LocalStorage::posTerminalSetting() && LocalStorage::posTerminalSetting()->paymentSetting.terminalType == "pax"; }));
  EXPECT_TRUE(addressRow->isVisible()) << "a PAX terminal on the network: its address";
  auto* field = byName<QLineEdit>(terminal, "TerminalPageCardTerminalIp");
  field->setFocus();
  QTest::keyClicks(field, "127.0.0.300");
  auto* address = qobject_cast<AddressField*>(field->parentWidget());
  ASSERT_NE(address, nullptr);
  EXPECT_FALSE(address->commit()) << "not an address";
  EXPECT_FALSE(LocalStorage::posTerminalSetting()->paymentSetting.ipAddress.value_or("").startsWith("127.0.0.300"));
  field->clear();
  QTest::keyClicks(field, " 127.0.0.110 ");
  EXPECT_TRUE(address->commit());
  ASSERT_TRUE(waitFor([] { return LocalStorage::posTerminalSetting()->paymentSetting.ipAddress == "127.0.0.110"; }));
  EXPECT_EQ(LocalStorage::posTerminalSetting()->paymentSetting.terminalType, "pax");
  EXPECT_EQ(LocalStorage::serverIp(), storedServer) << "the server address stays";
  screenshot(window.get(), "handheld_terminal_card");

  chooseBy(type, "None");
  EXPECT_FALSE(addressRow->isVisible());

  // On a PAX device: its own reader.
  window.reset();
  auto reader = std::make_shared<FakeDeviceChannel>(Paxpay::channelName);
  DeviceChannel::install(reader);
  terminal = openTerminal();
  ASSERT_NE(terminal, nullptr);
  chooseBy(byName<QComboBox>(terminal, "TerminalPageCardTerminalType"), "Pax");
  EXPECT_FALSE(terminal->findChild<QWidget*>("TerminalPageCardTerminalIpRow")->isVisible());
  window.reset();
  DeviceChannel::uninstall(Paxpay::channelName);
}

}  // namespace
