// The packaged demo store read and written whole, and the text writer over it and over the large
// synthetic payload.
#include "models/store/data/data.h"

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../bench/support/synthetic_payload.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_printer.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/record_checks.h"
#include "models/menu/menu_menu_item.h"
#include "models/store/data/demo_store.h"
#include "support/source_dir.h"
#include "utils/json.h"

namespace {

// An unopened asset leaves the stream empty, and parsing empty text throws, so a wrong path fails
// the test at load and does not pass as an empty payload.
Json demoDocument() {
  std::ifstream in(sourcePath(QStringLiteral("/") + QString::fromLatin1(DemoStore::dataAsset)).toStdString());
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str());
}

// The document is parsed on the first call and the same tree serves later callers. Its "data"
// member is copied into the static before the temporary document is destroyed. Callers that need
// what lies beside "data", such as the printer addresses, go to demoDocument() instead.
const Json& demoJson() {
  static const Json json = demoDocument().at("data");
  return json;
}

// Every key the source holds comes back from the writer with the same value (numbers by value).
void expectKept(const Json& source, const Json& written, const std::string& path) {
  // The check runs one way: keys the writer adds, such as nulls for absent fields, pass unnoticed.
  // A failed ASSERT returns from the current call, so the remaining keys of that object are
  // skipped while the caller goes on with its next sibling.
  if (source.is_object()) {
    ASSERT_TRUE(written.is_object()) << path;
    for (auto it = source.begin(); it != source.end(); ++it) {
      ASSERT_TRUE(written.contains(it.key())) << path << "." << it.key() << " is not read";
      expectKept(it.value(), written.at(it.key()), path + "." + it.key());
    }
  } else if (source.is_array()) {
    ASSERT_TRUE(written.is_array()) << path;
    // The lengths must agree before the loop, since indexing a shorter written list past its end
    // is undefined.
    ASSERT_EQ(source.size(), written.size()) << path;
    for (std::size_t i = 0; i < source.size(); ++i) {
      expectKept(source[i], written[i], path + "[" + std::to_string(i) + "]");
    }
  } else if (source.is_number()) {
    // A whole number read into a real field may come back in another form: 5 in the source and 5.0
    // in the written tree both become the double 5.0 and match.
    ASSERT_TRUE(written.is_number()) << path;
    EXPECT_EQ(source.get<double>(), written.get<double>()) << path;
  } else {
    // Texts, booleans and nulls land here and must match exactly, so a null in the source has to
    // be written as a null.
    EXPECT_EQ(source, written) << path;
  }
}

// Two steps are needed. The first proves that nothing from the asset is lost, though the writer
// may add keys. The second reads the writer's own output, where nothing may change any more, so
// the dumps are compared byte for byte, key order included.
TEST(DemoData, LoadsAndRoundTrips) {
  const auto data = Data::fromJson(demoJson());
  const Json written = data->toJson();
  expectKept(demoJson(), written, "data");
  const auto again = Data::fromJson(written);
  EXPECT_EQ(again->toJson().dump(), written.dump());
  EXPECT_FALSE(Data::differs(data.get(), *again));
}

TEST(DemoData, IsTheDemoBranch) {
  const auto data = Data::fromJson(demoJson());
  ASSERT_TRUE(data->company.has_value());
  EXPECT_EQ(data->company->id, DemoStore::companyId);
  const auto branch = std::find_if(data->branches.begin(), data->branches.end(),
                                   [](const Branch& b) { return b.id == DemoStore::branchId; });
  // This has to stop the test when the branch is missing, because the iterator is dereferenced
  // right after.
  ASSERT_NE(branch, data->branches.end());
  EXPECT_EQ(branch->companyID, DemoStore::companyId);
  EXPECT_EQ(branch->name, DemoStore::branchName);
  // Both ids must be 32 lowercase hexadecimal digits; a hyphen or an uppercase letter fails the
  // second check.
  for (const char* id : {DemoStore::companyId, DemoStore::branchId}) {
    EXPECT_EQ(std::string(id).size(), 32u);
    EXPECT_EQ(std::string(id).find_first_not_of("0123456789abcdef"), std::string::npos);
  }
}

