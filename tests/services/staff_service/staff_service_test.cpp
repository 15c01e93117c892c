/*
 * Tests StaffService at two levels. StaffServiceTest loads a hand-made payload into DataService
 * and replaces the passcode dialog with a lambda, to check rights, sign-in and overrides without a
 * server. StaffOnTheStoreTest signs in and clocks staff in and out against a local store server,
 * including one that fails to answer. The payload, the dialog hook, the translation hook and the
 * providers are state outside the fixtures, so SetUp and TearDown must set and clear them in
 * pairs.
 */
#include "services/staff_service/staff_service.h"

#include <gtest/gtest.h>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "services/store/store_on_local_server.h"
#include "support/recorded_alerts.h"
#include "support/run_task.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"
#include "utils/json.h"
#include "utils/translation_hook.h"

namespace {

using P = StaffPermission;

// The flags become top-level keys of the type, beside its id and its payment entries. Without
// `payments` the list is present but empty, which grants no payment type.
Json staffType(qint64 id, const Json& flags, const Json& payments = Json::array()) {
  Json type = flags;
  type["id"] = id;
  type["paymentPermissions"] = payments;
  return type;
}

// Links the person to exactly one type and embeds a full copy of it. This copy can therefore
// differ from the one under the payload's staffTypes, which the payment tests rely on.
Json staff(qint64 id, const char* nick, const char* pin, const Json& type) {
  return {{"id", id}, {"nickName", nick}, {"posPin", pin},
          {"permissionsList", Json::array({{{"staffId", id}, {"staffTypeID", type.at("id")}, {"staffType", type}}})}};
}

std::optional<Staff> staffWith(const Json& flags) {
  return Staff::fromJson(staff(1, "A", "1", staffType(1, flags)));
}

// The rights of a payload of the test's making (no store server is asked).
class StaffServiceTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
    DataService::resetForTesting();
    // Gives the refusal a known text for comparing toasts; other keys come back unchanged.
    TranslationHook::install([](const QString& key) { return key == "noPermission" ? QStringLiteral("No permission") : key; });
    const Json manager = staffType(1, {{"voidOrders", true}, {"customerInfo", true}},
                                   Json::array({{{"staffTypeId", 1}, {"paymentTypeId", 3}}}));
    const Json server = staffType(2, {{"takeOrder", true}}, Json::array());
    // The payload's own copy of the manager type also permits cash: payment rights come from it.
    Json payloadManager = manager;
    payloadManager["paymentPermissions"].push_back({{"staffTypeId", 1}, {"paymentTypeId", 1}});
    // Mia is the manager; Sam may take orders but has no payment entry. The twins share passcode
    // 5555, and since one of them is a manager, a lookup that settled for any match could wrongly
    // grant the override.
    Json data = {{"staffTypes", Json::array({payloadManager, server})},
                 {"staffs", Json::array({staff(1, "Mia", "9999", manager), staff(2, "Sam", "1234", server),
                                         staff(3, "Twin A", "5555", server), staff(4, "Twin B", "5555", manager)})}};
    DataService::setStoreData(Data::fromJson(data));
    // Plays the dialog: it records the request and answers with whatever `typed` holds at that
    // moment, where nullopt means the dialog was closed.
    StaffService::setPasscodePrompt([this](StaffService::PasscodeRequest request) -> QCoro::Task<std::optional<QString>> {
      requests.append(request);
      co_return typed;
    });
  }
  void TearDown() override {
    // The installed prompt captures this fixture, so it has to be removed before the fixture is
    // destroyed; a later call would otherwise use a dangling pointer.
    StaffService::setPasscodePrompt({});
    TranslationHook::install({});
    DataService::resetForTesting();
    TempStoreTestBase::TearDown();
  }
  void forget() override {
    TempStoreTestBase::forget();
    LocalStorage::resetForTesting();
  }
  template <class T>
  static T run(QCoro::Task<T>&& task) {
    return runTask(std::move(task));
  }
  static void run(QCoro::Task<>&& task) {
    // Wraps a task without a value into one that yields a bool for runTask(). The task is passed
    // as a parameter and not captured, because parameters live in the coroutine frame while
    // captures would die with the lambda.
    auto wrapped = [](QCoro::Task<> t) -> QCoro::Task<bool> {
      co_await std::move(t);
      co_return true;
    };
    runTask(wrapped(std::move(task)));
  }
  // Needs a loaded payload, since storeData() is dereferenced unchecked. An unknown id gives a
  // default Staff.
  Staff byId(qint64 id) const {
    for (const Staff& s : DataService::storeData()->staffs)
      if (s.id == id) return s;
    return {};
  }

  StaffService service;
  std::optional<QString> typed;
  QList<StaffService::PasscodeRequest> requests;
  RecordedAlerts alerts;
};

