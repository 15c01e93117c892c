/*
 * Checks how edits to the choices of a combo line travel: from the selection on screen into a
 * request, into the store's order, and back into the stored order and the selection. Some tests
 * run an edit against the fake store server and compare the request or what the store kept; others
 * hand a ready answer to setNewData and look at the refresh alone. An order must be opened or
 * shown before lines are selected, because the edits take their target from the selection.
 */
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

  // d1: a Lunch Combo with Beef Noodle Soup (medium) as its main (c1: Extra Beef x2, Hot; the
  // soup takes three add-ons at most) and Spring Rolls as its side (c2); d2: a Lunch Combo
  // nothing is chosen for yet.
  void openCombos() {
    open(Json::array({sheetLine(kLunchCombo, nullptr, Json::array(),
                                Json::array({sheetChoice("cs-1111-main", kBeefNoodleSoup, 3002,
                                                         Json::array({sheetModifier(kExtraBeef, 2), sheetModifier(kHot)})),
                                             sheetChoice("cs-1111-side", kSpringRolls)})),
                      sheetLine(kLunchCombo)}));
  }
  static constexpr qint64 kLunchCombo = 1111, kBeefNoodleSoup = 1021, kSpringRolls = 1001, kEdamame = 1006,
                          kMilkTea = 1092, kLoMein = 1024;
  static constexpr qint64 kExtraBeef = 2021, kHot = 2004, kBokChoy = 2023, kFriedTofu = 2024;
};

TEST_F(ComboServiceTest, EachEditMakesItsOneCall) {
  const ComboItem soup = choiceOf("cs-1111-main", kBeefNoodleSoup, 1.5);
  // Each row opens a new order and its page: the store keeps what the row before did.
  auto onPage = [this](std::function<void()> call, std::optional<QString> posLine = std::nullopt) {
    // The call and posLine are copied into the returned lambda because it runs later, inside
    // checkWire, when the parameters of onPage are gone.
    return [this, call, posLine] {
      openCombos();
      EXPECT_TRUE(LocalStorage::setPosMode(posLine ? QStringLiteral("pos") : QStringLiteral("handpos")));
      // Both lines are selected with d2 last, while c1 belongs to d1, so the ids in the request
      // show which line the service took.
      select({"d1", "d2"}, QStringLiteral("c1"));
      // Only the landscape POS row names a line here, and its variant goes to that line, d1,
      // instead of d2, the last one selected.
      if (posLine) selectDetailItem(*posLine);
      call();
    };
  };
  const auto target = [this](QString pattern) {
    // The names are replaced only when the expectation is read, because id() needs the row's order
    // to be open: {d2} then becomes the id that line has in that order.
    return [this, pattern] {
      QString out = pattern;
      for (const char* name : {"d1", "d2", "c1", "c2"}) out.replace(QStringLiteral("{%1}").arg(name), id(name));
      return out;
    };
  };
  // The expected quantities follow from c1 and are totals, not differences. Extra Beef stands at
  // 2, so "add" sends 3 and "remove" sends 1. Hot stands at 1, so one less would leave 0 and goes
  // out as a delete instead. Fried Tofu is not on the choice, counts as 0 and is sent as 1.
  checkWire({
      {"addComboItem goes to the last selected line", onPage([&] { run(combos().addComboItem(soup)); }), "POST",
       target("/api/combodetail?detail_id={d2}&combo_section_id=cs-1111-main&item_id=1021&item_value=1.5")},
      {"addComboItem without a price", onPage([&] { run(combos().addComboItem(choiceOf("cs-1111-side", kEdamame))); }), "POST",
       target("/api/combodetail?detail_id={d2}&combo_section_id=cs-1111-side&item_id=1006")},
      {"deleteComboItem takes the choice of the item", onPage([&] { run(combos().deleteComboItem(soup)); }), "DELETE",
       target("/api/combodetail?detail_id={d1}&combo_detail_id={c1}")},
      {"setComboItemVariant on the last selected line", onPage([&] { run(combos().setComboItemVariant(3001, soup)); }), "POST",
       target("/api/combodetail/variant?detail_id={d2}&combo_detail_id={c1}&variant_id=3001")},
      {"setComboItemVariant on the landscape POS", onPage([&] { run(combos().setComboItemVariant(3001, soup)); }, "d1"), "POST",
       target("/api/combodetail/variant?detail_id={d1}&combo_detail_id={c1}&variant_id=3001")},
      {"updateComboItemModifier", onPage([&] { EXPECT_TRUE(run(combos().updateComboItemModifier(kBokChoy))); }), "POST",
       target("/api/modifier/toggle?detail_id={c1}&modifier_id=2023&is_combo=true")},
      {"one more of a modifier", onPage([&] { run(combos().setComboItemModifierQty(soup, kExtraBeef, "add")); }), "POST",
       target("/api/modifier/quantity?detail_id={c1}&modifier_id=2021&is_combo=true&quantity=3")},
      {"one less of a modifier", onPage([&] { run(combos().setComboItemModifierQty(soup, kExtraBeef, "remove")); }), "POST",
       target("/api/modifier/quantity?detail_id={c1}&modifier_id=2021&is_combo=true&quantity=1")},
      {"one less of a single modifier deletes it",
       onPage([&] { run(combos().setComboItemModifierQty(soup, kHot, "remove")); }), "DELETE",
       target("/v2/order/delete/items"),
       [this] {
         // The parents are one string, the line's id and then the choice's id with a comma
         // between, and the item id is text. The body is built in a lambda because it needs the
         // ids of the open order, as the target does.
         return std::optional<Json>(Json::array({Json{{"deletedBy", "Manager"},
                                                      {"deleteReason", "Not a right one"},
                                                      {"itemID", "2004"},
                                                      {"itemType", "combo_modifier"},
                                                      {"detailParentID", (id("d1") + "," + id("c1")).toStdString()}}}));
       }},
      {"one more of a modifier the choice does not have",
       onPage([&] { run(combos().setComboItemModifierQty(soup, kFriedTofu, "add")); }), "POST",
       target("/api/modifier/quantity?detail_id={c1}&modifier_id=2024&is_combo=true&quantity=1")},
  });
}

