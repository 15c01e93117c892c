#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page_delay_send_popup_widget/dine_in_page_delay_send_popup.h"
#include "ui/front_ends/landscape/landscape_test_support.h"

#include <QDateTime>
#include <QTimeZone>

#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"

using landscape::DelaySendModel;
using landscape::DineInPageDelaySendPopup;

namespace {

OrderDetail::Ptr _delayLine(const char* id, const char* category, const char* status,
                            std::optional<DateTime> sendTime = std::nullopt, bool separator = false) {
  auto detail = std::make_shared<OrderDetail>();
  detail->id = QString::fromLatin1(id);
  detail->menuCategory = QString::fromLatin1(category);
  detail->sendStatus = QString::fromLatin1(status);
  detail->sendTime = sendTime;
  detail->quantity = 1;
  detail->displayName = QStringLiteral("Item ") + QString::fromLatin1(id);
  detail->breakLine = separator;
  return detail;
}

Order::Ptr _delayOrder(const DateTime& now) {
  auto order = std::make_shared<Order>();
  order->id = "d1";
  order->orderType = "stay";
  order->orderStatus = "open";
  auto seat = std::make_shared<OrderSeat>();
  seat->detailsList = {_delayLine("L1", "Mains", "new", now.addSeconds(30)), _delayLine("L2", "Drinks", "sent"),
                       _delayLine("L3", "Mains", "hold"), _delayLine("SEP", "Mains", "new", std::nullopt, true),
                       _delayLine("L4", "appetisers", "new"), _delayLine("L5", "Mains", "new")};
  order->seatList = {seat};
  return order;
}

// 14:10 local time on a fixed day.
DateTime _at(int hour, int minute) {
  return DateTime::fromQDateTime(QDateTime(QDate(2026, 5, 4), QTime(hour, minute, 0)));
}

}  // namespace

TEST(DelaySendModel, LinesTheirTextsAndTheirChoices) {
  const DateTime now = _at(18, 0);
  DelaySendModel model(*_delayOrder(now), now);
  QStringList names;
  for (const DelaySendCategory& c : model.items().menuCategories) names.append(c.name.value_or(QString()));
  EXPECT_EQ(names, (QStringList{"Drinks", "Mains", "appetisers"})) << "capitals sort before small letters";
  QStringList mains;
  for (const DelaySendReq& r : model.items().menuCategories[1].list) mains.append(r.detailId + "=" + DelaySendModel::sendTime(r));
  EXPECT_EQ(mains, (QStringList{"L1=in <1 mins", "L3=Hold", "L5="})) << "the separator line is left out";
  EXPECT_EQ(DelaySendModel::sendTime(model.items().menuCategories[0].list[0]), "Sent");

  // A sent line is never selected; the others toggle.
  model.toggleItem(model.items().menuCategories[0].list[0]);
  EXPECT_TRUE(model.selection().isEmpty());
  const DelaySendReq l3 = model.items().menuCategories[1].list[1];
  model.toggleItem(l3);
  model.toggleItem(l3);
  EXPECT_TRUE(model.selection().isEmpty());
  model.toggleItem(l3);
  model.apply(DelaySendModel::Kind::hold);
  EXPECT_TRUE(model.selection().isEmpty()) << "every choice empties the selection";
  model.toggleItem(l3);
  model.apply(DelaySendModel::Kind::time, 15);
  const QList<DelaySendReq> dirty = model.dirtyEntries();
  ASSERT_EQ(dirty.size(), 1);
  EXPECT_EQ(dirty[0].detailId, "L3");
  EXPECT_EQ(dirty[0].delayTime, 15);
  EXPECT_EQ(dirty[0].delayType, std::nullopt) << "a preset after Hold sends minutes with a null type";
  model.apply(DelaySendModel::Kind::clear);  // nothing selected: nothing changes
  EXPECT_EQ(model.dirtyEntries().size(), 1);
}

