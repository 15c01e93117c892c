// The local store server with the terminal's own store-server clients and event listener: what
// one terminal changes, another hears on the enciphered event stream; refusals reach the
// terminal with the server's words.
#include "support/run_task.h"
#include "store_server_test_support.h"
#include "terminal_on_local_server.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include "local_storage/local_storage.h"
#include "models/company/branch.h"
#include "models/store/data/data.h"
#include "models/store/order/create_order_request.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "services/http/api_service/cc_transaction_api/cc_transaction_api.h"
#include "services/http/api_service/data_api/data_api.h"
#include "services/http/api_service/order_api/order_api.h"
#include "services/http/api_service/order_detail_api/order_detail_api.h"
#include "services/http/api_service/order_payment_api/order_payment_api.h"
#include "services/http/api_service/api_service.h"
#include "services/http/api_service/staff_api/staff_api.h"
#include "services/http/api_service/payout_api/payout_api.h"
#include "services/http/api_service/printer_api/printer_api.h"
#include "services/http/api_service/promotion_api/promotion_api.h"
#include "models/staff/staff.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "services/http/http_client.h"
#include "services/http/api_service/notification_api/notification_api.h"
#include "services/store/notification/notification_service.h"
#include "services/store/terminal/terminal_service.h"
#include "support/recorded_alerts.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

using namespace store_server_test;

namespace {

template <class T>
T run(QCoro::Task<T>&& task) {
  return runTask(std::move(task));
}

class StoreServerTerminalsTest : public TerminalOnLocalServer {
 protected:
  static void actAs(const QString& device) { ASSERT_TRUE(LocalStorage::setDeviceId(device)); }

  RecordedAlerts alerts;
};

TEST_F(StoreServerTerminalsTest, ATerminalHearsTheOrderAnotherTerminalChanges) {
  // Terminal B listens on the event stream.
  QStringList heard, saved;
  const auto updated = UdpEventManager::AddUpdateOrderEventHandler([&](const QString& s) { heard.append(s); });
  const auto somewhere = UdpEventManager::AddAnOrderSomewhereUpdatedEventHandler([&](const QString& id) { saved.append(id); });
  QCoro::waitFor(UdpEventManager::startWebSocket());
  ASSERT_TRUE(UdpEventManager::isConnected());
  ASSERT_TRUE(waitFor([&] { return server->server->events().devices().contains("pos-B"); }));

  // Terminal A (another program on the same store server) takes an order and pays it.
  const Answer made = server->call("POST", "/api/order?order_type=to%20go&staff=Manager", QByteArray(), "pos-A");
  ASSERT_EQ(made.status, 200);
  const QString id = QString::fromStdString(made.json()["id"].get<std::string>());
  ASSERT_TRUE(waitFor([&] { return saved.contains(id); })) << "every terminal hears of the new order";
  ASSERT_TRUE(waitFor([&] { return heard.contains("open"); })) << "and the other terminal of its status";
  ASSERT_EQ(server->call("POST", "/v3/details", Json{{"itemId", 1003}}, "pos-A").status, 200);
  ASSERT_EQ(server->call("POST", "/v2/payment/cash?paid_amount=10", QByteArray(), "pos-A").status, 200);
  EXPECT_TRUE(waitFor([&] { return heard.contains("paid"); }));

  // Terminal B reads, with its own client, the order as A left it.
  const Order::Ptr seen = run(OrderApi().getOrderById(id));
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->orderStatus, "paid");
  EXPECT_DOUBLE_EQ(seen->totalAmount, 7.89);  // 7.25 and 8.875 % tax
  EXPECT_DOUBLE_EQ(seen->changeAmount, 2.11);
  UdpEventManager::RemoveUpdateOrderEventHandler(updated);
  UdpEventManager::RemoveAnOrderSomewhereUpdatedEventHandler(somewhere);
}

