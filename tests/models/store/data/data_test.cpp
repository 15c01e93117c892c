/*
 * Checks how the payload record is read, written, compared, copied and printed, using small JSON
 * texts written inline. Most tests go from Data::fromJson to the tree writer or to Data::differs
 * and judge the result there. The key list fixes the names and the order of the written keys, and
 * the two key sets tell which of them are null when absent, so a new field of the payload has to
 * be entered here too. The tests share constants but no changing state, and can run in any order.
 */
#include "models/store/data/data.h"

#include <gtest/gtest.h>

#include <QSet>

#include <string>
#include <vector>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_printer.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/record_checks.h"
#include "models/menu/menu_menu_item.h"
#include "utils/json.h"

namespace {

// The payload's keys in the order the writer writes them.
const std::vector<std::string> kKeys = {
    "menus", "menuCategories", "menuItems", "modificationGroups", "variantGroups", "salesCategories",
    "specialRequestPrefixes", "staffTypes", "staffs", "shifts", "compositions", "inventoryItems",
    "posDisplaySetting", "posOtherSetting", "posHomeSetting", "posDeliverySetting", "tipsSetting",
    "printerSetting", "selfOrderSetting", "tableOrderSetting", "pickupScreenSetting", "surchargeSetting",
    "discountSetting", "clockInOutSettings", "virtualReceipts", "salesReceipt", "packerReceipt",
    "kitchenReceipt", "labelFormat", "closeOutReportSetting", "voidReasons", "payoutCategories",
    "paymentTypes", "paymentTypesBranch", "paymentTypesCustom", "orderTypes", "images", "company",
    "branches", "promotions", "taxes", "taxSection", "printers", "shiftSlots", "certificates",
    "floorSections", "floorSectionTableTypes", "surchargeSuggestionSettingSurcharge",
    "surchargeSuggestionSettingDiscount", "brelmOnlineOrderSettings", "deliverectSetting",
    "onlineOrderSettings", "posBarTabSetting", "isRewardCompany", "isOnlineOrderBranch", "googleMapKey",
    "deleteItemReasons", "membershipPriceSetting"};

// The nested single records (null when absent); every other key but the three scalars and
// posBarTabSetting holds a list.
const QSet<QString> kRecordKeys = {
    "posDisplaySetting", "posOtherSetting", "posDeliverySetting", "tipsSetting", "printerSetting",
    "selfOrderSetting", "tableOrderSetting", "pickupScreenSetting", "clockInOutSettings", "company",
    "taxSection", "surchargeSuggestionSettingSurcharge", "surchargeSuggestionSettingDiscount",
    "brelmOnlineOrderSettings", "deliverectSetting", "onlineOrderSettings", "membershipPriceSetting"};
// These are null when absent, which keeps "not given" apart from false or an empty text. A key
// that is in neither set and has no branch of its own in the defaults test is expected to be an
// empty list.
const QSet<QString> kScalarKeys = {"isRewardCompany", "isOnlineOrderBranch", "googleMapKey"};

using config_test::keysOf;

Json parse(const char* text) { return Json::parse(text); }

// The dump keeps the order of the keys, so comparing two of these texts checks order as well as
// values.
std::string textOf(const std::shared_ptr<Data>& data) { return data->toJson().dump(); }

TEST(Data, EmptyObjectReadsDefaultsAndWritesEveryKeyInOrder) {
  const auto data = Data::fromJson(Json::object());
  EXPECT_FALSE(data->menus.has_value());
  EXPECT_TRUE(data->menuItems.isEmpty());
  EXPECT_TRUE(data->deleteItemReasons.isEmpty());
  EXPECT_FALSE(data->company.has_value());
  EXPECT_FALSE(data->posDisplaySetting.has_value());
  // This setting is not optional: without its key the payload holds the record that an empty
  // object reads to.
  EXPECT_EQ(data->posBarTabSetting, BarTabSetting::fromJson(Json::object()));
  EXPECT_FALSE(data->isRewardCompany.has_value());
  EXPECT_FALSE(data->googleMapKey.has_value());

  const Json written = data->toJson();
  // The whole lists are compared, so a missing, surplus or misplaced key fails. Stopping here also
  // ensures that each at() below finds its key.
  ASSERT_EQ(keysOf(written), kKeys);
  for (const std::string& key : kKeys) {
    const Json& value = written.at(key);
    const QString name = QString::fromStdString(key);
    // "menus" is a list but an optional one: absent it is written as null, while an empty list
    // given in the payload stays an empty list.
    if (key == "menus" || kRecordKeys.contains(name) || kScalarKeys.contains(name)) {
      EXPECT_TRUE(value.is_null()) << key;
    } else if (key == "posBarTabSetting") {
      EXPECT_TRUE(value.is_object());
      // The size catches a key added to or dropped from the record, and the three values show one
      // default each for a boolean, a text and a number.
      EXPECT_EQ(value.size(), 10u);
      EXPECT_EQ(value.at("enableBarTabPreAuthorization"), false);
      EXPECT_EQ(value.at("initailPreAuthorization"), "");
      EXPECT_EQ(value.at("largeTransactionAmount"), 0.0);
    } else {
      EXPECT_EQ(value, Json::array()) << key;
    }
  }
}

TEST(Data, NullReadsLikeAbsent) {
  Json allNull = Json::object();
  // Nulls go to lists, records and scalars alike, and also to posBarTabSetting, which must then
  // fall back to its defaults.
  for (const std::string& key : kKeys) allNull[key] = nullptr;
  EXPECT_EQ(textOf(Data::fromJson(allNull)), textOf(Data::fromJson(Json::object())));
}

TEST(Data, WrongKindsFailTheWholeRead) {
  struct Case {
    const char* json;
    // The expected path leads from the payload's root to the bad value, with list positions
    // counted from 0. For "staffs[1].posPin" the empty first member reads without error, so the
    // index shows that the second one failed.
    const char* path;
  };
  const Case cases[] = {
      {R"({"menuItems": {}})", "menuItems"},
      {R"({"menus": [1]})", "menus[0]"},
      {R"({"staffs": [null]})", "staffs[0]"},
      {R"({"company": []})", "company"},
      {R"({"posBarTabSetting": "none"})", "posBarTabSetting"},
      {R"({"isRewardCompany": "yes"})", "isRewardCompany"},
      {R"({"isOnlineOrderBranch": 1})", "isOnlineOrderBranch"},
      {R"({"googleMapKey": 5})", "googleMapKey"},
      {R"({"staffs": [{}, {"posPin": 1234}]})", "staffs[1].posPin"},
      {R"({"deleteItemReasons": [{"default": "yes"}]})", "deleteItemReasons[0].default"},
  };
  // No value is converted to fit: 1 is not taken as true, nor 5 as a text. One bad value deep in a
  // list fails the read, so no partly filled payload comes back.
  for (const Case& c : cases) EXPECT_EQ(config_test::readError<Data>(parse(c.json)).path, c.path) << c.json;
  // A root that is not an object is an error as well, where an empty object would be read as
  // defaults.
  EXPECT_THROW(Data::fromJson(Json::array()), RecordError);
}

TEST(Data, KeysAreReadByExactNameAndWrittenInTableOrder) {
  // The keys stand out of order on purpose of the check below: "googleMapKey" comes first here and
  // must still be written in its table place. The unknown "surplus" is dropped without an error.
  const auto data = Data::fromJson(parse(R"({
      "googleMapKey": "k", "surplus": 1, "Menus": [{"id": 1}], "isRewardCompany": true,
      "deleteItemReasons": [{"id": 4, "name": "Out of stock", "default": true}],
      "voidReasons": [{"id": 4, "name": "Out of stock", "default": true}],
      "menus": []})"));
  // Had "Menus" been matched without regard to case, its one element could have ended up in this
  // list, so emptiness is the telling check.
  ASSERT_TRUE(data->menus.has_value());
  EXPECT_TRUE(data->menus->isEmpty());  // "Menus" is not "menus"
  EXPECT_EQ(data->isRewardCompany, true);
  ASSERT_EQ(data->deleteItemReasons.size(), 1);
  // The JSON key "default" is read into isDefault, and the writer must turn it back into
  // "default".
  EXPECT_TRUE(data->deleteItemReasons.first().isDefault);
  // Both lists were given the same content and compare equal by value, although they were read
  // from different keys.
  EXPECT_EQ(data->deleteItemReasons, data->voidReasons);

  const Json written = data->toJson();
  EXPECT_EQ(keysOf(written), kKeys);
  EXPECT_EQ(written.at("googleMapKey"), "k");
  EXPECT_EQ(written.at("deleteItemReasons")[0].at("default"), true);
}

TEST(Data, ComparedByWrittenText) {
  const char* a = R"({"taxes": [{"id": 1, "rate": 8.875, "name": "Tax"}], "isOnlineOrderBranch": false,
                      "voidReasons": [{"id": 1}, {"id": 2}]})";
  // The order of keys inside objects and the unknown key leave no trace in the records, so this
  // text reads to an equal payload.
  const char* reordered = R"({"voidReasons": [{"id": 1}, {"id": 2}], "isOnlineOrderBranch": false,
                              "taxes": [{"name": "Tax", "rate": 8.875, "id": 1}], "unknown": [1, 2]})";
  // Here the two reasons change places. The order of a list is part of what is written, so this
  // counts as a difference.
  const char* swapped = R"({"taxes": [{"id": 1, "rate": 8.875, "name": "Tax"}], "isOnlineOrderBranch": false,
                            "voidReasons": [{"id": 2}, {"id": 1}]})";
  const auto current = Data::fromJson(parse(a));
  QString error;
  // Without a current payload the answer is that it differs, whatever the fresh one holds.
  EXPECT_TRUE(Data::differs(nullptr, *current));
  EXPECT_FALSE(Data::differs(current.get(), *Data::fromJson(parse(reordered)), &error));
  EXPECT_TRUE(Data::differs(current.get(), *Data::fromJson(parse(swapped)), &error));
  EXPECT_TRUE(Data::differs(current.get(), *Data::fromJson(parse(R"({"isOnlineOrderBranch": true})"))));
  // A difference is a normal result and leaves the error text empty.
  EXPECT_TRUE(error.isEmpty());

  // Nothing is encoded as text: a value that could not be (a text that is not UTF-8, kept as
  // received) is compared as it stands.
  Json broken = parse(R"({"selfOrderSetting": {"receiptOptions": [{}]}})");
  // The bytes are put into the tree after parsing, because the parser would refuse text that is
  // not valid UTF-8.
  broken["selfOrderSetting"]["receiptOptions"][0]["note"] = std::string("\xff\xfe");
  EXPECT_TRUE(Data::differs(current.get(), *Data::fromJson(broken), &error));
  // The same broken text read twice must be equal. This shows that the difference found just
  // before came from the contents and not from a compare that gave up.
  EXPECT_FALSE(Data::differs(Data::fromJson(broken).get(), *Data::fromJson(broken), &error));
  EXPECT_TRUE(error.isEmpty());
}

