// The branded tablet's whole road from the program's own start, by taps, against the local store
// server that keeps the orders and prints the store's tickets and the demo store's printers at
// fake printers on their own addresses: the tablet started as `scripts/store-terminal branded`
// starts it, bound to its table on its settings pages, a new party that skips
// the membership sign-in, a soup in its small size with its spice level, an item with modifiers,
// the Lunch Combo with a drink, a drink whose count is changed in the cart and an item taken off
// again, the send with a server's passcode (the store's kitchen and bar tickets), the guests'
// call for the bill, the bill paid at the counter (as a landscape terminal pays it), and the table free for the
// next party. The branded tablet takes no card itself: its check-out calls for the bill.
#include "ui/front_ends/store_road_screens.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "ui/front_ends/tablet/pages/settings_page/settings_page_mode.h"
#include "ui/front_ends/tablet/pages/tables_thumbnail_page/tables_thumbnail_page.h"
#include "ui/front_ends/tablet/sorvel_pages/cart_panel/vq_cart_panel.h"
#include "ui/front_ends/tablet/sorvel_pages/home_page/vq_home_page.h"
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup.h"
#include "ui/front_ends/tablet/tablet_root.h"
#include "ui/runtime/guarded_action.h"
#include "utils/math_utils.h"

namespace {

class StoreRoadBranded : public StoreRoadScreens {
 protected:
  // A code typed on the passcode page's keys, then Enter.
  void typeCode(const QString& code) {
    ASSERT_TRUE(atPage("PasscodeRoute")) << top().toStdString();
    for (const QChar d : code) tapShown(QStringLiteral("PasscodePageButton-") + d);
    tapShown("PasscodePageButton-enter");
    settle(100);
  }
  // The membership page of a new party: its size, then on without signing in.
  void seatParty(int guests, const char* picture) {
    ASSERT_TRUE(atPage("VQTabletOrderMembershipRoute", 10000)) << top().toStdString() << " " << failedAlert().toStdString();
    tapShown(QStringLiteral("TabletOrderGuestInputTile-%1").arg(guests));
    tapShown("TabletOrderGuestInputConfirm");
    ASSERT_TRUE(waitFor([&] { return shownEnabled("MembershipLoginFooterSkip") != nullptr; }))
        << store_road::shownNames(app(), "Membership").toStdString();
    if (picture) shot(QString::fromLatin1(picture));
    tapShown("MembershipLoginFooterSkip");
  }
  bool popupOpen() const { return top() == tablet::VQOptionsPopup::kRouteName; }
  // The item's card opens its options (a tap on its picture), in the category that holds it.
  void openItem(qint64 item, qint64 category) {
    const QString name = QStringLiteral("VQTabletOrderMenuPageMenuItemCard_%1").arg(item);
    if (!shown(name)) tapShown(QStringLiteral("VQTabletOrderMenuPageCategory_%1").arg(category));
    QWidget* card = nullptr;
    ASSERT_TRUE(waitFor([&] { return (card = shown(name)) != nullptr; })) << name.toStdString();
    settle(300);  // the grid's scroll to the category has settled
    card = shown(name);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, card->height() / 6));
    ASSERT_TRUE(waitFor([&] { return popupOpen(); })) << "item " << item << ": " << top().toStdString();
    settle(300);
  }
  void press(const QString& name) {
    tapShown(name);
    settle(350);  // Next and Previous take one press of a bounce
  }
  // Next until the popup has added the line and closed.
  void addFromPopup() {
    for (int i = 0; i < 8 && popupOpen(); ++i) {
      if (shownEnabled("VQOptionsPopupFooterNext")) press("VQOptionsPopupFooterNext");
      else settle(200);
    }
    ASSERT_TRUE(waitFor([&] { return !popupOpen(); }, 8000)) << failedAlert().toStdString();
  }
  // A button of the cart's row of that line.
  void tapInRow(const QString& lineId, const QString& name) {
    StoreRoadScreens::tapInRow(QStringLiteral("VQTabletOrderMenuPageCartDetail-") + lineId, name);
  }
};

