/*
 * Tests the choice of when an order's lines are sent, first on the model alone and then through
 * the popup against a local store server. The model tests build an order in memory and pass in a
 * fixed time, so their texts and minutes do not depend on the real clock. The popup tests need the
 * fixture first: it makes the order at the store and puts it into TakingOrder, since the popup is
 * opened without an order as argument. Taps then go through the popup's model, Confirm posts the
 * choices, and the checks read the order back from the store.
 */
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page_delay_send_popup_widget/dine_in_page_delay_send_popup.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/landscape_store_test_support.h"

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

// The six lines cover the cases the model tells apart: due within a minute, sent, held, separator,
// a lower-case category and no send time at all. The test picks lines by index, so a changed order
// or category here moves what those indexes mean.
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
  // Seconds are fixed at 0, so the distance between two of these times is a whole number of
  // minutes.
  return DateTime::fromQDateTime(QDateTime(QDate(2026, 5, 4), QTime(hour, minute, 0)));
}

}  // namespace

TEST(DelaySendModel, LinesTheirTextsAndTheirChoices) {
  const DateTime now = _at(18, 0);
  // The model gets the same `now` the order was built with, which keeps L1 exactly 30 seconds
  // ahead and its text at "in <1 mins".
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
  // Index 1 is L3 because the separator is dropped and Mains holds L1, L3, L5. This is a copy from
  // before any choice, and toggling with it still reaches the line after Hold was applied.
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
  // One entry for two choices on the same line: the 15 minutes replace the Hold instead of adding
  // to it.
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
  // From 14:10 to 16:30 is 2 h 20 min, so 140; 20:00 is 350 minutes ahead and is cut to 180. A
  // time that falls on the next day is not cut but gives no delay.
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

// The popup over an order this terminal holds at the local store server: a dine-in order of
// Spring Rolls, Har Gow and Soda, made there as the terminal makes one, on screen as the store
// answered it.
class DelaySendPopupTest : public OnLocalStore<LandscapeTest> {
 protected:
  void SetUp() override {
    OnLocalStore<LandscapeTest>::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // calls below would run on a half-made fixture.
    if (HasFatalFailure()) return;
    const store_server_test::Answer made =
        call("POST", "/api/order?order_type=dinein&staff=Manager&guests=2&table_name=T3", Json(), kDevice);
    ASSERT_EQ(made.status, 200) << made.text().toStdString();
    for (const qint64 item : {1001, 1004, 1101}) {
      const store_server_test::Answer line =
          call("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", 1}, {"menuId", 1}, {"staff", "Manager"}}, kDevice);
      ASSERT_EQ(line.status, 200) << line.text().toStdString();
      // Each answer is the whole order, so after the loop `order` is the one with all three lines.
      order = line.json();
    }
    orderId = QString::fromStdString(order["id"].get<std::string>());
    // The line ids come from the store's answer, and the popup's line widgets are named by them;
    // the map lets a test start from the menu item.
    for (const Json& seat : order["seatList"])
      for (const Json& l : seat["detailsList"]) lineOf.insert(l["menuItemID"].get<qint64>(), QString::fromStdString(l["id"].get<std::string>()));
    ASSERT_EQ(lineOf.size(), 3);
    TakingOrder::read()->updateState(Order::fromJson(order));
    local->faults().clearRequests();
  }
  // The store's line of `item`.
  Json storedLine(qint64 item) const {
    // The order is asked for again on each call, so this can be polled inside waitFor.
    for (const Json& seat : atTheStore(orderId).value("seatList", Json::array()))
      for (const Json& l : seat["detailsList"])
        if (l["menuItemID"] == item) return l;
    // An empty object has no "sendTime", so minutesToSend gives nullopt for a line that is not
    // found.
    return Json::object();
  }
  // Minutes from now (the store's clock) to the store's send time of the line of `item`; nullopt
  // when it has none.
  std::optional<qint64> minutesToSend(qint64 item) const {
    const Json l = storedLine(item);
    if (!l.contains("sendTime") || !l["sendTime"].is_string()) return std::nullopt;
    const QDateTime at = QDateTime::fromString(QString::fromStdString(l["sendTime"].get<std::string>()), Qt::ISODateWithMs);
    // Rounding to the nearest minute absorbs the time the test itself takes: 597 seconds left is
    // 9.95 and counts as 10, but 569 seconds would count as 9.
    return qRound64(QDateTime::currentDateTimeUtc().secsTo(at) / 60.0);
  }

  // The store's answer at set-up; it is not refreshed, so later checks use storedLine or
  // atTheStore.
  Json order;
  QString orderId;
  QHash<qint64, QString> lineOf;
};

