/*
 * Drives the menu, device and solutions controls of the terminal page by their keys, opening the
 * home page first, then the terminal page and the tab. Menu and device edits show up in the live
 * settings state at once, while the stored settings stay as they were; the print delay is written
 * to storage after a short wait. The batch tests follow one action through the right check, the
 * confirmation, the request to the store server and the closing alert.
 */
#include <QUrlQuery>

#include "terminal_page_test_support.h"
#include "utils/sp_utils.h"
#include "ui/front_ends/landscape/pages/terminal_page/solutions/terminal_page_solutions.h"
#include "ui/shared_widgets/confirm_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"

using namespace landscape;

namespace {

using TerminalPageOtherTabsTest = TerminalPageTest;

TEST_F(TerminalPageOtherTabsTest, TheItemSizeCanBeChosenOnlyWhileItemImagesAreHidden) {
  ASSERT_TRUE(openHome());
  // A stored modifier size that is not offered.
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(stored().copyWith(
      [](PosTerminalSetting& s) { s.generalSetting.menu.modifierFontSize = 18; })));
  ASSERT_NE(openTerminalPage(), nullptr);
  showTab(1);
  auto* item = find<TerminalPageDropdown>("MenuItemFontSize");
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->options().disabled);
  // The item sizes include 18 but the modifier list does not, so the stored 18 leaves that
  // dropdown without a selection; it is not moved to a nearby size.
  EXPECT_EQ(item->options().items, (QList<QVariant>{qint64(14), qint64(16), qint64(18), qint64(20)}));
  EXPECT_EQ(find<TerminalPageDropdown>("MenuModifierFontSize")->selectedIndex(), std::nullopt);
  // Item images start out shown, which is why the size is locked; this toggle hides them and the
  // one further down shows them again.
  toggle("MenuShowItemImages");
  EXPECT_FALSE(settings()->state().generalSetting.menu.showItemImages) << "the holder sees it before Save";
  EXPECT_FALSE(item->options().disabled);
  // Picks are by index: 3 in the item list is 20, and 2 in the modifier list is 16.
  pick("MenuItemFontSize", 3);
  pick("MenuModifierFontSize", 2);
  EXPECT_EQ(settings()->state().generalSetting.menu.itemFontSize, 20);
  EXPECT_EQ(settings()->state().generalSetting.menu.modifierFontSize, 16);
  toggle("MenuShowItemImages");
  EXPECT_TRUE(item->options().disabled);
  EXPECT_EQ(item->shownText(), "20") << "the chosen size stays";
  // Nothing was saved, so storage still has the size from before the edits.
  EXPECT_EQ(stored().generalSetting.menu.itemFontSize, 14);
}

TEST_F(TerminalPageOtherTabsTest, PortsStartOnTheirHintsAndAnyPortMayBeChosenTwice) {
  ASSERT_TRUE(openHome());
  ASSERT_NE(openTerminalPage(), nullptr);
  showTab(2);
  for (const char* key : {"DeviceCallerId", "DeviceSecondDisplay", "DeviceWeightScale", "DeviceLineDisplay"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(find<TerminalPageDropdown>(key)->shownText(), "Port");
    // As the picks below show, entry 0 is NONE and entry 3 is COM3.
    EXPECT_EQ(find<TerminalPageDropdown>(key)->options().items.size(), 13);
  }
  EXPECT_EQ(find<TerminalPageDropdown>("DeviceLineDisplayCommandSet")->shownText(), "Command Set");
  pick("DeviceWeightScale", 3);
  // The scale already has this port; the second choice is accepted and the first one stays.
  pick("DeviceCallerId", 3);
  pick("DeviceLineDisplay", 0);
  const PosTerminalDeviceSetting device = settings()->state().deviceSetting;
  EXPECT_EQ(device.weightScale, "COM3");
  EXPECT_EQ(device.callerId, "COM3");
  // NONE is a choice kept as text, while a device nobody touched stays empty. That is also why the
  // dropdown then shows NONE and not its hint.
  EXPECT_EQ(device.lineDisplay, "NONE");
  EXPECT_EQ(device.secondDisplay, std::nullopt);
  EXPECT_EQ(find<TerminalPageDropdown>("DeviceLineDisplay")->shownText(), "NONE");
}

TEST_F(TerminalPageOtherTabsTest, ThePrintDelayIsStoredAsTypedAndReadClamped) {
  ASSERT_TRUE(openHome());
  ASSERT_NE(openTerminalPage(), nullptr);
  showTab(6);
  auto* row = find<TerminalPageTextInput>("PosPrintDelay");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->field()->text(), "500") << "a missing value reads as 500";
  // Storage keeps the typed number and the limits of 500 and 5000 apply on reading: 100 is stored
  // but read as 500, and 7000 is read as 5000. A fraction is cut, so 1500.9 gives 1500, and text
  // that is no number is stored as 0 and read as 500.
  const struct {
    const char* typed;
    qint64 stored;
    qint64 read;
  } rows[] = {{"100", 100, 500}, {"7000", 7000, 5000}, {"1500.9", 1500, 1500}, {"abc", 0, 500}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.typed);
    retype(row->field(), r.typed);
    // Typing is stored only after a delay, so the clock has to move before storage is read.
    advance(1000);
    EXPECT_EQ(SpUtil::getInt("printDelay"), r.stored);
    EXPECT_EQ(LocalStorage::printDelay(), r.read);
  }
  // A real value is stored first, so the 0 afterwards can come only from the clear button, which
  // does not wait for the clock.
  retype(row->field(), "2000");
  advance(1000);
  QTest::mouseClick(row->clearButton(), Qt::LeftButton);
  EXPECT_EQ(SpUtil::getInt("printDelay"), 0) << "cleared at once";
}

