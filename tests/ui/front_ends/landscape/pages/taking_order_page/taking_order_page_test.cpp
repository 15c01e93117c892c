// The taking-order page from the home page to the kitchen: orders made, sent, held, paid and
// released, the header, the seat column and the bottom bar.
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page_test_support.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
// A newcomer's order in demo mode, all by taps: "To Go" on the home page makes a local order, items go
// on it, a line is deleted, and the send prints the kitchen ticket
// before the lines count as sent. The store server hears nothing of it.
TEST_F(TakingOrderPageTest, ADemoOrderGoesFromTheHomePageToTheKitchenByTaps) {
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer);
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  open();
  ASSERT_TRUE(waitFor([&] { return mainPage() && mainPage()->frame(); }, 5000));
  server->clearRequests();

  press(mainPage(), "homeButton_togo");
  enterPasscode("1234");
  ASSERT_TRUE(waitFor([&] { return page() != nullptr; }, 5000))
      << pageNames().join(", ").toStdString() << " / " << (topDialog() ? topDialog()->name().toStdString() : "")
      << " / " << failedAlerts().join(", ").toStdString();
  ASSERT_TRUE(onScreen());
  EXPECT_EQ(onScreen()->orderType, "to go") << "a demo order of the button's type";
  pump();

  for (const char* item : {"ItemButton_1001", "ItemButton_1003", "ItemButton_1006"}) {
    ItemButton* button = page()->findChild<ItemButton*>(item);
    ASSERT_NE(button, nullptr) << item;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    pump();
  }
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 3; }));
  // The newest line is the one selected; deleting it leaves the first two.
  ASSERT_EQ(selection().size(), 1);
  const QString newest = onScreen()->detailList().last()->id.value_or("");
  EXPECT_EQ(selection().first()->rowId, newest);
  press(page(), "lineAction_delete");
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 2; }));
  tapRow(onScreen()->detailList().first()->id.value_or(""));
  screenshot(window.get(), "taking_order_page_demo_order");

  pressSend();
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 5000));
  EXPECT_EQ(byName<QLabel>(dialogOf<OrderNumberDialog>(), "OrderNumberDialogNumber")->text(), "Demo #1");
  pump();
  screenshot(window.get(), "taking_order_page_demo_sent");
  {
    // The title band lies under the whole title, its lower half too.
    OrderNumberDialog* numberDialog = dialogOf<OrderNumberDialog>();
    const QRect title = byName<QLabel>(numberDialog, "OrderNumberDialogTitle")->geometry();
    const QImage face = numberDialog->grab().toImage();
    for (const int y : {title.top() + 2, title.center().y(), title.bottom() - 2}) {
      EXPECT_EQ(face.pixel(3, y), ThemeScope::current().primaryColor) << "row " << y;
    }
  }
  ASSERT_TRUE(kitchen.waitForClosed(1));
  const QString cook = ticketText(kitchen);
  EXPECT_TRUE(cook.contains("Spring Rolls")) << cook.toStdString();
  EXPECT_TRUE(cook.contains("Scallion Pancake")) << cook.toStdString();
  EXPECT_FALSE(cook.contains("Edamame")) << "the deleted line is not cooked";
  for (const OrderDetail::Ptr& line : onScreen()->detailList()) EXPECT_EQ(line->sendStatus.value_or(""), "sent");
  // The number dialog closes by itself after 1.5 s.
  advance(TakingOrderPage::kNumberDialogMs + 100);
  EXPECT_EQ(dialogOf<OrderNumberDialog>(), nullptr);
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/taking-order") << "demo sends stay on the order";
  QStringList orderRequests;
  for (const FakeRequest& r : server->requests())
    if (r.path.startsWith("/api/order") || r.path.startsWith("/v2/") || r.path.startsWith("/v3/"))
      orderRequests.append(QString::fromLatin1(r.method) + " " + r.path);
  EXPECT_TRUE(orderRequests.isEmpty()) << "demo orders stay on the terminal: " << orderRequests.join(", ").toStdString();
}

// Every home button that starts an order starts a local one of its type in demo mode.
TEST_F(TakingOrderPageTest, InDemoModeEveryOrderStartMakesALocalOrderOfItsType) {
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  open();
  ASSERT_TRUE(waitFor([&] { return mainPage() && mainPage()->frame(); }, 5000));
  signIn(staffWithPin("1234"));
  const struct {
    const char* button;
    const char* type;
  } rows[] = {{"homeButton_stay", "stay"}, {"homeButton_startOrder", "sale"}, {"homeButton_togo", "to go"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    LandscapePosRouter::replaceAllWithMain(nav());
    ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }));
    pump();
    TakingOrder::read()->updateState(nullptr, true);
    press(mainPage(), row.button);
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }, 5000));
    ASSERT_TRUE(onScreen());
    EXPECT_EQ(onScreen()->orderType, row.type);
    EXPECT_TRUE(failedAlerts().isEmpty()) << failedAlerts().join(", ").toStdString();
  }
  EXPECT_TRUE(server->requests().isEmpty());
}

