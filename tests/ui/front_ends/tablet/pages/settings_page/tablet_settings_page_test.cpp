// The tablet's settings by taps, opened through the settings code of the home page, against the
// fake store server: the frame and its unsaved-changes guard, the Mode tab with its Save rule and
// function settings, the Device tab with its checked addresses, and every tab's save read back
// after the page is made again.
#include "ui/front_ends/tablet/pages/settings_page/tablet_settings_page.h"

#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStandardItemModel>
#include <QPushButton>
#include <QWheelEvent>

#include "hooks/use_keyboard_visible.h"
#include "models/floor_section/floor_section_table.h"
#include "models/store/data/data.h"
#include "platform/analytics_sink.h"
#include "platform/fake_device_channel.h"
#include "services/device_setting_service/device_setting_service.h"
#include "services/http/log/log_service.h"
#include "utils/error_log.h"
#include "services/magtek_service/magtek_service.h"
#include "services/store/payment/payment_service.h"
#include "support/recorded_alerts.h"
#include "ui/front_ends/tablet/pages/home_page/tablet_home_page.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_device.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_general.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_mode.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_widgets.h"
#include "ui/front_ends/tablet/pages/tables_thumbnail_page/tables_thumbnail_page.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/runtime/settings_access_code.h"
#include "ui/shared_pages/passcode_page.h"
#include "ui/shared_widgets/magtek_connect_state.h"
#include "ui/shared_widgets/magtek_reader_row.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"
#include "ui/shared_pages/staff_passcode_dialog/staff_passcode_dialog.h"
#include "services/store/payment/card_approval_journal.h"
#include "models/dto/payment_result/payment_result_model.h"
#include "ui/shared_widgets/settings_controls.h"
#include "ui/shared_widgets/toggle_switch.h"
#include "utils/async/fake_clock.h"

namespace {

using tablet::SettingsPageDevice;
using tablet::SettingsPageMode;
using tablet::TabletOrderSettingsPage;
using tablet::TablesThumbnailPage;
using tablet::TablesThumbnailPageTable;

// The tests drive the real page through its widgets and compare three places: the open tab's
// working copy, the shared mode holder, and what LocalStorage holds after a save. An edit lives in
// the working copy until Save, so a test can tell an edit that was only shown from one that was
// stored. Pages are looked up through the navigator on each use, because a tab change or a rebuild
// replaces the widgets.
class TabletSettingsTest : public TabletTest {
 protected:
  void SetUp() override {
    TabletTest::SetUp();
    // openSettings() types the default code, so a code set by an earlier test must not be left in
    // force.
    SettingsAccessCode::resetForTesting();
    storeBranch();
    // The exit is recorded and not carried out, since a real one would end the test program. The
    // function captures this fixture, so TearDown has to take it out again before the fixture
    // goes.
    ExitWarningView::setExitFunction([this](int code) { exits << code; });
    // The fake stands in for the card reader's channel. A test sets its answers through `reader`,
    // and TearDown uninstalls the same channel.
    reader = std::make_shared<FakeDeviceChannel>(MagtekService::kChannel);
    DeviceChannel::install(reader);
  }
  void TearDown() override {
    DeviceChannel::uninstall(MagtekService::kChannel);
    ExitWarningView::setExitFunction(nullptr);
    SettingsAccessCode::resetForTesting();
    TabletTest::TearDown();
  }
  // This is the holder the settings page shares with the rest of the tablet. Tests set its state
  // before the page is made, and read it to see that an unsaved edit did not reach it.
  TabletOrderMode* mode() const { return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode).get(); }
  // The home page, then the settings through the gear and the settings code.
  void openSettings() {
    // The tablet is opened once per test; a later call finds it running and starts from the home
    // page. Server replies meant for the first load of the store data must therefore be set before
    // the first call.
    if (!tablet) {
      ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
      openTablet();
      ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
      loadStoreData();
    }
    ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
    auto* home = page<tablet::TabletOrderHomePage>();
    ASSERT_NE(home, nullptr);
    // The gear is tapped only once the home page reports itself ready, because the route can be on
    // top before that.
    ASSERT_TRUE(waitFor([&] { return home->isReady(); }, 8000));
    tap(home, "TabletOrderHomePageSetting");
    ASSERT_TRUE(waitForPage("PasscodeRoute"));
    auto* passcode = page<PasscodePage>();
    ASSERT_NE(passcode, nullptr);
    // The digits come from the code's own constant, so the helper follows a change of the default.
    for (const QChar d : SettingsAccessCode::kDefaultCode) tap(passcode, QStringLiteral("PasscodePageButton-") + d);
    tap(passcode, "PasscodePageButton-enter");
    ASSERT_TRUE(waitForPage("TabletOrderSettingsRoute"));
    QCoreApplication::processEvents();
  }
  // Leaves the settings (and the passcode page under them) and opens them again.
  void reopenSettings() {
    // Replacing the whole stack drops the settings page with its working copies, so the page
    // opened next has to read everything from the holders and the storage again.
    nav()->replaceAll({RouteSettings::named(QStringLiteral("TabletOrderHomeRoute"))});
    settle(50);
    ASSERT_NO_FATAL_FAILURE(openSettings());
  }
  TabletOrderSettingsPage* settings() const { return root ? page<TabletOrderSettingsPage>() : nullptr; }
  // Searches the content of the tab now shown, not the frame around it, and gives nullptr when no
  // settings page is on top. It finds hidden widgets too, so tests on visibility ask the widget
  // itself. A pointer from here is good only until the tab changes or the page is made again.
  template <class T>
  T* inTab(const QString& name) const {
    return settings() && settings()->content() ? settings()->content()->findChild<T*>(name) : nullptr;
  }
  // With unsaved edits this tap opens the question and does not change the tab; the caller then
  // goes on with answerDialog().
  void tapTab(const QString& label) {
    tap(settings(), QStringLiteral("TabletSettingsTab") + label);
    QCoreApplication::processEvents();
  }
  void tapIn(const QString& name) {
    QWidget* w = inTab<QWidget>(name);
    ASSERT_NE(w, nullptr) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    QCoreApplication::processEvents();
  }
  void pick(QComboBox* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    // Setting the index in code does not emit activated(), which Qt keeps for a choice made by the
    // user, so the signal is sent by hand as well. An unknown text gives index -1 and fails before
    // this.
    box->setCurrentIndex(index);
    emit box->activated(index);
    QCoreApplication::processEvents();
  }
  // Types into an address field and waits until the text has rested and been checked.
  void typeAddress(const QString& name, const QString& text) {
    auto* field = inTab<QLineEdit>(name);
    ASSERT_NE(field, nullptr) << name.toStdString();
    auto* box = inTab<AddressField>(name + QStringLiteral("Box"));
    ASSERT_NE(box, nullptr) << name.toStdString();
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    // The field hands its text on only after a pause in typing. The first check proves that the
    // pause is running, the wait below proves that it has ended; without that wait a test would
    // read the working copy before the text arrived.
    ASSERT_TRUE(box->isResting()) << "the text rests before it is checked";
    ASSERT_TRUE(waitFor([&] { return !box->isResting(); })) << name.toStdString();
  }
  // The flag is reported with a delay after an edit, so it has to be waited for. Waiting for false
  // succeeds at once while a report is still due, which is why a test that expects the flag to
  // fall first waits for it to rise.
  bool waitUnsaved(bool value) const {
    return waitFor([&] { return settings() && settings()->hasUnsaved() == value; }, 5000);
  }
  // Both halves are needed: a closed dialog's widget may linger for a moment, so the route on top
  // decides whether the question is really being asked.
  bool dialogShown() const { return window->findChild<tablet::SettingsPageUnsavedAlert*>() != nullptr && nav()->top()->name() == "SettingsPageUnsavedAlert"; }
  void answerDialog(const char* button) {
    ASSERT_TRUE(waitFor([&] { return dialogShown(); }));
    tap(nav()->top()->widget(), QString::fromLatin1(button));
    ASSERT_TRUE(waitFor([&] { return !dialogShown(); }));
    QCoreApplication::processEvents();
  }
  // The tap only starts the save; the tab's action tells when it has finished. Whether it
  // succeeded is left to the caller, who looks at the toast and the storage, since a refused save
  // also ends the action.
  void save(const QString& key, GuardedAction* action) {
    tapIn(key);
    ASSERT_TRUE(waitFor([&] { return !action->isRunning(); }));
    settle(30);
  }
  QList<int> exits;
  std::shared_ptr<FakeDeviceChannel> reader;
};

