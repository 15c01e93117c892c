// The payment page in the landscape POS, driven by taps as a cashier drives it, against the fake
// store server, with the receipts and the drawer at a fake printer.
#include "ui/front_ends/landscape/pages/payment_page/payment_page_test_support.h"

#include "ui/front_ends/landscape/pages/payment_page/payment_page_order_lines.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_right.h"

#include "services/theme_service/theme_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "ui/shared_widgets/stacked_button.h"

// The order lines of the payment page, row by row, as a table of lines.
TEST(PaymentPageOrderLines, RowsFollowTheLineTheirKindsAndTheirSentState) {
  const auto line = [](Json j) { return OrderDetail::fromJson(j); };
  Json sent = _payLine("d1", 3, 19.5, "sent");
  sent["specialRequestList"] = Json::array({Json{{"id", "r1"}, {"name", "No Onion"}, {"price", 0}}});
  sent["modifierList"] = Json::array({Json{{"id", "m1"}, {"name", "Extra Egg"}, {"price", 1.0}, {"quantity", 1}, {"note", "soft"}}});
  sent["discountList"] = Json::array({Json{{"name", "Happy Hour"}, {"amount", 2.0}}});
  sent["surchargeList"] = Json::array({Json{{"name", "Service"}, {"amount", 1.5}}});
  Json member = _payLine("d2", 3, 30.0);
  member["usingMembershipPrice"] = true;
  member["originalPrice"] = 8.0;
  Json rule = _payLine("d3", 1, 0);
  rule["breakLine"] = true;

  const QList<PaymentPageLineRow> rows = PaymentPageOrderDetail::rowsOf(*line(sent), "to go", 1, false);
  ASSERT_GE(rows.size(), 6);
  EXPECT_EQ(rows[0].kind, PaymentPageLineRow::Kind::line);
  EXPECT_EQ(rows[0].left, "3");
  EXPECT_EQ(rows[0].right, "$19.50");
  EXPECT_TRUE(rows[0].sent);
  // Request and modifier names come from the store's catalogue, which this case has none of.
  EXPECT_TRUE(rows[1].center.startsWith("- ")) << rows[1].center.toStdString();
  EXPECT_TRUE(rows[1].sent) << "a request of a sent line takes the sent look";
  EXPECT_TRUE(rows[1].subItem);
  EXPECT_FALSE(rows[2].center.startsWith("- "));
  EXPECT_FALSE(rows[2].sent) << "a modifier keeps the surface colour under a sent line";
  EXPECT_TRUE(rows[2].subItem);
  EXPECT_TRUE(rows[3].small);
  EXPECT_TRUE(rows[3].center.endsWith(": soft")) << rows[3].center.toStdString();
  EXPECT_EQ(rows[4].right, "-$2.00");
  EXPECT_TRUE(rows[4].charge);
  EXPECT_EQ(rows[5].right, "$1.50");

  const QList<PaymentPageLineRow> membership = PaymentPageOrderDetail::rowsOf(*line(member), "to go", 1, false);
  EXPECT_EQ(membership[0].right, "$8.00") << "the bare original price, not times the quantity";
  const QList<PaymentPageLineRow> breakRows = PaymentPageOrderDetail::rowsOf(*line(rule), "to go", 1, false);
  ASSERT_EQ(breakRows.size(), 1);
  EXPECT_EQ(breakRows[0].kind, PaymentPageLineRow::Kind::breakLine);
}

// The route shows the page with the order's balance in the tendered amount; a redraw after the
// order changed puts the new balance there, whatever was typed; the split group is asked for
// by the order's own id without a group, by the group id with one, and never in demo mode.
TEST_F(PaymentPageTest, TheTenderedAmountFollowsTheBalanceAndTheGroupIsFetched) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  openPayment(_payOrder("o1"));
  EXPECT_EQ(page()->tendered()->cents(), 1250);
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/order/split/o1"));
  page()->tendered()->setCents(4000);
  Json partly = _payOrder("o1", "open", 7.5);
  putOrderOnScreen(partly);
  pump();
  ASSERT_TRUE(waitFor([&] { return page()->tendered()->cents() == 750; }));

  server->clearRequests();
  Json grouped = _payOrder("o2");
  grouped["orderGroupID"] = "g7";
  nav()->pop();
  pump();
  openPayment(grouped);
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/order/split/g7"));
  EXPECT_TRUE(server->requests("GET", "/v2/order/split/o2").isEmpty());

  server->clearRequests();
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  nav()->pop();
  pump();
  openPayment(_payOrder("o3"));
  settle(200);
  EXPECT_TRUE(server->requests("GET", "/v2/order/split/o3").isEmpty());
  EXPECT_TRUE(page()->splitOrders()->state().isEmpty());
  EXPECT_EQ(page()->middle()->shownActions(), (QStringList{"printCheck", "discount", "surcharge", "addTip"}))
      << "a demo order takes its discount, surcharge and tip on the terminal; no split, exemption or code";
  EXPECT_TRUE(LocalStorage::setIsDemoMode(false));
}

