/*
 * Checks the staff record, its links to staff types, and the scheduled shift record. A Staff holds
 * a list of links, each of which may carry a staff type, and a permission question is answered
 * from the first link alone. Equality goes down through links and types, so a record read back
 * from its own JSON must equal the first. The last test covers the text form, which hides the
 * passcode that JSON and equality still use.
 */
#include "models/staff/staff.h"

#include <gtest/gtest.h>

#include "models/staff/shift.h"
#include "utils/json.h"

namespace {

using P = StaffPermission;

Staff staffWith(const char* json) { return Staff::fromJson(Json::parse(json)); }

TEST(Staff, MissingKeysAndNickName) {
  const Staff s = Staff::fromJson(Json::object());
  // A missing nickName becomes empty text and is written as such, while a missing posPin stays
  // absent and is written as null.
  EXPECT_EQ(s.nickName, "");
  EXPECT_TRUE(s.permissionsList.isEmpty());
  const Json j = s.toJson();
  EXPECT_EQ(j.size(), 16u);
  EXPECT_EQ(j["nickName"], "");
  EXPECT_EQ(j["permissionsList"], Json::array());
  EXPECT_TRUE(j["posPin"].is_null());
  // A fractional number is accepted for an integer id and loses its fraction: 7.9 becomes 7.
  EXPECT_EQ(staffWith(R"({"id": 7.9, "fileID": 7.0})").id, 7);
  EXPECT_THROW(staffWith(R"({"posPin": 1234})"), RecordError);
  EXPECT_THROW(staffWith(R"({"permissionsList": [{"staffType": []}]})"), RecordError);
}

TEST(Staff, LinkKeyEndsInIdButItsTextSaysId) {
  const Staff s = staffWith(R"({"permissionsList": [{"staffId": 1, "staffTypeID": 4}]})");
  ASSERT_EQ(s.permissionsList.size(), 1);
  EXPECT_EQ(s.permissionsList[0].staffTypeId, 4);
  const Json link = s.toJson()["permissionsList"][0];
  // The JSON key is staffTypeID although the field and its text form say staffTypeId. Writing the
  // other spelling would lose the link on the next read, because the reader ignores it.
  EXPECT_EQ(link["staffTypeID"], 4);
  EXPECT_FALSE(link.contains("staffTypeId"));
  EXPECT_EQ(s.permissionsList[0].toString(), "StaffStaffType(staffId: 1, staffTypeId: 4, staffType: null)");
  // The second key form is not accepted.
  EXPECT_FALSE(staffWith(R"({"permissionsList": [{"staffTypeId": 4}]})").permissionsList[0].staffTypeId);
}

TEST(Staff, FullName) {
  struct Case {
    std::optional<QString> first, last;
    const char* full;
  };
  // The joining space appears only between two names. In the last case " Ann " with an empty last
  // name comes out as "Ann", without outer spaces.
  for (const Case& c : {Case{"Ann", "Lee", "Ann Lee"}, Case{"Ann", std::nullopt, "Ann"},
                        Case{std::nullopt, "Lee", "Lee"}, Case{std::nullopt, std::nullopt, ""},
                        Case{" Ann ", "", "Ann"}}) {
    EXPECT_EQ((Staff{.firstName = c.first, .lastName = c.last}.getFullName()), c.full);
  }
}

TEST(Staff, FirstLinkDecidesEveryRight) {
  struct Case {
    const char* json;
    bool voidOrders;
    bool fullAccess;
  };
  // Later links never add a right. In the fourth case the first link denies voidOrders, so the
  // second link's grant is ignored; in the fifth the first link has no staff type, which also
  // gives no right.
  const Case cases[] = {
      {R"({})", false, false},
      {R"({"permissionsList": [{"staffTypeID": 1}]})", false, false},  // no staff type: no right
      {R"({"permissionsList": [{"staffType": {"voidOrders": true, "accessOrdersPage": 2}}]})", true, true},
      {R"({"permissionsList": [{"staffType": {"voidOrders": false}}, {"staffType": {"voidOrders": true, "accessOrdersPage": 2}}]})",
       false, false},
      {R"({"permissionsList": [{}, {"staffType": {"voidOrders": true}}]})", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const Staff s = staffWith(c.json);
    EXPECT_EQ(s.hasPermission(P::voidOrders), c.voidOrders) << c.json;
    EXPECT_EQ(s.hasPermission(P::fullAccessOrder), c.fullAccess) << c.json;
  }
}

TEST(Staff, EqualityWalksLinksAndStaffTypes) {
  const char* base = R"({"id": 1, "nickName": "Ann", "permissionsList": [
      {"staffTypeID": 1, "staffType": {"id": 1, "takeOrder": true}},
      {"staffTypeID": 2, "staffType": {"id": 2}}]})";
  const Staff a = staffWith(base);
  EXPECT_EQ(a, staffWith(base));
  EXPECT_EQ(a.hashValue(), staffWith(base).hashValue());
  // The same two links in reverse order make an unequal record.
  EXPECT_FALSE(a == staffWith(R"({"id": 1, "nickName": "Ann", "permissionsList": [
      {"staffTypeID": 2, "staffType": {"id": 2}},
      {"staffTypeID": 1, "staffType": {"id": 1, "takeOrder": true}}]})"));
  // One extra flag, barTab, deep inside the first link's staff type is enough to make the records
  // differ.
  EXPECT_FALSE(a == staffWith(R"({"id": 1, "nickName": "Ann", "permissionsList": [
      {"staffTypeID": 1, "staffType": {"id": 1, "takeOrder": true, "barTab": true}},
      {"staffTypeID": 2, "staffType": {"id": 2}}]})"));
  EXPECT_EQ(Staff::fromJson(a.toJson()), a);
}

