// The tablet's cart by taps against the local store server: the totals and counts, the lines'
// controls, the kitchen send by mode (directly, after a staff passcode, refused by the store's
// faults), the self-order checkout roads with cash at the counter (card shown only when the order
// was taken, printed and let go), a promotion code of the store applied and taken off, and a
// line's options edited in the wizard.
#include "ui/front_ends/tablet/pages/view_order_page/tablet_view_order_page.h"

#include "ui/front_ends/tablet/pages/tablet_cart_test_base.h"
#include "support/order_json.h"

#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QLabel>
#include <QTextEdit>

#include "providers/order_provider/order_detail_request.h"
#include "services/store/option/order_detail_service.h"
#include "ui/front_ends/tablet/pages/options_page/tablet_options_page.h"
#include "tools/store_server/store_server_test_support.h"

#include "ui/front_ends/tablet/pages/payment_page/checkout_countdown.h"
#include "ui/front_ends/tablet/tablet_texts.h"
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
  Json json = order_json::order("o-r");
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

// The cart against the local store server: the demo store (changed by a test's edit) served there,
// and the tablet's order ("pos-1"'s, locked by it) made there with two unsent lines, two Spring
// Rolls (6.95) and an Edamame (5.50), priced by the store.
class TabletViewOrderStoreTest : public TabletViewOrderTest {
 protected:
  void TearDown() override {
    // Every request went to the store server: the scripted peer heard none.
    for (const FakeRequest& r : server->requests())
      ADD_FAILURE() << "a request went to the scripted peer: " << r.method.toStdString() << " " << r.path.toStdString();
    TabletViewOrderTest::TearDown();
    local.reset();
  }
  // `whole`: lines added after those two as whole lines with their options (PUT /v2/details), as
  // the options wizard adds them.
  void open(const char* mode, const std::function<void(Json&)>& edit = {}, const char* orderType = "to go",
            const Json& whole = Json()) {
    ASSERT_TRUE(data.isValid());
    local.reset();
    const QString dir = data.path() + QStringLiteral("/run-%1").arg(++_runs);
    ASSERT_TRUE(QDir().mkpath(dir));
    local = std::make_unique<store_server_test::LocalServer>(dir, store_server_test::testKey(), QString(),
                                                             edit ? store_server_test::writeStore(dir, edit) : QString());
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    loadStoreData();
    setMode(mode);
    openTablet();
    ASSERT_TRUE(settleUntil([&] { return topPath() == "TabletOrderHomeRoute"; }));
    ASSERT_TRUE(settleUntil([&] { return homeReady(); }));
    const store_server_test::Answer made = local->call(
        "POST", QStringLiteral("/api/order?order_type=%1&staff=Jun&guests=1").arg(QString::fromLatin1(orderType)), QByteArray(), kDevice);
    ASSERT_EQ(made.status, 200) << made.text().toStdString();
    orderId = QString::fromStdString(made.json()["id"].get<std::string>());
    orderNumber = QString::fromStdString(made.json()["orderNumber"].get<std::string>());
    lineIds.clear();
    for (const auto& [item, quantity] : {std::pair<qint64, qint64>{1001, 2}, {1006, 1}}) {
      const store_server_test::Answer added = local->call(
          "POST", "/v3/details", Json{{"itemId", item}, {"quantity", quantity}, {"seat", 0}, {"menuId", 1}, {"staff", "Jun"}}, kDevice);
      ASSERT_EQ(added.status, 200) << added.text().toStdString();
      const Json order = added.json();
      lineIds << QString::fromStdString(order["seatList"][0]["detailsList"].back()["id"].get<std::string>());
    }
    if (!whole.is_null()) {
      const store_server_test::Answer added = local->call("PUT", "/v2/details", whole, kDevice);
      ASSERT_EQ(added.status, 200) << added.text().toStdString();
      const Json order = added.json();
      for (const Json& seat : order["seatList"])
        for (const Json& l : seat["detailsList"]) {
          const QString id = QString::fromStdString(l["id"].get<std::string>());
          if (!lineIds.contains(id)) lineIds << id;
        }
    }
    runTask(OrderService::read()->getOrderById(orderId));
    ASSERT_TRUE(current() && current()->id == orderId);
    nav()->pushRoute(TabletOrderRouter::viewOrder(QStringLiteral("cart")));
    ASSERT_TRUE(settleUntil([&] { return page<TabletOrderViewOrderPage>() != nullptr; }));
    // The page builds itself again once the store has said whether promotion codes are taken
    // (its lines new and shown a turn of the event loop later): the taps wait for that page.
    ASSERT_TRUE(settleUntil([&] { return cart() && cart()->promoAvailable().has_value(); }));
    settleFor(50);
    local->faults().clearRequests();
  }
  // The row of the order's line `n` (0: the Spring Rolls, 1: the Edamame).
  QString row(int n) const { return QStringLiteral("ViewOrderPageCartItem_") + lineIds.value(n); }
  // The store's own record of the order.
  Json kept() const { return local->order(orderId).value_or(Json()); }
  // The store's record of line `n`; null when it has none.
  Json keptLine(int n) const {
    const Json order = kept();
    if (order.is_null()) return Json();
    for (const Json& seat : order["seatList"])
      for (const Json& l : seat["detailsList"])
        if (QString::fromStdString(l.value("id", std::string())) == lineIds.value(n)) return l;
    return Json();
  }
  // A text field of a kept record; empty when it has none.
  static std::string text(const Json& record, const char* key) {
    return record.is_object() && record.contains(key) && record[key].is_string() ? record[key].get<std::string>() : std::string();
  }
  int sends() const { return int(local->requests("POST", "/v2/details/send/new").size()); }