// Three quick taps on "Stay" while the store server is still creating the first order create
// one order.
TEST_F(TakingOrderPageStoreTest, QuickTapsOnAHomeButtonCreateOneOrder) {
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  local->faults().clearRequests();
  local->faults().delayNext("POST", "/api/order", 300);
  for (int i = 0; i < 3; ++i) {
    press(mainPage(), "homeButton_stay");
    advance(40, 10);
  }
  ASSERT_TRUE(waitFor([&] { return page() != nullptr; }, 5000));
  settle(400);
  EXPECT_EQ(local->requests("POST", "/api/order").size(), 1);
  EXPECT_EQ(local->faults().pending(), 0) << "the store was slow";
  const QString first = local->lockedOrderId(kDevice);
  ASSERT_FALSE(first.isEmpty());
  EXPECT_EQ(onScreen()->id, first);
  EXPECT_EQ(onScreen()->orderType, "stay");
  // Once it is answered, the next press starts an order again.
  LandscapePosRouter::replaceAllWithMain(nav());
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }));
  pump();
  press(mainPage(), "homeButton_stay");
  ASSERT_TRUE(local->waitForRequests("POST", "/api/order", 2));
  EXPECT_TRUE(waitFor([&] { return !local->lockedOrderId(kDevice).isEmpty() && local->lockedOrderId(kDevice) != first; }));
}

// The road against the store server: an item on the chosen seat, then the send with its order
// check, the tickets at the printers before the kitchen send, the number dialog of a "to go"
// order and, with "New Order", a new "to go" order on the same page.
TEST_F(TakingOrderPageStoreTest, AnOrderOnTheStoreServerGoesToTheKitchenWithItsTickets) {
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer);
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  // Spring Rolls on the shared seat and Edamame on seat 1: the order has two seats.
  Json shown = orderAtTheStore({1001});
  const store_server_test::Answer second = local->call(
      "POST", "/v3/details", Json{{"itemId", 1006}, {"quantity", 1}, {"seat", 1}, {"menuId", 1}, {"staff", "Manager"}}, kDevice);
  ASSERT_EQ(second.status, 200) << second.text().toStdString();
  shown = second.json();
  ASSERT_EQ(shown["seatList"].size(), 2);
  local->faults().clearRequests();
  openStoreOrder(shown);

  // Two seats: the seat column shows seat 1; choosing it sends the next item there.
  OrderSeatPanel* seats = page()->findChild<OrderSeatPanel*>("OrderSeatPanel");
  ASSERT_NE(seats, nullptr);
  EXPECT_TRUE(seats->isVisible());
  press(page(), "OrderSeatPanelSeat_1");
  EXPECT_EQ(SeatNumber::read()->state(), 1);
  press(page(), "ItemButton_1003");
  ASSERT_TRUE(local->waitForRequests("POST", "/v3/details"));
  ASSERT_TRUE(waitFor([] { return onScreen()->detailList().size() == 3; }));
  const Json body = Json::parse(local->last("POST", "/v3/details")->body.toStdString());
  EXPECT_EQ(body["itemId"], 1003) << body.dump();
  EXPECT_EQ(body["seat"], 1);
  EXPECT_EQ(body["quantity"], 1);
  EXPECT_EQ(stored(shown)["seatList"][1]["detailsList"].size(), 2) << "the store put it on seat 1";
  pump();
  screenshot(window.get(), "taking_order_page_store_order");

  local->faults().clearRequests();
  pressSend();
  ASSERT_TRUE(waitFor([&] { return dialogOf<OrderNumberDialog>() != nullptr; }, 5000));
  EXPECT_EQ(byName<QLabel>(dialogOf<OrderNumberDialog>(), "OrderNumberDialogNumber")->text(),
            QString::fromStdString(stored(shown)["orderNumber"].get<std::string>()));
  EXPECT_EQ(local->requests("GET", "/api/order/is-valid").size(), 1);
  EXPECT_EQ(local->requests("POST", "/v2/details/send/new").size(), 1);
  const Json storedOrder = stored(shown);
  for (const Json& seat : storedOrder["seatList"])
    for (const Json& line : seat["detailsList"]) EXPECT_EQ(line["sendStatus"], "sent");
  ASSERT_TRUE(kitchen.waitForClosed(1));
  const QString cook = ticketText(kitchen);
  EXPECT_TRUE(cook.contains("Scallion Pancake")) << cook.toStdString();
  advance(TakingOrderPage::kNumberDialogMs + 100);
  ASSERT_TRUE(local->waitForRequests("POST", "/api/order"));
  EXPECT_EQ(local->last("POST", "/api/order")->queryValue("order_type"), "to go");
  ASSERT_TRUE(waitFor([&] { return onScreen() && onScreen()->id != idOf(shown) && onScreen()->id == local->lockedOrderId(kDevice); }));
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/taking-order") << "the new order stays on the page";
  EXPECT_EQ(SeatNumber::read()->state(), 0);

  // Nothing goes on the new order: going home voids it at the store, so no empty order stays
  // open there; the order sent before stays as it was.
  const QString fresh = onScreen()->id;
  LandscapePosRouter::replaceAllWithMain(nav());
  // The page goes with the next turn of the program's event loop, which the test stands in for.
  ASSERT_TRUE(waitFor([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const std::optional<Json> left = local->order(fresh);
    return left && left->value("orderStatus", std::string()) == "void";
  }, 10000)) << "the empty order is voided";
  EXPECT_TRUE(waitFor([&] { return local->lockedOrderId(kDevice).isEmpty(); }));
  EXPECT_EQ(stored(shown)["orderStatus"], "open");
}

