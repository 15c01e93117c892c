// The hand-held's order taking by taps: a plain item, an item with a variant and limited
// modifiers, the send with its kitchen tickets, a refused send and a double tap on send.
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page_test_support.h"

#include "ui/front_ends/handheld/dialogs/combo_modal/combo_modal.h"
#include "ui/front_ends/handheld/modal_openers.h"
#include "ui/shared_widgets/kit_test_support.h"

namespace {

// A server takes an order at table A1: a plain item from the first category, then a noodle soup
// with a smaller size, another noodle, three fried eggs and, after a refused done for a missing
// spice level, a spice level; then sends it. The store server gets the bodies a cook's tickets
// are made from, and the kitchen and packing printers print the lines.
TEST_F(HandheldTakingOrderTest, AServerTakesAnOrderWithOptionsToTheKitchen) {
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer);
  // A Sunmi hand-held: its kitchen copy prints on its built-in printer.
  ASSERT_TRUE(LocalStorage::setDeviceBrand(QStringLiteral("sunmi")));
  ASSERT_NE(openTakingOrder(), nullptr);
  ASSERT_FALSE(takingPage()->showsProgress());
  EXPECT_TRUE(menu()->hasMenuBar()) << "the demo store shows three menus";
  EXPECT_EQ(menu()->visibleCategories().size(), 11);
  EXPECT_EQ(menu()->categoryColumns(), 6);

  // 1. Edamame: no options, added at once.
  tapItem(1006);
  ASSERT_TRUE(server->waitForRequests("POST", "/v3/details"));
  ASSERT_TRUE(waitFor([] { return lineOf(1006) != nullptr; }));
  const Json added = server->last("POST", "/v3/details")->json();
  EXPECT_EQ(added["itemId"], 1006);
  EXPECT_EQ(added["menuId"], 1);
  EXPECT_EQ(added["quantity"], 1);
  EXPECT_TRUE(waitFor([&] { return toast() == "Added Edamame"; })) << toast().toStdString();
  EXPECT_EQ(takingPage()->bottom()->summary()->countText(), "1");
  EXPECT_EQ(modal(), nullptr);

  // 2. The noodle soup opens the options modal on its default body.
  tapIn(menu(), "TakingOrderPageMenuCategory_2");
  EXPECT_TRUE(SelectedOrderItems::read()->state().isEmpty()) << "a new category clears the selection";
  tapItem(1021);
  ASSERT_TRUE(waitFor([&] { return modal() != nullptr; }));
  pump();
  EXPECT_EQ(modal()->subtitle(), "Choose your options");
  EXPECT_EQ(modal()->doneCaption(), "Add to Order");
  ASSERT_TRUE(pendingBody());
  EXPECT_EQ(pendingBody()->variantId, 3002);
  EXPECT_DOUBLE_EQ(pendingBody()->basePrice.value_or(-1), 15.95);
  const double largeTotal = pendingBody()->total;

  tapIn(modal(), "VariantItem_3001");
  EXPECT_EQ(pendingBody()->variantId, 3001);
  EXPECT_DOUBLE_EQ(*pendingBody()->basePrice, 13.95);
  EXPECT_DOUBLE_EQ(pendingBody()->total, largeTotal - 2.0);

  tapIn(modal(), "ModifierItem_2013");  // rice noodles replace the default noodles
  tapIn(modal(), "ModifierItem_2022");  // a fried egg: the quantity editor opens on it
  EXPECT_TRUE(modal()->showQuantityEditor());
  ASSERT_NE(modal()->findChild<QWidget*>("TakingOrderPageOptionsModalRoom"), nullptr);
  tapIn(modal(), "TakingOrderPageOptionsModalPlus");
  tapIn(modal(), "TakingOrderPageOptionsModalPlus");
  tapIn(modal(), "TakingOrderPageOptionsModalPlus");  // the group's maximum is 3: nothing more
  tapIn(modal(), "ModifierItem_2021");                // nor another add-on
  const QList<OrderDetailReqBodyModifier> chosen = pendingBody()->modifierList;
  qint64 eggs = 0;
  for (const auto& e : chosen) {
    EXPECT_NE(e.modifierId, 2021) << "a full group takes no new modifier";
    EXPECT_NE(e.modifierId, 2011) << "the single choice was replaced";
    if (e.modifierId == 2022) eggs += e.quantity;
  }
  EXPECT_EQ(eggs, 3);
  EXPECT_DOUBLE_EQ(pendingBody()->modifierTotal, 5.0);
  EXPECT_DOUBLE_EQ(pendingBody()->total, 18.95);
  auto* totalText = modal()->findChild<QLabel*>("TakingOrderPageOptionsModalTotalAmount");
  ASSERT_NE(totalText, nullptr);
  EXPECT_TRUE(totalText->text().startsWith("+")) << totalText->text().toStdString();

