#include "models/store/order_detail/order_detail_req_body.h"

#include <gtest/gtest.h>

#include <memory>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/store/json_expect.h"
#include "models/store/order_detail/full_detail_request.h"
#include "utils/json.h"

namespace {

using message_test::expectJsonText;
using Mod = OrderDetailReqBodyModifier;
using Combo = OrderDetailReqBodyComboDetail;

Combo comboOf(double basePrice, QList<Mod> modifiers, qint64 quantity) {
  return {.menuItemId = 51, .quantity = quantity, .basePrice = basePrice, .modifierList = modifiers};
}

TEST(OrderDetailReqBodyJson, WritesOnlyTheServerFieldsInOrder) {
  struct Case {
    const char* name;
    OrderDetailReqBody body;
    const char* expected;
  };
  const Case cases[] = {
      {"only the given fields",
       {.variantId = 3, .quantity = 2, .basePrice = 4.5, .total = 4.5, .menuId = 1, .menuItemId = 9},
       R"({"seat":0,"modifiedBy":null,"orderType":null,"variantId":3,"quantity":2,"weight":null,
           "priceOverride":null,"note":null,"specialRequestList":[],"modifierList":[],
           "comboDetailsList":[],"discountList":[]})"},
      {"nested modifier and combo entries through their own writers",
       {.quantity = 1,
        .weight = 1.25,
        .note = QStringLiteral("no ice"),
        .modifierList = {Mod{.modifierId = 17, .quantity = 2, .total = 0.67, .orderIndex = 1}},
        .comboDetailsList = {Combo{.menuItemId = 88,
                                   .variantId = 4,
                                   .quantity = 1,
                                   .priceOverride = 1.5,
                                   .basePrice = 2.0,
                                   .total = 2.0,
                                   .modifierList = {Mod{.modifierId = 5, .quantity = 1, .total = 0.5}},
                                   .comboSectionId = QStringLiteral("sec-1"),
                                   .orderIndex = 2}}},
       R"({"seat":0,"modifiedBy":null,"orderType":null,"variantId":null,"quantity":1,"weight":1.25,
           "priceOverride":null,"note":"no ice","specialRequestList":[],
           "modifierList":[{"modifierId":17,"quantity":2,"priceOverride":null}],
           "comboDetailsList":[{"menuItemId":88,"variantId":4,"quantity":1,"weight":0.0,"priceOverride":1.5,
             "note":null,"specialRequestList":[],
             "modifierList":[{"modifierId":5,"quantity":1,"priceOverride":null}],"comboSectionId":"sec-1"}],
           "discountList":[]})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expectJsonText(c.body.toJson(), c.expected);
  }
}

TEST(OrderDetailReqBodyValue, EqualityCoversUnwrittenFieldsAndCopiesChangeOneField) {
  const OrderDetailReqBody body{.quantity = 1, .basePrice = 3.0, .total = 3.0, .menuItemId = 9};
  const auto changed = body.copyWith([](auto& b) { b.total = 3.5; });
  EXPECT_NE(body, changed);  // `total` is not written but is part of the value
  EXPECT_EQ(body.toJson().dump(), changed.toJson().dump());
  EXPECT_EQ(body, body.copyWith([](auto&) {}));
  EXPECT_EQ(body.hashValue(), body.copyWith([](auto&) {}).hashValue());
  EXPECT_TRUE(body.toString().startsWith("OrderDetailReqBody(seat: 0, "));
  auto copy = body;
  EXPECT_THROW(copy.modifierList.append(Mod{}), UnsupportedOperationError);
}

