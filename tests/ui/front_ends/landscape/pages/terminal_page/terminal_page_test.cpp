#include "ui/front_ends/landscape/pages/terminal_page/terminal_page.h"

#include <QLabel>
#include <QMutex>

#include "providers/udp_event_provider/store_event_cipher.h"
#include "terminal_page_test_support.h"
#include "ui/front_ends/landscape/pages/terminal_page/general_setting/terminal_page_general_setting.h"
#include "ui/front_ends/landscape/pages/terminal_page/server_setting/terminal_page_server_setting.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/loading_widget.h"
#include "ui/shared_widgets/icon_button.h"

using namespace landscape;

namespace {

// Every message the program logs while it lives.
class LoggedLines {
 public:
  LoggedLines() {
    _current = this;
    _previous = qInstallMessageHandler(&LoggedLines::_handle);
  }
  ~LoggedLines() {
    qInstallMessageHandler(_previous);
    _current = nullptr;
  }
  QStringList lines() const {
    QMutexLocker lock(&_mutex);
    return _lines;
  }

 private:
  static void _handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (_current) {
      QMutexLocker lock(&_current->_mutex);
      _current->_lines.append(text);
    }
    if (_previous) _previous(type, context, text);
  }
  static inline LoggedLines* _current = nullptr;
  static inline QtMessageHandler _previous = nullptr;
  mutable QMutex _mutex;
  QStringList _lines;
};

using TerminalPageFlowTest = TerminalPageTest;

TEST_F(TerminalPageFlowTest, EveryVisitStartsFromTheStoredRecordAndAnEmptyBranchNameIsFilledInAndStored) {
  ASSERT_TRUE(openHome());
  PosTerminalSetting record = stored();
  record = record.copyWith([](PosTerminalSetting& s) { s.generalSetting.general.branchName = ""; });
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(record));
  // An edit some screen left unsaved in the holder.
  settings()->setGeneralSettingMenu(PosTerminalGeneralSettingMenu{.itemFontSize = 20});

  nav()->pushRoute(LandscapePosRouter::byPath("/terminal"));
  TerminalPage* page = terminalPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->tabContent(), nullptr) << "the tab bar alone until the reset";
  settle(50);
  ASSERT_TRUE(page->isReset());
  EXPECT_EQ(page->currentTab(), 0);
  EXPECT_NE(page->findChild<TerminalPageGeneralSetting*>(), nullptr);
  EXPECT_EQ(settings()->state().generalSetting.menu.itemFontSize, 14) << "the stored record again";
  EXPECT_EQ(stored().generalSetting.general.branchName, "");
  advance(100);
  EXPECT_EQ(stored().generalSetting.general.branchName, "Demo Noodle House") << "stored at once, before any Save";
  EXPECT_EQ(settings()->state().generalSetting.general.branchName, "Demo Noodle House");
  settle(50);
  EXPECT_EQ(find<QLineEdit>("GeneralBranchNameField")->text(), "Demo Noodle House");
  EXPECT_EQ(find<QLineEdit>("GeneralDeviceIdField")->text(), "pos-1");
  EXPECT_TRUE(find<QLineEdit>("GeneralDeviceIdField")->isReadOnly());
}

