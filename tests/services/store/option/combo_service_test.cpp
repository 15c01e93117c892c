#include "services/store/option/combo_service.h"

#include <gtest/gtest.h>

#include <functional>

#include "models/menu/menu_item_modifier_group.h"
#include "option_test_base.h"
#include "utils/json.h"

using namespace option_test;

namespace {

class ComboServiceTest : public OptionServiceTest {
 protected:
  ComboService& combos() { return *ComboService::read(); }
};

TEST_F(ComboServiceTest, EachEditMakesItsOneCall) {
  answerWith(startOrder());
  const ComboItem item = choiceOf("s1", 21, 1.5);
  const Json deleteBody = Json::array({Json{{"deletedBy", "Ann"},
                                            {"deleteReason", "Not a right one"},
                                            {"itemID", "302"},
                                            {"itemType", "combo_modifier"},
                                            {"detailParentID", "d1,c1"}}});
  // Each row opens the page again: the refresh after a call moves the selection.
  auto onPage = [this](std::function<void()> call, std::optional<QString> posLine = std::nullopt) {
    return [this, call, posLine] {
      EXPECT_TRUE(LocalStorage::setPosMode(posLine ? QStringLiteral("pos") : QStringLiteral("handpos")));
      select({"d1", "d2"}, QStringLiteral("c1"));
      if (posLine) selectDetailItem(*posLine);
      call();
    };
  };
  checkWire({
      {"addComboItem goes to the last selected line", onPage([&] { run(combos().addComboItem(item)); }), "POST",
       "/api/combodetail", "detail_id=d2&combo_section_id=s1&item_id=21&item_value=1.5", {}},
      {"addComboItem without a price", onPage([&] { run(combos().addComboItem(choiceOf("s2", 22))); }), "POST",
       "/api/combodetail", "detail_id=d2&combo_section_id=s2&item_id=22", {}},
      {"deleteComboItem takes the last choice of the item", onPage([&] { run(combos().deleteComboItem(item)); }),
       "DELETE", "/api/combodetail", "detail_id=d1&combo_detail_id=c2", {}},
      {"setComboItemVariant on the last selected line", onPage([&] { run(combos().setComboItemVariant(5, item)); }),
       "POST", "/api/combodetail/variant", "detail_id=d2&combo_detail_id=c1&variant_id=5", {}},
      {"setComboItemVariant on the landscape POS", onPage([&] { run(combos().setComboItemVariant(5, item)); }, "d1"),
       "POST", "/api/combodetail/variant", "detail_id=d1&combo_detail_id=c1&variant_id=5", {}},
      {"updateComboItemModifier", onPage([&] { EXPECT_TRUE(run(combos().updateComboItemModifier(301))); }), "POST",
       "/api/modifier/toggle", "detail_id=c1&modifier_id=301&is_combo=true", {}},
      {"one more of a modifier", onPage([&] { run(combos().setComboItemModifierQty(item, 301, "add")); }), "POST",
       "/api/modifier/quantity", "detail_id=c1&modifier_id=301&is_combo=true&quantity=3", {}},
      {"one less of a modifier", onPage([&] { run(combos().setComboItemModifierQty(item, 301, "remove")); }), "POST",
       "/api/modifier/quantity", "detail_id=c1&modifier_id=301&is_combo=true&quantity=1", {}},
      {"one less of a single modifier deletes it",
       onPage([&] { run(combos().setComboItemModifierQty(item, 302, "remove")); }), "DELETE", "/v2/order/delete/items",
       "", deleteBody},
      {"one more of a modifier the choice does not have",
       onPage([&] { run(combos().setComboItemModifierQty(item, 399, "add")); }), "POST", "/api/modifier/quantity",
       "detail_id=c1&modifier_id=399&is_combo=true&quantity=1", {}},
  });
}

TEST_F(ComboServiceTest, WithoutTheLineOrChoiceItNeedsNothingIsSent) {
  answerWith(startOrder());
  const ComboItem item = choiceOf("s1", 21);
  struct Row {
    const char* name;
    std::function<void()> open;
    std::function<void()> call;
  };
  auto emptyCombo = [&] {
    select({"d1"});
    OptionHolders::comboDetails()->setState({OrderComboDetail{}});
  };
  const QList<Row> rows{
      {"addComboItem without a selected line", [&] { select({}); }, [&] { run(combos().addComboItem(item)); }},
      {"deleteComboItem without a selected line", [&] { select({}); }, [&] { run(combos().deleteComboItem(item)); }},
      {"deleteComboItem of an item the line does not have", [&] { select({"d1"}, QStringLiteral("c1")); },
       [&] { run(combos().deleteComboItem(choiceOf("s2", 21))); }},
      {"setComboItemVariant without a combo line", [&] { select({"d1"}); },
       [&] { run(combos().setComboItemVariant(5, item)); }},
      {"updateComboItemModifier without a combo line", [&] { select({"d1"}); },
       [&] { EXPECT_FALSE(run(combos().updateComboItemModifier(301))); }},
      {"setComboItemModifierQty without a combo line", [&] { select({"d1"}); },
       [&] { run(combos().setComboItemModifierQty(item, 301, "add")); }},
      {"one less of a modifier the choice does not have", [&] { select({"d1"}, QStringLiteral("c1")); },
       [&] { run(combos().setComboItemModifierQty(item, 399, "remove")); }},
      {"a modifier on the empty combo line of nothing chosen", emptyCombo,
       [&] { EXPECT_FALSE(run(combos().updateComboItemModifier(301))); }},
      {"a modifier quantity on the empty combo line", emptyCombo,
       [&] { run(combos().setComboItemModifierQty(item, 301, "add")); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.open();
    const QList<OrderDetail::Ptr> linesBefore = selectedLines();
    const QList<OrderComboDetail> combosBefore = selectedCombos();
    server->clearRequests();
    row.call();
    settle(50);
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_EQ(stored(), shown);
    EXPECT_EQ(selectedLines(), linesBefore);
    EXPECT_EQ(selectedCombos(), combosBefore);
  }
}

TEST_F(ComboServiceTest, TheRefreshSortsTheSeatByTimeAddedAndSelectsTheNewestChoiceOfTheItem) {
  // The store server answers with the seat's lines out of time order and a second choice of 21.
  const Json answer = optionOrder(
      "o1", Json::array({seat(
                0, Json::array({optionLine("d2", 20),
                                optionLine("d1", 10,
                                           Json::array({combo("c1", "d1", "s1", 21, 1), combo("c4", "d1", "s1", 21, 2),
                                                        combo("c3", "d1", "s2", 22, 1)})),
                                optionLine("d0", 5)}))}));
  answerWith(answer);
  select({"d1", "d2"}, QStringLiteral("c1"));
  run(combos().addComboItem(choiceOf("s1", 21)));

  ASSERT_NE(stored(), shown) << "the answer is the order service's state";
  EXPECT_EQ(ids(stored()->seatList[0]->detailsList), (QList<QString>{"d0", "d1", "d2"}));
  EXPECT_EQ(ids(selectedLines()), QList<QString>{"d1"}) << "only the first selected line is kept";
  EXPECT_EQ(selectedLines()[0], stored()->getDetail("d1")) << "the line of the stored order";
  ASSERT_EQ(selectedCombos().size(), 1);
  EXPECT_EQ(selectedCombos()[0].id, "c4");
  ASSERT_EQ(selectedItems().size(), 1);
  const SelectedDetailItem& entry = selectedItems()[0];
  EXPECT_EQ(entry.type, "combo_detail");
  EXPECT_EQ(entry.detailId, "d1");
  EXPECT_EQ(entry.detail, stored()->getDetail("d1"));
  EXPECT_EQ(entry.comboDetailId, "c4");
  EXPECT_EQ(entry.quantity, 2);
}

TEST_F(ComboServiceTest, TheRefreshReadsTheLinesOfTheCurrentSeat) {
  const Json answer =
      optionOrder("o1", Json::array({seat(0, Json::array({optionLine("d1", 1)})),
                                     seat(1, Json::array({optionLine("d5", 9), optionLine("d1", 3)}))}));
  select({"d1"}, QStringLiteral("c1"));
  SeatNumber::read()->setState(1);
  combos().setNewData(Order::fromJson(answer), choiceOf("s1", 21));
  EXPECT_EQ(ids(stored()->seatList[1]->detailsList), (QList<QString>{"d1", "d5"}));
  EXPECT_EQ(selectedLines(), QList<OrderDetail::Ptr>{stored()->seatList[1]->detailsList[0]});
}

TEST_F(ComboServiceTest, ARefreshForAChoiceNoLongerOnTheLineSelectsAnEmptyComboLine) {
  select({"d1"}, QStringLiteral("c3"));
  combos().setNewData(Order::fromJson(startOrder()), choiceOf("s3", 40));
  ASSERT_EQ(selectedCombos().size(), 1);
  const OrderComboDetail& empty = selectedCombos()[0];
  EXPECT_EQ(empty.menuItemID, 0);
  EXPECT_EQ(empty.quantity, 0);
  EXPECT_FALSE(empty.id);
  EXPECT_TRUE(empty.modifierList.isEmpty());
  EXPECT_TRUE(empty.specialRequestList.isEmpty());
  ASSERT_EQ(selectedItems().size(), 1);
  EXPECT_EQ(selectedItems()[0].type, "combo_detail");
  EXPECT_EQ(selectedItems()[0].detailId, "d1");
  EXPECT_FALSE(selectedItems()[0].comboDetailId);
  EXPECT_EQ(selectedItems()[0].quantity, 0);
}

TEST_F(ComboServiceTest, ARefreshWhoseSeatOrLineIsGoneSelectsNothingAndStillStoresTheOrder) {
  struct Row {
    const char* name;
    qint64 seat;
    Json answer;
  };
  const QList<Row> rows{
      {"the seat is not in the order", 3, startOrder()},
      {"the line was deleted", 0, optionOrder("o1", Json::array({seat(0, Json::array({optionLine("d2", 2)}))}))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    select({"d1"}, QStringLiteral("c1"));
    SeatNumber::read()->setState(row.seat);
    const Order::Ptr answer = Order::fromJson(row.answer);
    combos().setNewData(answer, choiceOf("s1", 21));
    EXPECT_EQ(stored(), answer);
    EXPECT_TRUE(selectedLines().isEmpty());
    EXPECT_TRUE(selectedCombos().isEmpty());
    EXPECT_TRUE(selectedItems().isEmpty());
  }
}

TEST_F(ComboServiceTest, AFailedCallChangesNothingAndReachesTheCaller) {
  server->reply("POST", "/api/log/error", FakeReply::empty(200));
  server->reply("POST", "/api/combodetail", FakeReply::text("Combo is sent", 400));
  select({"d1"}, QStringLiteral("c1"));
  const QList<OrderComboDetail> before = selectedCombos();
  EXPECT_THROW(run(combos().addComboItem(choiceOf("s1", 21))), ApiError);
  EXPECT_EQ(stored(), shown);
  EXPECT_EQ(ids(selectedLines()), QList<QString>{"d1"});
  EXPECT_EQ(selectedCombos(), before);
}

}  // namespace
