/*
 * Checks that a notification parses with nothing but a valid time, rejects bad fields with
 * RecordError, and survives a round trip through JSON. Equality covers the read flag, which is
 * changed in place on the parsed object.
 */
#include "models/notification/pos_notification.h"

#include <gtest/gtest.h>

#include "utils/json.h"

namespace {

TEST(PosNotificationJson, TimeIsRequiredAndTheRestDefaults) {
  const auto note = PosNotification::fromJson(Json::parse(R"({"time": "2024-05-01T12:00:00Z"})"));
  EXPECT_EQ(note->id, "");
  EXPECT_EQ(note->title, "");
  EXPECT_FALSE(note->isRead);
  EXPECT_FALSE(note->orderID.has_value());
  EXPECT_TRUE(note->time.isUtc());
  // Converting to local time changes the presentation, not the instant.
  EXPECT_EQ(note->time.toLocal().epochMicros(), note->time.epochMicros());

  // The last record has a usable time and fails for its text in isRead: a wrong type is an error,
  // not a reason to use the default.
  for (const char* bad : {"{}", R"({"time": null})", R"({"time": "noon"})", R"({"time": "2024-05-01", "isRead": "yes"})"}) {
    EXPECT_THROW(PosNotification::fromJson(Json::parse(bad)), RecordError) << bad;
  }

  const Json full = Json::parse(R"({"id": "n1", "title": "New order", "description": "#12", "time": "2024-05-01T12:00:00.000Z",
      "isRead": false, "notificationType": "ONLINE_ORDER", "orderID": "o1"})");
  const auto read = PosNotification::fromJson(full);
  EXPECT_EQ(read->toJson(), full);
  read->isRead = true;  // set once the store server accepted the mark-read request
  EXPECT_EQ(read->toJson()["isRead"], true);
  EXPECT_FALSE(read == PosNotification::fromJson(full));
  EXPECT_TRUE(read->toString().startsWith("PosNotification(id: n1, title: New order"));
}

}  // namespace
