// The tablet's menu and its add-item buttons, by taps against the local store server with the demo
// store's catalogue.
#include "ui/front_ends/tablet/pages/menu_page/tablet_menu_page.h"

#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/store/data/data.h"
#include "models/store/order_detail/order_detail_req_body.h"
#include "ui/front_ends/tablet/widgets/add_item_button/add_item_button.h"
#include "ui/front_ends/tablet/widgets/options/options_wizard_rules.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/runtime/guarded_action.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "tools/store_server/store_server_test_support.h"
#include "support/recorded_alerts.h"

namespace {

using tablet::AddItemRules::Minus;
using tablet::MenuPageAddItemButton;
using tablet::TabletOrderMenuPage;

// A line the test puts on the order at the store: `quantity` of `item`, sent to the kitchen when
// `sent`, with the variant `variant` when it has one.
struct StoreLine {
  qint64 item;
  qint64 quantity;
  bool sent = false;
  std::optional<qint64> variant = std::nullopt;
};

// The menu against the local store server: the demo store (its Spring Rolls, 1001, a plain item
// here), changed by a test's edit, served there; the tablet's orders ("pos-1"'s) made there.
class TabletMenuTest : public TabletTest {
 protected:
  void SetUp() override {
    TabletTest::SetUp();
    storeBranch();
    ASSERT_TRUE(data.isValid());
    ASSERT_NO_FATAL_FAILURE(startStore());
    ASSERT_NO_FATAL_FAILURE(openTabletAtHome());
  }
  void TearDown() override {
    TabletTest::TearDown();
    local.reset();
  }
  // A store server of its own for the demo store changed by `edit`, the tablet's store.
  void startStore(const std::function<void(Json&)>& edit = {}) {
    local.reset();
    const QString dir = data.path() + QStringLiteral("/run-%1").arg(++_runs);
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString store = store_server_test::writeStore(dir, [&](Json& p) {
      for (Json& item : p["menuItems"])
        if (item["id"] == 1001) item["modifierGroups"] = Json::array();  // a plain item
      if (edit) edit(p);
    });
    local = std::make_unique<store_server_test::LocalServer>(dir, store_server_test::testKey(), QString(), store);
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
  }
  // The demo store, changed by `edit`, in force as the store server sends it.
  void serve(const std::function<void(Json&)>& edit = {}) {
    if (edit) {
      ASSERT_NO_FATAL_FAILURE(startStore(edit));
    }
    loadStoreData();
  }
  TabletOrderMenuPage* openMenu() {
    nav()->pushRoute(RouteSettings::named("/menu"));
    EXPECT_TRUE(waitForPage("TabletOrderMenuRoute"));
    return page<TabletOrderMenuPage>();
  }
  static QList<qint64> ids(const QList<std::shared_ptr<MenuMenuItem>>& items) {
    QList<qint64> out;
    for (const auto& item : items) out << item->menuItemId.value_or(0);
    return out;
  }
  // A new to-go order of this tablet at the store with these lines on its first seat (the sent
  // ones first), taken up by the tablet; the ids of the lines, in the order given.
  QStringList orderWith(const QList<StoreLine>& lines) {
    const store_server_test::Answer made = local->call("POST", "/api/order?order_type=to%20go&staff=Jun&guests=1", QByteArray(), kDevice);
    EXPECT_EQ(made.status, 200) << made.text().toStdString();
    orderId = QString::fromStdString(made.json()["id"].get<std::string>());
    QStringList out(lines.size());
    for (const bool sent : {true, false}) {
      for (qsizetype n = 0; n < lines.size(); ++n) {
        const StoreLine& l = lines[n];
        if (l.sent != sent) continue;
        const store_server_test::Answer added = local->call(
            "POST", "/v3/details",
            Json{{"itemId", l.item}, {"quantity", l.quantity}, {"seat", 0}, {"menuId", 1}, {"staff", "Jun"}, {"ignoreGroupProductSetting", true}},
            kDevice);
        EXPECT_EQ(added.status, 200) << added.text().toStdString();
        const Json order = added.json();
        out[n] = QString::fromStdString(order["seatList"][0]["detailsList"].back()["id"].get<std::string>());
        if (l.variant) {
          EXPECT_EQ(local->call("POST", QStringLiteral("/api/details/variant?detail_id=%1&variant_id=%2").arg(out[n]).arg(*l.variant),
                                QByteArray(), kDevice).status,
                    200);
        }
      }
      if (sent && std::any_of(lines.begin(), lines.end(), [](const StoreLine& l) { return l.sent; })) {
        const store_server_test::Answer send = local->call("POST", "/v2/details/send/new", QByteArray(), kDevice);
        EXPECT_EQ(send.status, 200) << send.text().toStdString();
      }
    }
    runTask(OrderService::read()->getOrderById(orderId));
    EXPECT_TRUE(OrderService::read()->state() && OrderService::read()->state()->id == orderId);
    return out;
  }
  // The store's record of line `id` of the current order; empty when it has none.
  Json keptLine(const QString& id) const {
    const std::optional<Json> order = local->order(orderId);
    if (!order) return Json::object();
    for (const Json& seat : (*order)["seatList"])
      for (const Json& l : seat["detailsList"])
        if (l.contains("id") && l["id"].is_string() && QString::fromStdString(l["id"].get<std::string>()) == id) return l;
    return Json::object();
  }
  // The live (not deleted) lines of the current order at the store.
  int keptLines() const {
    const std::optional<Json> order = local->order(orderId);
    int n = 0;
    if (order)
      for (const Json& seat : (*order)["seatList"])
        for (const Json& l : seat["detailsList"])
          if (l.value("quantity", qint64(0)) > 0) ++n;
    return n;
  }
  MenuPageAddItemButton* button(QWidget* page, qint64 item) {
    return page->findChild<MenuPageAddItemButton*>(QStringLiteral("MenuPageAddItemButton_%1").arg(item));
  }

  static inline const QString kDevice = QStringLiteral("pos-1");
  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
  QString orderId;

