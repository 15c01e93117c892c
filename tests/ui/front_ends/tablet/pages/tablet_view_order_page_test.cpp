// The tablet's cart by taps against the fake store server: the totals and counts, the lines'
// controls, the kitchen send by mode (directly, after a staff passcode, refused), the self-order
// checkout roads with cash at the counter (card shown only when the order was taken, printed
// and let go), and promotion codes.
#include "ui/front_ends/tablet/pages/view_order_page/tablet_view_order_page.h"

#include "ui/front_ends/tablet/pages/tablet_cart_test_base.h"

#include <QPointer>
#include <QTextEdit>

#include "ui/front_ends/tablet/pages/payment_page/checkout_countdown.h"
#include "ui/front_ends/tablet/widgets/cash_view/cash_view.h"
#include "ui/front_ends/tablet/pages/view_order_page/view_order_lines.h"
#include "ui/front_ends/tablet/pages/view_order_page/view_order_rules.h"
#include "ui/shared_pages/passcode_page.h"
#include "utils/math_utils.h"

namespace {

using tablet::TabletOrderRouter;
using tablet::TabletOrderViewOrderPage;
namespace ViewRules = tablet::ViewOrderRules;

TEST(TabletViewOrderRules, CountsTotalsAndLineTextsFollowTheFirstSeat) {
  ASSERT_TRUE(Translations::instance().load());
  Json json = FakeStoreServer::newOrder("o-r");
  json["seatList"] = Json::array(
      {{{"seat", 0},
        {"detailsList", Json::array({{{"id", "a"}, {"menuItemID", 1}, {"quantity", 3}, {"sendStatus", "new"}},
                                     {{"id", "b"}, {"menuItemID", 1}, {"quantity", 2}, {"sendStatus", "sent"}},
                                     {{"id", "c"}, {"menuItemID", 1}, {"quantity", 4}, {"sendStatus", "hold"}}})}},
       {{"seat", 1}, {"detailsList", Json::array({{{"id", "d"}, {"menuItemID", 1}, {"quantity", 7}, {"sendStatus", "new"}}})}}});
  json["subtotalAmount"] = 20.0;
  json["totalTaxAmount"] = 0.0;
  json["serviceChargeAmount"] = 0.0;
  json["gratutityAmount"] = 1.5;
  json["tipsAmount"] = 0.0;
  json["totalAmount"] = 19.0;
  json["discountList"] = Json::array({{{"name", "Staff"}, {"amount", 2.0}}});
  json["promotionList"] = Json::array({{{"name", "Spring"}, {"amount", 0.5}}});
  const Order::Ptr order = Order::fromJson(json);
  ASSERT_TRUE(order);
  EXPECT_EQ(ViewRules::totalQuantity(*order, QStringLiteral("new")), 3) << "only the first seat's unsent lines";
  EXPECT_EQ(ViewRules::totalQuantity(*order, std::nullopt, QStringLiteral("new")), 6) << "every other state counts as sent";
  EXPECT_EQ(ViewRules::totalQuantity(*order, std::nullopt), 0);
  EXPECT_TRUE(ViewRules::hasUnsent(*order));

  QStringList labels, amounts;
  for (const ViewRules::TotalRow& row : ViewRules::totalRows(*order)) {
    labels << row.label;
    amounts << row.amount;
  }
  EXPECT_EQ(labels, (QStringList{i18n("kiosk.viewOrder.subTotal"), "Staff", "Spring", i18n("kiosk.viewOrder.tax"),
                                 i18n("kiosk.viewOrder.gratuity"), i18n("kiosk.viewOrder.total")}))
      << "no service charge or tip row at 0; the tax always";
  EXPECT_EQ(amounts[1], "- " + MathUtils::currencyFormat(2.0));
  EXPECT_EQ(amounts[3], MathUtils::currencyFormat(0.0));
  EXPECT_TRUE(ViewRules::totalRows(*order).last().total);

  // The rows under a line's price: none when the first promotion takes nothing off.
  const struct {
    Json promotions;
    QStringList rows;
  } cuts[] = {{Json::array(), {}},
              {Json::array({{{"name", "P"}, {"amount", 0.0}}, {{"name", "Q"}, {"amount", 1.0}}}), {}},
              {Json::array({{{"name", "P"}, {"amount", 1.5}}, {{"name", "Q"}, {"amount", 0.0}}}), {"- $ 1.50", ""}}};
  for (const auto& cut : cuts) {
    Json l = {{"id", "x"}, {"menuItemID", 1}, {"quantity", 1}, {"promotionList", cut.promotions}};
    EXPECT_EQ(ViewRules::promotionCutRows(*OrderDetail::fromJson(l)), cut.rows) << cut.promotions.dump();
  }
  const std::optional<Staff> none = ViewRules::staffByPin({}, "1234");
  EXPECT_FALSE(none.has_value());
}

class TabletViewOrderTest : public TabletCartTest {
 protected:
  void open(const char* mode, const std::function<void(Json&)>& edit = {}, Json lines = {}) {
    serve(edit);
    setMode(mode);
    openTablet();
    ASSERT_TRUE(settleUntil([&] { return topPath() == "TabletOrderHomeRoute"; }));
    ASSERT_TRUE(settleUntil([&] { return homeReady(); }));
    orderWith(lines.is_null() ? Json::array({line("d1", 1001, 2, "new"), line("d2", 1006, 1, "new", 5.5)}) : lines);
    nav()->pushRoute(TabletOrderRouter::viewOrder(QStringLiteral("cart")));
    ASSERT_TRUE(settleUntil([&] { return page<TabletOrderViewOrderPage>() != nullptr; }));
    // The page builds itself again once the store has said whether promotion codes are taken
    // (its lines new and shown a turn of the event loop later): the taps wait for that page.
    ASSERT_TRUE(settleUntil([&] { return cart() && cart()->promoAvailable().has_value(); }));
    settleFor(50);
    server->clearRequests();
  }
  TabletOrderViewOrderPage* cart() const { return page<TabletOrderViewOrderPage>(); }
  QString actionText() const {
    auto* button = shown<QPushButton>("ViewOrderPageAction");
    return button ? button->text() : QString();
  }
  int rows(const char* prefix) const {
    int n = 0;
    for (QWidget* w : window->findChildren<QWidget*>())
      if (w->isVisible() && w->objectName().startsWith(QString::fromLatin1(prefix))) ++n;
    return n;
  }
};

TEST_F(TabletViewOrderTest, StaffSendsTheCartToTheKitchenOnceAndTheLinesMoveToTheOrder) {
  FakePrinter packer;
  usePrinters(packer);
  open("staffOrder");
  EXPECT_EQ(rows("ViewOrderPageCartItem_"), 2);
  EXPECT_EQ(shown<QPushButton>("ViewOrderPageHeaderSegmentCart")->text(), i18n("kiosk.stayPage.navBar.cart") + " (3)");
  EXPECT_EQ(shown<QPushButton>("ViewOrderPageHeaderSegmentOrder")->text(), i18n("kiosk.stayPage.navBar.order") + " (0)");
  EXPECT_EQ(actionText(), i18n("kiosk.viewOrder.sendOrder"));
  EXPECT_EQ(shown<QLabel>("ViewOrderPageTotal")->text(), MathUtils::currencyFormat(current()->totalAmount));
  screenshot(window.get(), "tablet_view_order_cart");

  // Two quick taps: one send.
  tapShown("ViewOrderPageAction");
  tapShown("ViewOrderPageAction");
  ASSERT_TRUE(settleUntil([&] { return !server->requests("POST", "/v2/details/send/new").isEmpty(); }));
  ASSERT_TRUE(settleUntil([&] { return !cart()->sendAction()->isRunning() && actionText() == i18n("kiosk.viewOrder.checkOut"); }));
  settleFor(300);
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  EXPECT_EQ(rows("ViewOrderPageCartItem_"), 0) << "the cart holds no sent line";
  EXPECT_EQ(shown<QPushButton>("ViewOrderPageHeaderSegmentOrder")->text(), i18n("kiosk.stayPage.navBar.order") + " (3)");
  EXPECT_EQ(shown(tablet::ViewOrderPageSentNotice::kRouteName), nullptr) << "a staff send shows no notice";
  // The packing ticket reached the printer with both lines.
  ASSERT_TRUE(settleUntil([&] { return decodeEscPos(packer.received()).count(EscPosEvent::Kind::cut) > 0; }, 5000));
  const DecodedReceipt ticket = decodeEscPos(packer.received());
  EXPECT_TRUE(!ticket.images().isEmpty() || !ticket.lines().isEmpty()) << "a ticket, not only a cut";
  EXPECT_EQ(ticket.count(EscPosEvent::Kind::cut), 1) << "one packing ticket for the send";
  tapShown("ViewOrderPageHeaderSegmentOrder");
  ASSERT_TRUE(settleUntil([&] { return rows("ViewOrderPageSentItem_") == 2; }));
  EXPECT_EQ(shown<QLabel>("ViewOrderPageLinePrice")->text(), "$13.90") << "a sent row writes $ and two decimals";
  screenshot(window.get(), "tablet_view_order_sent");
}

TEST_F(TabletViewOrderTest, ARefusedKitchenSendIsShownAsRefusedAndTheCartStays) {
  open("useTableSide", {}, {});
  auto setting = AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state();
  setting.directSendKitchen = true;
  AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->setState(setting);
  server->replyOnce("POST", "/v2/details/send/new", FakeReply::json({{"message", "The kitchen is closed"}}, 400));
  settleFor(50);
  tapShown("ViewOrderPageAction");
  ASSERT_TRUE(settleUntil([&] { return !failedAlert().isEmpty(); })) << "the refusal is shown";
  settleFor(200);
  EXPECT_EQ(shown(tablet::ViewOrderPageSentNotice::kRouteName), nullptr) << "no sent notice after a refusal";
  EXPECT_EQ(rows("ViewOrderPageCartItem_"), 2);
  EXPECT_FALSE(cart()->sendAction()->isRunning());

  // Sent the next time: the notice shows and closes by itself after 3 s.
  nav()->pop();  // the alert
  settleFor(50);
  tapShown("ViewOrderPageAction");
  ASSERT_TRUE(settleUntil([&] { return topName() == tablet::ViewOrderPageSentNotice::kRouteName; }));
  settleFor(tablet::ViewOrderPageSentNotice::kCloseMs - 200);
  EXPECT_EQ(topName(), tablet::ViewOrderPageSentNotice::kRouteName);
  settleFor(300);
  EXPECT_EQ(topName(), "TabletOrderViewOrderRoute");
}

TEST_F(TabletViewOrderTest, AtTheTableAStaffPasscodeWithTheTakeOrderRightSends) {
  open("useTableSide", [](Json& p) {
    // Jordan's role may not take orders.
    for (Json& staff : p["staffs"])
      if (staff["nickName"] == "Jordan")
        for (Json& permission : staff["permissionsList"]) permission["staffType"]["takeOrder"] = false;
  });
  TabletOrderViewOrderPage* cartPage = cart();
  tapShown("ViewOrderPageAction");
  ASSERT_TRUE(settleUntil([&] { return topName() == "PasscodeRoute"; }));
  auto* passcode = qobject_cast<PasscodePage*>(nav()->top()->widget());
  ASSERT_NE(passcode, nullptr);
  QLineEdit* field = passcode->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  const auto enter = [&](const char* pin) {
    field->setText(pin);
    cartPage->passcodeEntered(field);
    settleFor(100);
  };
  enter("9999");
  EXPECT_EQ(field->text(), "9999") << "no such passcode: nothing happens";
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty());
  enter("4567");
  EXPECT_EQ(toast(), i18n("noPermission"));
  EXPECT_EQ(field->text(), "") << "the field is cleared";
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty());
  enter("2345");
  ASSERT_TRUE(settleUntil([&] { return topName() == "TabletOrderViewOrderRoute"; })) << "the passcode page closes";
  settleFor(50);
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  EXPECT_EQ(toast(), i18n("kiosk.tableOrderSentTitle"));
  EXPECT_EQ(cart()->segment(), "cart");
  ASSERT_TRUE(settleUntil([&] { return actionText() == i18n("kiosk.viewOrder.checkOut"); })) << "nothing left to send";

  // Nothing left to send: the check-out asks a server to come, with the table named.
  tapShown("ViewOrderPageAction");
  ASSERT_TRUE(settleUntil([&] { return shown("ViewOrderPageAskServerDialog") != nullptr; }));
  tapShown("ViewOrderPageCheckOutOk");
  ASSERT_TRUE(settleUntil([&] { return !server->requests("POST", "/v2/notification").isEmpty(); }));
  EXPECT_TRUE(requestText(server->last("POST", "/v2/notification").value()).contains("Asked to checkout"));
}

