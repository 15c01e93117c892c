#pragma once

// The branded menu at 2048 × 1536 over the branded home page, for the dine-in order "o-1" at
// table T5 locked at the fake store server, which answers the line edits (quantity, delete,
// add) as the store does and records their bodies. The demo store's two self-order menus, with
// tags and a member price on Edamame (1006) and no modifiers on a few appetizers, so that they
// are plain items.
#include "ui/front_ends/tablet/sorvel_pages/vq_test_base.h"

#include <QLabel>

#include "services/reward_customer_service/reward_customer_service.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_page.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_item_card.h"
#include "ui/runtime/guarded_action.h"

class VqMenuTest : public VqTest {
 protected:
  static constexpr const char* kNew = "ac91464b-19cd-4de8-b351-088398985719";
  static constexpr const char* kSpicy = "4c577624-7c84-4ad9-bbbe-f839437f7fa5";
  static constexpr const char* kGlutenFree = "86bd6545-fdfa-0e79-eb57-0d5f6425ccc5";

  void SetUp() override {
    VqTest::SetUp();
    _oldOstrel = qgetenv("POS_OSTREL_BASE_URL");
    qputenv("POS_OSTREL_BASE_URL", cloud->baseUrl().toUtf8());
    for (const char* path : {"/api/log/info", "/api/log/error"}) server->reply("POST", path, FakeReply::json(Json::object()));
    bindTable("T5");
    serveMenu();
  }
  void TearDown() override {
    tablet::VQTabletOrderMenuPage::openOptions = {};
    tablet::VQTabletOrderMenuPage::makeCartPanel = {};
    window.reset();
    if (_oldOstrel.isEmpty()) qunsetenv("POS_OSTREL_BASE_URL");
    else qputenv("POS_OSTREL_BASE_URL", _oldOstrel);
    VqTest::TearDown();
  }

  // The demo store with the fixture's tags, member price and plain appetizers, changed further
  // by `edit`, in force and as the store server sends it.
  void serveMenu(const std::function<void(Json&)>& edit = {}) {
    Json payload = demoPayload();  // with the store's own "Self order" member
    for (Json& item : payload["menuItems"])
      if (item["id"] == 1003 || item["id"] == 1004 || item["id"] == 1005) item["modifierGroups"] = Json::array();
    for (Json& entry : payload["menus"][0]["menuCategories"][0]["items"])
      if (entry["menuItemId"] == 1006) {
        entry["tags"] = Json::array({{{"tagId", kSpicy}, {"menuId", 1}, {"menuCategoryId", 101}, {"menuItemId", 1006}},
                                     {{"tagId", kNew}, {"menuId", 1}, {"menuCategoryId", 101}, {"menuItemId", 1006}},
                                     {{"tagId", kGlutenFree}, {"menuId", 1}, {"menuCategoryId", 101}, {"menuItemId", 1006}}});
        entry["membershipPrices"] = Json::array({{{"rewardLvId", "lv-gold"}, {"price", 4.25}}});
      }
    payload["membershipPriceSetting"] = {
        {"enabled", true},
        {"items", Json::array({{{"menuBookId", 1}, {"menuItemId", 1006}, {"endDate", "2099-12-31T00:00:00"}}})}};
    if (edit) edit(payload);
    server->reply("GET", "/api/data", FakeReply::json(payload));
    loadStoreData();
  }