TEST_F(TabletSettingsTest, TheFrameOpensOnModeAndAsksBeforeATabWithUnsavedEditsIsLeft) {
  ASSERT_NO_FATAL_FAILURE(openSettings());
  ASSERT_NE(settings(), nullptr);
  EXPECT_EQ(settings()->selectedTab(), "Mode");
  EXPECT_EQ(window->findChild<QLabel*>("LandscapeModeSimpleHeaderTitle")->text(), "Settings (Demo Noodle House)");
  screenshot(window.get(), "tablet_settings_mode");
  // Without edits a tab changes at once.
  tapTab("Device");
  EXPECT_EQ(settings()->selectedTab(), "Device");
  screenshot(window.get(), "tablet_settings_device");
  tapTab("About");
  EXPECT_EQ(inTab<QLabel>("SettingsPageAboutTitle")->text(), "BrelmPOS Self Order");
  screenshot(window.get(), "tablet_settings_about");
  tapTab("Mode");

  // An edit raises the flag; another tab asks; "CANCEL" keeps the tab with its edit.
  tapIn("TabletSettingAcceptCreditCard");
  ASSERT_TRUE(waitUnsaved(true));
  // Kept to show that CANCEL leaves the very same view in place, not a new one built with equal
  // values.
  QWidget* view = settings()->content();
  tapTab("About");
  screenshot(window.get(), "tablet_settings_unsaved_alert");
  EXPECT_EQ(window->findChild<QLabel*>("SettingsPageUnsavedAlertText")->text(), tablet::SettingsPageUnsavedAlert::kText);
  answerDialog("SettingsPageUnsavedAlertCancel");
  EXPECT_EQ(settings()->selectedTab(), "Mode");
  EXPECT_EQ(settings()->content(), view);
  EXPECT_TRUE(qobject_cast<SettingsPageMode*>(view)->workingCopy().acceptCreditCardPayment);
  EXPECT_TRUE(settings()->hasUnsaved());
  // The tab already shown: "LEAVE THIS PAGE" only clears the flag; the edit stays.
  tapTab("Mode");
  answerDialog("SettingsPageUnsavedAlertLeave");
  EXPECT_FALSE(settings()->hasUnsaved());
  EXPECT_EQ(settings()->content(), view);
  EXPECT_TRUE(qobject_cast<SettingsPageMode*>(view)->workingCopy().acceptCreditCardPayment);
  // Toggling back clears the flag by itself.
  tapIn("TabletSettingAcceptCreditCard");
  tapIn("TabletSettingAcceptCreditCard");
  ASSERT_TRUE(waitUnsaved(true));
  tapTab("About");
  answerDialog("SettingsPageUnsavedAlertLeave");
  EXPECT_EQ(settings()->selectedTab(), "About");
  EXPECT_FALSE(settings()->hasUnsaved());
  // Leaving for another tab drops the working copy, and the shared holder still has the stored
  // value.
  EXPECT_FALSE(mode()->state().acceptCreditCardPayment) << "nothing was saved";

  // The exit asks; the back glyph leaves at once, unsaved edits or not.
  tap(settings(), "TabletSettingsExit");
  ASSERT_TRUE(waitFor([&] { return nav()->top()->name() == "ExitWarningView"; }));
  tap(nav()->top()->widget(), "ExitWarningCancel");
  EXPECT_TRUE(exits.isEmpty());
  tapTab("Mode");
  tapIn("TabletSettingAcceptCreditCard");
  ASSERT_TRUE(waitUnsaved(true));
  tap(settings(), "LandscapeModeSimpleHeaderBack");
  // One page on the stack means that the passcode page under the settings went too, so going back
  // does not stop at the keypad.
  EXPECT_TRUE(waitFor([&] { return nav()->stack().size() == 1 && topPath() != "TabletOrderSettingsRoute"; }));
}

// The page is made again when the language changes (or the theme or the scale): a tab with
// unsaved edits keeps them, a tab without edits is made again in the new words.
TEST_F(TabletSettingsTest, ARebuildKeepsATabsUnsavedEditsAndRemakesATabWithoutEdits) {
  ASSERT_NO_FATAL_FAILURE(openSettings());
  // A guarded pointer turns null when its widget is destroyed. That is how this test tells a tab
  // that was made again from one that was carried over.
  QPointer<QWidget> untouched = settings()->content();
  ASSERT_FALSE(untouched.isNull());
  ASSERT_TRUE(Translations::instance().setLocale(QStringLiteral("es-MX")));
  ASSERT_TRUE(waitFor([&] { return untouched.isNull() && settings() && settings()->content(); })) << "made again";
  Translations::instance().setLocale(QStringLiteral("en_US"));
  ASSERT_TRUE(waitFor([&] { return settings() && settings()->findChild<QPushButton*>("TabletSettingsExit"); }));
  // The condition never comes true, so this simply runs the event loop for 100 ms and lets the
  // rebuild for the second language finish before the first edit.
  waitFor([] { return false; }, 100);

  tapIn("TabletSettingAcceptCreditCard");
  ASSERT_TRUE(waitUnsaved(true));
  QPointer<QWidget> edited = settings()->content();
  ASSERT_TRUE(qobject_cast<SettingsPageMode*>(edited.data())->workingCopy().acceptCreditCardPayment);
  // The exit button belongs to the frame and not to the tab. Its end proves that the page was
  // rebuilt, while the edited tab beside it must survive and be placed in the new frame.
  QPointer<QWidget> exit = settings()->findChild<QPushButton*>("TabletSettingsExit");
  ASSERT_TRUE(Translations::instance().setLocale(QStringLiteral("es-MX")));
  ASSERT_TRUE(waitFor([&] { return !exit; })) << "the page was made again";
  ASSERT_FALSE(edited.isNull()) << "the edited tab lives on";
  EXPECT_EQ(settings()->content(), edited.data());
  EXPECT_TRUE(edited->isVisible());
  EXPECT_TRUE(qobject_cast<SettingsPageMode*>(edited.data())->workingCopy().acceptCreditCardPayment) << "the edit is kept";
  EXPECT_TRUE(settings()->hasUnsaved());
  EXPECT_EQ(settings()->selectedTab(), "Mode");
  EXPECT_FALSE(mode()->state().acceptCreditCardPayment) << "nothing was saved";
  // The language belongs to one instance shared by the whole program, so it is put back for the
  // tests that follow.
  Translations::instance().setLocale(QStringLiteral("en_US"));
  waitFor([] { return false; }, 100);
}

TEST_F(TabletSettingsTest, SaveIsEnabledUnlessTheModeLacksItsTable) {
  auto table = std::make_shared<FloorSectionTable>();
  table->id = QStringLiteral("fs-main-t1");
  table->name = QStringLiteral("T1");
  struct Case {
    const char* mode;
    bool lockTable;
    bool lockedTable;
    bool userTable;
    bool enabled;
  };
  // The staff mode needs its table only while the lock is on. The dine-in mode always needs the
  // guest's own table, and the staff table does not stand in for it: the last row has the lock and
  // a staff table and still cannot be saved.
  const Case cases[] = {
      {"selfOrder", false, false, false, true},
      {"digitalMenu", false, false, false, true},
      {"staffOrder", false, false, false, true},
      {"staffOrder", true, false, false, false},
      {"staffOrder", true, true, false, true},
      {"useTableSide", false, false, false, false},
      {"useTableSide", false, false, true, true},
      {"useTableSide", true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + (c.lockTable ? " locked" : "") + (c.lockedTable ? " with staff table" : "") +
                 (c.userTable ? " with user table" : ""));
    TabletOrderSetting setting;
    setting.mode = QString::fromLatin1(c.mode);
    setting.lockTable = c.lockTable;
    if (c.lockedTable) setting.lockedTableSection = table;
    if (c.userTable) setting.userLockedTableSection = table;
    // The state is set before the page is made, because the Mode tab takes its working copy from
    // the holder at that time. The first case opens the tablet, and the later ones only make the
    // page again.
    mode()->setState(setting);
    if (settings()) {
      ASSERT_NO_FATAL_FAILURE(reopenSettings());
    } else {
      ASSERT_NO_FATAL_FAILURE(openSettings());
    }
    auto* tab = qobject_cast<SettingsPageMode*>(settings()->content());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->selectedMode(), c.mode);
    EXPECT_EQ(tab->saveButton()->isEnabled(), c.enabled);
  }
  // Turning the lock on without a table disables Save at once; off again enables it.
  mode()->setState(TabletOrderSetting{.mode = "staffOrder"});
  ASSERT_NO_FATAL_FAILURE(reopenSettings());
  auto* tab = qobject_cast<SettingsPageMode*>(settings()->content());
  tapIn("TabletSettingLockTable");
  // No wait here: Save must follow the switch itself, not the delayed unsaved flag.
  EXPECT_FALSE(tab->saveButton()->isEnabled());
  tapIn("TabletSettingLockTable");
  EXPECT_TRUE(tab->saveButton()->isEnabled());
}