TEST(DemoData, CatalogueIsCompleteAndConsistent) {
  const auto data = Data::fromJson(demoJson());
  // The menus are optional and are dereferenced further down, so the test stops here without them.
  ASSERT_TRUE(data->menus.has_value());
  EXPECT_GE(data->menus->size(), 2);
  EXPECT_GE(data->menuCategories.size(), 8);
  EXPECT_GE(data->menuItems.size(), 60);
  EXPECT_FALSE(data->specialRequestPrefixes.isEmpty());

  // The ids are gathered first, so that the links checked below can be looked up whatever order
  // the records come in.
  QSet<qint64> itemIds, categoryIds, groupIds, variantGroupIds;
  QSet<QString> printerIds;
  for (const auto& item : data->menuItems) itemIds.insert(*item->id);
  for (const auto& category : data->menuCategories) categoryIds.insert(*category.id);
  for (const auto& group : data->modificationGroups) groupIds.insert(group->id);
  for (const auto& group : data->variantGroups) variantGroupIds.insert(*group->id);
  for (const auto& printer : data->printers) printerIds.insert(printer->id);
  // A set drops repeats: 61 items with one id used twice give a set of 60, and the sizes no longer
  // agree.
  EXPECT_EQ(itemIds.size(), data->menuItems.size()) << "item ids are unique";

  int combos = 0, withVariants = 0;
  for (const auto& item : data->menuItems) {
    QSet<qint64> languages;
    for (const MenuItemName& name : item->nameList) {
      EXPECT_FALSE(name.localName.isEmpty()) << *item->id;
      languages.insert(name.languageID);
    }
    // The set must be exactly {1, 2}: a missing language fails, and so does a third one. Two names
    // in the same language would still pass, as the set holds that language once.
    EXPECT_EQ(languages, (QSet<qint64>{1, 2})) << *item->id;
    EXPECT_TRUE(categoryIds.contains(*item->menuCategoryID)) << *item->id;
    EXPECT_FALSE(item->printers.isEmpty()) << *item->id;
    // The links are followed by id, because a payload fresh from fromJson has not been through any
    // linking in this test.
    for (const auto& link : item->printers) EXPECT_TRUE(printerIds.contains(*link->printerID));
    for (const auto& link : item->modifierGroups) EXPECT_TRUE(groupIds.contains(*link->modifierGroupID));
    for (const auto& link : item->variantGroups) EXPECT_TRUE(variantGroupIds.contains(link->variantGroupID));
    // Open items are exempt from the price range. For the others a missing price counts as 0 and
    // fails the lower bound.
    if (!item->isOpenItem) {
      EXPECT_GT(item->defaultPrice.value_or(0), 0.0) << *item->id;
      EXPECT_LT(item->defaultPrice.value_or(0), 100.0) << *item->id;
    }
    if (!item->variantGroups.isEmpty()) ++withVariants;
    // Items of type 2 are counted as combos. Each needs two or more sections, and a choice must
    // name an item of this same catalogue.
    if (item->type == 2) {
      ++combos;
      EXPECT_GE(item->comboSections.size(), 2);
      for (const auto& section : item->comboSections) {
        EXPECT_LE(section->minSelections, section->maxSelections);
        for (const auto& choice : section->items) EXPECT_TRUE(itemIds.contains(*choice->menuItemId));
      }
    }
  }
  EXPECT_GE(combos, 2);
  EXPECT_GE(withVariants, 3);

  // The flags gather over the whole list, so different groups may satisfy them. A group with 1 to
  // 1 selections counts as required and one with 0 to 3 as optional, while 0 to 1 sets neither of
  // these two.
  bool required = false, optional = false, requests = false;
  for (const auto& group : data->modificationGroups) {
    required |= group->minSelections >= 1 && group->maxSelections >= group->minSelections;
    optional |= group->minSelections == 0 && group->maxSelections > 1;
    requests |= group->type == QStringLiteral("2");
  }
  EXPECT_TRUE(required && optional && requests);

  for (const auto& menu : *data->menus) {
    EXPECT_TRUE(menu->isOfferedOnPos());
    for (const auto& placed : menu->menuCategories) {
      EXPECT_TRUE(categoryIds.contains(*placed->menuCategoryID));
      for (const auto& entry : placed->items) {
        EXPECT_TRUE(itemIds.contains(*entry->menuItemId));
        // A placement repeats the id of the menu that holds it, and the two must agree.
        EXPECT_EQ(entry->menuId, menu->id);
      }
    }
  }
  // The count is settled before first(), which must not be called on an empty list.
  ASSERT_EQ(data->taxes.size(), 1);
  EXPECT_EQ(data->taxes.first().rate, 8.875);
}

