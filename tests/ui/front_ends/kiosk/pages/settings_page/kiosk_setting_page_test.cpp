// The kiosk's staff settings by taps, reached through the settings access code of the home page,
// against the fake store server: the tabs, leaving, the store-server scan on loopback with the
// interface list injected, the switches, "Set Terminal", the payment, printer and about tabs, and
// every value read back after the page is made again.
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_setting_page.h"

#include "ui/front_ends/kiosk/kiosk_store_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>

#include "platform/fake_device_channel.h"
#include "services/magtek_service/magtek_service.h"
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_payment_view.h"
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_printer_view.h"
#include "ui/front_ends/kiosk/pages/settings_page/kiosk_terminal_view.h"
#include "ui/shared_widgets/magtek_connect_state.h"
#include "ui/shared_widgets/magtek_reader_row.h"
#include "ui/shared_widgets/passcode_widget.h"
#include "ui/shared_widgets/settings_controls.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/toggle_switch.h"
#include "utils/async/fake_clock.h"
#include "support/recorded_alerts.h"
#include "support/run_task.h"

namespace {

// Listeners on several 127.0.0.x addresses, all on one free port.
struct Listeners {
  // Owned here, so the sockets stay open as long as the Listeners object lives and close with it.
  std::vector<std::unique_ptr<QTcpServer>> servers;
  quint16 port = 0;
  // Tries up to twenty times to get one port free on each of the hosts. A constructor can't report
  // failure, so the caller has to compare servers.size() with the number of hosts before using
  // port.
  explicit Listeners(const QList<int>& hosts) {
    for (int attempt = 0; attempt < 20 && servers.size() != size_t(hosts.size()); ++attempt) {
      // A half-finished attempt is dropped whole: destroying its servers releases their port, and
      // port 0 makes the next attempt start from a newly chosen one.
      servers.clear();
      port = 0;
      for (int host : hosts) {
        auto server = std::make_unique<QTcpServer>();
        // The first host listens on port 0, which lets the system choose, and the later hosts must
        // then get that same number. If one of them finds it taken, the break leaves the list
        // short and the outer loop starts over.
        if (!server->listen(QHostAddress(QString("127.0.0.%1").arg(host)), port)) break;
        port = server->serverPort();
        servers.push_back(std::move(server));
      }
    }
  }
};

// The texts in the order the box shows them, so a caller that doesn't care about order has to
// sort.
QStringList _entries(QComboBox* box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i) out << box->itemText(i);
  return out;
}

// Adds to the store fixture what the settings page reaches outside itself: the scan's port, the
// exit function and the card reader's channel. All three are set program-wide, so TearDown has to
// undo each one or it would leak into the next test.
class KioskSettingPageTest : public KioskStoreTest {
 protected:
  void SetUp() override {
    KioskStoreTest::SetUp();
    // Nothing answers the scan unless a test listens: the scan's port is one nobody uses.
    StoreServerDiscovery::setPort(1);
    // Leaving the program is only recorded here; the real exit would end the test run.
    ExitWarningView::setExitFunction([this](int code) { exits << code; });
    // The test keeps its own pointer to the installed channel, so it can set the answers and look
    // at the calls the service made.
    reader = std::make_shared<FakeDeviceChannel>(MagtekService::kChannel);
    DeviceChannel::install(reader);
  }
  void TearDown() override {
    DeviceChannel::uninstall(MagtekService::kChannel);
    // The installed function captures this fixture, so it must be gone before the fixture is
    // destroyed.
    ExitWarningView::setExitFunction(nullptr);
    StoreServerDiscovery::setPort(0);
    KioskStoreTest::TearDown();
  }
  // The kiosk at home, then the settings through the gear and the access code.
  void openSettings(QSize size = {540, 960}) {
    // Only the first opening makes the window, so the size has no effect when the settings are
    // opened again in the same test.
    if (!kiosk) openAtHome(size);
    tap(window.get(), "KioskHomePageSettings");
    PasscodeWidget* pad = nullptr;
    ASSERT_TRUE(waitFor([&] { return (pad = shown<PasscodeWidget>("KioskSettingsPasscode")) != nullptr; }));
    // Enters the default code, so the settings open only while that is the stored one. A test that
    // changes the code has to put it back.
    for (const QChar digit : QString(kiosk::KioskSettingsAccess::kDefaultCode)) pad->pressDigit(QString(digit));
    // Entering runs as a task of its own; the wait below keeps the event loop going until the page
    // has appeared.
    spawn(pad->enter(), pad);
    ASSERT_TRUE(waitFor([&] { return settings() != nullptr; }));
    QCoreApplication::processEvents();
  }
  // Closes the settings (as the home page's dialog) and opens them again: every view is made anew.
  void reopenSettings() {
    nav()->pop();
    // Without this wait openSettings could find the page that is still closing and return with the
    // old views.
    ASSERT_TRUE(waitFor([&] { return settings() == nullptr; }));
    settle(50);
    openSettings();
  }
  // Looked up anew at each call and null while the page isn't shown, so it also serves as the test
  // for open or closed. Don't keep the pointer across reopenSettings.
  kiosk::KioskSettingPage* settings() const { return shown<kiosk::KioskSettingPage>("KioskSettingPage"); }
  void tapTab(const QString& title) {
    // The tab's object name ends in its title: "Payment" gives KioskSettingTabPayment.
    tapShown(QStringLiteral("KioskSettingTab") + title);
    QCoreApplication::processEvents();
  }
  template <class T>
  T* inView(const QString& name) const {
    // Null when the page is closed, has no view, or the view has no child of that name and type.
    // findChild also returns hidden children, so a result doesn't mean the row can be seen; tests
    // ask isHidden for that.
    return settings() && settings()->currentView() ? settings()->currentView()->findChild<T*>(name) : nullptr;
  }
  // Chooses an entry as a user would. An unknown text fails the test, but the assertion returns
  // only from this helper and the test body goes on.
  void pick(QComboBox* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex alone doesn't emit activated, which Qt keeps for a choice made by the user,
    // so the signal is sent by hand.
    emit box->activated(index);
    QCoreApplication::processEvents();
  }
  // Replaces the field's text with real key events, so the field reports edits just as it does for
  // a user. An empty text leaves the field cleared.
  void type(QLineEdit* field, const QString& text) {
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
  }
  // The codes passed to the exit function, in order; empty as long as nothing has asked to leave.
  QList<int> exits;
  std::shared_ptr<FakeDeviceChannel> reader;
};

