// The table-side tablet's whole road from the program's own start, by taps, against the local
// store server that keeps the orders and prints the store's tickets, the demo store's printers at
// fake printers on their own addresses and a fake PAX terminal: the tablet started as
// `scripts/store-terminal tablet tab-1` starts it, set up on its settings pages as a staff tablet
// locked to its table with cards taken and its card terminal, a new party at the table, a soup in
// its small size with its spice level, an item with modifiers, the Lunch Combo, a drink whose
// count is changed in the cart and an item taken off again, the send (the store's kitchen and bar
// tickets), the card charged once with a tip, the receipt at the receipt printer, and the table
// free for the next party.
#include "ui/front_ends/store_road_screens.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "ui/front_ends/tablet/pages/home_page/tablet_home_page.h"
#include "ui/front_ends/tablet/pages/options_page/tablet_options_page.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_device.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_mode.h"
#include "ui/front_ends/tablet/pages/settings_page/tablet_settings_page.h"
#include "ui/front_ends/tablet/pages/signature_page/tablet_signature_page.h"
#include "ui/front_ends/tablet/pages/tables_thumbnail_page/tables_thumbnail_page.h"
#include "ui/front_ends/tablet/pages/view_order_page/tablet_view_order_page.h"
#include "ui/front_ends/tablet/tablet_root.h"
#include "ui/front_ends/tablet/widgets/add_item_button/add_item_button.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/settings_access_code.h"
#include "ui/shared_widgets/settings_controls.h"
#include "ui/shared_widgets/enter_guest_number.h"
#include "ui/shared_widgets/signature_pad.h"

