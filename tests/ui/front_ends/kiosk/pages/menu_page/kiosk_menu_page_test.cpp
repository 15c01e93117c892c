// The kiosk's menu: what its load offers (a table of store data cases), and the page by taps
// against the fake store server: start → stay → menu → an item added, the options of an item
// with choices, sold-out items, the categories, the footer and the cancel question.
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"

#include <QBuffer>
#include <QLabel>

#include "models/menu/menu_item.h"
#include "models/store/data/data.h"
#include "services/store/data/menu_linker.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/shared_widgets/button.h"
#include "utils/math_utils.h"

namespace {

using kiosk::KioskMenuLoad;

// The demo store, changed by `edit`, read as the program reads it.
Json demoJson() {
  QFile file(sourcePath(QStringLiteral("/") + QString::fromLatin1(DemoStore::dataAsset)));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  // The bytes are held in a named variable because the parser is given raw pointers into them,
  // which must stay valid until it returns.
  const QByteArray text = file.readAll();
  // Only the object under "data" is handed on, so edits address "menus" or "menuItems" directly.
  return parseJsonText(text.constData(), text.constData() + text.size())["data"];
}

// Each call reads and parses the file again, so an edit made for one case cannot reach the next.
// The edit works on the JSON before Data::fromJson, so changed values take the same way into the
// store data as unchanged ones.
std::shared_ptr<Data> demoData(const std::function<void(Json&)>& edit) {
  Json payload = demoJson();
  edit(payload);
  std::shared_ptr<Data> data = Data::fromJson(payload);
  linkMenuCatalogue(data->catalogueData());  // as the store data in force is linked
  return data;
}

// The reference points into `payload`, so assigning through it changes the payload itself; it
// holds only while `payload` lives and its "menus" array is not resized. An id that is not there
// throws, since there is no entry to refer to, and the test then fails instead of running on
// unedited data.
Json& menuById(Json& payload, qint64 id) {
  for (Json& menu : payload["menus"])
    if (menu["id"].get<qint64>() == id) return menu;
  throw std::runtime_error("no such menu");
}

// This finds the store's own item, not the entries menus keep for it under their categories, so
// one edit counts for every menu that lists the item.
Json& itemById(Json& payload, qint64 id) {
  for (Json& item : payload["menuItems"])
    if (item["id"].get<qint64>() == id) return item;
  throw std::runtime_error("no such item");
}

// Order and repeats are kept, so a comparison checks the position of each entry. An entry without
// a category id appears as -1 and spoils the comparison instead of vanishing from it.
QList<qint64> categoryIds(const KioskMenuLoad& load) {
  QList<qint64> ids;
  for (const auto& entry : load.categories) ids << entry->menuCategoryID.value_or(-1);
  return ids;
}

// The search runs over the items of all loaded categories, so false means that no open menu offers
// the item, not just that one menu dropped it.
bool offers(const KioskMenuLoad& load, qint64 itemId) {
  for (const auto& item : load.allItems)
    if (item->menuItemId == itemId) return true;
  return false;
}

TEST(KioskMenuLoadTest, TheLoadOffersTheSelfOrderMenusOpenNowInOrder) {
  // The demo store: menus 1 and 2 are for self order (1 first), menu 3 is not.
  const std::shared_ptr<Data> demo = demoData([](Json&) {});
  const KioskMenuLoad plain = KioskMenuLoad::load(*demo);
  // Positions 0 to 9 come from menu 1 and 10 to 14 from menu 2. Category 110 stands at both 9 and
  // 10, so an id does not tell which menu an entry belongs to; its position does.
  EXPECT_EQ(categoryIds(plain), (QList<qint64>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 110, 103, 104, 102, 108}))
      << "menu order, then category order; a category two menus hold is listed under each";
  // Each menu's group starts with the menu, so the rail can name it.
  for (int i = 0; i < plain.categories.size(); ++i) {
    const std::shared_ptr<Menu> starting = plain.menuStartingAt(i);
    if (i == 0 || i == 10) {
      ASSERT_NE(starting, nullptr) << i;
      EXPECT_EQ(starting->id, i == 0 ? 1 : 2);
    } else {
      EXPECT_EQ(starting, nullptr) << i;
    }
  }
  EXPECT_FALSE(plain.categories.isEmpty());
  ASSERT_TRUE(plain.categories.first()->menuCategory.has_value()) << "linked to the store's category";
  // Neighbours are compared over the whole list, across categories and menus. Equal indexes are
  // allowed, and a missing one counts as 0.
  for (int i = 1; i < plain.allItems.size(); ++i)
    EXPECT_LE(plain.allItems.at(i - 1)->orderIndex.value_or(0), plain.allItems.at(i)->orderIndex.value_or(0));
  for (const auto& item : plain.allItems) ASSERT_NE(item->menuItem, nullptr);