TEST_F(TabletSettingsTest, TheStaffModeIsSavedWithItsStaffAndTableAndHoldsAfterThePageIsMadeAgain) {
  ASSERT_NO_FATAL_FAILURE(openSettings());
  auto* tab = qobject_cast<SettingsPageMode*>(settings()->content());
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->selectedMode(), "selfOrder");
  EXPECT_NE(inTab<QWidget>("SettingsPageGeneralSelfOrderingSetting"), nullptr);
  tapIn("TabletSettingMode_staffOrder");
  ASSERT_TRUE(waitUnsaved(true));
  screenshot(window.get(), "tablet_settings_mode_staff");
  // An edit, then another mode and back: the edit is gone and the flag falls.
  tapIn("TabletSettingPasswordProtection");
  EXPECT_TRUE(tab->workingCopy().passwordProtection);
  tapIn("TabletSettingMode_selfOrder");
  // The flag falls because the self-order mode without edits is what is stored. Choosing a mode
  // starts from the stored values again, so the password switch does not travel through the change
  // of mode.
  ASSERT_TRUE(waitUnsaved(false));
  tapIn("TabletSettingMode_staffOrder");
  EXPECT_FALSE(tab->workingCopy().passwordProtection);

  pick(inTab<QComboBox>("TabletSettingStaff"), "Sam");
  tapIn("TabletSettingLockTable");
  tapIn("TabletSettingTablePen");
  ASSERT_TRUE(waitForPage("TablesThumbnailRoute"));
  auto* chooser = page<TablesThumbnailPage>();
  QWidget* tile = nullptr;
  // The tiles may come after the page, so the first one is caught inside the wait and kept for the
  // tap.
  ASSERT_TRUE(waitFor([&] { return (tile = chooser->findChildren<TablesThumbnailPageTable*>().value(0)) != nullptr; }));
  // The tile's object name ends in the table's name. The expected label is taken from there, so
  // the test does not depend on which table the store lists first.
  const QString chosen = tile->objectName().mid(QStringLiteral("TablesThumbnailPageTable_").size());
  QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());
  ASSERT_TRUE(waitForPage("TabletOrderSettingsRoute"));
  QCoreApplication::processEvents();
  EXPECT_EQ(inTab<QLabel>("TabletSettingTableName")->text(), chosen);
  EXPECT_TRUE(tab->saveButton()->isEnabled());

  RecordedAlerts alerts;
  save("TabletSettingModeSave", tab->saveAction());
  EXPECT_TRUE(waitFor([&] { return toast() == "Save setting successful"; }));
  EXPECT_FALSE(settings()->hasUnsaved());
  const TabletOrderSetting stored = LocalStorage::tabletOrderSetting();
  EXPECT_EQ(stored.mode, "staffOrder");
  EXPECT_EQ(stored.staffId, 22);
  EXPECT_TRUE(stored.lockTable);
  ASSERT_NE(stored.lockedTableSection, nullptr);
  EXPECT_EQ(stored.lockedTableSection->name, chosen);
  EXPECT_FALSE(stored.passwordProtection);

  // The holder read afresh from the preferences, as after a restart.
  Providers::invalidate(AppWideProviders::tabletOrderMode);
  ASSERT_NO_FATAL_FAILURE(reopenSettings());
  auto* again = qobject_cast<SettingsPageMode*>(settings()->content());
  EXPECT_EQ(again->selectedMode(), "staffOrder");
  EXPECT_EQ(inTab<QComboBox>("TabletSettingStaff")->currentText(), "Sam");
  EXPECT_EQ(inTab<QLabel>("TabletSettingTableName")->text(), chosen);
  // Time for a delayed report to arrive: merely showing stored values must not count as an edit.
  settle(150);
  EXPECT_FALSE(settings()->hasUnsaved());
}

TEST_F(TabletSettingsTest, TheDineInModeSendsServiceCallsToTheStoresTerminalsAndDropsUnknownOnes) {
  // The store knows the terminals pos-bar and pos-front. The setting below also names pos-gone,
  // which the tab has to drop when this list arrives.
  server->reply("GET", "/v2/data/terminals",
                FakeReply::json(Json::array({Json{{"terminalName", "Bar POS"}, {"computerName", "pos-bar"}},
                                             Json{{"terminalName", "Front POS"}, {"computerName", "pos-front"}}})));
  auto table = std::make_shared<FloorSectionTable>();
  table->id = QStringLiteral("fs-main-t1");
  table->name = QStringLiteral("T1");
  TabletOrderSetting setting;
  setting.mode = QStringLiteral("useTableSide");
  setting.userLockedTableSection = table;
  setting.directSendKitchen = true;
  setting.servicePosIds = QList<QString>{"pos-front", "pos-gone"};
  mode()->setState(setting);
  ASSERT_NO_FATAL_FAILURE(openSettings());
  auto* tab = qobject_cast<SettingsPageMode*>(settings()->content());
  ASSERT_NE(tab, nullptr);
  // The switch shows the opposite of the stored field: directSendKitchen set means no passcode is
  // required. Turning the switch on further down must therefore store false.
  EXPECT_FALSE(inTab<tablet::SettingsPageToggleWidget>("TabletSettingRequirePasscodeRow")->value())
      << "sending directly shows the passcode switch off";
  ASSERT_TRUE(waitFor([&] { return tab->workingCopy().servicePosIds.list() == QList<QString>{"pos-front"}; }));
  ASSERT_TRUE(waitUnsaved(true)) << "the unknown terminal was dropped";
  // The field shows the chosen terminal as a chip; its list has a check mark on it.
  EXPECT_NE(inTab<QWidget>("TabletSettingServicePosChip_pos-front"), nullptr);
  EXPECT_EQ(inTab<QWidget>("TabletSettingServicePosChip_pos-gone"), nullptr);
  tapIn("TabletSettingServicePos");
  ASSERT_TRUE(waitFor([&] { return window->findChild<QWidget*>("TabletSettingServicePosList") != nullptr; }));
  EXPECT_NE(window->findChild<QWidget*>("TabletSettingServicePosEntryMark_pos-front"), nullptr);
  EXPECT_EQ(window->findChild<QWidget*>("TabletSettingServicePosEntryMark_pos-bar"), nullptr);
  tap(window.get(), "TabletSettingServicePosEntry_pos-bar");
  // The bar terminal is chosen after the front one and still comes first, because the list is kept
  // in the order of the store's answer and not in the order of the taps.
  ASSERT_TRUE(waitFor([&] { return tab->workingCopy().servicePosIds.list() == QList<QString>{"pos-bar", "pos-front"}; }))
      << "in the store's order";
  ASSERT_TRUE(waitFor([&] { return window->findChild<QWidget*>("TabletSettingServicePosEntryMark_pos-bar") != nullptr; }))
      << "the list stays open with its new mark";
  EXPECT_NE(inTab<QWidget>("TabletSettingServicePosChip_pos-bar"), nullptr);
  screenshot(window.get(), "tablet_settings_call_service_list");
  // A tap outside the list closes it; the clear mark of a chip takes its terminal out.
  auto* barrier = window->findChild<QWidget*>("TabletSettingServicePosBarrier");
  ASSERT_NE(barrier, nullptr);
  QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_TRUE(waitFor([&] { return window->findChild<QWidget*>("TabletSettingServicePosList") == nullptr; }));
  tapIn("TabletSettingServicePosChipClear_pos-front");
  ASSERT_TRUE(waitFor([&] { return tab->workingCopy().servicePosIds.list() == QList<QString>{"pos-bar"}; }));
  // The chip is waited for separately, as the working copy can change before the field has been
  // drawn again.
  ASSERT_TRUE(waitFor([&] { return inTab<QWidget>("TabletSettingServicePosChip_pos-front") == nullptr; }));
  tapIn("TabletSettingServicePos");
  ASSERT_TRUE(waitFor([&] { return window->findChild<QWidget*>("TabletSettingServicePosList") != nullptr; }));
  tap(window.get(), "TabletSettingServicePosEntry_pos-front");
  // Taking a terminal out and choosing it again gives the same list as before, so neither way
  // leaves a duplicate or changes the order.
  ASSERT_TRUE(waitFor([&] { return tab->workingCopy().servicePosIds.list() == QList<QString>{"pos-bar", "pos-front"}; }));
  QTest::mouseClick(window->findChild<QWidget*>("TabletSettingServicePosBarrier"), Qt::LeftButton, {}, QPoint(5, 5));
  // This name is the switch that takes the tap; the same name with "Row" at its end is the row
  // around it, which holds the value.
  tapIn("TabletSettingRequirePasscode");
  EXPECT_FALSE(tab->workingCopy().directSendKitchen);
  save("TabletSettingModeSave", tab->saveAction());
  EXPECT_EQ(LocalStorage::tabletOrderSetting().servicePosIds.list(), (QList<QString>{"pos-bar", "pos-front"}));
  EXPECT_FALSE(LocalStorage::tabletOrderSetting().directSendKitchen);
}

