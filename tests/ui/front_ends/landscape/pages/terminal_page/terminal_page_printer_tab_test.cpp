/*
 * Exercises the two halves of the printer tab, which save in different ways. The left half edits
 * this terminal's own record, held in the settings state until Save. The right half loads a
 * mapping from the store server with a GET and sends it back with a PUT on Save, while its print
 * method is sent as soon as it is switched. Tests prepare the server's replies before opening the
 * tab, wait for isLoaded(), and unlock a half before editing it. A load that failed also ends as
 * loaded, and mappingFailed() tells the two apart.
 */
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/terminal_page_local_printer_setting.h"

#include <QLabel>

#include "platform/command_runner.h"
#include "services/device_health_check_service/device_health_check_service.h"
#include "terminal_page_test_support.h"
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/terminal_page_local_printer_setting_printer_list.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/shared_widgets/stacked_button.h"

using namespace landscape;

namespace {

class TerminalPagePrinterTabTest : public TerminalPageTest {
 protected:
  // The provider is defined before it is overridden. The replacement builds its health check on
  // the recording runner, which the fixture holds and can therefore share with each service made
  // here.
  void SetUp() override {
    TerminalPageTest::SetUp();
    DeviceHealthCheckService::defineProvider();
    // Every address answers the health check.
    Providers::override(DeviceHealthCheckService::kProviderName, [this] {
      return std::make_shared<DeviceHealthCheckService>(runner);
    });
  }
  // The demo store with two more printers that only the shared lists offer.
  static Json store() {
    // Both added printers have printToLocal false. "Label Maker" belongs to the label receipt and
    // "Line Kitchen" to the kitchen one, so the shared label and kitchen lists each have something
    // to offer.
    Json data = payload();
    data["printers"].push_back({{"id", "p-label"}, {"name", "Label Maker"}, {"virtualReceiptID", "vr-label"},
                                {"printToLocal", false}});
    data["printers"].push_back({{"id", "p-line"}, {"name", "Line Kitchen"}, {"virtualReceiptID", "vr-kitchen"},
                                {"printToLocal", false}});
    return data;
  }
  // The reply must be in place before open(), since the home page is built from the data it
  // fetches.
  bool openStore() {
    server->reply("GET", "/api/data", FakeReply::json(store()));
    open();
    return waitForHome();
  }
  TerminalPageLocalPrinterSetting* openPrinterTab() {
    if (!openTerminalPage()) return nullptr;
    showTab(5);
    return terminalPage()->findChild<TerminalPageLocalPrinterSetting*>();
  }
  // The edit button does not unlock by itself: it opens a confirmation, and the half is unlocked
  // after Yes is tapped. The pauses let the dialog appear and then let the fields become editable.
  void unlock(TerminalPagePrinterLock* lock) {
    QTest::mouseClick(lock->editButton(), Qt::LeftButton);
    settle(50);
    auto* confirm = dialogOf<ConfirmAlert>();
    ASSERT_NE(confirm, nullptr);
    tap(confirm, "ConfirmAlertYes");
    settle(50);
  }
  // One row as the server sends and receives it, used for replies and for expected bodies alike.
  // The sizes are whole numbers at 25 to the inch shown on the page, so 50 appears as 2 and 75 as
  // 3.
  static Json mapping(const char* id, const char* ip, int heightmm, int widthmm, int beeps, const char* set) {
    return {{"printerId", id}, {"printerIp", ip}, {"heightmm", heightmm}, {"widthmm", widthmm}, {"beeps", beeps},
            {"commandSet", set}};
  }