TEST_F(StoreServerTerminalsTest, ATerminalTakesOrdersWithItsOwnClientsAndHearsRefusalsInTheServersWords) {
  CreateOrderRequest create;
  create.staff = QStringLiteral("Manager");
  create.orderType = QStringLiteral("stay");
  create.tableName = QStringLiteral("T1");
  const Order::Ptr made = run(OrderApi().createOrder(create));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->tableName.value_or(""), "T1");
  const Order::Ptr withLine = run(OrderDetailApi().addItem(AddItemRequest{.menuItemId = 1001, .quantity = 2}));
  ASSERT_TRUE(withLine);
  EXPECT_DOUBLE_EQ(withLine->totalAmount, 15.13);
  const Order::Ptr sent = run(OrderDetailApi().sendUnsent());
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->detailList().first()->sendStatus.value_or(""), "sent");
  EXPECT_TRUE(run(OrderApi().unlockOrder()));

  // Another terminal holds the order now: this one's change is refused, in the server's words.
  ASSERT_EQ(server->call("GET", "/api/order/lock/" + made->id, QByteArray(), "pos-A").status, 200);
  EXPECT_THROW(run(OrderApi().lockOrderById(made->id)), std::exception) << "a refusal never reads as an order";
  EXPECT_THROW(run(OrderDetailApi().addItem(AddItemRequest{.menuItemId = 1001})), std::exception);
  ASSERT_FALSE(alerts.failed.isEmpty());
  EXPECT_EQ(alerts.failed.last(), "You have no permission for this order");
  EXPECT_EQ(server->server->orders().order(made->id)->at("seatList")[0]["detailsList"].size(), 1u);
}

TEST_F(StoreServerTerminalsTest, TheStorePayloadReadsAsTheTerminalsData) {
  Branch branch;
  branch.id = QStringLiteral("d3a0b4a9c7e14f28b5d6a3e9c2f18b47");
  branch.companyID = server->server->companyId();
  const std::shared_ptr<Data> data = run(DataApi().getPayload(branch));
  ASSERT_TRUE(data);
  EXPECT_FALSE(data->menuItems.isEmpty());
  // The kiosk and the guest tablets take their orders as the store's "Self order" member.
  const auto self = std::find_if(data->staffs.cbegin(), data->staffs.cend(),
                                 [](const Staff& s) { return s.nickName == QStringLiteral("Self order"); });
  ASSERT_NE(self, data->staffs.cend()) << "the served store has a Self order member";
  EXPECT_TRUE(self->hasPermission(StaffPermission::takeOrder));
  EXPECT_TRUE(self->isSelfOrderUser.value_or(false));
  EXPECT_FALSE(self->hasPermission(StaffPermission::voidOrders));
}

// A terminal nobody has named yet is known by its device id from its first question on, and is
// listed with the named ones; a name given later replaces it.
TEST_F(StoreServerTerminalsTest, ATerminalIsNamedByItsDeviceIdUntilItIsGivenAName) {
  EXPECT_EQ(run(DataApi().getTerminalName(QStringLiteral("k-1"))), "k-1");
  EXPECT_EQ(server->call("GET", "/api/data/terminal?computer_name=", QByteArray()).status, 400);
  const auto listed = [&] {
    QStringList out;
    for (const Json& t : run(DataApi().getTerminals()))
      out.append(QString::fromStdString(t["computerName"].get<std::string>() + "=" + t["terminalName"].get<std::string>()));
    return out;
  };
  EXPECT_EQ(listed(), QStringList{"k-1=k-1"});
  ASSERT_TRUE(run(DataApi().setTerminalName(QStringLiteral("Counter"))));  // this terminal is pos-B
  EXPECT_EQ(run(DataApi().getTerminalName(QStringLiteral("pos-B"))), "Counter");
  EXPECT_EQ(run(DataApi().getTerminalName(QStringLiteral("k-1"))), "k-1");
  QStringList both = listed();
  both.sort();
  EXPECT_EQ(both, (QStringList{"k-1=k-1", "pos-B=Counter"}));
}

