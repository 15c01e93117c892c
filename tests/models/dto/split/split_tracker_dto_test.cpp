/*
 * Checks how order lines are cut into units that can be placed on separate checks, and how the
 * checks become a split request. Units are shared objects: placing one on a check raises its split
 * count, and removing it or releasing the check lowers it. Because checks hold the same unit
 * object, the count is visible from each of them, and the request is built from those counts.
 */
#include "models/dto/split/split_tracker_dto.h"

#include <gtest/gtest.h>

#include "models/store/json_expect.h"
#include "utils/json.h"

namespace {

OrderDetail::Ptr line(const char* id, qint64 quantity, qint64 splitCount) {
  auto detail = std::make_shared<OrderDetail>();
  detail->id = QString::fromLatin1(id);
  detail->quantity = quantity;
  detail->splitCount = splitCount;
  return detail;
}

// Each check becomes an inner array of requests, so the expected texts below cover both grouping
// and order.
Json bodyOf(const QList<SplitOrderTrackerDto>& checks) {
  Json splits = Json::array();
  for (const auto& check : SplitOrderTrackerDto::splitRequests(checks)) {
    Json inner = Json::array();
    for (const auto& request : check) inner.push_back(request.toJson());
    splits.push_back(inner);
  }
  return {{"splits", splits}};
}

TEST(SplitTrackers, UnitsPerViewFollowQuantityAndSplitCount) {
  struct Case {
    const char* name;
    qint64 quantity;
    qint64 splitCount;
    qsizetype landscapeUnits;
    qsizetype handheldUnits;
    qint64 handheldStart;
  };
  // A split count of 0 or 1 gives one unit per quantity, so 3 gives three. A higher count means
  // the line is already shared and stays one unit, even at quantity 3. Handheld units then start
  // at that count, while landscape units start at 0.
  const Case cases[] = {
      {"three whole units", 3, 1, 3, 3, 0},
      {"never split before", 2, 0, 2, 2, 0},
      {"already shared by two", 1, 2, 1, 1, 2},
      {"shared line of quantity 3", 3, 3, 1, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto detail = line("L1", c.quantity, c.splitCount);
    const auto landscape = SplitItemTrackerDto::unitsForLandscape(detail);
    ASSERT_EQ(landscape.size(), c.landscapeUnits);
    EXPECT_EQ(landscape.first()->splits, 0);
    EXPECT_EQ(landscape.first()->id(), "L1");
    const auto handheld = SplitItemTrackerDto::unitsForHandheld(detail);
    ASSERT_EQ(handheld.size(), c.handheldUnits);
    EXPECT_EQ(handheld.first()->splits, c.handheldStart);
  }
}

TEST(SplitTrackers, EmptyChecksAreLeftOutAndSharedUnitsCountEveryCheck) {
  const auto a = SplitItemTrackerDto::unitsForLandscape(line("LA", 2, 1));
  const auto b = SplitItemTrackerDto::unitsForLandscape(line("LB", 1, 1));
  SplitOrderTrackerDto one{.checkNumber = "1"}, two{.checkNumber = "2"}, three{.checkNumber = "3"};
  one.addUnit(a.at(0));
  one.addUnit(b.at(0));
  three.addUnit(a.at(1));
  // LB now has a count of 2, which both checks report, while the two LA units are separate objects
  // with 1 each. Check two has no units and gets no array.
  three.addUnit(b.at(0));  // the same unit on two checks
  message_test::expectJsonText(bodyOf({one, two, three}), R"({"splits":[
      [{"id":"LA","splits":1},{"id":"LB","splits":2}],
      [{"id":"LA","splits":1},{"id":"LB","splits":2}]]})");

  EXPECT_TRUE(three.removeUnit(b.at(0)));
  // Removing a unit the check no longer holds returns false and leaves the count alone, so LB goes
  // from 2 to 1 and not to 0.
  EXPECT_FALSE(three.removeUnit(b.at(0)));
  EXPECT_EQ(b.at(0)->splits, 1);
  // Releasing empties the check and lowers both its units from 1 to 0; only the LA unit on check
  // three remains in the request.
  one.release();
  EXPECT_TRUE(one.units.isEmpty());
  EXPECT_EQ(a.at(0)->splits, 0);
  EXPECT_EQ(b.at(0)->splits, 0);
  message_test::expectJsonText(bodyOf({one, two, three}), R"({"splits":[[{"id":"LA","splits":1}]]})");
}

}  // namespace
