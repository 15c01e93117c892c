/*
 * Opens the more-settings panel from the home page, taps its entries and checks which page,
 * passcode dialog or shared state results. The first test goes through every entry twice, with
 * nobody signed in and with a manager who holds the rights. The second checks the side effects:
 * the summary entry resets the report filters, the customer entry clears the phone number, and the
 * close area only closes the panel. Panel and pages react through the event loop, so each tap is
 * followed by a short settle before anything is read.
 */
#include "ui/front_ends/landscape/widgets/more_settings/more_settings_view.h"

#include "providers/summary_report_provider/summary_report.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_cloud_support.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"

using namespace landscape;

namespace {

class MoreSettingsViewTest : public LandscapeTest {
 protected:
  // The customer page that one entry opens asks the customer cloud.
  FakeCustomerCloud customerCloud;
  // Opens the panel from the home page's app bar, as the cashier does.
  MoreSettingsView* openPanel() {
    // Starts from a fresh main page whatever page is open, so a test can call this again after an
    // entry has led elsewhere.
    LandscapePosRouter::replaceAllWithMain(nav());
    settle(50);
    QWidget* page = nav()->topPage()->widget();
    tap(page, "HeaderBarButton-more");
    settle(50);
    // The panel is looked up inside the current page and is null if it did not open, so callers
    // assert on it before tapping.
    return nav()->topPage()->widget()->findChild<MoreSettingsView*>("MoreSettingsView");
  }
  // The shared flag behind the panel, read to see it closed even after another page has taken the
  // place of the one it was on.
  static bool panelFlag() { return AppWideProviders::flag(AppWideProviders::toggleMoreSettings)->state(); }
};

TEST_F(MoreSettingsViewTest, EachEntryAsksForItsRightThenOpensItsPage) {
  ASSERT_TRUE(openHome());
  const std::optional<Staff> manager = staffWithPin("1234");
  ASSERT_TRUE(manager);
  const struct {
    const char* entry;
    std::optional<StaffPermission> right;
    const char* path;
  } rows[] = {
      {"giftCard", StaffPermission::cardOrder, "/card-order-hub"},
      {"customer", StaffPermission::customerInfo, "/customer"},
      {"payout", StaffPermission::payout, "/payout"},
      {"summary", StaffPermission::accessSummary, "/summary"},
      {"closeout", StaffPermission::closeOutAccess, "/closeout"},
      // The back office asks for its right itself, when it opens.
      {"backOffice", StaffPermission::terminalSetting, "/backOffice"},
      {"help", std::nullopt, "/help"},
      {"terminal", StaffPermission::terminalSetting, "/terminal"},
      {"transactions", StaffPermission::viewTransactions, "/cc-transaction"},
  };
  QStringList shown;
  // The table is compared with the entries in order, so an entry added, removed or moved fails
  // here until its row follows.
  for (const MoreSettingEntry& e : moreSettingEntries()) shown.append(e.name);
  QStringList expected;
  for (const auto& row : rows) expected.append(row.entry);
  EXPECT_EQ(shown, expected) << "the display order";

  // Nine entries in two rounds make 18 passes. In the first round all but help should ask for a
  // passcode; in the second none should.
  for (const bool signedInWithRights : {false, true}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.entry) + (signedInWithRights ? ", signed in" : ", nobody signed in"));
      // The pass before may have left its page open, so each one begins at the main page before
      // the staff member is set.
      LandscapePosRouter::replaceAllWithMain(nav());
      settle(50);
      signIn(signedInWithRights ? manager : std::nullopt);
      if (row.right && signedInWithRights) {
        // Makes sure the manager really holds the right, so that a passcode dialog showing up
        // below points to the panel and not to the test data.
        ASSERT_TRUE(PosStaffPasscode::checkPermissionsByStaff(manager, {*row.right}, std::nullopt));
      }
      MoreSettingsView* panel = openPanel();
      ASSERT_NE(panel, nullptr);
      tap(panel, QString("MoreSettings_") + row.entry);
      settle(50);
      // An entry without a right never asks, so help opens its page in both rounds.
      const bool asks = row.right && !signedInWithRights;
      auto* dialog = dialogOf<PosStaffPasscode>();
      EXPECT_EQ(dialog != nullptr, asks);
      if (asks) {
        // Closed without a staff member: the panel closes and nothing opens.
        ASSERT_NE(dialog, nullptr);
        tap(dialog, "PosPasscodeClose");
        settle(50);
        EXPECT_EQ(topDialog(), nullptr);
        EXPECT_EQ(pageNames(), QStringList{"MainRoute"});
      } else {
        EXPECT_EQ(nav()->topPage()->path(), row.path);
      }
      EXPECT_FALSE(panelFlag()) << "the panel closes in every case";
    }
  }
}

TEST_F(MoreSettingsViewTest, SummaryResetsItsFiltersAndCustomerClearsThePhoneNumber) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  // Every filter is first moved off its default; otherwise the checks after the tap would pass
  // without any reset.
  SummaryOrderStatusFilter::read()->setState("paid");
  SummaryTerminalFilter::read()->setState({"pos-2"});
  SummaryOrderTypeFilter::read()->setState({"to go"});
  SummaryPaymentFilter::read()->setState({"cash"});
  SummaryServerFilter::read()->setState({"Mira"});
  SummaryPlatformFilter::read()->setState({"Zestly"});
  MoreSettingsView* panel = openPanel();
  ASSERT_NE(panel, nullptr);
  screenshot(window.get(), "landscape_more_settings_panel");
  tap(panel, "MoreSettings_summary");
  settle(50);
  EXPECT_EQ(nav()->topPage()->path(), "/summary");
  EXPECT_EQ(SummaryOrderStatusFilter::read()->state(), "all");
  EXPECT_TRUE(SummaryTerminalFilter::read()->state().isEmpty());
  EXPECT_TRUE(SummaryOrderTypeFilter::read()->state().isEmpty());
  EXPECT_TRUE(SummaryPaymentFilter::read()->state().isEmpty());
  EXPECT_TRUE(SummaryServerFilter::read()->state().isEmpty());
  EXPECT_TRUE(SummaryPlatformFilter::read()->state().isEmpty());

  auto phone = AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber);
  // Set before the panel opens, so the number is there to be cleared when the customer entry is
  // tapped.
  phone->setCustomerPhoneNumber(QString("5550102233"));
  panel = openPanel();
  ASSERT_NE(panel, nullptr);
  tap(panel, "MoreSettings_customer");
  settle(50);
  EXPECT_EQ(nav()->topPage()->path(), "/customer");
  EXPECT_FALSE(phone->state().has_value());

  // A tap below the band closes the panel and opens nothing.
  panel = openPanel();
  ASSERT_NE(panel, nullptr);
  // Taken with the panel already open, so an unchanged name after the tap means that only the
  // panel went away.
  const QString before = nav()->topPage()->name();
  tap(panel, "MoreSettingsClose");
  settle(50);
  EXPECT_FALSE(panelFlag());
  EXPECT_EQ(nav()->topPage()->name(), before);
}

}  // namespace
