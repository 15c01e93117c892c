// The branded cart panel: its texts and requests as tables, and by taps over the branded tablet
// against the fake store server: the lines' controls, the note, the edit through the options
// popup, the kitchen send straight and behind a staff passcode (one send and one ticket for two
// presses), a refused send shown as refused, and a whole visit from sign-in to the kitchen.
#include "ui/front_ends/tablet/sorvel_pages/cart_panel/vq_cart_panel.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_page.h"

#include "ui/front_ends/tablet/sorvel_pages/vq_order_test_base.h"

#include <QLineEdit>

#include "local_storage/item_name_util.h"

#include "ui/front_ends/tablet/sorvel_pages/cart_panel/vq_cart_rules.h"
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "utils/math_utils.h"

namespace {

using namespace tablet::VQCartRules;
using tablet::VQCartPanel;

// --- the rules, without widgets ---

TEST(VQCartRules, SubLinesShowAmountsAndCountsOnlyWhereTheyTellSomething) {
  // The expected texts use the name from the same lookup as the code under test, so the rows check
  // only the amount and the count. The total is printed as it stands and is not multiplied:
  // quantity 2 with total 1.5 gives "($1.50) x2". A total of 0 drops the amount and a quantity of
  // 1 drops the count.
  const QString name = ItemNameUtil::getModifierName(2021, 1);
  const struct {
    qint64 quantity;
    double total;
    QString text;
  } modifiers[] = {
      {2, 1.5, name + " ($1.50) x2"},
      {1, 0.0, name},
      {1, 3.0, name + " ($3.00)"},
      {3, 0.0, name + " x3"},
  };
  for (const auto& row : modifiers) {
    OrderModifierDetail m;
    m.modifierItemID = 2021;
    m.quantity = row.quantity;
    m.totalAmount = row.total;
    EXPECT_EQ(modifierText(m, 1), row.text);
  }
  OrderComboDetail combo;
  combo.menuItemID = 1001;
  combo.quantity = 1;
  EXPECT_EQ(comboText(combo, 1), ItemNameUtil::getItemName(1001, 1)) << "a combo line of one shows no count";
  combo.quantity = 2;
  EXPECT_EQ(comboText(combo, 1), ItemNameUtil::getItemName(1001, 1) + " x2");
  // The minus sign stands before the currency sign and two decimals are kept, so 0.1 reads
  // "-$0.10".
  const struct {
    double amount;
    const char* text;
  } cuts[] = {{2.5, "Happy hour: -$2.50"}, {3.0, "Happy hour: -$3.00"}, {0.1, "Happy hour: -$0.10"}, {12.25, "Happy hour: -$12.25"}};
  for (const auto& row : cuts) EXPECT_EQ(cutText("Happy hour", row.amount), row.text) << "money, never a plain number";
}

TEST(VQCartRules, TotalsListTheCutsBetweenTaxAndTotal) {
  // The amounts agree once all the cuts below are in: 20.00 + 1.60 - 1.50 - 2.50 - 0.50 = 17.10.
  // The first check expects the same total without any cuts, which shows that the rows print the
  // order's own total and do not add it up.
  Order order;
  order.preDiscountSubtotalAmount = 20.0;
  order.totalTaxAmount = 1.6;
  order.totalAmount = 17.1;
  // Flattens each row to "label=value", with "!" after a row flagged as the total, so one list
  // comparison covers texts, order and flag.
  const auto labels = [](const Order& o) {
    QStringList out;
    for (const TotalRow& row : totalRows(o)) out << row.label + "=" + row.value + (row.total ? "!" : "");
    return out;
  };
  const QString subtotal = tablet::say("tabletOrder.menuPage.cart.subtotal", "Subtotal"),
                tax = tablet::say("tabletOrder.menuPage.cart.tax", "Tax"), total = tablet::say("tabletOrder.menuPage.cart.total", "Total");
  EXPECT_EQ(labels(order), (QStringList{subtotal + "=$20.00", tax + "=$1.60", total + "=$17.10!"})) << "no item discount row at 0";
  // With all three kinds present the order of rows is fixed: item discount, then order discounts,
  // then promotions.
  order.itemDiscountAmount = 1.5;
  OrderDiscount discount;
  discount.name = "Happy hour";
  discount.amount = 2.5;
  order.discountList << discount;
  OrderPromotionDetail promotion;
  promotion.name = "Spring";
  promotion.amount = 0.5;
  order.promotionList << promotion;
  EXPECT_EQ(labels(order), (QStringList{subtotal + "=$20.00", tax + "=$1.60", tablet::say("itemDiscount", "Item Discount") + "=-$1.50",
                                        "Happy hour=-$2.50", "Spring=-$0.50", total + "=$17.10!"}));
}

TEST(VQCartRules, EachChangeSetsOnlyItsOwnFields) {
  OrderDetail line;
  line.id = "l-1";
  line.quantity = 3;
  // Names the fields a request really sets: a null value counts as not set, while an empty string
  // counts as set. Sorting keeps the comparison independent of the order of the keys.
  const auto set = [](const UpdateDetailRequest& r) {
    QStringList keys;
    const Json json = r.toJson();
    for (const auto& [key, value] : json.items())
      if (!value.is_null()) keys << QString::fromStdString(key);
    keys.sort();
    return keys;
  };
  EXPECT_EQ(set(quantityRequest(line, 4)), (QStringList{"itemID", "itemType", "quantity"}));
  EXPECT_EQ(quantityRequest(line, 4).quantity, 4);
  EXPECT_EQ(set(removeRequest(line)), (QStringList{"deletedBy", "itemID", "itemType"}));
  EXPECT_EQ(removeRequest(line).deletedBy, "Self order");
  EXPECT_EQ(set(noteRequest(line, "")), (QStringList{"itemID", "itemType", "note"})) << "an empty note is sent too";
  EXPECT_EQ(quantityRequest(line, 4).itemType, "detail");
}

// --- by taps over the branded tablet ---

class VqCartPanelTest : public VqOrderTest {
 protected:
  // The order's lines: Beef Noodle Soup ×1 with two add-ons, a note and a discount; Spring Rolls
  // ×3; Edamame ×1 already sent.
  static Json lines() {
    // The subtotal and the quantities feed later checks: the unsent lines l-1 and l-2 make a cart
    // count of 1 + 3 = 4, and l-3 is left out because it is sent.
    Json soup = line("l-1", 1021, 1, "new", 15.95);
    soup["variantID"] = 3002;  // the large bowl, as the store keeps a sized item's line
    soup["note"] = "no onions";
    // Modifier 2021 has quantity 2 and a line total of 6.0, so its text in the cart is "($6.00)
    // x2". The other two cost nothing and show their names alone.
    soup["modifierList"] = Json::array({{{"modifierItemID", 2011}, {"modifierGroupID", 202}, {"quantity", 1}, {"totalAmount", 0.0}},
                                        {{"modifierItemID", 2002}, {"modifierGroupID", 201}, {"quantity", 1}, {"totalAmount", 0.0}},
                                        {{"modifierItemID", 2021}, {"modifierGroupID", 203}, {"quantity", 2}, {"totalAmount", 6.0}}});
    soup["discountList"] = Json::array({{{"name", "Happy hour"}, {"amount", 2.5}}});
    return Json::array({soup, line("l-2", 1044, 3, "new", 6.95), line("l-3", 1006, 1, "sent", 5.0)});
  }
  // Puts the order and the settings in place before the panel opens, then returns it when its
  // slide has ended. The result can be null when the menu page has no panel, so a test that reads
  // through it should check it first.
  VQCartPanel* openPanel(bool directSend, bool allowNote = true) {
    holdOrder(lines());
    TabletOrderSetting s = setting();
    s.directSendKitchen = directSend;
    s.allowNote = allowNote;
    setSetting(s);
    host = nav()->topPage()->widget();
    // Over the branded menu the page's own panel (one panel on screen); elsewhere one of its own.
    if (auto* page = qobject_cast<tablet::VQTabletOrderMenuPage*>(host)) {
      panel = page->findChild<VQCartPanel*>();
      EXPECT_NE(panel, nullptr);
      // EXPECT_NE records the failure but carries on, and the ASSERT macros cannot be used in a
      // function that returns a value, so the early return is what keeps null from being used.
      if (!panel) return nullptr;
      page->setCartOpen(true);
    } else {
      panel = new VQCartPanel(host);
      panel->show();
      panel->setCartOpen(true);
    }
    // It slides in from the right edge within 300 ms.
    EXPECT_TRUE(waitFor([&] { return panel->geometry().right() == host->width() - 1; }, 2000));
    // The slide has ended when QRect::right(), which is x + width - 1, meets the host's last pixel
    // column. The short pause after it lets remaining events run before a tap.
    settle();
    return panel;
  }
  // The condition is never true, so this waits out the full time. It serves to let late events
  // arrive, above all before a check that something did not happen.
  static void settle(int ms = 80) { waitFor([] { return false; }, ms); }
  // Null when the row is missing or not shown, which is how the tests tell that a line has left
  // the current tab.
  QWidget* lineRow(const char* id) const { return visible(QStringLiteral("VQTabletOrderMenuPageCartDetail-") + id); }
  // Searches inside one row because the control names are the same in every row. It returns false
  // for a missing or hidden control, so the caller decides whether that fails the test.
  bool tapIn(const char* id, const char* control) {
    QWidget* row = lineRow(id);
    if (!row) return false;
    QWidget* target = row->findChild<QWidget*>(QString::fromLatin1(control));
    if (!target || !target->isVisible()) return false;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    return true;
  }
  // A missing row also gives false. To prove that a control is gone from a line still shown, check
  // lineRow as well, as the notes-off test does.
  bool has(const char* id, const char* control) const {
    QWidget* row = lineRow(id);
    QWidget* target = row ? row->findChild<QWidget*>(QString::fromLatin1(control)) : nullptr;
    return target && target->isVisible();
  }
  // Collects the texts under a line by object name: the modifier and discount lines, which share a
  // prefix, and the note line. An absent row gives an empty list.
  QStringList subitems(const char* id) const {
    QStringList out;
    if (QWidget* row = lineRow(id))
      for (QLabel* label : row->findChildren<QLabel*>())
        if (label->objectName().startsWith("VQCartDetailSubitem") || label->objectName() == "VQCartDetailNoteLine")
          out << label->text();
    return out;
  }
  // Gives -1 when no dot is shown, which keeps an empty cart apart from a dot that carries a
  // number.
  qint64 countDot() const {
    QWidget* dot = visible("VQTabletOrderMenuPageCartDetailsCount");
    return dot ? dot->property("count").toLongLong() : -1;
  }
  int sends() const { return int(server->requests("POST", "/v2/details/send/new").size()); }