 private:
  int _runs = 0;
};

TEST_F(TabletMenuTest, TheMenuShowsTheSelfOrderMenusInOrderAndACategoryTapOnlyFilters) {
  serve([](Json& p) {
    p["menus"][0]["orderIndex"] = 5;  // the dinner menu now comes first
    p["menus"][2]["isForSelfOrder"] = true;  // a third self-order menu, on a schedule not active now
    p["menus"][2]["isUsingSchedule"] = true;
    p["menus"][2]["schedules"] = Json::array();
    for (Json& item : p["menuItems"]) {
      if (item["id"] == 1042) item["isSoldOut"] = true;
      if (item["id"] == 1043) item.erase("isForSelfOrder");
    }
  });
  setMode("staffOrder");
  TabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->catalogue().menus.size(), 2) << "the scheduled menu is not active now";
  EXPECT_EQ(menu->catalogue().menus[0].menu->id, 2);
  EXPECT_EQ(menu->catalogue().menus[1].menu->id, 1);
  EXPECT_EQ(menu->selectedCategoryId(), 110) << "the first category of the first menu";
  EXPECT_EQ(ids(menu->categoryItems()), (QList<qint64>{1111, 1112}));
  EXPECT_EQ(menu->findChildren<QLabel*>("MenuPageMenuTitle").size(), 2) << "two menus: each has its title";

  EXPECT_TRUE(menu->findChild<QWidget*>("MenuPageCategory_2_110")->property("chosen").toBool());
  tap(menu, "MenuPageCategory_2_104");
  EXPECT_EQ(menu->selectedCategoryId(), 104);
  ASSERT_TRUE(waitFor([&] { return menu->findChild<QWidget*>("MenuPageCategory_2_104") &&
                                   menu->findChild<QWidget*>("MenuPageCategory_2_104")->property("chosen").toBool(); }));
  const QImage chosen = menu->findChild<QWidget*>("MenuPageCategory_2_104")->grab().toImage();
  EXPECT_GT(pixelsNear(chosen, KitStyle::ink(KitStyle::Ink::primary), 4), chosen.width() * chosen.height() / 2)
      << "the chosen category on the primary colour";
  const QList<qint64> shown = ids(menu->categoryItems());
  EXPECT_FALSE(shown.contains(1042)) << "sold out: not shown";
  EXPECT_FALSE(shown.contains(1043)) << "not marked for self order: not shown";
  EXPECT_TRUE(shown.contains(1041));
  EXPECT_TRUE(ids(menu->catalogue().allItems).contains(1042)) << "a sold-out item still counts among all items";
  EXPECT_FALSE(ids(menu->catalogue().allItems).contains(1043));
  EXPECT_EQ(menu->linkCount(), 1) << "a tap filters what was linked";
  EXPECT_NE(menu->findChild<QWidget*>("MenuPageMenuItemCard_1041"), nullptr);
  EXPECT_EQ(menu->findChild<QWidget*>("MenuPageMenuItemCard_1111"), nullptr) << "the old category's cards are gone";
  // The header of a staff tablet: cart and the sent lines, no call for service.
  EXPECT_NE(menu->findChild<QWidget*>("HeaderShoppingCartButton"), nullptr);
  EXPECT_NE(menu->findChild<QWidget*>("HeaderOrderButton"), nullptr);
  EXPECT_EQ(menu->findChild<QWidget*>("HeaderCallServiceButton"), nullptr);
  // The store's own records are not changed by the page's sorting and linking.
  EXPECT_EQ(LocalStorage::menus().first()->id, 1);
  EXPECT_FALSE(nav()->maybePop()) << "back leaves the menu in place";
}

// A category of 120 entries: the grid opens with the cards of its first screens only, and a
// guest scrolling down finds every card in its place, the last one with its add button.
TEST_F(TabletMenuTest, ALongCategoryMakesItsCardsAsTheGuestScrollsToThem) {
  serve([](Json& p) {
    Json& placed = p["menus"][0]["menuCategories"][0]["items"];
    const Json first = placed[0];
    Json items = Json::array();
    for (int i = 0; i < 120; ++i) {
      Json entry = first;
      entry["orderIndex"] = i;
      // The last entry is Spring Rolls (1001), the others the category's first item again.
      if (i == 119) entry["menuItemId"] = 1001;
      else if (first["menuItemId"] == 1001) entry["menuItemId"] = 1002;
      items.push_back(entry);
    }
    placed = items;
  });
  setMode("selfOrder");
  TabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->categoryItems().size(), 120);
  auto* area = menu->findChild<QScrollArea*>("MenuPageMenuItems");
  ASSERT_NE(area, nullptr);
  auto cards = [&] { return area->widget()->findChildren<tablet::MenuPageMenuItemCard*>().size(); };
  ASSERT_TRUE(waitFor([&] { return cards() >= 3; }));
  EXPECT_LT(cards(), 60) << "only the first screens' cards are made as the page opens";
  EXPECT_GE(area->widget()->height(), area->viewport()->height()) << "the screen is filled";
  EXPECT_EQ(button(menu, 1001), nullptr) << "the last card is not made yet";
  // The guest scrolls down to the end, again and again as the list grows.
  ASSERT_TRUE(waitFor([&] {
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(bar->maximum());
    return cards() == 120;
  }, 10000));
  // At the end of the list, its last rows laid out, the last card shows with its add button.
  const QRect seen(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
  MenuPageAddItemButton* last = nullptr;
  EXPECT_TRUE(waitFor([&] {
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    last = button(menu, 1001);
    return last && last->isVisible() && seen.contains(last->mapToGlobal(last->rect().center()));
  })) << "the last card shows at the end of the list";
  ASSERT_NE(last, nullptr);
  int lowest = 0;
  for (auto* card : area->widget()->findChildren<tablet::MenuPageMenuItemCard*>()) lowest = std::max(lowest, card->y());
  EXPECT_EQ(area->widget()->findChild<QWidget*>("MenuPageMenuItemCard_1001")->y(), lowest) << "the last card in the last row";
}