TEST_F(TabletSettingsTest, TwentyChosenTerminalsChipsWrapAndAllLieInsideTheScreen) {
  Json terminals = Json::array();
  for (int i = 1; i <= 20; ++i)
    terminals.push_back(Json{{"terminalName", QString("Front Counter POS %1").arg(i).toStdString()},
                             {"computerName", QString("pos-%1").arg(i).toStdString()}});
  server->reply("GET", "/v2/data/terminals", FakeReply::json(terminals));
  TabletOrderSetting setting;
  setting.mode = QStringLiteral("useTableSide");
  QList<QString> all;
  for (int i = 1; i <= 20; ++i) all << QString("pos-%1").arg(i);
  setting.servicePosIds = all;
  mode()->setState(setting);
  ASSERT_NO_FATAL_FAILURE(openSettings());
  // The same chips are laid out on a large screen and then on a smaller one without reopening the
  // page, so wrapping has to follow a live change of size.
  for (const QSize size : {QSize(2048, 1536), QSize(1280, 800)}) {
    SCOPED_TRACE(size.width());
    window->resize(size);
    QWidget* field = nullptr;
    ASSERT_TRUE(waitFor([&] {
      return (field = inTab<QWidget>("TabletSettingServicePos")) && inTab<QWidget>("TabletSettingServicePosChip_pos-20");
    }));
    settle(150);
    // The tab may be made again at the new size: the field is looked up afresh.
    ASSERT_TRUE(waitFor([&] {
      // The field is found again on each try, since a pointer from before the resize may belong to
      // a tab that is gone. The try succeeds once the window has its new size, the last chip
      // exists and the field's right edge lies inside the window, which means that the layout has
      // caught up.
      field = inTab<QWidget>("TabletSettingServicePos");
      return window->size() == size && field && inTab<QWidget>("TabletSettingServicePosChip_pos-20") && field->width() > 0 &&
             field->mapTo(window.get(), QPoint(field->width(), 0)).x() <= window->width();
    }));
    settle(50);
    // Events ran since the last lookup, so the field is fetched once more before its geometry is
    // measured.
    field = inTab<QWidget>("TabletSettingServicePos");
    ASSERT_NE(field, nullptr);
    QSet<int> lines;
    for (int i = 1; i <= 20; ++i) {
      auto* chip = inTab<QWidget>(QString("TabletSettingServicePosChip_pos-%1").arg(i));
      ASSERT_NE(chip, nullptr) << i;
      // The chip's place is taken in window coordinates. QRect::right() is the last column inside
      // the box, so a chip that ends exactly at the window's edge has right() equal to width - 1
      // and still passes.
      const QRect box(chip->mapTo(window.get(), QPoint(0, 0)), chip->size());
      // Across, every chip is on the screen (the list scrolls down to the lower lines).
      EXPECT_TRUE(box.left() >= 0 && box.right() < window->width()) << "chip " << i << " off screen";
      const QRect inField(chip->mapTo(field, QPoint(0, 0)), chip->size());
      EXPECT_TRUE(field->rect().contains(inField)) << "chip " << i << " outside its field";
      // Chips on one line share their top edge, so the number of different tops is the number of
      // lines.
      lines << box.top();
    }
    EXPECT_GT(lines.size(), 1) << "the chips wrap onto further lines";
    // The change of size must not lose, repeat or reorder a choice, even if the tab was made again
    // for it.
    EXPECT_EQ(qobject_cast<SettingsPageMode*>(settings()->content())->workingCopy().servicePosIds.list(), all);
    screenshot(window.get(), size.width() == 2048 ? "tablet_settings_twenty_terminals" : "tablet_settings_twenty_terminals_small");
  }
}

// "Employee served" lists every staff member of the store, one without an id too; that one cannot
// be chosen, so the setting never loses its staff member to it.
TEST_F(TabletSettingsTest, EmployeeServedListsStaffWithoutAnIdButTheyCannotBeChosen) {
  Json payload = demoPayload();
  // A copy of a real staff member without its id, so that the missing id is the only unusual thing
  // about the entry. The payload must be in place before openSettings() loads the store data.
  Json nameless = payload["staffs"][0];
  nameless.erase("id");
  nameless["nickName"] = "Trainee";
  payload["staffs"].push_back(nameless);
  server->reply("GET", "/api/data", FakeReply::json(payload));
  ASSERT_NO_FATAL_FAILURE(openSettings());
  tapIn("TabletSettingMode_staffOrder");
  auto* box = inTab<QComboBox>("TabletSettingStaff");
  ASSERT_NE(box, nullptr);
  QStringList shown;
  for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
  QStringList store;
  // The expected names come from the data the program has loaded, so the comparison covers order
  // and completeness without a list written into the test.
  for (const Staff& staff : DataService::storeData()->staffs) store << staff.nickName;
  EXPECT_EQ(shown, store) << "every staff member, in the store's order";
  ASSERT_TRUE(shown.contains("Trainee"));
  pick(box, "Sam");
  // Kept for the end of the test, where the same id must still be chosen after the press on the
  // entry without one.
  const auto chosen = qobject_cast<SettingsPageMode*>(settings()->content())->workingCopy().staffId;
  ASSERT_TRUE(chosen.has_value());
  const int trainee = box->findText("Trainee");
  // The entries of a drop-down can be switched off one by one only through its item model, which
  // is why the cast must succeed.
  auto* model = qobject_cast<QStandardItemModel*>(box->model());
  ASSERT_NE(model, nullptr);
  EXPECT_FALSE(model->item(trainee)->isEnabled()) << "shown, not offered";
  emit box->activated(trainee);  // as a press would, were it offered
  // The disabled entry is the first guard and this is the second: the signal was sent past the
  // disabled entry, so the tab itself has to ignore a staff member without an id.
  EXPECT_EQ(qobject_cast<SettingsPageMode*>(settings()->content())->workingCopy().staffId, chosen);
}

// While the on-screen keyboard is up there is no Save bar on any tab; it comes back as the
// keyboard goes.
TEST_F(TabletSettingsTest, TheSaveBarIsHiddenWhileTheKeyboardIsUp) {
  ASSERT_NO_FATAL_FAILURE(openSettings());
  for (const char* tabName : {"Mode", "Device"}) {
    SCOPED_TRACE(tabName);
    tapTab(tabName);
    // The tab's name is part of the bar's name, so for Mode this looks for
    // "TabletSettingModeSaveBar".
    const QString bar = QStringLiteral("TabletSetting%1SaveBar").arg(tabName);
    ASSERT_TRUE(waitFor([&] { return inTab<QWidget>(bar) && inTab<QWidget>(bar)->isVisible(); }));
    if (QString(tabName) == "Device") {
      // The guest taps the server address, and the keyboard comes up for it.
      auto* field = inTab<QLineEdit>("TabletSettingLocalServerIp");
      ASSERT_NE(field, nullptr);
      QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
      field->setFocus();
    }
    // The hook is asked through the tab's content, so it has to be the content of the tab now
    // shown. The bar must go at once, without a wait.
    useKeyboardVisible(settings()->content())->update(420);
    EXPECT_FALSE(inTab<QWidget>(bar)->isVisible());
    if (QString(tabName) == "Device") {
      screenshot(window.get(), "tablet_settings_device_keyboard");
      // A key is typed while the bar is away. If hiding it rebuilt the tab or moved the focus, the
      // field would stop taking the guest's typing.
      QTest::keyClicks(inTab<QLineEdit>("TabletSettingLocalServerIp"), "9");
      EXPECT_TRUE(inTab<QLineEdit>("TabletSettingLocalServerIp")->hasFocus()) << "the field keeps its focus";
    }
    useKeyboardVisible(settings()->content())->update(0);
    EXPECT_TRUE(inTab<QWidget>(bar)->isVisible());
  }
}