TEST(ScheduledShift, ReadsAndWritesMicrosecondTimes) {
  // start has no zone and stays local, with its single microsecond kept. end has an offset, so it
  // is converted to UTC: 17:30 at +02:00 becomes 15:30Z, and .5 is written as .500.
  const Json in = Json::parse(R"({"id": "s1", "start": "2024-05-01T09:00:00.000001",
      "end": "2024-05-01T17:30:00.5+02:00", "allDay": false, "staffTypeID": 3.2, "staffID": 8})");
  const schedule::Shift s = schedule::Shift::fromJson(in);
  EXPECT_EQ(s.start->microsecond(), 1);
  EXPECT_FALSE(s.start->isUtc());
  EXPECT_TRUE(s.end->isUtc());
  EXPECT_EQ(s.staffTypeID, 3);
  const Json out = s.toJson();
  EXPECT_EQ(out["start"], "2024-05-01T09:00:00.000001");
  EXPECT_EQ(out["end"], "2024-05-01T15:30:00.500Z");
  // Six keys were read but eleven are written: the writer puts out keys that the input did not
  // have.
  EXPECT_EQ(out.size(), 11u);
  EXPECT_EQ(schedule::Shift::fromJson(out), s);
  EXPECT_THROW(schedule::Shift::fromJson(Json::parse(R"({"start": "09:00"})")), RecordError);
}

}  // namespace

namespace {

TEST(Staff, TextFormHidesThePasscode) {
  const Staff s = Staff::fromJson(Json::parse(R"({"id": 5, "nickName": "Ann", "posPin": "739184"})"));
  const QString text = s.toString();
  EXPECT_TRUE(text.startsWith("Staff(id: 5, companyID: null, branchID: null, nickName: Ann, ")) << text.toStdString();
  EXPECT_TRUE(text.contains("posPin: ***, employeeCard: null"));
  EXPECT_FALSE(text.contains("739184"));
  // An unset passcode shows as null and not as ***, so the text still tells whether one is set.
  EXPECT_TRUE(Staff{}.toString().contains("posPin: null"));
  // Only the text hides it: JSON, equality and hash still see the passcode.
  EXPECT_EQ(s.toJson().at("posPin"), "739184");
  EXPECT_EQ(Staff::fromJson(s.toJson()), s);
  const Staff other = s.copyWith([](Staff& x) { x.posPin = "111111"; });
  EXPECT_NE(other, s);
  // The two records differ only in passcode and are unequal, yet their texts match: the mask gives
  // away nothing about the value.
  EXPECT_EQ(other.toString(), text);
}

}  // namespace