  std::shared_ptr<RecordingCommandRunner> runner = std::make_shared<RecordingCommandRunner>();
};

TEST_F(TerminalPagePrinterTabTest, PrintersByTypeFollowTheirReceiptsAndThePrintToLocalFlag) {
  ASSERT_TRUE(openStore());
  // Reduces the printers to their ids in list order, so the comparisons below check the order as
  // well as the members.
  const auto ids = [](const StorePrinters& printers) {
    QStringList out;
    for (const auto& p : printers) out << p->id;
    return out;
  };
  // With true the lookup gives the kitchen printers that print to local; without it, the one that
  // does not. No printer appears in both results.
  EXPECT_EQ(ids(getPrintersByType(ReceiptTypeId::kitchen, true)), (QStringList{"demo-kitchen", "demo-bar"}));
  EXPECT_EQ(ids(getPrintersByType(ReceiptTypeId::kitchen)), QStringList{"p-line"});
  EXPECT_EQ(ids(getPrintersByType(ReceiptTypeId::label)), QStringList{"p-label"});
  EXPECT_EQ(ids(getPrintersByType(ReceiptTypeId::sales)), QStringList{"demo-receipt"});
  EXPECT_TRUE(getPrintersByType(ReceiptTypeId::packer).isEmpty()) << "the packing station prints to local";
}

TEST_F(TerminalPagePrinterTabTest, TheSharedMappingMakesTheRoundTripInTwentyFifthsOfAnInchAndKeepsRowsItDoesNotShow) {
  ASSERT_TRUE(openStore());
  // Three kinds of row: one the label list can show, one whose printer the store does not have,
  // and one for a kitchen printer that prints to local and so is not offered by the shared kitchen
  // list. The last two are not shown but must survive a Save.
  server->reply("GET", "/v2/printer/mapping",
                FakeReply::json(Json::array({mapping("p-label", "127.0.0.41", 50, 75, 0, "zpl"),
                                             mapping("p-gone", "127.0.0.42", 25, 25, 1, "tspl"),
                                             mapping("demo-kitchen", "127.0.0.43", 0, 0, 2, "tspl")})));
  server->reply("GET", "/v2/printer/print-method", FakeReply::json({{"print-method", "text"}}));
  server->reply("PUT", "/v2/printer/mapping", FakeReply::empty(200));
  server->reply("PUT", "/v2/printer/print-method", FakeReply::empty(200));
  TerminalPageLocalPrinterSetting* tab = openPrinterTab();
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(waitFor([&] { return tab->right()->isLoaded(); }));
  settle(50);
  TerminalPageLocalPrinterSettingLabelList* labels = tab->right()->labelList();
  ASSERT_EQ(labels->blockCount(), 1);
  EXPECT_EQ(labels->nameDropdown(0)->shownText(), "Label Maker");
  EXPECT_EQ(labels->heightField(0)->text(), "2");
  EXPECT_EQ(labels->widthField(0)->text(), "3");
  EXPECT_EQ(labels->commandSetDropdown(0)->shownText(), "zpl");
  EXPECT_EQ(tab->right()->list(0)->blockCount(), 1) << "kitchen: one blank row";
  EXPECT_EQ(tab->right()->list(0)->nameDropdown(0)->shownText(), "");
  // False on this switch stands for "text", which is why turning it on below sends "image".
  EXPECT_EQ(tab->right()->methodSwitch()->options().value, false) << "the store server prints text";
  EXPECT_TRUE(labels->heightField(0)->isReadOnly()) << "locked";
  EXPECT_TRUE(tab->left()->lock()->isLocked());

  unlock(tab->right()->lock());
  EXPECT_FALSE(tab->right()->lock()->isLocked());
  EXPECT_TRUE(tab->left()->lock()->isLocked()) << "each half has its own lock";
  settle(50);
  // Fetches the list again, so the edit goes to the list the tab has after the unlock and not to a
  // pointer taken while it was locked.
  labels = tab->right()->labelList();
  // A size that is no whole number of units: 2.99 times 25 is 74.75, and 74 is expected in the
  // request. The fraction is cut off; rounding would give 75, the same as the width.
  retype(labels->heightField(0), "2.99");
  settle(30);
  // The method goes at once, not with Save.
  toggle("SharedPrintMethod");
  ASSERT_TRUE(server->waitForRequests("PUT", "/v2/printer/print-method"));
  EXPECT_EQ(only("PUT", "/v2/printer/print-method").json(), (Json{{"print-method", "image"}}));
  screenshot(window.get(), "terminal_page_printer_tab_unlocked");

  save();
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->message(), "Settings Saved");
  // The whole body is compared, so order counts too. The height of the first row is the one value
  // that differs from what was loaded.
  const Json sent = only("PUT", "/v2/printer/mapping").json();
  const Json expected = Json::array({mapping("p-label", "127.0.0.41", 74, 75, 0, "zpl"),
                                     mapping("p-gone", "127.0.0.42", 25, 25, 1, "tspl"),
                                     mapping("demo-kitchen", "127.0.0.43", 0, 0, 2, "tspl")});
  EXPECT_EQ(sent, expected) << "blank rows are not sent; rows this terminal does not show are kept";
}

