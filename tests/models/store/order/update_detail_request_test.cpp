/*
 * Checks how `UpdateDetailRequest` factories turn a selected row of the order into one request
 * shape shared by deletions, quantity changes, price overrides and special requests. `selection`
 * makes the row, a factory builds the request, and `expectRequest` compares all of its keys, so a
 * factory that sets a field too many fails as surely as one that misses a field. The delicate part
 * is which id goes where: some rows are named by their row id, others by their item id plus a
 * parent path.
 */
#include "models/store/order/update_detail_request.h"

#include <gtest/gtest.h>

#include "models/store/json_expect.h"
#include "utils/json.h"

namespace {

using message_test::expectJsonText;

// `path` is the comma-separated chain of parent ids, outermost first, such as "L1,C1"; `rowItemId`
// stays unset for rows that have none.
SelectedOrderItem selection(const char* type, const char* rowId, std::optional<QString> path,
                            std::optional<qint64> rowItemId = std::nullopt) {
  return {.rowId = rowId, .parentPath = std::move(path), .rowType = type, .rowItemId = rowItemId};
}

// The keys a request sets; every other of the 19 keys must be written as null.
void expectRequest(const UpdateDetailRequest& request, const char* setKeys) {
  const Json set = Json::parse(setKeys);
  const Json written = request.toJson();
  const char* order[] = {"itemID", "itemType", "detailParentID", "note", "price", "quantity", "ptn",
                         "seat", "deletedBy", "deleteReason", "discountType", "value", "name",
                         "surchargeName", "surchargeType", "staff", "prefix", "requestID", "requestType"};
  // A fatal check, because the loop below advances `it` once per entry of `order` and would run
  // past the end of a shorter object. A key added to the request has to be added to both the list
  // and this count.
  ASSERT_EQ(written.size(), 19u);
  auto it = written.begin();
  for (const char* key : order) {
    EXPECT_EQ(it.key(), key);
    // A default `Json` is null, so a key the case does not mention must be written as null.
    const Json expected = set.contains(key) ? set.at(key) : Json();
    EXPECT_EQ(it.value().dump(), expected.dump()) << key;
    ++it;
  }
}

TEST(UpdateDetailRequest, DeleteQuantityAndPriceFactories) {
  // The line and the break line carry item id 31 on purpose: requests for them must still use the
  // row ids L1 and B1.
  const auto line = selection("detail", "L1", std::nullopt, 31);
  const auto breakLine = selection("breakline", "B1", std::nullopt, 31);
  const auto modifier = selection("modifier", "M1", QStringLiteral("L1"), 42);
  const auto comboModifier = selection("combo_modifier", "M2", QStringLiteral("L1,C1"), 43);
  const auto request = selection("special_request", "R1", QStringLiteral("L1"));

  struct Case {
    const char* name;
    UpdateDetailRequest request;
    const char* set;
  };
  // Modifiers go out under their item id as text, so row M1 with item 42 gives "42" and its parent
  // path L1. A special request has no item id here and keeps R1. A break line is deleted as a
  // `detail` but keeps its own type for a quantity change. Quantity 0 and price 0.0 are real
  // values and must not turn into null.
  const Case cases[] = {
      {"delete a line", UpdateDetailRequest::createDeleteRequest(line, "Ann", "Wrong item"),
       R"({"itemID":"L1","itemType":"detail","deletedBy":"Ann","deleteReason":"Wrong item"})"},
      {"delete a break line as a line", UpdateDetailRequest::createDeleteRequest(breakLine, "Ann", std::nullopt),
       R"({"itemID":"B1","itemType":"detail","deletedBy":"Ann"})"},
      {"delete a modifier by its item id", UpdateDetailRequest::createDeleteRequest(modifier, "Ann", std::nullopt),
       R"({"itemID":"42","itemType":"modifier","detailParentID":"L1","deletedBy":"Ann"})"},
      {"delete a combo modifier", UpdateDetailRequest::createDeleteRequest(comboModifier, std::nullopt, "r"),
       R"({"itemID":"43","itemType":"combo_modifier","detailParentID":"L1,C1","deleteReason":"r"})"},
      {"delete a special request by its row", UpdateDetailRequest::createDeleteRequest(request, "Ann", std::nullopt),
       R"({"itemID":"R1","itemType":"special_request","detailParentID":"L1","deletedBy":"Ann"})"},
      {"quantity keeps the break line type", UpdateDetailRequest::createSetQuantityRequest(breakLine, 3),
       R"({"itemID":"B1","itemType":"breakline","quantity":3})"},
      {"quantity of a modifier", UpdateDetailRequest::createSetQuantityRequest(modifier, 0),
       R"({"itemID":"42","itemType":"modifier","detailParentID":"L1","quantity":0})"},
      {"price of a combo modifier", UpdateDetailRequest::createPriceOverrideRequest(comboModifier, 1.5),
       R"({"itemID":"43","itemType":"combo_modifier","detailParentID":"L1,C1","price":1.5})"},
      {"price of a line", UpdateDetailRequest::createPriceOverrideRequest(line, 0.0),
       R"({"itemID":"L1","itemType":"detail","price":0.0})"},
      {"only id and type", UpdateDetailRequest{.itemID = QStringLiteral("L1"), .itemType = QStringLiteral("detail")},
       R"({"itemID":"L1","itemType":"detail"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectRequest(c.request, c.set);
  }
}

TEST(UpdateDetailRequest, SpecialRequestTargetsTheSelectedRow) {
  struct Case {
    const char* name;
    SelectedOrderItem item;
    const char* set;
  };
  // The target path is the row's parent path with the row's own id added: "L1,C1" and M9 give
  // "L1,C1,M9". The row id is used even where item id 42 is set, unlike in deletions. An empty
  // parent path adds no leading comma. `requestType` follows the row type, and a special request
  // row gets none.
  const Case cases[] = {
      {"line", selection("detail", "L1", std::nullopt),
       R"({"detailParentID":"L1","price":2.0,"prefix":"EXTRA","requestID":9,"requestType":"special_request"})"},
      {"empty path counts as none", selection("detail", "L1", QStringLiteral("")),
       R"({"detailParentID":"L1","price":2.0,"prefix":"EXTRA","requestID":9,"requestType":"special_request"})"},
      {"combo line", selection("combo_detail", "C1", QStringLiteral("L1")),
       R"({"detailParentID":"L1,C1","price":2.0,"prefix":"EXTRA","requestID":9,
           "requestType":"combo_special_request"})"},
      {"modifier", selection("modifier", "M1", QStringLiteral("L1"), 42),
       R"({"detailParentID":"L1,M1","price":2.0,"prefix":"EXTRA","requestID":9,
           "requestType":"modifier_special_request"})"},
      {"combo modifier", selection("combo_modifier", "M9", QStringLiteral("L1,C1"), 42),
       R"({"detailParentID":"L1,C1,M9","price":2.0,"prefix":"EXTRA","requestID":9,
           "requestType":"combo_modifier_special_request"})"},
      {"special request takes none", selection("special_request", "R1", QStringLiteral("L1")),
       R"({"detailParentID":"L1,R1","price":2.0,"prefix":"EXTRA","requestID":9})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto request = UpdateDetailRequest::createSetSpecialRequestRequest(c.item, "EXTRA", 9, 2.0);
    expectRequest(request, c.set);
    // Callers can tell from this that a row takes no special request: the request is still built,
    // just without a type.
    EXPECT_EQ(request.isSendableSpecialRequest(), request.requestType.has_value());
  }
  // A special request without a price is written with null, not 0.
  const auto unpriced =
      UpdateDetailRequest::createSetSpecialRequestRequest(selection("detail", "L1", std::nullopt), "NO", 3, std::nullopt);
  EXPECT_TRUE(unpriced.toJson()["price"].is_null());
  // An empty type counts the same as a missing one.
  EXPECT_FALSE(UpdateDetailRequest{.requestType = QStringLiteral("")}.isSendableSpecialRequest());
}

}  // namespace
