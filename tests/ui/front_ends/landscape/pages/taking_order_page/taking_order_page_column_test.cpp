// The taking-order page's column on the local store server: a line's note and price edited, and a
// transfer onto another table's order in one call.
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page_panels_test_support.h"
#include "ui/front_ends/landscape/landscape_store_test_support.h"

namespace {

class TakingOrderColumnTest : public OnLocalStore<TakingOrderPanelsTest> {
 protected:
  // Home, "To Go" with the manager's passcode, and `items` tapped on order entry: the order the
  // store made for this terminal, with a line for each.
  void takeToGo(const QList<qint64>& items) {
    ASSERT_TRUE(openHome());
    press(mainPage(), "homeButton_togo");
    enterPasscode("1234");
    ASSERT_TRUE(waitFor([&] { return page() != nullptr && onScreen() != nullptr; }, 8000)) << failedAlerts().join(", ").toStdString();
    pump();
    for (const qint64 item : items) {
      const qsizetype before = onScreen()->detailList().size();
      ItemButton* button = page()->findChild<ItemButton*>(QStringLiteral("ItemButton_%1").arg(item));
      ASSERT_NE(button, nullptr) << item;
      QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
      ASSERT_TRUE(waitFor([&] { return onScreen()->detailList().size() == before + 1; }, 8000)) << item;
    }
    pump();
  }
  // A dine-in order at `table` for `guests` made at the store by `device`, with a line of each of
  // `items`; released again unless it is this terminal's. The store's answer.
  Json dineInAt(const QString& device, const QString& table, int guests, const QList<qint64>& items) {
    store_server_test::Answer made = call(
        "POST", QStringLiteral("/api/order?order_type=dinein&staff=Manager&guests=%1&table_name=%2").arg(guests).arg(table), Json(), device);
    EXPECT_EQ(made.status, 200) << made.text().toStdString();
    Json order = made.json();
    for (const qint64 item : items) {
      const store_server_test::Answer line =
          call("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", 1}, {"menuId", 1}, {"staff", "Manager"}}, device);
      EXPECT_EQ(line.status, 200) << line.text().toStdString();
      order = line.json();
    }
    if (device != kDevice) {
      EXPECT_EQ(call("GET", "/api/order/unlock", Json(), device).status, 200);
    }
    return order;
  }
  static QString idOf(const Json& order) { return QString::fromStdString(order["id"].get<std::string>()); }
  // The ids of the store's lines of `order` (item id → line id).
  QHash<qint64, QString> linesOf(const QString& order) const {
    QHash<qint64, QString> out;
    for (const Json& seat : atTheStore(order).value("seatList", Json::array()))
      for (const Json& line : seat["detailsList"]) out.insert(line["menuItemID"].get<qint64>(), QString::fromStdString(line["id"].get<std::string>()));
    return out;
  }
  Json storedLine(const QString& order, const QString& lineId) const {
    for (const Json& seat : atTheStore(order).value("seatList", Json::array()))
      for (const Json& line : seat["detailsList"])
        if (line["id"] == lineId.toStdString()) return line;
    return Json::object();
  }
};

// The note and price buttons of the column open their dialogs, and the store keeps the new note
// and price on the chosen line only.
TEST_F(TakingOrderColumnTest, TheColumnEditsALinesNoteAndPrice) {
  takeToGo({1001, 1003});
  const QString orderId = onScreen()->id;
  ASSERT_EQ(local->lockedOrderId(kDevice), orderId);
  const QHash<qint64, QString> lines = linesOf(orderId);
  ASSERT_EQ(lines.size(), 2);
  const QString rolls = lines.value(1001), other = lines.value(1003);
  tapRow(rolls);
  pressAction("note");
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomItemView>() != nullptr; }));
  auto* note = dialogOf<CustomItemView>();
  screenshot(window.get(), "taking_order_page_line_note");
  QTest::keyClicks(note->nameField(), "extra crispy");
  tap(note, "CustomItemConfirmButton");
  ASSERT_TRUE(waitFor([&] { return storedLine(orderId, rolls).value("note", Json("")) == "extra crispy"; }, 8000))
      << storedLine(orderId, rolls).dump();
  EXPECT_NE(storedLine(orderId, other).value("note", Json("")), "extra crispy");
  ASSERT_TRUE(waitFor([&] { return dialogOf<CustomItemView>() == nullptr; }));

  // The manager may change a price only upward from the 6.95 the store asks: 6.00 is refused at
  // the pad and nothing is sent; 8.00 is kept at the store on that line only.
  const auto enterPrice = [&](const std::string& digits) {
    pressAction("priceOverride");
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "enterNewPrice"; }));
    QWidget* pad = topDialog()->widget();
    for (const char c : digits) tap(pad, QStringLiteral("NumberInputButton_") + QChar(c));
    tap(pad, "NumberInputConfirmButton");
  };
  enterPrice("600");
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n("supervisorContext")); })) << failedAlerts().join(", ").toStdString();
  settle(300);
  EXPECT_TRUE(local->requests("PATCH", "/v2/order/update/prices").isEmpty()) << "a lower price is not sent";
  EXPECT_FALSE(storedLine(orderId, rolls).value("priceOverride", Json()).is_number());
  closeAlerts();
  ASSERT_TRUE(waitFor([&] { return !topDialog(); }));
  enterPrice("800");
  ASSERT_TRUE(waitFor([&] {
    const Json line = storedLine(orderId, rolls);
    return line.value("priceOverride", Json()).is_number() && line["priceOverride"].get<double>() == 8.0;
  }, 8000)) << storedLine(orderId, rolls).dump();
  EXPECT_FALSE(storedLine(orderId, other).value("priceOverride", Json()).is_number()) << storedLine(orderId, other).dump();
}