TEST(DelaySendModel, CustomMinutesAndCustomTimes) {
  EXPECT_EQ(DelaySendModel::customMinutes(500), 180);
  EXPECT_EQ(DelaySendModel::customMinutes(25), 25);
  EXPECT_EQ(DelaySendModel::customMinutes(0), std::nullopt);
  const DateTime now = _at(14, 10);
  struct Row {
    QTime chosen;
    std::optional<qint64> minutes;
  };
  const Row rows[] = {{QTime(16, 30), 140},
                      {QTime(20, 0), 180},          // the same day, held to 180
                      {QTime(13, 50), std::nullopt},  // the next day, 1,420 minutes ahead
                      {QTime(14, 10), std::nullopt},  // no delay
                      {QTime(14, 5), std::nullopt}};  // already past within the hour
  for (const Row& row : rows) {
    SCOPED_TRACE(row.chosen.toString().toStdString());
    EXPECT_EQ(DelaySendModel::customTimeDelay(now, row.chosen), row.minutes);
  }
}

class DelaySendPopupTest : public LandscapeTest {};

TEST_F(DelaySendPopupTest, ChoicesByTapsGoToTheStoreServerOnConfirm) {
  server->storeAsServerIp();
  clock.setNowMicrosUtc(_at(14, 10).epochMicros());
  TakingOrder::read()->updateState(_delayOrder(Clock::instance().now()));
  Json answered = FakeStoreServer::newOrder("d1");
  server->reply("POST", "/v2/details/delay-send", FakeReply::json(answered));
  DialogFrame frame;
  auto* popup = frame.open(new DineInPageDelaySendPopup);
  // Nothing selected: the presets do nothing.
  frame.press("DelaySendChoice_10");
  EXPECT_TRUE(popup->model().dirtyEntries().isEmpty());
  frame.press("DelaySendLine_L1");
  frame.press("DelaySendLine_L5");
  EXPECT_EQ(popup->model().selection().size(), 2);
  frame.press("DelaySendChoice_10");
  EXPECT_TRUE(popup->model().selection().isEmpty());
  frame.press("DelaySendLine_L3");
  frame.press("DelaySendChoice_CustomMinutes");
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::NumberInputPopup*>(frame.nav->top()->widget()) != nullptr; }));
  QWidget* entry = frame.nav->top()->widget();
  for (QChar c : QString("500")) tap(entry, QString("NumberInputButton_") + c);
  tap(entry, "NumberInputConfirmButton");
  ASSERT_TRUE(waitFor([&] { return popup->model().dirtyEntries().size() == 3; }));
  settle(50);
  screenshot(&frame.window, "dine_in_delay_send_popup");
  frame.press("DelaySendConfirm");
  ASSERT_TRUE(frame.closed());
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/delay-send"));
  const Json body = server->last("POST", "/v2/details/delay-send")->json();
  ASSERT_TRUE(body.is_array());
  ASSERT_EQ(body.size(), 3u);
  EXPECT_EQ(body[0]["detailId"], "L1");
  EXPECT_EQ(body[0]["delayTime"], 10);
  EXPECT_TRUE(body[0]["delayType"].is_null());
  EXPECT_EQ(body[1]["detailId"], "L3");
  EXPECT_EQ(body[1]["delayTime"], 180) << "500 typed minutes are held to 180";
  EXPECT_EQ(body[2]["detailId"], "L5");
  const std::vector<std::string> keys{"delayTime", "delayType", "detailId", "quantity", "name", "isDirty"};
  std::vector<std::string> got;
  for (auto it = body[0].begin(); it != body[0].end(); ++it) got.push_back(it.key());
  EXPECT_EQ(got, keys);
}

TEST_F(DelaySendPopupTest, ConfirmWithoutChangesPostsAnEmptyList) {
  server->storeAsServerIp();
  TakingOrder::read()->updateState(_delayOrder(Clock::instance().now()));
  server->reply("POST", "/v2/details/delay-send", FakeReply::json(FakeStoreServer::newOrder("d1")));
  DialogFrame frame;
  frame.open(new DineInPageDelaySendPopup);
  frame.press("DelaySendConfirm");
  ASSERT_TRUE(frame.closed());
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/delay-send"));
  EXPECT_EQ(server->last("POST", "/v2/details/delay-send")->json(), Json::array());
}