TEST(OrderDetailReqBodyTotals, UnitTotalsOfLinesAndComboEntries) {
  const Combo combo = comboOf(2.0, {Mod{.total = 0.5}, Mod{.total = 0.5}}, 3);
  EXPECT_DOUBLE_EQ(combo.calculateTotal(), 9.0);
  EXPECT_DOUBLE_EQ(combo.calculateTotal(std::nullopt, 1), 3.0);
  EXPECT_DOUBLE_EQ(combo.calculateTotal(QList<Mod>{}, std::nullopt, 1.0), 3.0);

  struct Case {
    const char* name;
    OrderDetailReqBody body;
    double expected;
    std::optional<double> variantPrice = std::nullopt;
  };
  const Case cases[] = {
      {"nothing priced", {}, 0.0},
      {"variant price stands in for the base price", {.basePrice = 10.0}, 4.0, 4.0},
      {"variant price without base price", {}, 4.0, 4.0},
      {"base, combo entry and a null modifier total",
       {.basePrice = 10.0, .modifierList = {Mod{.total = std::nullopt}}, .comboDetailsList = {combo}},
       19.0},
      {"quantity of the line does not count",
       {.quantity = 5, .basePrice = 1.0, .modifierList = {Mod{.total = 0.25}}},
       1.25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(c.body.calculateTotal(std::nullopt, std::nullopt, c.variantPrice), c.expected);
  }

  const OrderDetailReqBody body{.basePrice = 10.0, .modifierList = {Mod{.total = 1.0}}, .comboDetailsList = {combo}};
  EXPECT_DOUBLE_EQ(body.calculateTotal(QList<Combo>{}), 11.0);
  EXPECT_DOUBLE_EQ(body.calculateTotal(std::nullopt, QList<Mod>{Mod{.total = 2.0}, Mod{.total = 0.5}}), 21.5);
  EXPECT_DOUBLE_EQ(OrderDetailReqBody::calculateModifierTotal({Mod{.total = 0.1}, Mod{}, Mod{.total = 0.2}}),
                   0.1 + 0.2);
}

// A combo choice whose item has a default price row and two modifier groups.
struct ComboFixture {
  std::shared_ptr<MenuItem> menuItem = std::make_shared<MenuItem>();
  ComboItem item;

  ComboFixture(std::optional<QString> variantIds) {
    menuItem->priceList = {MenuItemPrice{.variantIds = QStringLiteral("9"), .isDefault = std::nullopt},
                           MenuItemPrice{.variantIds = variantIds, .isDefault = true},
                           MenuItemPrice{.variantIds = QStringLiteral("7"), .isDefault = true}};
    auto group = [](qint64 base) {
      auto g = std::make_shared<ModifierGroup>();
      g->modifierItems = {ModifierItem{.id = base + 1, .price = 0.5, .isDefault = true},
                          ModifierItem{.id = base + 2, .price = 9.0},
                          ModifierItem{.id = base + 3, .price = std::nullopt, .isMandatory = true}};
      auto link = std::make_shared<MenuItemModifierGroup>();
      link->modifierGroup = g;
      return link;
    };
    menuItem->modifierGroups = {group(100), std::make_shared<MenuItemModifierGroup>(), group(200)};
    item.sectionId = QStringLiteral("sec-2");
    item.menuItemId = 61;
    item.price = 1.75;
    item.prices = {ComboItemPrice{.variantId = 4, .price = 9.0}, ComboItemPrice{.variantId = 3, .price = 2.5}};
    item.menuItem = menuItem;
  }
};

TEST(ComboDetailFactory, DefaultVariantPriceAndPreselectedModifiers) {
  ComboFixture fixture(QStringLiteral("3"));
  const auto entry = Combo::genComboDetailByComboItem(fixture.item, 2, 1.4);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->menuItemId, 61);
  EXPECT_EQ(entry->variantId, 3);
  EXPECT_EQ(entry->basePrice, 2.5);
  EXPECT_EQ(entry->quantity, 1);
  EXPECT_EQ(entry->weight, 1.4);
  EXPECT_FALSE(entry->priceOverride.has_value());
  EXPECT_EQ(entry->comboSectionId, "sec-2");
  EXPECT_EQ(entry->orderIndex, 2);
  ASSERT_EQ(entry->modifierList.size(), 4);
  const qint64 ids[] = {101, 103, 201, 203};
  const qint64 indexes[] = {0, 1, 0, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(entry->modifierList.at(i).modifierId, ids[i]);
    EXPECT_EQ(entry->modifierList.at(i).orderIndex, indexes[i]);
    EXPECT_EQ(entry->modifierList.at(i).quantity, 1);
  }
  EXPECT_FALSE(entry->modifierList.at(1).total.has_value());
  EXPECT_DOUBLE_EQ(*entry->total, 2.5 + 0.5 + 0.5);
}

TEST(ComboDetailFactory, VariantTextThatIsNotOneNumberFallsBackToTheChoicePrice) {
  struct Case {
    const char* name;
    std::optional<QString> variantIds;
    std::optional<qint64> variantId;
    std::optional<double> basePrice;
  };
  const Case cases[] = {
      {"two variants", QStringLiteral("3,4"), std::nullopt, 1.75},
      {"no variant text", std::nullopt, std::nullopt, 1.75},
      {"variant without a combo price", QStringLiteral("5"), 5, 1.75},
      {"variant with a combo price", QStringLiteral("4"), 4, 9.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ComboFixture fixture(c.variantIds);
    const auto entry = Combo::genComboDetailByComboItem(fixture.item);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->variantId, c.variantId);
    EXPECT_EQ(entry->basePrice, c.basePrice);
    EXPECT_EQ(entry->weight, 0.0);
    EXPECT_EQ(entry->orderIndex, 0);
  }

  ComboFixture nullPrice(QStringLiteral("3"));
  nullPrice.item.prices = {ComboItemPrice{.variantId = 3, .price = std::nullopt}};
  nullPrice.item.price = std::nullopt;
  nullPrice.menuItem->modifierGroups.clear();
  const auto entry = Combo::genComboDetailByComboItem(nullPrice.item);
  EXPECT_FALSE(entry->basePrice.has_value());
  EXPECT_EQ(entry->total, 0.0);
}