TEST_F(TerminalPageOtherTabsTest, MarkAllBatchedNamesEachTerminalOnceAfterTheRightAndTheConfirmation) {
  ASSERT_TRUE(openHome());
  const auto cc = [](const char* ref, const char* ip) {
    return Json{{"POSReferenceNumber", ref}, {"invoiceNumber", ref}, {"terminalIP", ip}, {"status", "Approved"},
                {"saleAmount", 5.0},         {"totalAmount", 5.0},   {"cardNum", "1111"}, {"isBatchClosed", false}};
  };
  // r1 and r3 share a terminal, so three transactions must give two addresses, in the order they
  // first appear.
  server->reply("GET", "/v2/creditcard/transactions/unbatched",
                FakeReply::json(Json::array({cc("r1", "127.0.0.81"), cc("r2", "127.0.0.82"), cc("r3", "127.0.0.81")})));
  server->reply("POST", "/api/creditcard/batch", FakeReply::json(true));
  signInManager();
  ASSERT_NE(openTerminalPage(), nullptr);
  showTab(6);

  // No: nothing is sent.
  tap(terminalPage(), "VerifyCcTransactionsButton");
  settle(50);
  auto* confirm = dialogOf<ConfirmDialog>();
  ASSERT_NE(confirm, nullptr) << "the manager has the right: no passcode asked";
  tap(confirm, "ConfirmDialogNo");
  settle(50);
  // Opening and declining the confirmation must not send anything; the run below then starts again
  // from the button.
  EXPECT_TRUE(server->requests("POST", "/api/creditcard/batch").isEmpty());

  tap(terminalPage(), "VerifyCcTransactionsButton");
  settle(50);
  confirm = dialogOf<ConfirmDialog>();
  ASSERT_NE(confirm, nullptr);
  tap(confirm, "ConfirmDialogYes");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/creditcard/batch"));
  const FakeRequest sent = only("POST", "/api/creditcard/batch");
  EXPECT_EQ(sent.json(), Json::array({"127.0.0.81", "127.0.0.82"}));
  // The staff member travels in the query string, not in the body, and is identified by nickname.
  EXPECT_EQ(QUrlQuery(QString::fromUtf8(sent.rawQuery)).queryItemValue("staff", QUrl::FullyDecoded),
            staffWithPin("1234")->nickName);
  settle(50);
  ASSERT_NE(alert(), nullptr);
  EXPECT_EQ(alert()->message(), i18n("ccTransactionPage.batchSuccess"));
}


// A cashier without the right: the manager's passcode lets it through and the record names the
// manager, not the cashier. A refusal from the store server is said so.
TEST_F(TerminalPageOtherTabsTest, MarkAllBatchedIsRecordedUnderTheApproverAndARefusalIsSaid) {
  ASSERT_TRUE(openHome());
  const Json cc{{"POSReferenceNumber", "r1"}, {"invoiceNumber", "r1"}, {"terminalIP", "127.0.0.81"},
                {"status", "Approved"},       {"saleAmount", 5.0},      {"totalAmount", 5.0},
                {"cardNum", "1111"},          {"isBatchClosed", false}};
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array({cc})));
  server->reply("POST", "/api/creditcard/batch", FakeReply::json(true));
  signInManager();
  ASSERT_NE(openTerminalPage(), nullptr);
  showTab(6);
  const std::optional<Staff> cashier = staffWithPin("2345");
  ASSERT_TRUE(cashier);
  // The manager opens the page and the cashier signs in afterwards, so the right is checked at the
  // tap, against whoever is signed in then.
  signIn(cashier);
  // A failed ASSERT in here ends only the lambda; the test goes on with the lines after the call.
  const auto approveAndConfirm = [&] {
    tap(terminalPage(), "VerifyCcTransactionsButton");
    ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; })) << "the cashier lacks the right";
    for (QChar c : QString("1234")) tap(dialogOf<PosStaffPasscode>(), QString("PosPasscodeNumberButton_") + c);
    tap(dialogOf<PosStaffPasscode>(), "PosPasscodeEnterButton");
    // The pad submits after a delay, so the clock is moved just past it.
    advance(PosStaffPasscode::kSubmitDebounceMs + 100);
    ASSERT_TRUE(waitFor([&] { return dialogOf<ConfirmDialog>() != nullptr; }));
    tap(dialogOf<ConfirmDialog>(), "ConfirmDialogYes");
  };

  approveAndConfirm();
  ASSERT_TRUE(server->waitForRequests("POST", "/api/creditcard/batch"));
  const FakeRequest sent = only("POST", "/api/creditcard/batch");
  EXPECT_EQ(QUrlQuery(QString::fromUtf8(sent.rawQuery)).queryItemValue("staff", QUrl::FullyDecoded),
            staffWithPin("1234")->nickName)
      << "the approver, not " << cashier->nickName.toStdString();
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
  EXPECT_EQ(alert()->message(), i18n("ccTransactionPage.batchSuccess"));
  // The success alert must be closed, or the wait for the refusal's alert would be met by this old
  // one.
  closeAlert();

  server->reply("POST", "/api/creditcard/batch", FakeReply::text("refused", 500));
  // The earlier approval does not carry over: the passcode pad has to appear again for the second
  // run.
  approveAndConfirm();
  ASSERT_TRUE(waitFor([&] { return alert() != nullptr; }));
  EXPECT_EQ(alert()->message(), landscape::TerminalPageSolutions::kMarkBatchedFailed);
}

}  // namespace