TEST(DemoData, StaffCanWalkTheWholeRoad) {
  const auto data = Data::fromJson(demoJson());
  using P = StaffPermission;
  // Returns the first match, or null when there is none. The pointer leads into the staff list of
  // the payload, so it holds only while data lives and that list is left unchanged.
  auto byName = [&](const QString& typeName) -> const Staff* {
    for (const Staff& staff : data->staffs) {
      // The primary type is tested before it is read, so staff without one are passed over.
      if (staff.primaryStaffType() && staff.primaryStaffType()->name == typeName) return &staff;
    }
    return nullptr;
  };
  const Staff* manager = byName("Manager");
  const Staff* server = byName("Server");
  const Staff* cashier = byName("Cashier");
  ASSERT_TRUE(manager && server && cashier);
  // The failing right is reported by its enum number, as the loop would otherwise not show which
  // one is missing.
  for (const P right : {P::takeOrder, P::accessOrderPage, P::fullAccessOrder, P::accessPaymentPage, P::discountAll,
                        P::voidOrders, P::deleteItem, P::closeOutAccess, P::openDrawer, P::payout, P::reprint,
                        P::terminalSetting, P::splitOrder, P::barTab}) {
    EXPECT_TRUE(manager->hasPermission(right)) << static_cast<int>(right);
  }
  // The refusals matter as much as the grants: a hasPermission() that answered true to everything
  // would pass the manager's loop and fail here.
  EXPECT_TRUE(server->hasPermission(P::takeOrder));
  EXPECT_FALSE(server->hasPermission(P::voidOrders));
  EXPECT_TRUE(cashier->hasPermission(P::accessPaymentPage));
  EXPECT_FALSE(cashier->hasPermission(P::closeOutAccess));

  // Passcodes are distinct, and every staff type's payment rights name tenders the branch offers.
  QSet<QString> passcodes;
  // A missing passcode becomes an empty text. With a single such member the sizes below still
  // agree, so the separate check for an empty entry is what catches it.
  for (const Staff& staff : data->staffs) passcodes.insert(staff.posPin.value_or(QString()));
  EXPECT_EQ(passcodes.size(), data->staffs.size());
  EXPECT_FALSE(passcodes.contains(QString()));
  QSet<qint64> tenders;
  for (const auto& button : data->paymentTypesBranch) tenders.insert(button->typeID);
  EXPECT_TRUE(tenders.contains(1) && tenders.contains(3));  // cash and card
  EXPECT_GE(tenders.size(), 4);
  for (const StaffType& type : data->staffTypes) {
    EXPECT_FALSE(type.paymentPermissions.isEmpty());
    // A right that names a tender missing from the branch's buttons would be a right nobody could
    // use at this branch.
    for (const PaymentPermissions& right : type.paymentPermissions) EXPECT_TRUE(tenders.contains(*right.paymentTypeId));
  }
  const QString text = data->toString();
  // The search includes the field label, since a short passcode could turn up by chance inside an
  // id or a price.
  for (const QString& passcode : passcodes) EXPECT_FALSE(text.contains("posPin: " + passcode));
}