// A kiosk set up on a new store server: Set Terminal stores its device id as its name, and then
// the name typed on the settings tab, which the store server lists.
TEST_F(StoreServerTerminalsTest, SetTerminalOnANewStoreServerNamesTheKiosk) {
  actAs(QStringLiteral("k-1"));
  TerminalService service;
  const TerminalService::Registration first = run(service.nameTerminal(QString()));
  EXPECT_EQ(first.result, TerminalService::Registered::named);
  EXPECT_EQ(LocalStorage::terminalName(), "k-1");
  const TerminalService::Registration named = run(service.nameTerminal(QStringLiteral("Front kiosk")));
  EXPECT_EQ(named.result, TerminalService::Registered::named);
  EXPECT_EQ(named.name, "Front kiosk");
  EXPECT_EQ(LocalStorage::terminalName(), "Front kiosk");
  const QList<Json> terminals = run(DataApi().getTerminals());
  ASSERT_EQ(terminals.size(), 1);
  EXPECT_EQ(terminals[0]["terminalName"], "Front kiosk");
  EXPECT_EQ(alerts.toasts, (QList<QString>{"Set terminal successful", "Set terminal successful"}));
}

// A promotion code is refused in the store's words, as the promotion client reads a refusal,
// and the send time of an order that has none is no content (the path is not an order id).
TEST_F(StoreServerTerminalsTest, APromotionCodeIsRefusedAndAnOrderWithoutScheduleHasNone) {
  CreateOrderRequest create;
  create.staff = QStringLiteral("Manager");
  create.orderType = QStringLiteral("to go");
  const Order::Ptr made = run(OrderApi().createOrder(create));
  ASSERT_TRUE(made);
  const CustomResponse refused = run(PromotionApi().setPromotionCode(QStringLiteral("WRONG10"), true));
  EXPECT_NE(refused.code, 200);
  EXPECT_EQ(refused.message.value_or(""), "This code is not valid");
  const Order::Ptr unchanged = run(PromotionApi().removePromoCode());
  ASSERT_TRUE(unchanged);
  EXPECT_EQ(unchanged->id, made->id);

  EXPECT_EQ(server->call("GET", "/api/order/schedule?order_id=" + made->id, QByteArray()).status, 204);
  EXPECT_EQ(run(OrderApi().getScheduleOrderTime(made->id)), std::nullopt);
  EXPECT_EQ(server->call("GET", "/api/order/schedule?order_id=order-none", QByteArray()).status, 404);
}

// Clock-in and clock-out of the demo store's staff through the terminal's staff client.
TEST_F(StoreServerTerminalsTest, StaffClockInAndOutAsTheTerminalReadsIt) {
  const qint64 manager = 21;
  EXPECT_FALSE(run(ApiService().staff().isStaffClockedIn(manager)));
  // Nobody on a shift: what the terminals read as no shift, so that the clock page clocks in.
  EXPECT_EQ(server->call("GET", "/v2/staff/shift/23", QByteArray()).status, 204);
  EXPECT_EQ(run(ApiService().staff().getShift(23)), nullptr);
  EXPECT_EQ(server->call("GET", "/v2/staff/shift/999", QByteArray()).status, 404) << "nobody of that id";
  EXPECT_TRUE(run(ApiService().staff().clockin(manager, std::nullopt)));
  EXPECT_FALSE(run(ApiService().staff().clockin(manager, std::nullopt))) << "not twice";
  EXPECT_FALSE(run(ApiService().staff().clockin(999, std::nullopt))) << "nobody of that id works here";
  EXPECT_TRUE(run(ApiService().staff().isStaffClockedIn(manager)));
  const QList<ClockedInResponse::Ptr> in = run(ApiService().staff().getClockedInStaff());
  ASSERT_EQ(in.size(), 1);
  EXPECT_EQ(in[0]->staffId, manager);
  EXPECT_EQ(in[0]->staffName, "Manager");
  const ShiftResponse::Ptr shift = run(ApiService().staff().getShift(manager));
  ASSERT_TRUE(shift && shift->attendance);
  EXPECT_TRUE(shift->attendance->start.has_value());
  EXPECT_FALSE(shift->attendance->end.has_value());

  const ShiftResponse::Ptr out = run(ApiService().staff().clockout(manager, std::nullopt, QStringLiteral("normal")));
  ASSERT_TRUE(out && out->attendance);
  EXPECT_TRUE(out->attendance->end.has_value());
  EXPECT_FALSE(run(ApiService().staff().isStaffClockedIn(manager)));
  EXPECT_TRUE(run(ApiService().staff().getClockedInStaff()).isEmpty());
}