TEST_F(TabletViewOrderTest, CartLinesChangeOneCallEachAndALineOfOneAsksBeforeDeleting) {
  open("staffOrder");
  auto* row = shown("ViewOrderPageCartItem_d2");
  ASSERT_NE(row, nullptr);
  tap(row, "ViewOrderPageCartItemMinus");  // quantity 1: the delete question
  ASSERT_TRUE(settleUntil([&] { return shown("ViewOrderPageDeleteDialog") != nullptr; }));
  tapShown("ViewOrderPageDeleteDialogCancel");
  settleFor(100);
  EXPECT_TRUE(server->requests("DELETE", "/api/details").isEmpty());
  EXPECT_TRUE(server->requests("POST", "/api/details/quantity").isEmpty()) << "never a quantity of 0";

  tap(shown("ViewOrderPageCartItem_d1"), "ViewOrderPageCartItemMinus");  // quantity 2: one less
  ASSERT_TRUE(settleUntil([&] { return !server->requests("POST", "/api/details/quantity").isEmpty(); }));
  EXPECT_EQ(server->last("POST", "/api/details/quantity")->query("quantity"), "1");
  EXPECT_EQ(server->last("POST", "/api/details/quantity")->query("detail_id"), "d1");
  ASSERT_TRUE(settleUntil([&] {
    auto* q = shown("ViewOrderPageCartItem_d1") ? shown("ViewOrderPageCartItem_d1")->findChild<QLabel*>("ViewOrderPageCartItemQuantity") : nullptr;
    return q && q->text() == "1";
  }));

  // A comment saved with its whole text.
  tap(shown("ViewOrderPageCartItem_d1"), "ViewOrderPageCartItemComment");
  ASSERT_TRUE(settleUntil([&] { return shown<QTextEdit>("ViewOrderPageCommentField") != nullptr; }));
  shown<QTextEdit>("ViewOrderPageCommentField")->setPlainText("No onions");
  screenshot(window.get(), "tablet_view_order_comment");
  tapShown("ViewOrderPageCommentAdd");
  ASSERT_TRUE(settleUntil([&] { return !server->requests("PATCH", "/v2/order/update/notes").isEmpty(); }));
  EXPECT_EQ(server->last("PATCH", "/v2/order/update/notes")->json()[0]["note"], "No onions");

  // Delete after the question's yes (once the comment card has gone and the lines are back).
  ASSERT_TRUE(settleUntil([&] { return shown("ViewOrderPageCartItem_d2") != nullptr; }));
  QPointer<QWidget> asked = shown("ViewOrderPageCartItem_d2");
  tap(asked, "ViewOrderPageCartItemDelete");
  ASSERT_TRUE(settleUntil([&] { return shown("ViewOrderPageDeleteDialogDelete") != nullptr; }));
  // The order comes back from the store while the question is open: the lines are built anew,
  // and the yes still deletes the line it was asked for.
  runTask(OrderService::read()->getOrderById("o-1"));
  ASSERT_TRUE(settleUntil([&] { return asked.isNull(); }));
  tapShown("ViewOrderPageDeleteDialogDelete");
  ASSERT_TRUE(settleUntil([&] { return rows("ViewOrderPageCartItem_") == 1; }));
  EXPECT_EQ(server->last("DELETE", "/api/details")->json()["detailIDs"], Json::array({"d2"}));
}