TEST_F(TabletSettingsTest, TheDeviceTabSavesTrimmedAddressesThePrinterWithItsAddressAndTheTerminal) {
  // The terminal settings were stored with an older server address.
  PosTerminalSetting old = PosTerminalSettings::initPosTerminalSetting();
  // This second stored copy of the server address differs from the one typed below. The save has
  // to bring it into line, or the old address could return the next time the terminal settings are
  // read.
  old.serverSetting.localServer = QStringLiteral("127.0.0.238");
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(old));
  ASSERT_NO_FATAL_FAILURE(openSettings());
  tapTab("Device");
  auto* tab = qobject_cast<SettingsPageDevice*>(settings()->content());
  ASSERT_NE(tab, nullptr);
  // An address no fake server of the tests takes (they are on 127.0.0.2 to 127.0.0.251): typed
  // over the fake store server's own address it would be no edit at all.
  typeAddress("TabletSettingLocalServerIp", " 127.1.0.9 ");
  // The blanks typed around the address are gone already in the working copy, before any save.
  EXPECT_EQ(tab->workingCopy().localServerIp, QString("127.1.0.9"));
  ASSERT_TRUE(waitUnsaved(true));
  tapIn("TabletSettingBOPrinterFormat");
  EXPECT_TRUE(inTab<tablet::SettingsPageToggleWidget>("TabletSettingBOPrinterFormatRow")->value()) << "the switch shows the edit";
  EXPECT_TRUE(inTab<ToggleSwitch>("TabletSettingBOPrinterFormat")->value());
  // isHidden() asks whether the row itself was hidden. isVisible() would also be false when only a
  // parent is not on the screen, and so would prove less.
  EXPECT_TRUE(inTab<QWidget>("TabletSettingSalesPrinterIpRow")->isHidden()) << "no printer, no address row";
  pick(inTab<QComboBox>("TabletSettingSalesPrinter"), "Front Counter Receipt");
  EXPECT_FALSE(inTab<QWidget>("TabletSettingSalesPrinterIpRow")->isHidden());
  typeAddress("TabletSettingSalesPrinterIp", "192.168.1.50 ");
  pick(inTab<QComboBox>("TabletSettingTerminalType"), "Pax");
  typeAddress("TabletSettingTerminalIp", "10.0.0.8");
  // The signature switch starts on, so this one tap makes the false that is looked for in the
  // stored setting and again after the page is reopened.
  tapIn("TabletSettingRequestSignature");
  screenshot(window.get(), "tablet_settings_device_filled");

  RecordedAlerts alerts;
  save("TabletSettingDeviceSave", tab->saveAction());
  EXPECT_TRUE(waitFor([&] { return toast() == "Save setting successful"; }));
  EXPECT_TRUE(alerts.failed.isEmpty());
  EXPECT_FALSE(settings()->hasUnsaved());
  const std::optional<DeviceSetting> stored = LocalStorage::tabletOrderDeviceSetting();
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->localServerIp, QString("127.1.0.9"));
  EXPECT_TRUE(stored->isBOPrinterFormat);
  ASSERT_TRUE(stored->salesPrinter.has_value());
  EXPECT_EQ(stored->salesPrinter->printerId, QString("demo-receipt"));
  EXPECT_EQ(stored->salesPrinter->printerName, QString("Front Counter Receipt"));
  EXPECT_EQ(stored->salesPrinter->printerIp, QString("192.168.1.50"));
  // The drop-down shows "Pax", while the setting keeps the lower-case key that the other card code
  // works with.
  EXPECT_EQ(stored->creditCardTerminal->ccTerminalType, QString("pax"));
  EXPECT_EQ(stored->creditCardTerminal->terminalIp, QString("10.0.0.8"));
  EXPECT_FALSE(stored->creditCardTerminal->requestSignature);
  EXPECT_EQ(LocalStorage::serverIp(), "127.1.0.9") << "the older address of the terminal settings does not come back";
  // The card terminal is also kept in two other stored settings, so one save has to update each of
  // them along with the device setting.
  EXPECT_EQ(LocalStorage::creditCardTerminal()->ip, QString("10.0.0.8"));
  EXPECT_EQ(LocalStorage::posTerminalSetting()->paymentSetting.terminalType, "pax");

  // Read again from the preferences, as after a restart.
  Providers::invalidate(QString::fromLatin1(DeviceSettingService::kProviderName));
  ASSERT_NO_FATAL_FAILURE(reopenSettings());
  tapTab("Device");
  EXPECT_EQ(inTab<QLineEdit>("TabletSettingLocalServerIp")->text(), "127.1.0.9");
  EXPECT_EQ(inTab<QComboBox>("TabletSettingSalesPrinter")->currentText(), "Front Counter Receipt");
  EXPECT_EQ(inTab<QLineEdit>("TabletSettingSalesPrinterIp")->text(), "192.168.1.50");
  EXPECT_EQ(inTab<QComboBox>("TabletSettingTerminalType")->currentText(), "Pax");
  EXPECT_EQ(inTab<QLineEdit>("TabletSettingTerminalIp")->text(), "10.0.0.8");
  EXPECT_FALSE(inTab<tablet::SettingsPageToggleWidget>("TabletSettingRequestSignatureRow")->value());
  // (The device service starts the receipt-format switch off at every start, whatever is stored.)
  settle(150);
  EXPECT_FALSE(settings()->hasUnsaved());

  // A text still resting when the tab goes is dropped with the tab's working copy.
  auto* field = inTab<QLineEdit>("TabletSettingLocalServerIp");
  field->setFocus();
  // The tab is left at once, while the text is still resting. The edit has not reached the working
  // copy, so no question comes up and About opens directly.
  QTest::keyClicks(field, "1");
  tapTab("About");
  // A late write from the tab that was left would show up during this wait.
  settle(400);
  EXPECT_EQ(settings()->selectedTab(), "About");
  EXPECT_EQ(LocalStorage::serverIp(), "127.1.0.9");
}

TEST_F(TabletSettingsTest, AShippedTabletOffersNoCardTestModeAndTheWheelNeverChangesADropDown) {
  // A shipped program: no test mode can run, so none is offered (a "test" sale would charge).
  ASSERT_FALSE(PaymentService::testModeAllowed());
  ASSERT_NO_FATAL_FAILURE(openSettings());
  tapTab("Device");
  EXPECT_EQ(inTab<QWidget>("TabletSettingCreditCardTestModeRow"), nullptr);
  EXPECT_NE(inTab<QWidget>("TabletSettingEnableLocalServerRow"), nullptr);

  // Scrolling the tab with the pointer over a drop-down leaves its choice.
  auto tab = [this] { return qobject_cast<SettingsPageDevice*>(settings()->content()); };
  ASSERT_NE(tab(), nullptr);
  pick(inTab<QComboBox>("TabletSettingTerminalType"), "Pax");
  auto* box = inTab<QComboBox>("TabletSettingTerminalType");
  ASSERT_NE(box, nullptr);
  // One notch of a usual wheel is 120 units. Three notches one way and one the other cannot cancel
  // out, so a drop-down that followed the wheel would have a chance to show it. The event goes
  // straight to the box, whatever lies under the real pointer.
  for (const int turn : {-120, -120, 120, -120}) {
    const QPointF at = QPointF(box->rect().center());
    QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box, &wheel);
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(box->currentText(), "Pax") << "the wheel changed the card terminal";
  EXPECT_EQ(tab()->workingCopy().creditCardTerminal->ccTerminalType, QString("pax"));

  // Where a test mode can run (the test programs), the switch is offered.
  PaymentService::allowTestMode(true);
  // Puts the permission back when the test ends, also when one of the assertions below returns
  // early, so that later tests start without a test mode.
  struct Disallow {
    ~Disallow() { PaymentService::allowTestMode(false); }
  } disallow;
  // The page is made again, since the permission decides which rows are built.
  ASSERT_NO_FATAL_FAILURE(reopenSettings());
  tapTab("Device");
  EXPECT_NE(inTab<QWidget>("TabletSettingCreditCardTestModeRow"), nullptr);
}