// A table order taken at another terminal redraws this terminal's floor plan.
TEST_F(StoreServerTerminalsTest, ATableOrderAtAnotherTerminalRedrawsTheFloorPlan) {
  int floorPlans = 0;
  const auto token = UdpEventManager::AddUpdateFloorPlanEventHandler([&] { ++floorPlans; });
  QCoro::waitFor(UdpEventManager::startWebSocket());
  ASSERT_TRUE(waitFor([&] { return server->server->events().devices().contains("pos-B"); }));
  ASSERT_EQ(server->call("POST", "/api/order?order_type=to%20go&staff=M", QByteArray(), "pos-A").status, 200);
  QTest::qWait(400);
  EXPECT_EQ(floorPlans, 0) << "an order without a table leaves the plan alone";
  ASSERT_EQ(server->call("GET", "/api/order/unlock", QByteArray(), "pos-A").status, 200);
  ASSERT_EQ(server->call("POST", "/api/order?order_type=stay&staff=M&table_name=T4", QByteArray(), "pos-A").status, 200);
  EXPECT_TRUE(waitFor([&] { return floorPlans > 0; }));
  UdpEventManager::RemoveUpdateFloorPlanEventHandler(token);
}

// A guest's call for service, sent by a tablet with the tablet's own service: kept for the
// terminals it names, which hear of it on the event stream, read it with their own client (in
// both languages) and mark it read; a terminal it does not name never sees it.
TEST_F(StoreServerTerminalsTest, AServiceCallReachesTheTerminalsItNamesAndIsMarkedRead) {
  int rings = 0;
  const auto token = UdpEventManager::AddNotificationUpdateEventHandler([&] { ++rings; });
  QCoro::waitFor(UdpEventManager::startWebSocket());
  ASSERT_TRUE(waitFor([&] { return server->server->events().devices().contains("pos-B"); }));

  actAs("tab-1");
  LocalStorage::notifierPOSs(QStringList{QStringLiteral("pos-B")});
  const QString id = run(NotificationService::sendNotificationToPOS(QStringLiteral("Asked for more water\n請求加水"),
                                                                    QStringLiteral("T5")));
  ASSERT_FALSE(id.isEmpty()) << "the store answers with the notification's id";
  EXPECT_TRUE(waitFor([&] { return rings > 0; })) << "the named terminal hears of it";

  actAs("pos-B");
  const QList<PosNotification::Ptr> unread = run(ApiService().notification().getNotifications(false));
  ASSERT_EQ(unread.size(), 1);
  EXPECT_EQ(unread[0]->id, id);
  EXPECT_EQ(unread[0]->title, "Table T5");
  EXPECT_EQ(unread[0]->description, QStringLiteral("Asked for more water\n請求加水"));
  EXPECT_EQ(unread[0]->notificationType, "CUSTOM");
  EXPECT_FALSE(unread[0]->isRead);
  const Answer elsewhere = server->call("GET", "/v2/notification?is_read=false", QByteArray(), "pos-C");
  ASSERT_EQ(elsewhere.status, 200);
  EXPECT_TRUE(elsewhere.json().empty()) << "a terminal the call does not name";

  const int before = rings;
  EXPECT_TRUE(run(ApiService().notification().markRead(id)));
  EXPECT_TRUE(run(ApiService().notification().getNotifications(false)).isEmpty());
  EXPECT_EQ(run(ApiService().notification().getNotifications(true)).size(), 1);
  EXPECT_TRUE(waitFor([&] { return rings > before; })) << "the others hear it was read";
  EXPECT_FALSE(run(ApiService().notification().markRead(QStringLiteral("n-999"))));

  // Bad requests are refused and keep nothing.
  const struct {
    const char* body;
    int status;
  } bad[] = {{"not json", 400}, {R"({"title":"","description":""})", 400}, {R"({"title":"T","posIDs":"pos-B"})", 400}};
  for (const auto& b : bad) {
    SCOPED_TRACE(b.body);
    EXPECT_EQ(server->call("POST", "/v2/notification", QByteArray(b.body), "tab-1").status, b.status);
  }
  EXPECT_EQ(server->call("GET", "/v2/notification?is_read=true", QByteArray(), "pos-B").json().size(), 1u);
  UdpEventManager::RemoveNotificationUpdateEventHandler(token);
}