TEST_F(TerminalPageFlowTest, SaveChecksTheRecordInOrderAndStoresNothingWhenOneFails) {
  ASSERT_TRUE(openHome());
  const QString name = "pos.terminalSettingPage.generalSetting.missingTerminalName";
  using Change = std::function<void(PosTerminalSetting&)>;
  const auto payment = [](QString type, std::optional<QString> ip, std::optional<QString> serial) -> Change {
    return [=](PosTerminalSetting& s) {
      s.paymentSetting.terminalType = type;
      s.paymentSetting.ipAddress = ip;
      s.paymentSetting.hardwareSerialNumber = serial;
    };
  };
  const struct {
    const char* name;
    Change change;
    std::optional<QString> refused;  // none: saved
  } rows[] = {
      {"no terminal name", [](PosTerminalSetting& s) { s.generalSetting.general.terminalName = ""; }, i18n(name)},
      {"no name and no pax address: the name first",
       [&](PosTerminalSetting& s) {
         s.generalSetting.general.terminalName.reset();
         payment("pax", std::nullopt, std::nullopt)(s);
       },
       i18n(name)},
      {"pax without an address", payment("pax", "", std::nullopt), TerminalPageFooter::missingIpText()},
      {"dejavoo without an address", payment("dejavoo", std::nullopt, "S1"), TerminalPageFooter::missingIpText()},
      {"cardconnect without a serial number", payment("cardconnect", "127.0.0.9", ""), TerminalPageFooter::missingSerialText()},
      {"adyen with neither: the address message only", payment("adyenTerminal", std::nullopt, std::nullopt),
       TerminalPageFooter::missingIpText()},
      {"adyen without a serial number", payment("adyenTerminal", "127.0.0.9", std::nullopt), TerminalPageFooter::missingSerialText()},
      {"no local server", [](PosTerminalSetting& s) { s.serverSetting.localServer = ""; }, TerminalPageFooter::missingLocalServerText()},
      {"a port smuggled in with the address",
       [](PosTerminalSetting& s) { s.serverSetting.localServer = "127.0.0.1:8080/evil"; },
       TerminalPageFooter::localServerNotAnAddressText()},
      {"a host name", [](PosTerminalSetting& s) { s.serverSetting.localServer = "pos.example"; },
       TerminalPageFooter::localServerNotAnAddressText()},
      {"clover without an address", payment("clover", std::nullopt, std::nullopt), std::nullopt},
      {"cardconnect with a serial number and no address", payment("cardconnect", std::nullopt, "HSN-1"), std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    LandscapePosRouter::replaceAllWithMain(nav());
    settle(50);
    ASSERT_NE(openTerminalPage(), nullptr);
    const PosTerminalSetting before = stored();
    // The stored name stands, so a passing save sends no rename.
    ASSERT_EQ(before.generalSetting.general.terminalName, settings()->state().generalSetting.general.terminalName);
    const PosTerminalSetting edited = settings()->state().copyWith(row.change);
    settings()->setGeneralSettingGeneral(edited.generalSetting.general);
    settings()->setPaymentSetting(edited.paymentSetting);
    settings()->setServerSetting(edited.serverSetting);
    server->clearRequests();
    save();
    StatusAlertView* shown = alert();
    ASSERT_NE(shown, nullptr);
    if (row.refused) {
      EXPECT_EQ(shown->objectName(), "FailedAlert");
      EXPECT_EQ(shown->message(), *row.refused);
      EXPECT_EQ(stored(), before) << "nothing stored";
      EXPECT_NE(terminalPage(), nullptr) << "the page stays open";
      closeAlert();
    } else {
      EXPECT_EQ(shown->objectName(), "SuccessfulAlert");
      EXPECT_EQ(shown->message(), "Settings Saved");
      EXPECT_EQ(stored().paymentSetting, edited.paymentSetting);
      closeAlert();
      EXPECT_EQ(pageNames(), QStringList{"MainRoute"}) << "the home route after the dialog";
    }
    EXPECT_TRUE(server->requests("PUT", "/v2/data/terminal").isEmpty()) << "the name did not change";
  }
}

TEST_F(TerminalPageFlowTest, ANameTypedJustBeforeSaveIsRenamedAndSavedAndAnUnchangedOneSendsNothing) {
  ASSERT_TRUE(openHome());
  server->reply("PUT", "/v2/data/terminal", FakeReply::json(true));
  ASSERT_NE(openTerminalPage(), nullptr);
  retype(find<QLineEdit>("GeneralTerminalNameField"), "Bar 2");
  // Saved less than a second after the last keystroke.
  save();
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->message(), "Settings Saved");
  const FakeRequest rename = only("PUT", "/v2/data/terminal");
  EXPECT_EQ(rename.json()["terminalName"], "Bar 2");
  EXPECT_EQ(stored().generalSetting.general.terminalName, "Bar 2");
  closeAlert();
  EXPECT_EQ(pageNames(), QStringList{"MainRoute"});

  // A refused rename ends the save without storing.
  server->reply("PUT", "/v2/data/terminal", FakeReply::json({{"message", "taken"}}, 400));
  ASSERT_NE(openTerminalPage(), nullptr);
  retype(find<QLineEdit>("GeneralTerminalNameField"), "Bar 3");
  save();
  EXPECT_EQ(server->requests("PUT", "/v2/data/terminal").size(), 2);
  EXPECT_EQ(stored().generalSetting.general.terminalName, "Bar 2");
  EXPECT_FALSE(alert() && alert()->message() == "Settings Saved");
  while (alert()) closeAlert();

  // The same name again: no request.
  LandscapePosRouter::replaceAllWithMain(nav());
  settle(50);
  ASSERT_NE(openTerminalPage(), nullptr);
  save();
  EXPECT_EQ(alert()->message(), "Settings Saved");
  EXPECT_EQ(server->requests("PUT", "/v2/data/terminal").size(), 2);
}