// A theme change draws the actions column again in the new colours; a new scale lays the page
// out anew; neither puts the balance back over what the cashier typed, and the next change of
// the order still does.
TEST_F(PaymentPageTest, ANewThemeOrScaleKeepsTheTypedAmountAndRedrawsTheColumns) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  openPayment(_payOrder("o1"));
  page()->tendered()->setCents(4000);
  // The rule under an action, as drawn.
  const auto dividerColour = [&] {
    auto* line = page()->findChild<QWidget*>("paymentActionDivider_printCheck");
    return line ? line->grab().toImage().pixelColor(line->width() / 2, 0) : QColor();
  };
  AppTheme other = ThemeUtils::getPosTheme();
  other.colorScheme.surfaceContainer = QColor(0x12, 0x34, 0x56).rgba();
  ASSERT_EQ(dividerColour(), AppTheme::color(ThemeUtils::getPosTheme().colorScheme.surfaceContainer));
  ThemeScope::set(root, other);
  settle(50);
  EXPECT_EQ(dividerColour(), QColor(0x12, 0x34, 0x56)) << dividerColour().name().toStdString();
  EXPECT_EQ(page()->tendered()->cents(), 4000) << "a new theme keeps the typed amount";

  ScreenUtil::setScreenSize({1920, 1080});
  window->resize(1920, 1080);
  settle(50);
  EXPECT_EQ(page()->tendered()->cents(), 4000) << "a new scale keeps the typed amount";
  screenshot(window.get(), "payment_page_1920");

  putOrderOnScreen(_payOrder("o1", "open", 7.5));
  ASSERT_TRUE(waitFor([&] { return page()->tendered()->cents() == 750; })) << "a change of the order puts its balance";
  ScreenUtil::setScreenSize({1280, 800});
  window->resize(1280, 800);
  settle(50);
}

// A new theme reaches the payment page already drawn, on the faces that paint themselves: a
// tender button, an action of the middle column, the cash view's totals box, its tendered band
// and its text, a digit key and "Pay Cash".
TEST_F(PaymentPageTest, ANewThemeRedrawsThePaintedFacesOfThePage) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  openPayment(_payOrder("o1"));
  AppTheme other = ThemeUtils::getPosTheme();
  other.lightBandColor = QColor(0xFC, 0xE4, 0xEC).rgba();
  other.cardFillColor = QColor(0xFF, 0xF8, 0xE1).rgba();
  other.totalsFillColor = QColor(0xE0, 0xF7, 0xFA).rgba();
  other.primaryColorLight = QColor(0xE8, 0xF5, 0xE9).rgba();
  other.primaryColorDark = QColor(0x1B, 0x5E, 0x20).rgba();
  ThemeScope::set(root, other);
  // The colour drawn a few pixels in from the start of the widget's middle row.
  const auto drawnNearStart = [&](QWidget* widget, QRgb colour) {
    if (!widget || !widget->isVisible()) return false;
    const QImage shot = widget->grab().toImage();
    return shot.pixelColor(6, shot.height() / 2) == QColor::fromRgba(colour);
  };
  const auto named = [&](const char* key) { return page()->findChild<QWidget*>(key); };
  expectEachRowShows({
      {"tender button", [&] {
         const auto buttons = page()->right()->findChildren<BrelmIconTextButton*>();
         return !buttons.isEmpty() && drawnNearStart(buttons.first(), other.lightBandColor);
       }},
      {"action of the middle column", [&] { return drawnNearStart(named("paymentAction_printCheck"), other.cardFillColor); }},
      {"cash totals box", [&] { return drawnNearStart(named("CashViewTotals"), other.totalsFillColor); }},
      {"tendered band", [&] { return drawnNearStart(named("CashViewTenderedBar"), other.primaryColorLight); }},
      {"tendered band's text", [&] {
         QWidget* label = named("CashViewTenderedLabel");
         return label && label->palette().color(QPalette::WindowText) == QColor::fromRgba(other.primaryColorDark);
       }},
      {"digit key", [&] {
         auto* key = page()->findChild<PinpadNumber*>(PinpadNumber::keyName("1"));
         return key && key->grab().toImage().pixelColor(key->width() / 2, key->margin() + 4) ==
                           QColor::fromRgba(other.primaryColorLight);
       }},
      {"Pay Cash", [&] { return drawnNearStart(named("payCash"), other.primaryColorDark); }},
  });
  ThemeScope::set(root, ThemeUtils::getPosTheme());
}

