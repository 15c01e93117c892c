// The order service's line deletes and adds, combining, locks, voids and leaving the order.
#include "services/store/order/order_service_test_support.h"

#include "providers/order_provider/order_session.h"

namespace {


TEST_F(OrderServiceTest, DeletingAnItemDeletesTheFirstSelectedLineAndSelectsTheLastLiveOne) {
  struct Row {
    const char* name;
    qint64 seat;
    QList<QString> selected;  // d1, d2, d3 or b1
    QByteArray method;
    QString path;
    std::function<Json(const QString& deleted)> body;
    QString deleted;
    std::optional<QString> selectedAfter;
  };
  const auto byIds = [](const QString& id) {
    return Json{{"detailIDs", {id.toStdString()}}, {"deletedBy", "Manager"}, {"deleteReason", "Not a right one"}};
  };
  const auto asItem = [](const QString& id) { return Json::array({Json{{"itemID", id.toStdString()}, {"itemType", "detail"}}}); };
  const QList<Row> rows = {
      {"of two selected lines only the first goes", 0, {"d2", "d1"}, "DELETE", "/api/details", byIds, "d2", QString("b1")},
      {"the last live line of the seat leaves nothing selected", 1, {"d3"}, "DELETE", "/api/details", byIds, "d3", std::nullopt},
      {"a break line goes through its own call", 0, {"b1"}, "DELETE", "/v2/order/delete/items", asItem, "b1", QString("d2")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The shared seat ends with an Edamame after which the kitchen ticket breaks.
    openTwoSeats();
    const Answer added = server->call("POST", "/v3/details", Json{{"itemId", kEdamame}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}}, kDevice);
    ASSERT_EQ(added.status, 200) << added.text().toStdString();
    service->setState(Order::fromJson(added.json()));
    const QString b1 = lineAt(0, 2);
    const Answer broken = server->call("POST", "/v2/details/break-line", Json::array({Json{{"detailId", b1.toStdString()}}}), kDevice);
    ASSERT_EQ(broken.status, 200) << broken.text().toStdString();
    service->setState(Order::fromJson(broken.json()));
    const QHash<QString, QString> ids = {{"d1", d1}, {"d2", d2}, {"d3", d3}, {"b1", b1}};
    ASSERT_TRUE(stateLine(ids["b1"])->breakLine);
    forgetRequests();
    seatNumber()->setState(row.seat);
    QList<OrderDetail::Ptr> selected;
    for (const QString& id : row.selected) selected.append(stateLine(ids[id]));
    orderLines()->setState(selected);
    run(service->deleteItem());
    ASSERT_EQ(sent().size(), 1);
    EXPECT_EQ(Json::parse(only(row.method, row.path).body.toStdString()), row.body(ids[row.deleted]));
    if (row.selectedAfter) {
      ASSERT_EQ(orderLines()->state().size(), 1);
      EXPECT_EQ(orderLines()->state()[0], stateLine(ids[*row.selectedAfter]));
    } else {
      EXPECT_TRUE(orderLines()->state().isEmpty());
    }
    EXPECT_TRUE(stateLine(ids[row.deleted]) == nullptr || stateLine(ids[row.deleted])->deletedBy)
        << "the state is the store's answer, without the line";
  }
}

TEST_F(OrderServiceTest, AddingAnItemSelectsTheNewestLineOfTheSeat) {
  openTwoSeats();
  seatNumber()->setState(1);
  const MenuMenuItem::Ptr item = edamame();
  const Order::Ptr now = run(service->addItem(item, true));
  EXPECT_EQ(Json::parse(only("POST", "/v3/details").body.toStdString())["seat"], 1);
  EXPECT_EQ(Json::parse(only("POST", "/v3/details").body.toStdString())["ignoreGroupProductSetting"], true);
  EXPECT_EQ(now, service->state());
  const QString added = lineAt(1, 1);
  ASSERT_FALSE(added.isEmpty()) << "the store put the line on seat 1";
  ASSERT_EQ(orderLines()->state().size(), 1);
  EXPECT_EQ(orderLines()->state()[0]->id, added);
  EXPECT_EQ(Providers::read<SelectedMenuItem>(SelectedMenuItem::providerName)->state(), item);

  signOut();
  forgetRequests();
  run(service->addItem(item));
  EXPECT_TRUE(Json::parse(only("POST", "/v3/details").body.toStdString())["staff"].is_null()) << "nobody signed in: no staff name";
}

TEST_F(OrderServiceTest, CombiningNeedsASignedInStaffMember) {
  const QString other = otherOrder({{kEdamame}});
  openTwoSeats();
  const Order::Ptr before = service->state();
  signOut();
  EXPECT_THROW(run(service->combineOrder({other})), std::runtime_error);
  EXPECT_TRUE(sent().isEmpty());
  signIn();
  EXPECT_FALSE(run(service->combineOrder({"no-such-order"}))) << "the store refuses an order it does not have";
  EXPECT_TRUE(run(service->combineOrder({other})));
  EXPECT_EQ(service->state(), before) << "the state stays";
  EXPECT_EQ(textOf(stored(other)["orderStatus"]), "combined");
}

// --- locks ---------------------------------------------------------------------------

TEST_F(OrderServiceTest, LockAndUnlockArePairedOnEveryPath) {
  struct Row {
    const char* name;
    std::function<void()> script;
    std::function<void()> call;
    int locks;
    int unlocks;
    bool heldAfter;  // whether this terminal still holds the order at the store
  };
  const QList<Row> rows = {
      {"a void that goes through releases the lock",
       [] {},
       [this] { EXPECT_TRUE(run(service->deleteOrder("wrong table"))); }, 0, 1, false},
      {"a void the store server refuses answers false and still releases the lock",
       [this] { server->faults().refuseNext("POST", "/api/order/void", 400, QStringLiteral("paid")); },
       [this] { EXPECT_FALSE(run(service->deleteOrder("wrong table"))); }, 0, 1, false},
      {"a void that never got an answer answers false and still releases the lock",
       [this] { server->faults().dropNext("POST", "/api/order/void"); },
       [this] { EXPECT_FALSE(run(service->deleteOrder("wrong table"))); }, 0, 1, false},
      {"fetching with the lock locks once",
       [] {}, [this] { EXPECT_NE(run(service->getOrderById(o1)), nullptr); },
       1, 0, true},
      {"a lock whose answer was lost is released again, and no order is given",
       [this] { server->faults().dropNext("GET", "/api/order/lock/" + o1); },
       [this] { EXPECT_THROW(run(service->getOrderById(o1)), OrderNotHeld); }, 1, 1, false},
      {"a fetch without the lock that failed takes no lock",
       [this] { server->faults().dropNext("GET", "/api/order/" + o1); },
       [this] { EXPECT_THROW(run(service->getOrderById(o1, false)), std::exception); }, 0, 0, true},
      {"isOrderPaid never locks",
       [] {}, [this] { EXPECT_FALSE(run(service->isOrderPaid(o1))); }, 0, 0, true},
      {"leaving the order releases the lock",
       [] {}, [this] { run(service->clearData()); }, 0, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    openTwoSeats();
    row.script();
    row.call();
    EXPECT_EQ(locks(), row.locks);
    EXPECT_EQ(unlocks(), row.unlocks);
    EXPECT_EQ(server->lockedOrderId(kDevice) == o1, row.heldAfter);
  }
}

TEST_F(OrderServiceTest, AVoidWithNoOrderOnScreenAnswersFalseAndSendsNothing) {
  // A guest terminal's reset may come before any order was started.
  ASSERT_TRUE(!service->state() || service->state()->id.isEmpty());
  EXPECT_FALSE(run(service->deleteOrder("Customer left")));
  EXPECT_TRUE(server->requests("POST", "/api/order/void").isEmpty());
  EXPECT_TRUE(sent().isEmpty());
  EXPECT_EQ(unlocks(), 0);
}

QStringList* capturedMessages = nullptr;
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (capturedMessages) capturedMessages->append(message);
}

TEST_F(OrderServiceTest, TheVoidCarriesTheOrderStaffAndReasonWithoutPrintingAndLogsNoStaffName) {
  for (const bool refused : {true, false}) {
    SCOPED_TRACE(refused ? "refused" : "answer lost");
    openTwoSeats();
    if (refused) server->faults().refuseNext("POST", "/api/order/void", 400, QStringLiteral("paid"));
    else server->faults().dropNext("POST", "/api/order/void");
    QStringList messages;
    capturedMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    const bool voided = run(service->deleteOrder("wrong table"));
    qInstallMessageHandler(previous);
    capturedMessages = nullptr;
    EXPECT_FALSE(voided);
    EXPECT_EQ(QString::fromLatin1(only("POST", "/api/order/void").target),
              "/api/order/void?order_id=" + o1 + "&void_by=Manager&authorized_by=&void_reason=wrong+table&print=false");
    bool named = false;
    for (const QString& m : messages) {
      if (m.contains("void") && m.contains(o1)) named = true;
      EXPECT_FALSE(m.contains("Manager")) << m.toStdString();
    }
    EXPECT_TRUE(named) << messages.join('\n').toStdString();
  }
}

TEST_F(OrderServiceTest, LeavingTheOrderResetsTheHoldersEvenWhenTheReleaseFails) {
  openTwoSeats();
  orderLines()->setState({stateLine(d1)});
  detailItems()->setState({SelectedDetailItem::forLine(stateLine(d1))});
  seatNumber()->setState(1);
  Providers::read<IsMultiSelect>(IsMultiSelect::providerName)->setState(true);
  auto customer = AppWideProviders::holder<CurrentCustomer>(AppWideProviders::currentCustomer);
  customer->setCurrentCustomer(std::make_shared<Customer>());
  server->faults().dropNext("GET", "/api/order/unlock");

  EXPECT_THROW(run(service->clearData()), std::exception) << "the failed release reaches the caller";
  EXPECT_EQ(unlocks(), 1);
  EXPECT_TRUE(orderLines()->state().isEmpty());
  EXPECT_TRUE(detailItems()->state().isEmpty());
  EXPECT_EQ(seatNumber()->state(), 0);
  EXPECT_FALSE(Providers::read<IsMultiSelect>(IsMultiSelect::providerName)->state());
  EXPECT_EQ(customer->state(), nullptr);
  EXPECT_EQ(service->state()->id, o1) << "the state keeps the last order";
}


}  // namespace