TEST_F(StoreRoadBranded, AGuestPartyOrdersAtItsTableFromTheProgramsStartAndTheTableIsFreedOnceTheBillIsPaid) {
  // The branded tablet as `scripts/store-terminal branded tb-1` starts it.
  ASSERT_NO_FATAL_FAILURE(startRoad(QStringLiteral("branded"), QStringLiteral("tb-1"), {2048, 1536}));
  ASSERT_TRUE(atPage("VQTabletOrderHomeRoute", 15000)) << top().toStdString() << "\n" << serverLog();
  auto* home = page<tablet::VQTabletOrderHomePage>();
  ASSERT_NE(home, nullptr);
  ASSERT_TRUE(waitFor([&] { return home->isReady(); }, 15000));
  shot("branded_home");

  // The manager binds the tablet to T3 on the branded settings.
  tapShown("VQTabletOrderHomePageSetting");
  ASSERT_NO_FATAL_FAILURE(typeCode("1234"));
  ASSERT_TRUE(atPage("VQSettingRoute")) << top().toStdString() << " " << toast().toStdString();
  settle(100);
  tapShown("TabletSettingMode_useTableSide");
  settle(100);
  tapShown("TabletSettingTablePen");
  ASSERT_TRUE(atPage("TablesThumbnailRoute"));
  tablet::TablesThumbnailPageTable* t3 = nullptr;
  ASSERT_TRUE(waitFor([&] { return (t3 = shown<tablet::TablesThumbnailPageTable>("TablesThumbnailPageTable_T3")) != nullptr; }));
  QTest::mouseClick(t3, Qt::LeftButton, {}, t3->rect().center());
  ASSERT_TRUE(atPage("VQSettingRoute"));
  settle(100);
  shot("branded_settings_mode");
  auto* mode = app()->findChild<tablet::SettingsPageMode*>();
  ASSERT_NE(mode, nullptr);
  EXPECT_FALSE(mode->workingCopy().directSendKitchen) << "a server's passcode sends";
  tapShown("TabletSettingModeSave");
  ASSERT_TRUE(waitFor([&] { return !mode->saveAction()->isRunning(); }, 8000));
  ASSERT_TRUE(waitFor([&] { return toast() == "Save setting successful"; })) << toast().toStdString();
  tapShown("LandscapeModeSimpleHeaderBack");
  ASSERT_TRUE(atPage("VQTabletOrderHomeRoute", 10000)) << top().toStdString();

  // A new party at T3: no membership, the menu on the table's new order at the store.
  home = page<tablet::VQTabletOrderHomePage>();
  ASSERT_TRUE(waitFor([&] { return home && home->isReady() && shownEnabled("VQTabletOrderHomePageStart"); }, 15000));
  tapShown("VQTabletOrderHomePageStart");
  ASSERT_NO_FATAL_FAILURE(seatParty(2, "branded_membership"));
  ASSERT_TRUE(atPage("VQTabletOrderMenuRoute", 10000)) << top().toStdString() << " " << failedAlert().toStdString();
  ASSERT_TRUE(waitFor([] { return TakingOrder::read()->state() != nullptr; }));
  const QString orderId = TakingOrder::read()->state()->id;
  {
    const std::optional<Json> kept = road->storeOrder(orderId);
    ASSERT_TRUE(kept.has_value()) << "the order is the store's";
    EXPECT_EQ(kept->value("tableName", ""), "T3");
  }
  shot("branded_menu");

  // Hot & Sour Soup, Small, Hot.
  ASSERT_NO_FATAL_FAILURE(openItem(1011, 102));
  press("VQOptionsPopupVariantChip-3001");
  press("VQOptionsPopupFooterNext");
  press("VQOptionsPopupModifierChip-2004");
  shot("branded_options_soup");
  ASSERT_NO_FATAL_FAILURE(addFromPopup());
  {
    const Json soup = lineAtStore(orderId, 1011);
    ASSERT_TRUE(soup.is_object()) << serverLog();
    EXPECT_EQ(soup.value("variantID", Json()), 3001) << soup.dump();
    bool hot = false;
    for (const Json& m : soup.value("modifierList", Json::array())) hot = hot || m.value("modifierItemID", qint64(0)) == 2004;
    EXPECT_TRUE(hot) << soup.dump();
  }

  // Pork Potstickers, pan-fried, with black vinegar.
  ASSERT_NO_FATAL_FAILURE(openItem(1002, 101));
  press("VQOptionsPopupModifierChip-2052");
  press("VQOptionsPopupFooterNext");
  press("VQOptionsPopupModifierChip-2062");
  ASSERT_NO_FATAL_FAILURE(addFromPopup());
  ASSERT_TRUE(lineAtStore(orderId, 1002).is_object()) << serverLog();

  // The Lunch Combo with its defaults and a pot of jasmine tea.
  ASSERT_NO_FATAL_FAILURE(openItem(1111, 110));
  for (int i = 0; i < 8 && popupOpen(); ++i) {
    if (shownEnabled("VQOptionsPopupComboRow-1091")) {
      press("VQOptionsPopupComboRow-1091");
      shot("branded_options_combo");
    }
    if (shownEnabled("VQOptionsPopupFooterNext")) press("VQOptionsPopupFooterNext");
    else settle(200);
  }
  ASSERT_TRUE(waitFor([&] { return !popupOpen(); }, 8000)) << failedAlert().toStdString();
  {
    const Json combo = lineAtStore(orderId, 1111);
    ASSERT_TRUE(combo.is_object()) << serverLog();
    bool tea = false;
    for (const Json& c : combo.value("comboDetailsList", Json::array())) tea = tea || c.value("menuItemID", qint64(0)) == 1091;
    EXPECT_TRUE(tea) << combo.dump();
    EXPECT_GE(combo.value("comboDetailsList", Json::array()).size(), 3u) << combo.dump();
  }

  // Two plain items from their cards' Add: a draft lager and edamame.
  for (const auto& [itemId, category] : {std::pair{qint64(1101), qint64(109)}, std::pair{qint64(1006), qint64(101)}}) {
    const qint64 item = itemId;
    const QString footer = QStringLiteral("VQTabletOrderMenuPageMenuItemCardFooter_%1").arg(item);
    if (!shown(footer)) tapShown(QStringLiteral("VQTabletOrderMenuPageCategory_%1").arg(category));
    QWidget* card = nullptr;
    ASSERT_TRUE(waitFor([&] { return (card = shown(footer)) != nullptr; })) << footer.toStdString();
    settle(300);
    QWidget* add = nullptr;
    for (QWidget* w : shown(footer)->findChildren<QWidget*>("VQTabletOrderMenuPageMenuItemCardFooterAdd"))
      if (w->isVisible()) add = w;
    ASSERT_NE(add, nullptr) << footer.toStdString();
    QTest::mouseClick(add, Qt::LeftButton, {}, add->rect().center());
    ASSERT_TRUE(waitFor([&] { return lineAtStore(orderId, item).is_object(); })) << item << "\n" << serverLog();
  }

  // The cart: two lagers, the edamame taken off.
  auto* cart = app()->findChild<tablet::VQCartPanel*>();
  ASSERT_NE(cart, nullptr);
  tapShown("VQTabletOrderMenuPageHeaderCart");
  ASSERT_TRUE(waitFor([&] { return cart->isCartOpen(); }));
  settle(300);
  shot("branded_cart");
  const QString lager = QString::fromStdString(lineAtStore(orderId, 1101).value("id", std::string()));
  const QString edamame = QString::fromStdString(lineAtStore(orderId, 1006).value("id", std::string()));
  ASSERT_NO_FATAL_FAILURE(tapInRow(lager, "VQCartDetailPlus"));
  ASSERT_TRUE(waitFor([&] { return lineAtStore(orderId, 1101).value("quantity", qint64(0)) == 2; })) << serverLog();
  ASSERT_NO_FATAL_FAILURE(tapInRow(edamame, "VQCartDetailRemove"));
  ASSERT_TRUE(waitFor([&] { return !lineAtStore(orderId, 1006).is_object(); })) << "the line is gone at the store\n" << serverLog();
  {
    // The cart's first total row is the order's subtotal at the store, never "$0.00".
    const std::optional<Json> kept = road->storeOrder(orderId);
    ASSERT_TRUE(kept.has_value());
    const double subtotal = kept->value("preDiscountSubtotalAmount", 0.0);
    EXPECT_GT(subtotal, 0.0) << kept->dump();
    QStringList values;
    ASSERT_TRUE(waitFor([&] {
      values.clear();
      for (QLabel* value : cart->findChildren<QLabel*>("VQCartTotalValue"))
        if (value->isVisible()) values << value->text();
      return !values.isEmpty() && values.first() == MathUtils::currencyFormat(subtotal);
    })) << values.join(" | ").toStdString() << " for " << subtotal;
  }

  // The send with a server's passcode: the store prints the kitchen's and the bar's tickets.
  ASSERT_TRUE(waitFor([&] { return shownEnabled("VQCartAction") != nullptr; }));
  tapShown("VQCartAction");
  ASSERT_NO_FATAL_FAILURE(typeCode("2345"));
  ASSERT_TRUE(waitFor([&] { return everyLineSent(orderId); }, 10000)) << "every line is sent\n" << serverLog();
  ASSERT_TRUE(waitFor([&] { return road->printers->kitchen.closedCount() > 0 && road->printers->bar.closedCount() > 0; }, 15000))
      << "kitchen " << tickets(road->printers->kitchen) << ", bar " << tickets(road->printers->bar) << "\n" << serverLog();
  const QString kitchenText = store_road::textAt(road->printers->kitchen);
  for (const char* name : {"Hot & Sour Soup", "Pork Potstickers", "Lunch Combo"})
    EXPECT_TRUE(kitchenText.contains(QString::fromLatin1(name))) << name << "\n" << kitchenText.toStdString();
  const QString barText = store_road::textAt(road->printers->bar);
  EXPECT_TRUE(barText.contains("Draft Lager")) << barText.toStdString();
  expectApart(road->printers->bar, "Draft Lager", "Hot & Sour Soup");
  expectApart(road->printers->kitchen, "Pork Potstickers", "Draft Lager");
  ASSERT_TRUE(atPage("VQTabletOrderMenuRoute")) << top().toStdString();
  EXPECT_TRUE(failedAlert().isEmpty()) << failedAlert().toStdString();
  shot("branded_sent");

  // The guests call for the bill from the order's tab: the store keeps the call for the terminals.
  tapShown("VQTabletOrderMenuPageHeaderCart");
  ASSERT_TRUE(waitFor([&] { return cart->isCartOpen(); }));
  settle(300);
  tapShown("VQTabletOrderMenuPageCartTab-order");
  settle(300);
  shot("branded_order_tab");
  tapShown("VQCartAction");
  ASSERT_TRUE(waitFor([&] { return shownEnabled("CallServiceCheckOutDialogYes") != nullptr; }));
  tapShown("CallServiceCheckOutDialogYes");
  ASSERT_TRUE(waitFor([&] { return !road->storeLog("POST /v2/notification -> 200").isEmpty(); })) << serverLog();
  const store_server_test::Answer calls = road->local->call("GET", "/v2/notification?is_read=false", QByteArray(), "pos-1");
  ASSERT_EQ(calls.status, 200);
  EXPECT_TRUE(calls.text().contains("T3")) << calls.text().toStdString();

  // The bill paid at the counter, as a landscape terminal pays it (the store's card terminal
  // is not the tablet's), and the party cleared: the tablet is told and goes home.
  // The staff leaves the table's tablet on its home page (the header's logo).
  tapShown("VQTabletOrderMenuPageHeaderLogo");
  ASSERT_TRUE(atPage("VQTabletOrderHomeRoute", 10000)) << top().toStdString();
  ASSERT_TRUE(waitFor([&] { return road->local->server->orders().lockedOrder("tb-1").isEmpty(); })) << "the tablet lets the order go";
  const double due = road->storeOrder(orderId)->value("totalAmount", 0.0);
  ASSERT_GT(due, 0.0);
  ASSERT_EQ(road->local->call("GET", "/api/order/lock/" + orderId, QByteArray(), "pos-1").status, 200);
  const store_server_test::Answer cash =
      road->local->call("POST", QStringLiteral("/v2/payment/cash?paid_amount=%1").arg(due, 0, 'f', 2), QByteArray(), "pos-1");
  ASSERT_EQ(cash.status, 200) << cash.text().toStdString();
  EXPECT_EQ(road->storeOrder(orderId)->value("orderStatus", ""), "paid");
  const store_server_test::Answer party = road->local->call("GET", "/v2/order/party/" + orderId, QByteArray(), "pos-1");
  ASSERT_EQ(party.status, 200) << party.text().toStdString();
  const QString partyId = QString::fromStdString(party.json().value("id", std::string()));
  ASSERT_FALSE(partyId.isEmpty()) << party.text().toStdString();
  ASSERT_EQ(road->local->call("POST", "/v2/party/clear?party_id=" + partyId, QByteArray(), "pos-1").status, 200);
  ASSERT_EQ(road->local->call("GET", "/api/order/unlock", QByteArray(), "pos-1").status, 200);

  // The next party at T3: a new order, not the paid one.
  home = page<tablet::VQTabletOrderHomePage>();
  ASSERT_TRUE(waitFor([&] { return home && home->isReady() && shownEnabled("VQTabletOrderHomePageStart"); }, 15000));
  settle(500);
  tapShown("VQTabletOrderHomePageStart");
  ASSERT_NO_FATAL_FAILURE(seatParty(3, nullptr));
  ASSERT_TRUE(atPage("VQTabletOrderMenuRoute", 10000)) << top().toStdString() << " " << failedAlert().toStdString();
  ASSERT_TRUE(waitFor([&] { return TakingOrder::read()->state() && TakingOrder::read()->state()->id != orderId; }))
      << "a new party's order";
  shot("branded_next_party");
}

}  // namespace