// The left pane: seat headings for an order of several seats ("Shared" for seat 0), the note and
// the held pre-authorisation, and the strip of a split group: one card per check, the check on
// screen in the primary colour, "PAID" on a paid one, "view all (3)"; a card and a tile of the
// list make their check the order on screen.
TEST_F(PaymentPageTest, TheLeftPaneShowsTheOrderAndSwitchesBetweenTheChecksOfTheGroup) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  server->reply("GET", "/v2/order/split/g1",
                FakeReply::json(Json::array({_check("c1", "paid", 1, 10.0), _check("c2", "open", 2, 12.5), _check("c3", "open", 3, 8.25)})));
  Json order = _payOrder("c2");
  order["orderGroupID"] = "g1";
  order["note"] = "Birthday table";
  order["authorizedAmount"] = 50.0;
  order["authorizedCardType"] = "VISA";
  order["authorizedCardNum"] = "4242";
  Json special = _payLine("d3", 1, 4.0);
  special["specialRequestList"] = Json::array({Json{{"id", "r1"}, {"name", "Less Spicy"}, {"price", 0}}});
  order["seatList"] = Json::array({_paySeat(0, Json::array({_payLine("d1", 1, 6.5, "sent")})), _paySeat(1, Json::array({special}))});
  server->putOrder(_payOrder("c3"));
  openPayment(order);
  ASSERT_TRUE(waitFor([&] { return page()->left()->splitView()->cards().size() == 3; }));
  pump();

  PaymentPageLeft* left = page()->left();
  // The seats' headings as painted, each found at its place in the list.
  const PaymentPageOrderLayout& lines = left->lines()->layout();
  ASSERT_EQ(lines.seats().size(), 2);
  EXPECT_EQ(lines.seats()[0].seat, 0);
  EXPECT_EQ(lines.seats()[0].heading, "Shared");
  EXPECT_EQ(lines.seats()[1].heading, "Seat 1");
  const QPoint secondHeading = left->lines()->toViewport(lines.seats()[1].headingRect).center();
  EXPECT_EQ(left->lines()->hitAt(secondHeading).kind, PaymentPageOrderLayout::Hit::seatHeading);
  EXPECT_EQ(left->lines()->hitAt(secondHeading).seat, 1);
  EXPECT_TRUE(lines.line(lines.lineIndex("d3")).rows()[1].center.startsWith("- ")) << "seat 1's request";
  EXPECT_TRUE(left->note()->isVisible());
  EXPECT_EQ(left->note()->text(), "Birthday table");
  EXPECT_EQ(left->authorized()->text(), "VISA(4242) Authorized $50.00");
  const QList<PaymentSplitCard*> cards = left->splitView()->cards();
  EXPECT_DOUBLE_EQ(cards[0]->stamp()->opacity(), 0.7);
  EXPECT_DOUBLE_EQ(cards[1]->stamp()->opacity(), 0.0);
  EXPECT_TRUE(cards[1]->isCurrent());
  EXPECT_FALSE(cards[2]->isCurrent());
  EXPECT_TRUE(left->splitView()->viewAllButton()->text().endsWith("(3)")) << left->splitView()->viewAllButton()->text().toStdString();
  EXPECT_TRUE(page()->middle()->shownActions().contains("undoSplit"));
  screenshot(window.get(), "payment_page_split_group");

  QWidget* third = byName<QWidget>(left, "PaymentSplitCard_c3");
  ASSERT_NE(third, nullptr);
  EXPECT_TRUE(third->isVisible());
  ASSERT_TRUE(waitFor([&] { return !third->rect().isEmpty(); }))
      << third->width() << "x" << third->height() << " view " << left->splitView()->height() << " scroller "
      << left->splitView()->findChild<QWidget*>("PaymentSplitViewScroller")->height() << " visible "
      << left->splitView()->isVisible() << " parent " << third->parentWidget()->height();
  press(left, "PaymentSplitCard_c3");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/lock/c3"));
  ASSERT_TRUE(waitFor([] { return onScreen() && onScreen()->id == "c3"; }));

  pump();
  ASSERT_TRUE(waitFor([&] { return page()->left()->splitView()->viewAllButton() != nullptr; }));
  press(page()->left(), "PaymentSplitViewAll");
  ASSERT_TRUE(waitFor([&] { return dialogOf<ShowSplitOrder>() != nullptr; }));
  EXPECT_EQ(ShowSplitOrder::tileColor("check"), QColor::fromRgb(0xFF000000u | TableStatusColor::fromValue("check")->toUInt(nullptr, 16)));
  screenshot(window.get(), "payment_page_all_checks");
  press(dialogOf<ShowSplitOrder>(), "ShowSplitOrderTile_c2");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/lock/c2"));
  ASSERT_TRUE(waitFor([] { return onScreen() && onScreen()->id == "c2"; }));
}