TEST_F(KioskSettingPageTest, TheTabsFollowTheDeviceBrandAndEachShowsItsView) {
  struct Case {
    const char* brand;
    QStringList tabs;
  };
  const Case cases[] = {
      {"", {"Terminal", "Printers", "Payment", "About"}},
      {"pax", {"Terminal", "Printers", "Payment", "About"}},
      {"sunmi", {"Terminal", "Payment", "About"}},
  };
  // The first round opens the kiosk and the later ones only remake the page, so each brand is
  // stored before the page that has to follow it is built.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.brand);
    ASSERT_TRUE(LocalStorage::setDeviceBrand(QString::fromLatin1(c.brand)));
    if (settings()) reopenSettings();
    else openSettings();
    ASSERT_NE(settings(), nullptr);
    EXPECT_EQ(settings()->tabs(), c.tabs);
    EXPECT_EQ(settings()->selectedTab(), 0);
    EXPECT_NE(inView<QWidget>("KioskSettingServerIpRow"), nullptr) << "the terminal view first";
    EXPECT_EQ(find<QLabel>("KioskSettingTitle")->text(), "System Settings (Demo Noodle House)");
    // Compared as two truth values, so a Printers tab shown for "sunmi" fails just as a missing
    // one does for "pax".
    EXPECT_EQ(shown<QWidget>("KioskSettingTabPrinters") != nullptr, c.tabs.contains("Printers"));
    tapTab("Payment");
    EXPECT_NE(qobject_cast<kiosk::PaymentView*>(settings()->currentView()), nullptr);
    // The index follows the tabs of the brand: Payment is 2 with four tabs, but 1 for "sunmi",
    // where Printers is left out.
    EXPECT_EQ(settings()->selectedTab(), c.tabs.indexOf("Payment"));
  }
}

TEST_F(KioskSettingPageTest, ScreenshotsOfEachTab) {
  // With the local server on, the server address row is visible in the first picture.
  ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
  openSettings({1080, 1920});
  screenshot(window.get(), "kiosk_settings_terminal");
  tapTab("Printers");
  screenshot(window.get(), "kiosk_settings_printers");
  tapTab("Payment");
  // This type shows both the address row and the serial number row, so the picture covers more of
  // the tab than the others would.
  pick(inView<QComboBox>("KioskSettingTerminalType"), "Adyen Terminal");
  screenshot(window.get(), "kiosk_settings_payment");
  tapTab("About");
  screenshot(window.get(), "kiosk_settings_about");
}

TEST_F(KioskSettingPageTest, TheBackControlGoesToTheStartAndTheExitAsksFirstWhileNothingElseClosesThePage) {
  openSettings();
  // The system back and a tap on the shade leave the page open.
  EXPECT_FALSE(nav()->maybePop());
  // A point in the window's corner, outside the page, where only the shade is hit.
  QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(3, 3));
  settle(50);
  EXPECT_NE(settings(), nullptr);

  tapShown("KioskSettingExit");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("ExitWarningView") != nullptr; }));
  tapShown("ExitWarningCancel");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("ExitWarningView") == nullptr; }));
  // Cancelling must not have called the exit function; the second round below then has to add
  // exactly one code.
  EXPECT_TRUE(exits.isEmpty());
  EXPECT_NE(settings(), nullptr);
  tapShown("KioskSettingExit");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("ExitWarningView") != nullptr; }));
  tapShown("ExitWarningExit");
  EXPECT_EQ(exits, QList<int>{0});
  // The recorded exit returns instead of ending the program, so the warning is still on top and
  // has to be closed before the page's back control can be tapped.
  nav()->pop();

  tapShown("KioskSettingBack");
  ASSERT_TRUE(waitFor([&] { return settings() == nullptr; }));
  // Only the home route is left, so neither the page nor a warning remains above it.
  EXPECT_EQ(nav()->stack().size(), 1);
  EXPECT_TRUE(waitFor([&] { return path() == "/" || path() == "/home"; }));
}