// Two rows of cards fill the height the grid shows, three to a row, at the tablet's canvas and at
// a smaller screen; a tap on a card's picture opens the full-page views at that item: its
// picture, name, description and prices; a swipe and the back arrow turn them, the close
// control and another category go back to the grid.
TEST_F(TabletMenuTest, APictureTapOpensTheItemsFullPageViewsWhichTurnAndCloseBackToTheGrid) {
  std::string description = "Crisp rolls of cabbage, carrot and glass noodles, fried golden and served with a sweet "
                            "chilli sauce. A favourite of the house since the day it opened, and still rolled by "
                            "hand every morning in the kitchen before the doors open.";
  description += " " + description + " " + description;  // longer than three lines
  serve([&](Json& p) {
    for (Json& item : p["menuItems"])
      if (item["id"] == 1001) item["description"] = description;
  });
  setMode("selfOrder");
  TabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  const QList<qint64> items = ids(menu->categoryItems());
  ASSERT_GE(items.size(), 3);
  const qsizetype at = items.indexOf(1001);
  ASSERT_GE(at, 0) << "Spring Rolls are in the first category";
  auto* area = menu->findChild<QScrollArea*>("MenuPageMenuItems");
  ASSERT_NE(area, nullptr);
  const auto cellsFit = [&](const char* size, const QList<qint64>& shown) {
    SCOPED_TRACE(size);
    QWidget* first = nullptr;
    ASSERT_TRUE(waitFor([&] {
      first = area->widget()->findChild<QWidget*>(QStringLiteral("MenuPageMenuItemCard_%1").arg(shown[0]));
      return first && first->isVisible() && first->height() > 0;
    }));
    // Two rows fill what the grid shows, give or take its margin; three cards share a row.
    EXPECT_NEAR(2 * first->height(), area->viewport()->height() - first->y(), area->viewport()->height() / 20);
    QWidget* third = area->widget()->findChild<QWidget*>(QStringLiteral("MenuPageMenuItemCard_%1").arg(shown[2]));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->y(), first->y());
    EXPECT_LE(third->geometry().right(), area->viewport()->width()) << "the third card is whole";
    for (auto* picture : area->widget()->findChildren<QWidget*>("MenuPageMenuItemPicture"))
      EXPECT_LE(picture->width(), first->width()) << "a picture keeps to its cell";
  };
  cellsFit("2048 x 1536", items);

  QWidget* card = area->widget()->findChild<QWidget*>("MenuPageMenuItemCard_1001");
  ASSERT_NE(card, nullptr);
  auto* picture = card->findChild<QWidget*>("MenuPageMenuItemPicture");
  ASSERT_NE(picture, nullptr);
  touch(picture);
  // The views turn in from the right, the grid turning out: at the tap they stand beside it.
  ASSERT_NE(menu->itemViews(), nullptr);
  tablet::MenuPageMenuItemPageViews* views = menu->itemViews();
  auto* pager = menu->findChild<QWidget*>("MenuPageMenuItemsPager");
  ASSERT_NE(pager, nullptr);
  EXPECT_GT(views->x(), pager->width() / 2) << "the turn has only begun";
  EXPECT_TRUE(area->isVisible());
  ASSERT_TRUE(waitFor([&] { return views->isVisible() && views->x() == 0 && !area->isVisible(); }))
      << "the views come to stand in the grid's place";
  EXPECT_EQ(views->index(), at);
  EXPECT_EQ(views->count(), items.size());
  QWidget* detail = views->findChild<QWidget*>("MenuPageMenuItemDetail_1001");
  ASSERT_NE(detail, nullptr);
  auto* about = detail->findChild<QLabel*>("MenuPageMenuItemDetailDescription");
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->text().startsWith("Crisp rolls of cabbage"));
  EXPECT_LE(about->text().count('\n'), 2) << "three lines at most";
  EXPECT_TRUE(about->text().endsWith(QChar(0x2026))) << "a longer text is cut with an ellipsis";
  EXPECT_FALSE(detail->findChildren<QLabel*>("MenuPageMenuItemDetailPrice").isEmpty());
  EXPECT_NE(detail->findChild<MenuPageAddItemButton*>(), nullptr);
  EXPECT_NE(views->findChild<QWidget*>("MenuPageMenuItemViewsClose"), nullptr);
  const auto backShown = [&] {
    auto* back = views->findChild<QWidget*>("MenuPageMenuItemViewsBack");
    return back && back->isVisible();
  };
  EXPECT_EQ(backShown(), at >= 1);
  screenshot(window.get(), "tablet_menu_item_views");

  // A swipe to the left shows the next item, one to the right the previous one; a short drag
  // or one going down turns nothing.
  // The view shown, once it stands in its place (a turn slides it in).
  const auto standing = [&]() -> QWidget* {
    QWidget* shown = nullptr;
    for (auto* detail : views->findChildren<tablet::MenuPageMenuItemDetail*>())
      if (detail->isVisible()) shown = detail;
    return shown && shown->x() == 0 ? shown : nullptr;
  };
  const auto drag = [&](QPoint by) {
    ASSERT_TRUE(waitFor([&] { return standing() != nullptr; }));
    QWidget* picture = standing()->findChild<QWidget*>("MenuPageMenuItemDetailPicture");
    ASSERT_NE(picture, nullptr);
    // The widget a finger on the middle of the picture meets.
    const QPoint at = picture->mapTo(window.get(), picture->rect().center());
    QWidget* under = window->childAt(at);
    ASSERT_NE(under, nullptr);
    const QPoint from = under->mapFrom(window.get(), at);
    QTest::mousePress(under, Qt::LeftButton, {}, from);
    QTest::mouseMove(under, from + by / 2);
    QTest::mouseRelease(under, Qt::LeftButton, {}, from + by);
    QCoreApplication::processEvents();
  };
  const int first = views->index();
  if (first + 1 < views->count()) {
    drag(QPoint(-wi(400), 0));
    EXPECT_EQ(views->index(), first + 1);
    EXPECT_TRUE(backShown());
    // The next view slides in from the right and comes to stand in its place.
    ASSERT_TRUE(waitFor([&] { return standing() != nullptr; }));
    drag(QPoint(-wi(40), 0));
    drag(QPoint(-wi(100), hi(400)));
    EXPECT_EQ(views->index(), first + 1) << "no swipe";
    drag(QPoint(wi(400), 0));
    EXPECT_EQ(views->index(), first);
  }
  // The back arrow down to the first item, where it is gone.
  views->turnTo(1);
  ASSERT_TRUE(backShown());
  ASSERT_TRUE(waitFor([&] { return standing() != nullptr; }));
  tap(views, "MenuPageMenuItemViewsBack");
  EXPECT_EQ(views->index(), 0);
  EXPECT_FALSE(backShown());
  ASSERT_TRUE(waitFor([&] { return standing() != nullptr; }));

  // Close: the views turn out to the right and go; the grid again, in its place.
  QPointer<QWidget> closing(views);
  tap(views, "MenuPageMenuItemViewsClose");
  ASSERT_TRUE(waitFor([&] { return !menu->itemViews() && area->isVisible(); }));
  ASSERT_TRUE(waitFor([&] { return (!closing || !closing->isVisible()) && area->x() == 0; }))
      << "the closed views have turned out of sight";

  // Another category while the views are shown goes back to the grid of that category.
  touch(area->widget()->findChild<QWidget*>("MenuPageMenuItemCard_1001")->findChild<QWidget*>("MenuPageMenuItemPicture"));
  ASSERT_TRUE(waitFor([&] { return menu->itemViews() != nullptr; }));
  QString other;
  for (auto* entry : menu->findChildren<QWidget*>())
    if (entry->objectName().startsWith("MenuPageCategory_") && !entry->property("chosen").toBool()) {
      other = entry->objectName();
      break;
    }
  ASSERT_FALSE(other.isEmpty());
  tap(menu, other.toLatin1().constData());
  ASSERT_TRUE(waitFor([&] { return !menu->itemViews(); }));
  area = menu->findChild<QScrollArea*>("MenuPageMenuItems");
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->isVisible());

  // A smaller screen: the same two rows of three.
  window->resize(1280, 800);
  ASSERT_TRUE(waitFor([&] {
    area = menu->findChild<QScrollArea*>("MenuPageMenuItems");
    return area && area->viewport()->width() < 1000;
  }));
  const QList<qint64> now = ids(menu->categoryItems());
  if (now.size() >= 3) cellsFit("1280 x 800", now);
  screenshot(window.get(), "tablet_menu_grid_small");
  touch(area->widget()->findChildren<tablet::MenuPageMenuItemCard*>().first()->findChild<QWidget*>("MenuPageMenuItemPicture"));
  ASSERT_TRUE(waitFor([&] { return menu->itemViews() && menu->itemViews()->isVisible() && menu->itemViews()->x() == 0; }));
  screenshot(window.get(), "tablet_menu_item_views_small");
}