  // The spice level is taken off: done refuses, marks the group and sends nothing.
  tapIn(modal(), "ModifierItem_2002");
  server->clearRequests();
  tapIn(modal(), "TakingOrderPageOptionsModalDoneButton");
  settle(100);
  pump();
  ASSERT_NE(modal(), nullptr) << "the modal stays open";
  const QList<bool> valid = modal()->groupValid();
  QList<bool> expected;
  for (const auto& link : modal()->groups()) expected.append(link->modifierGroupID != 201);
  EXPECT_EQ(valid, expected);
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty());
  screenshot(window.get(), "handheld_options_modal_refused");

  tapIn(modal(), "ModifierItem_2004");  // hot
  tapIn(modal(), "TakingOrderPageOptionsModalDoneButton");
  ASSERT_TRUE(server->waitForRequests("PUT", "/v2/details"));
  ASSERT_TRUE(waitFor([&] { return modal() == nullptr; }));
  const Json created = server->last("PUT", "/v2/details")->json();
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0]["menuItemID"], 1021);
  EXPECT_EQ(created[0]["menuID"], 1);
  EXPECT_EQ(created[0]["variantID"], 3001);
  EXPECT_EQ(created[0]["quantity"], 1);
  std::map<qint64, qint64> sent;
  for (const Json& m : created[0]["modifierList"]) sent[m["modifierId"].get<qint64>()] += m["quantity"].get<qint64>();
  EXPECT_EQ(sent, (std::map<qint64, qint64>{{2013, 1}, {2022, 3}, {2004, 1}}));
  EXPECT_EQ(created[0]["modifierList"].size(), 3u) << "the eggs go as one entry";
  ASSERT_TRUE(waitFor([] { return lineOf(1021) != nullptr; }));
  EXPECT_EQ(takingPage()->bottom()->summary()->countText(), "2");

  // The list opens and shows the lines as a cook reads them.
  click(takingPage()->bottom()->summary());
  EXPECT_TRUE(takingPage()->bottom()->isListOpen());
  settle(400);
  OrderDetailList* list = takingPage()->bottom()->list();
  list->rebuildNow();
  auto* soup = list->rowOf(lineOf(1021)->id.value_or(""));
  ASSERT_NE(soup, nullptr);
  const QStringList texts = soup->texts();
  ASSERT_GE(texts.size(), 4);
  EXPECT_EQ(texts[0], "Beef Noodle Soup (Small)");
  EXPECT_TRUE(texts.filter("Fried Egg").value(0).endsWith(" x3")) << texts.join(" | ").toStdString();
  screenshot(window.get(), "handheld_taking_order_page");

  // Send: the packing station prints both lines and the hand-held its kitchen copy (the
  // hand-held sends no runner ticket itself); then the sent dialog shows the number.
  tapIn(takingPage(), "TakingOrderPageSendButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new"));
  ASSERT_TRUE(packer.waitForClosed(1));
  // The hand-held's tickets are pictures: kept beside the screenshots for people to read.
  const QList<QImage> packed = decodeEscPos(packer.received()).images();
  ASSERT_EQ(packed.size(), 1);
  EXPECT_GT(packed[0].height(), 300);
  saveTicket(packed[0], "handheld_packer_ticket");
  ASSERT_TRUE(waitFor([&] { return device->printed.size() == 1; })) << "the kitchen copy on the hand-held";
  const QImage copy = QImage::fromData(QByteArray::fromBase64(device->printed[0].toLatin1()), "PNG");
  ASSERT_FALSE(copy.isNull());
  saveTicket(copy, "handheld_kitchen_copy");
  EXPECT_EQ(kitchen.connectionCount(), 0);
  ASSERT_TRUE(waitFor([&] { return nav()->findChild<QWidget*>("TakingOrderPageSentDialog") != nullptr; }));
  auto* number = nav()->findChild<QLabel*>("TakingOrderPageSentNumber");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text(), "17");
  screenshot(window.get(), "handheld_order_sent");
  // The dialog closes by itself after a second and the dine-in page follows.
  ASSERT_TRUE(waitFor([&] { return topPath() == "/dine-in"; }, 4000)) << topPath().toStdString();
  ASSERT_TRUE(onScreen());
  for (const OrderDetail::Ptr& line : onScreen()->detailList()) EXPECT_EQ(line->sendStatus, "sent");
}

