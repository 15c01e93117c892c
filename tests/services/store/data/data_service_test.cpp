/*
 * Checks how a catalogue payload is filed into the process-wide menu caches and how single item
 * changes are then pushed into it. The main fixture reads a JSON file, takes its catalogue and
 * hands it to saveMenu, which sorts, links and files the records; the tests then read the result
 * through LocalStorage and ItemNameUtil. The catalogue shares its records with the payload, so
 * links made while saving are visible through both. Pushing an item additionally needs the payload
 * set as store data, which the tests do themselves. Since the caches are static, they are cleared
 * around the tests.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_item_printer.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/variant_group.h"
#include "models/printer/printer.h"
#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "support/source_dir.h"
#include "tools/store_server/store_server_test_support.h"
#include "utils/json.h"
#include "utils/temp_store_test_base.h"

namespace {

// Collects the "pos.data" log lines while it lives.
class DataLogSink {
 public:
  // The handler is set for the whole process and the earlier one is put back on destruction. While
  // this object lives, lines of other categories are dropped and not passed on.
  DataLogSink() { _previous = qInstallMessageHandler(&DataLogSink::_handle); }
  ~DataLogSink() {
    qInstallMessageHandler(_previous);
    _lines().clear();
  }
  // Static because the handler is a plain function without an object; the destructor empties it so
  // that the next sink starts without old lines.
  static QStringList& _lines() {
    static QStringList lines;
    return lines;
  }
  QStringList lines() const { return _lines(); }

 private:
  static void _handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
    // The category may be null, so that is checked first. Wrapping it in QByteArray compares the
    // text and not the two pointers.
    if (context.category && QByteArray(context.category) == "pos.data") _lines().append(message);
  }
  QtMessageHandler _previous = nullptr;
};

std::shared_ptr<Data> loadFixture() {
  QFile file(sourcePath("/tests/services/store/data/menu_payload.json"));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  return Data::fromJson(Json::parse(file.readAll().toStdString()));
}

QList<qint64> ids(const QList<std::shared_ptr<MenuItem>>& items) {
  QList<qint64> out;
  for (const auto& item : items) out.append(item->id.value_or(-1));
  return out;
}

// A template so that it serves both a full payload and its catalogue. It returns the first item
// with the id, or null when there is none, so for an id shared by two items it hides the second.
template <class Payload>
std::shared_ptr<MenuItem> payloadItem(const Payload& data, qint64 id) {
  for (const auto& item : data.menuItems) {
    if (item->id == id) return item;
  }
  return nullptr;
}

// Each test starts after one saveMenu of the same payload. The sink is a member and thus listens
// before SetUp runs, which is how the lines of that first save are caught.
class DataServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreDataCache::instance().clear();
    DataService::resetForTesting();
    payload = loadFixture();
    data = payload->catalogueData();
    ASSERT_TRUE(DataService::saveMenu(data));
    // A copy taken right after the save, so lines logged later by the test itself do not change
    // it.
    logged = sink.lines();
  }
  void TearDown() override {
    StoreDataCache::instance().clear();
    DataService::resetForTesting();
  }

  DataLogSink sink;
  std::shared_ptr<Data> payload;
  CatalogueData data;  // the payload's catalogue, sharing its records
  QStringList logged;
};

// The expected ids are in no numeric order (11, 10, 12 and 101, 999, 100), which shows that the
// lists are sorted by something other than the id.
TEST_F(DataServiceTest, SortsAndLinksMenusAndLogsMissingItems) {
  const auto& menus = LocalStorage::menus();
  ASSERT_EQ(menus.size(), 2);
  const Menu& lunch = *menus[0];
  ASSERT_EQ(lunch.menuCategories.size(), 3);
  EXPECT_EQ(lunch.menuCategories[0]->menuCategoryID, 11);
  EXPECT_EQ(lunch.menuCategories[1]->menuCategoryID, 10);
  EXPECT_EQ(lunch.menuCategories[2]->menuCategoryID, 12);

  // An active category is attached; an inactive or a duplicated one gives the blank category.
  EXPECT_EQ(lunch.menuCategories[1]->menuCategory->id, 10);
  // Compared by value with an empty category: the pointer is set, but leads to a blank record. A
  // missing item is different, as its pointer is null.
  EXPECT_EQ(*lunch.menuCategories[0]->menuCategory, MenuCategory{});
  EXPECT_EQ(*lunch.menuCategories[2]->menuCategory, MenuCategory{});

  const auto& noodles = lunch.menuCategories[1]->items;
  ASSERT_EQ(noodles.size(), 3);
  EXPECT_EQ(noodles[0]->menuItemId, 101);
  EXPECT_EQ(noodles[1]->menuItemId, 999);
  EXPECT_EQ(noodles[2]->menuItemId, 100);
  // The placed entry points at the payload's own item and not at a copy, which is why later
  // changes to that record are seen from the menu as well.
  EXPECT_EQ(noodles[0]->menuItem, payloadItem(data, 101));
  EXPECT_EQ(noodles[1]->menuItem, nullptr);

  // A missing item and an item id that two items share are both missing.
  EXPECT_TRUE(logged.contains("Missing menu item: 999")) << logged.join("\n").toStdString();
  EXPECT_TRUE(logged.contains("Missing menu item: 102")) << logged.join("\n").toStdString();
  EXPECT_TRUE(logged.contains("Duplicate menu category: 12")) << logged.join("\n").toStdString();
  EXPECT_EQ(logged.size(), 3);
}

TEST_F(DataServiceTest, FillsTheItemListTheMapAndTheMenuBook) {
  // The list gets an item once per placement, so 101 and 100 come twice, while 999 and 102 name no
  // single item and are left out. The map holds each id once, in the order of first appearance:
  // 101, 100, 103.
  EXPECT_EQ(ids(LocalStorage::menuItems()), (QList<qint64>{101, 101, 100, 100, 103}));
  EXPECT_EQ(LocalStorage::menuItemMap().keys(), (QList<qint64>{101, 100, 103}));
  EXPECT_EQ(LocalStorage::menuCategories().keys(), (QList<qint64>{10, 11, 12}));
  // Category 12 is duplicated and so not linked to a menu, yet it is still filed by id.
  EXPECT_EQ(LocalStorage::menuCategories().find(12)->colorCode, "#00FF00");

  QList<std::pair<qint64, qint64>> book;
  for (const auto& entry : LocalStorage::menuBookItems()) book.append({*entry->menuId, *entry->menuItemId});
  // The key is the pair of menu and item, so item 100 has an entry in each menu, with 12.5 in menu
  // 1 and 13.5 in menu 2. The pair of 1 and 101 appears once, although the item list above holds
  // 101 twice.
  EXPECT_EQ(book, (QList<std::pair<qint64, qint64>>{{1, 102}, {1, 101}, {1, 999}, {1, 100}, {2, 100}, {2, 103}}));

  // The menu book keeps entries without an item, and the later entry of a pair.
  ASSERT_NE(LocalStorage::getMenuBookItem(1, 999), nullptr);
  EXPECT_EQ(LocalStorage::getMenuBookItem(1, 999)->menuItem, nullptr);
  EXPECT_EQ(LocalStorage::getMenuBookItem(1, 101), LocalStorage::menus()[0]->menuCategories[1]->items[0]);
  EXPECT_EQ(LocalStorage::getMenuBookItem(2, 100)->defaultPrice, 13.5);
  EXPECT_EQ(LocalStorage::getMenuBookItem(1, 100)->defaultPrice, 12.5);
  EXPECT_EQ(LocalStorage::getMenuBookItem(3, 100), nullptr);
  EXPECT_EQ(LocalStorage::getMenuBookItem(2, 101), nullptr);
}

TEST_F(DataServiceTest, CompletesPlacedItemsByIdAndSharesGroups) {
  const auto pho = payloadItem(data, 100);
  // Comparing pointers proves that the group is shared: items that name the same group see the
  // same record and the same order of options.
  EXPECT_EQ(pho->variantGroups[0]->variantGroup, data.variantGroups[0]);
  ASSERT_EQ(pho->modifierGroups.size(), 2);
  EXPECT_EQ(pho->modifierGroups[0]->modifierGroupID, 21);
  EXPECT_EQ(pho->modifierGroups[1]->modifierGroup, data.modificationGroups[0]);  // shared, not copied
  QList<qint64> optionOrder;
  for (const ModifierItem& option : data.modificationGroups[0]->modifierItems) optionOrder.append(option.id);
  // The options are sorted inside the shared group itself, so the payload's own record shows the
  // new order too.
  EXPECT_EQ(optionOrder, (QList<qint64>{202, 203, 201}));
  EXPECT_EQ(pho->printers[0]->printerMulti, data.printers[0]);
  ASSERT_TRUE(pho->image.has_value());
  EXPECT_EQ(pho->image->imageUrl, "/img/3.png");

  // None when the id names no record or several.
  const auto roll = payloadItem(data, 101);
  EXPECT_EQ(roll->variantGroups[0]->variantGroup, nullptr);
  EXPECT_EQ(roll->modifierGroups[0]->modifierGroup, nullptr);
  EXPECT_EQ(roll->printers[0]->printerMulti, nullptr);

  const auto combo = payloadItem(data, 103);
  EXPECT_EQ(combo->modifierGroups[0]->modifierGroup, pho->modifierGroups[1]->modifierGroup);
  // The combo's choice leads to the same roll record that the menu uses. The second choice finds
  // no item to link and stays null without affecting its neighbour.
  EXPECT_EQ(combo->comboSections[0]->items[0]->menuItem, roll);
  EXPECT_EQ(combo->comboSections[0]->items[1]->menuItem, nullptr);
  // Its default choice is not for self order, so the combo is not offered to guests.
  EXPECT_FALSE(LocalStorage::getMenuBookItem(2, 103)->isAvailableInSelfOrder());

  // An item no menu places is not completed.
  EXPECT_FALSE(payloadItem(data, 104)->image.has_value());
  EXPECT_EQ(LocalStorage::menuItemMap().find(104), nullptr);
}

TEST_F(DataServiceTest, NameTablesPrefixesAndRequestGroups) {
  // The names come from the whole item list and not from the menus: 104 is placed nowhere and 102
  // is ambiguous, but both have names.
  EXPECT_EQ(LocalStorage::menuItemNameList().keys(), (QList<qint64>{100, 101, 102, 103, 104}));
  EXPECT_EQ(LocalStorage::modifierItemNameList().keys(), (QList<qint64>{202, 203, 201, 211}));
  EXPECT_EQ(LocalStorage::modifierGroupNameList().keys(), (QList<qint64>{20, 21, 23}));
  EXPECT_EQ(LocalStorage::variantsNameList().keys(), (QList<qint64>{71, 72}));

  EXPECT_EQ(ItemNameUtil::getItemName(100, 1), "Beef Pho");
  EXPECT_EQ(ItemNameUtil::getItemName(100, 2), QString::fromUtf8("牛肉河粉"));
  EXPECT_EQ(ItemNameUtil::getItemName(102, 1), "Iced Tea");  // a later item with the same id wins
  EXPECT_EQ(ItemNameUtil::getItemName(104, 1), "Off Menu");
  EXPECT_EQ(ItemNameUtil::getVariantName(72, 2), QString::fromUtf8("大"));
  EXPECT_EQ(ItemNameUtil::getModifierName(202, 1), "Tripe");
  EXPECT_EQ(ItemNameUtil::getModifierGroupName(23, 1), "Unknown Group");
  EXPECT_EQ(ItemNameUtil::getWeightUnit(100), "lb");

  ASSERT_EQ(LocalStorage::specialRequestPrefixes().size(), 1);
  EXPECT_EQ(ItemNameUtil::getPrefixName("NO", 1), "No");
  // An unknown prefix gives a fixed text and not an empty string, so a caller cannot detect the
  // miss by testing for emptiness.
  EXPECT_EQ(ItemNameUtil::getPrefixName("ADD", 1), "Not found Item");
  ASSERT_EQ(LocalStorage::specialRequestGroups().size(), 1);
  EXPECT_EQ(LocalStorage::specialRequestGroups()[0]->id, 21);
}

TEST_F(DataServiceTest, APayloadWithoutMenusChangesNothing) {
  // Works on a copy, so the fixture's catalogue keeps its menus. The items are cleared as well: if
  // the save went ahead in spite of the missing menus, the name table would drop from 5 entries to
  // 0.
  CatalogueData withoutMenus = data;
  withoutMenus.menus.reset();
  withoutMenus.menuItems.clear();
  EXPECT_FALSE(DataService::saveMenu(withoutMenus));
  EXPECT_EQ(LocalStorage::menus().size(), 2);
  EXPECT_EQ(LocalStorage::menuItemNameList().size(), 5);

  // An empty menu list empties the book but still fills the names.
  CatalogueData noMenus = data;
  // The menu list is optional: absent means the save is refused, while present but empty is a
  // valid save that leaves no placed items.
  noMenus.menus = QList<std::shared_ptr<Menu>>{};
  EXPECT_TRUE(DataService::saveMenu(noMenus));
  EXPECT_TRUE(LocalStorage::menuItems().isEmpty());
  EXPECT_TRUE(LocalStorage::menuItemMap().isEmpty());
  EXPECT_TRUE(LocalStorage::menuBookItems().isEmpty());
  EXPECT_EQ(LocalStorage::menuItemNameList().size(), 5);
}

// Builds item 100 with a new name and the given placements. The text is inserted into the JSON as
// it stands, so it must be a complete list.
std::shared_ptr<MenuItem> updatedPho(const char* placements) {
  const std::string json = std::string(R"({"id": 100, "nameList": [{"languageID": 1, "localName": "Pho Special"}],)") +
                           R"("menuBookItem": )" + placements + "}";
  return MenuItem::fromJson(Json::parse(json));
}

TEST_F(DataServiceTest, APushedItemChangesThePricesOfItsMenuOnly) {
  DataService service;
  DataService::setStoreData(payload);
  // The entry for menu 2 comes first and carries 99.0, although the push is for menu 1. Taking the
  // first entry, or all of them, would show as a wrong price in one of the two menus.
  const auto updated = updatedPho(R"([{"menuId": 2, "menuItemId": 100, "menuCategoryId": 10, "defaultPrice": 99.0},
      {"menuId": 1, "menuItemId": 100, "menuCategoryId": 10, "defaultPrice": 14.0, "multiPrice": true,
       "prices": [{"variantId": 72, "price": 16.0}]}])");
  ASSERT_TRUE(service.replaceMenuBookItem(updated, 1));

  const auto lunchPho = LocalStorage::getMenuBookItem(1, 100);
  EXPECT_EQ(lunchPho->defaultPrice, 14.0);
  EXPECT_TRUE(lunchPho->multiPrice);
  // With multiPrice set, the price listed for variant 72 is used, 16.0, and not the default of
  // 14.0.
  EXPECT_EQ(lunchPho->getPrice(std::nullopt, 72), 16.0);
  EXPECT_EQ(lunchPho->menuItem, updated);
  EXPECT_EQ(LocalStorage::getMenuBookItem(2, 100)->defaultPrice, 13.5);
  EXPECT_EQ(ItemNameUtil::getItemName(100, 1), "Pho Special");
  // The payload in use is a new one with the pushed item in its list. Code that still holds the
  // old payload goes on seeing the old item.
  EXPECT_EQ(payloadItem(*service.storeData(), 100), updated);
  EXPECT_NE(payloadItem(data, 100), updated);  // the old payload keeps its list
}

TEST_F(DataServiceTest, APushedItemThatDoesNotFitChangesNothing) {
  DataService service;
  // SetUp fills the caches but sets no store data, so even an item that is in the menu book is
  // refused at this point.
  EXPECT_FALSE(service.replaceMenuBookItem(updatedPho("[]"), 1));  // no payload yet
  DataService::setStoreData(payload);
  struct Case {
    const char* what;
    std::shared_ptr<MenuItem> item;
    qint64 menuId;
  };
  // Each case fails at a different lookup: the item in the payload, the entry for the menu, the
  // menu itself, and the category within it. A check must therefore come before the first write,
  // or the last cases would leave half a change.
  const Case cases[] = {
      {"not in the payload", MenuItem::fromJson(Json::parse(R"({"id": 555, "menuBookItem": [{"menuId": 1}]})")), 1},
      {"no entry for the menu", updatedPho(R"([{"menuId": 2, "menuItemId": 100, "menuCategoryId": 10}])"), 1},
      {"menu not found", updatedPho(R"([{"menuId": 7, "menuItemId": 100, "menuCategoryId": 10}])"), 7},
      {"category not found", updatedPho(R"([{"menuId": 1, "menuItemId": 100, "menuCategoryId": 44}])"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(service.replaceMenuBookItem(c.item, c.menuId)) << c.what;
    EXPECT_EQ(LocalStorage::getMenuBookItem(1, 100)->defaultPrice, 12.5) << c.what;
    EXPECT_EQ(payloadItem(*service.storeData(), 100), payloadItem(data, 100)) << c.what;
  }
}

// The two printers with id "p1" are separated by another one, and the later object itself is
// expected back, not a merge of the two.
TEST_F(DataServiceTest, PrintersByIdLaterWins) {
  const auto first = std::make_shared<Printer>(Printer{.id = "p1", .name = "Old"});
  const auto second = std::make_shared<Printer>(Printer{.id = "p1", .name = "New"});
  const auto bar = std::make_shared<Printer>(Printer{.id = "p2"});
  EXPECT_TRUE(DataService::savePrinters({first, bar, second}));
  EXPECT_EQ(LocalStorage::printers().keys(), (QList<QString>{"p1", "p2"}));
  EXPECT_EQ(LocalStorage::getPrinter("p1"), second);
  EXPECT_EQ(LocalStorage::getPrinter("p3"), nullptr);
}

}  // namespace

namespace {

// A combo that lists itself, and a second combo that lists the first: linked as they
// stand, the choices would own each other in a ring.
CatalogueData comboRingPayload() {
  return CatalogueData::fromJson(Json::parse(R"({
    "menus": [{"id": 1, "active": true, "menuCategories": [{"menuID": 1, "menuCategoryID": 10, "items": [
      {"menuId": 1, "menuItemId": 200, "menuCategoryId": 10, "orderIndex": 0},
      {"menuId": 1, "menuItemId": 201, "menuCategoryId": 10, "orderIndex": 1},
      {"menuId": 1, "menuItemId": 202, "menuCategoryId": 10, "orderIndex": 2}]}]}],
    "menuCategories": [{"id": 10, "active": true}],
    "menuItems": [
      {"id": 200, "type": 2, "comboSections": [{"id": "a", "items": [{"menuItemId": 200}, {"menuItemId": 201}, {"menuItemId": 202}]}]},
      {"id": 201, "type": 2, "comboSections": [{"id": "b", "items": [{"menuItemId": 200}, {"menuItemId": 202}]}]},
      {"id": 202}]
  })"));
}

}  // namespace

// Only the choices that close a ring lose their link. 200 to 200 is cut at once; 200 to 201 stays,
// and therefore 201 to 200 has to go.
TEST(DataServiceCombos, ChoicesThatLeadBackToTheirComboAreUnlinked) {
  StoreDataCache::instance().clear();
  DataLogSink sink;
  // A weak pointer watches the combo without keeping it alive. A ring of shared pointers would
  // hold its members for good, and the pointer would then never expire.
  std::weak_ptr<MenuItem> first;
  {
    // The inner block ends the life of the payload and of the local pointers, so that afterwards
    // just the caches can still hold the combo.
    CatalogueData data = comboRingPayload();
    ASSERT_TRUE(DataService::saveMenu(data));
    const auto combo = payloadItem(data, 200);
    const auto other = payloadItem(data, 201);
    first = combo;
    const auto& choices = combo->comboSections[0]->items;
    EXPECT_EQ(choices[0]->menuItem, nullptr);                 // lists itself
    EXPECT_EQ(choices[1]->menuItem, other);                   // 201 does not lead back by this choice
    EXPECT_EQ(choices[2]->menuItem, payloadItem(data, 202));  // plain items stay linked
    EXPECT_EQ(other->comboSections[0]->items[0]->menuItem, nullptr);  // 201 -> 200 closes the ring
    EXPECT_EQ(other->comboSections[0]->items[1]->menuItem, payloadItem(data, 202));
    // The linked records can be written without walking in circles.
    EXPECT_FALSE(combo->toJson().dump().empty());
  }
  const QStringList logged = sink.lines();
  EXPECT_TRUE(logged.contains("Combo choice leads back to its own combo: menu item 200 lists menu item 200"))
      << logged.join("\n").toStdString();
  EXPECT_TRUE(logged.contains("Combo choice leads back to its own combo: menu item 201 lists menu item 200"))
      << logged.join("\n").toStdString();
  // Once the caches let go, nothing keeps the combo alive.
  StoreDataCache::instance().clear();
  EXPECT_TRUE(first.expired());
}

class DataServiceLogTest : public TempStoreTestBase {};

// The data lines reach the store server's error log of this terminal.
TEST_F(DataServiceLogTest, DataLinesGoToTheStoreServersErrorLog) {
  // Uses a local store server in place of the log sink, so the path from a logged line to the
  // server's error log is run for real.
  SpUtil::getInstance();
  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  store_server_test::LocalServer server(data.path());
  // The address is stored before the save, since the lines logged by the save have to find the
  // server.
  ASSERT_TRUE(LocalStorage::setServerIp(server.host()));
  StoreDataCache::instance().clear();
  ASSERT_TRUE(DataService::saveMenu(loadFixture()->catalogueData()));
  // The posts arrive some time after the save returns, so the test waits for them. Three is the
  // number of lines that this payload logs when saved.
  ASSERT_TRUE(server.waitForRequests("POST", "/api/log/error", 3, 15000));
  QStringList bodies;
  for (const store_server::HttpCall& r : server.requests("POST", "/api/log/error")) bodies.append(QString::fromUtf8(r.body));
  // The bodies are joined into one text, so the order in which the posts arrive does not matter.
  const QString all = bodies.join('\n');
  EXPECT_TRUE(all.contains("Missing menu item: 999")) << all.toStdString();
  EXPECT_TRUE(all.contains("Duplicate menu category: 12")) << all.toStdString();
  StoreDataCache::instance().clear();
}
