/*
 * Checks the menu catalogue records: round trips through JSON, defaults for missing keys, strict
 * errors, equality, read-only lists and text forms. Round trips go through expectSameText, which
 * calls written to hide whether a record's fromJson returns a pointer or a value. That split runs
 * through the whole set: pointer records compare by identity and value records by content, also
 * when one is nested in another. The tests share only the constant JSON texts, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include "models/menu/catalogue_data.h"
#include "models/menu/combo_section.h"
#include "models/menu/composition.h"
#include "models/menu/discount_surcharge.h"
#include "models/menu/image.h"
#include "models/menu/inventory_item.h"
#include "models/menu/menu.h"
#include "models/menu/menu_category.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_printer.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/modifier_group.h"
#include "models/menu/option_page_data.h"
#include "models/menu/payout_category.h"
#include "models/menu/promotion.h"
#include "models/menu/sales_category.h"
#include "models/menu/special_request_prefix.h"
#include "models/menu/suggestion.h"
#include "models/menu/tax.h"
#include "models/menu/time_range.h"
#include "models/menu/variant_group.h"
#include "models/menu/void_reason.h"
#include "models/printer/printer.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "utils/record_kit.h"

namespace {

// Every key of each record, in declaration order, with a value that is not null: written back,
// the record must give the same text (key names, order and number forms included).
const char* const kImage =
    R"({"id":3,"imageUrl":"/img/3.png","imageName":"3.png","oriImageName":"pho.png","companyID":"c1","type":1})";
// Doubles such as price2 are spelt 2.0, because they are written with a decimal point; a plain 2
// would not match the dump.
const char* const kModifierItem =
    R"({"id":11,"branchId":"b1","modifierGroupID":10,"price":1.5,"price2":2.0,"isMandatory":false,)"
    R"("isDefault":true,"isSelfOrder":true,"enabled":true,"isDeleted":false,"orderIndex":2,"isParent":false,)"
    R"("parentId":0,"noteRequired":false,"imageID":3,"image":null,)"
    R"("nameList":[{"id":1,"modifierItemID":11,"languageID":1,"localName":"Extra egg","onlineName":"Egg","shortName":"EG","orderIndex":0}]})";
// The name holds text outside ASCII, which must come back unchanged, and the null entries beside
// it must be written as null instead of being dropped.
const char* const kModifierGroup =
    R"({"id":10,"parentId":0,"branchId":"b1","companyID":"c1","minSelections":1,"maxSelections":3,)"
    R"("icon":"i","color":"#1A2B3C","isDisplayAmt":true,"allowSameOption":false,"unicode":"e001",)"
    R"("isSelfOrder":true,"isDeleted":false,"isParent":false,"isActive":true,"orderIndex":4,"type":"1",)"
    R"("nameList":[{"id":1,"modifierGroupID":10,"languageID":2,"localName":"加料","onlineName":null,"shortName":null,"orderIndex":null}],)"
    R"("modifierItems":[]})";
// The group nests its variants, and each variant its own names, so key order is checked at three
// levels. The ids tie the levels together: variant 71 points to group 7, and its name points to
// 71.
const char* const kVariantGroup =
    R"({"id":7,"parentId":0,"branchId":"b1","companyID":"c1","isDeleted":false,"icon":"i","unicode":"u",)"
    R"("isParent":false,"isActive":true,"orderIndex":1,)"
    R"("variantList":[{"id":71,"isParent":false,"parentId":0,"branchId":"b1","variantGroupID":7,"isEnabled":true,)"
    R"("companyID":"c1","isDeleted":false,"orderIndex":0,)"
    R"("nameList":[{"id":1,"variantID":71,"languageID":1,"fullName":"Large","shortName":"L","orderIndex":0}]}],)"
    R"("nameList":[{"id":1,"variantGroupID":7,"languageID":1,"fullName":"Size","shortName":"S","orderIndex":0}]})";
// The section has both "id" and "$id", two separate keys with separate values; the second is held
// as refId. The item's price of 1.0 and its price of 2.5 for one variant are also separate and
// must both survive.
const char* const kComboSection =
    R"({"id":"s1","$id":"12","menuItemId":20,"sectionName":"Side","sectionDescription":"d","minSelections":1,)"
    R"("maxSelections":2,"allowSameOption":true,"orderIndex":0,)"
    R"("items":[{"sectionId":"s1","menuItemId":21,"price":1.0,)"
    R"("prices":[{"menuItemId":21,"sectionId":"s1","variantName":"Large","variantId":71,"price":2.5,"orderIndex":0,"enabled":true}],)"
    R"("orderIndex":0,"menuItem":null,"isDefault":true,"isOpenItem":false,"useScale":false}]})";
// This record spells its key companyId, while the promotion and category texts below use
// companyID. The spelling belongs to the record, so the two forms cannot be swapped.
const char* const kTax =
    R"({"id":1,"taxSectionId":2,"name":"State","description":"d","taxNumber":"T1","branchId":"b1","companyId":"c1",)"
    R"("rate":8.875,"isParent":false,"parentId":0,"isEnabled":true,"orderIndex":0,"inclusiveTax":false,)"
    R"("excludedOrderTypes":[{"taxId":1,"orderTypeId":3,"parentTaxId":0,"parentOrderTypeId":0,)"
    R"("orderType":{"id":3,"name":"to go","color":"#fff"}}]})";
// One date has no zone and the other ends in Z. Both must come back as they were, so reading has
// to keep whether a time is UTC.
const char* const kPromotion =
    R"({"id":5,"companyID":"c1","type":2,"startDate":"2024-05-01T00:00:00.000","endDate":"2024-06-01T00:00:00.000Z",)"
    R"("isSchedule":true,"buyAmt":2,"getAmt":1,"isDollar":false,"pValue":10.0,"isDeleted":false,"description":"d",)"
    R"("nameList":[{"id":1,"promotionID":5,"languageID":1,"name":"BOGO","orderIndex":0}],)"
    R"("dayList":[{"id":1,"promotionID":5,"day":1,"startTime":"2024-05-01T11:00:00.000","endTime":"2024-05-01T14:00:00.000","enabled":true}],)"
    R"("menuCategories":[{"promotionID":5,"menuCategoryID":4,"parentPromotionId":0,"parentMenuCategoryId":0,"promotion":null,"menuCategory":null}],)"
    R"("menuItems":[{"promotionID":5,"menuItemID":20,"parentPromotionId":0,"parentMenuItemId":0,"promotion":null,"menuItem":null}]})";
// These are the same 26 keys that a blank category writes. A field added to the record needs its
// key here too, at the same position, or the text no longer matches.
const char* const kMenuCategory =
    R"({"id":4,"parentId":0,"isParent":false,"companyID":"c1","branchID":"b1","salesCategoryID":9,"icon":"i",)"
    R"("colorCode":"#FF0000","menuItemSorting":0,"active":true,"isUsingSchedule":false,"onlineVisible":true,)"
    R"("localVisible":true,"isNoPrinter":false,"isFeature":true,"isInventoryCategory":false,"isUsingNote":false,)"
    R"("isUsingPickUpDate":false,"unicode":"e002","isDeleted":false,"orderIndex":1,"isForSelfOrder":true,)"
    R"("showOnSalesReceipt":true,"imageUrl":"/c/4.png",)"
    R"("nameList":[{"id":1,"parentId":0,"menuCategoryID":4,"languageID":1,"localName":"Noodles","onlineName":"N","shortName":"NO","orderIndex":0}],)"
    R"("menuItems":[]})";
// Links to groups, promotions, taxes and the like carry ids and leave the linked record null,
// which keeps the text finite. Note that priceList holds variantIds as text, "71", while
// menuBookItemPrices holds variantId as the number 71.
const char* const kMenuItem =
    R"({"id":20,"companyID":"c1","branchID":"b1","isParent":false,"parentId":0,"notes":"n","description":"Beef pho",)"
    R"("onlineVisible":true,"localVisible":true,"isOpenItem":false,"orderIndex":3,"menuCategoryID":4,"salesCategoryID":9,)"
    R"("imageID":3,"colorCode":"#00FF00","defaultPrice":12.5,"isUsingNote":false,"isUsingPickUpDate":false,)"
    R"("isMultiPrice":true,"isUsingDesignFee":false,"barcode":"123","sku":"SKU","active":true,"isDeleted":false,)"
    R"("inventoryType":"none","isLinkedToCompostion":false,"isForSelfOrder":true,"useScale":false,"unitType":"lb",)"
    R"("isFullScreenModifiers":true,"isSoldOut":false,)"
    R"("nameList":[{"id":1,"menuItemID":20,"languageID":1,"localName":"Pho","onlineName":"Pho","shortName":"P","parentId":0,"orderIndex":0}],)"
    R"("modifierGroups":[{"menuItemID":20,"modifierGroupID":10,"orderIndex":0,"parentMenuItemId":0,"parentModifierGroupId":0,"menuItem":null,"modifierGroup":null}],)"
    R"("printers":[{"menuItemID":20,"printerID":"p1","parentMenuItemId":0,"parentPrinterId":0,"printerMulti":null}],)"
    R"("image":{"id":3,"imageUrl":"/img/3.png","imageName":null,"oriImageName":null,"companyID":null,"type":null},)"
    R"("variantGroups":[{"menuItemID":20,"variantGroupID":7,"orderIndex":0,"parentMenuItemId":0,"parentVariantGroupId":0,"menuItem":null,"variantGroup":null}],)"
    R"("promotionList":[{"promotionID":5,"menuItemID":20,"parentPromotionId":0,"parentMenuItemId":0,"promotion":null,"menuItem":null}],)"
    R"("priceList":[{"menuItemID":20,"orderTypeID":1,"variantIds":"71","designFee":0.0,"price":13.0,"parentMenuItemId":0,)"
    R"("parentOrderTypeId":0,"parentVariantIds":"","isDefault":true}],)"
    R"("taxes":[{"menuItemId":20,"taxId":1,"parentMenuItemId":0,"parentTaxId":0,"tax":null}],)"
    R"("comboSections":[],"type":1,"isFoodStampItem":false,"askForQuantity":true,)"
    R"("menuBookItemPrices":[{"menuId":1,"menuCategoryId":4,"menuItemId":20,"variantId":71,"price":13.0,"menuItem":null,)"
    R"("isDefault":true,"isActived":true,"enabled":true}],)"
    R"("menuBookItem":[{"menuId":1,"menuItemId":20,"orderIndex":0,"parentMenuId":0,"parentMenuItemId":0,"menuCategoryId":4,)"
    R"("tags":[{"tagId":"spicy","menuId":1,"menuCategoryId":4,"menuItemId":20}],"defaultPrice":12.5,"multiPrice":true,)"
    R"("menuItem":null,"membershipPrices":[{"rewardLvId":"L1","variantId":71,"price":11.0}],"prices":[]}]})";
// Schedule periods are plain clock texts such as "11:00", unlike TimeRange, whose start and end
// are full date-times. The day is written as a lowercase word.
const char* const kMenu =
    R"({"id":1,"parentId":0,"isParent":false,"onlineVisible":true,"localVisible":true,"active":true,"isDeleted":false,)"
    R"("isForSelfOrder":true,"branchID":"b1","companyID":"c1","orderIndex":0,"colorCode":"#000","icon":"i",)"
    R"("isUsingSchedule":true,"is3LevelMenu":false,"unicode":"u",)"
    R"("nameList":[{"id":1,"menuID":1,"languageID":1,"localName":"Lunch","onlineName":"L","shortName":"LU","orderIndex":0}],)"
    R"("schedules":[{"menuId":1,"dayOfWeek":"monday","timePeriods":[{"startTime":"11:00","endTime":"14:30"}]}],)"
    R"("menuCategories":[{"menuID":1,"menuCategoryID":4,"orderIndex":0,"parentMenuId":0,"parentMenuCategoryId":0,)"
    R"("menuCategory":null,"items":[]}],"menuItems":[]})";

// Identity records come back from fromJson behind a pointer and need an arrow, value records need
// a dot. With if constexpr the branch that does not fit T is not instantiated, so one template
// serves both.
template <class T>
Json written(const Json& json) {
  if constexpr (rec::IdentityRecord<T>) {
    return T::fromJson(json)->toJson();
  } else {
    return T::fromJson(json).toJson();
  }
}

template <class T>
void expectSameText(const char* text) {
  const Json json = Json::parse(text);
  const Json once = written<T>(json);
  // The input is parsed and dumped before comparing, so its spacing does not matter, while key
  // order and number forms do.
  EXPECT_EQ(once.dump(), json.dump());
  // A second pass shows that the written form is stable: reading it again and writing it gives the
  // same text.
  EXPECT_EQ(written<T>(once).dump(), once.dump());
  // Only value records can be compared here. Two reads of an identity record give two pointers,
  // which differ even with equal content. Equal values must also have equal hashes.
  if constexpr (rec::ValueRecord<T>) {
    EXPECT_EQ(T::fromJson(json), T::fromJson(once));
    EXPECT_EQ(T::fromJson(json).hashValue(), T::fromJson(once).hashValue());
  }
}

TEST(CatalogueRecords, EveryRecordWritesBackWhatItRead) {
  expectSameText<Image>(kImage);
  expectSameText<ModifierItem>(kModifierItem);
  expectSameText<ModifierGroup>(kModifierGroup);
  expectSameText<VariantGroup>(kVariantGroup);
  expectSameText<ComboSection>(kComboSection);
  expectSameText<Tax>(kTax);
  expectSameText<Promotion>(kPromotion);
  expectSameText<MenuCategory>(kMenuCategory);
  expectSameText<MenuItem>(kMenuItem);
  expectSameText<Menu>(kMenu);
  expectSameText<TaxSection>(R"({"id":1,"serviceTaxPerc":3.5})");
  expectSameText<SpecialRequestPrefix>(
      R"({"id":1,"companyID":"c1","branchID":"b1","type":"NO","enabled":true,"orderIndex":0,)"
      R"("nameList":[{"id":1,"specialRequestPrefixID":1,"languageID":1,"localName":"No","onlineName":null,"shortName":null,"orderIndex":0}]})");
  expectSameText<TimeRange>(
      R"({"id":1,"parentId":0,"isParent":false,"branchId":"b1","companyId":"c1","name":"Lunch",)"
      R"("start":"2024-01-01T11:00:00.000","end":"2024-01-01T14:00:00.000","orderIndex":0})");
  // The key is spelt "iD2" and is held in the field id2; writing has to bring the odd spelling
  // back.
  expectSameText<Suggestion>(
      R"({"iD2":1,"branchID":"b1","companyID":"c1","amt1":1.0,"amt2":2.0,"amt3":3.0,"amt4":4.0,"amt5":5.0,)"
      R"("perc1":10.0,"perc2":15.0,"perc3":20.0,"perc4":25.0,"perc5":30.0,"isDiscount":true})");
  expectSameText<PayoutCategory>(
      R"({"branchId":"b1","companyId":"c1","id":1,"isDeleted":false,"name":"Tips","isSystemRequired":true,)"
      R"("isTips":true,"isParent":false,"parentId":0})");
  // The key "default" is held in the field isDefault, since default is a reserved word in C++.
  expectSameText<VoidReason>(
      R"({"id":1,"name":"Customer left","isDeleted":false,"isParent":false,"parentId":0,"default":true})");
  expectSameText<SalesCategory>(
      R"({"id":9,"branchID":"b1","companyID":"c1","name":"Food","isDeleted":false,"isParent":false,"parentId":0})");
  expectSameText<InventoryItem>(
      R"({"id":1,"barcode":"b","itemCode":"IC","saleToStockUnitRatio":2.0,"stockUnitType":"case","saleUnitType":"each",)"
      R"("isDeleted":false,"companyID":"c1","branchID":"b1","vendorID":7,"inventoryGroupID":2,"menuItemID":20,"orderIndex":0,)"
      R"("costPriceList":[{"id":1,"stockUnitCost":10.0,"saleUnitCost":0.5,"currentStockQty":3.0,"currentSaleQty":60.0,)"
      R"("branchID":"b1","inventoryItemID":1,"lowStockQty":1.0,"maxStockQty":10.0,"targetStockQty":5.0,)"
      R"("actualStockQty":3.0,"isAlert":false,"lastReportedDamaged":0.0}]})");
  expectSameText<Composition>(
      R"({"id":1,"companyId":"c1","compositionGroupID":2,"orderIndex":0,"description":"d","menuItemID":20,)"
      R"("menuCategoryID":4,"isDeleted":false,"nameList":[{"languageID":1,"compositionID":1,"name":"Pho base"}],)"
      R"("componentList":[{"id":1,"compositionID":1,"inventoryItemID":1,)"
      R"("costUnits":[{"componentId":1,"variantId":71,"costUnit":0.25}],"inventoryItem":null}]})");
  // A false flag and a null flag sit side by side: enabled must stay null and not turn into false.
  expectSameText<MenuMenuItemPrice>(
      R"({"menuId":1,"menuCategoryId":4,"menuItemId":20,"variantId":71,"price":13.0,"menuItem":null,)"
      R"("isDefault":false,"isActived":true,"enabled":null})");
}

TEST(CatalogueRecords, MissingKeysGiveTheirDefaults) {
  const Json empty = Json::object();
  const auto item = MenuItem::fromJson(empty);
  // Missing keys do not all end up alike. The id and isSoldOut stay absent, isOpenItem and
  // askForQuantity become false, and the lists become present but empty.
  EXPECT_FALSE(item->id.has_value());
  EXPECT_FALSE(item->isOpenItem);
  EXPECT_FALSE(item->isFullScreenModifiers);
  EXPECT_EQ(item->askForQuantity, false);
  // ASSERT stops the test here, because the next line dereferences the optional, which is
  // undefined behaviour when it is empty.
  ASSERT_TRUE(item->promotionList.has_value());
  EXPECT_TRUE(item->promotionList->isEmpty());
  ASSERT_TRUE(item->taxes.has_value());
  EXPECT_FALSE(item->isSoldOut.has_value());
  EXPECT_TRUE(item->toJson()["promotionList"].is_array());

  // Built in code, the optional lists and the quantity prompt are absent and written as null.
  const Json built = MenuItem{}.toJson();
  EXPECT_TRUE(built["promotionList"].is_null());
  EXPECT_TRUE(built["taxes"].is_null());
  EXPECT_TRUE(built["askForQuantity"].is_null());
  EXPECT_EQ(built["isOpenItem"], false);
  // A blank item still writes all of its keys, with null for absent values, so this count changes
  // whenever a field is added or removed.
  EXPECT_EQ(built.size(), 45u);

  const MenuCategory category = MenuCategory::fromJson(empty);
  ASSERT_TRUE(category.nameList.has_value());
  EXPECT_TRUE(category.menuItems->isEmpty());
  // As with items, a category built in code differs from one read from an empty object: nameList
  // is absent here and written as null, while reading gave an empty list.
  const Json blank = MenuCategory{}.toJson();
  EXPECT_EQ(blank.size(), 26u);
  EXPECT_EQ(blank["isFeature"], false);
  EXPECT_EQ(blank["showOnSalesReceipt"], false);
  EXPECT_TRUE(blank["nameList"].is_null());
  EXPECT_TRUE(blank["active"].is_null());

  const ModifierGroup group = ModifierGroup::fromJson(empty);
  EXPECT_EQ(group.id, 0);
  // Without any selection limits the requirement text is empty, so there is nothing to show beside
  // the group.
  EXPECT_EQ(selectionRequirementText(group.minSelections, group.maxSelections), "");
  EXPECT_FALSE(group.getColor().has_value());
  const ModifierItem modifier = ModifierItem::fromJson(empty);
  EXPECT_FALSE(modifier.isSelfOrder);
  EXPECT_EQ(modifier.toJson()["isSelfOrder"], false);
  // Here isSelfOrder is false only because the key was missing, and the item does not block
  // self-ordering. A false flag must not by itself be taken as a block.
  EXPECT_FALSE(modifier.blocksSelfOrder());

  EXPECT_EQ(VariantItem::fromJson(empty)->id, 0);
  EXPECT_EQ(VariantItemName::fromJson(Json::parse(R"({"languageID": 2.0})")).languageID, 2);
  // The default for languageID depends on the record: an item name falls back to 0, while a
  // special request prefix name keeps it absent and writes null.
  EXPECT_EQ(MenuItemName::fromJson(empty).languageID, 0);
  EXPECT_EQ(MenuItemName::fromJson(empty).localName, "");
  EXPECT_FALSE(SpecialRequestPrefixName::fromJson(empty).languageID.has_value());
  EXPECT_TRUE(SpecialRequestPrefixName::fromJson(empty).toJson()["languageID"].is_null());
  // An explicit null counts like a missing key and gives the default, false here and 0 for
  // maxSelections below.
  EXPECT_FALSE(VoidReason::fromJson(Json::parse(R"({"default": null})")).isDefault);
  EXPECT_EQ(ComboItem::fromJson(empty)->isDefault, false);
  EXPECT_EQ(ComboSection::fromJson(Json::parse(R"({"maxSelections": null})"))->maxSelections, 0);

  const auto placed = MenuMenuItem::fromJson(empty);
  EXPECT_EQ(placed->defaultPrice, 0);
  EXPECT_FALSE(placed->multiPrice);
  EXPECT_TRUE(placed->prices.isEmpty());
  const auto schedule = MenuSchedule::fromJson(Json::parse(R"({"dayOfWeek": "monday"})"));
  // A missing timePeriods stays absent and does not become an empty list, so check it before
  // looping; the prices of a placed item, above, need no such check.
  EXPECT_FALSE(schedule.timePeriods.has_value());
}

TEST(CatalogueRecords, KeysAreReadOnlyUnderTheirOwnSpelling) {
  // Each of these lines offers a spelling that the record does not use. The key is ignored without
  // an error and the field stays absent, so a misspelt key shows up only as missing data. Floor
  // tables are more lenient and take both spellings for some ids.
  EXPECT_FALSE(MenuItemTax::fromJson(Json::parse(R"({"menuItemID": 5})")).menuItemId.has_value());
  EXPECT_FALSE(Tax::fromJson(Json::parse(R"({"companyID": "c"})")).companyId.has_value());
  EXPECT_FALSE(InventoryItem::fromJson(Json::parse(R"({"companyId": "c"})")).companyID.has_value());
  EXPECT_FALSE(Composition::fromJson(Json::parse(R"({"companyID": "c"})")).companyId.has_value());
  EXPECT_FALSE(SpecialRequestPrefix::fromJson(Json::parse(R"({"branchId": "b"})")).branchID.has_value());
  // Matching is exact down to the case of each letter: "id2" is not "iD2".
  EXPECT_FALSE(Suggestion::fromJson(Json::parse(R"({"id2": 4})")).id2.has_value());
  EXPECT_EQ(ComboSection::fromJson(Json::parse(R"({"$id": "9"})"))->refId, "9");
  // The fraction is cut off, not rounded: 7.9 gives 7.
  EXPECT_EQ(InventoryItem::fromJson(Json::parse(R"({"vendorID": 7.9})")).vendorID, 7);
}

TEST(CatalogueRecords, StrictReadingFailsTheWholeItem) {
  // A variant-group link needs its group id, and a failing link fails its item.
  EXPECT_THROW(MenuItem::fromJson(Json::parse(R"({"variantGroups": [{"menuItemID": 1}]})")), RecordError);
  // The group id alone is enough for a link, and a whole-valued double such as 3.0 is accepted for
  // it.
  EXPECT_EQ(MenuItemVariantGroup::fromJson(Json::parse(R"({"variantGroupID": 3.0})"))->variantGroupID, 3);
  // Here the membership price has only its level id, and the tag below lacks menuItemId. Either
  // one fails the whole placed item that contains it, instead of being skipped.
  EXPECT_THROW(MenuMenuItem::fromJson(Json::parse(R"({"membershipPrices": [{"rewardLvId": "L1"}]})")),
               RecordError);
  EXPECT_THROW(MenuMenuItem::fromJson(Json::parse(R"({"tags": [{"tagId": "t", "menuId": 1, "menuCategoryId": 2}]})")),
               RecordError);
  // A clock time alone is not a date, so it is refused for startDate.
  EXPECT_THROW(Promotion::fromJson(Json::parse(R"({"startDate": "13:45"})")), RecordError);
  // EXPECT_THROW would only show that something was thrown. Catching the error lets the test check
  // its path, and FAIL covers the case where nothing is thrown.
  try {
    Menu::fromJson(Json::parse(R"({"menuCategories": [{"items": [{"defaultPrice": "5"}]}]})"));
    FAIL() << "expected an error";
  } catch (const RecordError& e) {
    // The path runs from the outermost key inwards, with list positions counted from zero. The
    // text "5" is refused because strings are not converted to numbers.
    EXPECT_EQ(e.path, "menuCategories[0].items[0].defaultPrice");
  }
  // A null inside a list is an error and not an empty entry, and it fails the catalogue as a
  // whole, from three levels down.
  EXPECT_THROW(CatalogueData::fromJson(Json::parse(R"({"menus": [{"nameList": [null]}]})")), RecordError);
}

TEST(CatalogueRecords, ValueAndIdentityEquality) {
  const Json names = Json::parse(R"({"nameList": [{"languageID": 1, "localName": "a"}, {"languageID": 2, "localName": "b"}]})");
  Json swapped = names;
  // Swapping the two entries leaves the same names in another order, which must make the records
  // unequal: position in a list is part of equality.
  std::swap(swapped["nameList"][0], swapped["nameList"][1]);
  EXPECT_EQ(SpecialRequestPrefix::fromJson(names), SpecialRequestPrefix::fromJson(names));
  EXPECT_FALSE(SpecialRequestPrefix::fromJson(names) == SpecialRequestPrefix::fromJson(swapped));
  EXPECT_FALSE(ModifierGroup::fromJson(Json::parse(R"({"modifierItems": [{"id": 1}, {"id": 2}]})")) ==
               ModifierGroup::fromJson(Json::parse(R"({"modifierItems": [{"id": 2}, {"id": 1}]})")));

  // A category's items compare by identity: the same JSON read twice gives new items.
  const Json withItems = Json::parse(R"({"id": 1, "menuItems": [{"id": 5}]})");
  // With empty item lists two reads are equal, which shows that only the items make the pair below
  // differ.
  EXPECT_EQ(MenuCategory::fromJson(Json::parse(R"({"id": 1, "menuItems": []})")),
            MenuCategory::fromJson(Json::parse(R"({"id": 1, "menuItems": []})")));
  EXPECT_FALSE(MenuCategory::fromJson(withItems) == MenuCategory::fromJson(withItems));

  // Nested promotions compare by value, nested items by identity.
  const Json nested = Json::parse(R"({"promotion": {"id": 5, "menuItems": [{"menuItemID": 20, "promotion": {"id": 6}}]}})");
  // The JSON nests a promotion within a link within a promotion, so this comparison has to go by
  // content through every level. It holds no menu item, which would make two reads differ.
  EXPECT_EQ(PromotionMenuItem::fromJson(nested), PromotionMenuItem::fromJson(nested));
  EXPECT_EQ(PromotionMenuItem::fromJson(nested).toJson()["promotion"]["menuItems"][0]["promotion"]["id"], 6);
  // The same fields and keys under its own name in the text form.
  EXPECT_TRUE(PromotionMenuItem::fromJson(nested).toString().startsWith("PromotionMenuItem(promotionID: null"))
      << PromotionMenuItem::fromJson(nested).toString().toStdString();
  // The same JSON is read as the mirror type, and only the type name at the front of the text
  // tells the two apart.
  EXPECT_TRUE(MenuItemPromotion::fromJson(nested).toString().startsWith("MenuItemPromotion("));
  EXPECT_TRUE(PromotionMenuItem::fromJson(nested).promotion->toString().contains("menuItems: [PromotionMenuItem("))
      << PromotionMenuItem::fromJson(nested).promotion->toString().toStdString();
  const auto item = std::make_shared<MenuItem>();
  // Sharing one item makes the links equal. A second blank item has the same content but another
  // address, so the next line expects them to differ.
  EXPECT_EQ((MenuItemPromotion{.menuItem = item}), (MenuItemPromotion{.menuItem = item}));
  EXPECT_FALSE((MenuItemPromotion{.menuItem = item}) == (MenuItemPromotion{.menuItem = std::make_shared<MenuItem>()}));

  // Components compare their nested inventory items by value.
  const Json component = Json::parse(R"({"inventoryItem": {"costPriceList": [{"stockUnitCost": 1.0}]}})");
  Json cheaper = component;
  // The only change is a cost two lists deep, so the components differ only if comparison reaches
  // down into the nested item.
  cheaper["inventoryItem"]["costPriceList"][0]["stockUnitCost"] = 0.5;
  EXPECT_FALSE(Component::fromJson(component) == Component::fromJson(cheaper));

  const DiscountSurcharge percent{.type = "percent", .rate = 0.1, .name = "Order Discount"};
  // Rate and name agree on both sides, so the type alone has to make them unequal: 0.1 as a
  // percent is not 0.1 as an amount.
  EXPECT_FALSE(percent == (DiscountSurcharge{.type = "amount", .rate = 0.1, .name = "Order Discount"}));
  EXPECT_EQ(percent.toJson().dump(), R"({"type":"percent","rate":0.1,"name":"Order Discount"})");
}

TEST(CatalogueRecords, ReadOnlyListsRefuseChanges) {
  // The record is deliberately not const. The refusal comes from the list itself at run time, so
  // code that changes such a list still compiles and fails only when it runs.
  Composition composition = Composition::fromJson(Json::parse(R"({"componentList": [{"id": 1}]})"));
  EXPECT_THROW(composition.componentList.append(Component{}), UnsupportedOperationError);
  // The refused append leaves the list as it was, with its one component.
  EXPECT_EQ(composition.componentList.size(), 1);
  MenuCategory category = MenuCategory::fromJson(Json::parse(R"({"nameList": [{"languageID": 1}]})"));
  EXPECT_THROW(category.nameList->append(MenuCategoryName{}), UnsupportedOperationError);
  Promotion promotion = Promotion::fromJson(Json::object());
  // The list is empty, so sorting would change nothing, yet it is refused all the same: the call
  // counts, not its effect.
  EXPECT_THROW(promotion.dayList.sort(), UnsupportedOperationError);
}

TEST(CatalogueRecords, OptionPagesCompareTheirRecordsByIdentityAndGroupsByValue) {
  const auto item = std::make_shared<MenuItem>();
  const auto group = std::make_shared<ModifierGroup>(ModifierGroup{.id = 3});
  const OptionPageData page{.menuItem = item,
                            .modifierGroup = group,
                            .type = "modifier"};
  // This page shares the item pointer but gets a second group object with the same id. The pages
  // are equal only if items compare by address and groups by content.
  const OptionPageData same{.menuItem = item,
                            .modifierGroup = std::make_shared<ModifierGroup>(ModifierGroup{.id = 3}),
                            .type = "modifier"};
  EXPECT_EQ(page, same);
  EXPECT_EQ(page.hashValue(), same.hashValue());
  // Replacing the item with another blank one is enough to make the copy differ.
  EXPECT_FALSE(page == same.copyWith([](OptionPageData& p) { p.menuItem = std::make_shared<MenuItem>(); }));
  const Json json = page.toJson();
  // Parts that a page does not use are written as null and not left out, so a reader finds the
  // same keys for each type of page.
  EXPECT_TRUE(json["variantGroup"].is_null());
  EXPECT_TRUE(json["priceList"].is_null());
  EXPECT_TRUE(json["comboSection"].is_null());
  EXPECT_EQ(json["modifierGroup"]["id"], 3);
  EXPECT_EQ(json["type"], "modifier");
}

TEST(CatalogueRecords, StoreListHelpers) {
  const Suggestion two = Suggestion::fromJson(Json::parse(R"({"amt1": 1, "amt3": 3})"));
  // Unset amounts are skipped and the rest keep their order, so amt1 and amt3 alone give 1 and 3
  // with no zero between them.
  EXPECT_EQ(two.quickAmounts(), (QList<double>{1, 3}));
  EXPECT_TRUE(two.quickPercentages().isEmpty());
  const QList<PayoutCategory> payouts = {PayoutCategory{.name = "Tips"}, PayoutCategory{.name = "Cash"},
                                         PayoutCategory{.name = "Tips"}, PayoutCategory{}};
  // Repeated names and entries without a name are dropped, and the first occurrence sets the
  // order: Tips, Cash, Tips and a nameless one give Tips, Cash.
  EXPECT_EQ(PayoutCategory::distinctNames(payouts), (QList<QString>{"Tips", "Cash"}));
  // The flag decides and not the position, so "b" wins although it comes second. When no reason is
  // flagged the result is an empty text and not the first name.
  EXPECT_EQ(VoidReason::defaultName({VoidReason{.name = "a"}, VoidReason{.name = "b", .isDefault = true}}), "b");
  EXPECT_EQ(VoidReason::defaultName({VoidReason{.name = "a"}}), "");
  // Only the name is set here, so an employee discount is recognised by its wording, with further
  // text such as the percentage allowed after it.
  EXPECT_TRUE((DiscountSurcharge{.name = "Employee Discount 10%"}).isEmployeeDiscount());
}

TEST(CatalogueRecords, TextForms) {
  EXPECT_TRUE(MenuItem{}.toString().startsWith("MenuItem(id: null, companyID: null"));
  EXPECT_EQ((TimePeriod{.startTime = "11:00", .endTime = "14:30"}).toString(),
            "TimePeriod(startTime: 11:00, endTime: 14:30)");
  // Text forms use the field names and not the JSON keys: isDefault stands for "default" here, and
  // id2 for "iD2" below.
  EXPECT_TRUE(VoidReason{}.toString().endsWith("isDefault: false)"));
  EXPECT_TRUE(Suggestion{}.toString().startsWith("Suggestion(id2: null"));
  // The text form of a day carries the type name in front, unlike the bare lowercase word in the
  // JSON, so the two are not interchangeable.
  EXPECT_EQ(dayOfWeekText(DayOfWeek::friday), "DayOfWeek.friday");
}

}  // namespace
