// The counts of a redemption and the two redeem dialogs of the membership page.
#include "ui/front_ends/landscape/pages/card_order_page/membership_redeem_dialog.h"

#include <QLabel>
#include <QPushButton>

#include "local_storage/local_storage.h"
#include "ui/front_ends/landscape/landscape_test_support.h"

using namespace landscape;

namespace {

// Builds the setting through fromJson, as store data would be read. The position in the list is
// the index that add() and remove() take later.
RewardSetting offers(QList<std::pair<double, qint64>> list) {
  Json credits = Json::array();
  int n = 0;
  // Braced lists are evaluated left to right, so the id raises n first and the title then uses the
  // same number: the first offer is "r1" and "Offer 1".
  for (const auto& [amount, points] : list)
    credits.push_back(Json{{"id", "r" + std::to_string(++n)}, {"title", "Offer " + std::to_string(n)},
                           {"amount", amount}, {"points", points}});
  return RewardSetting::fromJson(Json{{"rewardCredits", credits}});
}

}  // namespace

// Adds nothing to its base; the name groups the tests that need the store data or a window. The
// counting rules below use a plain TEST because they need neither.
class RedeemDialogTest : public LandscapeTest {};

// A unit is added while the member's points cover it, up to the whole balance: each row adds
// units in turn and names what passes.
TEST(RedeemChoiceRules, UnitsAreAddedWhileThePointsCoverThem) {
  const struct {
    const char* name;
    qint64 memberPoints;
    QList<std::pair<double, qint64>> offers;
    QList<int> presses;      // offer index of each plus
    QList<bool> accepted;    // whether each plus added a unit
  } rows[] = {
      {"100 points, an offer of 100: the last point is spent, then nothing more", 100, {{5, 100}}, {0, 0}, {true, false}},
      {"100 points, an offer of 99: one unit, not two", 100, {{5, 99}}, {0, 0}, {true, false}},
      {"30 + 50 of 100, then another 30 refused", 100, {{5, 30}, {8, 50}}, {0, 1, 0}, {true, true, false}},
      {"50 + 50 of 100 spends all", 100, {{5, 50}}, {0, 0, 0}, {true, true, false}},
      {"0 points add nothing", 0, {{1, 1}}, {0}, {false}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh choice per row, so no units carry over. In the third row 30 + 50 leaves 20 points,
    // so the next 30 is refused although the first 30 was accepted.
    RedeemChoice choice(row.memberPoints, offers(row.offers));
    for (int i = 0; i < row.presses.size(); ++i) EXPECT_EQ(choice.add(row.presses[i]), row.accepted[i]) << i;
  }
  RedeemChoice choice(100, offers({{5, 30}}));
  EXPECT_FALSE(choice.remove(0)) << "minus at 0 does nothing";
  EXPECT_EQ(choice.selections().first().quantity, 0);
  // canAdd takes a number of points, whereas add takes an offer index. Nothing is chosen yet, so
  // all 100 points are free and 101 is one too many.
  EXPECT_TRUE(choice.canAdd(100));
  EXPECT_FALSE(choice.canAdd(101));
  // The only offer has index 0; an index past the list is refused and changes nothing.
  EXPECT_FALSE(choice.add(5)) << "no such offer";
}

TEST_F(RedeemDialogTest, TheTransactionSumsTheUnitsAndCarriesTheTerminal) {
  // toTransaction is given only the time, so the company and branch it reports have to be in
  // LocalStorage beforehand.
  ASSERT_TRUE(LocalStorage::setCompanyId("co-9"));
  ASSERT_TRUE(LocalStorage::setBranchId("br-3"));
  ASSERT_TRUE(LocalStorage::setBranch(Branch::fromJson(Json{{"id", "br-3"}, {"name", "Mill Lane"}})));
  RedeemChoice choice(100, offers({{5.0, 20}, {1.25, 3}}));
  ASSERT_TRUE(choice.add(0));
  ASSERT_TRUE(choice.add(0));
  ASSERT_TRUE(choice.add(1));
  // A fixed time lets the creation date be compared exactly.
  const DateTime now = DateTime::fromFields(2026, 3, 5, 18, 7, 9, 0, 0, true);
  const auto t = choice.toTransaction(now);
  // Two units of 20 points and one of 3 make 43; their amounts make 2 x 5.00 + 1.25 = 11.25.
  EXPECT_EQ(t->points, 43);
  EXPECT_DOUBLE_EQ(t->prepaidAmt, 11.25);
  EXPECT_EQ(t->companyID, "co-9");
  EXPECT_EQ(t->branchID, "br-3");
  EXPECT_EQ(t->branchName, "Mill Lane");
  EXPECT_EQ(t->deviceTypeID, 1);
  EXPECT_EQ(t->creationDate, now.toIso());
  // The choice knows neither the customer nor the staff member, so these fields stay at their
  // empty values.
  EXPECT_TRUE(t->customerID.isEmpty());
  EXPECT_EQ(t->activityTypeID, 0) << "the page marks it a redemption";
  EXPECT_EQ(t->staffID, 0);
  // The same choice and the same time still give another id, so the id is not derived from either.
  EXPECT_NE(choice.toTransaction(now)->id, t->id) << "a new id each time";

  // Two units of 5.0 for 20 points each.
  RedeemChoice two(100, offers({{5.0, 20}}));
  two.add(0);
  two.add(0);
  EXPECT_EQ(two.toTransaction(now)->points, 40);
  EXPECT_DOUBLE_EQ(two.toTransaction(now)->prepaidAmt, 10.0);

  // Without a stored branch the branch name is empty.
  ASSERT_TRUE(LocalStorage::setBranch(std::nullopt));
  // This choice was made while a branch was still stored, so the empty name shows that the branch
  // is read at each call and not kept from construction.
  EXPECT_EQ(two.toTransaction(now)->branchName, "");
}

TEST_F(RedeemDialogTest, NoOffersKeepConfirmDisabledAndTheResultBodies) {
  ASSERT_TRUE(openHome());
  // A default RewardSetting has no offers, so no unit can be chosen and there is nothing to
  // confirm.
  auto* empty = new MembershipRedeemDialog(80, RewardSetting{});
  nav()->pushDialog(empty, DialogOptions().dismissible(false));
  // Lets the pushed dialog be shown and laid out before its children and size are read.
  QCoreApplication::processEvents();
  auto* confirm = empty->findChild<QPushButton*>("MembershipRedeemConfirm");
  ASSERT_NE(confirm, nullptr);
  EXPECT_FALSE(confirm->isEnabled());
  EXPECT_EQ(empty->findChild<QLabel*>("MembershipRedeemPoints")->text(), "Points : 80");
  EXPECT_EQ(empty->size(), QSize(440, 360));
  nav()->pop();

  CustomerMembership membership;
  membership.points = 15;
  membership.prepaidAmt = 7.5;
  // The failure row carries a membership on purpose: the success flag alone decides which body is
  // shown, and balances passed along with a failure do not turn it into a success.
  const struct {
    const char* name;
    bool success;
    std::optional<CustomerMembership> membership;
    bool showsSuccess;
  } rows[] = {{"success with a membership", true, membership, true},
              // The cloud took it, but the new balances did not load: a success that says so.
              {"success without a membership", true, std::nullopt, true},
              {"failure", false, membership, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto* result = new MembershipRedeemResultDialog(row.success, row.membership);
    nav()->pushDialog(result, DialogOptions());
    QCoreApplication::processEvents();
    EXPECT_EQ(result->showsSuccess(), row.showsSuccess);
    // The failure label must be absent on success, not merely hidden, since findChild also finds
    // hidden widgets.
    EXPECT_EQ(result->findChild<QLabel*>("MembershipRedeemFailed") != nullptr, !row.showsSuccess);
    // The balance labels are looked up only where balances were given; elsewhere findChild could
    // return null and the text() call would crash.
    if (row.showsSuccess && row.membership) {
      EXPECT_EQ(result->findChild<QLabel*>("MembershipRedeemNewPointsValue")->text(), "15");
      EXPECT_EQ(result->findChild<QLabel*>("MembershipRedeemNewCreditValue")->text(), "$7.50");
    }
    // Only a success without balances shows this note; a failure does not.
    EXPECT_EQ(result->findChild<QLabel*>("MembershipRedeemBalanceNotLoaded") != nullptr,
              row.success && !row.membership);
    // Each of the three bodies keeps the same fixed size.
    EXPECT_EQ(result->size(), QSize(300, 200));
    nav()->pop();
  }
}
