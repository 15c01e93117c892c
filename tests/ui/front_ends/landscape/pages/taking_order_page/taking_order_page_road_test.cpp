// Demo orders taken by taps from the home page to the kitchen tickets and to the priced lines.
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page_test_support.h"
// A demo order taken by taps from the home page to the kitchen: a seat added, items on it, one
// deleted, another added on the shared seat, and the send printing both the runner and the
// packer tickets at fake printers. The store server hears nothing of it.
class DemoOrderRoadTest : public TakingOrderPageTest {
 protected:
  void tapItem(const char* key) {
    ItemButton* button = page()->findChild<ItemButton*>(key);
    ASSERT_NE(button, nullptr) << key;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    pump();
  }
  // The seat the line of that menu item sits on, -1 when it is not on the order.
  static qint64 seatOfItem(qint64 menuItemId) {
    for (const OrderSeat::Ptr& s : onScreen()->seatList)
      for (const OrderDetail::Ptr& l : s->detailsList)
        if (l->menuItemID == menuItemId) return s->seat;
    return -1;
  }
  static QString lineIdOf(qint64 menuItemId) {
    for (const OrderDetail::Ptr& l : onScreen()->detailList())
      if (l->menuItemID == menuItemId) return l->id.value_or("");
    return {};
  }
};

TEST_F(DemoOrderRoadTest, AStayOrderWithSeatsReachesTheRunnerAndThePacker) {
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer);
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  open();
  ASSERT_TRUE(waitFor([&] { return mainPage() && mainPage()->frame(); }, 5000));
  server->clearRequests();

  press(mainPage(), "homeButton_stay");
  if (dialogOf<PosStaffPasscode>()) enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] { return page() != nullptr; }, 5000)) << pageNames().join(", ").toStdString();
  ASSERT_TRUE(onScreen());
  EXPECT_EQ(onScreen()->orderType, "stay");
  pump();

  // A seat is added and chosen; the items go on it.
  press(page(), "OrderSeatPanelAdd");
  ASSERT_TRUE(waitFor([] { return onScreen()->seatList.size() == 2; }));
  EXPECT_EQ(SeatNumber::read()->state(), 1);
  for (const char* item : {"ItemButton_1001", "ItemButton_1003", "ItemButton_1006"}) tapItem(item);
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 3; }));
  for (qint64 item : {1001, 1003, 1006}) EXPECT_EQ(seatOfItem(item), 1) << item;

  // The newest line goes; the cashier changes to the shared seat and adds one more there.
  press(page(), "lineAction_delete");
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 2; }));
  EXPECT_EQ(seatOfItem(1006), -1);
  press(page(), "OrderSeatPanelShared");
  EXPECT_EQ(SeatNumber::read()->state(), 0);
  tapItem("ItemButton_1002");
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 3; }));
  EXPECT_EQ(seatOfItem(1002), 0);
  // The line just added is the one selected, though it was added on the same clock tick as the others
  // and the shared seat's lines come first in seat order.
  ASSERT_EQ(SelectedOrderItems::read()->state().size(), 1);
  EXPECT_EQ(SelectedOrderItems::read()->state().first()->rowId, lineIdOf(1002));
  EXPECT_EQ(seatOfItem(1001), 1) << "the lines already taken stay on their seat";
  EXPECT_EQ(seatOfItem(1003), 1);
  EXPECT_NEAR(onScreen()->totalAmount, onScreen()->subtotalAmount + onScreen()->totalTaxAmount, 1e-9);
  screenshot(window.get(), "demo_order_road_seats");

  press(page(), "TakingOrderPageSendButton");
  advance(TakingOrderPage::kSendDebounceMs + 10, 10);
  ASSERT_TRUE(kitchen.waitForClosed(1));
  ASSERT_TRUE(packer.waitForClosed(1)) << "the packing station gets its ticket too";
  for (const FakePrinter* printer : {&kitchen, &packer}) {
    const QString text = ticketText(*printer);
    EXPECT_TRUE(text.contains("Spring Rolls")) << text.toStdString();
    EXPECT_TRUE(text.contains("Scallion Pancake")) << text.toStdString();
    EXPECT_TRUE(text.contains("Pork Potstickers")) << text.toStdString();
    EXPECT_FALSE(text.contains("Edamame")) << "the deleted line is on no ticket";
  }
  ASSERT_TRUE(waitFor([] {
    for (const OrderDetail::Ptr& line : onScreen()->detailList())
      if (line->sendStatus.value_or("") != "sent") return false;
    return true;
  }));
  QStringList orderRequests;
  for (const FakeRequest& r : server->requests())
    if (r.path.startsWith("/api/order") || r.path.startsWith("/v2/") || r.path.startsWith("/v3/"))
      orderRequests.append(QString::fromLatin1(r.method) + " " + r.path);
  EXPECT_TRUE(orderRequests.isEmpty()) << orderRequests.join(", ").toStdString();
}