TEST_F(TabletSettingsTest, BadAddressesAreRefusedWhereTypedAndOnSaveAndNeverStored) {
  ASSERT_NO_FATAL_FAILURE(openSettings());
  tapTab("Device");
  // Without a printer the printer's address row is hidden, and the Magtek type hides the
  // terminal's address, so both drop-downs get a choice that shows their address fields.
  pick(inTab<QComboBox>("TabletSettingSalesPrinter"), "Front Counter Receipt");
  pick(inTab<QComboBox>("TabletSettingTerminalType"), "Dejavoo");
  struct Case {
    const char* field;
    const char* typed;
  };
  // The refused texts differ in kind: a part above 255, plain words, three parts where four are
  // needed, an address with a port, and shell text.
  const Case cases[] = {
      {"TabletSettingLocalServerIp", "192.168.1.888"},
      {"TabletSettingLocalServerIp", "store server"},
      {"TabletSettingSalesPrinterIp", "10.0.0"},
      {"TabletSettingTerminalIp", "10.0.0.5:8443"},
      {"TabletSettingTerminalIp", "$(reboot)"},
  };
  auto* tab = qobject_cast<SettingsPageDevice*>(settings()->content());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    // Taken afresh for each case, so the comparison after the refused save covers the whole stored
    // setting and not just the field that was typed into.
    const std::optional<DeviceSetting> before = LocalStorage::tabletOrderDeviceSetting();
    const QString server = LocalStorage::serverIp();
    typeAddress(c.field, QString::fromLatin1(c.typed));
    auto* error = inTab<QLabel>(QString::fromLatin1(c.field) + "Error");
    ASSERT_NE(error, nullptr);
    EXPECT_FALSE(error->isHidden());
    EXPECT_TRUE(error->text().contains("is not an IP address")) << error->text().toStdString();
    // Save is pressed although the field already shows its error: the check beside the field only
    // informs, and the save has to refuse by itself.
    tapIn("TabletSettingDeviceSave");
    StatusAlertView* failed = nullptr;
    ASSERT_TRUE(waitFor([&] {
      for (StatusAlertView* v : window->findChildren<StatusAlertView*>("FailedAlert"))
        if (v->isVisible()) failed = v;
      return failed != nullptr;
    }));
    // The alert names the refused text, so the person can tell which of the addresses is meant.
    EXPECT_TRUE(failed->message().contains(QString::fromLatin1(c.typed).trimmed())) << failed->message().toStdString();
    // The alert is closed first and the action awaited after it, because the save may still be
    // waiting for its alert to be answered.
    nav()->pop();
    ASSERT_TRUE(waitFor([&] { return !tab->saveAction()->isRunning(); }));
    settle(30);
    EXPECT_NE(toast(), "Save setting successful");
    EXPECT_EQ(LocalStorage::tabletOrderDeviceSetting(), before) << "nothing is stored";
    EXPECT_EQ(LocalStorage::serverIp(), server);
    // A good address clears the refusal.
    typeAddress(c.field, "10.1.1.1");
    // Each case ends with a good address in its field, so a refused one is not carried over to the
    // next case.
    EXPECT_TRUE(error->isHidden());
  }
}

TEST_F(TabletSettingsTest, AStoredPrinterTheStoreNoLongerOffersIsClearedAndAnotherPrinterStartsWithoutAnAddress) {
  DeviceSetting setting = DeviceSettingService::build();
  // The store's list has no printer with this id, so the tab has to clear it on opening. It is
  // stored before the tablet starts, as if the printer had been removed since the last save.
  setting.salesPrinter = DeviceSettingPrinter{.printerId = "gone", .printerName = "Old", .printerIp = "192.168.1.9"};
  ASSERT_TRUE(LocalStorage::setTabletOrderDeviceSetting(setting));
  ASSERT_NO_FATAL_FAILURE(openSettings());
  tapTab("Device");
  auto* tab = qobject_cast<SettingsPageDevice*>(settings()->content());
  ASSERT_NE(tab, nullptr);
  EXPECT_FALSE(tab->workingCopy().salesPrinter.has_value());
  EXPECT_TRUE(inTab<QWidget>("TabletSettingSalesPrinterIpRow")->isHidden());
  // The working copy now has no printer while the storage still has one, and that difference
  // raises the flag although nobody touched the tab.
  EXPECT_TRUE(waitUnsaved(true)) << "the cleared printer counts as an edit";

  pick(inTab<QComboBox>("TabletSettingSalesPrinter"), "Front Counter Receipt");
  typeAddress("TabletSettingSalesPrinterIp", "192.168.1.50");
  // The address arrives in the chosen printer's own entry, so the choice below has something to
  // lose: picking the same printer again must not start it afresh.
  EXPECT_EQ(tab->workingCopy().salesPrinter->printerIp, QString("192.168.1.50"));
  // The same printer again keeps its address.
  pick(inTab<QComboBox>("TabletSettingSalesPrinter"), "Front Counter Receipt");
  EXPECT_EQ(tab->workingCopy().salesPrinter->printerIp, QString("192.168.1.50"));
  EXPECT_EQ(inTab<QLineEdit>("TabletSettingSalesPrinterIp")->text(), "192.168.1.50");
}

TEST_F(TabletSettingsTest, TheMagtekTypeShowsTheSharedReaderRow) {
  // The reader lists one device and reports it as not connected, so choosing it has to lead to the
  // connecting dialog. Other calls are simply answered with true.
  reader->answer = [](const FakeDeviceChannel::Call& call) -> Json {
    if (call.method == "getDeviceList") return Json::array({Json{{"name", "eDynamo 1"}, {"macAddress", "00:11"}}});
    if (call.method == "isConnected") return false;
    return true;
  };
  ASSERT_NO_FATAL_FAILURE(openSettings());
  tapTab("Device");
  // The reader's row is built only for its own terminal type, whereas the address row stays in the
  // tab and is merely hidden.
  EXPECT_EQ(inTab<MagtekReaderRow>("SettingsPageDeviceMagtek"), nullptr);
  pick(inTab<QComboBox>("TabletSettingTerminalType"), "Magtek");
  ASSERT_NE(inTab<MagtekReaderRow>("SettingsPageDeviceMagtek"), nullptr);
  EXPECT_TRUE(inTab<QWidget>("TabletSettingTerminalIpRow")->isHidden());
  QComboBox* box = nullptr;
  // The list of devices is asked for over the channel, so its drop-down is waited for.
  ASSERT_TRUE(waitFor([&] { return (box = inTab<QComboBox>("MagtekDevice")) != nullptr; }));
  pick(box, "eDynamo 1");
  ASSERT_TRUE(waitFor([&] { return nav()->top()->name() == "MagtekConnectState"; }));
  // The reader is remembered as soon as it is picked, before any Save. The terminal type checked
  // below is still only an edit in the working copy.
  EXPECT_EQ(MagtekReaderRow::storedDevice(), (MagtekDevice{"eDynamo 1", "00:11"}));
  auto* tab = qobject_cast<SettingsPageDevice*>(settings()->content());
  EXPECT_EQ(tab->workingCopy().creditCardTerminal->ccTerminalType, QString("magtek"));
}

TEST_F(TabletSettingsTest, TheGeneralTabSavesTheNoteSwitchAndItsRowShowsAnEmptyHint) {
  ASSERT_NO_FATAL_FAILURE(openSettings());
  QList<bool> flags;
  // The General tab is pushed as a page of its own, as the standard settings frame does not show
  // it. Its reports about unsaved edits, which the frame would receive, are collected in a list.
  auto* general = new tablet::SettingsPageGeneral([&](bool v) { flags << v; });
  nav()->pushWidget(general, RouteSettings::named(QStringLiteral("SettingsPageGeneral")));
  ASSERT_TRUE(waitFor([&] { return topPath() == "SettingsPageGeneral"; }));
  auto* note = general->findChild<tablet::SettingsPageToggleWidget*>("TabletSettingNoteRow");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->value()) << "notes are allowed when nothing is stored";
  ASSERT_NE(note->infoIcon(), nullptr) << "an empty hint still shows its icon";
  EXPECT_EQ(note->infoIcon()->toolTip(), QString());
  // The first report comes without an edit. Then one tap gives true and the second false again, so
  // the list reads false, true, false before the edit that is saved.
  ASSERT_TRUE(waitFor([&] { return flags.size() == 1; }));
  EXPECT_FALSE(flags.last()) << "unchanged at first";
  tap(general, "TabletSettingNote");
  EXPECT_FALSE(note->value());
  ASSERT_TRUE(waitFor([&] { return flags.size() == 2; }));
  EXPECT_TRUE(flags.last());
  tap(general, "TabletSettingNote");
  ASSERT_TRUE(waitFor([&] { return flags.size() == 3; }));
  EXPECT_FALSE(flags.last()) << "twice is unchanged again";
  tap(general, "TabletSettingNote");
  tap(general, "TabletSettingGeneralSave");
  ASSERT_TRUE(waitFor([&] { return !general->saveAction()->isRunning() && toast() == "Save setting successful"; }));
  EXPECT_FALSE(LocalStorage::tabletOrderSetting().allowNote);
  // After the save the stored value equals the shown one, so the last report has to be false
  // although the switch now stands differently from the start.
  EXPECT_FALSE(flags.last());
  nav()->pop();
  settle(50);
  // A second view with no receiver for its reports: it must cope with the empty function and read
  // the saved value.
  auto* again = new tablet::SettingsPageGeneral({});
  nav()->pushWidget(again, RouteSettings::named(QStringLiteral("SettingsPageGeneral")));
  EXPECT_FALSE(again->findChild<tablet::SettingsPageToggleWidget*>("TabletSettingNoteRow")->value());
  // A row without a hint has no icon.
  tablet::SettingsPageToggleWidget plain(QStringLiteral("Plain"), QStringLiteral("Plain"), true, {});
  EXPECT_EQ(plain.infoIcon(), nullptr);
  // A row whose owner ignores the toggle keeps its value.
  QTest::mouseClick(plain.toggle(), Qt::LeftButton);
  EXPECT_TRUE(plain.value());
  EXPECT_TRUE(plain.toggle()->value());
}