TEST_F(ComboServiceTest, TheStoreTakesEachEditOfTheChoices) {
  // What the store keeps of the main choice of d1 after each edit on the landscape POS.
  struct Row {
    const char* name;
    std::function<void()> call;
    std::function<void(const OrderDetail& d1)> check;
  };
  const ComboItem soup = choiceOf("cs-1111-main", kBeefNoodleSoup);
  const auto quantityOf = [](const OrderComboDetail& c, qint64 modifierId) {
    for (const OrderModifierDetail& m : c.modifierList)
      if (m.modifierItemID == modifierId) return m.quantity;
    // A modifier that is gone counts as 0, so the row that removes Hot can compare numbers. The
    // explicit type makes both returns agree, as the lambda's return type is deduced.
    return qint64(0);
  };
  const QList<Row> rows = {
      {"a drink added", [&] { run(combos().addComboItem(choiceOf("cs-1111-drink", kMilkTea))); },
       [](const OrderDetail& d1) {
         // The main and the side were there before, so the drink is the third and comes last, at
         // index 2.
         ASSERT_EQ(d1.comboDetailsList.size(), 3);
         EXPECT_EQ(d1.comboDetailsList[2].menuItemID, kMilkTea);
       }},
      {"the soup taken off", [&] { run(combos().deleteComboItem(soup)); },
       [](const OrderDetail& d1) {
         // With the main gone, the side moves up to index 0.
         ASSERT_EQ(d1.comboDetailsList.size(), 1);
         EXPECT_EQ(d1.comboDetailsList[0].menuItemID, kSpringRolls);
       }},
      {"the soup small", [&] { run(combos().setComboItemVariant(3001, soup)); },
       [](const OrderDetail& d1) { EXPECT_EQ(d1.comboDetailsList.value(0).variantID, 3001); }},
      {"three extra beef", [&] { run(combos().setComboItemModifierQty(soup, kExtraBeef, "add")); },
       [&](const OrderDetail& d1) { EXPECT_EQ(quantityOf(d1.comboDetailsList.value(0), kExtraBeef), 3); }},
      {"not hot", [&] { run(combos().setComboItemModifierQty(soup, kHot, "remove")); },
       [&](const OrderDetail& d1) {
         EXPECT_EQ(quantityOf(d1.comboDetailsList.value(0), kHot), 0);
         // On an empty list value(0) gives a blank choice, where Hot would be 0 as well; Extra
         // Beef still at 2 proves that the choice itself survived.
         EXPECT_EQ(quantityOf(d1.comboDetailsList.value(0), kExtraBeef), 2);
       }},
  };
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Opened anew for each row, since the checks count from two choices and from Extra Beef at 2.
    openCombos();
    select({"d1"}, QStringLiteral("c1"));
    selectDetailItem("d1");
    row.call();
    // Reads the order as the store holds it, apart from what the app shows; the last check of the
    // loop compares the two.
    const Order::Ptr store = kept();
    ASSERT_TRUE(store && store->getDetail(id("d1")));
    row.check(*store->getDetail(id("d1")));
    EXPECT_EQ(ids(stored()->detailList()), ids(store->detailList())) << "the store's answer is on screen";
  }
}