namespace {

using tablet::TabletOrderSettingsPage;

class StoreRoadTablet : public StoreRoadScreens {
 protected:
  bool homeReady() const {
    auto* home = page<tablet::TabletOrderHomePage>();
    return home && home->isReady();
  }
  TabletOrderSettingsPage* settings() const { return page<TabletOrderSettingsPage>(); }
  template <class T = QWidget>
  T* inTab(const QString& name) const {
    return settings() && settings()->content() ? settings()->content()->findChild<T*>(name) : nullptr;
  }
  void tapInTab(const QString& name) {
    QWidget* w = nullptr;
    ASSERT_TRUE(waitFor([&] { return (w = inTab(name)) != nullptr; })) << name.toStdString();
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle(50);
  }
  // Types an address as a person does and waits until the field has checked it.
  void typeAddress(const QString& name, const QString& text) {
    auto* field = inTab<QLineEdit>(name);
    ASSERT_NE(field, nullptr) << name.toStdString();
    ASSERT_NO_FATAL_FAILURE(typeInto(field, text));
    auto* box = inTab<AddressField>(name + QStringLiteral("Box"));
    if (box) {
      ASSERT_TRUE(waitFor([&] { return !box->isResting(); })) << name.toStdString();
    }
  }
  // The add button of an item on the menu, in whatever category of the first menu holds it.
  tablet::MenuPageAddItemButton* addButton(qint64 item, qint64 category) {
    const QString name = QStringLiteral("MenuPageAddItemButton_%1").arg(item);
    tablet::MenuPageAddItemButton* add = shown<tablet::MenuPageAddItemButton>(name);
    if (!add) {
      tapShown(QStringLiteral("MenuPageCategory_1_%1").arg(category));
      waitFor([&] { return (add = shown<tablet::MenuPageAddItemButton>(name)) != nullptr; });
    }
    return add;
  }
  void tapAdd(qint64 item, qint64 category) {
    tablet::MenuPageAddItemButton* add = addButton(item, category);
    ASSERT_NE(add, nullptr) << "item " << item;
    QWidget* button = add->findChild<QWidget*>("MenuPageAddItemButtonAdd");
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
  }
  // Next on the wizard's page, once it shows (the last Next closes the wizard a moment later).
  void nextPage() {
    if (waitFor([&] { return shownEnabled("OptionsPageFooterNext") != nullptr || top() != "TabletOrderOptionsRoute"; }) &&
        top() == "TabletOrderOptionsRoute" && shownEnabled("OptionsPageFooterNext"))
      tapShown("OptionsPageFooterNext");
    settle(400);
  }
  // Next on the wizard until it closes (the last page's Next is its Add to Cart).
  void walkWizardToTheEnd() {
    for (int pages = 0; pages < 8 && top() == "TabletOrderOptionsRoute"; ++pages) nextPage();
  }
  // A button of the cart's row of that line.
  void tapInRow(const QString& lineId, const QString& name) {
    StoreRoadScreens::tapInRow(QStringLiteral("ViewOrderPageCartItem_") + lineId, name);
  }
  void startParty(int guests) {
    ASSERT_TRUE(waitFor([&] { return homeReady() && shownEnabled("TabletOrderHomePageStart"); }, 15000));
    tapShown("TabletOrderHomePageStart");
    EnterGuestNumber* pad = nullptr;
    ASSERT_TRUE(waitFor([&] { return (pad = shown<EnterGuestNumber>("EnterGuestNumber")) != nullptr; }, 10000))
        << top().toStdString() << " " << failedAlert().toStdString();
    tapShown(QStringLiteral("PinpadNumber-%1").arg(guests));
    tapShown("EnterGuestNumberConfirm");
    ASSERT_TRUE(atPage("TabletOrderMenuRoute")) << top().toStdString() << " " << failedAlert().toStdString();
  }
};

TEST_F(StoreRoadTablet, AStaffTabletAtItsTableTakesTheOrderSendsItAndTakesTheCardFromTheProgramsStart) {
  ASSERT_NO_FATAL_FAILURE(startRoad(QStringLiteral("tablet_order"), QStringLiteral("tab-1"), {2048, 1536}));
  ASSERT_TRUE(atPage("TabletOrderHomeRoute", 15000)) << top().toStdString() << "\n" << serverLog();
  ASSERT_TRUE(waitFor([&] { return homeReady(); }, 15000));
  shot("tablet_home");

  // The engineer's set-up: the gear, the settings code, then a staff tablet locked to T5 that
  // takes cards.
  tapShown("TabletOrderHomePageSetting");
  ASSERT_TRUE(atPage("PasscodeRoute"));
  for (const QChar d : SettingsAccessCode::kDefaultCode) tapShown(QStringLiteral("PasscodePageButton-") + d);
  tapShown("PasscodePageButton-enter");
  ASSERT_TRUE(atPage("TabletOrderSettingsRoute")) << top().toStdString();
  settle(100);
  ASSERT_NO_FATAL_FAILURE(tapInTab("TabletSettingMode_staffOrder"));
  ASSERT_NO_FATAL_FAILURE(pick(inTab<QComboBox>("TabletSettingStaff"), "Sam"));
  ASSERT_NO_FATAL_FAILURE(tapInTab("TabletSettingLockTable"));
  ASSERT_NO_FATAL_FAILURE(tapInTab("TabletSettingTablePen"));
  ASSERT_TRUE(atPage("TablesThumbnailRoute"));
  tablet::TablesThumbnailPageTable* t5 = nullptr;
  ASSERT_TRUE(waitFor([&] { return (t5 = shown<tablet::TablesThumbnailPageTable>("TablesThumbnailPageTable_T5")) != nullptr; }))
      << serverLog();
  shot("tablet_settings_tables");
  QTest::mouseClick(t5, Qt::LeftButton, {}, t5->rect().center());
  ASSERT_TRUE(atPage("TabletOrderSettingsRoute"));
  settle(100);
  auto* toggle = inTab<QWidget>("TabletSettingAcceptCreditCard");
  ASSERT_NE(toggle, nullptr);
  ASSERT_NO_FATAL_FAILURE(tapInTab("TabletSettingAcceptCreditCard"));
  auto* mode = qobject_cast<tablet::SettingsPageMode*>(settings()->content());
  ASSERT_NE(mode, nullptr);
  if (!mode->workingCopy().acceptCreditCardPayment) {
    ASSERT_NO_FATAL_FAILURE(tapInTab("TabletSettingAcceptCreditCard"));
  }
  ASSERT_TRUE(mode->workingCopy().acceptCreditCardPayment);
  shot("tablet_settings_mode");
  ASSERT_NO_FATAL_FAILURE(tapInTab("TabletSettingModeSave"));
  ASSERT_TRUE(waitFor([&] { return !mode->saveAction()->isRunning(); }, 8000));
  ASSERT_TRUE(waitFor([&] { return !settings()->hasUnsaved(); }));

  // The receipt printer (the store's front counter printer, at its address) and the card
  // terminal on the Device tab.
  tapShown("TabletSettingsTabDevice");
  settle(100);
  auto* device = qobject_cast<tablet::SettingsPageDevice*>(settings()->content());
  ASSERT_NE(device, nullptr);
  ASSERT_NO_FATAL_FAILURE(pick(inTab<QComboBox>("TabletSettingSalesPrinter"), "Front Counter Receipt"));
  ASSERT_NO_FATAL_FAILURE(typeAddress("TabletSettingSalesPrinterIp", QString::fromLatin1(store_road::StorePrinters::kReceipt)));
  ASSERT_NO_FATAL_FAILURE(pick(inTab<QComboBox>("TabletSettingTerminalType"), "Pax"));
  ASSERT_NO_FATAL_FAILURE(typeAddress("TabletSettingTerminalIp", road->card->host()));
  shot("tablet_settings_device");
  ASSERT_NO_FATAL_FAILURE(tapInTab("TabletSettingDeviceSave"));
  ASSERT_TRUE(waitFor([&] { return !device->saveAction()->isRunning(); }, 8000));
  ASSERT_TRUE(waitFor([&] { return !settings()->hasUnsaved(); })) << failedAlert().toStdString();
  tapShown("LandscapeModeSimpleHeaderBack");
  ASSERT_TRUE(atPage("TabletOrderHomeRoute", 10000)) << top().toStdString();

  // A new party of two at T5: the store opens the table's order.
  ASSERT_NO_FATAL_FAILURE(startParty(2));
  const Order::Ptr current = OrderService::read()->state();
  ASSERT_NE(current, nullptr);
  const QString orderId = current->id;
  {
    const std::optional<Json> kept = road->storeOrder(orderId);
    ASSERT_TRUE(kept.has_value()) << "the order is the store's";
    EXPECT_EQ(kept->value("tableName", ""), "T5");
    EXPECT_EQ(kept->value("numOfGuest", 0), 2);
  }
  shot("tablet_menu");

  // Hot & Sour Soup, Small, Hot.
  ASSERT_NO_FATAL_FAILURE(tapAdd(1011, 102));
  ASSERT_TRUE(atPage("TabletOrderOptionsRoute")) << top().toStdString();
  auto* wizard = page<tablet::TabletOrderOptionsPage>();
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(waitFor([&] { return wizard->isReady() && shownEnabled("OptionsPageVariant_3001"); }));
  tapShown("OptionsPageVariant_3001");
  settle(300);
  tapShown("OptionsPageFooterNext");
  settle(400);
  tapShown("OptionsPageModifier_2004");
  settle(300);
  shot("tablet_options_soup");
  ASSERT_NO_FATAL_FAILURE(walkWizardToTheEnd());
  ASSERT_TRUE(atPage("TabletOrderMenuRoute")) << top().toStdString() << " " << failedAlert().toStdString();
  {
    const Json soup = lineAtStore(orderId, 1011);
    ASSERT_TRUE(soup.is_object()) << serverLog();
    EXPECT_EQ(soup.value("variantID", Json()), 3001) << soup.dump();
    bool hot = false;
    for (const Json& m : soup.value("modifierList", Json::array())) hot = hot || m.value("modifierItemID", qint64(0)) == 2004;
    EXPECT_TRUE(hot) << soup.dump();
  }

  // Pork Potstickers, pan-fried, with black vinegar.
  ASSERT_NO_FATAL_FAILURE(tapAdd(1002, 101));
  ASSERT_TRUE(atPage("TabletOrderOptionsRoute")) << top().toStdString();
  wizard = page<tablet::TabletOrderOptionsPage>();
  ASSERT_TRUE(waitFor([&] { return wizard && wizard->isReady() && shownEnabled("OptionsPageModifier_2052"); }));
  tapShown("OptionsPageModifier_2052");
  settle(300);
  tapShown("OptionsPageFooterNext");
  settle(400);
  tapShown(shownEnabled("OptionsPageModifier_2062") ? QStringLiteral("OptionsPageModifier_2062") : QStringLiteral("OptionsPageModifierPlus_2062"));
  settle(300);
  ASSERT_NO_FATAL_FAILURE(walkWizardToTheEnd());
  ASSERT_TRUE(atPage("TabletOrderMenuRoute")) << top().toStdString() << " " << failedAlert().toStdString();
  ASSERT_TRUE(lineAtStore(orderId, 1002).is_object()) << serverLog();

  // The Lunch Combo: the wizard's sections with their defaults, and a pot of jasmine tea.
  ASSERT_NO_FATAL_FAILURE(tapAdd(1111, 110));
  ASSERT_TRUE(atPage("TabletOrderOptionsRoute")) << top().toStdString();
  wizard = page<tablet::TabletOrderOptionsPage>();
  ASSERT_TRUE(waitFor([&] { return wizard && wizard->isReady(); }));
  for (int pages = 0; pages < 8 && top() == "TabletOrderOptionsRoute"; ++pages) {
    if (shownEnabled("OptionsPageCombo_1091")) {
      tapShown("OptionsPageCombo_1091");
      settle(300);
      shot("tablet_options_combo");
    }
    nextPage();
  }
  ASSERT_TRUE(atPage("TabletOrderMenuRoute")) << top().toStdString() << " " << failedAlert().toStdString();
  {
    const Json combo = lineAtStore(orderId, 1111);
    ASSERT_TRUE(combo.is_object()) << serverLog();
    bool tea = false;
    for (const Json& c : combo.value("comboDetailsList", Json::array())) tea = tea || c.value("menuItemID", qint64(0)) == 1091;
    EXPECT_TRUE(tea) << combo.dump();
    EXPECT_GE(combo.value("comboDetailsList", Json::array()).size(), 3u) << combo.dump();
  }

  // Two plain items: a draft lager (two of them, set in the cart) and edamame (taken off there).
  ASSERT_NO_FATAL_FAILURE(tapAdd(1101, 109));
  ASSERT_TRUE(waitFor([&] { return lineAtStore(orderId, 1101).is_object(); })) << serverLog();
  ASSERT_NO_FATAL_FAILURE(tapAdd(1006, 101));
  ASSERT_TRUE(waitFor([&] { return lineAtStore(orderId, 1006).is_object(); })) << serverLog();
  tapShown("HeaderShoppingCartButton");
  ASSERT_TRUE(atPage("TabletOrderViewOrderRoute")) << top().toStdString();
  const QString lager = QString::fromStdString(lineAtStore(orderId, 1101).value("id", std::string()));
  const QString edamame = QString::fromStdString(lineAtStore(orderId, 1006).value("id", std::string()));
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("ViewOrderPageCartItem_" + lager) != nullptr; }));
  shot("tablet_cart");
  ASSERT_NO_FATAL_FAILURE(tapInRow(lager, "ViewOrderPageCartItemPlus"));
  ASSERT_TRUE(waitFor([&] { return lineAtStore(orderId, 1101).value("quantity", qint64(0)) == 2; })) << serverLog();
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("ViewOrderPageCartItem_" + edamame) != nullptr; }));
  ASSERT_NO_FATAL_FAILURE(tapInRow(edamame, "ViewOrderPageCartItemDelete"));
  tapShown("ViewOrderPageDeleteDialogDelete");
  ASSERT_TRUE(waitFor([&] { return !lineAtStore(orderId, 1006).is_object(); })) << "the line is gone at the store\n" << serverLog();

  // The send: the store prints the kitchen's and the bar's tickets.
  auto* cart = page<tablet::TabletOrderViewOrderPage>();
  ASSERT_NE(cart, nullptr);
  ASSERT_TRUE(waitFor([&] {
    auto* action = shown<QPushButton>("ViewOrderPageAction");
    return action && action->isEnabled() && !cart->sendAction()->isRunning();
  }));
  tapShown("ViewOrderPageAction");
  ASSERT_TRUE(waitFor([&] {
    const std::optional<Json> o = road->storeOrder(orderId);
    if (!o) return false;
    for (const Json& seat : (*o)["seatList"])
      for (const Json& line : seat["detailsList"])
        if (line.value("sendStatus", "") != "sent") return false;
    return true;
  }, 10000)) << "every line is sent\n" << serverLog();
  ASSERT_TRUE(waitFor([&] { return road->printers->kitchen.closedCount() > 0 && road->printers->bar.closedCount() > 0; }, 15000))
      << "kitchen " << tickets(road->printers->kitchen) << ", bar " << tickets(road->printers->bar) << "\n" << serverLog();
  const QString kitchenText = store_road::textAt(road->printers->kitchen);
  for (const char* name : {"Hot & Sour Soup", "Pork Potstickers", "Lunch Combo"})
    EXPECT_TRUE(kitchenText.contains(QString::fromLatin1(name))) << name << "\n" << kitchenText.toStdString();
  const QString barText = store_road::textAt(road->printers->bar);
  EXPECT_TRUE(barText.contains("Draft Lager")) << barText.toStdString();
  expectApart(road->printers->bar, "Draft Lager", "Hot & Sour Soup");
  expectApart(road->printers->kitchen, "Pork Potstickers", "Draft Lager");
  EXPECT_TRUE(failedAlert().isEmpty()) << failedAlert().toStdString();

  // Check-out: the card, a suggested tip, the charge at the terminal, the signature.
  ASSERT_TRUE(waitFor([&] {
    auto* action = shown<QPushButton>("ViewOrderPageAction");
    return action && !cart->sendAction()->isRunning() && action->text() == i18n("kiosk.viewOrder.checkOut");
  }, 10000));
  const double due = road->storeOrder(orderId)->value("totalAmount", 0.0);
  ASSERT_GT(due, 0.0);
  tapShown("ViewOrderPageAction");
  ASSERT_TRUE(waitFor([&] { return top() == "TabletOrderPaymentRoute" || top() == "TabletOrderCreditCardRoute"; }))
      << top().toStdString();
  if (top() == "TabletOrderPaymentRoute") {
    ASSERT_TRUE(waitFor([&] { return shownEnabled("TabletOrderPaymentPageCard") != nullptr; }));
    shot("tablet_payment");
    tapShown("TabletOrderPaymentPageCard");
    ASSERT_TRUE(atPage("TabletOrderCreditCardRoute")) << top().toStdString();
  }
  ASSERT_TRUE(waitFor([&] { return shownEnabled("CreditCardPageContentTipSelection_0") != nullptr; }));
  tapShown("CreditCardPageContentTipSelection_0");
  settle(300);
  shot("tablet_card");
  tapShown("CreditCardPageFooterPay");
  ASSERT_TRUE(waitFor([&] { return top() == "TabletOrderSignatureRoute" || top() == "TabletOrderReceiptRoute"; }, 20000))
      << top().toStdString() << " " << failedAlert().toStdString();
  ASSERT_TRUE(road->card->waitForSales(1)) << road->card->output().join('\n').toStdString();
  ASSERT_EQ(road->card->sales().size(), 1) << "the card is charged once";
  ASSERT_TRUE(road->card->sales().first().approved);
  const qint64 chargedCents = road->card->sales().first().amountCents;
  const qint64 tipCents = road->card->sales().first().tipCents;
  EXPECT_GT(tipCents, 0) << "the tip goes to the terminal with the sale";
  EXPECT_EQ(chargedCents, qRound64(due * 100)) << "the sale is what the order comes to";
  if (top() == "TabletOrderSignatureRoute") {
    auto* signature = page<tablet::TabletOrderSignaturePage>();
    ASSERT_NE(signature, nullptr);
    SignaturePad* pad = signature->pad();
    const int y = pad->height() / 2;
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, y));
    for (int x = 50; x < pad->width() - 40; x += 40) QTest::mouseMove(pad, QPoint(x, y + (x / 40 % 2 ? 30 : -30)));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() - 40, y));
    tapShown("SignaturePageDone");
  }
  ASSERT_TRUE(atPage("TabletOrderReceiptRoute", 20000)) << top().toStdString() << " " << failedAlert().toStdString();

  // At the store: the card payment recorded and the order paid.
  ASSERT_TRUE(waitFor([&] {
    const std::optional<Json> o = road->storeOrder(orderId);
    return o && o->value("orderStatus", std::string()) == "paid";
  }, 15000)) << serverLog();
  EXPECT_FALSE(road->storeOrder(orderId)->value("paymentList", Json::array()).empty());
  EXPECT_EQ(qRound64(road->storeOrder(orderId)->value("totalAmount", 0.0) * 100), chargedCents + tipCents)
      << "the tip is in the order's total";

  // The receipt at the receipt printer, with the tip in its total.
  ASSERT_TRUE(waitFor([&] { return shownEnabled("ReceiptPagePrint") != nullptr; }));
  shot("tablet_receipt");
  tapShown("ReceiptPagePrint");
  ASSERT_TRUE(atPage("TabletOrderOrderCompleteRoute")) << top().toStdString();
  shot("tablet_order_complete");
  // The receipt is the one whose total is what the card paid, sale and tip.
  const QString paidText = money(chargedCents + tipCents);
  QString receiptText;
  ASSERT_TRUE(waitFor([&] {
    for (const QString& ticket : ticketTexts(road->printers->receipt))
      if (ticket.contains(paidText)) receiptText = ticket;
    return !receiptText.isEmpty();
  }, 15000)) << "the receipt with the tip in its total (" << paidText.toStdString() << ") is printed:\n"
             << store_road::textAt(road->printers->receipt).toStdString();
  for (const char* name : {"Hot & Sour Soup", "Pork Potstickers", "Lunch Combo", "Draft Lager"})
    EXPECT_TRUE(receiptText.contains(QString::fromLatin1(name))) << name << "\n" << receiptText.toStdString();

  // Home again, the order let go; the table takes the next party with a new order.
  ASSERT_TRUE(atPage("TabletOrderHomeRoute", 15000)) << top().toStdString();
  EXPECT_TRUE(waitFor([&] { return road->local->server->orders().lockedOrder("tab-1").isEmpty(); })) << "the order is let go";
  ASSERT_NO_FATAL_FAILURE(startParty(3));
  ASSERT_NE(OrderService::read()->state(), nullptr);
  EXPECT_NE(OrderService::read()->state()->id, orderId) << "a new party's order";
  EXPECT_EQ(road->card->sales().size(), 1) << "never charged again";
}

}  // namespace
