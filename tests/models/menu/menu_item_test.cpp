/*
 * Feeds small JSON records through the model parsers and checks the lookups built on them: names
 * by language, linked printers, sections and variants, selection texts, colours, combo prices and
 * self-order rules. The JSON for a link carries just an id, so the tests attach the linked group
 * or item by hand before asking about it. The requirement-text test also replaces the shared
 * translation hook and clears it again when done.
 */
#include <gtest/gtest.h>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_printer.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/modifier_group.h"
#include "models/menu/variant_group.h"
#include "models/printer/printer.h"
#include "utils/json.h"
#include "utils/translation_hook.h"

namespace {

std::shared_ptr<MenuItem> item(const char* json) { return MenuItem::fromJson(Json::parse(json)); }

TEST(MenuItemNames, NameByPrinterLanguage) {
  const auto pho = item(R"({"nameList": [
      {"languageID": 1, "localName": "Pho", "shortName": ""},
      {"languageID": 2, "localName": "河粉"},
      {"languageID": 3}]})");
  struct Case {
    qint64 language;
    bool shortName;
    const char* name;
  };
  // A short name that is absent falls back to the local name (language 2), but one that is present
  // and empty is returned as it is (language 1). An entry with no name at all gives "", while a
  // language with no entry gives "Misc Item".
  for (const Case& c : {Case{1, false, "Pho"}, Case{1, true, ""}, Case{2, true, "河粉"},
                        Case{3, false, ""}, Case{4, false, "Misc Item"}}) {
    EXPECT_EQ(pho->getName(c.language, c.shortName), QString::fromUtf8(c.name)) << c.language;
  }
  EXPECT_EQ(pho->getName(PrinterLanguage{.languageID = 2}, false), QString::fromUtf8("河粉"));
  EXPECT_EQ(MenuItem{}.getName(1, false), "Misc Item");
  EXPECT_TRUE(pho->hasMatchingEnglishName("Pho"));
  EXPECT_FALSE(pho->hasMatchingEnglishName("pho"));
  // An item with no names matches nothing, not even the empty string.
  EXPECT_FALSE(MenuItem{}.hasMatchingEnglishName(""));
}

TEST(MenuItemLinks, PrintersSectionsAndVariants) {
  const auto combo = item(R"({"type": 2,
      "printers": [{"printerID": "p1"}, {"printerID": "p2"}],
      "comboSections": [{"id": "a"}, {"id": "b"}],
      "variantGroups": [{"variantGroupID": 7}, {"variantGroupID": 8}]})");
  EXPECT_TRUE(combo->hasPrinter("p2"));
  EXPECT_FALSE(combo->hasPrinter("p3"));
  EXPECT_FALSE(MenuItem{}.hasPrinter("p1"));
  EXPECT_TRUE(combo->isCombo());
  EXPECT_EQ(combo->getComboSection("b"), combo->comboSections[1]);
  EXPECT_EQ(combo->getComboSection("c"), nullptr);

  // Variants come from the first link's group only.
  EXPECT_TRUE(combo->getVariantItems({1}).isEmpty());
  // Variant 1 now exists, but behind the second link. The first link still has no group, so the
  // result stays empty.
  combo->variantGroups[1]->variantGroup =
      VariantGroup::fromJson(Json::parse(R"({"variantList": [{"id": 1}]})"));
  EXPECT_TRUE(combo->getVariantItems({1}).isEmpty());
  const auto sizes = VariantGroup::fromJson(Json::parse(R"({"variantList": [{"id": 1}, {"id": 2}, {"id": 3}]})"));
  combo->variantGroups[0]->variantGroup = sizes;
  // The answer follows the group's order, not the request's: asking for 3, 1, 3, 9 yields variants
  // 1 and 3, with the repeated 3 given once and the unknown 9 dropped.
  const auto picked = combo->getVariantItems({3, 1, 3, 9});
  ASSERT_EQ(picked.size(), 2);
  EXPECT_EQ(picked[0], sizes->variantList[0]);
  EXPECT_EQ(picked[1], sizes->variantList[2]);
}

