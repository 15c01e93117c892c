/*
 * Checks StaffApi: clocking in and out, reading shifts, and listing who is at work. Its calls fall
 * into three groups: shift-state calls raise on a refusal and otherwise give a record or null,
 * clock-in gives a flag or raises, and the list and yes/no reads swallow failures and give an
 * empty or false result. None of them alerts the user, so failures are visible only in what a call
 * returns or throws. The last tests check that the other clients of the same ApiService keep
 * reporting, and that passcodes and phone numbers stay out of the console log.
 */
#include "services/http/api_service/staff_api/staff_api.h"

#include <QMutex>

#include "services/http/api_service/api_service.h"
#include "services/http/api_service/refused_answer.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

// A complete answer with both halves of a shift state. The duration is in minutes: 09:00 to 17:00
// is 8 hours, or 480.
const Json kShiftReply = {
    {"attendance", {{"id", "a1"}, {"staffID", 7}, {"start", "2024-05-01T09:00:00"}, {"mins", 60}}},
    {"shift", {{"id", "s1"}, {"start", "2024-05-01T09:00:00"}, {"end", "2024-05-01T17:00:00"}, {"duration", 480}}}};

class StaffApiTest : public HttpTestBase {
 protected:
  // Must be declared before api, since members are initialised in order of declaration and api is
  // taken from it. It is kept as a member so that a test can use another client of the same
  // service.
  ApiService service;
  StaffApi api = service.staff();
};

TEST_F(StaffApiTest, Requests) {
  // One wildcard serves every route, because this test looks at the requests and not at the
  // results.
  for (const char* m : {"GET", "POST"}) server->reply(m, "/*", FakeReply::json(Json::object()));
  // The two clock calls treat a missing value differently: clockin sends shiftID as null, while
  // clockout leaves transferOrdersToStaffID out altogether. Staff ids go into the path as plain
  // numbers, the minus sign included.
  checkWire({
      {"clockin", [&] { run(api.clockin(7)); }, "POST", "/v2/staff/shift-in", "", Json{{"staffID", 7}, {"shiftID", nullptr}}},
      {"clockin on a shift", [&] { run(api.clockin(7, QStringLiteral("sh-1"))); }, "POST", "/v2/staff/shift-in", "",
       Json{{"staffID", 7}, {"shiftID", "sh-1"}}},
      {"clockout", [&] { run(api.clockout(7, std::nullopt, "clock out")); }, "POST", "/v2/staff/shift-out", "",
       Json{{"staffID", 7}, {"clockOutType", "clock out"}}},
      {"clockout handing over", [&] { run(api.clockout(7, 3, "clock out")); }, "POST", "/v2/staff/shift-out", "",
       Json{{"staffID", 7}, {"clockOutType", "clock out"}, {"transferOrdersToStaffID", 3}}},
      {"getShift", [&] { run(api.getShift(7)); }, "GET", "/v2/staff/shift/7", "", {}},
      {"getShift negative", [&] { run(api.getShift(-7)); }, "GET", "/v2/staff/shift/-7", "", {}},
      {"getAvailableShift", [&] { run(api.getAvailableShift(12)); }, "GET", "/v2/staff/available-shifts/12", "", {}},
      {"getClockedInStaff", [&] { run(api.getClockedInStaff()); }, "GET", "/v2/staff/clocked-in", "", {}},
      {"getWorkingStaff", [&] { run(api.getWorkingStaff()); }, "GET", "/v2/staff/working-staff", "", {}},
      {"isStaffClockedIn", [&] { run(api.isStaffClockedIn(7)); }, "GET", "/api/staff/is-shift-in/7", "", {}},
  });
  // Leaves only the three calls below in the record, one for each kind of route.
  server->clearRequests();
  run(api.clockout(7, std::nullopt, "clock out"));
  run(api.getShift(7));
  run(api.isStaffClockedIn(7));
  ASSERT_EQ(server->requests().size(), 3);
  for (const FakeRequest& r : server->requests()) {
    EXPECT_EQ(r.header("pos_id"), "pos-1");
    EXPECT_EQ(r.header("content-type"), "application/json");
  }
}