// A send that the store server refuses is shown as refused: no sent dialog, no ticket, and the
// page stays on the order as it was.
TEST_F(HandheldTakingOrderTest, ARefusedSendPrintsNothingAndShowsNoSentDialog) {
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer);
  ASSERT_NE(openTakingOrder(), nullptr);
  tapItem(1006);
  ASSERT_TRUE(waitFor([] { return lineOf(1006) != nullptr; }));
  server->replyOnce("POST", "/v2/details/send/new", FakeReply::json({{"message", "The kitchen is closed"}}, 400));
  tapIn(takingPage(), "TakingOrderPageSendButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new"));
  ASSERT_TRUE(waitFor([&] { return !failedAlerts().isEmpty(); })) << "the refusal is shown";
  settle(600);
  EXPECT_EQ(nav()->findChild<QWidget*>("TakingOrderPageSentDialog"), nullptr);
  EXPECT_EQ(kitchen.connectionCount(), 0) << ticketText(kitchen).toStdString();
  EXPECT_EQ(packer.connectionCount(), 0) << ticketText(packer).toStdString();
  EXPECT_TRUE(device->printed.isEmpty()) << "no kitchen copy of lines the store did not take";
  EXPECT_EQ(lineOf(1006)->sendStatus, "new");
  EXPECT_EQ(nav()->topPage()->name(), "/takingOrder");
  EXPECT_FALSE(takingPage()->sendAction()->isRunning()) << "the action is free for another try";
}

// Two quick taps and one while the send is on its way send once.
TEST_F(HandheldTakingOrderTest, ASecondTapOnSendSendsNothingMore) {
  FakePrinter kitchen, packer;
  useKitchenPrinters(kitchen, packer);
  ASSERT_NE(openTakingOrder(), nullptr);
  tapItem(1006);
  ASSERT_TRUE(waitFor([] { return lineOf(1006) != nullptr; }));
  server->clearScripts();
  serveTableOrder();
  server->handle("POST", "/v2/details/send/new", [](const FakeRequest&) {
    FakeReply reply = FakeReply::empty(503);
    return reply.after(600);
  });
  QWidget* send = takingPage()->findChild<QWidget*>("TakingOrderPageSendButton");
  click(send);
  click(send);
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new"));
  EXPECT_TRUE(takingPage()->sendAction()->isRunning());
  EXPECT_FALSE(send->isEnabled()) << "the button waits for the run";
  EXPECT_TRUE(OverlayHost::current()->blocksInput()) << "the send runs under the loading mask";
  click(send);
  ASSERT_TRUE(waitFor([&] { return !takingPage()->sendAction()->isRunning(); }, 5000));
  settle(300);
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  EXPECT_EQ(nav()->findChild<QWidget*>("TakingOrderPageSentDialog"), nullptr) << "a failed send shows no dialog";
}

// Back from an order loaded from the orders list closes the page; hold goes to the dine-in page;
// both release the order.
TEST_F(HandheldTakingOrderTest, BackAndHoldLeaveTheOrderAndReleaseIt) {
  ASSERT_NE(openTakingOrder(), nullptr);
  server->clearRequests();
  tapIn(takingPage(), "TakingOrderPageHoldButton");
  ASSERT_TRUE(waitForPage("/dine-in"));
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));

  // The page over the orders list: back closes it.
  nav()->replace(RouteSettings::named("/orders"));
  ASSERT_TRUE(waitForPage("/orders"));
  run(TakingOrder::read()->subscribeToOrder("o1"));
  nav()->pushRoute(RouteSettings::named("/takingOrder"));
  ASSERT_TRUE(waitForPage("/takingOrder"));
  ASSERT_TRUE(waitFor([&] { return takingPage()->previousRoute().has_value(); }));
  EXPECT_EQ(takingPage()->previousRoute(), "/orders");
  server->clearRequests();
  takingPage()->onBack();
  ASSERT_TRUE(waitForPage("/orders"));
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
}