TEST_F(TabletMenuTest, WhatTheHeaderAndCardsOfferFollowsTheMode) {
  serve();
  const struct {
    const char* mode;
    bool cart, order, call, add;
  } rows[] = {{"selfOrder", true, false, false, true},
              {"useTableSide", true, true, true, true},
              {"digitalMenu", false, false, false, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    setMode(row.mode);
    TabletOrderMenuPage* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->findChild<QWidget*>("HeaderShoppingCartButton") != nullptr, row.cart);
    EXPECT_EQ(menu->findChild<QWidget*>("HeaderOrderButton") != nullptr, row.order);
    EXPECT_EQ(menu->findChild<QWidget*>("HeaderCallServiceButton") != nullptr, row.call);
    EXPECT_EQ(button(menu, 1001) != nullptr, row.add);
    if (QString::fromLatin1(row.mode) == "useTableSide") screenshot(window.get(), "tablet_menu_page");
    nav()->replaceAll({RouteSettings::named("/home")});
    ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
  }
  // Prices: one to three active prices each shown, else the default price.
  MenuMenuItem item;
  item.defaultPrice = 6.5;
  EXPECT_EQ(tablet::MenuPageMenuItemCard::priceTexts(item).size(), 1);
  for (int n = 1; n <= 4; ++n) {
    auto price = std::make_shared<MenuMenuItemPrice>();
    price->isActived = true;
    price->price = n;
    item.prices << price;
  }
  EXPECT_EQ(tablet::MenuPageMenuItemCard::priceTexts(item).size(), 1) << "four prices: the default one";
  item.prices.removeLast();
  EXPECT_EQ(tablet::MenuPageMenuItemCard::priceTexts(item).size(), 3);
}

TEST_F(TabletMenuTest, QuickAddsAddOnceAndMinusOnTheLastLineOfOneDeletesItNeverSendingZero) {
  serve();
  setMode("selfOrder");
  orderWith({});
  TabletOrderMenuPage* menu = openMenu();
  MenuPageAddItemButton* add = button(menu, 1001);
  ASSERT_NE(add, nullptr);
  EXPECT_FALSE(add->showsStepper());
  local->faults().clearRequests();
  for (int i = 0; i < 3; ++i) tap(add, "MenuPageAddItemButtonAdd");
  ASSERT_TRUE(waitFor([&] { return add->showsStepper(); }, 8000));
  EXPECT_EQ(local->requests("POST", "/v3/details").size(), 1) << "three quick presses add once";
  EXPECT_EQ(add->findChild<QLabel*>("MenuPageAddItemButtonCount")->text(), "1");
  EXPECT_EQ(keptLines(), 1) << "the store has one line";

  // Two unsent lines of 2 and 1, one already sent: the count is 3 (the sent one is not counted).
  const QStringList lines = orderWith({{1001, 2}, {1001, 5, true}, {1001, 1}});
  ASSERT_TRUE(waitFor([&] { return add->findChild<QLabel*>("MenuPageAddItemButtonCount") &&
                                   add->findChild<QLabel*>("MenuPageAddItemButtonCount")->text() == "3"; }));
  local->faults().clearRequests();
  tap(add, "MenuPageAddItemButtonMinus");
  ASSERT_TRUE(local->waitForRequests("DELETE", "/api/details"));
  ASSERT_TRUE(waitFor([&] { return add->findChild<QLabel*>("MenuPageAddItemButtonCount")->text() == "2"; }));
  EXPECT_TRUE(local->requests("POST", "/api/details/quantity").isEmpty()) << "no quantity of 0 is ever sent";
  EXPECT_LE(keptLine(lines[2]).value("quantity", qint64(0)), 0) << "the line of one is off at the store";
  tap(add, "MenuPageAddItemButtonMinus");  // the line of 2: one less
  ASSERT_TRUE(local->waitForRequests("POST", "/api/details/quantity"));
  EXPECT_EQ(local->last("POST", "/api/details/quantity")->queryValue("quantity"), "1");
  EXPECT_EQ(local->last("POST", "/api/details/quantity")->queryValue("detail_id"), lines[0]);
  ASSERT_TRUE(waitFor([&] { return add->findChild<QLabel*>("MenuPageAddItemButtonCount")->text() == "1"; }));
  EXPECT_EQ(keptLine(lines[0]).value("quantity", qint64(0)), 1);
  EXPECT_EQ(keptLine(lines[1]).value("quantity", qint64(0)), 5) << "the sent line is never touched";
  tap(add, "MenuPageAddItemButtonPlus");
  ASSERT_TRUE(waitFor([&] { return add->findChild<QLabel*>("MenuPageAddItemButtonCount")->text() == "2"; }));
  tap(add, "MenuPageAddItemButtonMinus");
  ASSERT_TRUE(waitFor([&] { return add->findChild<QLabel*>("MenuPageAddItemButtonCount")->text() == "1"; }));
  tap(add, "MenuPageAddItemButtonMinus");  // the only unsent line, of 1: deleted
  ASSERT_TRUE(waitFor([&] { return !add->showsStepper(); }));
  for (const store_server::HttpCall& r : local->requests("POST", "/api/details/quantity")) EXPECT_NE(r.queryValue("quantity"), "0");
  ASSERT_TRUE(waitFor([&] { return keptLines() == 1; })) << "only the sent line is left at the store";
  screenshot(window.get(), "tablet_menu_add_item");
}