// How each answer ends a shift-state call: a record, null, or a refusal with this message.
struct ShiftCase {
  const char* name;
  FakeReply reply;
  // True when the call must return a record. False together with no refusal text means a null
  // result.
  bool record;
  std::optional<QString> refusal;
};

TEST_F(StaffApiTest, ShiftStateCallsNeverTakeARefusalForAState) {
  // A refusal must raise, because a null would look like the ordinary "no shift" of a 204. A 500,
  // a lost connection and an unreadable 200 do give null, without an exception.
  const ShiftCase cases[] = {
      {"200 state", FakeReply::json(kShiftReply), true, std::nullopt},
      {"200 closed without shift", FakeReply::json({{"attendance", {{"id", "a1"}}}}), true, std::nullopt},
      {"204 on no shift", FakeReply::empty(204), false, std::nullopt},
      {"404 JSON message", FakeReply::json({{"message", "Staff is not clocked in"}}, 404), false,
       "Staff is not clocked in"},
      {"400 JSON without message", FakeReply::json({{"attendance", nullptr}}, 400), false,
       "Request failed with status 400"},
      {"409 text", FakeReply::text("Open orders must be handed over", 409), false, "Open orders must be handed over"},
      {"404 empty", FakeReply::empty(404), false, "Request failed with status 404"},
      {"500", FakeReply::text("boom", 500), false, std::nullopt},
      {"dropped", FakeReply::dropped(), false, std::nullopt},
      {"200 wrong kinds", FakeReply::json({{"attendance", "none"}}), false, std::nullopt},
      {"200 text", FakeReply::text("ok"), false, std::nullopt},
  };
  using Call = std::function<QCoro::Task<ShiftResponse::Ptr>()>;
  const std::pair<const char*, Call> calls[] = {
      {"getShift", [&] { return api.getShift(7); }},
      {"clockout", [&] { return api.clockout(7, std::nullopt, "clock out"); }},
  };
  // Both calls follow the same rules, so the 11 cases are run against each.
  for (const auto& [callName, call] : calls) {
    for (const ShiftCase& c : cases) {
      SCOPED_TRACE(std::string(callName) + " " + c.name);
      server->clearScripts();
      // The same answer is put on both routes, so a case need not know which call it is testing.
      server->reply("GET", "/v2/staff/shift/*", c.reply);
      server->reply("POST", "/v2/staff/shift-out", c.reply);
      if (c.refusal) {
        try {
          run(call());
          ADD_FAILURE() << "a refusal passed for a shift state";
        } catch (const RefusedError& e) {
          EXPECT_EQ(e.message(), *c.refusal);
          // The refusal must still carry its HTTP status, so that a caller can tell a 404 from a
          // 409.
          EXPECT_EQ(e.kind(), HttpError::Kind::status);
          EXPECT_EQ(e.status(), c.reply.status);
        }
      } else {
        // Any exception thrown here fails the test, which covers the cases that must end quietly
        // in null.
        const ShiftResponse::Ptr got = run(call());
        EXPECT_EQ(got != nullptr, c.record);
      }
    }
  }
  const ShiftResponse::Ptr state = [&] {
    // Replaces the answer left by the last case, so that the fields of a full record can be
    // checked.
    server->reply("GET", "/v2/staff/shift/*", FakeReply::json(kShiftReply));
    return run(api.getShift(7));
  }();
  // All three pointers are asserted first, because the checks below dereference them.
  ASSERT_TRUE(state && state->attendance && state->shift);
  EXPECT_EQ(state->attendance->staffId, 7);
  EXPECT_EQ(state->shift->duration, 480);
  // Lets pending work finish, so that the two checks for nothing reported cannot pass too early.
  settle();
  EXPECT_TRUE(alerts.none()) << "staff calls run without the interceptor";
  EXPECT_TRUE(server->requests("POST", "/api/log/error").isEmpty());
}