// The self-order confirm: which road each setting takes. Cash at the counter holds, prints and
// lets the order go, and only then shows the pay-at-counter card.
TEST_F(TabletViewOrderTest, SelfOrderConfirmTakesTheRoadOfTheStoresSettings) {
  const struct {
    const char* name;
    bool localServer;
    bool cash;
    bool tabletCards;
    bool tracker;
    const char* orderType;
    const char* next;  // the pushed route, or "Cash" for the pay-at-counter card
  } rows[] = {
      {"local server off: cash at once", false, false, true, false, "to go", "Cash"},
      {"stay with a table tracker", true, true, true, true, "stay", "TabletOrderTrackingNumberRoute"},
      {"to go ignores the tracker", true, true, true, true, "to go", "TabletOrderPaymentRoute"},
      {"cash and cards", true, true, true, false, "to go", "TabletOrderPaymentRoute"},
      {"cash only", true, true, false, false, "to go", "Cash"},
      {"no cash", true, false, true, false, "to go", "TabletOrderCreditCardRoute"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FakePrinter front;
    FakePrinter packer;
    usePrinters(packer, &front);
    open("selfOrder", [&](Json& p) {
      p["selfOrderSetting"]["acceptCashPmt"] = row.cash;
      p["selfOrderSetting"]["tableTrackerMode"] = row.tracker;
      p["selfOrderSetting"]["directSendKitchen"] = false;
    });
    auto setting = AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state();
    setting.acceptCreditCardPayment = row.tabletCards;
    AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->setState(setting);
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(row.localServer));
    auto copy = std::make_shared<Order>(*current());
    copy->orderType = QString::fromLatin1(row.orderType);
    OrderService::read()->setState(copy);
    settleFor(50);
    EXPECT_EQ(shown("ViewOrderPageHeaderSegmentedButton"), nullptr) << "a guest sees no segments";
    tapShown("ViewOrderPageAction");
    ASSERT_TRUE(settleUntil([&] { return topName() == row.next; })) << topName().toStdString();
    const bool cash = QString::fromLatin1(row.next) == "Cash";
    EXPECT_EQ(server->requests("GET", "/api/order/hold").size(), cash ? 1 : 0);
    if (cash) {
      EXPECT_FALSE(server->requests("GET", "/api/order/unlock").isEmpty()) << "the order is let go";
      EXPECT_EQ(server->requests("POST", "/v2/order/print").size(), 1) << "the receipt was printed and counted";
      auto* card = qobject_cast<tablet::Cash*>(nav()->top()->widget());
      ASSERT_NE(card, nullptr);
      EXPECT_EQ(shown<QLabel>("CashOrderNumber")->text(), i18n("kiosk.payment.order") + "42");
      if (!row.localServer) screenshot(window.get(), "tablet_view_order_cash_card");
      // The countdown: 15 s shown, the card acts on the tick after 0.
      settleFor(15000);
      EXPECT_EQ(topName(), "Cash");
      EXPECT_EQ(shown<QPushButton>("CashOk")->text(), i18n("ok") + " (0 s)");
      settleFor(1000);
      ASSERT_TRUE(settleUntil([&] { return nav()->stack().size() == 1; }));
      EXPECT_EQ(topPath(), "TabletOrderHomeRoute") << "back at the start";
    }
    window.reset();
    settleFor(100);
    server->clearRequests();
  }
}