// The rename waits for every check on the terminal, so a refused save leaves the store server
// with the name the terminal keeps.
TEST_F(TerminalPageFlowTest, ARefusedCheckSendsNoRename) {
  ASSERT_TRUE(openHome());
  server->reply("PUT", "/v2/data/terminal", FakeReply::json(true));
  ASSERT_NE(openTerminalPage(), nullptr);
  retype(find<QLineEdit>("GeneralTerminalNameField"), "Bar 9");
  settings()->setServerSetting(PosTerminalServerSetting{QString()});
  save();
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->message(), TerminalPageFooter::missingLocalServerText());
  EXPECT_TRUE(server->requests("PUT", "/v2/data/terminal").isEmpty());
  EXPECT_EQ(stored().generalSetting.general.terminalName, "Counter 1");
}

TEST_F(TerminalPageFlowTest, UnsavedValuesGoWithThePageWhicheverWayItIsLeft) {
  ASSERT_TRUE(openHome());
  const struct {
    const char* name;
    std::function<void()> leave;
  } rows[] = {
      {"cancel", [this] { QTest::mouseClick(terminalPage()->footer()->cancelButton(), Qt::LeftButton); }},
      {"the app bar's home", [this] { tap(terminalPage(), "AppBarHomeButton"); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    LandscapePosRouter::replaceAllWithMain(nav());
    settle(50);
    ASSERT_NE(openTerminalPage(), nullptr);
    toggle("HomeAutoLogout");
    EXPECT_TRUE(settings()->state().generalSetting.home.autoLogout) << "the tab writes the holder";
    retype(find<QLineEdit>("GeneralTerminalNameField"), "Unsaved");
    row.leave();
    settle(100);
    flushDeletes();
    advance(2000);
    EXPECT_EQ(terminalPage(), nullptr);
    EXPECT_FALSE(settings()->state().generalSetting.home.autoLogout) << "the rest of the program sees the stored value";
    EXPECT_NE(settings()->state().generalSetting.general.terminalName, "Unsaved") << "the waiting text went too";
    EXPECT_FALSE(stored().generalSetting.home.autoLogout);
  }
}

TEST_F(TerminalPageFlowTest, TheServerTabSetsTheAddressTheNextRequestsUse) {
  ASSERT_TRUE(openHome());
  FakeStoreServer other;
  other.reply("GET", "/api/data/invalidate", FakeReply::empty(200));
  ASSERT_NE(openTerminalPage(), nullptr);
  showTab(4);
  auto* tab = terminalPage()->findChild<TerminalPageServerSetting*>();
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->localServerRow()->field()->text(), server->host());
  // A half-typed address is replaced by the link at once, its waiting report dropped.
  type(tab->localServerRow()->field(), "9");
  tap(terminalPage(), "SetServerToLocalhost");
  settle(30);
  EXPECT_EQ(settings()->state().serverSetting.localServer, "127.0.0.1");
  EXPECT_EQ(tab->localServerRow()->field()->text(), "127.0.0.1");
  advance(2000);
  EXPECT_EQ(settings()->state().serverSetting.localServer, "127.0.0.1");

  retype(tab->localServerRow()->field(), other.host() + ":5000");
  save();
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->message(), TerminalPageFooter::localServerNotAnAddressText());
  closeAlert();
  EXPECT_EQ(LocalStorage::serverIp(), server->host());

  retype(tab->localServerRow()->field(), other.host());
  save();
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->message(), "Settings Saved");
  EXPECT_EQ(LocalStorage::serverIp(), other.host());
  closeAlert();
  // The next request to the store server goes to the new one.
  EXPECT_TRUE(run(DataService::read()->reloadData()));
  EXPECT_EQ(other.requests("GET", "/api/data/invalidate").size(), 1);
}