TEST_F(KioskSettingPageTest, TheScanOffersTheHostsThatAnswerOnlyOnceEveryProbeHasEndedAndAPickIsStored) {
  // The stored address is the fake store server's, a loopback address it chose for itself: the
  // two hosts that answer are others, or the scan would find the stored one too.
  const QString before = LocalStorage::serverIp();
  QList<int> hosts;
  for (const int host : {20, 7, 21, 8})
    if (QStringLiteral("127.0.0.%1").arg(host) != before && hosts.size() < 2) hosts << host;
  const QString first = QStringLiteral("127.0.0.%1").arg(hosts[0]);
  const QString second = QStringLiteral("127.0.0.%1").arg(hosts[1]);
  Listeners listeners(hosts);
  // Fails here if no common port was found; the scan below would otherwise look for hosts that
  // don't listen.
  ASSERT_EQ(listeners.servers.size(), 2u);
  // Has to be set before the settings open, because the terminal view starts its scan when it is
  // made.
  StoreServerDiscovery::setPort(listeners.port);
  ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
  // The program has read its terminal settings (with the server address of the time) before.
  ASSERT_EQ(PosTerminalSettings::read()->state().serverSetting.localServer, before);
  openSettings();
  auto* view = qobject_cast<kiosk::TerminalView*>(settings()->currentView());
  ASSERT_NE(view, nullptr);
  QComboBox* box = inView<QComboBox>("KioskSettingServerIp");
  ASSERT_NE(box, nullptr);
  // Until the scan has ended the list is the stored address, shown as chosen.
  if (view->isScanning()) {
    // Checked only while the scan runs: on loopback it may already be over by the time the test
    // gets here.
    EXPECT_EQ(_entries(box), QStringList{before});
    EXPECT_EQ(box->currentText(), before);
  }
  ASSERT_TRUE(waitFor([&] { return !view->isScanning(); }, 8000));
  QStringList found = _entries(box);
  found.sort();
  QStringList answered{first, second};
  answered.sort();
  EXPECT_EQ(found, answered);
  EXPECT_EQ(box->currentIndex(), -1) << "the stored address was not found: nothing is shown as chosen";
  EXPECT_EQ(LocalStorage::serverIp(), before) << "the scan stores nothing";

  pick(box, second);
  EXPECT_EQ(LocalStorage::serverIp(), second);
  // The running program reads the address from this holder, so the pick has to reach it as well as
  // the storage.
  EXPECT_EQ(AppWideProviders::localServerIpHolder()->state(), second);
  // Storing the terminal settings afterwards (a terminal type) keeps the address just picked.
  tapTab("Payment");
  pick(inView<QComboBox>("KioskSettingTerminalType"), "Pax");
  ASSERT_TRUE(waitFor([] { return LocalStorage::posTerminalSetting()->paymentSetting.terminalType == "pax"; }));
  // Leaves time for a late write, which could still put the earlier address back after the type
  // was stored.
  settle(30);
  EXPECT_EQ(LocalStorage::serverIp(), second);
  tapTab("Terminal");

  // Made again, the page starts from the stored address and shows it chosen once found again.
  reopenSettings();
  // The box and the view found earlier went away with the old page, so both are looked up again.
  box = inView<QComboBox>("KioskSettingServerIp");
  ASSERT_NE(box, nullptr);
  auto* again = qobject_cast<kiosk::TerminalView*>(settings()->currentView());
  ASSERT_TRUE(waitFor([&] { return !again->isScanning(); }, 8000));
  EXPECT_EQ(box->currentText(), second);
}

TEST_F(KioskSettingPageTest, WithoutANetworkNoScanRunsAndTheStoredAddressStaysOffered) {
  // An empty interface list stands for a device without a network. It is installed before the page
  // opens, since the view decides about scanning when it is made.
  NetworkInfoSource::install(std::make_shared<FixedNetworkInfoSource>(QList<NetworkInterfaceInfo>{}));
  ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
  const QString stored = LocalStorage::serverIp();
  openSettings();
  auto* view = qobject_cast<kiosk::TerminalView*>(settings()->currentView());
  ASSERT_NE(view, nullptr);
  // Asked without waiting: the scan must not have started at all, and not merely have ended
  // quickly.
  EXPECT_FALSE(view->isScanning());
  EXPECT_EQ(view->addresses(), QStringList{stored});
  EXPECT_EQ(toast(), QString()) << "no message";
  // A picked address that is no IP address is refused, never stored.
  EXPECT_FALSE(view->pickAddress(QStringLiteral("192.168.1.888")));
  EXPECT_EQ(LocalStorage::serverIp(), stored);
  EXPECT_TRUE(waitFor([&] { return toast().contains("is not an IP address"); }));
}