// The stop of the online-order bell names no terminal (posIDs null): the store takes it for every
// terminal, under its own type.
TEST_F(StoreServerTerminalsTest, AStopOfTheBellNamingNoTerminalIsForEveryTerminal) {
  const Answer sent = server->call("POST", "/v2/notification",
                                   QByteArray(R"({"title":"STOP_NOTIFICATION_SOUND","description":null,"playSound":false,
                                      "orderId":null,"posIDs":null,"notificationType":"STOP_NOTIFICATION_SOUND"})"),
                                   "pos-A");
  ASSERT_EQ(sent.status, 200) << sent.text().toStdString();
  for (const char* terminal : {"pos-B", "kiosk-1"}) {
    SCOPED_TRACE(terminal);
    const Json unread = server->call("GET", "/v2/notification?is_read=false", QByteArray(), terminal).json();
    ASSERT_EQ(unread.size(), 1u);
    EXPECT_EQ(unread[0].value("notificationType", ""), "STOP_NOTIFICATION_SOUND");
  }
}

// A terminal without a printer of its own has its receipt printed by the store server on the
// store printer it names; the answer says whether the printer took it.
TEST_F(StoreServerTerminalsTest, TheRelayPrintsTheReceiptOnTheNamedStorePrinterAndSaysWhenItCannot) {
  FakePrinter printer;
  const Json mapping = Json::array({{{"printerId", "demo-receipt"}, {"printerIp", printer.address().toStdString()},
                                     {"heightmm", 0}, {"widthmm", 80}, {"beeps", 0}, {"commandSet", ""}}});
  ASSERT_EQ(server->call("PUT", "/v2/printer/mapping", mapping).status, 200);
  CreateOrderRequest create;
  create.staff = QStringLiteral("Manager");
  create.orderType = QStringLiteral("stay");
  create.tableName = QStringLiteral("T2");
  ASSERT_TRUE(run(OrderApi().createOrder(create)));
  ASSERT_TRUE(run(OrderDetailApi().addItem(AddItemRequest{.menuItemId = 1003})));
  const Order::Ptr paid = run(OrderPaymentApi().cash(10));
  ASSERT_TRUE(paid && paid->orderStatus == "paid");

  EXPECT_TRUE(run(PrinterApi().orderCC(QStringLiteral("demo-receipt"), *paid, true)));
  ASSERT_TRUE(printer.waitForClosed(1));
  const DecodedReceipt receipt = decodeEscPos(printer.received());
  const QStringList lines = receipt.lines();
  const auto has = [&](const QString& start, const QString& end) {
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(start) && l.endsWith(end); });
  };
  EXPECT_TRUE(lines.contains("Order #" + paid->orderNumber)) << lines.join('|').toStdString();
  EXPECT_TRUE(has("1 x Scallion Pancake", "7.25"));
  EXPECT_TRUE(has("Tax", "0.64"));
  EXPECT_TRUE(has("Total", "7.89"));
  EXPECT_TRUE(has("Cash", "7.89"));
  EXPECT_TRUE(has("Change", "2.11"));
  EXPECT_EQ(receipt.count(EscPosEvent::Kind::drawer), 1) << "the drawer asked for";
  EXPECT_EQ(receipt.count(EscPosEvent::Kind::cut), 1);

  // A printer that takes nothing, or one the mapping does not know, is a receipt not printed.
  printer.setMode(FakePrinter::Mode::refuse);
  EXPECT_THROW(run(PrinterApi().orderCC(QStringLiteral("demo-receipt"), *paid)), std::exception);
  EXPECT_THROW(run(PrinterApi().orderCC(QStringLiteral("no-such-printer"), *paid)), std::exception);
  const Answer elsewhere = server->call(
      "PUT", "/v2/printer/mapping",
      Json::array({{{"printerId", "demo-receipt"}, {"printerIp", "192.0.2.7"}, {"heightmm", 0}, {"widthmm", 80}, {"beeps", 0}}}));
  ASSERT_EQ(elsewhere.status, 200);
  const Answer offBox = server->call("POST", "/api/printv2/order-cc?printer_id=demo-receipt",
                                     QByteArray::fromStdString(Json{{"order", paid->toJson()}}.dump()), "pos-B", 5001);
  EXPECT_EQ(offBox.status, 502);
  EXPECT_TRUE(offBox.text().contains("not on this machine")) << offBox.text().toStdString();
}