TEST_F(StaffApiTest, ClockinFailuresReachTheCaller) {
  // Five answers for five calls in the same order: an empty 200 is true, 204 and 400 are false,
  // 503 and the lost connection raise.
  server->replyOnce("POST", "/v2/staff/shift-in", FakeReply::empty(200));
  server->replyOnce("POST", "/v2/staff/shift-in", FakeReply::empty(204));
  server->replyOnce("POST", "/v2/staff/shift-in", FakeReply::json({{"message", "No shift now"}}, 400));
  server->replyOnce("POST", "/v2/staff/shift-in", FakeReply::text("down", 503));
  server->replyOnce("POST", "/v2/staff/shift-in", FakeReply::dropped());
  EXPECT_TRUE(run(api.clockin(7)));
  EXPECT_FALSE(run(api.clockin(7)));
  EXPECT_FALSE(run(api.clockin(7)));
  EXPECT_THROW(run(api.clockin(7)), HttpError);
  EXPECT_THROW(run(api.clockin(7)), HttpError);
  // A repeated send would make six requests. The store may have recorded a clock-in whose answer
  // was lost, so sending it again could clock the person in twice.
  EXPECT_EQ(server->requests("POST", "/v2/staff/shift-in").size(), 5) << "a dropped clock-in is not sent again";
  EXPECT_TRUE(alerts.none());
}