TEST_F(KioskSettingPageTest, TheSettingsCodeChangesOnlyToFourDigitsTypedTwice) {
  // The code is stored outside the fixture's page, and openSettings relies on the default. A
  // destructor restores it even when a failed assertion leaves the test early.
  struct Restore {
    ~Restore() { EXPECT_TRUE(kiosk::KioskSettingsAccess::setCode(kiosk::KioskSettingsAccess::kDefaultCode)); }
  } restore;
  // On the pad's keys: each digit, then Enter (none: the pad is closed beside it).
  const auto enterOnPad = [&](const QString& name, const std::optional<QString>& code) {
    ASSERT_TRUE(waitFor([&] { return shown<PasscodeWidget>(name) != nullptr; })) << name.toStdString();
    if (!code) {
      nav()->pop();
      return;
    }
    // Taps the keys on the screen, unlike openSettings, so the pad's buttons are exercised too.
    for (const QChar digit : *code) tapShown(QStringLiteral("passcodeKey_") + digit);
    tapShown("passcodeEnter");
    ASSERT_TRUE(waitFor([&] { return shown<PasscodeWidget>(name) == nullptr; }));
  };
  // The row that changes the code must stay last. The rows before it expect the default code still
  // in place, and nothing resets it between rows.
  const struct {
    const char* label;
    std::optional<QString> first, again;
    QString said;  // the toast; empty: none
    bool changed;
  } rows[] = {
      {"closed at once", std::nullopt, std::nullopt, QString(), false},
      {"too short", QStringLiteral("12"), std::nullopt, kiosk::TerminalView::kCodeNotFourDigits, false},
      {"the two differ", QStringLiteral("2468"), QStringLiteral("2469"), kiosk::TerminalView::kCodesDiffer, false},
      {"closed at the repeat", QStringLiteral("2468"), std::nullopt, QString(), false},
      {"four digits twice", QStringLiteral("2468"), QStringLiteral("2468"), kiosk::TerminalView::kCodeChanged, true},
  };
  openSettings();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    // Clears what the row before left on screen; otherwise its toast could be taken for this
    // row's, or break a row that expects none.
    LoadingWidget::dismiss();
    tapShown("KioskSettingChangeCode");
    enterOnPad("KioskSettingNewCode", row.first);
    // The second pad opens only after a full first entry. With no entry or with "12" there is
    // nothing to repeat, and waiting for that pad would fail.
    if (row.first && row.first->size() == 4) {
      PasscodeWidget* repeat = nullptr;
      ASSERT_TRUE(waitFor([&] { return (repeat = shown<PasscodeWidget>("KioskSettingRepeatCode")) != nullptr; }));
      ASSERT_NE(repeat->findChild<QLabel*>("passcodeTitle"), nullptr);
      EXPECT_EQ(repeat->findChild<QLabel*>("passcodeTitle")->text(), kiosk::TerminalView::kRepeatCodeTitle);
      enterOnPad("KioskSettingRepeatCode", row.again);
    }
    // Gives an unwanted toast time to appear before a row with an empty text checks that there is
    // none.
    settle(50);
    if (row.said.isEmpty()) EXPECT_TRUE(toast().isEmpty()) << toast().toStdString();
    else EXPECT_TRUE(waitFor([&] { return toast() == row.said; })) << toast().toStdString();
    EXPECT_EQ(kiosk::KioskSettingsAccess::code(), row.changed ? QStringLiteral("2468") : kiosk::KioskSettingsAccess::kDefaultCode);
    ASSERT_NE(settings(), nullptr) << "the settings stay open";
  }
}

TEST_F(KioskSettingPageTest, AShippedKioskOffersNoCardTestMode) {
  ASSERT_FALSE(PaymentService::testModeAllowed());
  openSettings();
  // Shows that the terminal view really is there, so the null results below mean that the rows
  // weren't made and not that the lookup had no view.
  ASSERT_NE(inView<QWidget>("KioskSettingEnableLocalServer"), nullptr);
  EXPECT_EQ(inView<QWidget>("KioskSettingTestModeRow"), nullptr);
  EXPECT_EQ(inView<QWidget>("KioskSettingCreditCardTestMode"), nullptr);
}

TEST_F(KioskSettingPageTest, TheSwitchesAreStoredAtOnceAndTheServerRowFollowsTheLocalServerSwitch) {
  // The test mode's switch as a test program offers it.
  PaymentService::allowTestMode(true);
  // The permission is program-wide. Taking it back in a destructor keeps it from reaching other
  // tests, such as the one that expects no test mode, even after a failed assertion.
  struct Disallow {
    ~Disallow() { PaymentService::allowTestMode(false); }
  } disallow;
  openSettings();
  QWidget* row = inView<QWidget>("KioskSettingServerIpRow");
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->isHidden()) << "the local server is off by default";
  // Remembered so that the end of the test can show that switching on and off never touched the
  // address.
  const QString stored = LocalStorage::serverIp();
  tapShown("KioskSettingEnableLocalServer");
  EXPECT_TRUE(LocalStorage::enableLocalServer());
  EXPECT_FALSE(row->isHidden());
  tapShown("KioskSettingCreditCardTestMode");
  EXPECT_TRUE(LocalStorage::creditCardTestMode());
  // The stored value and the running program's flag are two places, and the switch has to change
  // both without a restart.
  EXPECT_TRUE(AppWideProviders::flag(AppWideProviders::creditCardTestMode)->state());

  reopenSettings();
  EXPECT_TRUE(inView<ToggleSwitch>("KioskSettingEnableLocalServer")->value());
  EXPECT_TRUE(inView<ToggleSwitch>("KioskSettingCreditCardTestMode")->value());
  EXPECT_FALSE(inView<QWidget>("KioskSettingServerIpRow")->isHidden());
  tapShown("KioskSettingEnableLocalServer");
  EXPECT_FALSE(LocalStorage::enableLocalServer());
  EXPECT_TRUE(inView<QWidget>("KioskSettingServerIpRow")->isHidden());
  EXPECT_EQ(LocalStorage::serverIp(), stored) << "the switch leaves the address alone";
}