  static inline const QString kDevice = QStringLiteral("pos-1");
  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
  QString orderId, orderNumber;
  QStringList lineIds;

 private:
  int _runs = 0;
};

TEST_F(TabletViewOrderStoreTest, StaffSendsTheCartToTheKitchenOnceAndTheLinesMoveToTheOrder) {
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
  ASSERT_TRUE(settleUntil([&] { return sends() > 0; }));
  ASSERT_TRUE(settleUntil([&] { return !cart()->sendAction()->isRunning() && actionText() == i18n("kiosk.viewOrder.checkOut"); }));
  settleFor(300);
  EXPECT_EQ(sends(), 1);
  EXPECT_EQ(text(keptLine(0), "sendStatus"), "sent") << "the store has both lines sent";
  EXPECT_EQ(text(keptLine(1), "sendStatus"), "sent");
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

TEST_F(TabletViewOrderStoreTest, ARefusedKitchenSendIsShownAsRefusedAndTheCartStays) {
  open("useTableSide");
  auto setting = AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state();
  setting.directSendKitchen = true;
  AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->setState(setting);
  local->faults().refuseNext("POST", "/v2/details/send/new", 400, "The kitchen is closed");
  settleFor(50);
  tapShown("ViewOrderPageAction");
  ASSERT_TRUE(settleUntil([&] { return !failedAlert().isEmpty(); })) << "the refusal is shown";
  settleFor(200);
  EXPECT_EQ(local->faults().applied(), 1);
  EXPECT_EQ(shown(tablet::ViewOrderPageSentNotice::kRouteName), nullptr) << "no sent notice after a refusal";
  EXPECT_EQ(rows("ViewOrderPageCartItem_"), 2);
  EXPECT_FALSE(cart()->sendAction()->isRunning());
  EXPECT_EQ(text(keptLine(0), "sendStatus"), "new") << "the store sent nothing";
  EXPECT_EQ(text(keptLine(1), "sendStatus"), "new");

  // Sent the next time: the notice shows and closes by itself after 3 s.
  nav()->pop();  // the alert
  settleFor(50);
  tapShown("ViewOrderPageAction");
  ASSERT_TRUE(settleUntil([&] { return topName() == tablet::ViewOrderPageSentNotice::kRouteName; }));
  EXPECT_EQ(text(keptLine(0), "sendStatus"), "sent");
  EXPECT_EQ(text(keptLine(1), "sendStatus"), "sent");
  settleFor(tablet::ViewOrderPageSentNotice::kCloseMs - 200);
  EXPECT_EQ(topName(), tablet::ViewOrderPageSentNotice::kRouteName);
  settleFor(300);
  EXPECT_EQ(topName(), "TabletOrderViewOrderRoute");
}

TEST_F(TabletViewOrderStoreTest, AtTheTableAStaffPasscodeWithTheTakeOrderRightSends) {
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
  EXPECT_EQ(toast(), "Wrong passcode") << "no such passcode: said";
  EXPECT_EQ(field->text(), "") << "and the field emptied for the next try";
  EXPECT_EQ(sends(), 0);
  enter("4567");
  EXPECT_EQ(toast(), i18n("noPermission"));
  EXPECT_EQ(field->text(), "") << "the field is cleared";
  EXPECT_EQ(sends(), 0);
  EXPECT_EQ(text(keptLine(0), "sendStatus"), "new");
  enter("2345");
  ASSERT_TRUE(settleUntil([&] { return topName() == "TabletOrderViewOrderRoute"; })) << "the passcode page closes";
  ASSERT_TRUE(settleUntil([&] { return sends() > 0; }));
  settleFor(50);
  EXPECT_EQ(sends(), 1);
  EXPECT_EQ(text(keptLine(0), "sendStatus"), "sent");
  EXPECT_EQ(toast(), i18n("kiosk.tableOrderSentTitle"));
  EXPECT_EQ(cart()->segment(), "cart");
  ASSERT_TRUE(settleUntil([&] { return actionText() == i18n("kiosk.viewOrder.checkOut"); })) << "nothing left to send";

  // Nothing left to send: the check-out asks a server to come, with the table named.
  tapShown("ViewOrderPageAction");
  ASSERT_TRUE(settleUntil([&] { return shown("ViewOrderPageAskServerDialog") != nullptr; }));
  tapShown("ViewOrderPageCheckOutOk");
  ASSERT_TRUE(settleUntil([&] { return !local->requests("POST", "/v2/notification").isEmpty(); }));
  const store_server::HttpCall asked = *local->last("POST", "/v2/notification");
  EXPECT_TRUE(QString::fromUtf8(asked.body).contains("Asked to checkout")) << asked.body.toStdString();
  // The store keeps the call for the terminals.
  const store_server_test::Answer kept = local->call("GET", "/v2/notification", QByteArray(), QStringLiteral("pos-2"));
  ASSERT_EQ(kept.status, 200) << kept.text().toStdString();
  EXPECT_TRUE(kept.text().contains("Asked to checkout")) << kept.text().toStdString();
}

TEST_F(TabletViewOrderStoreTest, CartLinesChangeOneCallEachAndALineOfOneAsksBeforeDeleting) {
  open("staffOrder");
  auto* edamame = shown(row(1));
  ASSERT_NE(edamame, nullptr);
  tap(edamame, "ViewOrderPageCartItemMinus");  // quantity 1: the delete question
  ASSERT_TRUE(settleUntil([&] { return shown("ViewOrderPageDeleteDialog") != nullptr; }));
  tapShown("ViewOrderPageDeleteDialogCancel");
  settleFor(100);
  EXPECT_TRUE(local->requests("DELETE", "/api/details").isEmpty());
  EXPECT_TRUE(local->requests("POST", "/api/details/quantity").isEmpty()) << "never a quantity of 0";
  EXPECT_EQ(keptLine(1).value("quantity", qint64(0)), 1);

  tap(shown(row(0)), "ViewOrderPageCartItemMinus");  // quantity 2: one less
  ASSERT_TRUE(settleUntil([&] { return !local->requests("POST", "/api/details/quantity").isEmpty(); }));
  EXPECT_EQ(local->requests("POST", "/api/details/quantity").size(), 1);
  EXPECT_EQ(local->last("POST", "/api/details/quantity")->queryValue("quantity"), "1");
  EXPECT_EQ(local->last("POST", "/api/details/quantity")->queryValue("detail_id"), lineIds[0]);
  ASSERT_TRUE(settleUntil([&] {
    auto* q = shown(row(0)) ? shown(row(0))->findChild<QLabel*>("ViewOrderPageCartItemQuantity") : nullptr;
    return q && q->text() == "1";
  }));
  EXPECT_EQ(keptLine(0).value("quantity", qint64(0)), 1) << "the store has one Spring Roll";

  // A comment saved with its whole text.
  tap(shown(row(0)), "ViewOrderPageCartItemComment");
  ASSERT_TRUE(settleUntil([&] { return shown<QTextEdit>("ViewOrderPageCommentField") != nullptr; }));
  shown<QTextEdit>("ViewOrderPageCommentField")->setPlainText("No onions");
  screenshot(window.get(), "tablet_view_order_comment");
  tapShown("ViewOrderPageCommentAdd");
  ASSERT_TRUE(settleUntil([&] { return !local->requests("PATCH", "/v2/order/update/notes").isEmpty(); }));
  EXPECT_EQ(Json::parse(local->last("PATCH", "/v2/order/update/notes")->body.toStdString())[0]["note"], "No onions");
  ASSERT_TRUE(settleUntil([&] { return text(keptLine(0), "note") == "No onions"; })) << "the store keeps the note";

  // Delete after the question's yes (once the comment card has gone and the lines are back).
  ASSERT_TRUE(settleUntil([&] { return shown(row(1)) != nullptr; }));
  QPointer<QWidget> asked = shown(row(1));
  tap(asked, "ViewOrderPageCartItemDelete");
  ASSERT_TRUE(settleUntil([&] { return shown("ViewOrderPageDeleteDialogDelete") != nullptr; }));
  // The order comes back from the store while the question is open: the lines are built anew,
  // and the yes still deletes the line it was asked for.
  runTask(OrderService::read()->getOrderById(orderId));
  ASSERT_TRUE(settleUntil([&] { return asked.isNull(); }));
  tapShown("ViewOrderPageDeleteDialogDelete");
  ASSERT_TRUE(settleUntil([&] { return rows("ViewOrderPageCartItem_") == 1; }));
  ASSERT_EQ(local->requests("DELETE", "/api/details").size(), 1);
  EXPECT_EQ(Json::parse(local->last("DELETE", "/api/details")->body.toStdString())["detailIDs"],
            Json::array({lineIds[1].toStdString()}));
  EXPECT_TRUE(keptLine(1).is_null() || keptLine(1).value("quantity", qint64(1)) == 0 || keptLine(1).contains("deletedBy"))
      << "the store has the Edamame off: " << keptLine(1).dump();
  EXPECT_EQ(std::llround(kept()["subtotalAmount"].get<double>() * 100), 695) << "one Spring Roll left";
}

// The self-order confirm: which road each setting takes. Cash at the counter holds, prints and
// lets the order go, and only then shows the pay-at-counter card.
TEST_F(TabletViewOrderStoreTest, SelfOrderConfirmTakesTheRoadOfTheStoresSettings) {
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
    }, row.orderType);
    auto setting = AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state();
    setting.acceptCreditCardPayment = row.tabletCards;
    AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->setState(setting);
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(row.localServer));
    ASSERT_EQ(current()->orderType, QString::fromLatin1(row.orderType));
    settleFor(50);
    EXPECT_EQ(shown("ViewOrderPageHeaderSegmentedButton"), nullptr) << "a guest sees no segments";
    tapShown("ViewOrderPageAction");
    ASSERT_TRUE(settleUntil([&] { return topName() == row.next; })) << topName().toStdString();
    const bool cash = QString::fromLatin1(row.next) == "Cash";
    EXPECT_EQ(local->requests("GET", "/api/order/hold").size(), cash ? 1 : 0);
    if (cash) {
      EXPECT_FALSE(local->requests("GET", "/api/order/unlock").isEmpty()) << "the order is let go";
      EXPECT_EQ(local->requests("POST", "/v2/order/print").size(), 1) << "the receipt was printed and counted";
      // The store holds the order's lines for the counter, counts its receipt and no terminal holds it.
      EXPECT_EQ(text(keptLine(0), "sendStatus"), "hold");
      EXPECT_EQ(kept().value("printCount", qint64(0)), 1);
      EXPECT_EQ(local->lockedOrderId(kDevice), QString());
      EXPECT_EQ(text(kept(), "orderStatus"), "open") << "the guest pays at the counter";
      auto* card = qobject_cast<tablet::Cash*>(nav()->top()->widget());
      ASSERT_NE(card, nullptr);
      EXPECT_EQ(shown<QLabel>("CashOrderNumber")->text(), i18n("kiosk.payment.order") + orderNumber);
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
TEST_F(TabletViewOrderStoreTest, TheCashCardShowsOnlyWhenTheOrderWasTakenPrintedAndLetGo) {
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
    if (row.holdRefused) local->faults().refuseNext("GET", "/api/order/hold", 500, "no", 10);
    if (row.unlockRefused) local->faults().refuseNext("GET", "/api/order/unlock", 500, "no", 10);
    tapShown("ViewOrderPageAction");
    ASSERT_TRUE(settleUntil([&] { return !failedAlert().isEmpty(); }, 15000));
    EXPECT_EQ(failedAlert(), i18n("tabletOrder.payment.askServer"));
    EXPECT_EQ(shown("Cash"), nullptr);
    EXPECT_EQ(page<TabletOrderViewOrderPage>(), cart()) << "the guest stays on the cart";
    if (row.holdRefused) {
      EXPECT_GE(local->faults().applied(), 1);
      EXPECT_EQ(text(keptLine(0), "sendStatus"), "new") << "the store holds nothing";
    }
    if (row.unlockRefused) {
      EXPECT_GE(local->faults().applied(), 1);
      EXPECT_EQ(local->lockedOrderId(kDevice), orderId) << "the store still has the tablet holding it";
    }
    window.reset();
    settleFor(100);
    PaymentPrinter::install(std::make_shared<DispatchPaymentPrinter>());
  }
}