// The page of a plain order at 1280 x 800, as the cashier sees it.
TEST_F(PaymentPageTest, ThePageOfAnOrderLooksAsDesigned) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  Json order = _payOrder("o1");
  Json combo = _payLine("d3", 1, 14.0);
  combo["modifierList"] = Json::array({Json{{"id", "m1"}, {"name", "Extra Egg"}, {"price", 1.0}, {"quantity", 1}}});
  combo["discountList"] = Json::array({Json{{"name", "Lunch Deal"}, {"amount", 2.0}}});
  order["seatList"][0]["detailsList"].push_back(combo);
  openPayment(order);
  pump();
  EXPECT_EQ(page()->middle()->shownActions(),
            (QStringList{"printCheck", "split", "discount", "surcharge", "addTip", "taxExempt", "promoCode"}));
  const QImage shot = screenshot(window.get(), "payment_page");
  EXPECT_EQ(shot.size(), QSize(1280, 800));
}

// An order that holds a payment: "split" is gone; discount and promotion code are refused with
// the paid-order text and open no dialog; surcharge, tip and tax exemption still open theirs.
TEST_F(PaymentPageTest, APaidOrderRefusesDiscountAndPromotionCodeOnly) {
  ASSERT_TRUE(openSignedIn());
  Json part = _payOrder("o1", "open", 7.5);
  part["paymentList"] = Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 5.0}}});
  openPayment(part);
  PaymentPageMiddle* middle = page()->middle();
  EXPECT_FALSE(middle->shownActions().contains("split"));
  for (const char* key : {"discount", "promoCode"}) {
    SCOPED_TRACE(key);
    nav()->popUntil([](Route* r) { return r->isPage(); });
    press(page()->middle(), QString("paymentAction_") + key);
    ASSERT_TRUE(waitFor([&] { return alerts().contains(PaymentPageMiddle::orderPaidText()); }));
    EXPECT_EQ(dialogOf<DiscountSurchargeView>(), nullptr);
    EXPECT_EQ(dialogOf<TextInputDialog>(), nullptr);
  }
  const struct {
    const char* key;
    std::function<bool()> opened;
  } rows[] = {{"surcharge", [&] { return dialogOf<DiscountSurchargeView>() != nullptr; }},
              {"addTip", [&] { return dialogOf<TipAdjustDialog>() != nullptr; }},
              {"taxExempt", [&] { return dialogOf<TextInputDialog>() != nullptr; }}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    nav()->popUntil([](Route* r) { return r->isPage(); });
    pump();
    press(page()->middle(), QString("paymentAction_") + row.key);
    ASSERT_TRUE(waitFor(row.opened));
  }
}

