/*
 * Checks that notifications are listed and marked as read, and that only a plain 200 counts as
 * success for either call. Other success codes give an empty list or false, whereas a 200 with an
 * unreadable entry throws.
 */
#include "services/http/api_service/notification_api/notification_api.h"

#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

class NotificationApiTest : public HttpTestBase {
 protected:
  NotificationApi api = ApiService().notification();
};

TEST_F(NotificationApiTest, ListsAndMarksRead) {
  const Json note = {{"id", "n1"}, {"title", "Online order"}, {"description", "#12"}, {"time", "2024-05-01T18:00:00.000Z"},
                     {"isRead", false}, {"notificationType", "ONLINE_ORDER"}};
  server->replyOnce("GET", "/v2/notification", FakeReply::json(Json::array({note})));
  // The same valid list, but with a 201: the second call must return nothing, although the body
  // could be read.
  server->replyOnce("GET", "/v2/notification", FakeReply::json(Json::array({note}), 201));
  const QList<PosNotification::Ptr> got = run(api.getNotifications());
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0]->title, "Online order");
  EXPECT_TRUE(run(api.getNotifications(true)).isEmpty());
  const QList<FakeRequest> lists = server->requests("GET", "/v2/notification");
  // Called without an argument, getNotifications asks for the unread ones.
  EXPECT_EQ(lists[0].rawQuery, "is_read=false");
  EXPECT_EQ(lists[1].rawQuery, "is_read=true");

  server->replyOnce("PATCH", "/v2/notification/mark-read/*", FakeReply::empty(200));
  server->replyOnce("PATCH", "/v2/notification/mark-read/*", FakeReply::empty(204));
  // The slash in the id is encoded as %2F, so "n/1" remains a single path segment.
  EXPECT_TRUE(run(api.markRead("n/1")));
  EXPECT_FALSE(run(api.markRead("n1")));
  EXPECT_EQ(server->requests("PATCH", "/v2/notification/mark-read/*").first().path, "/v2/notification/mark-read/n%2F1");
}

TEST_F(NotificationApiTest, AListThatDoesNotReadIsAFailure) {
  server->reply("GET", "/v2/notification", FakeReply::json(Json::array({{{"id", "n1"}}})));  // "time" is required
  EXPECT_THROW(run(api.getNotifications()), ApiBodyError);
}

}  // namespace