// The flag follows a tab's last edit only. With a report of its own for every edit, quick taps left
// earlier reports due, and one of them raised the flag again after "LEAVE THIS PAGE" had cleared it.
TEST_F(TabletSettingsTest, OnlyTheLastEditIsReportedToTheFrame) {
  FakeClock clock;
  // The clock is replaced before the tab is made, so the delay of its very first report already
  // runs on the fake one and nothing depends on real time.
  ScopedClock clockGuard(clock);
  QList<bool> flags;
  tablet::SettingsPageGeneral general([&](bool v) { flags << v; });
  general.resize(1500, 800);
  general.show();
  clock.advance(tablet::UnsavedFlag::kDelayMs);
  ASSERT_EQ(flags, QList<bool>{false});
  // With a delay of D the taps fall at 0, D/2 and D, and the loop ends at 3D/2. A report for each
  // edit would have arrived at D and at 3D/2, while the single report for the last edit is due at
  // 2D.
  for (int i = 0; i < 3; ++i) {  // off, on again, off: the last one differs from the stored setting
    tap(&general, "TabletSettingNote");
    clock.advance(tablet::UnsavedFlag::kDelayMs / 2);
  }
  // This goes to one millisecond before 2D, where the list must still hold just the first report;
  // the next step of 1 reaches the delay exactly.
  clock.advance(tablet::UnsavedFlag::kDelayMs / 2 - 1);
  EXPECT_EQ(flags, QList<bool>{false}) << "nothing is reported before the last edit's delay has run";
  clock.advance(1);
  EXPECT_EQ(flags, (QList<bool>{false, true}));
  clock.advance(10 * tablet::UnsavedFlag::kDelayMs);
  EXPECT_EQ(flags.size(), 2) << "no earlier edit's report lands later";
}

// A tab chosen right after an edit, before the edit's report is due, comes at once (there is
// nothing to ask yet). The tab left lives on until the next turn of the event loop; when its
// report falls due meanwhile it must not raise the flag over the tab shown now.
TEST_F(TabletSettingsTest, AReportOfATabAlreadyLeftNeverRaisesTheFlag) {
  ASSERT_NO_FATAL_FAILURE(openSettings());
  // The clock is replaced only after the settings have opened, so the opening runs in real time.
  // From here on the edit's report falls due when the test moves the clock.
  FakeClock clock;
  ScopedClock clockGuard(clock);
  QPointer<QWidget> left = settings()->content();
  ASSERT_NE(qobject_cast<SettingsPageMode*>(left), nullptr);
  tapIn("TabletSettingAcceptCreditCard");
  auto* about = settings()->findChild<QPushButton*>("TabletSettingsTabAbout");
  ASSERT_NE(about, nullptr);
  // Clicked directly and not through tapTab(), which runs the event loop afterwards: the tab that
  // was left has to be still alive when its report falls due.
  QTest::mouseClick(about, Qt::LeftButton, {}, about->rect().center());
  EXPECT_EQ(settings()->selectedTab(), "About");
  ASSERT_FALSE(left.isNull()) << "the tab left is still there, its report due";
  clock.advance(tablet::UnsavedFlag::kDelayMs);
  EXPECT_FALSE(settings()->hasUnsaved()) << "the About tab has no edits";
  // Back on Mode, a new view of the stored settings: nothing to ask either.
  tapTab("Mode");
  EXPECT_EQ(settings()->selectedTab(), "Mode");
  EXPECT_EQ(nav()->top()->name(), "TabletOrderSettingsRoute");
  // The edit was dropped with its view, so coming back shows the stored "off" again and not the
  // value that was tapped.
  EXPECT_FALSE(qobject_cast<SettingsPageMode*>(settings()->content())->workingCopy().acceptCreditCardPayment);
}

// Each tab logs its own settings-tab event as it is shown (the branded Mode tab as "ModeTab",
// its General tab as "GeneralTab", About as "AboutTab"), and the header's back is the brand's
// back glyph.
TEST_F(TabletSettingsTest, EachTabLogsItsOwnEventAndTheHeaderShowsTheBrandsBackGlyph) {
  RecordingAnalyticsSink sink;
  // Installed before the settings open, because the Mode tab logs its event as the page first
  // shows it.
  AnalyticsSink::install(&sink);
  // Declared after the sink, so it is destroyed first: the pointer to the sink is taken out while
  // the sink still exists, also when an assertion returns early.
  struct Uninstall {
    ~Uninstall() { AnalyticsSink::install(nullptr); }
  } uninstall;
  const auto tabs = [&] {
    QStringList out;
    // Other events may reach the sink as well; only those of the settings tabs count, in the order
    // in which they came.
    for (const auto& e : sink.events)
      if (e.name == "settings_tab") out << QString::fromStdString(e.parameters["tab_name"].get<std::string>());
    return out;
  };
  ASSERT_NO_FATAL_FAILURE(openSettings());
  auto* back = settings()->findChild<QPushButton*>("LandscapeModeSimpleHeaderBack");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->property("glyph").toUInt(), uint(0xF358));
  tapTab("Device");
  tapTab("About");
  EXPECT_EQ(tabs(), (QStringList{"ModeTab", "DeviceTab", "AboutTab"}));
  // The standard page's events are cleared, so the list compared below belongs to the branded page
  // alone.
  sink.events.clear();
  nav()->pushRoute(RouteSettings::named(QStringLiteral("/vq-setting")));
  ASSERT_TRUE(waitForPage("VQSettingRoute"));
  auto* branded = page<tablet::VQSettingPage>();
  ASSERT_NE(branded, nullptr);
  tap(branded, "TabletSettingsTabGeneral");
  QCoreApplication::processEvents();
  tap(branded, "TabletSettingsTabAbout");
  QCoreApplication::processEvents();
  EXPECT_EQ(tabs(), (QStringList{"ModeTab", "GeneralTab", "AboutTab"}));
}

// A shipped tablet has no analytics back-end: each tab shown still leaves its name in the store
// server's log (the standard page's Mode, Device and About, the branded page's General too).
TEST_F(TabletSettingsTest, EachTabShownIsNamedInTheStoreServersLog) {
  // The fake store takes whatever is sent to its log, so the entries can be read back from the
  // requests it received.
  server->reply("POST", "/api/log/*", FakeReply::empty(200));
  LogService::installAsErrorLog();  // as the program's start does
  // Both log functions are shared by the whole program. They are emptied when the test ends, so
  // later tests do not send their messages to this server.
  struct Uninstall {
    ~Uninstall() {
      ErrorLog::install({});
      ErrorLog::installInfo({});
    }
  } uninstall;
  // A request counts when its body holds both the marker and the tab's name in brackets; the
  // marker alone would accept any tab.
  const auto logged = [&](const QString& tab) {
    for (const FakeRequest& r : server->requests("POST", "/api/log/error"))
      if (QString::fromUtf8(r.body).contains(QStringLiteral("logTab: ")) && QString::fromUtf8(r.body).contains("(" + tab + ")"))
        return true;
    return false;
  };
  ASSERT_NO_FATAL_FAILURE(openSettings());
  tapTab("About");
  ASSERT_TRUE(waitFor([&] { return logged("ModeTab") && logged("AboutTab"); }));
  // The log takes time to arrive, so this is asked only after two other entries have come through.
  // It makes sure that the later wait cannot be satisfied by something the standard page wrote.
  EXPECT_FALSE(logged("GeneralTab"));
  nav()->pushRoute(RouteSettings::named(QStringLiteral("/vq-setting")));
  ASSERT_TRUE(waitForPage("VQSettingRoute"));
  auto* branded = page<tablet::VQSettingPage>();
  ASSERT_NE(branded, nullptr);
  tap(branded, "TabletSettingsTabGeneral");
  ASSERT_TRUE(waitFor([&] { return logged("GeneralTab"); }));
}

