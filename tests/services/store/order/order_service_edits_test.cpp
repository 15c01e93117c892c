// The order service's batch edits of quantities and notes, in and out of POS mode.
#include "services/store/order/order_service_test_support.h"

namespace {


// --- selection rebuilding ------------------------------------------------------------------

TEST_F(OrderServiceTest, BatchQuantityEditsSendOneChangePerItemAndRebuildTheSelection) {
  struct Row {
    const char* name;
    qint64 quantity;
    QList<SelectedDetailItem> (*selection)(const Order&);
    Json answer;
    Json sent;  // [itemID, itemType, detailParentID, quantity] per change
    // The selection afterwards: type, line id, combo sub-line id, quantity; empty: cleared.
    QList<std::tuple<QString, QString, std::optional<QString>, std::optional<qint64>>> after;
  };
  const Json base = serviceOrder(
      "o1",
      Json::array({seat(0, Json::array({serviceLine("d1", "new", 2), comboLine("c1", {{"s1", 2}, {"s2", 1}})}))}));
  const Json answerBoth = serviceOrder(
      "o1",
      Json::array({seat(0, Json::array({serviceLine("d1", "new", 5), comboLine("c1", {{"s1", 5}, {"s2", 1}})}))}));
  const Json answerWithoutD1 = serviceOrder("o1", Json::array({seat(0, Json::array({comboLine("c1", {{"s1", 1}})}))}));
  const Json answerWithoutS1 =
      serviceOrder("o1", Json::array({seat(0, Json::array({serviceLine("d1"), comboLine("c1", {{"s2", 1}}, 3)}))}));
  auto d1 = [](const Order& o) { return QList<SelectedDetailItem>{SelectedDetailItem::forLine(o.getDetail("d1"))}; };
  auto s1 = [](const Order& o) {
    const OrderDetail::Ptr c1 = o.getDetail("c1");
    return QList<SelectedDetailItem>{SelectedDetailItem::forComboChoice(c1, c1->comboDetailsList[0])};
  };
  auto both = [](const Order& o) {
    const OrderDetail::Ptr c1 = o.getDetail("c1");
    return QList<SelectedDetailItem>{SelectedDetailItem::forComboChoice(c1, c1->comboDetailsList[0]),
                                     SelectedDetailItem::forLine(o.getDetail("d1"))};
  };
  const QList<Row> rows = {
      {"a negative quantity asks for one less than the line has", -1, d1, answerBoth,
       Json::array({Json::array({"d1", "detail", nullptr, 1})}), {{"detail", "d1", std::nullopt, 5}}},
      {"zero is sent as zero", 0, d1, answerBoth, Json::array({Json::array({"d1", "detail", nullptr, 0})}),
       {{"detail", "d1", std::nullopt, 5}}},
      {"a combo sub-line goes with its parent and stays selected", -1, s1, answerBoth,
       Json::array({Json::array({"s1", "combo_detail", "c1", 1})}), {{"combo_detail", "c1", QString("s1"), 5}}},
      {"a sub-line that disappeared selects its parent line", 4, s1, answerWithoutS1,
       Json::array({Json::array({"s1", "combo_detail", "c1", 4})}), {{"detail", "c1", std::nullopt, 3}}},
      {"a selected line that disappeared clears the whole selection", 7, both, answerWithoutD1,
       Json::array({Json::array({"s1", "combo_detail", "c1", 7}), Json::array({"d1", "detail", nullptr, 7})}), {}},
  };
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearScripts();
    openOrder(base);
    detailItems()->setState(row.selection(*service->state()));
    server->reply("PATCH", "/v2/order/update/quantities", FakeReply::json(row.answer));
    run(service->updatePosQuantity(row.quantity));

    const Json body = only("PATCH", "/v2/order/update/quantities").json();
    ASSERT_EQ(body.size(), row.sent.size());
    for (size_t i = 0; i < body.size(); ++i) {
      EXPECT_EQ(body[i]["itemID"], row.sent[i][0]);
      EXPECT_EQ(body[i]["itemType"], row.sent[i][1]);
      EXPECT_EQ(body[i]["detailParentID"], row.sent[i][2]);
      EXPECT_EQ(body[i]["quantity"], row.sent[i][3]);
      EXPECT_TRUE(body[i]["note"].is_null());
    }
    const QList<SelectedDetailItem> after = detailItems()->state();
    ASSERT_EQ(after.size(), row.after.size());
    for (qsizetype i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].type, std::get<0>(row.after[i]));
      EXPECT_EQ(after[i].detailId, std::get<1>(row.after[i]));
      EXPECT_EQ(after[i].comboDetailId, std::get<2>(row.after[i]));
      EXPECT_EQ(after[i].quantity, std::get<3>(row.after[i]));
      EXPECT_EQ(after[i].detail, stateLine(std::get<1>(row.after[i]))) << "the selection holds the answer's line";
    }
  }
}

