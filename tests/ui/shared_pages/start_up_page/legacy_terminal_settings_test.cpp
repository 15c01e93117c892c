/*
 * Covers the import of an older terminal settings file in three stages: finding and reading it,
 * mapping its JSON onto the current settings, and asking the user whether to import. The mapping
 * tests are pure: text and a current record go in, and either a new record or an error comes out.
 * The import tests point an environment variable at a temporary folder, write the file there and
 * run the offer against a real navigator and settings store. Both the variable and the settings
 * provider are shared by the process, so the fixture sets them before each test and puts them back
 * after it.
 */
#include "ui/shared_pages/start_up_page/legacy_terminal_settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <limits>

#include "local_storage/local_storage.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/json.h"
#include "utils/temp_store_test_base.h"

namespace {

// Every key of the legacy file with a value of its kind.
Json fullFile() {
  // Several values differ on purpose from what a missing key would give, such as false for
  // ShowMenuIcons (true when missing) and 22 for ItemFontSize (14 when missing), so a key that is
  // not read shows up.
  return {{"GoogleAPIKey", "map-key"},   {"HomeLogout", true},           {"ShowMenuIcons", false},
          {"ShowMenuImages", false},     {"ShowMenuPrices", false},      {"MenuFontSize", 20},
          {"CategoryFontSize", 21},      {"ItemFontSize", 22},           {"ModifierFontSize", 23},
          {"ShowOONotification", false}, {"NotificationPlayCount", 2},   {"ShowItemSendTime", true},
          {"ShowCombinedSplits", true},  {"JumpToAfterOrder", 1},        {"StayOnPageAfterSend", true},
          {"CallerIDPort", "COM3"},      {"SecondDisplayPort", "COM4"},  {"WeightScalePort", "COM5"},
          {"LineDisplayPort", "COM6"},   {"LineDisplayCommandSet", "CD5220"}, {"CreditTerminalIP", "127.0.0.9"},
          {"CreditTerminalNumber", "SN-1"}, {"CreditTerminalType", 6},   {"RequestCCTip", true},
          {"RequestCCSignature", true}};
}

QString text(const Json& j) { return QString::fromStdString(j.dump()); }

// A record with values that no legacy key feeds, to see them kept.
PosTerminalSetting current() {
  PosTerminalSetting s;
  s.generalSetting.general.branchName = "Main";
  s.generalSetting.general.terminalName = "Till 2";
  // This one is fed by a legacy key: it must be replaced by the file's value, or cleared when the
  // file has none.
  s.generalSetting.general.googleAPIKey = "old-key";
  s.generalSetting.notification.continuousSound = true;
  s.deviceSetting.secondDisplaySignature = true;
  s.paymentSetting.clover2ndDisplay = true;
  s.paymentSetting.magtekSetting = "USB";
  return s;
}

// Some values change on the way: a play count of 2 becomes 3, jump 1 becomes "Home" and terminal
// type 6 becomes "sunmi". The names, the continuous sound and the signature, clover and magtek
// values come from current() and must survive.
TEST(LegacyTerminalSettings, MapsEveryKeyAndKeepsWhatNoKeyFeeds) {
  const auto mapped = LegacyTerminalSettings::map(text(fullFile()), current());
  ASSERT_TRUE(mapped.setting) << mapped.error.toStdString();
  const PosTerminalSetting& s = *mapped.setting;
  const auto& g = s.generalSetting;
  EXPECT_EQ(g.general.googleAPIKey, "map-key");
  EXPECT_EQ(g.general.terminalName, "Till 2");
  EXPECT_EQ(g.general.branchName, "Main");
  EXPECT_TRUE(g.home.autoLogout);
  EXPECT_FALSE(g.menu.showCategoryIcons);
  EXPECT_EQ(g.menu.modifierFontSize, 23);
  EXPECT_FALSE(g.notification.notificationSound);
  EXPECT_EQ(g.notification.notificationPlayCount, 3);
  EXPECT_TRUE(g.notification.continuousSound);
  EXPECT_EQ(g.other.destinationAfterOrder, "Home");
  EXPECT_TRUE(g.order.showCombinedSplits);
  EXPECT_EQ(s.deviceSetting.lineDisplayCommandSet, "CD5220");
  EXPECT_TRUE(s.deviceSetting.secondDisplaySignature);
  EXPECT_EQ(s.paymentSetting.terminalType, "sunmi");
  EXPECT_EQ(s.paymentSetting.ipAddress, "127.0.0.9");
  EXPECT_EQ(s.paymentSetting.magtekSetting, "USB");
  EXPECT_TRUE(s.paymentSetting.clover2ndDisplay);
}

// Each row edits a fresh full file, so one row's change cannot reach the next. A missing optional
// key falls back to a default and not to the current record, while a terminal type outside the
// known range becomes "none" instead of an error.
TEST(LegacyTerminalSettings, NumbersMissingKeysAndTheByteOrderMark) {
  const struct {
    const char* name;
    std::function<void(Json&)> edit;
    std::function<void(const PosTerminalSetting&)> check;
    bool withMark = false;
  } rows[] = {
      {"play count 0 imports as 1", [](Json& f) { f["NotificationPlayCount"] = 0; },
       [](const PosTerminalSetting& s) { EXPECT_EQ(s.generalSetting.notification.notificationPlayCount, 1); }},
      {"the largest play count", [](Json& f) { f["NotificationPlayCount"] = LegacyTerminalSettings::kMaxLegacyPlayCount; },
       [](const PosTerminalSetting& s) {
         // The stored count is the legacy count plus one, so the largest accepted input is stored
         // one above the constant.
         EXPECT_EQ(s.generalSetting.notification.notificationPlayCount, LegacyTerminalSettings::kMaxLegacyPlayCount + 1);
       }},
      {"jump 0 is a new order", [](Json& f) { f["JumpToAfterOrder"] = 0; },
       [](const PosTerminalSetting& s) { EXPECT_EQ(s.generalSetting.other.destinationAfterOrder, "New Order"); }},
      {"jump 3 is a new order", [](Json& f) { f["JumpToAfterOrder"] = 3; },
       [](const PosTerminalSetting& s) { EXPECT_EQ(s.generalSetting.other.destinationAfterOrder, "New Order"); }},
      {"jump 2 is the previous page", [](Json& f) { f["JumpToAfterOrder"] = 2; },
       [](const PosTerminalSetting& s) { EXPECT_EQ(s.generalSetting.other.destinationAfterOrder, "Previous Page"); }},
      {"terminal 10 is none", [](Json& f) { f["CreditTerminalType"] = 10; },
       [](const PosTerminalSetting& s) { EXPECT_EQ(s.paymentSetting.terminalType, "none"); }},
      {"terminal -1 is none", [](Json& f) { f["CreditTerminalType"] = -1; },
       [](const PosTerminalSetting& s) { EXPECT_EQ(s.paymentSetting.terminalType, "none"); }},
      {"terminal 9 is codepay", [](Json& f) { f["CreditTerminalType"] = 9; },
       [](const PosTerminalSetting& s) { EXPECT_EQ(s.paymentSetting.terminalType, "codepay"); }},
      {"no menu icons key gives true", [](Json& f) { f.erase("ShowMenuIcons"); },
       [](const PosTerminalSetting& s) { EXPECT_TRUE(s.generalSetting.menu.showCategoryIcons); }},
      {"no item font size gives 14", [](Json& f) { f.erase("ItemFontSize"); },
       [](const PosTerminalSetting& s) { EXPECT_EQ(s.generalSetting.menu.itemFontSize, 14); }},
      {"null home logout gives false", [](Json& f) { f["HomeLogout"] = nullptr; },
       [](const PosTerminalSetting& s) { EXPECT_FALSE(s.generalSetting.home.autoLogout); }},
      {"no map key clears it, names stay", [](Json& f) { f.erase("GoogleAPIKey"); },
       [](const PosTerminalSetting& s) {
         // A missing map key removes "old-key" from the record, while the two names, which the
         // file never carries, stay.
         EXPECT_FALSE(s.generalSetting.general.googleAPIKey);
         EXPECT_EQ(s.generalSetting.general.terminalName, "Till 2");
         EXPECT_EQ(s.generalSetting.general.branchName, "Main");
       }},
      {"a whole number written with a point", [](Json& f) { f["MenuFontSize"] = 18.0; },
       [](const PosTerminalSetting& s) { EXPECT_EQ(s.generalSetting.menu.menuFontSize, 18); }},
      {"a leading byte-order mark", [](Json&) {},
       [](const PosTerminalSetting& s) { EXPECT_EQ(s.paymentSetting.terminalType, "sunmi"); }, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Json file = fullFile();
    row.edit(file);
    // In a QString the byte-order mark is the single character U+FEFF; the same mark in a file is
    // the three bytes EF BB BF.
    const QString body = (row.withMark ? QString(QChar(0xFEFF)) : QString()) + text(file);
    const auto mapped = LegacyTerminalSettings::map(body, current());
    // Stops here on failure, because the check below dereferences the setting.
    ASSERT_TRUE(mapped.setting) << mapped.error.toStdString();
    row.check(*mapped.setting);
  }
}

// Play count, jump and terminal type are required, so a missing or null one fails the whole file.
// A value of the wrong kind fails it too: 14.5 is refused as a font size although 18.0 passes as
// 18. The play count has an upper bound because one is added to it, which at the qint64 maximum
// would overflow.
TEST(LegacyTerminalSettings, FilesThatDoNotImport) {
  const struct {
    const char* name;
    QString body;
  } rows[] = {
      {"a single blank", " "},
      {"not JSON", "{\"HomeLogout\": tru"},
      {"a list", "[1, 2]"},
      {"no play count", text([] { Json f = fullFile(); f.erase("NotificationPlayCount"); return f; }())},
      {"null jump", text([] { Json f = fullFile(); f["JumpToAfterOrder"] = nullptr; return f; }())},
      {"no terminal type", text([] { Json f = fullFile(); f.erase("CreditTerminalType"); return f; }())},
      {"a font size with a fraction", text([] { Json f = fullFile(); f["ItemFontSize"] = 14.5; return f; }())},
      {"a text for a boolean", text([] { Json f = fullFile(); f["RequestCCTip"] = "yes"; return f; }())},
      {"a number for a text", text([] { Json f = fullFile(); f["CallerIDPort"] = 3; return f; }())},
      {"a play count that would overflow",
       text([] { Json f = fullFile(); f["NotificationPlayCount"] = std::numeric_limits<qint64>::max(); return f; }())},
      {"a play count above the largest",
       text([] { Json f = fullFile(); f["NotificationPlayCount"] = LegacyTerminalSettings::kMaxLegacyPlayCount + 1; return f; }())},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto mapped = LegacyTerminalSettings::map(row.body, current());
    // A failure gives no partly filled record, only an error text.
    EXPECT_FALSE(mapped.setting);
    EXPECT_FALSE(mapped.error.isEmpty());
  }
}

// Gives each test its own legacy folder, empty until write() puts the file "terminal" in it.
class LegacyImportTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
    ASSERT_TRUE(folder.isValid());
    // Kept so that a value set outside the tests is back in place afterwards; an empty one is
    // restored as unset.
    _old = qgetenv("POS_LEGACY_TERMINAL_DIR");
    qputenv("POS_LEGACY_TERMINAL_DIR", folder.path().toUtf8());
    PosTerminalSettings::defineProvider();
  }
  void TearDown() override {
    // Drops the settings provider, so the next test starts with a newly defined one and not with
    // this test's state.
    Providers::reset();
    if (_old.isEmpty()) qunsetenv("POS_LEGACY_TERMINAL_DIR");
    else qputenv("POS_LEGACY_TERMINAL_DIR", _old);
    TempStoreTestBase::TearDown();
  }
  // Opening for writing truncates an older file, and the QFile closes at the end of the function,
  // so the bytes are on disk before a test reads them.
  void write(const QByteArray& bytes) {
    QFile file(QDir(folder.path()).filePath("terminal"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QTemporaryDir folder;

 private:
  QByteArray _old;
};

// Shows the order of the lookup: the folder variable wins, then the path is built below the user
// profile, and with neither set the path is empty and there is nothing to read.
TEST_F(LegacyImportTest, TheFolderIsASetting) {
  EXPECT_EQ(LegacyTerminalSettings::filePath(), folder.path() + "/terminal");
  qunsetenv("POS_LEGACY_TERMINAL_DIR");
  // Saved because the test overwrites and then unsets it; it is put back at the end only if it had
  // a value.
  const QByteArray profile = qgetenv("USERPROFILE");
  qputenv("USERPROFILE", "C:\\Users\\till");
  EXPECT_EQ(LegacyTerminalSettings::filePath(), "C:\\Users\\till\\AppData\\Local\\Packages\\" +
                                                    LegacyTerminalSettings::kDefaultPackageFolder + "\\LocalState\\terminal");
  qunsetenv("USERPROFILE");
  EXPECT_EQ(LegacyTerminalSettings::filePath(), "");
  EXPECT_FALSE(LegacyTerminalSettings::readText());
  if (!profile.isEmpty()) qputenv("USERPROFILE", profile);
}

// Start-up reads the file on the screen's thread: what is not a small regular file is not
// read at all, so a pipe cannot hold start-up and a device cannot fill the memory.
TEST_F(LegacyImportTest, OnlyASmallRegularFileIsRead) {
  const QString path = QDir(folder.path()).filePath("terminal");
  write(text(fullFile()).toUtf8());
  // Shows that this path can be read at all, so the refusals below are due to the kind or size of
  // the file.
  ASSERT_TRUE(LegacyTerminalSettings::readText());

  // The path is cleared before each case, since a link, a pipe or a folder cannot be created under
  // a name that exists.
  QFile::remove(path);
  write(QByteArray(LegacyTerminalSettings::kMaxFileBytes + 1, ' '));
  EXPECT_FALSE(LegacyTerminalSettings::readText()) << "larger than the cap";
  QFile::remove(path);
  // Blanks are enough here: reading judges the kind and size of the file, and only the mapping
  // looks at its content.
  write(QByteArray(LegacyTerminalSettings::kMaxFileBytes, ' '));
  EXPECT_TRUE(LegacyTerminalSettings::readText()) << "at the cap";

  QFile::remove(path);
  // The link itself is small, so the check has to look at what it points to: /dev/zero never ends.
  ASSERT_TRUE(QFile::link("/dev/zero", path));
  EXPECT_FALSE(LegacyTerminalSettings::readText()) << "a link to a device";
  QFile::remove(path);
  // Opening a pipe for reading normally blocks until someone writes to it, so a reader that opened
  // it first would hang this test rather than fail it.
  ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  EXPECT_FALSE(LegacyTerminalSettings::readText()) << "a pipe nobody writes to";
  QFile::remove(path);
  ASSERT_TRUE(QDir(folder.path()).mkdir("terminal"));
  EXPECT_FALSE(LegacyTerminalSettings::readText()) << "a folder";
}

// Printer settings are stored first, as the legacy file has no keys for them; after the import
// they must still be there beside the mapped values.
TEST_F(LegacyImportTest, YesImportsAndSavesKeepingServerAndPrinters) {
  const auto settings = PosTerminalSettings::read();
  PosTerminalLocalPrinterSetting printers = settings->state().localPrinterSetting;
  printers.isBOPrinterFormat = false;
  settings->setLocalPrinterSetting(printers);
  settings->setSharedPrinterSetting({PosTerminalLocalPrinterSettingOption{.id = "p1", .ip = "127.0.0.9"}});
  settings->savePosTerminalSetting();
  // Written as bytes with the UTF-8 byte-order mark in front, so the whole way from disk to
  // mapping has to cope with it.
  write("\xEF\xBB\xBF" + QByteArray::fromStdString(fullFile().dump()));

  KitFrame frame;
  bool finished = false;
  // The offer is a coroutine that stays suspended while its question is open; finished turns true
  // only once it has run to its end.
  spawn(LegacyTerminalSettings::offer(frame.nav), nullptr, [&] { finished = true; });
  ASSERT_TRUE(waitFor([&] { return frame.nav->top()->kind() == RouteKind::dialog; }));
  auto* dialog = frame.nav->top()->widget();
  EXPECT_EQ(byName<QLabel>(dialog, "ConfirmDialogTitle")->text(), "Setting Import");
  EXPECT_EQ(byName<QLabel>(dialog, "ConfirmDialogMessage")->text(), "Want to import current POS setting?");
  // A tap beside the dialog must not close it, so the user has to answer with one of the buttons.
  EXPECT_FALSE(frame.nav->top()->barrierDismissible());
  screenshot(&frame.window, "legacy_settings_import_dialog");
  tap(dialog, "ConfirmDialogYes");
  ASSERT_TRUE(waitFor([&] { return finished; }));

  // Read back through the store's getter, to show that the import was saved and not only applied
  // to the running state.
  const PosTerminalSetting stored = PosTerminalSettings::getPosTerminalSetting();
  EXPECT_EQ(stored.paymentSetting.terminalType, "sunmi");
  EXPECT_EQ(stored.generalSetting.notification.notificationPlayCount, 3);
  EXPECT_FALSE(stored.localPrinterSetting.isBOPrinterFormat) << "the printers are not touched";
  // The size is asserted first because at(0) on an empty list would abort the test program.
  ASSERT_EQ(stored.sharedPrinterSetting.size(), 1);
  EXPECT_EQ(stored.sharedPrinterSetting.at(0).id, "p1");
}

TEST_F(LegacyImportTest, AFileThatDoesNotImportKeepsTheQuestionUntilNo) {
  Json file = fullFile();
  // A text where a number belongs makes the mapping fail although the file is valid JSON and every
  // other key is fine.
  file["CreditTerminalType"] = "pax";
  write(QByteArray::fromStdString(file.dump()));
  // A copy taken before the offer, compared afterwards with both the provider's state and the
  // stored record, so a half-done import would show in either.
  const PosTerminalSetting before = PosTerminalSettings::getPosTerminalSetting();
  KitFrame frame;
  bool finished = false;
  spawn(LegacyTerminalSettings::offer(frame.nav), nullptr, [&] { finished = true; });
  ASSERT_TRUE(waitFor([&] { return frame.nav->top()->kind() == RouteKind::dialog; }));
  tap(frame.nav->top()->widget(), "ConfirmDialogYes");
  // A fixed wait, because the point is that nothing happens: there is no condition to poll for.
  QTest::qWait(100);
  EXPECT_FALSE(finished);
  EXPECT_EQ(frame.nav->top()->kind(), RouteKind::dialog) << "the question stays open";
  EXPECT_EQ(PosTerminalSettings::read()->state(), before) << "no section was replaced";
  EXPECT_EQ(PosTerminalSettings::getPosTerminalSetting(), before) << "nothing was stored";
  // After a failed Yes the same dialog still answers, and No ends the offer.
  tap(frame.nav->top()->widget(), "ConfirmDialogNo");
  EXPECT_TRUE(waitFor([&] { return finished; }));
}

// In these cases no question is asked: the offer ends by itself and the navigator keeps its first
// page only. The last row's bytes FF and FE cannot occur in UTF-8 text.
TEST_F(LegacyImportTest, NothingToOfferFinishesAtOnce) {
  const struct {
    const char* name;
    // No value means that the file is not created at all; an empty array creates one of zero
    // bytes.
    std::optional<QByteArray> bytes;
  } rows[] = {{"no file", std::nullopt}, {"an empty file", QByteArray()}, {"not UTF-8", QByteArray("\xFF\xFE{}")}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Removes the file of the row before, which matters to the row that wants none.
    QFile::remove(QDir(folder.path()).filePath("terminal"));
    if (row.bytes) write(*row.bytes);
    KitFrame frame;
    bool finished = false;
    spawn(LegacyTerminalSettings::offer(frame.nav), nullptr, [&] { finished = true; });
    // The limit of one second keeps a question that waits for an answer from passing as a slow
    // finish.
    EXPECT_TRUE(waitFor([&] { return finished; }, 1000));
    EXPECT_EQ(frame.nav->stack().size(), 1);
  }
}

}  // namespace