TEST_F(StaffServiceTest, RightsFollowTheFirstStaffTypeAndAnythingMissingDenies) {
  // accessOrdersPage is a level, not a flag: 1 opens the orders page, 2 is needed for full access,
  // and 0 or a missing value denies. Some rights read a flag of another name, such as rewardAccess
  // through rewardRedeem and cardOrder through createHouseAccount. A missing person, link or type
  // must deny and not crash.
  const struct {
    const char* name;
    std::optional<Staff> who;
    P right;
    bool answer;
  } rows[] = {
      {"flag set", staffWith({{"voidOrders", true}}), P::voidOrders, true},
      {"flag absent", staffWith({{"voidOrders", true}}), P::payout, false},
      {"close-out reads closeOut", staffWith({{"closeOut", true}}), P::closeOutAccess, true},
      {"10 and 57 share a flag", staffWith({{"discountEmployee", true}}), P::employeeDiscount, true},
      {"orders page at level 1", staffWith({{"accessOrdersPage", 1}}), P::accessOrderPage, true},
      {"no full access at level 1", staffWith({{"accessOrdersPage", 1}}), P::fullAccessOrder, false},
      {"full access at level 2", staffWith({{"accessOrdersPage", 2}}), P::fullAccessOrder, true},
      {"level 0", staffWith({{"accessOrdersPage", 0}}), P::accessOrderPage, false},
      {"level absent", staffWith(Json::object()), P::accessOrderPage, false},
      {"reward access by redeem", staffWith({{"rewardRedeem", true}}), P::rewardAccess, true},
      {"card order by house account", staffWith({{"createHouseAccount", true}}), P::cardOrder, true},
      {"card order without its flags", staffWith({{"takeOrder", true}}), P::cardOrder, false},
      {"no staff", std::nullopt, P::takeOrder, false},
      {"no staff type link", Staff::fromJson({{"id", 9}, {"permissionsList", Json::array()}}), P::takeOrder, false},
      {"a link without its type", Staff::fromJson({{"id", 9}, {"permissionsList", Json::array({{{"staffId", 9}}})}}),
       P::takeOrder, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StaffService::hasPermission(row.who, row.right), row.answer);
  }
  // Walks the enum by number, so a right counted in kStaffPermissionCount is checked here without
  // being listed.
  for (int i = 0; i < kStaffPermissionCount; ++i) {
    EXPECT_FALSE(StaffService::hasPermission(std::nullopt, static_cast<P>(i))) << i;
  }
  EXPECT_EQ(staffPermissionText(P::takeOrder), "StaffPermission.takeOrder");
  EXPECT_EQ(staffPermissionText(P::rewardAccess), "StaffPermission.rewardAccess");
  EXPECT_EQ(staffPermissionText(P::cardOrder), "StaffPermission.cardOrder");
}

TEST_F(StaffServiceTest, SignInByPasscodeNeedsExactlyOneMatch) {
  int changes = 0;
  QObject::connect(&service, &StateHolder::changed, [&] { ++changes; });
  EXPECT_TRUE(run(service.loginStaff("1234")));
  EXPECT_EQ(service.state()->nickName, "Sam");
  EXPECT_FALSE(service.checkPermission());

  const struct {
    const char* name;
    const char* passcode;
  } refused[] = {{"unknown", "0000"}, {"shared by two", "5555"}, {"empty", ""}};
  for (const auto& row : refused) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(run(service.loginStaff(row.passcode)));
    EXPECT_EQ(service.state()->nickName, "Sam");
  }
  // Without a payload there is nobody to match, so even Mia's passcode is refused.
  DataService::setStoreData(nullptr);
  EXPECT_FALSE(run(service.loginStaff("9999")));
  // Still 1, from Sam's sign-in: a refused passcode must neither replace the signed-in person nor
  // notify listeners.
  EXPECT_EQ(changes, 1);

  run(service.setStaff(std::nullopt));
  EXPECT_FALSE(service.state());
}