  const struct {
    const char* what;
    std::function<void(Json&)> edit;
    std::function<void(const KioskMenuLoad&)> check;
  } rows[] = {
      {"a menu on a schedule with none active now offers nothing",
       [](Json& p) {
         // With the schedule switched on and the list empty, no schedule can be active at any
         // hour, so this case does not depend on the clock.
         Json& menu = menuById(p, 2);
         menu["isUsingSchedule"] = true;
         menu["schedules"] = Json::array();
       },
       [](const KioskMenuLoad& l) {
         // The five entries of menu 2 are gone, 15 down to 10, and those of menu 1 keep their
         // order.
         EXPECT_EQ(categoryIds(l), (QList<qint64>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));
         EXPECT_EQ(l.menuStartingAt(0), nullptr) << "one menu open: no menu name";
       }},
      {"without a schedule its schedules are not looked at",
       [](Json& p) {
         // The same empty list as in the case above, with only the switch turned off: all 15
         // entries stay, so the switch alone decides whether schedules count.
         Json& menu = menuById(p, 2);
         menu["isUsingSchedule"] = false;
         menu["schedules"] = Json::array();
       },
       [](const KioskMenuLoad& l) { EXPECT_EQ(l.categories.size(), 15); }},
      {"a category not for self order is never shown",
       [](Json& p) {
         // The edit is made on the store's category, which both menus hold, so the entries at
         // positions 1 and 13 must both go.
         for (Json& c : p["menuCategories"])
           if (c["id"] == 102) c["isForSelfOrder"] = false;
       },
       [](const KioskMenuLoad& l) { EXPECT_FALSE(categoryIds(l).contains(102)); }},
      {"an item sold by weight, inactive or not for self order never shows",
       [](Json& p) {
         // Each item gets a single reason to be hidden, so a failure points at one rule. Item 1004
         // is left as it was and must still show, which proves that the load did not simply come
         // back empty.
         itemById(p, 1001)["useScale"] = true;
         itemById(p, 1002)["active"] = false;
         itemById(p, 1003)["isForSelfOrder"] = false;
       },
       [](const KioskMenuLoad& l) {
         EXPECT_FALSE(offers(l, 1001));
         EXPECT_FALSE(offers(l, 1002));
         EXPECT_FALSE(offers(l, 1003));
         EXPECT_TRUE(offers(l, 1004));
       }},
      {"an entry whose category or item the store does not hold is left out",
       [](Json& p) {
         Json& menu = menuById(p, 1);
         menu["menuCategories"].push_back(Json{{"menuID", 1}, {"menuCategoryID", 999}, {"orderIndex", 99}, {"items", Json::array()}});
         // This entry goes into a category the menu already has, so the unknown item is the only
         // reason to leave it out.
         menu["menuCategories"][0]["items"].push_back(
             Json{{"menuId", 1}, {"menuItemId", 9999}, {"menuCategoryId", 101}, {"orderIndex", 0}, {"defaultPrice", 1.0}});
       },
       [](const KioskMenuLoad& l) {
         EXPECT_FALSE(categoryIds(l).contains(999));
         EXPECT_FALSE(offers(l, 9999));
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // The data stays in a local variable while the row's check runs on the load made from it.
    const std::shared_ptr<Data> data = demoData(row.edit);
    row.check(KioskMenuLoad::load(*data));
  }
}

TEST(KioskMenuLoadTest, SelfOrderGroupsKeepOnlyTheirSelfOrderModifiersAndTheChoicesDecideTheOptionsPage) {
  // Group 0 stays for self order and has one modifier switched off; group 1 is switched off as a
  // whole and has such a modifier too. Only the first may lose an entry.
  const std::shared_ptr<Data> data = demoData([](Json& p) {
    Json& group = p["modificationGroups"][0];
    group["modifierItems"][0]["isSelfOrder"] = false;
    p["modificationGroups"][1]["isSelfOrder"] = false;
    p["modificationGroups"][1]["modifierItems"][0]["isSelfOrder"] = false;
  });
  // Both sizes must be read before the load, because loading shortens the modifier lists in place
  // and the old size could not be learned afterwards.
  const qsizetype before0 = data->modificationGroups.at(0)->modifierItems.size();
  const qsizetype before1 = data->modificationGroups.at(1)->modifierItems.size();
  const KioskMenuLoad load = KioskMenuLoad::load(*data);
  EXPECT_EQ(data->modificationGroups.at(0)->modifierItems.size(), before0 - 1) << "narrowed in the store data itself";
  EXPECT_EQ(data->modificationGroups.at(1)->modifierItems.size(), before1) << "a group not for self order keeps all";

  MenuMenuItem plain;
  // An empty item has neither groups nor a combo. `multi` below is a copy sharing it, so
  // multiPrice is the only difference between the two answers.
  plain.menuItem = std::make_shared<MenuItem>();
  EXPECT_FALSE(KioskMenuLoad::hasChoices(plain));
  MenuMenuItem multi = plain;
  multi.multiPrice = true;
  EXPECT_TRUE(KioskMenuLoad::hasChoices(multi));
  for (const auto& item : load.allItems) {
    if (item->menuItemId == 1006) {
      EXPECT_FALSE(KioskMenuLoad::hasChoices(*item)) << "no group, no combo";
    }
    if (item->menuItemId == 1001) {
      EXPECT_TRUE(KioskMenuLoad::hasChoices(*item)) << "a self-order group";
    }
  }

  // One to three active prices show side by side; none or four show the default price alone.
  auto priced = [](QList<std::optional<double>> prices, int inactive) {
    // The active prices come first in the order given, followed by inactive ones of 1, so a stray
    // 1 in a result would give away an inactive price that was let through.
    MenuMenuItem item;
    item.defaultPrice = 9.5;
    for (const auto& p : prices) {
      auto price = std::make_shared<MenuMenuItemPrice>();
      price->price = p;
      price->isActived = true;
      item.prices << price;
    }
    for (int i = 0; i < inactive; ++i) {
      auto price = std::make_shared<MenuMenuItemPrice>();
      price->price = 1;
      price->isActived = false;
      item.prices << price;
    }
    return KioskMenuLoad::shownPrices(item);
  };
  // Four prices in all but two active ones: the limit of three counts active prices only.
  EXPECT_EQ(priced({3.0, 4.0}, 2), (QList<double>{3.0, 4.0}));
  EXPECT_EQ(priced({3.0, std::nullopt, 5.0}, 0), (QList<double>{3.0, 0.0, 5.0})) << "a null price counts as 0";
  // An empty list is the answer for "default price alone"; the 9.5 itself is not part of the
  // result.
  EXPECT_TRUE(priced({1.0, 2.0, 3.0, 4.0}, 0).isEmpty());
  EXPECT_TRUE(priced({}, 3).isEmpty());
}

class KioskMenuPageTest : public KioskStoreTest {
 protected:
  // From the attract page through "stay" to the loaded menu.
  void openMenu(Json extra = Json::object()) {
    // The replies are set up before the window opens, so they are ready for whatever the pages ask
    // for on their way to the menu. The tests pass whole top-level lists of the store data in
    // `extra`, such as "menuItems".
    serveStore(true, false, Json::array(), Json::object(), extra);
    serveOrderLines();
    openAtHome({1080, 1920});
    tap(window.get(), "KioskHomePageStart");
    ASSERT_TRUE(waitForPath("/stay-togo"));
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskStayTogoPageStay") != nullptr; }));
    tapShown("KioskStayTogoPageStay");
    ASSERT_TRUE(waitForPath("/menu"));
    // Reaching the path is not enough: the helpers below use the grid, so the wait also covers the
    // load and the grid being on screen.
    ASSERT_TRUE(waitFor([&] { return menuPage() && menuPage()->isLoaded() && grid(); }));
    // Requests made on the way here are forgotten, so a test that counts requests sees those made
    // from now on.
    server->clearRequests();
  }
  kiosk::KioskMenuPage* menuPage() const { return page<kiosk::KioskMenuPage>(); }
  // Looked up anew on each call and null while no grid is shown, which is why waits test `grid()`
  // before they read from it.
  kiosk::KioskMenuPageItemGrid* grid() const { return shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid"); }
  // The row counts within the category on screen, and -1 means the item is not in it. A grid must
  // be shown when this is called.
  int rowOf(qint64 itemId) const {
    const auto& items = grid()->items();
    for (int i = 0; i < items.size(); ++i)
      if (items.at(i)->menuItemId == itemId) return i;
    return -1;
  }
  // A tap on the card of the item (scrolled into view), or on its price row.
  void tapItem(qint64 itemId, bool onPrice = false) {
    kiosk::KioskMenuPageItemGrid* g = grid();
    ASSERT_NE(g, nullptr);
    const int row = rowOf(itemId);
    ASSERT_GE(row, 0) << itemId;
    g->scrollTo(row);
    QCoreApplication::processEvents();
    // The rectangle is read only after scrolling and handling the pending events, so that the
    // click lands where the card is now.
    const QRect card = g->cardRect(row);
    // The price row lies just below the card's rectangle, so a point under its bottom edge hits
    // the price and not the card.
    const QPoint at = onPrice ? QPoint(card.center().x(), card.bottom() + hi(20)) : card.center();
    QTest::mouseClick(g->cards(), Qt::LeftButton, {}, at);
  }
  // Without such a label on screen the text is empty, so a wait can poll this while the page is
  // still being built.
  QString label(const char* name) const {
    auto* l = shown<QLabel>(QString::fromLatin1(name));
    return l ? l->text() : QString();
  }
};

TEST_F(KioskMenuPageTest, AGuestStartsStaysAndAddsAnItemThatStaysOnTheMenu) {
  openMenu();
  EXPECT_EQ(label("FooterViewOrderType"), i18n("kiosk.menu.yourOrder") + " - " + i18n("kiosk.stayPage.stay"));
  EXPECT_EQ(label("FooterViewCount"), i18n("kiosk.menu.emptyCart"));
  auto* viewOrder = shown<QPushButton>("FooterViewViewOrder");
  ASSERT_NE(viewOrder, nullptr);
  EXPECT_FALSE(viewOrder->isEnabled()) << "nothing to view in an empty cart";
  EXPECT_EQ(grid()->itemCount(*grid()->items().at(rowOf(1006))), 0);

  // The price row takes no taps; the card adds the item once however fast it is tapped twice.
  tapItem(1006, true);
  // The pause gives a wrongly sent request time to arrive; checked at once, the empty list would
  // prove nothing.
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v3/details").isEmpty());
  tapItem(1006);
  tapItem(1006);
  ASSERT_TRUE(server->waitForRequests("POST", "/v3/details"));
  ASSERT_TRUE(waitFor([&] { return label("FooterViewCount") == "1" + i18n("kiosk.menu.itemInCart"); }));
  // The count in the footer already shows the first add. This further pause lets a second request
  // from the fast tap turn up before they are counted.
  settle(100);
  EXPECT_EQ(server->requests("POST", "/v3/details").size(), 1);
  EXPECT_EQ(server->requests("POST", "/v3/details").first().json()["itemId"], 1006);
  EXPECT_EQ(path(), "/menu") << "an item without choices keeps the guest on the menu";
  EXPECT_EQ(grid()->itemCount(*grid()->items().at(rowOf(1006))), 1) << "the badge counts it";
  EXPECT_TRUE(label("FooterViewSubtotal").endsWith(MathUtils::currencyFormat(5.0)));
  // The button is looked up again because the pointer from before the add would not hold if the
  // footer rebuilt its buttons.
  viewOrder = shown<QPushButton>("FooterViewViewOrder");
  ASSERT_NE(viewOrder, nullptr);
  EXPECT_TRUE(viewOrder->isEnabled());
  screenshot(window.get(), "kiosk_menu");
  tapShown("FooterViewViewOrder");
  EXPECT_TRUE(waitForPath("/view-order"));
}

TEST_F(KioskMenuPageTest, AnItemWithChoicesOpensItsOptionsAndASoldOutItemDoesNothing) {
  Json payload = demoPayload();
  for (Json& item : payload["menuItems"])
    if (item["id"] == 1003) item["isSoldOut"] = true;
  openMenu(Json{{"menuItems", payload["menuItems"]}});
  tapItem(1003);
  settle(200);
  EXPECT_TRUE(server->requests("POST", "/v3/details").isEmpty()) << "a sold-out item is not added";
  EXPECT_EQ(path(), "/menu");
  tapItem(1001);
  ASSERT_TRUE(waitForPath("/options"));
  const auto* args = nav()->topPage()->args<kiosk::KioskModificationsRouteArgs>();
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->isEditing, false);
  // The one request belongs to item 1001: an item with choices is sent to the store as its options
  // open, and the tap on 1003 sent none.
  EXPECT_EQ(server->requests("POST", "/v3/details").size(), 1);
}

TEST_F(KioskMenuPageTest, EachPictureIsAskedForOnceAndOnlyForTheCardsShown) {
  // Every item has a picture on the store server; a category is shown, scrolled, left and shown again.
  Json payload = demoPayload();
  Json images = Json::array();
  for (Json& item : payload["menuItems"]) {
    const qint64 id = item["id"].get<qint64>();
    item["imageID"] = id;
    // Each picture gets a path of its own, such as /img/1006.png for item 1006, so requests can be
    // counted per picture.
    images.push_back(Json{{"id", id}, {"imageUrl", "http://" + server->host().toStdString() + ":5000/img/" + std::to_string(id) + ".png"}});
  }
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(KitStyle::ink(KitStyle::Ink::primary));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  FakeReply image;
  image.body = png;
  image.contentType = "image/png";
  // The reply must be in place before the menu opens, since the first cards may ask for their
  // pictures right away.
  server->reply("GET", "/img/*", image);
  openMenu(Json{{"menuItems", payload["menuItems"]}, {"images", images}});
  tapShown("KioskMenuPageCategory-2");
  ASSERT_TRUE(waitFor([&] { return menuPage()->categoryIndex() == 2 && grid(); }));
  const int cards = int(grid()->items().size());
  ASSERT_GT(cards, 6);
  // Scrolling to the last card brings further cards into view, so the second visit to this
  // category has more pictures that must not be asked for again.
  grid()->scrollTo(cards - 1);
  settle(300);
  tapShown("KioskMenuPageCategory-0");
  ASSERT_TRUE(waitFor([&] { return menuPage()->categoryIndex() == 0 && grid(); }));
  tapShown("KioskMenuPageCategory-2");
  ASSERT_TRUE(waitFor([&] { return menuPage()->categoryIndex() == 2 && grid(); }));
  settle(300);
  QHash<QString, int> asked;
  for (const FakeRequest& r : server->requests())
    if (r.path.startsWith("/img/")) ++asked[r.path];
  EXPECT_FALSE(asked.isEmpty()) << "the cards on screen show their pictures";
  for (auto it = asked.cbegin(); it != asked.cend(); ++it) EXPECT_EQ(it.value(), 1) << it.key().toStdString();
  EXPECT_LE(asked.size(), int(menuPage()->menu().allItems.size()));
  EXPECT_FALSE(grid()->picture(grid()->askedPictures().values().first()).isNull()) << "the picture arrived";
}

TEST_F(KioskMenuPageTest, AStoreRefusingTheItemOpensNoOptions) {
  openMenu();
  // Set after the menu is open and used up by one request, so it is the tap's own add that gets
  // the 500.
  server->replyOnce("POST", "/v3/details", FakeReply::text("no", 500));
  tapItem(1001);
  ASSERT_TRUE(server->waitForRequests("POST", "/v3/details"));
  settle(300);
  EXPECT_EQ(path(), "/menu");
}

TEST_F(KioskMenuPageTest, ATapOnACategoryShowsItsItems) {
  openMenu();
  EXPECT_EQ(menuPage()->categoryIndex(), 0);
  const QList<std::shared_ptr<MenuMenuItem>> first = grid()->items();
  tapShown("KioskMenuPageCategory-2");
  // The index may change before the grid does, so the wait also needs items other than those of
  // the first category.
  ASSERT_TRUE(waitFor([&] { return menuPage()->categoryIndex() == 2 && grid() && grid()->items() != first; }));
  for (const auto& item : grid()->items()) EXPECT_EQ(item->menuCategoryId, 103);
  EXPECT_EQ(label("KioskMenuPageItemGridHeading"),
            kiosk::KioskMenuPageCategoryList::categoryName(*menuPage()->menu().categories.at(2)));
  // Two menus are open: each group of the rail is headed by its menu's name, so a category both
  // hold ("Combos") reads as that menu's.
  EXPECT_EQ(label("KioskMenuPageMenuName-0"), "All Day");
  EXPECT_EQ(label("KioskMenuPageMenuName-10"), "Lunch");
  EXPECT_EQ(find<QLabel>("KioskMenuPageMenuName-1"), nullptr);
  tapShown("KioskMenuPageCategory-10");
  ASSERT_TRUE(waitFor([&] { return menuPage()->categoryIndex() == 10; }));
  ASSERT_TRUE(waitFor([&] { return grid() && !grid()->items().isEmpty(); }));
  // Positions 9 and 10 are both category 110, so the category id could not show that the right
  // menu's entries came up; the menu id can.
  for (const auto& item : grid()->items()) EXPECT_EQ(item->menuId, 2) << "the Lunch menu's items";
  screenshot(window.get(), "kiosk_menu_rail_by_menu");
}

TEST_F(KioskMenuPageTest, CancelAsksFirstAndYesVoidsTheOrderAndGoesBackToTheStartInEnglish) {
  openMenu();
  // The interface locale and the language code are kept apart, so both are moved away from English
  // first. Otherwise the checks at the end would pass without anything being reset.
  Translations::instance().setLocale("zh-Hant");
  LanguageCode::read()->setLanguageCode(2);
  tapShown("FooterViewCancel");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskMenuCancelQuestionNo") != nullptr; }));
  tapShown("KioskMenuCancelQuestionNo");
  settle(200);
  EXPECT_EQ(path(), "/menu");
  EXPECT_TRUE(server->requests("POST", "/api/order/void").isEmpty());

  tapShown("FooterViewCancel");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskMenuCancelQuestionYes") != nullptr; }));
  tapShown("KioskMenuCancelQuestionYes");
  ASSERT_TRUE(waitForPath("/home"));
  // The start page is the only one left, so the next guest cannot go back into the cancelled
  // order.
  EXPECT_EQ(nav()->stack().size(), 1);
  ASSERT_EQ(server->requests("POST", "/api/order/void").size(), 1);
  EXPECT_TRUE(requestText(server->requests("POST", "/api/order/void").first()).contains("kiosk cancel by user"));
  EXPECT_EQ(Translations::instance().locale(), "en_US");
  EXPECT_EQ(LanguageCode::read()->state(), 1);
}

}  // namespace