TEST_F(TabletViewOrderStoreTest, PromotionCodesAreOfferedOnlyOnTrueAndAppliedOrRemoved) {
  // The store takes one code, "SAVE5", for 5.00 off.
  const auto withCode = [](Json& d) { d["promotionCodes"] = Json::array({Json{{"code", "SAVE5"}, {"name", "Save five"}, {"amount", 5.0}}}); };
  // Where the cloud cannot say whether codes are taken (an error, an answer that does not read),
  // the guest is told that codes cannot be taken now instead of finding no box.
  const struct {
    const char* name;
    FakeReply answer;
    bool offered;
    bool unknown;
  } rows[] = {{"false", FakeReply::json(Json(false)), false, false},
              {"an error", FakeReply::text("down", 500), false, true},
              {"another JSON value", FakeReply::json(Json{{"available", true}}), false, true},
              {"true", FakeReply::json(Json(true)), true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    cloud->reply("GET", "/online-order/promotion/codeAvailable/*", row.answer);
    open("staffOrder", withCode);
    ASSERT_TRUE(settleUntil([&] { return cart()->promoAvailable().has_value(); }));
    settleFor(50);
    EXPECT_EQ(*cart()->promoAvailable(), row.offered);
    EXPECT_EQ(cart()->promoUnknown(), row.unknown);
    EXPECT_EQ(shown("ViewOrderPagePromoCodeButton") != nullptr, row.offered);
    auto* notice = shown<QLabel>("ViewOrderPagePromoUnavailable");
    EXPECT_EQ(notice != nullptr, row.unknown);
    if (notice) {
      EXPECT_EQ(notice->text(), tablet::say("kiosk.viewOrder.promoUnavailable", "Promo codes cannot be taken right now."));
      screenshot(window.get(), "tablet_cart_promo_unavailable");
      window->resize(1280, 800);
      settleFor(100);
      screenshot(window.get(), "tablet_cart_promo_unavailable_small");
    }
    if (!row.offered) {
      window.reset();
      settleFor(50);
    }
  }
  // A code the store does not take: its words as a toast, the field cleared, the button still
  // applies, and the order keeps no code.
  const double total = kept()["totalAmount"].get<double>();
  ASSERT_TRUE(settleUntil([&] { return tapShown("ViewOrderPagePromoCodeButton"); }));
  ASSERT_TRUE(settleUntil([&] { return shown<QLineEdit>("ViewOrderPagePromoCodeField") != nullptr; }));
  shown<QLineEdit>("ViewOrderPagePromoCodeField")->setText("OLD1");
  screenshot(window.get(), "tablet_view_order_promo");
  tapShown("ViewOrderPagePromoCodeAction");
  ASSERT_TRUE(settleUntil([&] { return shown("ViewOrderPagePromoCodeDialog") == nullptr; }));
  EXPECT_EQ(toast(), "This code is not valid");
  ASSERT_TRUE(local->last("POST", "/v2/promotion"));
  EXPECT_EQ(local->last("POST", "/v2/promotion")->queryValue("code").value_or(""), "OLD1");
  EXPECT_TRUE(kept()["promotionList"].empty());
  ASSERT_TRUE(settleUntil([&] { return tapShown("ViewOrderPagePromoCodeButton"); }));
  ASSERT_TRUE(settleUntil([&] { return shown<QLineEdit>("ViewOrderPagePromoCodeField") != nullptr; }));
  EXPECT_EQ(shown<QLineEdit>("ViewOrderPagePromoCodeField")->text(), "");
  EXPECT_EQ(shown<QPushButton>("ViewOrderPagePromoCodeAction")->text(), i18n("kiosk.viewOrder.apply"));

  // The store's code: 5.00 off the order it keeps, which shows the promotion; the next action
  // takes it off again.
  shown<QLineEdit>("ViewOrderPagePromoCodeField")->setText("SAVE5");
  tapShown("ViewOrderPagePromoCodeAction");
  ASSERT_TRUE(settleUntil([&] { return current()->promotionCode == QStringLiteral("SAVE5"); }));
  EXPECT_EQ(text(kept(), "promotionCode"), "SAVE5");
  EXPECT_LT(kept()["totalAmount"].get<double>(), total);
  ASSERT_TRUE(settleUntil([&] {
    for (QLabel* label : window->findChildren<QLabel*>("ViewOrderPageTotalLabel"))
      if (label->isVisible() && label->text() == "Save five") return true;
    return false;
  }));
  ASSERT_TRUE(settleUntil([&] { return tapShown("ViewOrderPagePromoCodeButton"); }));
  ASSERT_TRUE(settleUntil([&] { return shown<QPushButton>("ViewOrderPagePromoCodeAction") != nullptr; }));
  EXPECT_EQ(shown<QPushButton>("ViewOrderPagePromoCodeAction")->text(), i18n("kiosk.viewOrder.remove"));
  EXPECT_EQ(shown<QLineEdit>("ViewOrderPagePromoCodeField")->text(), "SAVE5");
  tapShown("ViewOrderPagePromoCodeAction");
  ASSERT_TRUE(settleUntil([&] { return !local->requests("DELETE", "/v2/promotion").isEmpty(); }));
  ASSERT_TRUE(settleUntil([&] { return shown("ViewOrderPagePromoCodeDialog") == nullptr; }));
  EXPECT_EQ(local->requests("POST", "/v2/promotion").size(), 2) << "the removal applied nothing";
  ASSERT_TRUE(settleUntil([&] { return kept()["promotionList"].empty(); }));
  EXPECT_DOUBLE_EQ(kept()["totalAmount"].get<double>(), total);
}

}  // namespace