TEST(Data, OneChangedValueDeepInASharedRecordDiffers) {
  const char* base = R"({"menuItems": [{"id": 10, "defaultPrice": 4.5}, {"id": 11, "defaultPrice": 6.0,
                         "priceList": [{"menuItemID": 11, "price": 6.0}]}],
                         "menus": [{"id": 1, "menuCategories": [{"menuCategoryID": 3,
                                    "items": [{"menuItemId": 11, "defaultPrice": 6.0}]}]}],
                         "staffs": [{"id": 1, "nickName": "Ann", "posPin": "1234"}]})";
  const Json json = parse(base);
  const auto current = Data::fromJson(json);
  // The unchanged text is compared first, so a difference found below can only come from the one
  // value changed there.
  EXPECT_FALSE(Data::differs(current.get(), *Data::fromJson(json)));
  const struct {
    const char* name;
    // The pointer counts list positions from 0: "/menuItems/1/priceList/0/price" is the first
    // price of the second item, the one with id 11.
    Json::json_pointer at;
    Json value;
  } cases[] = {
      {"item price", Json::json_pointer("/menuItems/1/priceList/0/price"), 6.5},
      {"placed price", Json::json_pointer("/menus/0/menuCategories/0/items/0/defaultPrice"), 5.0},
      {"passcode", Json::json_pointer("/staffs/0/posPin"), "4321"},
      {"new key", Json::json_pointer("/menuItems/0/description"), "Hot"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a new copy of the base, so changes do not add up from one case to the
    // next.
    Json changed = json;
    // Writing through a pointer adds a key that is not there yet, which the "new key" case relies
    // on: the first item has no description in the base text.
    changed[c.at] = c.value;
    EXPECT_TRUE(Data::differs(current.get(), *Data::fromJson(changed)));
  }
}