TEST_F(KioskSettingPageTest, SetTerminalStoresTheNameTheStoreGivesAndARefusalKeepsTheOldName) {
  ASSERT_TRUE(LocalStorage::setTerminalName("Old name"));
  openSettings();
  RecordedAlerts alerts;
  // The answer is good for a single request, which fits the claim that two quick taps make one
  // run.
  server->replyOnce("GET", "/api/data/terminal", FakeReply::text("Kiosk 2"));
  auto* view = qobject_cast<kiosk::TerminalView*>(settings()->currentView());
  ASSERT_NE(view, nullptr);
  tapTwice("KioskSettingSetTerminal");
  ASSERT_TRUE(waitFor([&] { return LocalStorage::terminalName() == "Kiosk 2"; }));
  // The name is stored before the action has finished, so the alerts are read only after it has
  // stopped running.
  ASSERT_TRUE(waitFor([&] { return !view->setTerminalAction()->isRunning(); }));
  EXPECT_EQ(alerts.toasts, QList<QString>{"Set terminal successful"}) << "one run for two taps";
  EXPECT_EQ(alerts.centred, QList<bool>{true});
  EXPECT_TRUE(alerts.failed.isEmpty());

  // The reply has a body as well as status 500: "broken" must not be taken for a name just because
  // text came back.
  server->replyOnce("GET", "/api/data/terminal", FakeReply::text("broken", 500));
  tapShown("KioskSettingSetTerminal");
  ASSERT_TRUE(waitFor([&] { return !alerts.failed.isEmpty(); }));
  ASSERT_TRUE(waitFor([&] { return !view->setTerminalAction()->isRunning(); }));
  EXPECT_EQ(LocalStorage::terminalName(), "Kiosk 2");
  EXPECT_EQ(alerts.toasts.size(), 1) << "a refusal is never shown as success";
}

// Set Terminal says in plain words why the kiosk has no name yet, and names it with the name
// typed on the tab: given to the store server, then read back from it and stored.
TEST_F(KioskSettingPageTest, SetTerminalSaysWhatHappenedAndNamesTheKioskWithTheTypedName) {
  ASSERT_TRUE(LocalStorage::setTerminalName("Old name"));
  openSettings();
  RecordedAlerts alerts;
  auto* view = qobject_cast<kiosk::TerminalView*>(settings()->currentView());
  ASSERT_NE(view, nullptr);
  QLineEdit* name = view->terminalNameField();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "Old name");
  // The store knows the kiosk by this id: it is expected in the alert's text and as computerName
  // in the request.
  const QString device = LocalStorage::deviceId();
  // Set Terminal, then what its failure alert says (dismissed), or "" when none shows.
  const auto press = [&]() -> QString {
    tapShown("KioskSettingSetTerminal");
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(waitFor([&] { return !view->setTerminalAction()->isRunning(); }));
    QString said;
    // The result is ignored on purpose. No alert is a valid outcome, and then the wait runs its
    // full 1.5 seconds and the text stays empty.
    waitFor([&] {
      for (StatusAlertView* alert : window->findChildren<StatusAlertView*>())
        if (alert->isVisible()) {
          said = alert->message();
          // The alert is closed at once, so the next press can't read the message of this one.
          alert->okButton()->click();
        }
      return !said.isEmpty();
    }, 1500);
    settle(100);
    return said;
  };

  server->replyOnce("GET", "/api/data/terminal", FakeReply::text("No terminal of that name", 404));
  EXPECT_EQ(press(), kiosk::TerminalView::kNoName.arg(device));
  server->replyOnce("GET", "/api/data/terminal", FakeReply::dropped());
  EXPECT_EQ(press(), kiosk::TerminalView::kNoAnswer);
  // The field still holds the stored "Old name", so both runs only asked for the name and sent
  // none.
  EXPECT_TRUE(server->requests("PUT", "/v2/data/terminal").isEmpty()) << "the stored name is not sent again";
  EXPECT_EQ(LocalStorage::terminalName(), "Old name");
  EXPECT_TRUE(alerts.toasts.isEmpty());

  name->clear();
  QTest::keyClicks(name, "Front kiosk");
  // A typed name that differs from the stored one makes two requests, first the PUT and then the
  // GET, so an answer is prepared for each.
  server->replyOnce("PUT", "/v2/data/terminal", FakeReply::empty(200));
  server->replyOnce("GET", "/api/data/terminal", FakeReply::text("Front kiosk"));
  EXPECT_EQ(press(), "");
  // Has to be an ASSERT: first() below must not be called on an empty list.
  ASSERT_EQ(server->requests("PUT", "/v2/data/terminal").size(), 1);
  const Json sent = server->requests("PUT", "/v2/data/terminal").first().json();
  EXPECT_EQ(sent["terminalName"], "Front kiosk");
  EXPECT_EQ(sent["computerName"], device.toStdString());
  EXPECT_EQ(LocalStorage::terminalName(), "Front kiosk");
  EXPECT_EQ(alerts.toasts, QList<QString>{"Set terminal successful"});
}

