/*
 * Drives the notification badge and panel of the landscape home page against a fake store server,
 * and checks both what the widgets show and which requests they send. The fixture keeps the
 * notifications in a shared store that its GET and PATCH handlers read and change, so a mark sent
 * by the panel alters what a later load returns. Fixture tests fill the store before opening home;
 * those that need the panel then open it from the badge and wait for its rows. An arrival during a
 * test takes two steps in order: add to the store, then hand a frame to the event manager.
 */
#include "ui/front_ends/landscape/widgets/notification/notification_centre.h"

#include <mutex>

#include "providers/udp_event_provider/store_event_fixtures.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/front_ends/landscape/theme_change_support.h"
#include "ui/shared_widgets/icon_button.h"

using namespace landscape;
namespace fx = store_event_fixtures;

namespace {

// The flags stand for online order, QR order and custom, in that order. No tick at all means no
// filtering, so the first row gives the same list as all three ticks. SYSTEM has no tick of its
// own and passes in all five rows: {false, true, false} lets through QR_ORDER and SYSTEM.
TEST(NotificationFilterRule, WhichTypesPassTheTicks) {
  const struct {
    std::array<bool, 3> flags;
    QStringList passing;
  } rows[] = {
      {{false, false, false}, {"ONLINE_ORDER", "QR_ORDER", "CUSTOM", "SYSTEM"}},
      {{true, true, true}, {"ONLINE_ORDER", "QR_ORDER", "CUSTOM", "SYSTEM"}},
      {{false, true, false}, {"QR_ORDER", "SYSTEM"}},
      {{true, false, false}, {"ONLINE_ORDER", "SYSTEM"}},
      {{true, false, true}, {"ONLINE_ORDER", "CUSTOM", "SYSTEM"}},
  };
  for (const auto& row : rows) {
    QStringList passing;
    for (const QString type : {"ONLINE_ORDER", "QR_ORDER", "CUSTOM", "SYSTEM"})
      if (NotificationContainer::checkFilter(row.flags, type)) passing.append(type);
    EXPECT_EQ(passing, row.passing) << row.flags[0] << row.flags[1] << row.flags[2];
  }
}

// The store server's notifications, kept by the fake server's handlers.
struct NotificationStore {
  // Guards list, which the test body appends to while the server's handlers read and change it.
  std::mutex lock;
  Json list = Json::array();
  // All entries share one time, so the time gives no order among them; the tests tell them apart
  // by id.
  void add(const char* id, const char* type, bool read = false, const char* orderId = "") {
    std::lock_guard guard(lock);
    list.push_back({{"id", id}, {"title", std::string("Title ") + id}, {"description", std::string("About ") + id},
                    {"time", "2025-03-07T14:05:00.000"}, {"isRead", read}, {"notificationType", type},
                    {"orderID", orderId}});
  }
};

class NotificationCentreTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    // The count lives in a single instance that outlasts a test, so a number left by an earlier
    // test would otherwise be the starting point of this one.
    NotificationCount::resetForTesting();
    EXPECT_TRUE(LocalStorage::setCompanyId(QStringLiteral("c1")));
    // The key comes from the same fixtures as the frames the tests pass to
    // UdpEventManager::handleFrame.
    StoreEventCipher::storeKey(fx::kKey);
    // Answers with the read entries when the query holds is_read=true and with the unread ones
    // otherwise. The handler holds its own shared pointer to the store, so the list lives as long
    // as the handler does.
    server->handle("GET", "/v2/notification", [s = store](const FakeRequest& r) {
      const bool read = r.rawQuery.contains("is_read=true");
      std::lock_guard guard(s->lock);
      Json out = Json::array();
      for (const Json& n : s->list)
        if (n["isRead"].get<bool>() == read) out.push_back(n);
      return FakeReply::json(out);
    });
    // The id is the last part of the path: ".../mark-read/n2" gives "n2". The entry changes in the
    // store before the delayed reply goes out, so a load made while the reply is pending already
    // sees it as read.
    server->handle("PATCH", "/v2/notification/mark-read/*", [s = store, this](const FakeRequest& r) {
      const std::string id = r.decodedPath.section('/', -1).toStdString();
      {
        std::lock_guard guard(s->lock);
        for (Json& n : s->list)
          if (n["id"] == id) n["isRead"] = true;
      }
      FakeReply reply = FakeReply::empty(id == refusedId ? 500 : 200);
      reply.delayMs = markDelayMs;
      return reply;
    });
  }
  // Returns null when the panel is not found, so callers assert on the result before using it. The
  // rows may still be loading at that point, which is why the tests wait for visibleNotifications
  // to reach the expected size.
  NotificationContainer* openPanel() {
    tap(nav()->topPage()->widget(), "NotificationIconBadge");
    settle(50);
    return nav()->topPage()->widget()->findChild<NotificationContainer*>("NotificationContainer");
  }
  static QStringList ids(const QList<PosNotification::Ptr>& list) {
    QStringList out;
    for (const auto& n : list) out.append(n->id);
    return out;
  }
  // Ids in the order the server recorded the requests, counting refused marks too, since the
  // refusal is in the reply and not in the request.
  QStringList markedIds() const {
    QStringList out;
    for (const FakeRequest& r : server->requests("PATCH", "/v2/notification/mark-read/*"))
      out.append(r.decodedPath.section('/', -1));
    return out;
  }
  std::shared_ptr<NotificationStore> store = std::make_shared<NotificationStore>();
  // Atomic because the test body changes it while the handler may be reading it.
  std::atomic<int> markDelayMs{0};
  // The mark for this id is answered with 500 instead of 200. It is set before home opens, ahead
  // of the first request.
  std::string refusedId;
};