TEST_F(TerminalPagePrinterTabTest, AMappingTheServerRefusesIsSaidSoAndSentAgainByTheNextSave) {
  ASSERT_TRUE(openStore());
  // An empty array is a mapping that loaded and has no rows. Each list then offers one blank row
  // to fill in, unlike after a failed load, when no rows are shown.
  server->reply("GET", "/v2/printer/mapping", FakeReply::json(Json::array()));
  server->reply("PUT", "/v2/printer/mapping", FakeReply::json({{"message", "busy"}}, 500));
  TerminalPageLocalPrinterSetting* tab = openPrinterTab();
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(waitFor([&] { return tab->right()->isLoaded(); }));
  settle(50);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tab->right()->list(i)->blockCount(), 1) << "one blank row each";
  unlock(tab->right()->lock());
  settle(50);
  // Entry 0 of the shared kitchen list is "Line Kitchen". Picking it marks the shared printers as
  // changed, which is what makes the next Save send the mapping.
  pick("SharedKitchenPrinters_0_Name", 0);
  EXPECT_TRUE(settings()->sharedPrintersChanged());
  save();
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->objectName(), "FailedAlert");
  EXPECT_EQ(alert()->message(), TerminalPageFooter::mappingNotSavedText());
  EXPECT_NE(terminalPage(), nullptr) << "the page stays";
  closeAlert();
  EXPECT_EQ(server->requests("PUT", "/v2/printer/mapping").size(), 1);
  // A row with nothing but its printer chosen goes out with the defaults: an empty address, zero
  // sizes, no beeps and "tspl". The blank rows of the other lists are left out.
  EXPECT_EQ(server->requests("PUT", "/v2/printer/mapping")[0].json(),
            Json::array({mapping("p-line", "", 0, 0, 0, "tspl")}));

  server->reply("PUT", "/v2/printer/mapping", FakeReply::empty(200));
  // Nothing is edited between the two saves. The second request shows that the refused one did not
  // use up the change.
  save();
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->message(), "Settings Saved");
  EXPECT_EQ(server->requests("PUT", "/v2/printer/mapping").size(), 2);
}

// The mapping does not load: the tab says so and its shared lists stay locked even after the
// manager unlocks the half, so a Save never replaces the store server's mapping by the rows added
// to a blank list. Retry loads it, and the lists are the store server's again.
TEST_F(TerminalPagePrinterTabTest, AMappingThatDidNotLoadIsSaidSoAndNeverSavedOver) {
  ASSERT_TRUE(openStore());
  server->reply("GET", "/v2/printer/mapping", FakeReply::json({{"message", "busy"}}, 500));
  server->reply("PUT", "/v2/printer/mapping", FakeReply::empty(200));
  TerminalPageLocalPrinterSetting* tab = openPrinterTab();
  ASSERT_NE(tab, nullptr);
  // True here although the server answered 500: loaded means that the attempt is over, not that it
  // succeeded.
  ASSERT_TRUE(waitFor([&] { return tab->right()->isLoaded(); }));
  settle(50);
  EXPECT_TRUE(tab->right()->mappingFailed());
  QWidget* notice = tab->findChild<QWidget*>("SharedPrinterMappingNotLoaded");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->isVisible());
  screenshot(window.get(), "terminal_page_printer_mapping_not_loaded");

  // Retry while the store server still fails: still said, still locked; then it answers.
  tap(notice, "SharedPrinterMappingRetry");
  // Waits for the second request, the first being the one made when the tab opened. The failed
  // flag is no use for waiting here, because it is already true before the retry is answered.
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/printer/mapping", 2));
  settle(50);
  EXPECT_TRUE(tab->right()->mappingFailed());
  // The new reply is set before the tap, so this retry is the first request to receive it.
  server->reply("GET", "/v2/printer/mapping",
                FakeReply::json(Json::array({mapping("p-label", "127.0.0.41", 50, 75, 0, "zpl")})));
  tap(notice, "SharedPrinterMappingRetry");
  ASSERT_TRUE(waitFor([&] { return !tab->right()->mappingFailed(); }));
  settle(50);
  EXPECT_FALSE(notice->isVisible());
  ASSERT_EQ(tab->right()->labelList()->blockCount(), 1);
  EXPECT_EQ(tab->right()->labelList()->nameDropdown(0)->shownText(), "Label Maker");
}