namespace {

// The cart's Edit opens the options wizard on the line it edits. The wizard used to keep the
// body an earlier wizard had left (another item's choices, sent over this line on Add to Cart)
// and had no way out of an edit.
TEST_F(TabletViewOrderStoreTest, EditLoadsTheLineItEditsAndCanBeLeftWithoutSending) {
  OrderDetailService::defineProvider();  // as the program's start does
  // Dan Dan Noodles with 2012, 2003 and two of 2023, added whole to the order at the store.
  const auto option = [](qint64 id, qint64 quantity) { return Json{{"modifierId", id}, {"quantity", quantity}, {"priceOverride", nullptr}}; };
  const Json noodles = Json::array({Json{{"menuItemID", 1022}, {"variantID", nullptr}, {"quantity", 1}, {"weight", nullptr},
                                         {"priceOverride", nullptr}, {"note", nullptr}, {"specialRequestList", Json::array()},
                                         {"modifierList", Json::array({option(2012, 1), option(2003, 1), option(2023, 2)})},
                                         {"seat", 0}, {"orderType", "to go"}, {"menuID", 1}, {"addedBy", "Jun"},
                                         {"comboDetailsList", Json::array()}, {"discountList", Json::array()}}});
  open("selfOrder", {}, "to go", noodles);
  ASSERT_EQ(lineIds.size(), 3);
  const QString edited = lineIds.value(2);
  const QString editPath = QStringLiteral("/v2/details/") + edited;
  const auto keptOptions = [&] {
    QMap<qint64, qint64> out;
    for (const Json& m : keptLine(2).value("modifierList", Json::array())) out[m["modifierItemID"].get<qint64>()] += m["quantity"].get<qint64>();
    return out;
  };
  ASSERT_EQ(keptOptions(), (QMap<qint64, qint64>{{2012, 1}, {2003, 1}, {2023, 2}})) << keptLine(2).dump();
  // What an earlier wizard left: a line of another item.
  OrderDetailReqBody stale;
  stale.menuItemId = 1011;
  stale.variantId = 3001;
  OrderDetailReqBodyModifier pick;
  pick.modifierId = 2001;
  pick.quantity = 1;
  stale.modifierList = QList<OrderDetailReqBodyModifier>{pick};
  OrderDetailRequest::read()->setState(stale);

  const auto held = [] {
    QMap<qint64, qint64> out;
    if (const auto body = OrderDetailRequest::read()->state())
      for (const auto& e : body->modifierList) out[e.modifierId.value_or(0)] += e.quantity;
    return out;
  };
  const auto edit = [&]() -> tablet::TabletOrderOptionsPage* {
    QWidget* row = shown("ViewOrderPageCartItem_" + edited);
    if (!row) return nullptr;
    tap(row, "ViewOrderPageCartItemEdit");
    tablet::TabletOrderOptionsPage* wizard = nullptr;
    if (!settleUntil([&] { return (wizard = page<tablet::TabletOrderOptionsPage>()) && wizard->isReady(); })) return nullptr;
    return wizard;
  };
  tablet::TabletOrderOptionsPage* wizard = edit();
  ASSERT_NE(wizard, nullptr);
  const QMap<qint64, qint64> line{{2012, 1}, {2003, 1}, {2023, 2}};
  EXPECT_EQ(held(), line) << "the edited line's own choices";
  EXPECT_NE(wizard->findChild<QWidget*>("OptionsPageHeaderBack"), nullptr) << "a way out";
  auto* cancel = wizard->findChild<QAbstractButton*>("OptionsPageFooterBack");
  ASSERT_NE(cancel, nullptr) << "the first page of an edit has its cancel";
  EXPECT_EQ(cancel->text(), tablet::say("kiosk.sugar.cancel", "Cancel"));

  // Cancel: back in the cart, nothing sent.
  tap(wizard, "OptionsPageFooterBack");
  ASSERT_TRUE(settleUntil([&] { return page<TabletOrderViewOrderPage>() != nullptr && !page<tablet::TabletOrderOptionsPage>(); }));
  EXPECT_TRUE(local->requests("PUT", editPath).isEmpty());

  // Again, with one extra less: the store is asked to hold this line's choices.
  wizard = edit();
  ASSERT_NE(wizard, nullptr);
  for (int page = 1; page <= 2; ++page) {
    tap(wizard, "OptionsPageFooterNext");
    ASSERT_TRUE(settleUntil([&] { return wizard->currentPage() == page; }));
  }
  tap(wizard, "OptionsPageModifierMinus_2023");
  ASSERT_TRUE(settleUntil([&] { return held().value(2023) == 1; }));
  tap(wizard, "OptionsPageFooterNext");
  ASSERT_TRUE(settleUntil([&] { return !local->requests("PUT", editPath).isEmpty(); }));
  const Json sent = Json::parse(local->last("PUT", editPath)->body.toStdString());
  const Json& body = sent.is_array() ? sent[0] : sent;
  QMap<qint64, qint64> options;
  for (const Json& e : body["modifierList"]) options[e["modifierId"].get<qint64>()] += e["quantity"].get<qint64>();
  EXPECT_EQ(options, (QMap<qint64, qint64>{{2012, 1}, {2003, 1}, {2023, 1}})) << body.dump();
  EXPECT_NE(body.value("variantID", Json()), Json(3001)) << "nothing of the other item's line";
  ASSERT_TRUE(settleUntil([&] { return keptOptions().value(2023) == 1; })) << keptLine(2).dump();
  EXPECT_EQ(keptOptions(), (QMap<qint64, qint64>{{2012, 1}, {2003, 1}, {2023, 1}})) << "the store holds the edited choices";
  EXPECT_EQ(keptLine(2).value("menuItemID", Json()), 1022);
}

}  // namespace
