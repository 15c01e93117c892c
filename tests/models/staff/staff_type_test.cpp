/*
 * Checks the staff type record, whose JSON flags are turned into numbered permissions. grantedBy
 * collects the granted permissions as a set of positions, so one comparison finds both missing and
 * extra rights. Most rights follow one boolean flag, some are shared by several flags, and the
 * order page rights come from a numeric level. The remaining tests cover the close-out scope,
 * values of the wrong kind, and the nested payment permissions.
 */
#include "models/staff/staff_type.h"

#include <gtest/gtest.h>

#include <set>

#include "utils/json.h"

namespace {

using P = StaffPermission;

// The length of this list, 58, is compared with the number of false values an empty record writes
// and with the number of flag cases below. A new boolean flag must be added here and in that
// table.
const char* const kBooleanRights[] = {
    "takeOrder", "openDrawer", "giftCardSell", "certificateSell", "payout", "voidOrders",
    "tipAdjust", "tipAdjustBatchClose", "customerInfo", "accessSummary", "discountEmployee",
    "rewardReload", "rewardRedeem", "priceOverride", "priceOverrideMarkup", "reopenOrders",
    "closeOut", "closeOutHistory", "discountAll", "tipAdjustRefund", "terminalSetting",
    "viewTransactions", "viewAllTransactions", "voidTransactions", "floorPlanEdit",
    "changeServer", "taxExempt", "houseComp", "approveOT", "surcharge", "modifyPayout",
    "acceptCash", "removeLocks", "isForSelfOrderUser", "creditCardOnly", "voidSide", "deleteItem",
    "splitOrder", "changeGuestNumber", "switchTable", "comp", "combineOrder",
    "accessPaymentPage", "allowDoPayment", "transferItem", "shareTable", "reprint",
    "priceReduction", "qtyReduction", "createHouseAccount", "editHouseAccountCreditLimit",
    "editHouseAccountBillingDate", "editHouseAccountNumber", "enableExistingHouseAccount",
    "disableHouseAccount", "changeItemInfo", "printUnsentReceipt", "barTab"};

// Asks hasPermission about each position from 0 up to kStaffPermissionCount. This relies on the
// enumerators being numbered from 0 without gaps, since each loop index is cast straight to a
// permission.
std::set<int> grantedBy(const StaffType& type) {
  std::set<int> out;
  for (int i = 0; i < kStaffPermissionCount; ++i) {
    if (type.hasPermission(static_cast<P>(i))) out.insert(i);
  }
  return out;
}

TEST(StaffType, MissingRightsReadFalseAndWriteBack) {
  const StaffType t = StaffType::fromJson(Json::object());
  EXPECT_TRUE(grantedBy(t).empty());
  EXPECT_FALSE(t.accessOrdersPage.has_value());
  EXPECT_FALSE(t.isDeleted.has_value());
  EXPECT_TRUE(t.paymentPermissions.isEmpty());

  const Json j = t.toJson();
  EXPECT_EQ(j.size(), 69u);
  int falses = 0;
  int nulls = 0;
  for (const auto& [key, value] : j.items()) {
    // The kind is tested first because get<bool>() throws on a value that is not a boolean. Each
    // result adds 0 or 1 to its counter.
    falses += value.is_boolean() && !value.get<bool>();
    nulls += value.is_null();
  }
  // The counts account for the whole record: 58 false flags, 10 nulls and one empty list make the
  // 69 keys.
  EXPECT_EQ(falses, 58);
  EXPECT_EQ(nulls, 10);
  EXPECT_EQ(j["paymentPermissions"], Json::array());
  EXPECT_EQ(std::size(kBooleanRights), 58u);
}

// Each flag alone, and the rights (by position) that it grants.
TEST(StaffType, EachFlagGrantsItsRightsByPosition) {
  struct Case {
    const char* flag;
    std::set<int> rights;
  };
  // Some flags grant a shared right besides their own: giftCardSell gives 2 and also 62, and
  // rewardReload gives 11, 58 and 62. Positions 39 and 40 are in no row because no boolean flag
  // alone grants them; 39 depends on the accessOrdersPage level. Inserting an enumerator in the
  // middle would shift the later positions and fail their rows.
  const Case cases[] = {
      {"takeOrder", {0}}, {"openDrawer", {1}}, {"giftCardSell", {2, 62}},
      {"certificateSell", {3, 62}}, {"payout", {4}}, {"voidOrders", {5}}, {"tipAdjust", {6}},
      {"tipAdjustBatchClose", {7}}, {"customerInfo", {8}}, {"accessSummary", {9}},
      {"discountEmployee", {10, 57}}, {"rewardReload", {11, 58, 62}},
      {"rewardRedeem", {12, 58, 62}}, {"priceOverride", {13}}, {"priceOverrideMarkup", {14}},
      {"reopenOrders", {15}}, {"closeOut", {16}}, {"closeOutHistory", {17}},
      {"discountAll", {18}}, {"tipAdjustRefund", {19}}, {"terminalSetting", {20}},
      {"viewTransactions", {21}}, {"viewAllTransactions", {22}}, {"voidTransactions", {23}},
      {"floorPlanEdit", {24}}, {"changeServer", {25}}, {"taxExempt", {26}}, {"houseComp", {27}},
      {"approveOT", {28}}, {"surcharge", {29}}, {"modifyPayout", {30}}, {"acceptCash", {31}},
      {"removeLocks", {32}}, {"isForSelfOrderUser", {33}}, {"creditCardOnly", {34}},
      {"voidSide", {35}}, {"deleteItem", {36}}, {"splitOrder", {37}},
      {"changeGuestNumber", {38}}, {"switchTable", {41}}, {"comp", {42}},
      {"combineOrder", {43}}, {"accessPaymentPage", {44}}, {"allowDoPayment", {45}},
      {"transferItem", {46}}, {"shareTable", {47}}, {"reprint", {48}}, {"priceReduction", {49}},
      {"qtyReduction", {50}}, {"createHouseAccount", {51, 62}},
      {"editHouseAccountCreditLimit", {52}}, {"editHouseAccountBillingDate", {53}},
      {"editHouseAccountNumber", {54}}, {"enableExistingHouseAccount", {55}},
      {"disableHouseAccount", {56}}, {"changeItemInfo", {59}}, {"printUnsentReceipt", {60}},
      {"barTab", {61}},
  };
  ASSERT_EQ(std::size(cases), std::size(kBooleanRights));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flag);
    // The object holds this one flag and nothing else, so any right outside the expected set would
    // be a wrong grant.
    Json j = Json::object();
    j[c.flag] = true;
    EXPECT_EQ(grantedBy(StaffType::fromJson(j)), c.rights) << c.flag;
  }
  // These tie names to positions, for rights whose name differs from the flag that grants them.
  // For example, closeOut grants closeOutAccess at 16 and discountEmployee grants employeeDiscount
  // at 57.
  EXPECT_EQ(static_cast<int>(P::closeOutAccess), 16);
  EXPECT_EQ(static_cast<int>(P::accessOrderPage), 39);
  EXPECT_EQ(static_cast<int>(P::employeeDiscount), 57);
  EXPECT_EQ(static_cast<int>(P::rewardAccess), 58);
  EXPECT_EQ(static_cast<int>(P::cardOrder), 62);
}