// n9 is already read, so three stored entries give a count of 2. n3 is stored before the frame is
// handled, so that a fetch set off by the frame finds three unread ones.
TEST_F(NotificationCentreTest, BadgeCountsTheUnreadAndFollowsTheStoreEvents) {
  store->add("n1", "ONLINE_ORDER");
  store->add("n2", "QR_ORDER");
  store->add("n9", "CUSTOM", true);
  ASSERT_TRUE(openHome());
  ASSERT_TRUE(waitFor([] { return NotificationCount::instance().count() == 2; }));
  auto* badge = nav()->topPage()->widget()->findChild<NotificationIconBadge*>("NotificationIconBadge");
  ASSERT_NE(badge, nullptr);
  const int red = pixelsNear(badge->grab().toImage(), QColor(0xF4, 0x43, 0x36), 30);
  EXPECT_GT(red, 20) << "the count on its red circle";
  store->add("n3", "CUSTOM");
  EXPECT_TRUE(UdpEventManager::handleFrame(fx::kCustomBeepFalse));
  EXPECT_TRUE(waitFor([] { return NotificationCount::instance().count() == 3; }));
  // A badge made later in the run shows the stored number without fetching.
  server->clearRequests();
  nav()->pushRoute(LandscapePosRouter::byPath("/summary"));
  // Gives a wrongly made fetch time to reach the server; without the pause the empty request list
  // would prove nothing.
  settle(100);
  EXPECT_TRUE(server->requests("GET", "/v2/notification").isEmpty());
  EXPECT_EQ(NotificationCount::instance().count(), 3);
}