TEST(ComboDetailFactory, NeedsTheMenuItemAndItsId) {
  ComboFixture noItem(QStringLiteral("3"));
  noItem.item.menuItem.reset();
  EXPECT_FALSE(Combo::genComboDetailByComboItem(noItem.item).has_value());
  ComboFixture noId(QStringLiteral("3"));
  noId.item.menuItemId.reset();
  EXPECT_FALSE(Combo::genComboDetailByComboItem(noId.item).has_value());
}

TEST(FullDetailRequest, MergesModifierEntriesPerModifierAndRoundsTheirTotal) {
  const OrderDetailReqBody body{
      .variantId = 2,
      .quantity = 3,
      .weight = 0.8,
      .basePrice = 5.0,
      .menuId = 1,
      .menuItemId = 40,
      .note = QStringLiteral("well done"),
      .modifierList = {Mod{.modifierId = 17, .quantity = 1, .total = 0.335, .orderIndex = 4},
                       Mod{.modifierId = 8, .quantity = 1, .total = 1.0, .orderIndex = 0},
                       Mod{.modifierId = 17, .quantity = 1, .total = 0.335, .orderIndex = 5}},
      .comboDetailsList = {Combo{.menuItemId = 70,
                                 .quantity = 1,
                                 .modifierList = {Mod{.modifierId = 3, .quantity = 2, .total = 0.2},
                                                  Mod{.modifierId = 3, .quantity = 1, .total = std::nullopt}},
                                 .comboSectionId = QStringLiteral("s")}}};

  const auto request = FullDetailRequest::fromReqBody(body, 2, QStringLiteral("to go"), QStringLiteral("Ann"));
  ASSERT_TRUE(request.has_value());
  ASSERT_EQ(request->modifierList.size(), 2);
  EXPECT_EQ(request->modifierList.at(0), (Mod{.modifierId = 17, .quantity = 2, .total = 0.67, .orderIndex = 4}));
  EXPECT_EQ(request->modifierList.at(1).total, 1.0);
  expectJsonText(request->toJson(), R"({"menuItemID":40,"variantID":2,"quantity":3,"weight":null,
      "priceOverride":null,"note":"well done","specialRequestList":[],
      "modifierList":[{"modifierId":17,"quantity":2,"priceOverride":null},
                      {"modifierId":8,"quantity":1,"priceOverride":null}],
      "seat":2,"orderType":"to go","menuID":1,"addedBy":"Ann",
      "comboDetailsList":[{"menuItemId":70,"variantId":null,"quantity":1,"weight":0.0,"priceOverride":null,
        "note":null,"specialRequestList":[],"modifierList":[{"modifierId":3,"quantity":3,"priceOverride":null}],
        "comboSectionId":"s"}],
      "discountList":[]})");

  const auto plain = FullDetailRequest::plainFromReqBody(body, 0, std::nullopt, std::nullopt);
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->modifierList.size(), 3);
  EXPECT_FALSE(plain->note.has_value());

  EXPECT_FALSE(
      FullDetailRequest::fromReqBody(body.copyWith([](auto& b) { b.menuId.reset(); }), 0, {}, {}).has_value());
  EXPECT_FALSE(
      FullDetailRequest::fromReqBody(body.copyWith([](auto& b) { b.menuItemId.reset(); }), 0, {}, {}).has_value());
}

TEST(OrderDetailReqBody, ReplacingALineMergesModifiersAndKeepsEverythingElse) {
  const OrderDetailReqBody body{.quantity = 2,
                                .basePrice = 1.0,
                                .total = 2.0,
                                .menuItemId = 3,
                                .note = QStringLiteral("n"),
                                .modifierList = {Mod{.modifierId = 1, .quantity = 1, .total = 0.1},
                                                 Mod{.modifierId = 1, .quantity = 2, .total = 0.2}}};
  const OrderDetailReqBody merged = body.withMergedModifiers();
  ASSERT_EQ(merged.modifierList.size(), 1);
  EXPECT_EQ(merged.modifierList.at(0).quantity, 3);
  EXPECT_DOUBLE_EQ(*merged.modifierList.at(0).total, 0.3);
  EXPECT_EQ(merged.copyWith([&](auto& b) { b.modifierList = body.modifierList; }), body);
}

}  // namespace