TEST(StaffType, OrderAccessLevels) {
  struct Case {
    std::optional<qint64> level;
    bool page;
    bool full;
  };
  // Levels 1, 2 and 3 open the order page, but full access needs exactly 2, so level 3 has less
  // than level 2. An absent, zero or negative level gives neither right.
  for (const Case& c : {Case{std::nullopt, false, false}, Case{0, false, false}, Case{1, true, false},
                        Case{2, true, true}, Case{3, true, false}, Case{-1, false, false}}) {
    const StaffType t{.accessOrdersPage = c.level};
    // The -99 only labels the absent level in a failure message; it is not a level under test.
    EXPECT_EQ(t.hasPermission(P::accessOrderPage), c.page) << c.level.value_or(-99);
    EXPECT_EQ(t.hasPermission(P::fullAccessOrder), c.full) << c.level.value_or(-99);
  }
  // The fraction is dropped, not rounded: 2.9 becomes 2 and not 3, which would mean a different
  // access level.
  EXPECT_EQ(StaffType::fromJson(Json::parse(R"({"accessOrdersPage": 2.9})")).accessOrdersPage, 2);
}

TEST(StaffType, CloseOutScopeIsExactlyOwn) {
  // The text must be exactly "own". Another case, a trailing space or an absent option leaves the
  // close-out unlimited.
  for (const auto& [option, own] : std::vector<std::pair<std::optional<QString>, bool>>{
           {"own", true}, {"Own", false}, {"own ", false}, {"all", false}, {std::nullopt, false}}) {
    EXPECT_EQ(StaffType{.closeOutAccessOption = option}.isCloseOutLimitedToOwn(), own);
  }
}

TEST(StaffType, WrongKindsFail) {
  // Values are not converted between kinds: 1 is no boolean and "3" is no number. A list may not
  // be an object or hold null, and the same strictness applies inside its elements.
  for (const char* text : {R"({"takeOrder": 1})", R"({"id": "3"})", R"({"employeeDiscount": "5"})",
                           R"({"paymentPermissions": [null]})", R"({"paymentPermissions": {}})",
                           R"({"paymentPermissions": [{"paymentTypeId": "2"}]})"}) {
    EXPECT_THROW(StaffType::fromJson(Json::parse(text)), RecordError) << text;
  }
}

TEST(StaffType, PaymentPermissionsAndEmployeeDiscount) {
  const StaffType t = StaffType::fromJson(Json::parse(
      R"({"id": 4, "employeeDiscount": 15, "paymentPermissions": [{"staffTypeId": 4, "paymentTypeId": 7.5}]})"));
  EXPECT_EQ(t.employeeDiscount, 15.0);
  ASSERT_EQ(t.paymentPermissions.size(), 1);
  // Comparing whole records also checks that no other field of the permission was filled in. The
  // paymentTypeId of 7.5 loses its fraction.
  EXPECT_EQ(t.paymentPermissions[0], (PaymentPermissions{.staffTypeId = 4, .paymentTypeId = 7}));
  EXPECT_EQ(StaffType::fromJson(t.toJson()), t);
}

}  // namespace
