#include "services/store/option/modifier_service.h"

#include <gtest/gtest.h>

#include <functional>

#include "models/menu/menu_item_modifier_group.h"
#include "option_test_base.h"
#include "support/wait_for.h"
#include "utils/json.h"

using namespace option_test;

namespace {

class ModifierServiceTest : public OptionServiceTest {
 protected:
  ModifierService& modifiers() { return *ModifierService::read(); }
};

TEST_F(ModifierServiceTest, EachEditMakesItsOneCall) {
  answerWith(startOrder());
  auto onPage = [this](std::function<void()> call, std::optional<QString> posLine = std::nullopt) {
    return [this, call, posLine] {
      EXPECT_TRUE(LocalStorage::setPosMode(posLine ? QStringLiteral("pos") : QStringLiteral("handpos")));
      select({"d1", "d2"});
      if (posLine) selectDetailItem(*posLine);
      call();
    };
  };
  checkWire({
      {"setModifier on the first selected line", onPage([&] { EXPECT_TRUE(run(modifiers().setModifier(301))); }),
       "POST", "/api/modifier/toggle", "detail_id=d1&modifier_id=301&is_combo=false", {}},
      {"setModifier on the landscape POS", onPage([&] { run(modifiers().setModifier(301)); }, "d2"), "POST",
       "/api/modifier/toggle", "detail_id=d2&modifier_id=301&is_combo=false", {}},
      {"setModifierQty", onPage([&] { run(modifiers().setModifierQty(301, "d2", 4)); }), "POST",
       "/api/modifier/quantity", "detail_id=d2&modifier_id=301&is_combo=false&quantity=4", {}},
      {"deleteModifier", onPage([&] { EXPECT_TRUE(run(modifiers().deleteModifier(301, "d2"))); }), "DELETE",
       "/api/modifier", "detail_id=d2&modifier_id=301&is_combo=false", {}},
      {"VariantService::setVariant", onPage([&] { run(VariantService::read()->setVariant(7)); }), "POST",
       "/api/details/variant", "detail_id=d1&variant_id=7", {}},
      {"VariantService::setVariant on the landscape POS",
       onPage([&] { run(VariantService::read()->setVariant(7)); }, "d2"), "POST", "/api/details/variant",
       "detail_id=d2&variant_id=7", {}},
  });
}

TEST_F(ModifierServiceTest, WithoutAnEditedLineNothingIsSent) {
  answerWith(startOrder());
  select({});
  EXPECT_FALSE(run(modifiers().setModifier(301)));
  run(VariantService::read()->setVariant(7));
  modifiers().modifyModifierQty(301, "add");
  settle(100);
  EXPECT_TRUE(server->requests().isEmpty());
  EXPECT_EQ(stored(), shown);
}

TEST_F(ModifierServiceTest, TheQuantityStepSetsAQuantityAboveZeroAndOtherwiseDeletes) {
  answerWith(startOrder());
  // d1 has modifiers 301 x1 and 305 x3.
  struct Row {
    const char* name;
    qint64 modifier;
    const char* direction;
    QByteArray method;
    QString path;
    QByteArray query;
  };
  const QList<Row> rows{
      {"raising one of 1", 301, "add", "POST", "/api/modifier/quantity", "detail_id=d1&modifier_id=301&is_combo=false&quantity=2"},
      {"lowering one of 1 deletes it", 301, "remove", "DELETE", "/api/modifier", "detail_id=d1&modifier_id=301&is_combo=false"},
      {"lowering one of 3", 305, "minus", "POST", "/api/modifier/quantity", "detail_id=d1&modifier_id=305&is_combo=false&quantity=2"},
      {"raising one the line does not have sends 1", 399, "add", "POST", "/api/modifier/quantity",
       "detail_id=d1&modifier_id=399&is_combo=false&quantity=1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    select({"d1", "d2"});
    server->clearRequests();
    modifiers().modifyModifierQty(row.modifier, row.direction);
    EXPECT_EQ(stored(), shown) << "the call is started, not awaited";
    ASSERT_TRUE(server->waitForRequests(row.method, row.path));
    const QList<FakeRequest> got = server->requests();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].rawQuery, row.query);
    ASSERT_TRUE(waitFor([&] { return stored() != shown; })) << "the answer refreshes the page";
    OrderService::read()->setState(shown);
  }
}

TEST_F(ModifierServiceTest, TheRefreshSelectsTheEditedLineOfTheAnswer) {
  // In the answer d1 stands on two seats and its last modifier is 302 x4.
  const Json answer = optionOrder(
      "o1",
      Json::array(
          {seat(0, Json::array({optionLine("d2", 2), optionLine("d1", 1, Json::array(),
                                                                Json::array({modifier(301, 1), modifier(302, 4)}))})),
           seat(1, Json::array({optionLine("d1", 1)}))}));
  answerWith(answer);
  struct Row {
    const char* name;
    std::function<void()> call;
    std::optional<qint64> quantity;
  };
  const QList<Row> rows{
      {"a modifier edit carries the last modifier's quantity", [&] { run(modifiers().setModifier(302)); }, 4},
      {"a variant edit carries no quantity", [&] { run(VariantService::read()->setVariant(7)); }, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    select({"d1", "d2"});
    row.call();
    ASSERT_NE(stored(), shown);
    EXPECT_EQ(selectedLines(), (QList<OrderDetail::Ptr>{stored()->seatList[0]->detailsList[1],
                                                        stored()->seatList[1]->detailsList[0]}));
    ASSERT_EQ(selectedItems().size(), 1);
    EXPECT_EQ(selectedItems()[0].type, "detail");
    EXPECT_EQ(selectedItems()[0].detailId, "d1");
    EXPECT_EQ(selectedItems()[0].detail, stored()->seatList[0]->detailsList[1]);
    EXPECT_EQ(selectedItems()[0].quantity, row.quantity);
  }
  // A line without modifiers gives no quantity.
  select({"d2"});
  modifiers().setNewData(Order::fromJson(answer));
  ASSERT_EQ(selectedItems().size(), 1);
  EXPECT_EQ(selectedItems()[0].quantity, std::nullopt);
}

TEST_F(ModifierServiceTest, ARefreshWithoutTheLineSelectsNothing) {
  select({"d1"});
  const Order::Ptr answer =
      Order::fromJson(optionOrder("o1", Json::array({seat(0, Json::array({optionLine("d2", 2)}))})));
  modifiers().setNewData(answer);
  EXPECT_EQ(stored(), answer);
  EXPECT_TRUE(selectedLines().isEmpty());
  EXPECT_TRUE(selectedItems().isEmpty());
}

TEST_F(ModifierServiceTest, AFailedCallChangesNothingAndReachesTheCaller) {
  server->reply("POST", "/api/log/error", FakeReply::empty(200));
  server->reply("POST", "/api/modifier/toggle", FakeReply::text("Item is sent", 400));
  select({"d1"});
  EXPECT_THROW(run(modifiers().setModifier(301)), ApiError);
  EXPECT_EQ(stored(), shown);
  EXPECT_EQ(ids(selectedLines()), QList<QString>{"d1"});
  EXPECT_EQ(selectedItems()[0].detail, shown->getDetail("d1"));
}

}  // namespace
