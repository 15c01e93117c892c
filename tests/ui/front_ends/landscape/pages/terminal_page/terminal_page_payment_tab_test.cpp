/*
 * Drives the Payment tab through its widgets and compares two records: the held setting, which
 * edits change, and the stored one, which stays as it was before Save. A test opens the home page,
 * then the terminal page at tab 3, picks a terminal type and looks at the panel that the type
 * brings up. A second fixture adds a fake reader bridge over HTTP and a fake "magtek" device
 * channel, so that searching for readers and connecting to one can be answered separately. The
 * last test runs against a fake PAX terminal and follows its certificate pin.
 */
#include "ui/front_ends/landscape/pages/terminal_page/payment_setting/terminal_page_payment_setting.h"

#include "platform/fake_device_channel.h"
#include "services/payment_terminal/pax_api.h"
#include "services/payment_terminal/pax_certificate_pins.h"
#include "support/fake_magtek_bridge.h"
#include "support/fake_pax_terminal.h"
#include "terminal_page_test_support.h"
#include "ui/front_ends/landscape/pages/terminal_page/payment_setting/terminal_page_payment_setting_magtek.h"
#include "ui/shared_widgets/magtek_connect_state.h"

using namespace landscape;

namespace {

class TerminalPagePaymentTabTest : public TerminalPageTest {
 protected:
  // Needs the home page open first. The result is null when the terminal page does not open or
  // holds no payment widget, so callers assert on it before use.
  TerminalPagePaymentSetting* openPaymentTab() {
    if (!openTerminalPage()) return nullptr;
    showTab(3);
    return terminalPage()->findChild<TerminalPagePaymentSetting*>();
  }
  // The index of a terminal type in the drop-down.
  static int typeIndex(const QString& type) { return int(TerminalPagePaymentSetting::terminalTypes().indexOf(type)); }
  // Picks by position, so the type must be in terminalTypes(): for an unknown name indexOf gives
  // -1, which is no entry. The short settle lets the tab swap its panel before the test asks for
  // it, and pointers to the former panel should not be kept across this call.
  void chooseType(const QString& type) {
    pick("PaymentTerminalType", typeIndex(type));
    settle(30);
  }
  // The record being edited, read afresh from the settings state at each call. Compare it with
  // stored() to tell an edit from a saved value.
  const PosTerminalPaymentSetting& held() const { return settings()->state().paymentSetting; }
};

TEST_F(TerminalPagePaymentTabTest, EachTypeShowsItsPanelAndTheTypesShareTheirFields) {
  ASSERT_TRUE(openHome());
  TerminalPagePaymentSetting* tab = openPaymentTab();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->typeDropdown()->shownText(), "None");
  EXPECT_EQ(tab->panel(), nullptr);

  chooseType("pax");
  ASSERT_NE(tab->panel(), nullptr);
  EXPECT_EQ(tab->panel()->objectName(), "TerminalPagePaymentSettingPax");
  EXPECT_EQ(tab->typeDropdown()->shownText(), "Pax");
  EXPECT_EQ(tab->panel()->status(), nullptr) << "no status row without an address";
  // No advance() follows on purpose. A text row reports one second after its last keystroke, so
  // this address is still waiting when the next type is chosen.
  type(tab->panel()->ipInput()->field(), "127.0.0.61");
  // Chosen again less than a second after typing: the address still belongs to the setting.
  chooseType("dejavoo");
  EXPECT_EQ(held().terminalType, "dejavoo");
  EXPECT_EQ(held().ipAddress, "127.0.0.61");
  ASSERT_NE(tab->panel(), nullptr);
  EXPECT_EQ(tab->panel()->objectName(), "TerminalPagePaymentSettingDejavoo");
  EXPECT_EQ(tab->panel()->ipInput()->field()->text(), "127.0.0.61");
  // The status row is there from the start on this panel, because the address carried over from
  // the Pax panel. The Pax panel had none when it opened with an empty address.
  ASSERT_NE(tab->panel()->status(), nullptr);
  EXPECT_EQ(tab->panel()->status()->ip(), "127.0.0.61");
  // Sets the signature flag under Dejavoo. It is checked again at the end of the test, after five
  // more changes of type, to show that switching types does not reset it.
  QTest::mouseClick(tab->panel()->signatureSwitch()->toggle(), Qt::LeftButton);
  settle(30);
  EXPECT_TRUE(held().requestSignature);
  screenshot(window.get(), "terminal_page_payment_tab_dejavoo");