// Each add button waits on its own: Add on one item and then at once on another adds both.
TEST_F(TabletMenuTest, AddOnTwoItemsInQuickSuccessionAddsBoth) {
  serve([](Json& p) {
    for (Json& item : p["menuItems"])
      if (item["id"] == 1003) item["modifierGroups"] = Json::array();  // a second plain item
  });
  setMode("selfOrder");
  orderWith({});
  TabletOrderMenuPage* menu = openMenu();
  MenuPageAddItemButton* rolls = button(menu, 1001);
  MenuPageAddItemButton* other = button(menu, 1003);
  ASSERT_NE(rolls, nullptr);
  ASSERT_NE(other, nullptr);
  local->faults().clearRequests();
  tap(rolls, "MenuPageAddItemButtonAdd");
  tap(other, "MenuPageAddItemButtonAdd");
  ASSERT_TRUE(waitFor([&] { return rolls->showsStepper() && other->showsStepper(); }, 15000))
      << local->requests("POST", "/v3/details").size() << " lines asked for";
  EXPECT_EQ(local->requests("POST", "/v3/details").size(), 2);
  EXPECT_EQ(keptLines(), 2) << "the store has a line of each";
}

TEST_F(TabletMenuTest, AnItemWithVariantsOpensTheWizardWithItsFirstPricesGroupAlsoFromPlus) {
  serve();
  setMode("selfOrder");
  orderWith({});
  {
    // From the add button: the wizard, nothing sent.
    TabletOrderMenuPage* menu = openMenu();
    tap(menu, "MenuPageCategory_1_102");
    MenuPageAddItemButton* fresh = button(menu, 1011);
    ASSERT_NE(fresh, nullptr);
    ASSERT_FALSE(fresh->showsStepper());
    local->faults().clearRequests();
    tap(fresh, "MenuPageAddItemButtonAdd");
    ASSERT_TRUE(waitForPage("TabletOrderOptionsRoute"));
    EXPECT_TRUE(local->requests("POST", "/v3/details").isEmpty()) << "an item with variants is never added bare";
    EXPECT_EQ(keptLines(), 0);
  }
  const QStringList lines = orderWith({{1011, 1, false, 3002}});
  TabletOrderMenuPage* menu = openMenu();
  tap(menu, "MenuPageCategory_1_102");
  MenuPageAddItemButton* variants = button(menu, 1011);
  ASSERT_NE(variants, nullptr);
  ASSERT_TRUE(waitFor([&] { return variants->showsStepper(); }));
  local->faults().clearRequests();
  tap(variants, "MenuPageAddItemButtonPlus");
  ASSERT_TRUE(waitForPage("TabletOrderOptionsRoute"));
  const auto* args = nav()->topPage()->args<tablet::TabletOrderOptionsRouteArgs>();
  ASSERT_NE(args, nullptr);
  EXPECT_EQ(args->item->id, 1011);
  EXPECT_EQ(args->menuId, 1);
  ASSERT_TRUE(args->variantGroup);
  ASSERT_TRUE(args->priceList);
  EXPECT_EQ(args->priceList->size(), 2);
  EXPECT_TRUE(local->requests("POST", "/api/details/quantity").isEmpty()) << "plus never raises a configured line";
  EXPECT_EQ(keptLine(lines[0]).value("quantity", qint64(0)), 1);
}

TEST_F(TabletMenuTest, TheStoresWordThatTheOrderIsOpenAgainReloadsItOnlyAtATableAndOnlyWhileTheMenuIsShown) {
  serve();
  const struct {
    const char* mode;
    bool reloads;
  } rows[] = {{"useTableSide", true}, {"staffOrder", true}, {"selfOrder", false}, {"digitalMenu", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    setMode(row.mode);
    orderWith({});
    openMenu();
    local->faults().clearRequests();
    ASSERT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOrderOpen));  // "ORDER" for "pos-1", "open"
    waitFor([] { return false; }, 300);
    EXPECT_EQ(local->requests("GET", "/api/order/lock/" + orderId).size(), row.reloads ? 1 : 0);
    // Gone from the screen, the page hears nothing more.
    nav()->replaceAll({RouteSettings::named("/home")});
    ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
    waitFor([] { return false; }, 50);
    local->faults().clearRequests();
    ASSERT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOrderOpen));
    waitFor([] { return false; }, 300);
    EXPECT_TRUE(local->requests("GET", "/api/order/lock/" + orderId).isEmpty());
  }
}