TEST_F(NotificationCentreTest, FilterThenMarkVisibleAsReadMarksOnlyTheRowsShown) {
  store->add("n1", "ONLINE_ORDER");
  store->add("n2", "QR_ORDER");
  store->add("n3", "CUSTOM");
  store->add("n4", "SYSTEM");
  ASSERT_TRUE(openHome());
  NotificationContainer* panel = openPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(waitFor([&] { return panel->visibleNotifications().size() == 4; }));
  tap(panel, "NotificationFilters");
  ASSERT_TRUE(panel->areFiltersOpen());
  auto* qr = panel->findChild<QCheckBox*>("NotificationFilter_QR Order");
  ASSERT_NE(qr, nullptr);
  // A QCheckBox reacts to clicks on its indicator and label, not on its whole width, so the click
  // lands near the left edge instead of at the centre.
  QTest::mouseClick(qr, Qt::LeftButton, {}, QPoint(8, qr->height() / 2));
  settle(20);
  // n2 passes by its ticked type and n4 because SYSTEM is not subject to the ticks. These two are
  // the rows the mark-read step must cover.
  EXPECT_EQ(ids(panel->visibleNotifications()), QStringList({"n2", "n4"}));
  screenshot(window.get(), "landscape_notification_centre_filtered");
  tap(panel, "NotificationFilterAway");
  EXPECT_FALSE(panel->areFiltersOpen());

  // The marks go out one at a time; a notification arriving meanwhile is listed but not marked.
  markDelayMs = 300;
  tap(panel, "NotificationMarkReadMode");
  ASSERT_TRUE(panel->isMarkReadMode());
  tap(panel, "NotificationMarkVisibleRead");
  EXPECT_FALSE(panel->isMarkReadMode());
  // The first mark has now reached the server and its reply is held for 300 ms. This is the window
  // in which n5 has to arrive, before the marking is over.
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/notification/mark-read/*", 1));
  store->add("n5", "QR_ORDER");
  EXPECT_TRUE(UdpEventManager::handleFrame(fx::kNotificationRead));
  ASSERT_TRUE(waitFor([&] { return ids(panel->visibleNotifications()).contains("n5"); }));
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/notification/mark-read/*", 2));
  // Longer than the 300 ms delay, so the second reply is in and a wrongly sent third mark for n5
  // would have been recorded by now.
  settle(400);
  EXPECT_EQ(markedIds(), QStringList({"n2", "n4"}));
  // The reload kept the filter; the row shown before it is marked, the new one is not.
  ASSERT_EQ(ids(panel->visibleNotifications()), QStringList({"n4", "n5"}));
  // n2 has left the list because the store already had it as read when the reload ran, while n4
  // was still unread there. n4 therefore stays at index 0, marked by the panel itself, and n5
  // follows unmarked.
  EXPECT_TRUE(panel->isMarkedRead(panel->visibleNotifications()[0]));
  EXPECT_FALSE(panel->isMarkedRead(panel->visibleNotifications()[1]));
}

// Two unread custom entries give a first list of n3 and n6, in that order, which the indices 0 and
// 1 below rely on. n8 is read from the start and so shows up in the history alone.
TEST_F(NotificationCentreTest, HistoryCustomRowsAndARefusedMark) {
  store->add("n3", "CUSTOM");
  store->add("n6", "CUSTOM");
  store->add("n8", "ONLINE_ORDER", true);
  refusedId = "n6";
  ASSERT_TRUE(openHome());
  NotificationContainer* panel = openPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(waitFor([&] { return panel->visibleNotifications().size() == 2; }));
  // A custom notification is marked read and the panel stays open.
  tap(panel, "NotificationItem_n3");
  ASSERT_TRUE(waitFor([&] { return panel->isMarkedRead(panel->visibleNotifications()[0]); }));
  auto* row = panel->findChild<NotificationItem*>("NotificationItem_n3");
  // The row is looked up again on each poll because the panel may replace its row widgets after a
  // mark, and a pointer taken earlier would then no longer be the row on screen.
  ASSERT_TRUE(waitFor([&] { row = panel->findChild<NotificationItem*>("NotificationItem_n3"); return row && row->isRead(); }));
  // One the server refuses stays unread.
  tap(panel, "NotificationItem_n6");
  // The count includes the earlier mark for n3, so the second request is the one for n6.
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/notification/mark-read/*", 2));
  settle(50);
  EXPECT_FALSE(panel->isMarkedRead(panel->visibleNotifications()[1]));
  screenshot(window.get(), "landscape_notification_centre");
  // History lists the read ones; a read row does nothing.
  tap(panel, "NotificationHistory");
  ASSERT_TRUE(waitFor([&] { return panel->isHistory() && ids(panel->visibleNotifications()).contains("n8"); }));
  EXPECT_TRUE(server->last("GET", "/v2/notification")->rawQuery.contains("is_read=true"));
  // Drops the marks for n3 and n6, so that the list checked after the tap on n8 can hold nothing
  // but requests caused by that tap.
  server->clearRequests();
  tap(panel, "NotificationItem_n8");
  settle(100);
  EXPECT_TRUE(server->requests("PATCH", "/v2/notification/mark-read/*").isEmpty());
  EXPECT_EQ(topDialog(), nullptr) << "no passcode asked for a read row";
  // A tap beside the panel closes it.
  auto* frame = nav()->topPage()->widget()->findChild<PosMainContent*>();
  ASSERT_NE(frame, nullptr);
  tap(panel, "NotificationContainerBeside");
  settle(50);
  EXPECT_FALSE(frame->isNotificationOpen());
}

TEST_F(NotificationCentreTest, AnOnlineOrderNotificationOpensItsOrderOnceTheRightIsGiven) {
  store->add("n1", "ONLINE_ORDER", false, "o-55");
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("1234"));
  NotificationContainer* panel = openPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(waitFor([&] { return panel->visibleNotifications().size() == 1; }));
  // Taken while home is still the top page. After the tap the top page is the online order page,
  // and the same lookup would search the wrong widget tree.
  auto* frame = nav()->topPage()->widget()->findChild<PosMainContent*>();
  tap(panel, "NotificationItem_n1");
  ASSERT_TRUE(waitFor([&] { return nav()->topPage()->name() == LandscapePosRouter::onlineOrderRoute().name; }));
  EXPECT_EQ(markedIds(), QStringList({"n1"}));
  EXPECT_FALSE(frame->isNotificationOpen());
}

}  // namespace

// A new theme reaches the app bar and the open notification centre, which stays open: the bar, its buttons' tint
// and the staff pill, the badge's count, the panel with its header, a row and its texts, the open
// filter box and the header's text buttons of the mark-read mode.
TEST_F(NotificationCentreTest, ANewThemeRedrawsTheAppBarAndTheOpenCentre) {
  using namespace theme_change;
  store->add("n1", "ONLINE_ORDER");
  ASSERT_TRUE(openHome());
  ASSERT_TRUE(waitFor([] { return NotificationCount::instance().count() == 1; }));
  NotificationContainer* panel = openPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(waitFor([&] { return panel->visibleNotifications().size() == 1; }));
  tap(panel, "NotificationFilters");
  ASSERT_TRUE(panel->areFiltersOpen());
  // Both modes are on at once: the table below looks for the filter box and for the Cancel button
  // in the same state of the panel.
  tap(panel, "NotificationMarkReadMode");
  ASSERT_TRUE(panel->isMarkReadMode());
  const AppTheme other = otherTheme();
  // Set after the widgets are built, so a widget that reads its colours just once, when created,
  // fails its row below.
  ThemeScope::set(root, other);
  QWidget* page = nav()->topPage()->widget();
  const auto has = [&](const char* key, std::initializer_list<quint32> colours) {
    return sheetHas(shownChild(page, key), colours);
  };
  expectEachRowShows({
      {"the centre stays open", [&] { return shownChild(page, "NotificationContainer") != nullptr; }},
      {"app bar", [&] { return has("LandscapePOSAppBar", {other.primaryColor}); }},
      {"home button",
       [&] {
         auto* home = shownChild<IconButton>(page, "AppBarHomeButton");
         // Theme colours are 32-bit values with alpha. QColor::fromRgba keeps the alpha, while
         // building a QColor directly from the number would make it opaque.
         return home && home->tint() == QColor::fromRgba(other.colorScheme.onPrimary);
       }},
      {"staff pill", [&] { return has("AppBarTitle", {other.primaryColorDark}) || has("AppBarTitle", {other.cardFillColor}); }},
      {"badge",
       [&] {
         // The badge's count is checked by its painted pixels, not by a style sheet as most rows
         // here are.
         auto* badge = shownChild(page, "NotificationIconBadge");
         return badge && pixelsNear(badge->grab().toImage(), QColor::fromRgba(other.badgeColor), 30) > 20;
       }},
      {"panel", [&] { return has("NotificationPanel", {other.cardFillColor, other.primaryColor}); }},
      {"header", [&] { return has("NotificationHeader", {other.primaryColor}); }},
      {"row", [&] { return has("NotificationItem_n1", {other.primaryColorLight, other.primaryColor}); }},
      {"row's title", [&] { return has("NotificationItemTitle", {other.strongTextColor}); }},
      {"filter box", [&] { return has("NotificationFilterBox", {other.cardFillColor, other.mutedTextColor}); }},
      {"cancel", [&] { return has("NotificationCancel", {other.colorScheme.onPrimary, other.primaryColorDark}); }},
  });
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}