TEST_F(StaffServiceTest, OverridesThroughThePasscodeDialog) {
  run(service.setStaff(byId(2)));  // Sam may not void
  // The POS mode decides what a manager's passcode does: in "pos" Mia takes over the session, in
  // "handpos" she approves this one action and Sam stays signed in. A wrong, shared or
  // insufficient passcode shows the refusal, but a closed dialog or empty entry counts as
  // cancelling and shows nothing.
  const struct {
    const char* name;
    const char* posMode;
    std::optional<QString> typed;
    bool allowed;
    bool refusedMessage;
    const char* signedIn;
  } rows[] = {
      {"manager on the landscape POS signs in", "pos", "9999", true, false, "Mia"},
      {"manager on the hand-held authorises once", "handpos", "9999", true, false, "Sam"},
      {"staff without the right", "pos", "1234", false, true, "Sam"},
      {"shared passcode", "pos", "5555", false, true, "Sam"},
      {"unknown passcode", "kiosk", "0000", false, true, "Sam"},
      {"dialog closed", "pos", std::nullopt, false, false, "Sam"},
      {"empty passcode", "pos", "", false, false, "Sam"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Sam is signed in afresh for each row, because the first one leaves Mia signed in and she
    // would not be asked at all.
    run(service.setStaff(byId(2)));
    EXPECT_TRUE(LocalStorage::setPosMode(row.posMode));
    typed = row.typed;
    requests.clear();
    alerts.toasts.clear();
    EXPECT_EQ(run(service.isAllow(P::voidOrders)), row.allowed);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, StaffService::PasscodeRequest::Kind::permission);
    EXPECT_EQ(requests[0].posMode, row.posMode);
    EXPECT_EQ(alerts.toasts, row.refusedMessage ? QList<QString>{"No permission"} : QList<QString>{});
    EXPECT_EQ(service.state()->nickName, row.signedIn);
  }
  // A staff member with the right is not asked.
  run(service.setStaff(byId(1)));
  // Forgets the requests of the table, so the empty list below proves that Mia was not asked.
  requests.clear();
  EXPECT_TRUE(run(service.isAllow(P::voidOrders)));
  EXPECT_TRUE(requests.isEmpty());

  // Without a dialog installed an override is refused.
  StaffService::setPasscodePrompt({});
  run(service.setStaff(byId(2)));
  EXPECT_FALSE(run(service.isAllow(P::voidOrders)));
}

TEST_F(StaffServiceTest, PaymentRightsComeFromThePayloadsStaffType) {
  // Type 11 needs no entry of its own: any nonempty list grants it, so Mia has it through her
  // entries for 3 and 1, while Sam's empty list denies it.
  const struct {
    const char* name;
    qint64 who;
    qint64 type;
    bool answer;
  } rows[] = {
      {"card, in both copies", 1, 3, true},
      {"cash, only in the payload's copy", 1, 1, true},
      {"gift card, in neither", 1, 5, false},
      {"type 11 with any entry", 1, 11, true},
      {"type 11 with an empty list", 2, 11, false},
      {"empty list", 2, 1, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StaffService::hasPaymentPermission(byId(row.who), row.type), row.answer);
  }
  EXPECT_FALSE(StaffService::hasPaymentPermission(std::nullopt, 11));

  // The payment override never changes the signed-in staff, in any mode.
  EXPECT_TRUE(LocalStorage::setPosMode("pos"));
  // The mode is "pos", where an order override would sign Mia in; after a payment override the
  // state must still be Sam.
  run(service.setStaff(byId(2)));
  typed = "9999";
  EXPECT_TRUE(run(service.isAllowDoPayment(3)));
  EXPECT_EQ(requests.last().kind, StaffService::PasscodeRequest::Kind::payment);
  EXPECT_EQ(service.state()->nickName, "Sam");
  // Sam's own passcode is valid but his payment list is empty, so the override is refused with a
  // toast.
  typed = "1234";
  EXPECT_FALSE(run(service.isAllowDoPayment(3)));
  EXPECT_EQ(alerts.toasts.last(), "No permission");

  const auto saved = DataService::storeData();
  // Copied before the payload goes, because byId() reads from it. Her embedded type does list 3,
  // so the denial below shows that this copy is not used as a fallback.
  const Staff mia = byId(1);
  DataService::setStoreData(nullptr);
  EXPECT_FALSE(StaffService::hasPaymentPermission(mia, 3)) << "no payload";
  DataService::setStoreData(saved);
}