  static Json line(const char* id, qint64 item, qint64 quantity, const char* status, qint64 menu = 1) {
    return {{"id", id},           {"menuID", menu},       {"menuItemID", item}, {"quantity", quantity},
            {"sendStatus", status}, {"menuItemName", "x"}, {"price", 5.0},       {"subtotalAmount", 5.0 * quantity},
            {"breakLine", false}};
  }
  // The dine-in order "o-1" at T5 for two with these first-seat lines (and a second seat's
  // when given), held by this tablet.
  void holdOrder(Json lines, std::optional<QString> customerId = std::nullopt, Json secondSeat = Json::array()) {
    Json order = FakeStoreServer::newOrder("o-1");
    order["orderType"] = "stay";
    order["tableName"] = "T5";
    order["numOfGuest"] = 2;
    if (customerId) order["customerID"] = customerId->toStdString();
    Json seats = Json::array({{{"seat", 0}, {"detailsList", lines}}});
    if (!secondSeat.empty()) seats.push_back({{"seat", 1}, {"detailsList", secondSeat}});
    order["seatList"] = seats;
    server->putOrder(order);
    ASSERT_NE(runTask(TakingOrder::read()->subscribeToOrder("o-1")), nullptr);
    serveLineEdits();
  }
  void serveLineEdits() {
    server->onLockedOrder("PATCH", "/v2/order/update/quantities", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      for (const Json& change : r.json())
        for (Json& seat : o["seatList"])
          for (Json& l : seat["detailsList"])
            if (l["id"] == change["itemID"]) l["quantity"] = change["quantity"];
      return std::nullopt;
    });
    server->onLockedOrder("DELETE", "/v2/order/delete/items", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      for (const Json& gone : r.json())
        for (Json& seat : o["seatList"]) {
          Json kept = Json::array();
          for (const Json& l : seat["detailsList"])
            if (l["id"] != gone["itemID"]) kept.push_back(l);
          seat["detailsList"] = kept;
        }
      return std::nullopt;
    });
    server->onLockedOrder("POST", "/v3/details", [this](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json body = r.json();
      const std::string id = "n" + std::to_string(++_added);
      o["seatList"][0]["detailsList"].push_back(line(id.c_str(), body["itemId"].get<qint64>(), body.value("quantity", 1), "new",
                                                     body["menuId"].get<qint64>()));
      return std::nullopt;
    });
    server->onLockedOrder("POST", "/api/order/customer", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const auto id = r.query("customer_id");
      if (id) o["customerID"] = id->toStdString();
      else o["customerID"] = nullptr;
      return std::nullopt;
    });
  }
  // The branded menu opened over the branded home page.
  tablet::VQTabletOrderMenuPage* openMenu() {
    openHome();
    nav()->pushRoute(RouteSettings::named("/vq-menu"));
    EXPECT_TRUE(waitForPage("VQTabletOrderMenuRoute"));
    auto* menu = page<tablet::VQTabletOrderMenuPage>();
    EXPECT_NE(menu, nullptr);
    // The first category is chosen right after the first frame.
    EXPECT_TRUE(waitFor([&] { return menu && menu->selectedCategoryId().has_value(); }));
    return menu;
  }
  tablet::VQTabletOrderMenuPageMenuItemCardFooter* footer(qint64 item) const {
    return window->findChild<tablet::VQTabletOrderMenuPageMenuItemCardFooter*>(
        QStringLiteral("VQTabletOrderMenuPageMenuItemCardFooter_%1").arg(item));
  }
  // A member of the Gold level, signed in at the table.
  static Customer::Ptr goldMember() {
    Json customer = {{"id", "cu7"},
                     {"fName", "Ana"},
                     {"lName", "Lee"},
                     {"createDate", "2025-03-14T10:00:00"},
                     {"customerMembership",
                      {{"points", 320},
                       {"lifetimePoints", 620},
                       {"rewardLvId", "lv-gold"},
                       {"rewardLv", {{"id", "lv-gold"}, {"name", "Gold"}, {"color", "#B8860B"}}}}}};
    return Customer::fromJson(customer);
  }
  static Json rewardLevels() {
    return {{"data",
             Json::array({{{"id", "lv-silver"}, {"name", "Silver"}, {"minPoints", 0}, {"color", "#8A8D91"}, {"discount", true},
                           {"discountDesc", "5% off every visit"}},
                          {{"id", "lv-gold"}, {"name", "Gold"}, {"minPoints", 500}, {"color", "#B8860B"}, {"discount", true},
                           {"discountDesc", "10% off every visit\nMember prices on the menu"}, {"bdayReward", true},
                           {"bdayRewardDesc", "A dessert on your birthday"}},
                          {{"id", "lv-platinum"}, {"name", "Platinum"}, {"minPoints", 1500}, {"color", "#4A4A8A"},
                           {"multiplyPoints", true}, {"pointMultiplierDesc", "Double points"}}})}};
  }
  QString bodyOf(const QByteArray& method, const QString& path) const {
    const auto last = server->last(method, path);
    return last ? QString::fromUtf8(last->body) : QString();
  }

 private:
  QByteArray _oldOstrel;
  int _added = 0;
};