// The drawer's payouts through the terminal's payout client (the summary page lists the day's):
// made, listed by day newest first, changed and voided; an amount of nothing is refused.
TEST_F(StoreServerTerminalsTest, PayoutsAreMadeListedByDayChangedAndVoided) {
  const PayoutApi api;
  const auto payout = [](double amount, const char* time, const char* to) {
    Payout p;
    p.payoutBy = QStringLiteral("Manager");
    p.paymentType = QStringLiteral("cash");
    p.payoutCategory = QStringLiteral("Supplies");
    p.payoutTo = QString::fromLatin1(to);
    p.amount = amount;
    p.payoutTime = DateTime::parse(QString::fromLatin1(time));
    return p;
  };
  EXPECT_EQ(run(api.createPayout(payout(12.5, "2026-05-14T09:30:00", "Ice"))).code, 200);
  EXPECT_EQ(run(api.createPayout(payout(40, "2026-05-14T14:05:00", "Fish market"))).code, 200);
  EXPECT_EQ(run(api.createPayout(payout(7, "2026-05-13T20:00:00", "Yesterday"))).code, 200);
  EXPECT_EQ(run(api.createPayout(payout(0, "2026-05-14T15:00:00", "Nothing"))).code, 500);

  QList<Payout> day = run(api.payouts(QStringLiteral("2026-05-14 12:00:00.000")));
  ASSERT_EQ(day.size(), 2);
  EXPECT_EQ(day[0].payoutTo.value_or(""), "Fish market") << "newest first";
  EXPECT_DOUBLE_EQ(day[1].amount.value_or(0), 12.5);

  Payout changed = day[1];
  changed.amount = 13.75;
  EXPECT_EQ(run(api.updatePayout(changed, QStringLiteral("Manager"))).code, 200);
  const std::optional<Payout> read = run(api.getPayoutById(changed.id.value_or("")));
  ASSERT_TRUE(read);
  EXPECT_DOUBLE_EQ(read->amount.value_or(0), 13.75);
  EXPECT_EQ(read->modifiedBy.value_or(""), "Manager");

  EXPECT_EQ(run(api.voidPayout(changed.id.value_or(""), QStringLiteral("Manager"))).code, 200);
  EXPECT_TRUE(run(api.getPayoutById(changed.id.value_or("")))->isDeleted);
  EXPECT_EQ(run(api.voidPayout(QStringLiteral("payout-none"), QStringLiteral("Manager"))).code, 500);
  EXPECT_EQ(run(api.payouts(QStringLiteral("2026-05-14 12:00:00.000"))).size(), 2) << "a voided payout is listed as voided";
}