// An order made by a home button that got a line is left open at the store, released.
TEST_F(TakingOrderPageStoreTest, AnOrderMadeHereWithALineIsReleasedNotVoided) {
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  press(mainPage(), "homeButton_stay");
  ASSERT_TRUE(waitFor([&] { return page() != nullptr && onScreen() != nullptr; }, 5000));
  const QString made = onScreen()->id;
  ASSERT_EQ(local->lockedOrderId(kDevice), made);
  press(page(), "ItemButton_1003");
  ASSERT_TRUE(waitFor([] { return onScreen() && onScreen()->detailList().size() == 1; }));
  LandscapePosRouter::replaceAllWithMain(nav());
  ASSERT_TRUE(waitFor([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return local->lockedOrderId(kDevice).isEmpty();
  }, 10000));
  settle(200);
  EXPECT_EQ(local->order(made)->value("orderStatus", std::string()), "open");
  EXPECT_TRUE(local->requests("POST", "/api/order/void").isEmpty());
}

// A larger window (the scale and the screen size change together, as on a real resize): the page
// stays with its order and lays out anew by the screen-size rules (the bottom bar takes its share
// of the taller screen); a new language looks its texts up anew on the same page.
TEST_F(TakingOrderPageStoreTest, ALargerWindowAndANewLanguageRedrawTheSamePage) {
  ASSERT_TRUE(openHomeAtTheStore());
  signIn(staffWithPin("1234"));
  const Json order = orderAtTheStore({1001});
  openStoreOrder(order);
  QPointer<TakingOrderPage> shown = page();
  auto* bar = shown->findChild<QWidget*>("TakingOrderPageBottomLeft");
  ASSERT_NE(bar, nullptr);
  const int barHeight = bar->height();
  const QSize startSize = window->size();

  window->resize(1920, 1080);
  ScreenUtil::setScreenSize({1920, 1080});
  settle(50);
  ASSERT_EQ(page(), shown.data()) << "the same page, with its order";
  EXPECT_EQ(onScreen()->id, idOf(order));
  EXPECT_GT(bar->height(), barHeight) << "the bar of a taller screen";
  screenshot(window.get(), "taking_order_page_1920");

  const auto sendText = [&] {
    QStringList out;
    if (auto* send = shown->findChild<QWidget*>("TakingOrderPageSendButton")) {
      if (auto* own = qobject_cast<QAbstractButton*>(send)) out << own->text();
      for (QLabel* label : send->findChildren<QLabel*>()) out << label->text();
    }
    return out.join(' ');
  };
  const QString english = sendText();
  ASSERT_FALSE(english.trimmed().isEmpty());
  Translations::instance().setLocale("zh-Hans");
  settle(50);
  EXPECT_NE(sendText(), english);
  Translations::instance().setLocale("en_US");
  window->resize(startSize);
  ScreenUtil::setScreenSize(QSizeF(startSize));
  settle(50);
}