TEST_F(TerminalPageFlowTest, TheStoreEventKeyIsTypedMaskedStoredBySaveAndNeverLogged) {
  ASSERT_TRUE(openHome());
  LoggedLines logged;
  const QString key = QString::fromLatin1(QByteArray(32, '\x5a').toBase64());  // 44 characters
  ASSERT_TRUE(StoreEventCipher::isValidKey(key));
  ASSERT_NE(openTerminalPage(), nullptr);
  showTab(4);
  auto* tab = terminalPage()->findChild<TerminalPageServerSetting*>();
  ASSERT_NE(tab, nullptr);
  QLineEdit* field = tab->eventKeyRow()->field();
  EXPECT_EQ(field->echoMode(), QLineEdit::Password);
  EXPECT_TRUE(field->text().isEmpty()) << "no stored key is ever shown";

  type(field, "not-a-key");
  save();
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->message(), TerminalPageFooter::badEventKeyText());
  closeAlert();
  EXPECT_TRUE(StoreEventCipher::storedKey().isEmpty());

  retype(field, key);
  screenshot(window.get(), "terminal_page_server_tab");
  save();
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->message(), "Settings Saved");
  EXPECT_EQ(StoreEventCipher::storedKey(), key);
  closeAlert();
  settle(200);
  for (const QString& line : logged.lines()) EXPECT_FALSE(line.contains(key)) << line.toStdString();
  for (const FakeRequest& r : server->requests()) EXPECT_FALSE(r.body.contains(key.toUtf8())) << r.path.toStdString();
  EXPECT_FALSE(LocalStorage::posTerminalSetting()->toJson().dump().find(key.toStdString()) != std::string::npos)
      << "the key is not part of the record";
}

TEST_F(TerminalPageFlowTest, UploadLogsSaysWhatTheStoreServerAnswered) {
  ASSERT_TRUE(openHome());
  ASSERT_NE(openTerminalPage(), nullptr);
  showTab(4);
  const struct {
    const char* name;
    FakeReply reply;
    const char* kind;
    const char* message;
  } rows[] = {
      {"uploaded", FakeReply::empty(200), "SuccessfulAlert", "Logs Uploaded!"},
      {"refused", FakeReply::json({{"message", "no"}}, 400), "FailedAlert", "Upload Failed."},
      {"no answer", FakeReply::dropped(), "FailedAlert", "Upload Failed."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server->reply("POST", "/api/log/upload", row.reply);
    tap(terminalPage(), "UploadLogs");
    ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->objectName(), row.kind);
    EXPECT_EQ(alert()->message(), row.message);
    closeAlert();
  }
  EXPECT_EQ(server->requests("POST", "/api/log/upload").size(), 3);
}

TEST_F(TerminalPageFlowTest, ReloadPosFetchesTheStoreAgainSignsTheStaffOutAndGoesHomeWithoutStoring) {
  ASSERT_TRUE(openHome());
  signInManager();
  server->reply("GET", "/api/data/invalidate", FakeReply::empty(500));
  ASSERT_NE(openTerminalPage(), nullptr);
  toggle("HomeAutoLogout");
  server->clearRequests();
  QTest::mouseClick(terminalPage()->footer()->reloadButton(), Qt::LeftButton);
  QCoreApplication::processEvents();
  ASSERT_NE(OverlayHost::current(), nullptr);
  EXPECT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::loading);
  EXPECT_TRUE(OverlayHost::current()->blocksInput());
  // Whatever the reload answered, the store is fetched again.
  ASSERT_TRUE(server->waitForRequests("GET", "/api/data"));
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }));
  EXPECT_EQ(server->requests("GET", "/api/data/invalidate").size(), 1);
  EXPECT_FALSE(signedIn().has_value());
  EXPECT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::nothing);
  EXPECT_FALSE(stored().generalSetting.home.autoLogout) << "nothing stored";
}

