// The order service's line deletes and adds, combining, locks, voids and leaving the order.
#include "services/store/order/order_service_test_support.h"

#include "providers/order_provider/order_session.h"

namespace {


TEST_F(OrderServiceTest, DeletingAnItemDeletesTheFirstSelectedLineAndSelectsTheLastLiveOne) {
  struct Row {
    const char* name;
    QList<QString> selected;
    Json answer;
    QByteArray method;
    QString path;
    Json body;
    std::optional<QString> selectedAfter;
  };
  Json d2Deleted = twoSeats();
  d2Deleted["seatList"][0]["detailsList"][1]["deletedBy"] = "Ann";
  Json allDeleted = twoSeats();
  allDeleted["seatList"][0]["detailsList"][0]["deletedBy"] = "Ann";
  allDeleted["seatList"][0]["detailsList"][1]["deletedBy"] = "Ann";
  Json withBreak = twoSeats();
  withBreak["seatList"][0]["detailsList"].push_back(Json{{"id", "b1"}, {"breakLine", true}, {"quantity", 1}});
  const QList<Row> rows = {
      {"of two selected lines only the first goes", {"d2", "d1"}, d2Deleted, "DELETE", "/api/details",
       Json{{"detailIDs", {"d2"}}, {"deletedBy", "Ann"}, {"deleteReason", "Not a right one"}}, QString("d1")},
      {"the last live line of the seat leaves nothing selected", {"d1"}, allDeleted, "DELETE", "/api/details",
       Json{{"detailIDs", {"d1"}}, {"deletedBy", "Ann"}, {"deleteReason", "Not a right one"}}, std::nullopt},
      {"a break line goes through its own call", {"b1"}, twoSeats(), "DELETE", "/v2/order/delete/items",
       Json::array({Json{{"itemID", "b1"}, {"itemType", "detail"}}}), QString("d2")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearScripts();
    openOrder(withBreak);
    QList<OrderDetail::Ptr> selected;
    for (const QString& id : row.selected) selected.append(stateLine(id));
    orderLines()->setState(selected);
    server->reply(row.method, row.path, FakeReply::json(row.answer));
    run(service->deleteItem());
    ASSERT_EQ(server->requests().size(), 1);
    EXPECT_EQ(only(row.method, row.path).json(), row.body);
    if (row.selectedAfter) {
      ASSERT_EQ(orderLines()->state().size(), 1);
      EXPECT_EQ(orderLines()->state()[0], stateLine(*row.selectedAfter));
    } else {
      EXPECT_TRUE(orderLines()->state().isEmpty());
    }
  }
}

TEST_F(OrderServiceTest, AddingAnItemSelectsTheNewestLineOfTheSeat) {
  openOrder(twoSeats());
  seatNumber()->setState(1);
  Json answer = twoSeats();
  answer["seatList"][1]["detailsList"].push_back(serviceLine("d4"));
  server->reply("POST", "/v3/details", FakeReply::json(answer));
  const MenuMenuItem::Ptr item = soup();
  const Order::Ptr now = run(service->addItem(item, true));
  EXPECT_EQ(only("POST", "/v3/details").json()["seat"], 1);
  EXPECT_EQ(only("POST", "/v3/details").json()["ignoreGroupProductSetting"], true);
  EXPECT_EQ(now, service->state());
  ASSERT_EQ(orderLines()->state().size(), 1);
  EXPECT_EQ(orderLines()->state()[0]->id, QString("d4"));
  EXPECT_EQ(Providers::read<SelectedMenuItem>(SelectedMenuItem::providerName)->state(), item);

  signOut();
  server->clearRequests();
  run(service->addItem(item));
  EXPECT_TRUE(only("POST", "/v3/details").json()["staff"].is_null()) << "nobody signed in: no staff name";
}

TEST_F(OrderServiceTest, CombiningNeedsASignedInStaffMember) {
  openOrder(twoSeats());
  signOut();
  EXPECT_THROW(run(service->combineOrder({"o2"})), std::runtime_error);
  EXPECT_TRUE(server->requests().isEmpty());
  signIn();
  server->reply("POST", "/v2/order/combine", FakeReply::json({{"message", "no"}}, 400));
  EXPECT_FALSE(run(service->combineOrder({"o2"})));
  server->reply("POST", "/v2/order/combine", FakeReply::json(serviceOrder("o1")));
  EXPECT_TRUE(run(service->combineOrder({"o2"})));
  EXPECT_EQ(service->state()->seatList.size(), 2) << "the state stays";
}

// --- locks ---------------------------------------------------------------------------

TEST_F(OrderServiceTest, LockAndUnlockArePairedOnEveryPath) {
  struct Row {
    const char* name;
    std::function<void()> script;
    std::function<void()> call;
    int locks;
    int unlocks;
    bool heldAfter;  // whether this terminal still holds o1 at the fake
  };
  const QList<Row> rows = {
      {"a void that goes through releases the lock",
       [this] { server->reply("POST", "/api/order/void", FakeReply::json(Json::object())); },
       [this] { EXPECT_TRUE(run(service->deleteOrder("wrong table"))); }, 0, 1, false},
      {"a void the store server refuses answers false and still releases the lock",
       [this] { server->reply("POST", "/api/order/void", FakeReply::json({{"message", "paid"}}, 400)); },
       [this] { EXPECT_FALSE(run(service->deleteOrder("wrong table"))); }, 0, 1, false},
      {"a void that never got an answer answers false and still releases the lock",
       [this] { server->reply("POST", "/api/order/void", FakeReply::dropped()); },
       [this] { EXPECT_FALSE(run(service->deleteOrder("wrong table"))); }, 0, 1, false},
      {"fetching with the lock locks once",
       [] {}, [this] { EXPECT_NE(run(service->getOrderById("o1")), nullptr); },
       1, 0, true},
      {"a lock whose answer was lost is released again, and no order is given",
       [this] { server->reply("GET", "/api/order/lock/o1", FakeReply::dropped()); },
       [this] { EXPECT_THROW(run(service->getOrderById("o1")), OrderNotHeld); }, 1, 1, false},
      {"a fetch without the lock that failed takes no lock",
       [this] { server->reply("GET", "/api/order/o1", FakeReply::dropped()); },
       [this] { EXPECT_THROW(run(service->getOrderById("o1", false)), std::exception); }, 0, 0, true},
      {"isOrderPaid never locks",
       [] {}, [this] { EXPECT_FALSE(run(service->isOrderPaid("o1"))); }, 0, 0, true},
      {"leaving the order releases the lock",
       [] {}, [this] { run(service->clearData()); }, 0, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearScripts();
    openOrder(twoSeats());
    row.script();
    row.call();
    EXPECT_EQ(locks(), row.locks);
    EXPECT_EQ(unlocks(), row.unlocks);
    EXPECT_EQ(server->lockedOrderId("pos-1") == "o1", row.heldAfter);
  }
}

TEST_F(OrderServiceTest, AVoidWithNoOrderOnScreenAnswersFalseAndSendsNothing) {
  // A guest terminal's reset may come before any order was started.
  ASSERT_TRUE(!service->state() || service->state()->id.isEmpty());
  EXPECT_FALSE(run(service->deleteOrder("Customer left")));
  EXPECT_TRUE(server->requests("POST", "/api/order/void").isEmpty());
  EXPECT_EQ(unlocks(), 0);
}

QStringList* capturedMessages = nullptr;
void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  if (capturedMessages) capturedMessages->append(message);
}

TEST_F(OrderServiceTest, TheVoidCarriesTheOrderStaffAndReasonWithoutPrintingAndLogsNoStaffName) {
  for (const FakeReply& reply : {FakeReply::json({{"message", "paid"}}, 400), FakeReply::dropped()}) {
    openOrder(twoSeats());
    server->reply("POST", "/api/order/void", reply);
    QStringList messages;
    capturedMessages = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    const bool voided = run(service->deleteOrder("wrong table"));
    qInstallMessageHandler(previous);
    capturedMessages = nullptr;
    EXPECT_FALSE(voided);
    EXPECT_EQ(QString::fromLatin1(only("POST", "/api/order/void").rawQuery),
              "order_id=o1&void_by=Ann&authorized_by=&void_reason=wrong+table&print=false");
    bool named = false;
    for (const QString& m : messages) {
      if (m.contains("void") && m.contains("o1")) named = true;
      EXPECT_FALSE(m.contains("Ann")) << m.toStdString();
    }
    EXPECT_TRUE(named) << messages.join('\n').toStdString();
  }
}

TEST_F(OrderServiceTest, LeavingTheOrderResetsTheHoldersEvenWhenTheReleaseFails) {
  openOrder(twoSeats());
  orderLines()->setState({stateLine("d1")});
  detailItems()->setState({SelectedDetailItem::forLine(stateLine("d1"))});
  seatNumber()->setState(1);
  Providers::read<IsMultiSelect>(IsMultiSelect::providerName)->setState(true);
  auto customer = AppWideProviders::holder<CurrentCustomer>(AppWideProviders::currentCustomer);
  customer->setCurrentCustomer(std::make_shared<Customer>());
  server->reply("GET", "/api/order/unlock", FakeReply::dropped());

  EXPECT_THROW(run(service->clearData()), std::exception) << "the failed release reaches the caller";
  EXPECT_EQ(unlocks(), 1);
  EXPECT_TRUE(orderLines()->state().isEmpty());
  EXPECT_TRUE(detailItems()->state().isEmpty());
  EXPECT_EQ(seatNumber()->state(), 0);
  EXPECT_FALSE(Providers::read<IsMultiSelect>(IsMultiSelect::providerName)->state());
  EXPECT_EQ(customer->state(), nullptr);
  EXPECT_EQ(service->state()->id, QString("o1")) << "the state keeps the last order";
}


}  // namespace