TEST_F(ComboServiceTest, WithoutTheLineOrChoiceItNeedsNothingIsSent) {
  // Opened once for all rows, because none of them may change the order; a row sets only its own
  // selection.
  openCombos();
  const ComboItem item = choiceOf("cs-1111-main", kBeefNoodleSoup);
  struct Row {
    const char* name;
    std::function<void()> open;
    std::function<void()> call;
  };
  // One combo line is selected here, but it has no id and no item, so a check for an empty
  // selection alone would not stop the call. A refresh that no longer finds its choice leaves this
  // same state behind.
  auto emptyCombo = [&] {
    select({"d1"});
    OptionHolders::comboDetails()->setState({OrderComboDetail{}});
  };
  const QList<Row> rows{
      {"addComboItem without a selected line", [&] { select({}); }, [&] { run(combos().addComboItem(item)); }},
      {"deleteComboItem without a selected line", [&] { select({}); }, [&] { run(combos().deleteComboItem(item)); }},
      {"deleteComboItem of an item the line does not have", [&] { select({"d1"}, QStringLiteral("c1")); },
       [&] { run(combos().deleteComboItem(choiceOf("cs-1111-main", kLoMein))); }},
      {"setComboItemVariant without a combo line", [&] { select({"d1"}); },
       [&] { run(combos().setComboItemVariant(3001, item)); }},
      {"updateComboItemModifier without a combo line", [&] { select({"d1"}); },
       [&] { EXPECT_FALSE(run(combos().updateComboItemModifier(kBokChoy))); }},
      {"setComboItemModifierQty without a combo line", [&] { select({"d1"}); },
       [&] { run(combos().setComboItemModifierQty(item, kExtraBeef, "add")); }},
      {"one less of a modifier the choice does not have", [&] { select({"d1"}, QStringLiteral("c1")); },
       [&] { run(combos().setComboItemModifierQty(item, kFriedTofu, "remove")); }},
      {"a modifier on the empty combo line of nothing chosen", emptyCombo,
       [&] { EXPECT_FALSE(run(combos().updateComboItemModifier(kBokChoy))); }},
      {"a modifier quantity on the empty combo line", emptyCombo,
       [&] { run(combos().setComboItemModifierQty(item, kExtraBeef, "add")); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.open();
    // Taken after row.open(), so that the selecting itself does not count as a change.
    const QList<OrderDetail::Ptr> linesBefore = selectedLines();
    const QList<OrderComboDetail> combosBefore = selectedCombos();
    // Drops whatever opening and selecting may have sent, which leaves only the row's own requests
    // to look at.
    server->faults().clearRequests();
    row.call();
    // Without this wait, a request sent late would slip past the check below.
    settle();
    EXPECT_TRUE(sent().isEmpty());
    EXPECT_EQ(stored(), shown);
    EXPECT_EQ(selectedLines(), linesBefore);
    EXPECT_EQ(selectedCombos(), combosBefore);
  }
}

TEST_F(ComboServiceTest, TheRefreshSelectsTheNewChoiceOnTheStoresLine) {
  openCombos();
  select({"d1"}, QStringLiteral("c1"));
  run(combos().addComboItem(choiceOf("cs-1111-drink", kMilkTea)));

  ASSERT_NE(stored(), shown) << "the answer is the order service's state";
  // The line is looked up again in the new order, as the one selected before the call belongs to
  // the order that was replaced.
  const OrderDetail::Ptr d1 = stored()->getDetail(id("d1"));
  ASSERT_TRUE(d1);
  ASSERT_EQ(d1->comboDetailsList.size(), 3);
  EXPECT_EQ(ids(selectedLines()), QList<QString>{id("d1")});
  EXPECT_EQ(selectedLines()[0], d1) << "the line of the stored order";
  ASSERT_EQ(selectedCombos().size(), 1);
  // The selection was on c1 before the call, so this shows that it moved to the added choice.
  EXPECT_EQ(selectedCombos()[0].menuItemID, kMilkTea);
  EXPECT_EQ(selectedCombos()[0].id, d1->comboDetailsList[2].id) << "the store's new choice";
  ASSERT_EQ(selectedItems().size(), 1);
  // The entry names the line and the choice by id and also holds the line itself, so all three
  // have to agree with the new order.
  const SelectedDetailItem& entry = selectedItems()[0];
  EXPECT_EQ(entry.type, "combo_detail");
  EXPECT_EQ(entry.detailId, id("d1"));
  EXPECT_EQ(entry.detail, d1);
  EXPECT_EQ(entry.comboDetailId, d1->comboDetailsList[2].id);
  EXPECT_EQ(entry.quantity, 1);
}

TEST_F(ComboServiceTest, TheRefreshSortsTheSeatByTimeAddedAndSelectsTheNewestChoiceOfTheItem) {
  // An answer with the seat's lines out of time order and a second choice of 21.
  show(Order::fromJson(startOrder()));
  // The number after a line's id is its time added: 20, 10 and 5 sort to d0, d1, d2. The last
  // number of a choice is its quantity, so the 2 found at the end belongs to c4 and not to c1,
  // which has 1. c3 stands last in the list but is item 22, so simply taking the last choice would
  // fail here.
  const Json answer = optionOrder(
      "o1", Json::array({seat(
                0, Json::array({optionLine("d2", 20),
                                optionLine("d1", 10,
                                           Json::array({combo("c1", "d1", "s1", 21, 1), combo("c4", "d1", "s1", 21, 2),
                                                        combo("c3", "d1", "s2", 22, 1)})),
                                optionLine("d0", 5)}))}));
  select({"d1", "d2"}, QStringLiteral("c1"));
  combos().setNewData(Order::fromJson(answer), choiceOf("s1", 21));

  ASSERT_NE(stored(), shown) << "the answer is the order service's state";
  EXPECT_EQ(ids(stored()->seatList[0]->detailsList), (QList<QString>{"d0", "d1", "d2"}));
  EXPECT_EQ(ids(selectedLines()), QList<QString>{"d1"}) << "only the first selected line is kept";
  EXPECT_EQ(selectedLines()[0], stored()->getDetail("d1")) << "the line of the stored order";
  ASSERT_EQ(selectedCombos().size(), 1);
  EXPECT_EQ(selectedCombos()[0].id, "c4");
  ASSERT_EQ(selectedItems().size(), 1);
  const SelectedDetailItem& entry = selectedItems()[0];
  EXPECT_EQ(entry.comboDetailId, "c4");
  EXPECT_EQ(entry.quantity, 2);
}

TEST_F(ComboServiceTest, TheRefreshReadsTheLinesOfTheCurrentSeat) {
  show(Order::fromJson(startOrder()));
  // d1 is on both seats, so its id alone cannot tell which seat the refresh read. On seat 1 the
  // times are 9 for d5 and 3 for d1, which puts d1 first after sorting.
  const Json answer =
      optionOrder("o1", Json::array({seat(0, Json::array({optionLine("d1", 1)})),
                                     seat(1, Json::array({optionLine("d5", 9), optionLine("d1", 3)}))}));
  select({"d1"}, QStringLiteral("c1"));
  // Set before the refresh, which reads the current seat to find the lines it sorts and searches.
  SeatNumber::read()->setState(1);
  combos().setNewData(Order::fromJson(answer), choiceOf("s1", 21));
  EXPECT_EQ(ids(stored()->seatList[1]->detailsList), (QList<QString>{"d1", "d5"}));
  // Compares the line object itself, since a check by id would also pass with the d1 of seat 0.
  EXPECT_EQ(selectedLines(), QList<OrderDetail::Ptr>{stored()->seatList[1]->detailsList[0]});
}

TEST_F(ComboServiceTest, ARefreshForAChoiceNoLongerOnTheLineSelectsAnEmptyComboLine) {
  show(Order::fromJson(startOrder()));
  select({"d1"}, QStringLiteral("c3"));
  // The refresh looks for item 40 in section s3, which d1 does not have in this answer.
  combos().setNewData(Order::fromJson(startOrder()), choiceOf("s3", 40));
  // One blank entry stays selected instead of none, so a list that is not empty does not prove
  // that an item is chosen.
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
  // The entry still names the line and its type; only the choice is missing, with no id and a
  // quantity of 0.
  EXPECT_FALSE(selectedItems()[0].comboDetailId);
  EXPECT_EQ(selectedItems()[0].quantity, 0);
}

TEST_F(ComboServiceTest, ARefreshWhoseSeatOrLineIsGoneSelectsNothingAndStillStoresTheOrder) {
  struct Row {
    const char* name;
    qint64 seat;
    Json answer;
  };
  // Both rows end alike for different reasons: seat 3 does not exist in the answer, while seat 0
  // does but holds only d2 when d1 is the selected line.
  const QList<Row> rows{
      {"the seat is not in the order", 3, startOrder()},
      {"the line was deleted", 0, optionOrder("o1", Json::array({seat(0, Json::array({optionLine("d2", 2)}))}))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Shown and selected again in each row, as the refresh of the row before replaced the order
    // and cleared the selection.
    show(Order::fromJson(startOrder()));
    select({"d1"}, QStringLiteral("c1"));
    SeatNumber::read()->setState(row.seat);
    const Order::Ptr answer = Order::fromJson(row.answer);
    combos().setNewData(answer, choiceOf("s1", 21));
    // The order passed in becomes the stored one even though nothing on it could be selected.
    EXPECT_EQ(stored(), answer);
    EXPECT_TRUE(selectedLines().isEmpty());
    EXPECT_TRUE(selectedCombos().isEmpty());
    EXPECT_TRUE(selectedItems().isEmpty());
  }
}

TEST_F(ComboServiceTest, AFailedCallChangesNothingAndReachesTheCaller) {
  openCombos();
  select({"d1"}, QStringLiteral("c1"));
  const QList<OrderComboDetail> before = selectedCombos();
  // Milk tea is no side of the combo.
  EXPECT_THROW(run(combos().addComboItem(choiceOf("cs-1111-side", kMilkTea))), ApiError);
  // The request did go out with the milk tea's id, so the refusal came from the store and not from
  // a check before sending.
  EXPECT_EQ(only("POST", "/api/combodetail").queryValue("item_id"), QString("1092"));
  // The same order object is still stored: a failed call never gets as far as the refresh.
  EXPECT_EQ(stored(), shown);
  EXPECT_EQ(ids(selectedLines()), QList<QString>{id("d1")});
  EXPECT_EQ(selectedCombos(), before);
  // Two is what d1 was opened with, the main and the side.
  EXPECT_EQ(kept()->getDetail(id("d1"))->comboDetailsList.size(), 2) << "the store kept nothing of it";
}

}  // namespace