TEST_F(KioskSettingPageTest, TheTerminalTypeShowsItsRowsAndKeepsTheOtherFieldsOfThePaymentSection) {
  openSettings();
  tapTab("Payment");
  QComboBox* typeBox = inView<QComboBox>("KioskSettingTerminalType");
  ASSERT_NE(typeBox, nullptr);
  // The extra parentheses keep the commas inside the braces from being read as further arguments
  // of the macro.
  EXPECT_EQ(_entries(typeBox), (QStringList{"Pax", "Dejavoo", "Adyen Terminal", "Magtek"}));
  EXPECT_EQ(typeBox->currentIndex(), -1) << "\"none\" shows no type";
  struct Case {
    const char* label;
    const char* stored;
    bool address, serial, reader;
  };
  // The Adyen row comes first because the address is typed during its turn; the rows after it then
  // show that changing the type leaves that address in place.
  const Case cases[] = {
      {"Adyen Terminal", "adyenTerminal", true, true, false},
      {"Magtek", "magtek", false, false, true},
      {"Pax", "pax", true, false, false},
      {"Dejavoo", "dejavoo", true, false, false},
  };
  QLineEdit* address = inView<QLineEdit>("KioskSettingTerminalIp");
  ASSERT_NE(address, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    pick(typeBox, c.label);
    // Picking starts the storing, which is not necessarily done when pick returns.
    settle(30);
    EXPECT_EQ(LocalStorage::posTerminalSetting()->paymentSetting.terminalType, c.stored);
    EXPECT_EQ(!inView<QWidget>("KioskSettingTerminalIpRow")->isHidden(), c.address);
    EXPECT_EQ(!inView<QWidget>("KioskSettingsPagePaymentHsn")->isHidden(), c.serial);
    // Looked up anew for each type, since the reader's row may not exist yet. Missing and hidden
    // both count as not shown. The local name covers the fixture's reader inside this loop.
    QWidget* reader = inView<QWidget>("KioskSettingsPagePaymentMagtek");
    EXPECT_EQ(reader != nullptr && !reader->isHidden(), c.reader);
    if (QString::fromLatin1(c.stored) == "adyenTerminal") {
      type(address, "10.0.0.5");
      ASSERT_TRUE(waitFor([] { return LocalStorage::posTerminalSetting()->paymentSetting.ipAddress == QString("10.0.0.5"); }));
    }
    EXPECT_EQ(LocalStorage::posTerminalSetting()->paymentSetting.ipAddress, QString("10.0.0.5")) << "a type keeps the address";
  }
  reopenSettings();
  tapTab("Payment");
  // Dejavoo was the last type picked in the loop, so it is the one that must come back.
  EXPECT_EQ(inView<QComboBox>("KioskSettingTerminalType")->currentText(), "Dejavoo");
  EXPECT_EQ(inView<QLineEdit>("KioskSettingTerminalIp")->text(), "10.0.0.5");
}

TEST_F(KioskSettingPageTest, TypedAddressesAreTrimmedCheckedAndStoredOnceAfterTheyRest) {
  openSettings();
  tapTab("Payment");
  pick(inView<QComboBox>("KioskSettingTerminalType"), "Pax");
  settle(30);
  QLineEdit* field = inView<QLineEdit>("KioskSettingTerminalIp");
  ASSERT_NE(field, nullptr);
  // "(none)" keeps an address that was never stored apart from one stored as empty text, which is
  // what the last case expects.
  auto stored = [] { return LocalStorage::posTerminalSetting()->paymentSetting.ipAddress.value_or("(none)"); };
  struct Case {
    const char* typed;
    const char* stored;  // nullptr: refused, the stored address stays
  };
  const Case cases[] = {
      {"  10.0.0.5 ", "10.0.0.5"},
      {"10.0.0.999", nullptr},
      {"printer.local", nullptr},
      {"10.0.0.5; rm -rf /", nullptr},
      {"192.168.4.30", "192.168.4.30"},
      {"", ""},
  };
  // Installed only after the page is open and the type is stored. From here the field's delay
  // passes only through advance, which makes the limit exact.
  FakeClock clock;
  ScopedClock installed(clock);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const QString before = stored();
    type(field, QString::fromLatin1(c.typed));
    // The text has to rest for 300 in all: at 299 the old value must still be there, and the
    // single step below completes the delay.
    clock.advance(299);
    EXPECT_EQ(stored(), before) << "nothing is stored before the text has rested";
    clock.advance(1);
    QCoreApplication::processEvents();
    // The label may keep old text while hidden, so its text counts as an error only when the label
    // itself isn't hidden.
    const QString error = inView<QLabel>("KioskSettingTerminalIpError")->isHidden() ? QString()
                                                                                     : inView<QLabel>("KioskSettingTerminalIpError")->text();
    if (c.stored) {
      EXPECT_EQ(stored(), QString::fromLatin1(c.stored));
      EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    } else {
      EXPECT_EQ(stored(), before) << "a bad address is never stored";
      EXPECT_TRUE(error.contains("is not an IP address")) << error.toStdString();
    }
    // Storing or refusing an address must not disturb the type, which sits in the same section.
    EXPECT_EQ(LocalStorage::posTerminalSetting()->paymentSetting.terminalType, "pax");
  }
}