// The order opened again, but the store lets another terminal hold it now: the tablet's lock is
// refused. The guest is told and stays on the order to read it: the menu says why, its add
// buttons take no tap, the cart offers neither Send nor Check Out, Home releases nothing, and
// the other terminal's hold is never let go; the order is read again as the store has it. Once
// the other terminal lets it go, the next word from the store locks it here again and the
// order can be added to once more.
TEST_F(TabletMenuTest, AReopenedOrderAnotherTerminalHoldsStaysOnScreenReadOnlyAndTheGuestIsTold) {
  serve();
  setMode("useTableSide");
  orderWith({{1001, 1}});
  TabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->findChild<QWidget*>("MenuPageReadOnly"), nullptr);
  // The cashier took the order: the store let the tablet's hold go and gave it to the counter.
  ASSERT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), kDevice).status, 200);
  ASSERT_EQ(local->call("GET", "/api/order/lock/" + orderId, QByteArray(), QStringLiteral("pos-2")).status, 200);
  local->faults().clearRequests();
  RecordedAlerts alerts;
  ASSERT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOrderOpen));  // "ORDER" for "pos-1", "open"
  ASSERT_TRUE(waitFor([&] { return !alerts.failed.isEmpty(); }));
  EXPECT_EQ(alerts.failed.last(), tablet::orderHeldElsewhereText());
  EXPECT_EQ(local->requests("GET", "/api/order/lock/" + orderId).size(), 1) << "asked once, refused";
  EXPECT_FALSE(local->requests("GET", "/api/order/" + orderId).isEmpty()) << "read again without a lock";

  // Still on the order, read-only.
  EXPECT_EQ(topPath(), "TabletOrderMenuRoute");
  menu = page<TabletOrderMenuPage>();
  ASSERT_NE(menu, nullptr);
  QLabel* notice = nullptr;
  ASSERT_TRUE(waitFor([&] { return (notice = menu->findChild<QLabel*>("MenuPageReadOnly")) && notice->isVisible(); }));
  EXPECT_EQ(notice->text(), tablet::orderHeldElsewhereText());
  ASSERT_NE(OrderService::read()->state(), nullptr);
  EXPECT_EQ(OrderService::read()->state()->id, orderId) << "the order stays on screen";
  screenshot(window.get(), "tablet_order_held_elsewhere");
  // And on a smaller tablet: the words still read across the top.
  window->resize(1024, 768);
  ASSERT_TRUE(waitFor([&] {
    QLabel* small = page<TabletOrderMenuPage>()->findChild<QLabel*>("MenuPageReadOnly");
    return small && small->isVisible() && small->width() <= 1024;
  }));
  screenshot(window.get(), "tablet_order_held_elsewhere_small");
  window->resize(2048, 1536);
  menu = page<TabletOrderMenuPage>();
  ASSERT_NE(menu, nullptr);
  MenuPageAddItemButton* add = nullptr;
  ASSERT_TRUE(waitFor([&] { return (add = button(menu, 1006)) != nullptr && add->isVisible(); }));
  EXPECT_FALSE(add->isEnabled());
  if (QWidget* plus = add->findChild<QWidget*>("MenuPageAddItemButtonAdd")) QTest::mouseClick(plus, Qt::LeftButton, {}, plus->rect().center());
  // The cart: the lines to read, and the words instead of Send or Check Out.
  tap(menu, "HeaderShoppingCartButton");
  ASSERT_TRUE(waitForPage("TabletOrderViewOrderRoute"));
  QLabel* cartNotice = nullptr;
  ASSERT_TRUE(waitFor([&] { return (cartNotice = window->findChild<QLabel*>("ViewOrderPageReadOnly")) && cartNotice->isVisible(); }));
  EXPECT_EQ(cartNotice->text(), tablet::orderHeldElsewhereText());
  for (auto* action : window->findChildren<QWidget*>("ViewOrderPageAction")) EXPECT_FALSE(action->isVisible());
  screenshot(window.get(), "tablet_order_held_elsewhere_cart");
  nav()->pop();
  ASSERT_TRUE(waitForPage("TabletOrderMenuRoute"));
  // Home: nothing of the other terminal's order is released from here.
  tap(page<TabletOrderMenuPage>(), "HeaderHomeButton");
  ASSERT_TRUE(waitForPage("TabletOrderHomeRoute", 10000));
  waitFor([] { return false; }, 300);
  for (const char* path : {"/v3/details", "/v2/details", "/api/details/quantity", "/v2/details/send/new", "/v2/details/send/unsent",
                           "/api/order/void", "/v2/payment/credit-card"})
    EXPECT_TRUE(local->requests("POST", path).isEmpty() && local->requests("PUT", path).isEmpty()) << path;
  EXPECT_TRUE(local->requests("GET", "/api/order/unlock").isEmpty()) << "nothing released";
  EXPECT_EQ(local->lockedOrderId(QStringLiteral("pos-2")), orderId) << "pos-2 still holds it";
  EXPECT_EQ(keptLines(), 1);
}

// Read-only lasts while the other terminal holds the order: once it let the order go, the
// store's next word locks it here again, and the menu takes adds again.
TEST_F(TabletMenuTest, AReadOnlyOrderIsTakenUpAgainOnceTheOtherTerminalLetsItGo) {
  serve();
  setMode("useTableSide");
  orderWith({{1001, 1}});
  TabletOrderMenuPage* menu = openMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), kDevice).status, 200);
  ASSERT_EQ(local->call("GET", "/api/order/lock/" + orderId, QByteArray(), QStringLiteral("pos-2")).status, 200);
  ASSERT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOrderOpen));
  ASSERT_TRUE(waitFor([&] { return page<TabletOrderMenuPage>() && page<TabletOrderMenuPage>()->findChild<QWidget*>("MenuPageReadOnly"); }));
  // The counter lets go; the store says the order is open again.
  ASSERT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), QStringLiteral("pos-2")).status, 200);
  ASSERT_TRUE(UdpEventManager::handleFrame(store_event_fixtures::kOrderOpen));
  ASSERT_TRUE(waitFor([&] { return local->lockedOrderId(kDevice) == orderId; })) << "locked here again";
  menu = page<TabletOrderMenuPage>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(waitFor([&] { return menu->findChild<QWidget*>("MenuPageReadOnly") == nullptr; }));
  MenuPageAddItemButton* add = nullptr;
  ASSERT_TRUE(waitFor([&] { return (add = button(menu, 1006)) != nullptr && add->isVisible() && add->isEnabled(); }));
  tap(add, "MenuPageAddItemButtonAdd");
  ASSERT_TRUE(waitFor([&] { return keptLines() == 2; }, 10000)) << "the add reached the store";
}