// Lines chosen by taps get a preset or typed minutes (held to 180); on Confirm the store keeps
// each line's delay, and a line left alone keeps none.
TEST_F(DelaySendPopupTest, ChoicesByTapsGoToTheStoreServerOnConfirm) {
  clock.setNowMicrosUtc(_at(14, 10).epochMicros());
  DialogFrame frame;
  auto* popup = frame.open(new DineInPageDelaySendPopup);
  const QString rolls = lineOf.value(1001), dumplings = lineOf.value(1004), soda = lineOf.value(1101);
  // Nothing selected: the presets do nothing.
  frame.press("DelaySendChoice_10");
  EXPECT_TRUE(popup->model().dirtyEntries().isEmpty());
  frame.press("DelaySendLine_" + rolls);
  EXPECT_EQ(popup->model().selection().size(), 1);
  frame.press("DelaySendChoice_10");
  EXPECT_TRUE(popup->model().selection().isEmpty());
  frame.press("DelaySendLine_" + dumplings);
  frame.press("DelaySendChoice_CustomMinutes");
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::NumberInputPopup*>(frame.nav->top()->widget()) != nullptr; }));
  QWidget* entry = frame.nav->top()->widget();
  for (QChar c : QString("500")) tap(entry, QString("NumberInputButton_") + c);
  tap(entry, "NumberInputConfirmButton");
  // Two entries: the preset on the rolls and the typed minutes on the dumplings, which arrive only
  // once the number entry is confirmed.
  ASSERT_TRUE(waitFor([&] { return popup->model().dirtyEntries().size() == 2; }));
  settle(50);
  screenshot(&frame.window, "dine_in_delay_send_popup");
  frame.press("DelaySendConfirm");
  ASSERT_TRUE(frame.closed());
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/details/delay-send"));
  // A request having been seen does not mean its result is stored yet; both send times must exist
  // before they are dereferenced below.
  ASSERT_TRUE(waitFor([&] { return minutesToSend(1001) && minutesToSend(1004); })) << atTheStore(orderId).dump();
  EXPECT_EQ(*minutesToSend(1001), 10);
  EXPECT_EQ(*minutesToSend(1004), 180) << "500 typed minutes are held to 180";
  EXPECT_EQ(minutesToSend(1101), std::nullopt) << "the line left alone " << soda.toStdString();
  // A delay sets only the send time here; the status stays "new", unlike Hold.
  for (const qint64 item : {1001, 1004, 1101}) EXPECT_EQ(storedLine(item)["sendStatus"], "new") << item;
}

// Hold on a line keeps it from the kitchen at the store; Confirm without a change leaves the
// store's order as it was.
TEST_F(DelaySendPopupTest, HoldIsKeptAndConfirmWithoutChangesChangesNothing) {
  {
    DialogFrame frame;
    frame.open(new DineInPageDelaySendPopup);
    frame.press("DelaySendLine_" + lineOf.value(1004));
    frame.press("DelaySendChoice_Hold");
    frame.press("DelaySendConfirm");
    ASSERT_TRUE(frame.closed());
    ASSERT_TRUE(waitFor([&] { return storedLine(1004)["sendStatus"] == "hold"; })) << atTheStore(orderId).dump();
    EXPECT_EQ(storedLine(1001)["sendStatus"], "new");
  }
  // The second popup has to start from the order with its held line, not from the one loaded at
  // set-up.
  TakingOrder::read()->updateState(Order::fromJson(atTheStore(orderId)));
  const Json before = atTheStore(orderId);
  // Without this the first popup's post would already satisfy the wait further down.
  local->faults().clearRequests();
  DialogFrame frame;
  frame.open(new DineInPageDelaySendPopup);
  frame.press("DelaySendConfirm");
  ASSERT_TRUE(frame.closed());
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/details/delay-send"));
  // No change can't be waited for, so a wrong one gets a moment to show before the comparison.
  settle(100);
  EXPECT_EQ(atTheStore(orderId)["seatList"], before["seatList"]);
}