  chooseType("cardconnect");
  type(tab->panel()->serialInput()->field(), "HSN-9");
  // Lets the full one-second wait of the text row run out, so the serial number reaches the held
  // setting by the ordinary way and not through a change of type.
  advance(1000);
  EXPECT_EQ(held().hardwareSerialNumber, "HSN-9");
  chooseType("spin");
  EXPECT_EQ(tab->panel()->serialInput()->title(), "TPN");
  EXPECT_EQ(tab->panel()->serialInput()->field()->text(), "HSN-9") << "the TPN is the same field";
  EXPECT_EQ(tab->panel()->tipSwitch(), nullptr);

  // These two types have neither the common panel nor the Magtek one, so both getters must give
  // null after a type that did have a panel.
  for (const char* bare : {"none", "local"}) {
    SCOPED_TRACE(bare);
    chooseType(bare);
    EXPECT_EQ(tab->panel(), nullptr);
    EXPECT_EQ(tab->magtekPanel(), nullptr);
  }
  chooseType("codepay");
  ASSERT_NE(tab->panel()->modeDropdown(), nullptr);
  // Entry 2 is "On Terminal". The CodePay mode is kept in magtekSetting, the same field the Magtek
  // panel's mode uses, which is why a mode chosen here can turn up there without a matching entry.
  pick("PaymentTipAndSignatureSetting", 2);
  EXPECT_EQ(held().magtekSetting, "On Terminal");
  EXPECT_EQ(held().requestSignature, true) << "what the other types set stays";
  EXPECT_EQ(stored().paymentSetting.terminalType, "none") << "nothing stored before Save";
}

// Named for the lock of the bridge's fixed port.
class MagtekBridgePortTerminalPageTest : public TerminalPagePaymentTabTest {
 protected:
  // The base fixture is set up first and the bridge and channel are added to it. The channel gets
  // its answer function before it is installed, so no call can reach it without one.
  void SetUp() override {
    TerminalPagePaymentTabTest::SetUp();
    bridge = std::make_unique<FakeMagtekBridge>();
    channel = std::make_shared<FakeDeviceChannel>(QStringLiteral("magtek"));
    channel->answer = [this](const FakeDeviceChannel::Call& call) -> Json {
      if (call.method == "connect") {
        // Samples the storage at the moment the connect call arrives; looking after the call could
        // not tell what was stored while it ran.
        connectedWhileStored = LocalStorage::magtekDevice().has_value();
        return connectAnswer;
      }
      if (call.method == "disconnect") return true;
      return nullptr;
    };
    DeviceChannel::install(channel);
  }
  // Undoes SetUp in reverse: the channel is taken out by its name and the bridge is destroyed
  // while the base fixture is still up.
  void TearDown() override {
    DeviceChannel::uninstall(QStringLiteral("magtek"));
    bridge.reset();
    TerminalPagePaymentTabTest::TearDown();
  }
  std::unique_ptr<FakeMagtekBridge> bridge;
  std::shared_ptr<FakeDeviceChannel> channel;
  // Read at each connect call, so a test can change the outcome between two picks without
  // installing the channel again.
  Json connectAnswer = true;
  bool connectedWhileStored = false;
};