// Shifts on a local store server: the demo store's staff, Sam signed in on this terminal by
// passcode, clocking in and out as the clock page does.
class StaffOnTheStoreTest : public StoreOnLocalServer {
 protected:
  void SetUp() override {
    StoreOnLocalServer::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // set-up would go on with no working store.
    if (HasFatalFailure()) return;
    // Starts from empty providers, so that no staff member signed in by an earlier test is carried
    // over.
    Providers::reset();
    StaffService::defineProvider();
    ASSERT_TRUE(loadStore());
  }
  void TearDown() override {
    Providers::reset();
    StoreOnLocalServer::TearDown();
  }
  // Ids of the demo store's own staff; they have to match its data.
  static constexpr qint64 kManager = 21, kSam = 22, kCasey = 23;
  static QList<QString> names(const QList<Staff>& staff) {
    QList<QString> out;
    for (const Staff& s : staff) out.append(s.nickName);
    return out;
  }
};

TEST_F(StaffOnTheStoreTest, WorkingStaffListsTheSignedInStaffOnceAndFirst) {
  // The list is built around the signed-in person, so asking before anyone has signed in is
  // treated as a programming error and throws.
  EXPECT_THROW(run(StaffService::read()->getWorkingStaff()), std::logic_error);
  ASSERT_TRUE(signInWith("2345"));
  EXPECT_EQ(names(run(StaffService::read()->getWorkingStaff())), QList<QString>{"Sam"}) << "nobody on a shift";
  // Sam clocks in second, yet must come first and only once. The others do not follow clock-in
  // order either: Casey clocks in before Manager but is listed after.
  for (const qint64 id : {kCasey, kSam, kManager}) EXPECT_TRUE(run(StaffService::clockIn(id, std::nullopt)));
  EXPECT_EQ(names(run(StaffService::read()->getWorkingStaff())), (QList<QString>{"Sam", "Manager", "Casey"}));
}

TEST_F(StaffOnTheStoreTest, ClockingInAndOutAsTheStoreKeepsIt) {
  // Casey is on no shift: none is read, and the clock-out is refused.
  EXPECT_FALSE(run(StaffService::getShift(kCasey)));
  EXPECT_FALSE(run(StaffService::isStaffClockedIn(kCasey)));
  EXPECT_FALSE(run(StaffService::clockOut(kCasey, std::nullopt, QStringLiteral("clock out"))));

  EXPECT_TRUE(run(StaffService::clockIn(kCasey, std::nullopt)));
  // A second clock-in is answered with false, not an exception, and leaves the open shift in
  // place, as the next line checks.
  EXPECT_FALSE(run(StaffService::clockIn(kCasey, std::nullopt))) << "clocked in already";
  EXPECT_TRUE(run(StaffService::isStaffClockedIn(kCasey)));
  const ShiftResponse::Ptr shift = run(StaffService::getShift(kCasey));
  ASSERT_TRUE(shift && shift->attendance);
  const QList<ClockedInResponse::Ptr> in = run(StaffService::getClockedInStaff());
  ASSERT_EQ(in.size(), 1);
  EXPECT_EQ(in[0]->staffId, kCasey);
  EXPECT_EQ(in[0]->staffName, "Casey");

  // Clocking out returns the closed shift, while getShift() reads only an open one and so gives
  // null right afterwards.
  const ShiftResponse::Ptr closed = run(StaffService::clockOut(kCasey, std::nullopt, QStringLiteral("clock out")));
  ASSERT_TRUE(closed && closed->attendance);
  EXPECT_FALSE(run(StaffService::getShift(kCasey))) << "off the shift again";
  EXPECT_TRUE(run(StaffService::getClockedInStaff()).isEmpty());
  EXPECT_FALSE(run(StaffService::clockIn(99, std::nullopt))) << "a staff member the store does not know";
}

// A store that cannot be asked reads as nobody on a shift and nothing recorded.
TEST_F(StaffOnTheStoreTest, AStoreThatDoesNotAnswerRecordsNothing) {
  // The lost answer must come back as a null shift; callers get no exception to handle.
  server->faults().dropNext("GET", "/v2/staff/shift/*");
  EXPECT_FALSE(run(StaffService::getShift(kCasey)));
  server->faults().refuseNext("POST", "/v2/staff/shift-in", 503, QStringLiteral("Busy"));
  EXPECT_FALSE(run(StaffService::clockIn(kCasey, std::nullopt)));
  // The faults above each hit one request only, so this question reaches the store, and false
  // means that no shift was recorded.
  EXPECT_FALSE(run(StaffService::isStaffClockedIn(kCasey))) << "the store recorded nothing";
  server->faults().dropNext("GET", "/v2/staff/clocked-in");
  EXPECT_TRUE(run(StaffService::getClockedInStaff()).isEmpty());
}

}  // namespace