// Transfer from the column: the other table's order of the floor (never the one on screen), a
// line moved onto it in one call. A move the store refuses is said, leaves the dialog open and
// moves nothing; the next goes through, and the store holds the line on the other order.
TEST_F(TakingOrderColumnTest, TransferFromTheColumnMovesALineInOneCall) {
  const Json theirs = dineInAt(QStringLiteral("pos-2"), QStringLiteral("T6"), 2, {1006});
  const Json mine = dineInAt(kDevice, QStringLiteral("T5"), 2, {1001, 1003});
  const QString mineId = idOf(mine), theirsId = idOf(theirs);
  const QHash<qint64, QString> lines = linesOf(mineId);
  ASSERT_EQ(lines.size(), 2);
  ASSERT_TRUE(openHome());
  ASSERT_EQ(local->lockedOrderId(kDevice), mineId);
  putOrderOnScreen(mine);
  nav()->pushRoute(LandscapePosRouter::byPath("/taking-order"));
  ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
  pump();

  // Nobody is signed in on this order yet: the move asks for the passcode of one who may.
  pressAction("transferItem");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] {
    auto* d = dialogOf<TransferItemDialog>();
    return d && !d->isLoading();
  }, 8000));
  auto* first = dialogOf<TransferItemDialog>();
  ASSERT_EQ(first->rows().size(), 1);
  EXPECT_EQ(first->rows()[0].orderId, theirsId);
  screenshot(window.get(), "taking_order_page_transfer");
  tap(first, "transferOrderRow_" + theirsId);
  pump();
  tap(first, "TransferItemDialogTransfer");
  ASSERT_TRUE(waitFor([&] {
    auto* d = dialogOf<_SelectTransferItems>();
    return d && !d->isLoading();
  }, 8000));
  auto* second = dialogOf<_SelectTransferItems>();
  const QString moved = lines.value(1003), kept = lines.value(1001);
  for (const QString& key : {"transferCurrentLine_" + moved, QStringLiteral("transferMoveButton")}) {
    tap(second, key);
    pump();
  }
  const auto shows = [](const QString& lineId) {
    const Order::Ptr shown = TakingOrder::read()->state();
    return shown && QString::fromStdString(shown->toJson().dump()).contains(QString("\"%1\"").arg(lineId));
  };
  local->faults().refuseNext("POST", "/v2/order/transfer-items", 409, QStringLiteral("The order changed meanwhile"));
  local->faults().clearRequests();
  tap(second, "transferCompleteButton");
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/order/transfer-items"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<StatusAlertView>() != nullptr; }));
  EXPECT_EQ(dialogOf<StatusAlertView>()->message(), "The items were not moved. Try again.");
  EXPECT_TRUE(linesOf(mineId).contains(1003)) << "nothing moved";
  EXPECT_FALSE(linesOf(theirsId).contains(1003));
  EXPECT_TRUE(local->requests("GET", "/api/order/" + mineId).isEmpty()) << "nothing is read again";
  nav()->pop();
  pump();
  ASSERT_EQ(dialogOf<_SelectTransferItems>(), second) << "the dialog stays open under the alert";

  ASSERT_TRUE(shows(moved));
  tap(second, "transferCompleteButton");
  ASSERT_TRUE(waitFor([&] { return linesOf(theirsId).contains(1003); }, 8000)) << atTheStore(theirsId).dump();
  EXPECT_EQ(linesOf(theirsId).size(), 2);
  EXPECT_EQ(linesOf(mineId).keys(), QList<qint64>{1001});
  ASSERT_TRUE(waitFor([&] { return !shows(moved); }, 8000)) << "the moved line leaves the screen";
  EXPECT_TRUE(shows(kept));
  EXPECT_TRUE(waitFor([&] { return dialogOf<_SelectTransferItems>() == nullptr; }));
}

}  // namespace
