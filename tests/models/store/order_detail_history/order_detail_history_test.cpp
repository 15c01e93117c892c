/*
 * Checks the history tree of an order line: reading it from JSON, writing it back, and looking up
 * a node by id. Reading accepts two spellings of the id keys, writing uses one, and a written tree
 * must read back to an equal value with the same hash. Children go through the same rules as the
 * root, so one bad child fails the whole read.
 */
#include "models/store/order_detail_history/order_detail_history.h"

#include <gtest/gtest.h>

#include "models/store/json_expect.h"
#include "utils/json.h"

namespace {

using message_test::expectJsonText;

TEST(OrderDetailHistoryJson, ReadsEitherIdSpellingAndWritesOne) {
  const auto node = OrderDetailHistory::fromJson(Json::parse(R"({
      "id":"L1","modelType":"OrderDetail","variantID":4,"prefix":null,"objectInMenuID":31,"quantity":2.0,
      "orderType":"stay","children":[
        {"id":"M1","modelType":"OrderModifierDetail","variantId":null,"objectInMenuId":7,"quantity":1.9,
         "children":[]}]})"));
  EXPECT_EQ(node.variantId, 4);
  EXPECT_EQ(node.objectInMenuId, 31);
  // A quantity with a decimal part is cut to a whole number, not rounded: 2.0 reads as 2 and the
  // child's 1.9 as 1.
  EXPECT_EQ(node.quantity, 2);
  ASSERT_EQ(node.children.size(), 1);
  EXPECT_EQ(node.children.at(0).quantity, 1);
  // `prefix` and `orderType` were absent on the child and are written as null.
  expectJsonText(node.toJson(), R"({"id":"L1","modelType":"OrderDetail","variantId":4,"prefix":null,
      "objectInMenuId":31,"quantity":2,"orderType":"stay","children":[
        {"id":"M1","modelType":"OrderModifierDetail","variantId":null,"prefix":null,"objectInMenuId":7,
         "quantity":1,"orderType":null,"children":[]}]})");
  EXPECT_EQ(OrderDetailHistory::fromJson(node.toJson()), node);
  EXPECT_EQ(OrderDetailHistory::fromJson(node.toJson()).hashValue(), node.hashValue());
}

TEST(OrderDetailHistoryJson, MissingOrWrongRequiredKeysFailTheRead) {
  const Json good = Json::parse(R"({"id":"L1","modelType":"m","objectInMenuId":1,"quantity":1,"children":[]})");
  for (const char* key : {"id", "modelType", "objectInMenuId", "quantity", "children"}) {
    SCOPED_TRACE(key);
    // Work on a copy each time, so that exactly one key is broken per round.
    Json missing = good;
    missing.erase(key);
    EXPECT_THROW(OrderDetailHistory::fromJson(missing), RecordError);
    Json null = good;
    null[key] = nullptr;
    EXPECT_THROW(OrderDetailHistory::fromJson(null), RecordError);
  }
  // A numeric id, a quantity given as text, a numeric `prefix` although that key is optional, and
  // a child lacking its required keys.
  const char* wrong[] = {
      R"({"id":1,"modelType":"m","objectInMenuId":1,"quantity":1,"children":[]})",
      R"({"id":"L1","modelType":"m","objectInMenuId":1,"quantity":"1","children":[]})",
      R"({"id":"L1","modelType":"m","objectInMenuId":1,"quantity":1,"prefix":3,"children":[]})",
      R"({"id":"L1","modelType":"m","objectInMenuId":1,"quantity":1,"children":[{"id":"M1"}]})",
  };
  for (const char* json : wrong) {
    SCOPED_TRACE(json);
    EXPECT_THROW(OrderDetailHistory::fromJson(Json::parse(json)), RecordError);
  }
}

TEST(OrderDetailHistory, FindUniqueIgnoresRepeatedIds) {
  const QList<OrderDetailHistory> list = {{.id = "L1", .quantity = 1}, {.id = "L2", .quantity = 2},
                                          {.id = "L1", .quantity = 3}};
  // L1 occurs twice, so the lookup gives nothing instead of picking the first; an id that is not
  // in the list gives the same empty result.
  EXPECT_FALSE(OrderDetailHistory::findUnique(list, "L1").has_value());
  EXPECT_EQ(OrderDetailHistory::findUnique(list, "L2")->quantity, 2);
  EXPECT_FALSE(OrderDetailHistory::findUnique(list, "L3").has_value());
}

}  // namespace