TEST_F(KioskSettingPageTest, TheTerminalAddressIsTypedOnTheKiosksOwnNumberPad) {
  openSettings();
  tapTab("Payment");
  pick(inView<QComboBox>("KioskSettingTerminalType"), "Pax");
  settle(30);
  EXPECT_EQ(shown<QWidget>("KioskSettingTerminalIpKeypad"), nullptr) << "no pad before the field is tapped";
  tapShown("KioskSettingTerminalIp");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskSettingTerminalIpKeypad") != nullptr; }))
      << "a kiosk screen has no keyboard of its own: the tap opens the number pad";
  QLineEdit* field = inView<QLineEdit>("KioskSettingTerminalIp");
  ASSERT_NE(field, nullptr);
  // Whatever the field held goes with the pad's backspace, then the address is typed key by key.
  for (int i = int(field->text().size()); i > 0; --i) tapShown("VirtualKeyboardKey-Backspace");
  for (const QChar key : QString("10.0.0.77")) tapShown(QStringLiteral("VirtualKeyboardKey-") + key);
  EXPECT_EQ(field->text(), "10.0.0.77");
  screenshot(window.get(), "kiosk_settings_terminal_keypad");
  EXPECT_TRUE(waitFor([] { return LocalStorage::posTerminalSetting()->paymentSetting.ipAddress == QString("10.0.0.77"); }))
      << "the typed address is checked and stored after its rest";
  // A bad address typed on the pad is refused in the same words as a typed one.
  tapShown("VirtualKeyboardKey-9");
  tapShown("VirtualKeyboardKey-9");
  EXPECT_TRUE(waitFor([&] { return inView<QLabel>("KioskSettingTerminalIpError")->isVisible(); }));
  // The field now shows the bad text, but the storage still holds the last good address.
  EXPECT_EQ(LocalStorage::posTerminalSetting()->paymentSetting.ipAddress, QString("10.0.0.77"));
}

TEST_F(KioskSettingPageTest, TheCardSwitchMovesOnlyWhileTheStoreTakesCash) {
  // The round without cash comes first. Its tap must change nothing, so the second round still
  // starts with the switch on and nothing stored.
  for (const bool cash : {false, true}) {
    SCOPED_TRACE(cash ? "cash taken" : "no cash");
    serveStore(std::nullopt, std::nullopt, Json::array(), Json{{"acceptCashPmt", cash}});
    // In the second round the page is already open, so the store's data is fetched again to bring
    // in the new cash setting.
    if (!kiosk) openSettings();
    else ASSERT_TRUE(runTask(DataService::read()->getDataFromPos()));
    tapTab("Payment");
    auto* accept = inView<ToggleSwitch>("KioskSettingAcceptCreditCard");
    ASSERT_NE(accept, nullptr);
    EXPECT_TRUE(accept->value()) << "on when nothing is stored";
    tapShown("KioskSettingAcceptCreditCard");
    // Without cash the tap is refused and the switch stays on, since the kiosk would have no way
    // left to take payment. With cash the same tap turns it off.
    EXPECT_EQ(accept->value(), !cash);
    EXPECT_EQ(LocalStorage::acceptCreditCardPayment(), !cash);
    if (cash) {
      reopenSettings();
      tapTab("Payment");
      EXPECT_FALSE(inView<ToggleSwitch>("KioskSettingAcceptCreditCard")->value());
    }
  }
}

TEST_F(KioskSettingPageTest, TheSignatureAndTheSerialNumberAreTheirOwnPreferencesAndHoldAfterThePageIsMadeAgain) {
  openSettings();
  tapTab("Payment");
  auto* signature = inView<ToggleSwitch>("KioskSettingRequestSignature");
  ASSERT_NE(signature, nullptr);
  EXPECT_TRUE(signature->value()) << "on when nothing is stored";
  tapShown("KioskSettingRequestSignature");
  EXPECT_FALSE(LocalStorage::requestSignature());

  pick(inView<QComboBox>("KioskSettingTerminalType"), "Adyen Terminal");
  settle(30);
  QLineEdit* serial = inView<QLineEdit>("KioskSettingHardwareSerialNumber");
  ASSERT_NE(serial, nullptr);
  {
    FakeClock clock;
    ScopedClock installed(clock);
    type(serial, " S1F2-000158 ");
    // The serial number rests longer than an address: nothing is stored at 499, and the next step
    // to 500 stores it. The spaces typed around it are gone by then.
    clock.advance(499);
    EXPECT_TRUE(LocalStorage::hardwareSerialNumber().isEmpty());
    clock.advance(1);
  }
  EXPECT_EQ(LocalStorage::hardwareSerialNumber(), "S1F2-000158");
  EXPECT_FALSE(LocalStorage::posTerminalSetting()->paymentSetting.hardwareSerialNumber.has_value())
      << "the serial number is not part of the payment section";

  reopenSettings();
  tapTab("Payment");
  EXPECT_FALSE(inView<ToggleSwitch>("KioskSettingRequestSignature")->value());
  EXPECT_EQ(inView<QLineEdit>("KioskSettingHardwareSerialNumber")->text(), "S1F2-000158");
  EXPECT_EQ(inView<QComboBox>("KioskSettingTerminalType")->currentText(), "Adyen Terminal");
}