TEST_F(TerminalPagePrinterTabTest, AnUnlockedTabWhoseMappingDidNotLoadSavesNoMapping) {
  ASSERT_TRUE(openStore());
  server->reply("GET", "/v2/printer/mapping", FakeReply::json({{"message", "busy"}}, 500));
  server->reply("PUT", "/v2/printer/mapping", FakeReply::empty(200));
  TerminalPageLocalPrinterSetting* tab = openPrinterTab();
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(waitFor([&] { return tab->right()->isLoaded(); }));
  settle(50);
  unlock(tab->right()->lock());
  settle(50);
  // An add button may be absent, hidden or disabled while the mapping is not loaded, and the test
  // accepts each of these. A button that can be clicked is clicked, and must then have no effect
  // on the shared printers.
  for (const char* key : {"SharedKitchenPrinters_AddNew", "SharedLabelPrinters_AddNew"}) {
    QWidget* add = terminalPage()->findChild<QWidget*>(key);
    if (add && add->isVisible() && add->isEnabled()) QTest::mouseClick(add, Qt::LeftButton);
    settle(50);
  }
  EXPECT_FALSE(settings()->sharedPrintersChanged()) << "a list that did not load took an edit";
  save();
  // Gives a request that should not happen time to arrive, so that the empty list below means
  // something.
  settle(100);
  EXPECT_TRUE(server->requests("PUT", "/v2/printer/mapping").isEmpty()) << "the store server's mapping was replaced";
}

TEST_F(TerminalPagePrinterTabTest, TheLocalHalfWritesOnlyTheHeldRecordUntilSave) {
  ASSERT_TRUE(openStore());
  // A 404 counts as a failed load as well. It concerns the shared half alone; the local half is
  // edited and checked as usual.
  server->reply("GET", "/v2/printer/mapping", FakeReply::empty(404));
  TerminalPageLocalPrinterSetting* tab = openPrinterTab();
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(waitFor([&] { return tab->right()->isLoaded(); }));
  settle(50);
  EXPECT_EQ(tab->right()->list(0)->blockCount(), 0) << "a failed load shows no rows";
  // Runner lists offer print-to-local printers only.
  QTest::mouseClick(tab->left()->formatSwitch()->toggle(), Qt::LeftButton);
  settle(30);
  EXPECT_TRUE(settings()->state().localPrinterSetting.isBOPrinterFormat) << "locked";
  unlock(tab->left()->lock());
  settle(50);
  EXPECT_EQ(tab->left()->list(1)->nameDropdown(0)->options().items, (QList<QVariant>{QString("demo-kitchen"), QString("demo-bar")}));
  // Entry 1 of the runner list is "demo-bar". The list has just been checked to hold the two
  // print-to-local kitchen printers, in this order.
  pick("LocalRunnerPrinters_0_Name", 1);
  // The new row is added straight after typing, with no wait for the text row's delay. The address
  // has to reach the held record before the list is rebuilt with two rows.
  retype(tab->left()->list(1)->ipInput(0)->field(), "127.0.0.51");
  tap(terminalPage(), "LocalRunnerPrinters_AddNew");
  settle(50);
  EXPECT_EQ(tab->left()->list(1)->blockCount(), 2);
  EXPECT_EQ(tab->left()->list(1)->header(1)->text(), "Runner Printer-2");
  // A copy of the held record, so the checks below look at one moment. The size is asserted first
  // because the rows are then read by index.
  const PosTerminalLocalPrinterSetting held = settings()->state().localPrinterSetting;
  ASSERT_EQ(held.runnerPrinters.size(), 2);
  EXPECT_EQ(held.runnerPrinters[0].id, "demo-bar");
  EXPECT_EQ(held.runnerPrinters[0].ip, "127.0.0.51") << "the address typed before the list grew";
  EXPECT_EQ(stored().localPrinterSetting.runnerPrinters.size(), 1) << "nothing stored before Save";
  EXPECT_TRUE(server->requests("PUT", "/v2/printer/mapping").isEmpty());
}

}  // namespace
