#include "providers/udp_event_provider/udp_event_manager_test_support.h"

// ---------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------

TEST_F(UdpEventManagerTest, EachUpdateTypeReachesItsHandlers) {
  listenEverywhere();
  struct Row {
    const char* name;
    QString frame;
    QList<QString> calls;
    bool bellRings;
    bool qrPlays;
  };
  const QList<Row> rows{
      {"ORDER for this terminal", fx::kOrderOpen, {"update-order:open"}, false, false},
      {"ORDER for another terminal", fx::kOrderOtherTarget, {}, false, false},
      {"ORDER without payload", fx::kOrderNoPayload, {}, false, false},
      {"ORDER of another company", fx::kOrderOtherCompany, {}, false, false},
      {"ORDER_SAVED", fx::kOrderSaved, {"order-saved:o-77"}, false, false},
      {"MENUITEM", fx::kMenuItem, {"menu-item:42"}, false, false},
      {"MENUITEM that is not an object", fx::kMenuItemNotObject, {}, false, false},
      {"ONLINE_ORDER", fx::kOnlineOrder, {"notification", "online-order"}, true, false},
      {"ONLINE_ORDER of another company", fx::kOnlineOrderOtherCompany, {}, false, false},
      {"QR_ORDER", fx::kQrOrder, {"notification"}, false, true},
      {"CUSTOM without Beep", fx::kCustomBeepAbsent, {"notification"}, false, true},
      {"CUSTOM with Beep false", fx::kCustomBeepFalse, {"notification"}, false, false},
      {"CUSTOM with Beep true", fx::kCustomBeepTrue, {"notification"}, false, true},
      {"NOTIFICATION_READ_UPDATE", fx::kNotificationRead, {"notification"}, false, false},
      {"ORIGIN_ORDER_UPDATE", fx::kOriginOrderUpdate, {"online-order"}, false, false},
      {"BARPLAN", fx::kBarPlan, {"bar-plan"}, false, false},
      {"REMOVED_FROM_ORDER for this terminal", fx::kRemovedFromOrder, {"return-home"}, false, false},
      {"REMOVED_FROM_ORDER for another", fx::kRemovedFromOtherOrder, {}, false, false},
      {"REQUEST_TO_CANCEL_CURRENT_PAYMENT", fx::kCancelPayment, {"secondary:REQUEST_TO_CANCEL_CURRENT_PAYMENT"},
       false, false},
      {"REQUEST_TO_REFETCH_ORDER", fx::kRefetchOrder, {"secondary:REQUEST_TO_REFETCH_ORDER"}, false, false},
      {"REQUEST_TO_REFETCH_ORDER for another", fx::kRefetchOtherOrder, {}, false, false},
      {"POS_RELOAD", fx::kPosReload, {"reload"}, false, false},
      {"an unknown type", fx::kUnknownType, {}, false, false},
      {"a type in other case", fx::kLowerCaseType, {}, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    calls.clear();
    bell->plays.clear();
    qr->plays.clear();
    UdpEventManager::handleFrame(row.frame);
    EXPECT_EQ(calls, row.calls);
    EXPECT_EQ(!bell->plays.isEmpty(), row.bellRings);
    EXPECT_EQ(!qr->plays.isEmpty(), row.qrPlays);
    clock.advance(10 * 60 * 1000);  // let every sound run out before the next row
  }
}

TEST_F(UdpEventManagerTest, FloorPlanHandlersRun200msAfterTheEventAndBarPlanAtOnce) {
  listenEverywhere();
  UdpEventManager::handleFrame(fx::kFloorPlan);
  UdpEventManager::handleFrame(fx::kBarPlan);
  EXPECT_EQ(calls, QList<QString>{"bar-plan"});
  clock.advance(199);
  EXPECT_EQ(calls, QList<QString>{"bar-plan"});
  clock.advance(1);
  EXPECT_EQ(calls, (QList<QString>{"bar-plan", "floor-plan"}));
}

TEST_F(UdpEventManagerTest, AFloorPlanHandlerRemovedBeforeItsDelayIsNotCalled) {
  int called = 0;
  const EventHandlerToken token = UdpEventManager::AddUpdateFloorPlanEventHandler([&] { ++called; });
  UdpEventManager::handleFrame(fx::kFloorPlan);
  UdpEventManager::RemoveUpdateFloorPlanEventHandler(token);
  clock.advance(500);
  EXPECT_EQ(called, 0);
}

TEST_F(UdpEventManagerTest, HandlersAddedOrRemovedDuringADispatchWaitForTheNextEvent) {
  QList<QString> seen;
  EventHandlerToken second;
  EventHandlerToken self;
  bool addedLate = false;
  UdpEventManager::AddUpdateOrderEventHandler([&](const QString&) {
    seen.append("first");
    UdpEventManager::RemoveUpdateOrderEventHandler(second);  // later in the list: not called now
    if (!addedLate) {
      addedLate = true;
      UdpEventManager::AddUpdateOrderEventHandler([&](const QString&) { seen.append("late"); });
    }
  });
  second = UdpEventManager::AddUpdateOrderEventHandler([&](const QString&) { seen.append("second"); });
  self = UdpEventManager::AddUpdateOrderEventHandler([&](const QString&) {
    seen.append("self");
    UdpEventManager::RemoveUpdateOrderEventHandler(self);
  });
  UdpEventManager::handleFrame(fx::kOrderOpen);
  EXPECT_EQ(seen, (QList<QString>{"first", "self"}));

  seen.clear();
  UdpEventManager::handleFrame(fx::kOrderOpen);
  EXPECT_EQ(seen, (QList<QString>{"first", "late"}));
}

TEST_F(UdpEventManagerTest, TheSameCallbackTwiceRunsTwiceAndEachTokenRemovesOne) {
  int called = 0;
  const auto handler = [&] { ++called; };
  const EventHandlerToken a = UdpEventManager::addReloadDataEventHandler(handler);
  const EventHandlerToken b = UdpEventManager::addReloadDataEventHandler(handler);
  EXPECT_NE(a, b);
  UdpEventManager::handleFrame(fx::kPosReload);
  EXPECT_EQ(called, 2);
  UdpEventManager::removeReloadDataEventHandler(a);
  UdpEventManager::removeReloadDataEventHandler(a);                  // already gone: nothing
  UdpEventManager::RemoveReturnHomeEventHandler(b);                  // another list: nothing
  UdpEventManager::removeReloadDataEventHandler(EventHandlerToken{});  // names nothing
  UdpEventManager::handleFrame(fx::kPosReload);
  EXPECT_EQ(called, 3);
}

TEST_F(UdpEventManagerTest, AFailingHandlerDoesNotStopTheOthers) {
  int called = 0;
  UdpEventManager::AddNotificationUpdateEventHandler([] { throw std::runtime_error("broken page"); });
  UdpEventManager::AddNotificationUpdateEventHandler([&] { ++called; });
  EXPECT_TRUE(UdpEventManager::handleFrame(fx::kNotificationRead));
  EXPECT_EQ(called, 1);
}

// ---------------------------------------------------------------------------
// Frames that cannot be read
// ---------------------------------------------------------------------------

TEST_F(UdpEventManagerTest, UnreadableFramesAreDroppedWithoutCallingAnyone) {
  listenEverywhere();
  struct Row {
    const char* name;
    QString frame;
  };
  const QList<Row> rows{
      {"not Base64", fx::kNotBase64},
      {"shorter than a block and its vector", fx::kTooShort},
      {"not a whole number of blocks", fx::kNotBlocks},
      {"enciphered under another key", fx::kWrongKey},
      {"not JSON", fx::kNotJson},
      {"a JSON array", fx::kJsonArray},
      {"no UpdateType", fx::kMissingUpdateType},
      {"Targets not a list", fx::kTargetsNotList},
      {"payload not Base64", fx::kPayloadNotBase64},
      {"payload not zlib", fx::kPayloadNotZlib},
      {"payload raw deflate", fx::kPayloadRawDeflate},
      {"payload truncated", fx::kPayloadTruncated},
      {"empty", QString()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(UdpEventManager::handleFrame(row.frame));
  }
  EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
  EXPECT_TRUE(UdpEventManager::handleFrame(fx::kOrderOpen));
  EXPECT_EQ(calls, QList<QString>{"update-order:open"});
}

TEST_F(UdpEventManagerTest, WithoutAValidKeyNothingIsDeciphered) {
  listenEverywhere();
  for (const QString& key : {QString(), QStringLiteral("AAEC"), fx::kKey.left(43) + "!"}) {
    SCOPED_TRACE(key.toStdString());
    StoreEventCipher::storeKey(key);
    EXPECT_FALSE(UdpEventManager::handleFrame(fx::kOrderOpen));
  }
  EXPECT_TRUE(calls.isEmpty());
  StoreEventCipher::storeKey(fx::kKey);
  EXPECT_TRUE(UdpEventManager::handleFrame(fx::kOrderOpen));
}

TEST_F(UdpEventManagerTest, DecodedEventCarriesTheInflatedPayloadAndTimestamp) {
  const auto decoded = UdpEventManager::decodeFrame(fx::kOrderSaved);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->message.updateType, "ORDER_SAVED");
  EXPECT_EQ(decoded->payload, "o-77");
  ASSERT_TRUE(decoded->message.timestamp);
  EXPECT_EQ(decoded->message.timestamp->toIso(), "2024-05-01T12:00:00.000Z");
  const auto menu = UdpEventManager::decodeFrame(fx::kMenuItem);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->payload, fx::kMenuItemJson);
}

// ---------------------------------------------------------------------------
// Sounds
// ---------------------------------------------------------------------------

TEST_F(UdpEventManagerTest, TheBellRingsThePlayCountOnceEachLength) {
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(60 * 1000);
  EXPECT_EQ(bell->plays, (QList<qint64>{0, 2000, 4000}));
  EXPECT_EQ(UdpEventManager::ooPlaysLeft(), 0);
}

TEST_F(UdpEventManagerTest, ASecondOnlineOrderDuringTheBellResetsTheCountWithoutASecondLoop) {
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(3000);  // the second play is under way
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(60 * 1000);
  // The play under way is the first of the new count.
  EXPECT_EQ(bell->plays, (QList<qint64>{0, 2000, 4000, 6000}));
}

TEST_F(UdpEventManagerTest, AnOnlineOrderAfterAStopDuringThePlayStartsNoSecondLoop) {
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(500);
  UdpEventManager::handleFrame(fx::kStopSound);  // the bell stops after this play
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(60 * 1000);
  // The one loop goes on with the new count, the play under way being its first.
  EXPECT_EQ(bell->plays, (QList<qint64>{0, 2000, 4000}));
}