  // The host and panel belong to the window's widget tree, so these guarded pointers become null
  // when it is destroyed.
  QPointer<QWidget> host;
  QPointer<VQCartPanel> panel;
};

// The steps build on each other: l-2 grows to 4, l-1 is removed, and the order tab stays open
// until the last step. Moving a step changes the counts and rows that the later ones expect.
TEST_F(VqCartPanelTest, TheCartListsTheUnsentLinesAndEachControlSendsItsOwnChange) {
  openPanel(true);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(textOf("VQTabletOrderMenuPageCartDetailsOrderNum"), i18n("tabletOrder.menuPage.cart.orderNumPrefix") + "42");
  EXPECT_NE(lineRow("l-1"), nullptr);
  EXPECT_NE(lineRow("l-2"), nullptr);
  EXPECT_EQ(lineRow("l-3"), nullptr) << "a sent line is on the order tab";
  EXPECT_EQ(countDot(), 4) << "quantities, not lines";
  const QStringList soup = subitems("l-1");
  EXPECT_TRUE(soup.contains(ItemNameUtil::getModifierName(2021, 1) + " ($6.00) x2")) << soup.join(" | ").toStdString();
  EXPECT_TRUE(soup.contains("Happy hour: -$2.50")) << soup.join(" | ").toStdString();
  EXPECT_TRUE(soup.contains(i18n("note") + ": no onions"));
  EXPECT_TRUE(has("l-1", "VQCartDetailEdit")) << "several prices in its menu";
  EXPECT_TRUE(has("l-1", "VQCartDetailNote"));
  EXPECT_EQ(textOf("VQCartAction"), i18n("tabletOrder.menuPage.cart.send"));
  EXPECT_EQ(textOf("VQCartTotal"), MathUtils::currencyFormat(TakingOrder::read()->state()->totalAmount));
  screenshot(window.get(), "vq_cart_panel_cart");

  // Plus: one request of the next quantity; a second tap while it runs asks nothing more.
  ASSERT_TRUE(tapIn("l-2", "VQCartDetailPlus"));
  // The result is ignored on purpose, since the control may refuse the tap while the first request
  // runs. What counts is the number of requests checked below.
  tapIn("l-2", "VQCartDetailPlus");
  // One of l-1 and four of l-2 make 5. The pause that follows gives a second request time to show
  // up before they are counted.
  ASSERT_TRUE(waitFor([&] { return countDot() == 5; }, 8000));
  settle(200);
  const QList<FakeRequest> quantities = server->requests("PATCH", "/v2/order/update/quantities");
  ASSERT_EQ(quantities.size(), 1);
  EXPECT_EQ(quantities[0].json()[0]["itemID"], "l-2");
  // The request carries the new quantity itself, 3 + 1 = 4, not the difference.
  EXPECT_EQ(quantities[0].json()[0]["quantity"], 4);
  EXPECT_EQ(quantities[0].json()[0]["itemType"], "detail");

  // Minus on a line of one removes it without asking: never a quantity of 0.
  ASSERT_TRUE(tapIn("l-1", "VQCartDetailMinus"));
  ASSERT_TRUE(waitFor([&] { return lineRow("l-1") == nullptr; }, 8000));
  const QList<FakeRequest> deletes = server->requests("DELETE", "/v2/order/delete/items");
  ASSERT_EQ(deletes.size(), 1);
  EXPECT_EQ(deletes[0].json()[0]["itemID"], "l-1");
  EXPECT_EQ(deletes[0].json()[0]["deletedBy"], "Self order");
  // The one request still counted is the one from the plus tap above.
  EXPECT_EQ(server->requests("PATCH", "/v2/order/update/quantities").size(), 1) << "no quantity 0 went out";
  EXPECT_FALSE(has("l-2", "VQCartDetailEdit")) << "one price, no groups, no sections";

  // The order tab: the sent line, its quantity alone, no actions, and the check-out request.
  ASSERT_TRUE(tapVisible("VQTabletOrderMenuPageCartTab-order"));
  ASSERT_TRUE(waitFor([&] { return lineRow("l-3") != nullptr; }));
  // These absences mean something only because the wait above has already found the row.
  EXPECT_FALSE(has("l-3", "VQCartDetailPlus"));
  EXPECT_FALSE(has("l-3", "VQCartDetailMinus"));
  EXPECT_FALSE(has("l-3", "VQCartDetailRemove"));
  EXPECT_TRUE(has("l-3", "VQCartDetailQuantity"));
  EXPECT_EQ(textOf("VQCartAction"), i18n("tabletOrder.menuPage.cart.checkout"));
  screenshot(window.get(), "vq_cart_panel_order");
  ASSERT_TRUE(tapVisible("VQCartAction"));
  EXPECT_TRUE(waitFor([&] { return topName() == "CallServiceCheckOutDialog"; }));
  // Closes the dialog so that the taps of the next step reach the panel again.
  nav()->pop();

  // The promotion link opens the promotion-code dialog; a code on the order is shown instead.
  EXPECT_EQ(textOf("VQCartPromo"), i18n("tabletOrder.menuPage.cart.applyPromo"));
  ASSERT_TRUE(tapVisible("VQCartPromo"));
  EXPECT_TRUE(waitFor([&] { return topName() == "ViewOrderPagePromoCodeDialog"; }));
  nav()->pop();
  // Works on a copy, so the order object in force is not changed in place and the panel gets the
  // code through updateState.
  Order::Ptr coded = std::make_shared<Order>(*TakingOrder::read()->state());
  coded->promotionCode = "SPRING";
  TakingOrder::read()->updateState(coded);
  ASSERT_TRUE(waitFor([&] { return textOf("VQCartPromo") == "Promo Code:\nSPRING"; }));

  // An item added anywhere brings the cart tab back and lowers the flag.
  AppWideProviders::holder<IsMenuItemAdded>(AppWideProviders::isMenuItemAdded)->setIsMenuItemAdded();
  // The panel has stayed on the order tab since the step above, so seeing "cart" here proves that
  // the flag caused the change.
  ASSERT_TRUE(waitFor([&] { return panel->tab() == "cart"; }));
  // The flag has to be lowered again so that the next added item can raise it anew.
  EXPECT_FALSE(AppWideProviders::holder<IsMenuItemAdded>(AppWideProviders::isMenuItemAdded)->state());
}

TEST_F(VqCartPanelTest, ADirectSendGoesOnceForTwoPressesPrintsOneTicketAndClosesThePanel) {
  FakePrinter packer;
  usePackingPrinter(packer);
  openPanel(true);
  ASSERT_TRUE(tapVisible("VQCartAction"));
  // The second press may find the action busy or hidden, so its result is not checked; the single
  // send and ticket below are the proof.
  tapVisible("VQCartAction");
  // The request reaches the server before its answer has been handled, so the wait also asks that
  // the action has finished.
  ASSERT_TRUE(waitFor([&] { return sends() == 1 && !panel->sendAction()->isRunning(); }, 8000));
  ASSERT_TRUE(waitFor([&] { return tickets(packer) > 0; }, 8000));
  // Leaves time for a second send or ticket, which an immediate count would miss.
  settle(300);
  EXPECT_EQ(sends(), 1);
  EXPECT_EQ(tickets(packer), 1) << "one packing ticket for the send";
  EXPECT_EQ(toast(), i18n("kiosk.tableOrderSentTitle"));
  EXPECT_FALSE(panel->isCartOpen());
  EXPECT_EQ(countDot(), -1) << "nothing left in the cart";
}

TEST_F(VqCartPanelTest, ARefusedSendIsShownAsRefusedPrintsNothingAndKeepsTheCart) {
  FakePrinter packer;
  usePackingPrinter(packer);
  openPanel(true);
  // Refuses one send only, with status 400 and a message in the body.
  server->replyOnce("POST", "/v2/details/send/new", FakeReply::json({{"message", "The kitchen is closed"}}, 400));
  ASSERT_TRUE(tapVisible("VQCartAction"));
  ASSERT_TRUE(waitFor([&] { return !failedAlert().isEmpty(); }, 8000)) << "the refusal is shown";
  // Printing or a toast could come after the alert, so the checks that neither happened wait a
  // little.
  settle(300);
  EXPECT_NE(toast(), i18n("kiosk.tableOrderSentTitle")) << "no sent toast after a refusal";
  EXPECT_TRUE(panel->isCartOpen());
  EXPECT_EQ(tickets(packer), 0) << "nothing printed for a send the store refused";
  EXPECT_NE(lineRow("l-2"), nullptr);
  // An action left running would block another try with the cart that was kept.
  EXPECT_FALSE(panel->sendAction()->isRunning());
}

TEST_F(VqCartPanelTest, BehindThePasscodeOnlyAStaffMemberWithTheRightSendsAndTwoEntriesSendOnce) {
  FakePrinter packer;
  usePackingPrinter(packer);
  {  // Jordan may not take orders here
    // Takes the right to take orders from every permission entry of Jordan, as a single entry left
    // in place could still allow the send. The second code in the loop below must then be refused
    // although it belongs to a staff member.
    Json payload = demoPayload();
    for (Json& staff : payload["staffs"])
      if (staff["nickName"] == "Jordan")
        for (Json& permission : staff["permissionsList"]) permission["staffType"]["takeOrder"] = false;
    server->reply("GET", "/api/data", FakeReply::json(payload));
  }
  // With direct sending off, the action has to pass the passcode page first.
  openPanel(false);
  // Two quick presses open one passcode page.
  ASSERT_TRUE(tapVisible("VQCartAction"));
  tapVisible("VQCartAction");
  ASSERT_TRUE(waitFor([&] { return topName() == "PasscodeRoute"; }, 3000));
  settle(700);
  int passcodePages = 0;
  // Counts over the whole stack, because a second passcode page would cover the first and the top
  // name alone would not show it. Each match adds 1.
  for (Route* route : nav()->stack()) passcodePages += route->name() == "PasscodeRoute";
  EXPECT_EQ(passcodePages, 1);
  auto* field = nav()->top()->widget()->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  // Nobody's code and a code without the right: each cleared and said, never sent.
  for (const char* code : {"0000", "4567"}) {
    SCOPED_TRACE(code);
    field->setText(code);
    // Hands the field straight to the panel instead of tapping keys, so that entries can follow
    // each other without any delay.
    panel->onRequestSend(field);
    EXPECT_EQ(toast(), i18n("wrongPasscode"));
    EXPECT_EQ(field->text(), "") << "the field is cleared";
  }
  EXPECT_EQ(sends(), 0);
  // Five refused codes lock the entry: even the right code sends nothing for a minute.
  for (int i = 2; i < SettingsAccessCode::kMaxWrongAttempts; ++i) {
    // The loop starts at 2 because the two codes refused above already count. With a limit of five
    // it adds three more, for i = 2, 3 and 4.
    field->setText("0000");
    panel->onRequestSend(field);
  }
  field->setText("2345");
  panel->onRequestSend(field);
  // The lockout text, rather than the wrong-passcode one, shows that the entry was stopped by the
  // lock and not by the code.
  EXPECT_EQ(toast(), SettingsAccessCode::kLockedOutText);
  settle(300);
  EXPECT_EQ(sends(), 0);
  // The count of refused codes outlives a single entry, so it is cleared here; otherwise the right
  // code below would still be locked out.
  SettingsAccessCode::resetForTesting();
  // The right passcode entered twice in a row: one send, one ticket.
  field->setText("2345");
  panel->onRequestSend(field);
  // Nothing is waited for between the two calls, so the second arrives before the first send can
  // have been answered.
  panel->onRequestSend(field);
  ASSERT_TRUE(waitFor([&] { return topName() != "PasscodeRoute"; }, 8000)) << "the passcode page closes";
  ASSERT_TRUE(waitFor([&] { return tickets(packer) > 0; }, 8000));
  settle(300);
  EXPECT_EQ(sends(), 1);
  EXPECT_EQ(tickets(packer), 1);
  EXPECT_EQ(toast(), i18n("kiosk.tableOrderSentTitle"));
  EXPECT_FALSE(panel->isCartOpen());
}

TEST_F(VqCartPanelTest, TheNoteDialogSendsTheFieldsTextOnceAndTheNoteButtonFollowsTheSetting) {
  openPanel(true);
  ASSERT_TRUE(tapIn("l-2", "VQCartDetailNote"));
  ASSERT_TRUE(waitFor([&] { return topName() == "VQTabletOrderMenuPageCartNote"; }));
  auto* note = window->findChild<tablet::VQTabletOrderMenuPageCartNote*>();
  ASSERT_NE(note, nullptr);
  // l-2 carries no note, so the dialog must start empty and not with the note of l-1.
  EXPECT_EQ(note->field()->text(), "");
  note->field()->setText("extra sauce");
  tap(note, "VQCartNoteConfirm");
  // The second confirm comes straight after the first, and the single request below shows that it
  // adds nothing.
  tap(note, "VQCartNoteConfirm");
  ASSERT_TRUE(waitFor([&] { return topName() != "VQTabletOrderMenuPageCartNote"; }, 8000));
  const QList<FakeRequest> notes = server->requests("PATCH", "/v2/order/update/notes");
  ASSERT_EQ(notes.size(), 1);
  EXPECT_EQ(notes[0].json()[0]["itemID"], "l-2");
  EXPECT_EQ(notes[0].json()[0]["note"], "extra sauce");
  ASSERT_TRUE(waitFor([&] { return subitems("l-2").contains(i18n("note") + ": extra sauce"); }));

  // Notes off: no note button, an existing note still shows.
  TabletOrderSetting s = setting();
  s.allowNote = false;
  setSetting(s);
  // Asks for the row as well as the missing button, since a row being rebuilt would also seem to
  // have no button.
  ASSERT_TRUE(waitFor([&] { return lineRow("l-1") && !has("l-1", "VQCartDetailNote"); }));
  EXPECT_TRUE(subitems("l-1").contains(i18n("note") + ": no onions"));
}

TEST_F(VqCartPanelTest, EditOpensTheLineInThePopupAndReplacesItWithItsUnitsMerged) {
  openPanel(true);
  ASSERT_TRUE(tapIn("l-1", "VQCartDetailEdit"));
  ASSERT_TRUE(waitFor([&] { return topName() == tablet::VQOptionsPopup::kRouteName; }));
  auto* popup = window->findChild<tablet::VQOptionsPopup*>();
  ASSERT_NE(popup, nullptr);
  settle();
  EXPECT_EQ(visible("VQOptionsPopupTag-NewTag"), nullptr) << "the cart passes no tags";
  // The line's two add-on units sit in two slots.
  for (int page = 0; page < 3; ++page) {
    // Three turns lead from page 0 to page 3, the last one, where the same button updates the line
    // instead of turning the page.
    ASSERT_TRUE(tapVisible("VQOptionsPopupFooterNext"));
    settle();
  }
  ASSERT_EQ(popup->currentPage(), 3);
  // The last page's footer is built again on the turn, which a busy machine may deliver late.
  EXPECT_TRUE(waitFor([&] { return textOf("VQOptionsPopupFooterNext") == i18n("tabletOrder.menuPage.update"); }, 15000))
      << textOf("VQOptionsPopupFooterNext").toStdString();
  EXPECT_TRUE(shownChosen("VQOptionsPopupModifierChip-2021"));
  // Slots count from 0, so the two units of 2021 fill slots 0 and 1 and this picks the free third
  // one. The new add-on therefore joins them and replaces neither.
  ASSERT_TRUE(tapVisible("VQOptionsPopupSlotChip-2"));
  settle();
  ASSERT_TRUE(tapVisible("VQOptionsPopupModifierChip-2022"));
  settle();
  ASSERT_TRUE(tapVisible("VQOptionsPopupFooterNext"));
  ASSERT_TRUE(waitFor([&] { return topName() != tablet::VQOptionsPopup::kRouteName; }, 8000));
  const QList<FakeRequest> replaced = server->requests("PUT", "/v2/details/l-1");
  ASSERT_EQ(replaced.size(), 1);
  const Json sent = replaced[0].json();
  QMap<qint64, qint64> modifiers;
  // Adds up quantities by modifier, so this map would look the same if 2021 were sent as two
  // entries of 1. The size check below settles that: 4 entries, not 5.
  for (const Json& m : sent["modifierList"]) modifiers[m["modifierId"].get<qint64>()] += m["quantity"].get<qint64>();
  EXPECT_EQ(modifiers, (QMap<qint64, qint64>{{2011, 1}, {2002, 1}, {2021, 2}, {2022, 1}}));
  EXPECT_EQ(sent["modifierList"].size(), 4u) << "the two units of one add-on go as one entry";
  EXPECT_EQ(sent["note"], "no onions") << "the note goes back unchanged";
  // The path without a line id is the one that adds a line, as the visit from sign-in to the
  // kitchen shows.
  EXPECT_TRUE(server->requests("PUT", "/v2/details").isEmpty()) << "a replacement, not a new line";
}

TEST_F(VqCartPanelTest, AGuestGoesFromSignInThroughThePopupAndTheCartToTheKitchenByTaps) {
  FakePrinter packer;
  usePackingPrinter(packer);
  bindTable("T5");
  openMembership(2);
  ASSERT_TRUE(waitFor([&] { return visible("MembershipLoginFooterSkip") != nullptr; }));
  tap(window.get(), "MembershipLoginFooterSkip");
  ASSERT_TRUE(waitForPage("VQTabletOrderMenuRoute"));
  ASSERT_TRUE(waitFor([] { return TakingOrder::read()->state() != nullptr; }));
  {  // the store stamps the new order's time, which its tickets print
    // The order gets its id when it is opened, so it is read from the state. The stored order is
    // copied, stamped and put back whole.
    const QString id = TakingOrder::read()->state()->id;
    Json stamped = *server->order(id);
    stamped["created"] = "2026-12-18T00:30:00";
    server->putOrder(stamped);
  }
  TabletOrderSetting s = setting();
  s.directSendKitchen = false;
  setSetting(s);
  // Kept now, while the menu is the top page, because its cart panel is looked up after the popup
  // has come and gone.
  QWidget* menu = nav()->topPage()->widget();
  // The menu's item card opens the popup; the guest picks a size and adds it.
  ASSERT_TRUE(waitFor([&] { return visible("VQTabletOrderMenuPageCategory_102") != nullptr; }));
  ASSERT_TRUE(tapVisible("VQTabletOrderMenuPageCategory_102"));
  QWidget* card = nullptr;
  ASSERT_TRUE(waitFor([&] { return (card = visible("VQTabletOrderMenuPageMenuItemCard_1012")) != nullptr; }));
  QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, hi(20)));
  ASSERT_TRUE(waitFor([&] { return topName() == tablet::VQOptionsPopup::kRouteName; }));
  settle();
  ASSERT_TRUE(tapVisible("VQOptionsPopupVariantChip-3001"));
  settle();
  ASSERT_TRUE(tapVisible("VQOptionsPopupFooterNext"));
  ASSERT_TRUE(waitFor([&] { return topName() == "VQTabletOrderMenuRoute"; }, 8000));
  // A new line goes to the path without an id and its body is a list, unlike the replacement of an
  // existing line, which sends a single object.
  ASSERT_EQ(server->requests("PUT", "/v2/details").size(), 1);
  EXPECT_EQ(server->requests("PUT", "/v2/details")[0].json()[0]["variantID"], 3001);

  // The header's cart button opens the menu page's cart panel.
  auto* cart = menu->findChild<VQCartPanel*>();
  ASSERT_NE(cart, nullptr);
  ASSERT_TRUE(tapVisible("VQTabletOrderMenuPageHeaderCart"));
  ASSERT_TRUE(waitFor([&] { return cart->isCartOpen(); }));
  settle();
  // One dish of quantity 1 was added, so the dot shows 1.
  ASSERT_TRUE(waitFor([&] { return countDot() == 1; }));
  ASSERT_TRUE(tapVisible("VQCartAction"));
  ASSERT_TRUE(waitFor([&] { return topName() == "PasscodeRoute"; }, 3000));
  // Typed on the page itself this time, so the path from the keys to the send is covered too.
  typeCode("2345");
  // The page closing and the ticket may come in either order, so both are awaited together.
  ASSERT_TRUE(waitFor([&] { return topName() == "VQTabletOrderMenuRoute" && tickets(packer) > 0; }, 8000));
  EXPECT_EQ(sends(), 1);
  EXPECT_EQ(toast(), i18n("kiosk.tableOrderSentTitle"));
  EXPECT_FALSE(cart->isCartOpen());
  screenshot(window.get(), "vq_cart_panel_sent");
}

}  // namespace
