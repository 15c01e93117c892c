/*
 * Runs modifier and variant edits against a local store server and compares three views of the
 * order: the request that went out, the order the store keeps and the order on screen. A test
 * opens an order, selects lines as an option page would, makes the edit and then looks at the
 * views it cares about. shown keeps the order as it was opened, while stored() gives the
 * provider's current one, so comparing the two pointers tells whether a refresh has replaced the
 * order.
 */
#include "services/store/option/modifier_service.h"

#include <gtest/gtest.h>

#include <functional>

#include "models/menu/menu_item_modifier_group.h"
#include "option_test_base.h"
#include "support/wait_for.h"
#include "utils/json.h"

using namespace option_test;

namespace {

// The store gives out new line ids whenever an order is opened, so d1 and d2 must be looked up
// through id() after openSoup() has run.
class ModifierServiceTest : public OptionServiceTest {
 protected:
  // Read afresh on each use, because SetUp and TearDown reset the providers around every test.
  ModifierService& modifiers() { return *ModifierService::read(); }

  // d1: a Beef Noodle Soup (medium) with Hand-Pulled Noodles, Hot and two Extra Beef; d2: an
  // Edamame, which offers no options.
  void openSoup() {
    open(Json::array({sheetLine(kSoup, 3002, Json::array({sheetModifier(kHandPulled), sheetModifier(kHot), sheetModifier(kExtraBeef, 2)})),
                      sheetLine(kEdamame)}));
  }
  static constexpr qint64 kSoup = 1021, kEdamame = 1006;
  // The two noodle options share a group that holds one, so choosing the thin ones pushes out the
  // hand-pulled ones.
  static constexpr qint64 kHandPulled = 2011, kThinNoodles = 2012, kHot = 2004, kExtraBeef = 2021, kFriedEgg = 2022;
};

TEST_F(ModifierServiceTest, EachEditMakesItsOneCall) {
  // Each row opens a new order and its page; the landscape POS edits the detail item (d1),
  // the other front ends the first selected line.
  auto onPage = [this](std::function<void()> call, bool landscape = false) {
    // call and landscape are captured by value because the returned function runs later, inside
    // checkWire, when the parameters of onPage are gone.
    return [this, call, landscape] {
      openSoup();
      // Set in both cases, since the rows run in one test and a landscape row would otherwise
      // leave its mode to the next.
      EXPECT_TRUE(LocalStorage::setPosMode(landscape ? QStringLiteral("pos") : QStringLiteral("handpos")));
      if (landscape) {
        // d2 comes first on purpose: an edit that took the first selected line here would send
        // d2's id and miss the expected target.
        select({"d2", "d1"});
        // Must follow select(), which has just put d2, the first line, into the detail items.
        selectDetailItem("d1");
      } else {
        select({"d1", "d2"});
      }
      call();
    };
  };
  const auto target = [this](QString pattern) {
    // The id is filled in only when checkWire asks for the target, after the call has opened the
    // order and the id of d1 exists.
    return [this, pattern] { return QString(pattern).replace(QStringLiteral("{d1}"), id("d1")); };
  };
  // open() empties the request record once the order is made, so the setup inside each call does
  // not count towards the one request expected.
  checkWire({
      {"setModifier on the first selected line", onPage([&] { EXPECT_TRUE(run(modifiers().setModifier(kThinNoodles))); }),
       "POST", target("/api/modifier/toggle?detail_id={d1}&modifier_id=2012&is_combo=false")},
      {"setModifier on the landscape POS", onPage([&] { run(modifiers().setModifier(kThinNoodles)); }, true), "POST",
       target("/api/modifier/toggle?detail_id={d1}&modifier_id=2012&is_combo=false")},
      {"setModifierQty", onPage([&] { run(modifiers().setModifierQty(kExtraBeef, id("d1"), 3)); }), "POST",
       target("/api/modifier/quantity?detail_id={d1}&modifier_id=2021&is_combo=false&quantity=3")},
      {"deleteModifier", onPage([&] { EXPECT_TRUE(run(modifiers().deleteModifier(kExtraBeef, id("d1")))); }), "DELETE",
       target("/api/modifier?detail_id={d1}&modifier_id=2021&is_combo=false")},
      {"VariantService::setVariant", onPage([&] { run(VariantService::read()->setVariant(3001)); }), "POST",
       target("/api/details/variant?detail_id={d1}&variant_id=3001")},
      {"VariantService::setVariant on the landscape POS", onPage([&] { run(VariantService::read()->setVariant(3001)); }, true),
       "POST", target("/api/details/variant?detail_id={d1}&variant_id=3001")},
  });
}

TEST_F(ModifierServiceTest, TheStoreTakesEachEdit) {
  struct Row {
    const char* name;
    std::function<void()> call;
    std::function<void(const OrderDetail& d1)> check;
  };
  // An option the line does not hold counts as 0, so a removed option and a replaced one are
  // checked the same way.
  const auto quantityOf = [](const OrderDetail& line, qint64 modifierId) {
    for (const OrderModifierDetail& m : line.modifierList)
      if (m.modifierItemID == modifierId) return m.quantity;
    // Written as qint64 because both returns of the lambda must deduce the same type.
    return qint64(0);
  };
  const QList<Row> rows = {
      {"thin noodles for the hand-pulled ones", [&] { EXPECT_TRUE(run(modifiers().setModifier(kThinNoodles))); },
       [&](const OrderDetail& d1) {
         EXPECT_EQ(quantityOf(d1, kThinNoodles), 1);
         EXPECT_EQ(quantityOf(d1, kHandPulled), 0) << "the group takes one";
       }},
      {"three extra beef", [&] { run(modifiers().setModifierQty(kExtraBeef, id("d1"), 3)); },
       [&](const OrderDetail& d1) { EXPECT_EQ(quantityOf(d1, kExtraBeef), 3); }},
      {"no extra beef", [&] { EXPECT_TRUE(run(modifiers().deleteModifier(kExtraBeef, id("d1")))); },
       [&](const OrderDetail& d1) {
         EXPECT_EQ(quantityOf(d1, kExtraBeef), 0);
         // The deletion takes away the named option and leaves its neighbour on the line.
         EXPECT_EQ(quantityOf(d1, kHot), 1);
       }},
      {"a small soup", [&] { run(VariantService::read()->setVariant(3001)); },
       [](const OrderDetail& d1) { EXPECT_EQ(d1.variantID, 3001); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    openSoup();
    select({"d1", "d2"});
    row.call();
    // Read from the server rather than the page, so the row's check judges what was really saved.
    const Order::Ptr store = kept();
    ASSERT_TRUE(store && store->getDetail(id("d1")));
    row.check(*store->getDetail(id("d1")));
    ASSERT_TRUE(stored()->getDetail(id("d1")));
    // Compares the number of entries only; their contents are checked on the store's side above.
    EXPECT_EQ(stored()->getDetail(id("d1"))->modifierList.size(), store->getDetail(id("d1"))->modifierList.size())
        << "the store's answer is on screen";
  }
}

TEST_F(ModifierServiceTest, WithoutAnEditedLineNothingIsSent) {
  openSoup();
  // An empty selection clears all three holders, so neither way of finding the edited line has
  // anything to find.
  select({});
  EXPECT_FALSE(run(modifiers().setModifier(kThinNoodles)));
  run(VariantService::read()->setVariant(3001));
  modifiers().modifyModifierQty(kExtraBeef, "add");
  // modifyModifierQty gives no result to wait for, so a request sent by mistake needs a moment to
  // show up.
  settle(100);
  EXPECT_TRUE(sent().isEmpty());
  EXPECT_EQ(stored(), shown);
}

TEST_F(ModifierServiceTest, TheQuantityStepSetsAQuantityAboveZeroAndOtherwiseDeletes) {
  // d1 has Hot x1 and Extra Beef x2 (add-ons take three at most).
  struct Row {
    const char* name;
    qint64 modifier;
    const char* direction;
    QByteArray method;
    QString path;
    // Joined to the path and the line's id to give the full target. For Extra Beef at 2, "add"
    // must end in quantity=3; for Hot at 1, "remove" would reach 0, so a DELETE without a quantity
    // is expected.
    QString query;  // after the line's id
    qint64 after;   // the quantity the store keeps
  };
  const QList<Row> rows{
      {"raising one of 2", kExtraBeef, "add", "POST", "/api/modifier/quantity", "&modifier_id=2021&is_combo=false&quantity=3", 3},
      {"lowering one of 1 deletes it", kHot, "remove", "DELETE", "/api/modifier", "&modifier_id=2004&is_combo=false", 0},
      {"lowering one of 2", kExtraBeef, "minus", "POST", "/api/modifier/quantity", "&modifier_id=2021&is_combo=false&quantity=1", 1},
      {"raising one the line does not have sends 1", kFriedEgg, "add", "POST", "/api/modifier/quantity",
       "&modifier_id=2022&is_combo=false&quantity=1", 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    openSoup();
    select({"d1", "d2"});
    modifiers().modifyModifierQty(row.modifier, row.direction);
    EXPECT_EQ(stored(), shown) << "the call is started, not awaited";
    ASSERT_TRUE(server->waitForRequests(row.method, row.path, 1, 15000));
    const QList<store_server::HttpCall> got = sent();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(QString::fromLatin1(got[0].target), row.path + "?detail_id=" + id("d1") + row.query);
    // The request's arrival does not mean its answer has been handled; the page has a new order
    // only when the pointer changes.
    ASSERT_TRUE(waitFor([&] { return stored() != shown; }, 15000)) << "the answer refreshes the page";
    const Order::Ptr store = kept();
    ASSERT_TRUE(store && store->getDetail(id("d1")));
    // Stays 0 when the option is gone, which is what the deleting row expects.
    qint64 keptQuantity = 0;
    for (const OrderModifierDetail& m : store->getDetail(id("d1"))->modifierList)
      if (m.modifierItemID == row.modifier) keptQuantity = m.quantity;
    EXPECT_EQ(keptQuantity, row.after);
  }
}

TEST_F(ModifierServiceTest, TheRefreshSelectsTheEditedLineOfTheAnswer) {
  struct Row {
    const char* name;
    std::function<void()> call;
    bool quantity;  // the last modifier's quantity is carried
  };
  const QList<Row> rows{
      {"a modifier edit carries the last modifier's quantity", [&] { run(modifiers().setModifierQty(kExtraBeef, id("d1"), 3)); },
       true},
      {"a variant edit carries no quantity", [&] { run(VariantService::read()->setVariant(3001)); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    openSoup();
    select({"d1", "d2"});
    row.call();
    ASSERT_NE(stored(), shown);
    // Taken from the refreshed order, so the pointer comparisons below fail if the selection still
    // holds the line object from before the edit.
    const OrderDetail::Ptr d1 = stored()->getDetail(id("d1"));
    // An empty modifier list would make last() below invalid.
    ASSERT_TRUE(d1 && !d1->modifierList.isEmpty());
    EXPECT_EQ(selectedLines(), QList<OrderDetail::Ptr>{d1});
    ASSERT_EQ(selectedItems().size(), 1);
    EXPECT_EQ(selectedItems()[0].type, "detail");
    EXPECT_EQ(selectedItems()[0].detailId, id("d1"));
    EXPECT_EQ(selectedItems()[0].detail, d1);
    EXPECT_EQ(selectedItems()[0].quantity, row.quantity ? std::optional<qint64>(d1->modifierList.last().quantity) : std::nullopt);
  }
  // A line without modifiers gives no quantity.
  select({"d2"});
  // Called directly with the order already on screen, so this step tests the refresh without a
  // request.
  modifiers().setNewData(stored());
  ASSERT_EQ(selectedItems().size(), 1);
  EXPECT_EQ(selectedItems()[0].quantity, std::nullopt);
}

TEST_F(ModifierServiceTest, ARefreshWithoutTheLineSelectsNothing) {
  // This order has no store behind it, and its ids are used as written because id() returns a name
  // it does not know.
  show(Order::fromJson(startOrder()));
  select({"d1"});
  const Order::Ptr answer =
      Order::fromJson(optionOrder("o1", Json::array({seat(0, Json::array({optionLine("d2", 2)}))})));
  modifiers().setNewData(answer);
  // The answer replaces the order on screen even though the selected line is missing from it.
  EXPECT_EQ(stored(), answer);
  EXPECT_TRUE(selectedLines().isEmpty());
  EXPECT_TRUE(selectedItems().isEmpty());
}

TEST_F(ModifierServiceTest, AFailedCallChangesNothingAndReachesTheCaller) {
  openSoup();
  // The Edamame alone is selected, so the edit goes to a line that the store will refuse to
  // change.
  select({"d2"});
  // The Edamame offers no sweet chili.
  EXPECT_THROW(run(modifiers().setModifier(2063)), ApiError);
  // The refusal comes from the store: the request did go out, for the selected line.
  EXPECT_EQ(only("POST", "/api/modifier/toggle").queryValue("detail_id"), id("d2"));
  EXPECT_EQ(stored(), shown);
  EXPECT_EQ(ids(selectedLines()), QList<QString>{id("d2")});
  // Still the line object of the opened order, so the failed edit did not rebuild the selection.
  EXPECT_EQ(selectedItems()[0].detail, shown->getDetail(id("d2")));
  EXPECT_TRUE(kept()->getDetail(id("d2"))->modifierList.isEmpty());
}

}  // namespace
