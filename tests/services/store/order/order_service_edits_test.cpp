// The order service's batch edits of quantities and notes, in and out of POS mode.
#include "services/store/order/order_service_test_support.h"

#include "support/wait_for.h"

namespace {


// --- selection rebuilding ------------------------------------------------------------------

TEST_F(OrderServiceTest, BatchQuantityEditsSendOneChangePerItemAndRebuildTheSelection) {
  struct Row {
    const char* name;
    qint64 quantity;
    bool onChoice;  // the combo's side is selected, else the Spring Rolls
    bool refused;   // the store refuses the change: the state and the selection stay
    Json sent;      // [itemID, itemType, detailParentID, quantity], ids named "d1", "c1", "s1"
    qint64 quantityAfter;  // of what is selected afterwards
  };
  const QList<Row> rows = {
      {"a negative quantity asks for one less than the line has", -1, false, false,
       Json::array({"d1", "detail", nullptr, 1}), 1},
      {"a positive one is sent as it is", 5, false, false, Json::array({"d1", "detail", nullptr, 5}), 5},
      {"a combo sub-line goes with its parent and stays selected", 1, true, false,
       Json::array({"s1", "combo_detail", "c1", 1}), 1},
      {"zero is sent as zero, and the store refuses it", 0, false, true, Json::array({"d1", "detail", nullptr, 0}), 2},
      {"two sides where the combo takes one are refused", 2, true, true, Json::array({"s1", "combo_detail", "c1", 2}), 1},
  };
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Two Spring Rolls (d1) and a Lunch Combo (c1) with Spring Rolls as its side (s1).
    openOrder({{kSpringRolls, 0, 2}});
    const Json combo = {{"menuItemID", kLunchCombo}, {"variantID", nullptr}, {"quantity", 1}, {"seat", 0}, {"menuID", 1},
                        {"orderType", "to go"}, {"modifierList", Json::array()},
                        {"comboDetailsList", Json::array({Json{{"menuItemId", kSpringRolls}, {"variantId", nullptr}, {"quantity", 1},
                                                                {"modifierList", Json::array()}, {"comboSectionId", "cs-1111-side"}}})}};
    const Answer added = server->call("PUT", "/v2/details", Json::array({combo}), kDevice);
    ASSERT_EQ(added.status, 200) << added.text().toStdString();
    service->setState(Order::fromJson(added.json()));
    const QString d1 = lineAt(0, 0), c1 = lineAt(0, 1);
    ASSERT_TRUE(stateLine(c1) && stateLine(c1)->comboDetailsList.size() == 1);
    const OrderComboDetail side = stateLine(c1)->comboDetailsList[0];
    const QString s1 = side.id.value_or(QString());
    const QHash<QString, QString> ids = {{"d1", d1}, {"c1", c1}, {"s1", s1}};
    detailItems()->setState({row.onChoice ? SelectedDetailItem::forComboChoice(stateLine(c1), side)
                                          : SelectedDetailItem::forLine(stateLine(d1))});
    const Order::Ptr before = service->state();
    const QList<SelectedDetailItem> selectedBefore = detailItems()->state();
    forgetRequests();
    try {
      run(service->updatePosQuantity(row.quantity));
      EXPECT_FALSE(row.refused) << "a refusal reaches the caller";
    } catch (const std::exception&) {
      EXPECT_TRUE(row.refused);
    }

    const Json body = Json::parse(only("PATCH", "/v2/order/update/quantities").body.toStdString());
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(textOf(body[0]["itemID"]), ids[textOf(row.sent[0])]);
    EXPECT_EQ(body[0]["itemType"], row.sent[1]);
    EXPECT_EQ(row.sent[2].is_null() ? QString() : ids[textOf(row.sent[2])], textOf(body[0]["detailParentID"]));
    EXPECT_EQ(body[0]["quantity"], row.sent[3]);
    EXPECT_TRUE(body[0]["note"].is_null());

    const QList<SelectedDetailItem> after = detailItems()->state();
    ASSERT_EQ(after.size(), 1);
    EXPECT_EQ(after[0].type, row.onChoice ? SelectedDetailItem::comboDetailType : SelectedDetailItem::detailType);
    EXPECT_EQ(after[0].detailId, row.onChoice ? c1 : d1);
    EXPECT_EQ(after[0].comboDetailId, row.onChoice ? std::optional<QString>(s1) : std::nullopt);
    if (row.refused) {
      EXPECT_EQ(service->state(), before);
      EXPECT_EQ(after[0].detail, selectedBefore[0].detail);
    } else {
      EXPECT_NE(service->state(), before) << "the store's answer is the state";
      EXPECT_EQ(after[0].detail, stateLine(after[0].detailId.value_or(QString()))) << "the selection holds the answer's line";
    }
    const OrderDetail::Ptr line = service->state()->getDetail(after[0].detailId.value_or(QString()));
    ASSERT_TRUE(line);
    const qint64 kept = row.onChoice ? line->comboDetailsList.value(0).quantity : line->quantity;
    EXPECT_EQ(kept, row.quantityAfter);
  }
}