TEST_F(StaffApiTest, CaughtCallsGiveTheirFallback) {
  const Json shifts = Json::array({{{"id", "s1"}, {"staffTypeID", 2}}, {{"id", "s2"}}});
  const Json clockedIn = {{"staffs", Json::array({{{"staffName", "Bo"}, {"staffId", 3}}, Json::object()})}};
  const Json working = Json::array({{{"id", 3}, {"nickName", "Bo"}}});
  struct Case {
    const char* name;
    FakeReply reply;
    // The expected list sizes for the three list calls, all of which get the same body in a given
    // case. A body meant for one call gives the others an empty list.
    qsizetype shifts, clockedIn, working;
    // Depends on the status alone: each 200 row is true whatever its body, and all the other rows
    // are false.
    bool isIn;
  };
  const Case cases[] = {
      {"200 shifts", FakeReply::json(shifts), 2, 0, 0, true},
      {"200 clocked in", FakeReply::json(clockedIn), 0, 2, 0, true},
      {"200 working", FakeReply::json(working), 0, 0, 1, true},
      {"200 without staffs", FakeReply::json(Json::object()), 0, 0, 0, true},
      {"404 JSON", FakeReply::json(clockedIn, 404), 0, 0, 0, false},
      {"404 array", FakeReply::json(working, 404), 0, 0, 0, false},
      {"204", FakeReply::empty(204), 0, 0, 0, false},
      {"500", FakeReply::empty(500), 0, 0, 0, false},
      {"dropped", FakeReply::dropped(), 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server->clearScripts();
    // Every GET gets this answer, so each body is also tried on the calls it was not made for.
    server->reply("GET", "/*", c.reply);
    EXPECT_EQ(run(api.getAvailableShift(7)).size(), c.shifts);
    const QList<ClockedInResponse::Ptr> in = run(api.getClockedInStaff());
    EXPECT_EQ(in.size(), c.clockedIn);
    // Only the case with two people has elements to look at. The second was sent as an empty
    // object and must read with staffId 0 instead of being dropped.
    if (in.size() == 2) {
      EXPECT_EQ(in[0]->staffName, "Bo");
      EXPECT_EQ(in[1]->staffId, 0);
    }
    EXPECT_EQ(run(api.getWorkingStaff()).size(), c.working);
    EXPECT_EQ(run(api.isStaffClockedIn(7)), c.isIn);
  }
  // Scripted again because the loop ended on a dropped connection.
  server->reply("GET", "/*", FakeReply::json(shifts));
  const QList<clockin::Shift::Ptr> got = run(api.getAvailableShift(7));
  ASSERT_EQ(got.size(), 2);
  EXPECT_EQ(got[0]->staffTypeId, 2);
  EXPECT_TRUE(alerts.none());
}

// The staff client runs without the interceptor. Taking it from the service must not remove the
// interceptor from the clients used by the service's other apis.
TEST_F(StaffApiTest, StaffClientLeavesTheServiceClientIntercepted) {
  server->reply("PATCH", "/v2/notification/mark-read/*", FakeReply::text("Not yours", 400));
  server->reply("POST", "/api/log/error", FakeReply::empty(200));
  // A failure that the staff client must keep quiet, set against the refused notification below,
  // which must be shown.
  server->reply("GET", "/v2/staff/clocked-in", FakeReply::empty(500));
  EXPECT_TRUE(run(api.getClockedInStaff()).isEmpty());
  EXPECT_TRUE(alerts.none());
  // The same ApiService still reports failures of the clients it hands out.
  EXPECT_FALSE(run(service.notification().markRead("n1")));
  EXPECT_EQ(alerts.failed, QList<QString>{"Not yours"});
}

// Every message written to the console while alive.
class CapturedLog {
 public:
  // The handler is global to the process, so the previous one is kept and put back on destruction.
  // Instances must therefore end in the reverse order of their creation.
  CapturedLog() { _previous = qInstallMessageHandler(&CapturedLog::_handle); }
  ~CapturedLog() { qInstallMessageHandler(_previous); }
  // The text is static and is not cleared, so a second instance would still see the messages of
  // the first.
  static QString text() {
    QMutexLocker lock(&_mutex);
    return _text;
  }

 private:
  // Static because Qt takes a plain function pointer. Messages are stored and not passed on to the
  // previous handler, so they do not reach the console while an instance lives.
  static void _handle(QtMsgType, const QMessageLogContext&, const QString& message) {
    // Qt may call the handler from any thread that logs, so the shared text is guarded here and in
    // text().
    QMutexLocker lock(&_mutex);
    _text += message + u'\n';
  }
  static inline QMutex _mutex;
  static inline QString _text;
  QtMessageHandler _previous;
};

TEST_F(StaffApiTest, PasscodesAndPhonesStayOutOfTheLog) {
  const Json person = {{"staffName", "Bo"}, {"staffId", 3}, {"posPin", "4321"}, {"phone", "5551234567"}};
  Json shiftReply = kShiftReply;
  // The same passcode and phone number are planted at several depths: in a nested object, in list
  // elements and at the top level beside the list.
  shiftReply["attendance"]["posPin"] = "4321";
  shiftReply["attendance"]["phone"] = "5551234567";
  server->reply("POST", "/v2/staff/shift-out", FakeReply::json(shiftReply));
  server->reply("GET", "/v2/staff/clocked-in", FakeReply::json({{"staffs", Json::array({person})}, {"posPin", "4321"}}));
  server->reply("GET", "/v2/staff/working-staff",
                FakeReply::json(Json::array({{{"id", 3}, {"nickName", "Bo"}, {"posPin", "4321"}}})));
  // Here the passcode value sits under staffId, where a string cannot be read as a number. The
  // error this causes must not quote the value in the log either.
  server->reply("GET", "/v2/staff/shift/*", FakeReply::json({{"attendance", {{"staffId", "4321"}}}}));
  // Installed after the scripts are set and before the first call, so the log of all four calls is
  // captured.
  CapturedLog log;
  ASSERT_TRUE(run(api.clockout(3, std::nullopt, "clock out")));
  EXPECT_EQ(run(api.getClockedInStaff()).size(), 1);
  // The passcode is kept out of the log only; the caller still receives it.
  EXPECT_EQ(run(api.getWorkingStaff()).first().posPin, "4321");
  EXPECT_EQ(run(api.getShift(3)), nullptr);
  const QString text = CapturedLog::text();
  // These two positive checks come first because an empty log would satisfy the negative ones
  // below without proving anything.
  EXPECT_TRUE(text.contains("clock-out reply:")) << "the console lines were captured";
  EXPECT_TRUE(text.contains("\"staffName\":\"Bo\""));
  EXPECT_FALSE(text.contains("4321")) << text.toStdString();
  EXPECT_FALSE(text.contains("5551234567")) << text.toStdString();
}

}  // namespace