TEST_F(KioskSettingPageTest, TheReaderRowPicksConnectsAndDisconnectsTheMagtekReader) {
  bool connected = false;
  // Plays a reader that remembers its state. The variable outlives the page, so the page made
  // again later asks isConnected and learns that the reader is still connected.
  reader->answer = [&](const FakeDeviceChannel::Call& call) -> Json {
    if (call.method == "getDeviceList")
      return Json::array({Json{{"name", "eDynamo 1"}, {"macAddress", "00:11"}}, Json{{"name", "tDynamo 2"}, {"macAddress", "22:33"}}});
    if (call.method == "isConnected") return connected;
    // The assignment is also the answer: connecting sets the state and reports true. The line for
    // disconnect negates its assignment, so it clears the state and reports true as well.
    if (call.method == "connect") return connected = true;
    if (call.method == "disconnect") return !(connected = false);
    return Json();
  };
  openSettings();
  tapTab("Payment");
  pick(inView<QComboBox>("KioskSettingTerminalType"), "Magtek");
  QComboBox* box = nullptr;
  ASSERT_TRUE(waitFor([&] { return (box = inView<QComboBox>("MagtekDevice")) != nullptr && box->isVisible(); }));
  EXPECT_EQ(_entries(box), (QStringList{"eDynamo 1", "tDynamo 2"}));
  // Nothing is chosen for the user, even though the list has entries.
  EXPECT_EQ(box->currentIndex(), -1);
  pick(box, "tDynamo 2");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("MagtekConnectState") != nullptr; }));
  // The pick is stored with name and address together, so the row can name the reader later
  // without listing the devices again.
  EXPECT_EQ(MagtekReaderRow::storedDevice(), (MagtekDevice{"tDynamo 2", "22:33"}));
  ASSERT_FALSE(reader->calls.isEmpty());
  // Closes the connection state shown on top, so that the next pop, in reopenSettings, closes the
  // settings themselves.
  nav()->pop();

  // Made again, the row finds the reader connected: its name and the delete button.
  reopenSettings();
  tapTab("Payment");
  ASSERT_TRUE(waitFor([&] { return shown<QLabel>("MagtekDeviceConnectedName") != nullptr; }));
  EXPECT_EQ(shown<QLabel>("MagtekDeviceConnectedName")->text(), "tDynamo 2");
  tapShown("MagtekDeviceRemove");
  ASSERT_TRUE(waitFor([&] { return shown<QComboBox>("MagtekDevice") != nullptr; }));
  // Removing forgets the stored reader, while the box keeps the text and the terminal type stays
  // as it was.
  EXPECT_FALSE(MagtekReaderRow::storedDevice().has_value());
  EXPECT_EQ(shown<QComboBox>("MagtekDevice")->currentText(), "tDynamo 2") << "the choice stays shown";
  EXPECT_EQ(LocalStorage::posTerminalSetting()->paymentSetting.terminalType, "magtek");
}

TEST_F(KioskSettingPageTest, TheKioskPrinterIsStoredWithItsNameAndThePaperWidthHolds) {
  Json printers = Json::array();
  // Two printers are marked for self order and one between them is not, so the list shows both the
  // filter and the kept order.
  printers.push_back({{"id", "p-front"}, {"name", "Front"}, {"selfOrderPrinter", true}});
  printers.push_back({{"id", "p-kitchen"}, {"name", "Kitchen"}, {"selfOrderPrinter", false}});
  printers.push_back({{"id", "p-bar"}, {"name", "Bar"}, {"selfOrderPrinter", true}});
  serveStore(std::nullopt, std::nullopt, Json::array(), Json::object(), Json{{"printers", printers}});
  // The first printer is chosen by itself only when none is stored, so the test makes sure it
  // starts from nothing.
  ASSERT_TRUE(LocalStorage::printerId().isEmpty());
  openSettings();
  tapTab("Printers");
  QComboBox* box = inView<QComboBox>("KioskSettingReceiptPrinter");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(_entries(box), (QStringList{"Front", "Bar"}));
  EXPECT_EQ(LocalStorage::printerId(), "p-front") << "the first kiosk printer is stored as the tab opens";
  EXPECT_EQ(LocalStorage::printerName(), "Front");
  EXPECT_EQ(box->currentText(), "Front");
  QComboBox* size = inView<QComboBox>("KioskSettingReceiptSize");
  EXPECT_EQ(size->currentText(), "80 mm (3 1/8 inches)");

  pick(box, "Bar");
  EXPECT_EQ(LocalStorage::printerId(), "p-bar");
  EXPECT_EQ(LocalStorage::printerName(), "Bar");
  pick(size, "48 mm");
  // The stored form "48mm" has no space, unlike the entry "48 mm" that was picked.
  EXPECT_EQ(LocalStorage::receiptPaperSize(), "48mm");
  // A printer the store no longer offers to the kiosk is not stored.
  auto* view = qobject_cast<kiosk::PrinterView*>(settings()->currentView());
  // The id exists in the store's data but isn't marked for self order, so it is refused, and the
  // id and the name must both stay with Bar.
  EXPECT_FALSE(view->pickPrinter("p-kitchen"));
  EXPECT_EQ(LocalStorage::printerId(), "p-bar");
  EXPECT_EQ(LocalStorage::printerName(), "Bar");

  reopenSettings();
  tapTab("Printers");
  // A stored printer wins over the first in the list: Front would be shown here if opening the tab
  // chose anew.
  EXPECT_EQ(inView<QComboBox>("KioskSettingReceiptPrinter")->currentText(), "Bar");
  EXPECT_EQ(inView<QComboBox>("KioskSettingReceiptSize")->currentText(), "48 mm");
  EXPECT_EQ(LocalStorage::printerName(), "Bar") << "opening again writes nothing";
}

TEST_F(KioskSettingPageTest, TheAboutTabShowsTheProductAndTheVersion) {
  // The version belongs to the whole test program, so it is saved here and put back at the end.
  const QString version = QCoreApplication::applicationVersion();
  QCoreApplication::setApplicationVersion("1.0.0");
  openSettings();
  tapTab("About");
  EXPECT_EQ(inView<QLabel>("AboutViewTitle")->text(), "BrelmPOS Self Order");
  EXPECT_EQ(inView<QLabel>("AboutViewVersion")->text(), "Version 1.0.0.1");
  QCoreApplication::setApplicationVersion(version);
}

}  // namespace
