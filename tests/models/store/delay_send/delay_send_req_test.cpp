/*
 * Builds a two-seat order in a fixture and checks how `DelaySendItemList::fromOrder` turns its
 * lines into entries grouped by menu category, then how an edited entry becomes a pending change.
 * Delays are measured against the fixture's fixed `now`, so the expected minutes do not depend on
 * the real clock. Entries behave as values: a `with...` call returns a changed copy, which counts
 * for the list once `withEntry` puts it in and `dirtyEntries` picks it out.
 */
#include "models/store/delay_send/delay_send_req.h"

#include <gtest/gtest.h>

#include "models/order/order.h"
#include "models/store/json_expect.h"
#include "utils/json.h"

namespace {

using message_test::expectJsonText;

OrderDetail::Ptr line(const char* id, const char* category, const char* status,
                      std::optional<DateTime> sendTime = std::nullopt, qint64 quantity = 1) {
  auto detail = std::make_shared<OrderDetail>();
  detail->id = QString::fromLatin1(id);
  detail->menuCategory = QString::fromLatin1(category);
  detail->sendStatus = QString::fromLatin1(status);
  detail->sendTime = sendTime;
  detail->quantity = quantity;
  detail->displayName = QStringLiteral("Item ") + QString::fromLatin1(id);
  return detail;
}

struct DelaySendFixture : ::testing::Test {
  const DateTime now = DateTime::fromFields(2026, 3, 14, 18, 0, 0, 0, 0, true);
  Order order;

  void SetUp() override {
    auto seat0 = std::make_shared<OrderSeat>();
    // Both seats hold Mains and Drinks, so grouping has to cross seats. L1 is the one line that is
    // new and also due after `now`.
    seat0->detailsList = {line("L1", "Mains", "new", now.addSeconds(90), 2), line("L2", "Drinks", "sent"),
                          line("L3", "Mains", "hold")};
    auto seat1 = std::make_shared<OrderSeat>();
    seat1->seat = 1;
    seat1->detailsList = {line("L4", "Mains", "new", now.addSeconds(-30)), line("L5", "Drinks", "new"),
                          line("L6", "Mains", "modified", now.addSeconds(600))};
    order.seatList = {seat0, seat1};
  }
};

TEST_F(DelaySendFixture, OneEntryPerLineGroupedByCategorySortedByName) {
  // L1 is due in 90 seconds and shows 1: whole minutes, the rest dropped. L4 is 30 seconds overdue
  // and L6, though 600 seconds ahead, is modified rather than new; both show null.
  const auto state = DelaySendItemList::fromOrder(order, now);
  expectJsonText(state.toJson(), R"({"menuCategories":[
      {"name":"Drinks","list":[
        {"delayTime":null,"delayType":"sent","detailId":"L2","quantity":1,"name":"Item L2","isDirty":false},
        {"delayTime":null,"delayType":"","detailId":"L5","quantity":1,"name":"Item L5","isDirty":false}]},
      {"name":"Mains","list":[
        {"delayTime":1,"delayType":"","detailId":"L1","quantity":2,"name":"Item L1","isDirty":false},
        {"delayTime":null,"delayType":"hold","detailId":"L3","quantity":1,"name":"Item L3","isDirty":false},
        {"delayTime":null,"delayType":"","detailId":"L4","quantity":1,"name":"Item L4","isDirty":false},
        {"delayTime":null,"delayType":"","detailId":"L6","quantity":1,"name":"Item L6","isDirty":false}]}]})");
}

TEST_F(DelaySendFixture, OnlyChangedEntriesAreSent) {
  auto state = DelaySendItemList::fromOrder(order, now);
  // Index 1 is Mains because categories sort by name; the assertion below stops the test if L1 is
  // no longer its first entry.
  const DelaySendReq first = state.menuCategories.at(1).list.at(0);
  ASSERT_EQ(first.detailId, "L1");
  state = state.withEntry(first.withHold());
  const auto dirty = state.dirtyEntries();
  ASSERT_EQ(dirty.size(), 1);
  expectJsonText(dirty.at(0).toJson(),
                 R"({"delayTime":null,"delayType":"hold","detailId":"L1","quantity":2,"name":"Item L1","isDirty":true})");

  // Minutes and type exclude each other, and the last call wins: clearing drops the 15 minutes,
  // and setting minutes drops the hold.
  const DelaySendReq clear = first.withDelayMinutes(15).withClear();
  EXPECT_EQ(clear.delayType, "clear");
  EXPECT_FALSE(clear.delayTime.has_value());
  const DelaySendReq timed = first.withHold().withDelayMinutes(15);
  EXPECT_EQ(timed.delayTime, 15);
  EXPECT_FALSE(timed.delayType.has_value());
  EXPECT_TRUE(timed.isDirty);
  EXPECT_FALSE(first.isDirty);  // copies, the original is unchanged
  EXPECT_NE(timed, first);
  EXPECT_EQ(timed, first.withDelayMinutes(15));
}

}  // namespace
