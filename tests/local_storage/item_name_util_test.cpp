#include <gtest/gtest.h>

#include "local_storage/item_name_util.h"
#include "local_storage/store_data_cache.h"
#include "models/order/catalogue_names.h"
#include "models/menu/menu_item.h"
#include "models/menu/variant_group.h"
#include "utils/json.h"
#include "utils/translation_hook.h"

namespace {

NameTable table(qint64 id, std::initializer_list<std::pair<qint64, std::optional<QString>>> names) {
  LanguageNames byLanguage;
  for (const auto& [language, name] : names) byLanguage.insert(language, name);
  NameTable out;
  out.insert(id, byLanguage);
  return out;
}

class ItemNameUtilTest : public ::testing::Test {
 protected:
  void SetUp() override { StoreDataCache::instance().clear(); }
  void TearDown() override {
    StoreDataCache::instance().clear();
    TranslationHook::install(nullptr);
  }
};

TEST_F(ItemNameUtilTest, TableLookUpsAndTheirFallBacks) {
  auto& cache = StoreDataCache::instance();
  cache.setMenuItemNameList(table(5, {{1, QString("  Pho  ")}, {2, std::nullopt}}));
  cache.setModifierItemNameList(table(6, {{1, QString(" Egg ")}}));
  cache.setVariantsNameList(table(7, {{1, QString("Large")}}));
  cache.setModifierGroupNameList(table(8, {{1, QString("Add-ons")}}));

  struct Case {
    QString (*lookUp)(qint64, qint64);
    qint64 id;
    qint64 language;
    const char* answer;
  };
  const Case cases[] = {
      {&ItemNameUtil::getItemName, 5, 1, "Pho"},  // trimmed
      {&ItemNameUtil::getItemName, 5, 2, "Unknown Item"},
      {&ItemNameUtil::getItemName, 5, 3, "Unknown Item"},
      {&ItemNameUtil::getItemName, 4, 1, "Not found Item"},
      {&ItemNameUtil::getModifierName, 6, 1, " Egg "},  // as stored
      {&ItemNameUtil::getModifierName, 6, 2, "Unknown Modifier"},
      {&ItemNameUtil::getModifierName, 5, 1, "Not found Item"},
      {&ItemNameUtil::getVariantName, 7, 2, "Unknown Variant"},
      {&ItemNameUtil::getVariantName, 7, 1, "Large"},
      {&ItemNameUtil::getModifierGroupName, 8, 2, "Unknown Group"},
      {&ItemNameUtil::getModifierGroupName, 9, 1, "Not found Item"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lookUp(c.id, c.language), c.answer) << c.id << "/" << c.language;
}

TEST_F(ItemNameUtilTest, PrefixesByExactCode) {
  StoreDataCache::instance().setSpecialRequestPrefixes({SpecialRequestPrefix::fromJson(Json::parse(
      R"({"type": "NO", "nameList": [{"languageID": 2, "localName": "不要"}, {"languageID": 1, "localName": "No"}]})"))});
  EXPECT_EQ(ItemNameUtil::getPrefixName("NO", 1), "No");
  EXPECT_EQ(ItemNameUtil::getPrefixName("no", 1), "Not found Item");
  EXPECT_EQ(ItemNameUtil::getPrefixName("NO", 3), "");
}

TEST_F(ItemNameUtilTest, WeightUnits) {
  TranslationHook::install([](const QString& key) { return key == "unit.ptn" ? QStringLiteral("portion") : key; });
  OrderedMap<qint64, std::shared_ptr<MenuItem>> items;
  items.insert(1, MenuItem::fromJson(Json::parse(R"({"id": 1, "unitType": "ptn"})")));
  items.insert(2, MenuItem::fromJson(Json::parse(R"({"id": 2, "unitType": "lb"})")));
  items.insert(3, MenuItem::fromJson(Json::parse(R"({"id": 3, "unitType": ""})")));
  items.insert(4, MenuItem::fromJson(Json::parse(R"({"id": 4})")));
  StoreDataCache::instance().setMenuItemMap(std::move(items));
  EXPECT_EQ(ItemNameUtil::getWeightUnit(1), "portion");
  EXPECT_EQ(ItemNameUtil::getWeightUnit(2), "lb");
  EXPECT_EQ(ItemNameUtil::getWeightUnit(3), "");
  EXPECT_EQ(ItemNameUtil::getWeightUnit(4), "");
  EXPECT_EQ(ItemNameUtil::getWeightUnit(5), "");
}

TEST_F(ItemNameUtilTest, OrderRecordsNameThroughTheTablesOnceInstalled) {
  auto& cache = StoreDataCache::instance();
  cache.setMenuItemNameList(table(5, {{1, QString("Pho")}}));
  OrderedMap<qint64, std::shared_ptr<MenuItem>> items;
  items.insert(5, MenuItem::fromJson(Json::parse(R"({"id": 5, "isOpenItem": true, "unitType": "lb"})")));
  cache.setMenuItemMap(std::move(items));

  CatalogueNames::install({});
  EXPECT_EQ(CatalogueNames::itemName(5, 1), "Not found Item");
  EXPECT_FALSE(CatalogueNames::isOpenItem(5));

  ItemNameUtil::installCatalogueNames();
  EXPECT_EQ(CatalogueNames::itemName(5, 1), "Pho");
  EXPECT_TRUE(CatalogueNames::isOpenItem(5));
  EXPECT_FALSE(CatalogueNames::isOpenItem(6));
  EXPECT_EQ(CatalogueNames::weightUnit(5), "lb");
  EXPECT_EQ(CatalogueNames::modifierName(6, 1), "Not found Item");
  CatalogueNames::install({});
}

TEST_F(ItemNameUtilTest, NamesOutOfNameListsAndShortLabels) {
  const auto names = MenuItem::fromJson(Json::parse(R"({"nameList": [
      {"languageID": 1, "localName": "Hot and Sour Soup"}, {"languageID": 2, "localName": "酸辣湯麵"}]})"))->nameList;
  EXPECT_EQ(ItemNameUtil::languageChange(names, 2), QString::fromUtf8("酸辣湯麵"));
  EXPECT_EQ(ItemNameUtil::languageChange(names, 3), "Unknown Item");
  EXPECT_EQ(ItemNameUtil::languageChange(QList<MenuItemName>{}, 1), "Unknown Item");
  EXPECT_EQ(ItemNameUtil::getShortName(names, 1), "HAS");
  EXPECT_EQ(ItemNameUtil::getShortName(names, 2), QString::fromUtf8("酸辣湯"));
  // English initials: two spaces give no empty initial, a bracketed count or size gives none,
  // other signs are kept as the word's first character.
  const struct {
    const char* name;
    const char* label;
  } labels[] = {{"Spring Rolls (4)", "SR"}, {"Crab Rangoon [6 pcs]", "CR"}, {"Fried  Rice Bowl", "FRB"},
                {"Salt & Pepper Squid", "S&P"}, {"(Chef) Special Noodle", "SN"}, {"Edamame", "E"}};
  for (const auto& row : labels) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ItemNameUtil::shortLabel(QString::fromUtf8(row.name), 1), row.label);
  }

  const auto variantNames = VariantGroup::fromJson(Json::parse(
      R"({"nameList": [{"languageID": 1, "fullName": "Size", "shortName": "S"}]})"))->nameList;
  EXPECT_EQ(ItemNameUtil::languageChange(variantNames, 1, true), "Size");

  struct Case {
    const char* name;
    qint64 language;
    const char* label;
  };
  for (const Case& c : {Case{"Fried Rice Bowl", 1, "FRB"}, Case{"Spring Roll", 1, "SR"},
                        Case{"A  B", 1, "AB"}, Case{"Burger", 1, "B"}, Case{"Ab", 2, "AB"},
                        Case{"", 1, ""}}) {
    EXPECT_EQ(ItemNameUtil::shortLabel(QString::fromUtf8(c.name), c.language), c.label) << c.name;
  }
}

}  // namespace