// The header's home, from the order page, from the payment page over it, or from the payment
// page opened on its own over the orders list: the pages go, and with the last of them the
// order is released once and leaves the screen.
TEST_F(HandheldTakingOrderTest, HomeReleasesTheOrderOnceFromTheOrderAndThePaymentPage) {
  enum class From { orderPage, paymentOverOrder, paymentAlone };
  for (const From from : {From::orderPage, From::paymentOverOrder, From::paymentAlone}) {
    SCOPED_TRACE(from == From::orderPage ? "from the order page"
                 : from == From::paymentOverOrder ? "from the payment page over it"
                                                  : "from the payment page alone");
    if (from == From::paymentAlone) {
      nav()->replace(RouteSettings::named("/orders"));
      ASSERT_TRUE(waitForPage("/orders"));
      run(TakingOrder::read()->subscribeToOrder("o1"));
      nav()->pushRoute(RouteSettings::named("/payment"));
      ASSERT_TRUE(waitForPage("/payment"));
    } else {
      ASSERT_NE(openTakingOrder(/*withLine=*/true), nullptr);
    }
    if (from == From::paymentOverOrder) {
      tapIn(takingPage(), "TakingOrderPagePayButton");
      ASSERT_TRUE(waitForPage("/payment"));
    }
    server->clearRequests();
    tapIn(nav()->topPage()->widget(), "HandposHeaderBarHome");
    ASSERT_TRUE(waitForPage("/main"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the pages that went
    ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock")) << "the order is released";
    EXPECT_TRUE(waitFor([&] { return onScreen() == nullptr; })) << "and off the screen";
    settle(300);
    EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1) << "once";
    EXPECT_TRUE(server->lockedOrderId("pos-1").isEmpty());
  }
}

// Pay, with the signed-in server's payment right, opens "/payment" over the page, which stays
// beneath it on the same order.
TEST_F(HandheldTakingOrderTest, PayOpensThePaymentPageOverTheOrder) {
  ASSERT_NE(openTakingOrder(/*withLine=*/true), nullptr);
  tapIn(takingPage(), "TakingOrderPagePayButton");
  ASSERT_TRUE(waitForPage("/payment"));
  const QList<Route*> stack = nav()->stack();
  ASSERT_GE(stack.size(), 2);
  EXPECT_EQ(stack[stack.size() - 2]->name(), "/takingOrder");
  EXPECT_TRUE(onScreen()) << "the order stays held";
  EXPECT_TRUE(server->requests("GET", "/api/order/unlock").isEmpty());
}

// The count badge: every line's quantity, break lines counting 0, deleted lines still counting.
TEST_F(HandheldTakingOrderTest, TheCountAddsTheQuantitiesOfAllSeats) {
  const auto line = [](const char* id, qint64 quantity, bool breakLine, bool deleted) {
    Json l = {{"id", id}, {"menuItemID", 1006}, {"quantity", quantity}, {"breakLine", breakLine}, {"subtotalAmount", 1.0}};
    if (deleted) l["deletedBy"] = "Sam";
    return l;
  };
  const struct {
    const char* name;
    Json seats;
    QString count;
  } rows[] = {
      {"only break lines", Json::array({{{"seat", 0}, {"detailsList", Json::array({line("a", 1, true, false)})}}}), ""},
      {"three and a break line",
       Json::array({{{"seat", 0}, {"detailsList", Json::array({line("a", 3, false, false), line("b", 1, true, false)})}}}), "3"},
      {"a deleted line still counts",
       Json::array({{{"seat", 0}, {"detailsList", Json::array({line("a", 1, false, true)})}},
                    {{"seat", 1}, {"detailsList", Json::array({line("b", 2, false, false)})}}}),
       "3"},
      {"no lines", Json::array({{{"seat", 0}, {"detailsList", Json::array()}}}), ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Json order = FakeStoreServer::newOrder("o1");
    order["seatList"] = row.seats;
    const Order::Ptr o = Order::fromJson(order);
    const qint64 count = handpos::TakingOrderPageBottomSummary::getDetailsQuantity(o.get());
    EXPECT_EQ(count >= 1 ? QString::number(count) : QString(), row.count);
  }
  EXPECT_EQ(handpos::TakingOrderPageBottomSummary::getDetailsQuantity(nullptr), 0);
}

}  // namespace

namespace {

// The hand-held's sheets reach one another through the root's openers: a tap on an order line
// opens the line sheet over the page, a combo tile the combo sheet.
TEST_F(HandheldTakingOrderTest, ALineTapOpensTheLineSheetAndAComboTileTheComboSheet) {
  handpos::installModalOpeners();
  ASSERT_NE(openTakingOrder(), nullptr);
  tapItem(1006);
  ASSERT_TRUE(waitFor([] { return lineOf(1006) != nullptr; }));
  pump();
  OrderDetailList* list = nav()->findChild<OrderDetailList*>("OrderDetailList");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(waitFor([&] { return list->rowOf(lineOf(1006)->id.value_or("")) != nullptr; }));
  // The list opens from the order's bar, and the line is tapped there.
  click(takingPage()->bottom()->summary());
  settle(400);
  tapLine(list, lineOf(1006)->id.value_or(""));
  ASSERT_TRUE(waitFor([&] { return nav()->findChild<QWidget*>("TakingOrderPageItemModal") != nullptr; }));
  nav()->popUntil([](Route* r) { return r->isPage(); });
  settle(50);

  // The combo of the demo store, in whichever category holds it.
  for (int i = 0; i < menu()->visibleCategories().size() && !menu()->tileOf(1111); ++i) {
    tapIn(menu(), QStringLiteral("TakingOrderPageMenuCategory_%1").arg(i));
  }
  ASSERT_NE(menu()->tileOf(1111), nullptr);
  tapItem(1111);
  ASSERT_TRUE(waitFor([&] { return nav()->findChild<handpos::ComboModal*>() != nullptr; }));
}

}  // namespace