TEST(DemoData, PrintersFloorAndSettings) {
  // The whole document is needed here, because the printer addresses lie beside "data" and not
  // within it.
  const Json document = demoDocument();
  const auto data = Data::fromJson(document.at("data"));

  // Each printer's virtual receipt names a layout of the payload; sales and kitchen are there.
  QSet<qint64> kinds;
  for (const auto& printer : data->printers) {
    const auto binding = std::find_if(data->virtualReceipts.begin(), data->virtualReceipts.end(),
                                      [&](const VirtualReceipt& v) { return v.id == printer->virtualReceiptID; });
    // Stops before the binding is dereferenced, and names the printer whose virtual receipt id
    // leads nowhere.
    ASSERT_NE(binding, data->virtualReceipts.end()) << printer->id.toStdString();
    kinds.insert(*binding->receiptTypeID);
    // A binding may name a sales layout, a kitchen layout, both or neither. A named layout has to
    // be the first of its list; one further down would fail.
    if (binding->salesReceiptID) {
      EXPECT_EQ(data->salesReceipt.first().id, *binding->salesReceiptID);
    }
    if (binding->kitchenReceiptID) {
      EXPECT_EQ(data->kitchenReceipt.first().id, *binding->kitchenReceiptID);
    }
  }
  EXPECT_TRUE(kinds.contains(ReceiptType::sales) && kinds.contains(ReceiptType::kitchen));
  EXPECT_FALSE(data->closeOutReportSetting.isEmpty());

  // A loopback address for every printer.
  QSet<QString> addressed;
  for (const Json& option : document.at("printerAddresses")) {
    const QString ip = QString::fromStdString(option.at("ip").get<std::string>());
    EXPECT_TRUE(ip.startsWith("127.")) << ip.toStdString();
    addressed.insert(QString::fromStdString(option.at("id").get<std::string>()));
  }
  // Checked from the printers to the addresses: a printer without an address fails, while a
  // surplus address passes.
  for (const auto& printer : data->printers) EXPECT_TRUE(addressed.contains(printer->id));

  int tables = 0;
  bool bar = false;
  for (const auto& section : data->floorSections) {
    // Tables are summed over the sections, so 4 and 6 tables in two sections just reach the
    // required 10.
    tables += static_cast<int>(section->tableList.size());
    bar |= section->floorType == QStringLiteral("bar");
  }
  EXPECT_GE(data->floorSections.size(), 2);
  EXPECT_GE(tables, 10);
  EXPECT_TRUE(bar);

  // The three settings are optional, and the test ends here if one is absent, before the first two
  // are dereferenced.
  ASSERT_TRUE(data->tipsSetting && data->posDisplaySetting && data->posOtherSetting);
  EXPECT_GT(data->tipsSetting->tip1Perc, 0.0);
  EXPECT_EQ(data->posDisplaySetting->secondLanguage, "zh-Hans");
  QSet<QString> tiles;
  for (const PosHomeSetting& tile : data->posHomeSetting) tiles.insert(tile.labelKey());
  // The tiles are compared by label key, so their order and further tiles do not matter.
  EXPECT_TRUE(tiles.contains("togo") && tiles.contains("dinein") && tiles.contains("bar"));
  EXPECT_FALSE(data->discountSetting.isEmpty());
  EXPECT_FALSE(data->voidReasons.isEmpty());
  EXPECT_FALSE(data->deleteItemReasons.isEmpty());
}

}  // namespace

namespace {

// The text writer writes the tree writer's bytes, nulls included, over the packaged demo store
// and over the large synthetic payload of the payload benchmarks; records read from the parsed
// document equal those read from the tree.
TEST(DemoData, TextWriterWritesTheTreeWritersBytes) {
  const auto fromTree = Data::fromJson(demoJson());
  const std::string text = demoJson().dump();
  // The parsed document is a temporary that ends with this statement, so the records used below
  // must hold their own data.
  const auto fromDocument = Data::fromJson(JsonDocument::parse(text).root());
  const std::string written = rec::jsonText(fromDocument);
  EXPECT_EQ(written, fromDocument->toJson().dump());
  // The records came in by two roads, tree and document, and are written by the same text writer,
  // so a difference here points at the reading.
  EXPECT_EQ(written, rec::jsonText(fromTree));
  EXPECT_FALSE(Data::differs(fromTree.get(), *fromDocument));
  // What the writer wrote reads back to the same text.
  EXPECT_EQ(rec::jsonText(Data::fromJson(JsonDocument::parse(written).root())), written);
}

// The same comparison at a larger size. The item count is checked first, so that two equal but
// truncated texts cannot pass. The last check reads the text again through the tree and expects
// the same bytes.
TEST(Data, LargePayloadTextWriterWritesTheTreeWritersBytes) {
  const std::string text = bench_support::makeSynthetic();
  const auto data = Data::fromJson(JsonDocument::parse(text).root());
  EXPECT_EQ(data->menuItems.size(), bench_support::kItems);
  const std::string written = rec::jsonText(data);
  EXPECT_EQ(written, data->toJson().dump());
  EXPECT_EQ(written, rec::jsonText(Data::fromJson(Json::parse(text))));
}

}  // namespace