// The print dispatch of the tests: every receipt fails, as when the printer is not there.
class FailingPrinter : public PaymentPrinter {
 public:
  QCoro::Task<bool> printOrder(Order::Ptr) override { co_return false; }
  QCoro::Task<bool> printCreditCardTransaction(CcTransactionResponse) override { co_return false; }
};

// Cash at the counter that the store does not hold, whose receipt does not print or whose lock
// is not given back: the guest is told to ask a server, and no pay-at-counter card claims the
// order was passed on.
TEST_F(TabletViewOrderTest, TheCashCardShowsOnlyWhenTheOrderWasTakenPrintedAndLetGo) {
  const struct {
    const char* name;
    bool holdRefused;
    bool printFailed;
    bool unlockRefused;
  } rows[] = {{"hold refused", true, false, false}, {"print failed", false, true, false}, {"unlock refused", false, false, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    FakePrinter packer;
    usePrinters(packer);
    if (row.printFailed) PaymentPrinter::install(std::make_shared<FailingPrinter>());
    Providers::invalidate(PaymentService::providerName);  // made again with this row's printer
    open("selfOrder", [](Json& p) { p["selfOrderSetting"]["directSendKitchen"] = false; });
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(false));
    if (row.holdRefused) server->reply("GET", "/api/order/hold", FakeReply::text("no", 500));
    if (row.unlockRefused) server->reply("GET", "/api/order/unlock", FakeReply::text("no", 500));
    tapShown("ViewOrderPageAction");
    ASSERT_TRUE(settleUntil([&] { return !failedAlert().isEmpty(); }, 15000));
    EXPECT_EQ(failedAlert(), i18n("tabletOrder.payment.askServer"));
    EXPECT_EQ(shown("Cash"), nullptr);
    EXPECT_EQ(page<TabletOrderViewOrderPage>(), cart()) << "the guest stays on the cart";
    window.reset();
    settleFor(100);
    PaymentPrinter::install(std::make_shared<DispatchPaymentPrinter>());
    server->clearScripts();
    serveLineEdits();
  }
}