TEST(Data, CopyWithSharesEveryOtherField) {
  const auto data = Data::fromJson(parse(R"({
      "menus": [{"id": 1}], "menuItems": [{"id": 10}], "staffs": [{"id": 3, "nickName": "Ann"}],
      "printers": [{"id": "p1"}]})"));
  auto item = MenuItem::fromJson(parse(R"({"id": 10, "defaultPrice": 4.5})"));
  // The callback receives the new payload, so replacing its list must leave the original alone.
  // The item has the same id as the old one, but the checks below compare pointers and still tell
  // them apart.
  const auto copy = data->copyWith([&](Data& d) { d.menuItems = {item}; });
  EXPECT_EQ(copy->menuItems.first(), item);
  EXPECT_NE(data->menuItems.first(), item);
  EXPECT_EQ(copy->menus->first(), data->menus->first());
  EXPECT_EQ(copy->printers.first(), data->printers.first());
  // Staff are held by value, so there is no record pointer to compare and the check asks whether
  // both lists use one buffer. A non-const first() or begin() on either list before this line
  // would detach it and make the check fail.
  EXPECT_TRUE(copy->staffs.isSharedWith(data->staffs));

  // The catalogue view shares the payload's own records, so linking it links the payload.
  const CatalogueData catalogue = data->catalogueData();
  EXPECT_EQ(catalogue.menus->first(), data->menus->first());
  EXPECT_EQ(catalogue.menuItems.first(), data->menuItems.first());
  EXPECT_EQ(catalogue.printers.first(), data->printers.first());
}