// The card charges through the terminal's card-transaction client (the transactions page, the
// batch close): each charge is kept with its order's number and the terminal that took it; a
// tip adjusted reaches the order's payment and waits for the card terminal; a batch closes the
// charges of the terminals named, and a closed charge takes no new tip.
TEST_F(StoreServerTerminalsTest, CardChargesAreListedTipAdjustedAndClosedByBatch) {
  const auto charge = [&](qint64 item, double amount, double tip, const char* ref, const char* terminal) {
    ASSERT_EQ(server->call("GET", "/api/order/unlock", QByteArray(), "pos-A").status, 200);
    const Answer made = server->call("POST", "/api/order?order_type=to%20go&staff=Manager", QByteArray(), "pos-A");
    ASSERT_EQ(made.status, 200) << made.text().toStdString();
    ASSERT_EQ(server->call("POST", "/v3/details", Json{{"itemId", item}}, "pos-A").status, 200);
    const Answer paid = server->call("POST", "/v2/payment/credit-card",
                                     Json{{"totalAmount", amount + tip}, {"saleAmount", amount}, {"tipAmount", tip},
                                          {"cardNum", "4242"}, {"cardType", "VISA"}, {"authCode", "A1"},
                                          {"POSReferenceNumber", ref}, {"terminalIP", terminal},
                                          {"creditTerminalType", "pax"}, {"status", "Approved"}},
                                     "pos-A");
    ASSERT_EQ(paid.status, 200) << paid.text().toStdString();
  };
  charge(1003, 7.89, 0, "ref-1", "10.0.0.9");  // order 1: 7.25 + 0.64
  charge(1001, 7.57, 1, "ref-2", "10.0.0.8");  // order 2: 6.95 + 0.62, a 1.00 tip
  const CcTransactionApi api;

  QList<CcTransactionResponse> open = run(api.getUnbatched());
  ASSERT_EQ(open.size(), 2);
  EXPECT_EQ(open[0].posReferenceNumber, "ref-1");
  EXPECT_EQ(open[0].invoiceNumber, "1");
  EXPECT_EQ(open[0].serverName.value_or(""), "Manager");
  EXPECT_DOUBLE_EQ(open[0].saleAmount, 7.89);
  EXPECT_EQ(open[0].status, CcTransactionStatus::kApproved);
  EXPECT_EQ(open[1].terminalIP.value_or(""), "10.0.0.8");
  EXPECT_DOUBLE_EQ(open[1].totalAmount, 8.57);
  const Answer held = server->call("GET", "/api/creditcard/transactions/order", QByteArray(), "pos-A");
  ASSERT_EQ(held.json().size(), 1u) << "only the charges of the order pos-A holds";
  EXPECT_EQ(held.json()[0]["POSReferenceNumber"], "ref-2");

  const CcTransactionResponse adjusted = run(api.tipAdjust(QStringLiteral("ref-1"), 2.0));
  EXPECT_DOUBLE_EQ(adjusted.tipAmount, 2.0);
  EXPECT_DOUBLE_EQ(adjusted.totalAmount, 9.89);
  EXPECT_EQ(adjusted.status, CcTransactionStatus::kPendingAdjust);
  const Answer order = server->call("GET", "/api/order/lock/" + open[0].orderID.value_or(""), QByteArray(), "pos-B");
  EXPECT_DOUBLE_EQ(order.json()["tipsAmount"].get<double>(), 2.0) << "the order's card payment carries the tip";
  EXPECT_DOUBLE_EQ(order.json()["balanceAmount"].get<double>(), 0.0);
  EXPECT_TRUE(run(api.markTipAdjusted(QStringLiteral("ref-1"))));
  EXPECT_FALSE(run(api.markTipAdjusted(QStringLiteral("ref-1")))) << "no tip waits any more";
  EXPECT_THROW(run(api.tipAdjust(QStringLiteral("ref-none"), 1.0)), std::exception);
  EXPECT_THROW(run(api.tipAdjust(QStringLiteral("ref-2"), -1.0)), std::exception);

  // The business day of now (it starts at 06:00).
  const DateTime day = DateTime::fromQDateTime(QDateTime::currentDateTime().addSecs(-6 * 3600));
  EXPECT_EQ(run(api.getTransactions(day)).size(), 2);
  EXPECT_TRUE(run(api.getTransactions(day.addSeconds(-2 * 24 * 3600))).isEmpty());

  EXPECT_TRUE(run(api.batchClose({QStringLiteral("10.0.0.9")}, QStringLiteral("Manager"))));
  open = run(api.getUnbatched());
  ASSERT_EQ(open.size(), 1) << "the other terminal's charge stays open";
  EXPECT_EQ(open[0].posReferenceNumber, "ref-2");
  EXPECT_THROW(run(api.tipAdjust(QStringLiteral("ref-1"), 3.0)), std::exception) << "its batch is closed";
  EXPECT_TRUE(run(api.markBatched(QStringLiteral("ref-2"))));
  EXPECT_TRUE(run(api.getUnbatched()).isEmpty());
  const QList<CcTransactionResponse> closed = run(api.getTransactions(day));
  ASSERT_EQ(closed.size(), 2);
  EXPECT_TRUE(closed[0].isBatchClosed && closed[1].isBatchClosed);
  EXPECT_DOUBLE_EQ(closed[0].tipAmount, 2.0);
}

}  // namespace