TEST_F(TabletViewOrderTest, PromotionCodesAreOfferedOnlyOnTrueAndAppliedOrRemoved) {
  const struct {
    const char* name;
    FakeReply answer;
    bool offered;
  } rows[] = {{"false", FakeReply::json(Json(false)), false},
              {"an error", FakeReply::text("down", 500), false},
              {"another JSON value", FakeReply::json(Json{{"available", true}}), false},
              {"true", FakeReply::json(Json(true)), true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    cloud->reply("GET", "/online-order/promotion/codeAvailable/*", row.answer);
    open("staffOrder");
    ASSERT_TRUE(settleUntil([&] { return cart()->promoAvailable().has_value(); }));
    settleFor(50);
    EXPECT_EQ(*cart()->promoAvailable(), row.offered);
    EXPECT_EQ(shown("ViewOrderPagePromoCodeButton") != nullptr, row.offered);
    if (!row.offered) {
      window.reset();
      settleFor(50);
    }
  }
  // Refused: the store's words as a toast, the field cleared, the button still applies.
  server->replyOnce("POST", "/v2/promotion", FakeReply::text("Code expired", 400));
  ASSERT_TRUE(settleUntil([&] { return tapShown("ViewOrderPagePromoCodeButton"); }));
  ASSERT_TRUE(settleUntil([&] { return shown<QLineEdit>("ViewOrderPagePromoCodeField") != nullptr; }));
  shown<QLineEdit>("ViewOrderPagePromoCodeField")->setText("OLD1");
  screenshot(window.get(), "tablet_view_order_promo");
  tapShown("ViewOrderPagePromoCodeAction");
  ASSERT_TRUE(settleUntil([&] { return shown("ViewOrderPagePromoCodeDialog") == nullptr; }));
  EXPECT_EQ(toast(), "Code expired");
  EXPECT_TRUE(requestText(server->last("POST", "/v2/promotion").value()).contains("OLD1"));
  ASSERT_TRUE(settleUntil([&] { return tapShown("ViewOrderPagePromoCodeButton"); }));
  ASSERT_TRUE(settleUntil([&] { return shown<QLineEdit>("ViewOrderPagePromoCodeField") != nullptr; }));
  EXPECT_EQ(shown<QLineEdit>("ViewOrderPagePromoCodeField")->text(), "");
  EXPECT_EQ(shown<QPushButton>("ViewOrderPagePromoCodeAction")->text(), i18n("kiosk.viewOrder.apply"));

  // Applied: the order from the answer shows the promotion; the next action removes it.
  Json applied = server->order("o-1").value();
  applied["promotionCode"] = "SAVE5";
  applied["promotionList"] = Json::array({{{"name", "Save five"}, {"amount", 5.0}}});
  server->replyOnce("POST", "/v2/promotion", FakeReply::json(applied));
  shown<QLineEdit>("ViewOrderPagePromoCodeField")->setText("SAVE5");
  tapShown("ViewOrderPagePromoCodeAction");
  ASSERT_TRUE(settleUntil([&] { return current()->promotionCode == QStringLiteral("SAVE5"); }));
  ASSERT_TRUE(settleUntil([&] {
    for (QLabel* label : window->findChildren<QLabel*>("ViewOrderPageTotalLabel"))
      if (label->isVisible() && label->text() == "Save five") return true;
    return false;
  }));
  ASSERT_TRUE(settleUntil([&] { return tapShown("ViewOrderPagePromoCodeButton"); }));
  ASSERT_TRUE(settleUntil([&] { return shown<QPushButton>("ViewOrderPagePromoCodeAction") != nullptr; }));
  EXPECT_EQ(shown<QPushButton>("ViewOrderPagePromoCodeAction")->text(), i18n("kiosk.viewOrder.remove"));
  EXPECT_EQ(shown<QLineEdit>("ViewOrderPagePromoCodeField")->text(), "SAVE5");
  applied.erase("promotionCode");
  applied["promotionList"] = Json::array();
  server->replyOnce("DELETE", "/v2/promotion", FakeReply::json(applied));
  tapShown("ViewOrderPagePromoCodeAction");
  ASSERT_TRUE(settleUntil([&] { return !server->requests("DELETE", "/v2/promotion").isEmpty(); }));
  ASSERT_TRUE(settleUntil([&] { return shown("ViewOrderPagePromoCodeDialog") == nullptr; }));
  EXPECT_EQ(server->requests("POST", "/v2/promotion").size(), 2) << "the removal applied nothing";
}

}  // namespace