TEST(TabletAddItemRules, WhenAnAddRaisesALineOrStartsANewOne) {
  MenuMenuItem item;
  item.menuId = 1;
  item.menuItemId = 7;
  auto mk = [](qint64 menu, qint64 id, const char* status, qint64 quantity = 1) {
    auto l = std::make_shared<OrderDetail>();
    l->menuID = menu;
    l->menuItemID = id;
    l->sendStatus = QString::fromLatin1(status);
    l->quantity = quantity;
    return l;
  };
  const auto own = mk(1, 7, "new");
  EXPECT_EQ(tablet::AddItemRules::lineToRaise({own}, item), own);
  EXPECT_EQ(tablet::AddItemRules::lineToRaise({own, mk(1, 7, "new")}, item), nullptr) << "two such lines count as none";
  EXPECT_EQ(tablet::AddItemRules::lineToRaise({mk(2, 7, "new")}, item), nullptr) << "another menu";
  EXPECT_FALSE(tablet::AddItemRules::ignoreGrouping({own}, item));
  EXPECT_TRUE(tablet::AddItemRules::ignoreGrouping({mk(1, 7, "sent")}, item));
  EXPECT_EQ(tablet::AddItemRules::minusFor(*mk(1, 7, "new", 2)), Minus::reduce);
  EXPECT_EQ(tablet::AddItemRules::minusFor(*mk(1, 7, "new", 1)), Minus::remove);
  // Options: variants need both prices and groups.
  auto price = std::make_shared<MenuMenuItemPrice>();
  price->isActived = true;
  EXPECT_FALSE(tablet::AddItemRules::needsOptions(item, {}, {price})) << "prices without a variant group";
  EXPECT_TRUE(tablet::AddItemRules::needsOptions(item, {std::make_shared<VariantGroup>()}, {price}));
  EXPECT_FALSE(tablet::AddItemRules::needsOptions(item, {std::make_shared<VariantGroup>()}, {}));
}

}  // namespace

namespace {

using tablet::OptionsWizardRules::requirementText;
using tablet::OptionsWizardRules::stepperWindow;

TEST(TabletOptionsWizardRules, RequirementTextsAndTheStepperWindow) {
  // What a step asks, in words, from the rules' requirement. The titles used to read "Select  Item"
  // for an optional group (an empty count), "Select 2 Item" for one of up to two and "2 - 2" for
  // exactly two.
  const QString choose = tablet::say("choose", "Choose");
  const struct {
    qint64 min, max;
    QString text;
  } counts[] = {{0, 0, tablet::say("optional", "Optional")},
                {0, 1, tablet::say("chooseUpTo", "Choose up to") + " 1"},
                {0, 2, tablet::say("chooseUpTo", "Choose up to") + " 2"},
                {1, 1, choose + " 1"},
                {1, 3, choose + " 1 - 3"},
                {2, 2, choose + " 2"},
                {2, 0, tablet::say("chooseAtLeast", "Choose at least") + " 2"}};
  for (const auto& row : counts)
    EXPECT_EQ(requirementText(options::requirementOf(row.min, row.max)), row.text) << row.min << " " << row.max;
  const struct {
    int current, pages, offset, count;
  } windows[] = {{0, 1, 0, 1}, {0, 2, 0, 2}, {2, 5, 0, 3}, {3, 5, 1, 3}, {4, 5, 2, 3}, {0, 0, 0, 0}};
  for (const auto& row : windows) {
    const auto w = stepperWindow(row.current, row.pages);
    EXPECT_EQ(w.offset, row.offset) << row.current << "/" << row.pages;
    EXPECT_EQ(w.count, row.count) << row.current << "/" << row.pages;
  }
  EXPECT_EQ(tablet::OptionsWizardRules::titlePrefix(std::nullopt), "");
  EXPECT_EQ(tablet::OptionsWizardRules::titlePrefix(2), "3. ");
}

TEST_F(TabletMenuTest, AnItemWhoseChoicesTheSelfOrderFilterLeavesEmptyIsAddedAsItStands) {
  serve([](Json& p) {
    for (Json& item : p["menuItems"])
      if (item["id"] == 1001) item["modifierGroups"] = Json::array({{{"menuItemID", 1001}, {"modifierGroupID", 207}, {"orderIndex", 0}}});
    // A group for guests none of whose options are for guests.
    for (Json& group : p["modificationGroups"])
      if (group["id"] == 207)
        for (Json& option : group["modifierItems"]) option["isSelfOrder"] = false;
  });
  setMode("selfOrder");
  orderWith({});
  const auto data = DataService::storeData();
  std::shared_ptr<MenuItem> spring;
  for (const auto& item : data->menuItems)
    if (item->id == 1001) spring = item;
  ASSERT_TRUE(spring);
  ASSERT_FALSE(spring->modifierGroupForSelfOrder().isEmpty()) << "the item offers a group";
  const options::OptionRules springRules(spring, {}, options::Policy::selfOrder());
  EXPECT_TRUE(tablet::OptionsWizardRules::pages(springRules, spring, nullptr, {}, nullptr).isEmpty()) << "but no page";
  TabletOrderMenuPage* menu = openMenu();
  MenuPageAddItemButton* add = button(menu, 1001);
  ASSERT_NE(add, nullptr);
  tap(add, "MenuPageAddItemButtonAdd");
  ASSERT_TRUE(waitFor([&] { return add->showsStepper(); }, 8000));
  EXPECT_EQ(local->requests("POST", "/v3/details").size(), 1);
  EXPECT_EQ(keptLines(), 1) << "the store has the Spring Rolls as they stand";
  EXPECT_EQ(topPath(), "TabletOrderMenuRoute") << "no empty wizard";

  // A group for self order keeps only its options for self order, the store's group untouched.
  const auto item1022 = [&] {
    for (const auto& item : data->menuItems)
      if (item->id == 1022) return item;
    return std::shared_ptr<MenuItem>();
  }();
  const options::OptionRules rules1022(item1022, {}, options::Policy::selfOrder());
  const QList<OptionPageData> pages = tablet::OptionsWizardRules::pages(rules1022, item1022, nullptr, {}, nullptr);
  ASSERT_EQ(pages.size(), item1022->modifierGroups.size());
  for (int i = 0; i < pages.size(); ++i) {
    EXPECT_EQ(pages[i].type, "modifier");
    for (const ModifierItem& option : pages[i].modifierGroup->modifierItems) EXPECT_TRUE(option.isSelfOrder);
    EXPECT_EQ(pages[i].modifierGroup->id, item1022->modifierGroups[i]->modifierGroupID) << "in the item's order";
  }
}

TEST_F(TabletMenuTest, AGroupWithoutItsOwnFlagIsShownForItsGuestOptions) {
  // The group carries no self-order flag; its options are for guests. The wizard used to leave
  // such a group out (only a group flagged for guests had a page), so its picks never reached the
  // line; the rules offer it, as the other guest device does.
  serve([](Json& p) {
    for (Json& group : p["modificationGroups"])
      if (group["id"] == 201) {
        group.erase("isSelfOrder");
        for (Json& option : group["modifierItems"]) option["isDefault"] = false;
      }
  });
  const auto data = DataService::storeData();
  std::shared_ptr<MenuItem> soup;
  for (const auto& item : data->menuItems)
    if (item->id == 1011) soup = item;
  ASSERT_TRUE(soup);
  const options::OptionRules rules(soup, {}, options::Policy::selfOrder());
  const QList<OptionPageData> pages = tablet::OptionsWizardRules::pages(rules, soup, nullptr, {}, nullptr);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(pages[0].modifierGroup->id, 201);
  EXPECT_EQ(rules.validate(rules.newLine(1)),
            (QList<options::Unmet>{{options::StepKind::modifierGroup, 201, {}, options::Unmet::Why::belowMin}}))
      << "a required group: the line is not sent without it";
}

}  // namespace