TEST_F(TerminalPageFlowTest, TabsChangeOnlyByTheTabBarAndEachLooksAsItShould) {
  ASSERT_TRUE(openHome());
  ASSERT_NE(openTerminalPage(), nullptr);
  advance(100);
  const char* names[] = {"general", "customization", "device", "payment", "server", "printer", "solutions"};
  const char* contents[] = {"TerminalPageGeneralSetting", "TerminalPageCustomizationSetting", "TerminalPageDeviceSetting",
                            "TerminalPagePaymentSetting", "TerminalPageServerSetting", "TerminalPageLocalPrinterSetting",
                            "TerminalPageSolutions"};
  for (int i = 0; i < TerminalPage::kTabCount; ++i) {
    SCOPED_TRACE(names[i]);
    showTab(i);
    settle(100);
    ASSERT_NE(terminalPage()->tabContent(), nullptr);
    EXPECT_EQ(terminalPage()->tabContent()->objectName(), contents[i]);
    const QImage shot = screenshot(window.get(), QString("terminal_page_tab_%1").arg(names[i]));
    // The selected tab is white on the primary band.
    const QRect tab = terminalPage()->tabButton(i)->geometry();
    const QPoint inside = terminalPage()->tabButton(i)->mapTo(window.get(), QPoint(4, tab.height() / 2));
    EXPECT_EQ(shot.pixelColor(inside), QColor(Qt::white));
  }
}

}  // namespace

// A slow store: a second Save while the rename is on its way renames and saves nothing more.
TEST_F(TerminalPageFlowTest, ASecondSaveWhileTheRenameIsOnItsWaySendsNothingMore) {
  ASSERT_TRUE(openHome());
  server->reply("PUT", "/v2/data/terminal", FakeReply::json(true).after(800));
  ASSERT_NE(openTerminalPage(), nullptr);
  retype(find<QLineEdit>("GeneralTerminalNameField"), "Bar 4");
  QTest::mouseClick(terminalPage()->footer()->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(server->waitForRequests("PUT", "/v2/data/terminal"));
  EXPECT_FALSE(terminalPage()->footer()->saveButton()->isEnabled()) << "Save waits for the answer";
  save();
  spawn(terminalPage()->footer()->onSave(), terminalPage()->footer());  // a press that beat the wait
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }, 5000));
  EXPECT_EQ(alert()->message(), "Settings Saved");
  settle(300);
  EXPECT_EQ(server->requests("PUT", "/v2/data/terminal").size(), 1) << "one rename";
  closeAlert();
  EXPECT_EQ(pageNames(), QStringList{"MainRoute"});
}

// Reload POS runs as one guarded action: a second tap while the store server reloads asks it
// once, and the terminal goes home when the reload has ended.
TEST_F(TerminalPageFlowTest, ASecondReloadWhileTheStoreReloadsAsksItOnce) {
  ASSERT_TRUE(openHome());
  server->reply("GET", "/api/data/invalidate", FakeReply::json(true).after(600));
  ASSERT_NE(openTerminalPage(), nullptr);
  server->clearRequests();
  auto* reload = terminalPage()->findChild<QPushButton*>("TerminalPageReloadPOS");
  ASSERT_NE(reload, nullptr);
  QTest::mouseClick(reload, Qt::LeftButton);
  ASSERT_TRUE(server->waitForRequests("GET", "/api/data/invalidate"));
  spawn(terminalPage()->footer()->reloadPOS(), terminalPage()->footer());  // a tap that beat the mask
  QTest::mouseClick(reload, Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
  settle(300);
  EXPECT_EQ(server->requests("GET", "/api/data/invalidate").size(), 1);
}