TEST_F(OrderServiceTest, InModePosSetQuantityAndSetNoteGoThroughTheBatches) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  openOrder(twoSeats());
  detailItems()->setState({SelectedDetailItem::forLine(stateLine("d1"))});
  server->reply("PATCH", "/v2/order/update/quantities", FakeReply::json(twoSeats()).after(200));
  server->reply("PATCH", "/v2/order/update/notes", FakeReply::json(twoSeats()).after(200));
  run(service->setQuantity(4));
  run(service->setNote("d1", "spicy"));
  EXPECT_TRUE(server->requests().isEmpty()) << "both return before their batch is answered";
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/quantities"));
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/notes"));
  EXPECT_TRUE(server->requests("POST", "/api/details/quantity").isEmpty());
  settle(400);
}

TEST_F(OrderServiceTest, BatchNoteEditsWorkOnTheCurrentSeatAndPointTheItemsAtTheNewLines) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  const Json base =
      serviceOrder("o1", Json::array({seat(0, Json::array({serviceLine("d1"), comboLine("c1", {{"s1", 1}})})),
                                      seat(1, Json::array({serviceLine("d3")}))}));
  openOrder(base);
  const OrderDetail::Ptr c1 = stateLine("c1");
  detailItems()->setState({SelectedDetailItem::forLine(stateLine("d3")), SelectedDetailItem::forLine(stateLine("d1")),
                           SelectedDetailItem::forComboChoice(c1, c1->comboDetailsList[0])});
  seatNumber()->setState(0);
  Json answer = base;
  answer["seatList"][0]["detailsList"][0]["note"] = "extra hot";
  server->reply("PATCH", "/v2/order/update/notes", FakeReply::json(answer));
  run(service->updatePosNotes("extra hot"));

  const Json body = only("PATCH", "/v2/order/update/notes").json();
  ASSERT_EQ(body.size(), 2u) << "d3 sits in another seat";
  EXPECT_EQ(body[0]["itemID"], "d1");
  EXPECT_EQ(body[0]["itemType"], "detail");
  EXPECT_TRUE(body[0]["detailParentID"].is_null());
  EXPECT_EQ(body[1]["itemID"], "s1");
  EXPECT_EQ(body[1]["itemType"], "combo_detail");
  EXPECT_EQ(body[1]["detailParentID"], "c1");
  for (const Json& change : body) {
    EXPECT_EQ(change["note"], "extra hot");
    EXPECT_EQ(change["price"], 0.0);
    EXPECT_TRUE(change["quantity"].is_null());
  }
  const QList<SelectedDetailItem> after = detailItems()->state();
  ASSERT_EQ(after.size(), 3) << "the items keep their places";
  EXPECT_EQ(after[0].detailId, QString("d3"));
  EXPECT_EQ(after[0].detail, stateLine("d3"));
  EXPECT_EQ(after[1].detail, stateLine("d1"));
  EXPECT_EQ(after[1].detail->note, QString("extra hot"));
  EXPECT_EQ(after[2].type, SelectedDetailItem::comboDetailType);
}

TEST_F(OrderServiceTest, OffModePosQuantityAndNoteSelectTheAnswersLineOfTheSeat) {
  openOrder(twoSeats());
  seatNumber()->setState(1);
  orderLines()->setState({stateLine("d3"), stateLine("d1")});
  server->reply("POST", "/api/details/quantity", FakeReply::json(twoSeats()));
  run(service->setQuantity(2));
  EXPECT_EQ(only("POST", "/api/details/quantity").query("detail_id"), QString("d3")) << "the first selected line";
  ASSERT_EQ(orderLines()->state().size(), 1);
  EXPECT_EQ(orderLines()->state()[0], stateLine("d3"));

  server->reply("PATCH", "/v2/order/update/notes", FakeReply::json(twoSeats()));
  orderLines()->setState({});
  run(service->setNote("d3", "no salt"));
  ASSERT_EQ(orderLines()->state().size(), 1);
  EXPECT_EQ(orderLines()->state()[0], stateLine("d3"));

  orderLines()->setState({});
  server->clearRequests();
  run(service->setQuantity(2));
  EXPECT_TRUE(server->requests().isEmpty()) << "nothing selected, nothing sent";
}

}  // namespace