namespace {

namespace rules = tablet::OptionsWizardRules;

TEST(TabletOptionsWizardRules, TheSubtotalReadsFromTheLastAmountToTheBasePrice) {
  EXPECT_TRUE(rules::subtotalTexts(std::nullopt).isEmpty()) << "nothing before the first body";
  // Each unit of an option on its own, then the combo choices (so left of them); free units are
  // left out. The parts are the rules' cents, so no unit is a third of a cent.
  options::PriceParts parts;
  parts.base = 895;
  parts.options = {150, 150};
  EXPECT_EQ(rules::subtotalTexts(parts), QStringList({"$1.50 + ", "$1.50 + ", "$8.95"}));
  parts.options = {0, 100};
  parts.choices = {225, 0};
  EXPECT_EQ(rules::subtotalTexts(parts), QStringList({"$2.25 + ", "$1.00 + ", "$8.95"}));
  EXPECT_EQ(rules::subtotalTexts(options::PriceParts{}), QStringList({"$0.00"}));
}

TEST(TabletOptionsWizardRules, APageLetsTheGuestOnOnlyWithinItsLimits) {
  // When the guest may go on is the rules' (`validate`); the page words what they find unmet.
  using options::StepKind;
  using options::Unmet;
  const options::Step group{StepKind::modifierGroup, 1, {}, 1, 3, true};
  EXPECT_EQ(rules::refusalText({StepKind::modifierGroup, 1, {}, Unmet::Why::belowMin}, group), "Min item is 1");
  EXPECT_EQ(rules::refusalText({StepKind::modifierGroup, 1, {}, Unmet::Why::aboveMax}, group), "Max item is 3");
  EXPECT_TRUE(rules::isStep({StepKind::modifierGroup, 1, {}, Unmet::Why::belowMin}, group));
  EXPECT_FALSE(rules::isStep({StepKind::modifierGroup, 2, {}, Unmet::Why::belowMin}, group)) << "another group";
  EXPECT_FALSE(rules::isStep({StepKind::modifierGroup, 1, "s", Unmet::Why::belowMin}, group)) << "a combo choice's";
  const options::Step section{StepKind::comboSection, 0, "s", 2, 2, true};
  EXPECT_EQ(rules::refusalText({StepKind::comboSection, 0, "s", Unmet::Why::belowMin}, section), "Min item is 2");
  EXPECT_EQ(rules::refusalText({StepKind::comboSection, 0, "s", Unmet::Why::aboveMax}, section), "Max item is 2");
  EXPECT_FALSE(rules::refusalText({StepKind::comboSection, 0, "s", Unmet::Why::choiceUnmet}, section).isEmpty());
  EXPECT_TRUE(rules::isStep({StepKind::comboSection, 0, "s", Unmet::Why::choiceUnmet}, section));
  EXPECT_FALSE(rules::isStep({StepKind::comboSection, 0, "t", Unmet::Why::belowMin}, section));

  EXPECT_EQ(rules::nextButtonText(true, true, 0), tablet::say("kiosk.sugar.addToCart", "Add to Cart")) << "one page";
  EXPECT_EQ(rules::nextButtonText(false, true, 0), tablet::say("kiosk.sugar.next", "Next"));
  EXPECT_EQ(rules::nextButtonText(false, false, 2), tablet::say("kiosk.sugar.next", "Next"));
  EXPECT_EQ(rules::nextButtonText(false, false, 0), tablet::say("kiosk.sugar.skip", "Skip"));
  EXPECT_EQ(rules::backButtonText(0), tablet::say("kiosk.sugar.cancel", "Cancel"));
  EXPECT_EQ(rules::backButtonText(1), tablet::say("kiosk.sugar.previous", "Previous"));
  // An edit's first page had no way back, so a guest in a wizard with nothing to send could not
  // leave: every page has one now (TabletViewOrderTest.EditLoadsTheLineItEdits...).
  EXPECT_EQ(rules::selectionTitle(1, "Sides", options::requirementOf(1, 3)),
            "2. Sides: " + tablet::say("choose", "Choose") + " 1 - 3");
  EXPECT_EQ(rules::selectionTitle(std::nullopt, "Special Requests", options::requirementOf(0, 0)),
            "Special Requests: " + tablet::say("optional", "Optional"));
}

}  // namespace

namespace {

// A variant tap keeps the chosen options and prices the line from the variant's own row: a row of
// the shared option cases ("a smaller size keeps the chosen options ..."), run by the option rules'
// test and through the wizard's page.
}  // namespace