TEST_F(MagtekBridgePortTerminalPageTest, TheBridgesReadersArePickedStoredAtOnceConnectedAndRemoved) {
  // The order of this array is the order of the drop-down: entry 0 is Reader A and entry 1 is
  // Reader B. The stored reader is the second one, so showing it cannot be a mere default to the
  // first entry.
  bridge->reply("GET", "/device", FakeReply::json(Json::array({"Reader A", "Reader B"})));
  ASSERT_TRUE(LocalStorage::setMagtekDevice(Json{{"name", "Reader B"}, {"macAddress", ""}}));
  ASSERT_TRUE(openHome());
  TerminalPagePaymentSetting* tab = openPaymentTab();
  ASSERT_NE(tab, nullptr);
  chooseType("magtek");
  TerminalPagePaymentSettingMagtek* panel = tab->magtekPanel();
  ASSERT_NE(panel, nullptr);
  // The search runs asynchronously after the type is chosen. The drop-down is read once the search
  // has ended and the panel has had time to redraw.
  ASSERT_TRUE(waitFor([&] { return !panel->isSearching(); }));
  settle(30);
  ASSERT_NE(panel->deviceDropdown(), nullptr);
  EXPECT_EQ(panel->deviceDropdown()->shownText(), "Reader B") << "the stored reader the bridge lists";
  EXPECT_EQ(panel->modeDropdown()->options().items, (QList<QVariant>{QString("None"), QString("Current Screen")}));

  // A reader that fails to connect stays stored and chosen, without a dialog.
  connectAnswer = false;
  pick("MagtekDevice", 0);
  settle(50);
  EXPECT_TRUE(connectedWhileStored) << "stored before the connection is tried";
  EXPECT_EQ(LocalStorage::magtekDevice()->value("name", ""), "Reader A");
  EXPECT_EQ(dialogOf<MagtekConnectState>(), nullptr);
  EXPECT_FALSE(panel->isConnected());

  connectAnswer = true;
  pick("MagtekDevice", 1);
  settle(50);
  EXPECT_NE(dialogOf<MagtekConnectState>(), nullptr);
  EXPECT_TRUE(panel->isConnected());
  // Closes the connection dialog left by the successful pick, so that the click on the remove
  // button lands on the page.
  nav()->pop();
  settle(30);
  ASSERT_NE(panel->removeButton(), nullptr);
  screenshot(window.get(), "terminal_page_payment_tab_magtek");
  QTest::mouseClick(panel->removeButton(), Qt::LeftButton);
  settle(50);
  EXPECT_FALSE(panel->isConnected());
  EXPECT_FALSE(panel->selected().has_value());
  // A removed reader may read back as no value or as a JSON null. Both count as nothing stored.
  const std::optional<Json> after = LocalStorage::magtekDevice();
  EXPECT_TRUE(!after || after->is_null()) << "nothing stored";
}

TEST_F(MagtekBridgePortTerminalPageTest, ABridgeThatDoesNotAnswerLeavesAnEmptyList) {
  bridge->reply("GET", "/device", FakeReply::text("down", 503));
  ASSERT_TRUE(openHome());
  TerminalPagePaymentSetting* tab = openPaymentTab();
  ASSERT_NE(tab, nullptr);
  // Sets type and mode together through the state instead of by taps. "On Terminal" is not among
  // the modes the Magtek panel offers, "None" and "Current Screen", so the drop-down has to cope
  // with a value it cannot show.
  settings()->setPaymentSetting(PosTerminalPaymentSetting{.terminalType = "magtek", .magtekSetting = "On Terminal"});
  settle(50);
  TerminalPagePaymentSettingMagtek* panel = tab->magtekPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(waitFor([&] { return !panel->isSearching(); }));
  settle(30);
  EXPECT_TRUE(panel->devices().isEmpty());
  EXPECT_TRUE(panel->deviceDropdown()->options().items.isEmpty());
  EXPECT_EQ(panel->modeDropdown()->selectedIndex(), std::nullopt) << "a CodePay mode has no choice here";
}

}  // namespace

// A PAX terminal swapped at the same address: the manager renews its pin on the Payment tab and
// reads the new certificate's fingerprint, and sales reach the new terminal again.
TEST_F(TerminalPagePaymentTabTest, AManagerRenewsThePinOfAReplacedPaxTerminal) {
  FakePaxTerminal pax;
  ASSERT_TRUE(openHome());
  signInManager();
  TerminalPagePaymentSetting* tab = openPaymentTab();
  ASSERT_NE(tab, nullptr);
  chooseType("pax");
  type(tab->panel()->ipInput()->field(), pax.host());
  advance(1000);
  ASSERT_EQ(held().ipAddress, pax.host());
  // The terminal first seen: its certificate pinned.
  ASSERT_TRUE(HttpTestBase::run(PaxApi::reach(pax.host())));
  // Taken before the certificate changes, so that the renewed pin can be compared with the one it
  // replaces.
  const std::optional<QString> old = PaxCertificatePins::pinOf(pax.host());
  ASSERT_TRUE(old.has_value());
  pax.useNewCertificate();

  tap(terminalPage(), "PaymentRenewPaxPinButton");
  // Renewing involves an exchange with the terminal, hence the longer limit of 8000 for the alert
  // to appear.
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }, 8000)) << "said nothing";
  EXPECT_EQ(alert()->objectName(), "InfoAlert");
  // Spaces are removed before the search, so a fingerprint shown in groups still matches: "AB CD"
  // is compared as "ABCD".
  EXPECT_TRUE(QString(alert()->message()).remove(u' ').contains(pax.fingerprint())) << alert()->message().toStdString();
  EXPECT_EQ(PaxCertificatePins::pinOf(pax.host()), pax.fingerprint());
  EXPECT_NE(PaxCertificatePins::pinOf(pax.host()), old);
  screenshot(window.get(), "terminal_page_payment_tab_pax_pin_renewed");
}