ModifierGroup::Ptr group(const char* json) {
  return std::make_shared<ModifierGroup>(ModifierGroup::fromJson(Json::parse(json)));
}

TEST(MenuItemSelfOrder, ModifierGroupsOfferedOnSelfOrder) {
  const auto pho = item(R"({"modifierGroups": [{"modifierGroupID": 1}, {"modifierGroupID": 2},
      {"modifierGroupID": 3}, {"modifierGroupID": 4}, {"modifierGroupID": 5}]})");
  // The group's own flag decides when it is set: true offers a group without options, and false
  // hides one whose option is open to guests.
  pho->modifierGroups[0]->modifierGroup = group(R"({"isSelfOrder": true})");
  pho->modifierGroups[1]->modifierGroup =
      group(R"({"isSelfOrder": false, "modifierItems": [{"isSelfOrder": true}]})");
  // With no flag on the group, one option marked for self order is enough to offer it. The fourth
  // group's option carries no flag, which does not count as a yes.
  pho->modifierGroups[2]->modifierGroup =
      group(R"({"modifierItems": [{"isSelfOrder": false}, {"isSelfOrder": true}]})");
  pho->modifierGroups[3]->modifierGroup = group(R"({"modifierItems": [{}]})");
  // the fifth link has no group
  const auto offered = pho->modifierGroupForSelfOrder();
  ASSERT_EQ(offered.size(), 2);
  EXPECT_EQ(offered[0], pho->modifierGroups[0]);
  EXPECT_EQ(offered[1], pho->modifierGroups[2]);
}

TEST(ModifierGroupOps, RequirementTextsAndColours) {
  // Wrapping each key in angle brackets makes the expected texts show which key was looked up,
  // independent of any real translation.
  TranslationHook::install([](const QString& key) { return QStringLiteral("<") + key + QStringLiteral(">"); });
  struct Case {
    qint64 min;
    qint64 max;
    const char* text;
  };
  // Zero and negative limits both mean "no limit", so 2 and -4 read as "at least 2". Equal limits
  // collapse to one number, and a minimum above the maximum is printed as given, "3 - 2".
  for (const Case& c : {Case{0, 0, ""}, Case{-1, -1, ""}, Case{0, 3, "(<chooseUpTo> 3)"},
                        Case{2, 0, "(<chooseAtLeast> 2)"}, Case{2, -4, "(<chooseAtLeast> 2)"},
                        Case{2, 2, "(<choose> 2)"}, Case{1, 3, "(<choose> 1 - 3)"},
                        Case{3, 2, "(<choose> 3 - 2)"}}) {
    EXPECT_EQ(selectionRequirementText(c.min, c.max), c.text);
  }
  // The hook outlives this test, so it has to be cleared or later tests in the same run would get
  // bracketed keys.
  TranslationHook::install(nullptr);

  struct Colour {
    const char* text;
    std::optional<quint32> argb;
  };
  // Six digits, with or without "#", get an opaque alpha of ff; eight digits bring their own alpha
  // first. "#123" comes out as if ff were put before the digits: ff123 is 0x000ff123, whose alpha
  // is 0. A second "#" or non-hex text gives no colour.
  for (const Colour& c : {Colour{"#1A2B3C", 0xff1a2b3c}, Colour{"1A2B3C", 0xff1a2b3c},
                          Colour{"#80AABBCC", 0x80aabbcc}, Colour{"#123", 0x000ff123},
                          Colour{"", std::nullopt}, Colour{"##123456", std::nullopt},
                          Colour{"red", std::nullopt}}) {
    const auto colour = (ModifierGroup{.color = QString::fromLatin1(c.text)}).getColor();
    // This must be an ASSERT: if just one side had a value, going on would dereference an empty
    // optional.
    ASSERT_EQ(colour.has_value(), c.argb.has_value()) << c.text;
    if (colour) {
      EXPECT_EQ(colour->toArgb32(), *c.argb) << c.text;
    }
  }
}