// The order-level actions by taps, each one call of the store server: tip, tax exemption set and
// removed, promotion code applied and removed, and an order discount that needs the right its
// name asks for.
TEST_F(PaymentPageTest, TheActionsColumnChangesTheOrderThroughTheStoreServer) {
  ASSERT_TRUE(openSignedIn());
  const Json order = _payOrder("o1");
  for (const char* path : {"/api/order/tips", "/api/order/tax-exempt", "/api/order/discount", "/v2/order/surcharge"})
    server->reply("POST", path, FakeReply::json(order));
  server->reply("DELETE", "/v2/promotion", FakeReply::json(order));
  server->reply("POST", "/v2/promotion", FakeReply::json(order));
  openPayment(order);

  // Tip: the amount typed on the dialog's pad.
  press(page()->middle(), "paymentAction_addTip");
  ASSERT_TRUE(waitFor([&] { return dialogOf<TipAdjustDialog>() != nullptr; }));
  TipAdjustDialog* tip = dialogOf<TipAdjustDialog>();
  for (const char* key : {"3", "0", "0"}) press(tip, QString("NumberKeyPad_") + key);
  const double typed = tip->entry().confirm().tip;
  EXPECT_GT(typed, 0);
  press(tip, "TipAdjustDialogConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/tips"));
  EXPECT_DOUBLE_EQ(server->last("POST", "/api/order/tips")->query("tips").value_or("").toDouble(), typed);

  // Tax exemption: the id typed, then removed without a question on an exempt order.
  press(page()->middle(), "paymentAction_taxExempt");
  ASSERT_TRUE(waitFor([&] { return dialogOf<TextInputDialog>() != nullptr; }));
  dialogOf<TextInputDialog>()->field()->setText("EX-77");
  press(dialogOf<TextInputDialog>(), "TextInputDialogConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/tax-exempt"));
  EXPECT_EQ(server->last("POST", "/api/order/tax-exempt")->query("tax_id"), "EX-77");
  Json exempt = order;
  exempt["taxExemptID"] = "EX-77";
  putOrderOnScreen(exempt);
  pump();
  server->clearRequests();
  // The first run holds the button until it has ended (after the store's answer); a press before
  // that is ignored, as it should be.
  ASSERT_TRUE(waitFor([&] {
    auto* button = page()->middle()->findChild<QWidget*>("paymentAction_taxExempt");
    return button && button->isEnabled();
  }));
  press(page()->middle(), "paymentAction_taxExempt");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/tax-exempt"));
  EXPECT_EQ(server->last("POST", "/api/order/tax-exempt")->query("tax_id"), "");
  EXPECT_EQ(dialogOf<TextInputDialog>(), nullptr);

  // Promotion code: applied from the dialog; the left button removes it.
  press(page()->middle(), "paymentAction_promoCode");
  ASSERT_TRUE(waitFor([&] { return dialogOf<TextInputDialog>() != nullptr; }));
  dialogOf<TextInputDialog>()->field()->setText("SPRING10");
  press(dialogOf<TextInputDialog>(), "TextInputDialogConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/promotion"));
  EXPECT_EQ(server->last("POST", "/v2/promotion")->query("code"), "SPRING10");
  settle(200);
  EXPECT_TRUE(alerts().isEmpty()) << alerts().join("|").toStdString();
  press(page()->middle(), "paymentAction_promoCode");
  ASSERT_TRUE(waitFor([&] { return dialogOf<TextInputDialog>() != nullptr; }));
  press(dialogOf<TextInputDialog>(), "TextInputDialogCancelButton");
  ASSERT_TRUE(server->waitForRequests("DELETE", "/v2/promotion"));
}

// A new language: the actions column and the tenders are looked up anew in the new language, on
// the same page, and the amount the cashier typed stays.
TEST_F(PaymentPageTest, ANewLanguageRedrawsThePageAndKeepsTheTypedAmount) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  openPayment(_payOrder("o1"));
  page()->tendered()->setCents(4000);
  const auto texts = [&] {
    QStringList out;
    for (QAbstractButton* button : page()->findChildren<QAbstractButton*>())
      if (button->isVisibleTo(page())) out << button->text();
    for (QLabel* label : page()->findChildren<QLabel*>())
      if (label->isVisibleTo(page())) out << label->text();
    out.sort();  // redrawn parts come in another order of children
    return out;
  };
  const QStringList english = texts();
  ASSERT_TRUE(english.contains("Credit Card"));
  QPointer<PaymentPage> shown = page();
  Translations::instance().setLocale("zh-Hans");
  settle(50);
  ASSERT_EQ(page(), shown.data()) << "the same page";
  EXPECT_NE(texts(), english) << "texts of the tables in the new language";
  EXPECT_FALSE(texts().contains("Credit Card"));
  EXPECT_EQ(page()->tendered()->cents(), 4000);
  screenshot(window.get(), "payment_page_zh_hans");
  Translations::instance().setLocale("en_US");
  settle(50);
  EXPECT_TRUE(texts().contains("Credit Card")) << "and back";
}