TEST_F(TabletSettingsTest, TheBrandedPageHasItsOwnTabsModesAndDeviceRowsAndReturnsToTheBrandedHome) {
  ASSERT_NO_FATAL_FAILURE(openSettings());
  TabletOrderSetting staff;
  staff.mode = QStringLiteral("staffOrder");
  // Set before the branded page is made, so that page opens on the staff mode and not on self
  // ordering, which it does not offer.
  mode()->setState(staff);
  nav()->pushRoute(RouteSettings::named(QStringLiteral("/vq-setting")));
  ASSERT_TRUE(waitForPage("VQSettingRoute"));
  auto* branded = page<tablet::VQSettingPage>();
  ASSERT_NE(branded, nullptr);
  // Looks into the tab shown at the moment of the call, so the same helper works after each change
  // of tab; it gives nullptr while there is no content.
  auto in = [&](const QString& name) { return branded->content() ? branded->content()->findChild<QWidget*>(name) : nullptr; };
  for (const QString& label : {QString("Mode"), QString("General"), QString("Device"), QString("About")})
    EXPECT_NE(branded->findChild<QWidget*>("TabletSettingsTab" + label), nullptr) << label.toStdString();
  screenshot(window.get(), "tablet_branded_settings_mode");
  // Two modes; the staff mode has no card payment switch.
  EXPECT_EQ(in("TabletSettingMode_selfOrder"), nullptr);
  EXPECT_EQ(in("TabletSettingMode_digitalMenu"), nullptr);
  EXPECT_NE(in("TabletSettingMode_useTableSide"), nullptr);
  EXPECT_NE(in("TabletSettingPasswordProtectionRow"), nullptr);
  EXPECT_EQ(in("TabletSettingAcceptCreditCardRow"), nullptr);

  // The table chooser closed from its header raises the flag, which the branded page lets fall
  // again a second later.
  tap(branded, "TabletSettingLockTable");
  QCoreApplication::processEvents();
  tap(branded, "TabletSettingTablePen");
  ASSERT_TRUE(waitForPage("TablesThumbnailRoute"));
  tap(nav()->topPage()->widget(), "LandscapeModeSimpleHeaderBack");
  ASSERT_TRUE(waitForPage("VQSettingRoute"));
  EXPECT_TRUE(branded->tableChooserClosed());
  // Closing the chooser must not invent a table: the lock stays on without one.
  EXPECT_FALSE(qobject_cast<SettingsPageMode*>(branded->content())->workingCopy().lockedTableSection) << "no table chosen";
  EXPECT_TRUE(waitFor([&] { return !branded->tableChooserClosed(); }, 3000));
  ASSERT_TRUE(waitFor([&] { return branded->hasUnsaved(); }));
  // The lock was an edit, so the flag is lowered by hand; otherwise the tap on General would open
  // the question and leave the Mode tab in place.
  branded->setHasUnsaved(false);

  tap(branded, "TabletSettingsTabGeneral");
  EXPECT_NE(in("TabletSettingNoteRow"), nullptr);
  tap(branded, "TabletSettingsTabDevice");
  screenshot(window.get(), "tablet_branded_settings_device");
  EXPECT_NE(in("TabletSettingLocalServerIpRow"), nullptr);
  EXPECT_EQ(in("TabletSettingCreditCardTestModeRow"), nullptr);
  EXPECT_EQ(in("TabletSettingEnableLocalServerRow"), nullptr);
  EXPECT_NE(in("TabletSettingSalesPrinterRow"), nullptr);
  // The payment part is built and hidden on the branded page, unlike the two rows above, which are
  // not built at all. That is why one check asks isHidden() and the others for nullptr.
  EXPECT_TRUE(in("SettingsPageDevicePaymentSetting")->isHidden());
  // Its Save checks the address it shows and stores it.
  auto* device = qobject_cast<SettingsPageDevice*>(branded->content());
  auto* field = device->findChild<QLineEdit*>("TabletSettingLocalServerIp");
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, "127.1.0.44");  // never a fake server's own address
  // Save is tapped without waiting for the text to rest, so it has to take in what the field shows
  // at that moment.
  tap(branded, "TabletSettingDeviceSave");
  ASSERT_TRUE(waitFor([&] { return LocalStorage::serverIp() == "127.1.0.44"; }));

  tap(branded, "LandscapeModeSimpleHeaderBack");
  // The tablet was started on the standard home page, yet back from the branded settings leaves
  // only the branded one on the stack.
  EXPECT_TRUE(waitFor([&] { return nav()->stack().size() == 1 && topPath() == "VQTabletOrderHomeRoute"; }));
}

// A guest's card sale the terminal did not confirm holds its order, and nobody is at its payment
// page: the Device tab's Settle shows it, and "Not charged" with a manager's passcode settles it.
// The settings themselves are reached with their code, as everything on them.
TEST_F(TabletSettingsTest, TheDeviceTabSettlesACardSaleTheTerminalDidNotConfirm) {
  // The payment holder and the manager's passcode pad, as the program declares them at its start.
  PaymentService::defineProvider();
  StaffPasscodeDialog::install();
  // The store reports no card transactions for the order, so nothing there settles the sale and
  // the decision stays with the manager.
  server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
  ASSERT_NO_FATAL_FAILURE(openSettings());
  Order guests;
  guests.id = QStringLiteral("o-guest-7");
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  const PaymentService::OpenedSale sale =
      run(payments->openCardSale(guests, QStringLiteral("REF-7"), 12.5, 0, QStringLiteral("pax")));
  ASSERT_TRUE(sale.started());
  // Closing the sale gives no value, so this wraps it into a task that returns true for the
  // assertion to check. The task is taken by value, so it lives in the coroutine's own frame until
  // it has been awaited.
  auto closing = [](QCoro::Task<> t) -> QCoro::Task<bool> {
    co_await std::move(t);
    co_return true;
  };
  ASSERT_TRUE(run(closing(payments->closeCardSale(sale, PaymentResult::notConfirmed()))));
  // The journal is written by a worker, so it has to be idle before the count is right. A new
  // journal object is then read each time, so the count shows what was recorded and not what an
  // older object remembers.
  const auto openSales = [] {
    waitFor([] { return CardApprovalJournal::workerIdle(); });
    return CardApprovalJournal().open().size();
  };
  // A sale closed as not confirmed stays open in the journal; this one entry is what the Settle
  // button has to find.
  ASSERT_EQ(openSales(), 1);

  tapTab("Device");
  // Only a visible dialog counts, as a closed one may linger in the widget tree.
  const auto settleDialog = [this]() -> UnconfirmedSaleDialog* {
    for (auto* dialog : window->findChildren<UnconfirmedSaleDialog*>())
      if (dialog->isVisible()) return dialog;
    return nullptr;
  };
  tapIn("TabletSettingSettleCardSales");
  ASSERT_TRUE(waitFor([&] { return settleDialog() != nullptr; }, 15000));
  screenshot(window.get(), "tablet_settings_sale_to_settle");
  // The number at the end of the name picks the row; with one open sale it is the first, 0.
  tap(settleDialog(), "UnconfirmedSaleDialogNotCharged-0");
  for (const char* key : {"passcodeKey_1", "passcodeKey_2", "passcodeKey_3", "passcodeKey_4", "passcodeEnter"}) {
    QWidget* pad = nullptr;
    // The visible key is looked up again for each press, because the pad may not be up yet at the
    // first one and a hidden copy must not take the click.
    ASSERT_TRUE(waitFor([&] {
      for (QWidget* candidate : window->findChildren<QWidget*>(QString::fromLatin1(key)))
        if (candidate->isVisible()) pad = candidate;
      return pad != nullptr;
    })) << key;
    QTest::mouseClick(pad, Qt::LeftButton, {}, pad->rect().center());
    settle(20);
  }
  EXPECT_TRUE(waitFor([&] { return openSales() == 0; }, 15000)) << "settled by the manager";
  // With nothing left to settle the dialog has to be gone by itself; nobody closes it here.
  EXPECT_EQ(settleDialog(), nullptr);
}

}  // namespace