TEST(ModifierGroupOps, FirstCharacterOfTheEnglishName) {
  // Only the name with language 1 is consulted, so a record with just language 2 yields "". The
  // letter keeps its case.
  EXPECT_EQ(ModifierItem::fromJson(Json::parse(R"({"nameList": [{"languageID": 2, "localName": "蛋"}]})")).getNameFirstChar(), "");
  EXPECT_EQ(ModifierItem::fromJson(Json::parse(R"({"nameList": [{"languageID": 1, "localName": "egg"}]})")).getNameFirstChar(), "e");
  EXPECT_EQ(ModifierItem::fromJson(Json::parse(R"({"nameList": [{"languageID": 1, "localName": ""}]})")).getNameFirstChar(), "");
}

TEST(ComboOps, ChoicesPricesAndSelfOrder) {
  const auto section = ComboSection::fromJson(Json::parse(R"({"items": [
      {"menuItemId": 5, "price": 1.0, "prices": [{"variantId": 71, "price": 2.5, "enabled": true},
                                                {"variantId": 72, "price": 3.0}, {"variantId": 73, "enabled": false}]},
      {"menuItemId": 5, "price": 9.0}]})"));
  // Two choices point at item 5; the first in list order is returned.
  EXPECT_EQ(section->getComboItem(5), section->items[0]);
  EXPECT_EQ(section->getComboItem(6), nullptr);
  const auto choice = section->items[0];
  // A price counts as enabled only when the flag is present and true: 72 has no flag and 73 is
  // false, which leaves 71.
  ASSERT_EQ(choice->getEnabledPrices().size(), 1);
  EXPECT_EQ(choice->getEnabledPrices()[0].variantId, 71);

  // Without an item (or a default variant) the choice's own price applies.
  EXPECT_EQ(choice->getChoicePrice(), 1.0);
  // The default priceList entry names variant 71, and the choice's price for 71 is 2.5. The entry
  // for 72 is not the default, so its 3.0 is not used.
  choice->menuItem = item(R"({"priceList": [{"isDefault": false, "variantIds": "72"}, {"isDefault": true, "variantIds": "71"}]})");
  EXPECT_EQ(choice->getChoicePrice(), 2.5);
  // "71,72" names two variants, so no single one can be looked up and the choice's own 1.0
  // applies.
  choice->menuItem = item(R"({"priceList": [{"isDefault": true, "variantIds": "71,72"}]})");
  EXPECT_EQ(choice->getChoicePrice(), 1.0);

  // Self order: only default choices can block.
  EXPECT_TRUE(ComboItem{}.isAvailableInSelfOrder());
  EXPECT_TRUE(ComboItem{}.modifierGroupForSelfOrder().isEmpty());
  EXPECT_FALSE(ComboItem{}.blocksSelfOrder());
  // A default choice without an item blocks, although the itemless choice above reports itself
  // available. The two answers are therefore not plain opposites.
  EXPECT_TRUE(ComboItem{.isDefault = true}.blocksSelfOrder());
  const auto guarded = item(R"({"isForSelfOrder": true, "modifierGroups": [{"modifierGroupID": 1}]})");
  // The option is preselected yet hidden from guests, who could neither see nor deselect it, so
  // the item is unavailable even though its own flag is true.
  guarded->modifierGroups[0]->modifierGroup = group(R"({"modifierItems": [{"isDefault": true, "isSelfOrder": false}]})");
  ComboItem withGuarded{.menuItem = guarded, .isDefault = true};
  EXPECT_FALSE(withGuarded.isAvailableInSelfOrder());
  EXPECT_TRUE(withGuarded.blocksSelfOrder());
  // withGuarded shares the item pointer, so this swap reaches it. The option is still hidden but
  // no longer preselected, and that lifts the block.
  guarded->modifierGroups[0]->modifierGroup->modifierItems[0] =
      ModifierItem::fromJson(Json::parse(R"({"isDefault": false, "isSelfOrder": false})"));
  EXPECT_FALSE(withGuarded.blocksSelfOrder());
}

}  // namespace