TEST_F(OrderServiceTest, InModePosSetQuantityAndSetNoteGoThroughTheBatches) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  openTwoSeats();
  detailItems()->setState({SelectedDetailItem::forLine(stateLine(d1))});
  server->faults().delayNext("PATCH", "/v2/order/update/quantities", 1000);
  server->faults().delayNext("PATCH", "/v2/order/update/notes", 1000);
  const Order::Ptr before = service->state();
  run(service->setQuantity(4));
  run(service->setNote(d1, "spicy"));
  EXPECT_EQ(service->state(), before) << "both return before their batch is answered";
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/quantities"));
  ASSERT_TRUE(server->waitForRequests("PATCH", "/v2/order/update/notes"));
  EXPECT_TRUE(server->requests("POST", "/api/details/quantity").isEmpty());
  // Both were taken up by the store.
  ASSERT_TRUE(waitFor([&] {
    const Json kept = stored(o1);
    const Order::Ptr read = Order::fromJson(kept);
    return read->getDetail(d1) && read->getDetail(d1)->quantity == 4 && read->getDetail(d1)->note == QString("spicy");
  }, 15000));
  ASSERT_TRUE(waitFor([&] { return service->state()->getDetail(d1)->note == QString("spicy"); }, 15000));
}

TEST_F(OrderServiceTest, BatchNoteEditsWorkOnTheCurrentSeatAndPointTheItemsAtTheNewLines) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  // The shared seat: Spring Rolls (d1) and a Lunch Combo (c1) with Spring Rolls as its side
  // (s1); seat 1: Edamame (d3).
  openOrder({{kSpringRolls, 0, 1}, {kEdamame, 1, 1}});
  const Json combo = {{"menuItemID", kLunchCombo}, {"variantID", nullptr}, {"quantity", 1}, {"seat", 0}, {"menuID", 1},
                      {"orderType", "to go"}, {"modifierList", Json::array()},
                      {"comboDetailsList", Json::array({Json{{"menuItemId", kSpringRolls}, {"variantId", nullptr}, {"quantity", 1},
                                                              {"modifierList", Json::array()}, {"comboSectionId", "cs-1111-side"}}})}};
  const Answer added = server->call("PUT", "/v2/details", Json::array({combo}), kDevice);
  ASSERT_EQ(added.status, 200) << added.text().toStdString();
  service->setState(Order::fromJson(added.json()));
  const QString d1 = lineAt(0, 0), c1 = lineAt(0, 1), d3 = lineAt(1, 0);
  ASSERT_TRUE(stateLine(c1) && stateLine(c1)->comboDetailsList.size() == 1);
  const QString s1 = stateLine(c1)->comboDetailsList[0].id.value_or(QString());
  const OrderDetail::Ptr c1Line = stateLine(c1);
  detailItems()->setState({SelectedDetailItem::forLine(stateLine(d3)), SelectedDetailItem::forLine(stateLine(d1)),
                           SelectedDetailItem::forComboChoice(c1Line, c1Line->comboDetailsList[0])});
  seatNumber()->setState(0);
  forgetRequests();
  run(service->updatePosNotes("extra hot"));

  const Json body = Json::parse(only("PATCH", "/v2/order/update/notes").body.toStdString());
  ASSERT_EQ(body.size(), 2u) << "d3 sits in another seat";
  EXPECT_EQ(textOf(body[0]["itemID"]), d1);
  EXPECT_EQ(body[0]["itemType"], "detail");
  EXPECT_TRUE(body[0]["detailParentID"].is_null());
  EXPECT_EQ(textOf(body[1]["itemID"]), s1);
  EXPECT_EQ(body[1]["itemType"], "combo_detail");
  EXPECT_EQ(textOf(body[1]["detailParentID"]), c1);
  for (const Json& change : body) {
    EXPECT_EQ(change["note"], "extra hot");
    EXPECT_EQ(change["price"], 0.0);
    EXPECT_TRUE(change["quantity"].is_null());
  }
  const QList<SelectedDetailItem> after = detailItems()->state();
  ASSERT_EQ(after.size(), 3) << "the items keep their places";
  EXPECT_EQ(after[0].detailId, d3);
  EXPECT_EQ(after[0].detail, stateLine(d3));
  EXPECT_EQ(after[1].detail, stateLine(d1));
  EXPECT_EQ(after[1].detail->note, QString("extra hot"));
  EXPECT_EQ(after[2].type, SelectedDetailItem::comboDetailType);
  // The store keeps both notes, the combo choice's on the choice.
  const Order::Ptr kept = Order::fromJson(stored(service->state()->id));
  EXPECT_EQ(kept->getDetail(d1)->note, QString("extra hot"));
  EXPECT_EQ(kept->getDetail(c1)->comboDetailsList.value(0).note, QString("extra hot"));
  EXPECT_FALSE(kept->getDetail(d3)->note.has_value() && !kept->getDetail(d3)->note->isEmpty());
}

TEST_F(OrderServiceTest, OffModePosQuantityAndNoteSelectTheAnswersLineOfTheSeat) {
  openTwoSeats();
  seatNumber()->setState(1);
  orderLines()->setState({stateLine(d3), stateLine(d1)});
  run(service->setQuantity(2));
  EXPECT_EQ(only("POST", "/api/details/quantity").queryValue("detail_id"), d3) << "the first selected line";
  ASSERT_EQ(orderLines()->state().size(), 1);
  EXPECT_EQ(orderLines()->state()[0], stateLine(d3));
  EXPECT_EQ(stateLine(d3)->quantity, 2) << "the store's answer";

  orderLines()->setState({});
  run(service->setNote(d3, "no salt"));
  ASSERT_EQ(orderLines()->state().size(), 1);
  EXPECT_EQ(orderLines()->state()[0], stateLine(d3));
  EXPECT_EQ(stateLine(d3)->note, QString("no salt"));

  orderLines()->setState({});
  forgetRequests();
  run(service->setQuantity(2));
  EXPECT_TRUE(sent().isEmpty()) << "nothing selected, nothing sent";
}

}  // namespace