TEST(Data, TextFormHidesPasscodesAndTheMapKey) {
  const auto data = Data::fromJson(parse(R"({
      "staffs": [{"id": 3, "nickName": "Ann", "posPin": "864213"}],
      "googleMapKey": "map-key-551977", "isRewardCompany": false})"));
  const QString text = data->toString();
  // The two forms of emptiness stay visible in the text: an absent optional list prints as null, a
  // plain empty list as [].
  EXPECT_TRUE(text.startsWith("Data(menus: null, menuCategories: [], menuItems: [], ")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("googleMapKey: ***, deleteItemReasons: [], membershipPriceSetting: null)")) << text.toStdString();
  EXPECT_TRUE(text.contains("isRewardCompany: false, isOnlineOrderBranch: null"));
  EXPECT_TRUE(text.contains("posPin: ***"));
  // The bare digits are searched for, without a label, so the passcode may not slip out under
  // another field either.
  EXPECT_FALSE(text.contains("864213"));
  EXPECT_FALSE(text.contains("551977"));
  // The payload itself keeps both.
  EXPECT_EQ(data->staffs.first().posPin, "864213");
  // Hiding applies to the text form alone. The written JSON carries the real key, so it must not
  // be used where the masked text is meant.
  EXPECT_EQ(data->toJson().at("googleMapKey"), "map-key-551977");
  // An absent key prints as null and not as ***, so the text still tells whether a key was set.
  EXPECT_EQ(Data::fromJson(Json::object())->toString().count("googleMapKey: null"), 1);
}

}  // namespace
