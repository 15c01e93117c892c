/*
 * Drives the payment page with one order that the fake server holds and the page reads. SetUp
 * defines the services and installs the server handlers, a test then builds an order with _hhOrder
 * and hands it to openPayment, and key presses the number pad on the page it returns. The cash
 * handler changes the held order in place, so the group list, the short entry and the party answer
 * with the new status afterwards. A test about a split group fills _group before the page asks for
 * it. Results are read back through the dialog, alert, label and paid() helpers.
 */
#pragma once

// The hand-held payment page against the fake store server, signed in on the main menu with an
// order locked and on screen; the store server takes cash, lists a group's invoices, sends the
// kitchen lines and knows the table's party.
#include "ui/front_ends/handheld/pages/payment_page/payment_page.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <mutex>

#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "providers/tip_selection_notifier/tip_select.h"
#include "services/routing_observer/routing_observer.h"
#include "ui/runtime/status_alert.h"
#include "services/store/order/order_service.h"
#include "services/store/party/party_service.h"
#include "ui/front_ends/handheld/dialogs/payment_complete_dialog/payment_complete_dialog.h"
#include "ui/front_ends/handheld/handheld_test_base.h"
#include "ui/front_ends/handheld/pages/home_page/home_page.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page_bottom.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page_payment_info.h"
#include "ui/front_ends/handheld/widgets/invoice_carousel/invoice_carousel.h"
#include "ui/front_ends/handheld/widgets/payment_info_details/payment_info_details.h"

namespace handpos {


// Quantity is 1, so price and subtotal are the same amount. The id also ends the name, so d1 shows
// as "Noodles d1" and two lines can be told apart.
inline Json _hhLine(const char* id, double amount, const char* status = "sent") {
  return Json{{"id", id},         {"menuID", 1},      {"menuItemID", 1001},  {"quantity", 1},
              {"price", amount},  {"subtotalAmount", amount}, {"sendStatus", status}, {"breakLine", false},
              {"orderType", "dinein"}, {"menuItemName", std::string("Noodles ") + id}};
}

// A dine-in order at table A1: 11.50 of food and 1.02 of tax, 12.52 to pay.
inline Json _hhOrder(const QString& id, double total = 12.52, const char* lineStatus = "sent") {
  Json o = FakeStoreServer::newOrder(id);
  o["orderType"] = "dinein";
  o["tableName"] = "A1";
  o["orderNumber"] = "31";
  o["orderStatus"] = "open";
  // The tax stays 1.02 whatever the total, so another total moves only the food: 20.00 gives a
  // subtotal of 18.98.
  o["subtotalAmount"] = total - 1.02;
  o["preDiscountSubtotalAmount"] = total - 1.02;
  o["totalTaxAmount"] = 1.02;
  o["taxList"] = Json::array({Json{{"name", "Sales Tax"}, {"taxRate", 8.875}, {"taxAmount", 1.02}}});
  o["totalAmount"] = total;
  o["balanceAmount"] = total;
  o["paidAmount"] = 0;
  o["changeAmount"] = 0;
  // The single line carries the whole subtotal, which keeps the lines and the order's amounts in
  // agreement.
  o["seatList"] = Json::array({Json{{"seat", 0}, {"detailsList", Json::array({_hhLine("d1", total - 1.02, lineStatus)})}}});
  return o;
}

inline Json _simple(const Json& order) {
  Json s = {{"id", order["id"]}, {"orderStatus", order["orderStatus"]}, {"orderType", order["orderType"]},
            {"orderNumber", order["orderNumber"]}, {"totalAmount", order["totalAmount"]},
            {"serverName", "Jun"}, {"tableName", "A1"}, {"created", "2026-05-14T19:32:00.000Z"},
            {"createdTimeForDisplay", "2026-05-14T19:32:00.000Z"}};
  // The group keys are copied only when the order has them, so an order outside a group gives an
  // entry without them.
  for (const char* key : {"orderGroupID", "orderGroupParent", "orderGroupSequenceNumber"})
    if (order.contains(key)) s[key] = order[key];
  return s;
}



class HandheldPaymentTest : public HandheldTest {
 protected:
  void SetUp() override {
    HandheldTest::SetUp();
    OrderService::defineProvider();
    PartyService::defineProvider();
    SurchargeDiscountNotifier::defineProvider();
    TipSelect::defineProvider();
    AppWideProviders::defineAll();
    serveStore();
  }

  // The store server's side of the payment: cash against the locked order, the invoices of a
  // group, an order's own entry, the kitchen send and the table's party.
  void serveStore() {
    server->onLockedOrder("POST", "/v2/payment/cash", [this](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
      // Without paid_amount the tender is 0 and nothing is taken. With 12.52 due, a tender of 20
      // takes 12.52, leaves 0 and gives 7.48 change; a tender of 10 leaves 2.52, gives no change
      // and the order stays open.
      const double tendered = r.query("paid_amount").value_or("0").toDouble();
      const double balance = order["balanceAmount"].get<double>();
      const double taken = std::min(tendered, balance);
      order["paidAmount"] = order["paidAmount"].get<double>() + taken;
      // Rounded to cents, because a leftover fraction from the subtraction could keep the balance
      // just above 0 and the order from turning paid.
      order["balanceAmount"] = std::round((balance - taken) * 100) / 100;
      order["changeAmount"] = std::round(std::max(0.0, tendered - balance) * 100) / 100;
      if (!order.contains("paymentList") || !order["paymentList"].is_array()) order["paymentList"] = Json::array();
      // The entry and _paid hold what was tendered, 20 in the example, while paidAmount on the
      // order grows by the 12.52 taken.
      order["paymentList"].push_back(Json{{"paymentType", "cash"}, {"paidAmount", tendered}});
      if (order["balanceAmount"].get<double>() <= 0) order["orderStatus"] = "paid";
      std::lock_guard lock(_paidMutex);
      _paid.append(tendered);
      return std::nullopt;
    });
    server->onLockedOrder("POST", "/v2/details/send/new", [](Json& order, const FakeRequest&) -> std::optional<FakeReply> {
      // Marks all lines of all seats, whatever lines the request names.
      for (Json& seat : order["seatList"])
        for (Json& line : seat["detailsList"]) line["sendStatus"] = "sent";
      return std::nullopt;
    });
    server->handle("GET", "/v2/order/split/*", [this](const FakeRequest& r) {
      const QString group = r.path.mid(QStringLiteral("/v2/order/split/").size());
      Json list = Json::array();
      // _group gives the candidates and their order. An id the server does not hold, or whose
      // order has another group or none, is skipped, so an empty _group answers with an empty
      // list.
      for (const QString& id : _group)
        if (std::optional<Json> o = server->order(id); o && (*o)["orderGroupID"] == group.toStdString()) list.push_back(_simple(*o));
      return FakeReply::json(list);
    });
    server->handle("GET", "/v2/order/simple/*", [this](const FakeRequest& r) {
      const std::optional<Json> o = server->order(r.path.mid(QStringLiteral("/v2/order/simple/").size()));
      return o ? FakeReply::json(_simple(*o)) : FakeReply::text("no such order", 404);
    });
    server->handle("GET", "/v2/order/party/*", [this](const FakeRequest& r) {
      Json orders = Json::array();
      const QString id = r.path.mid(QStringLiteral("/v2/order/party/").size());
      // Without a group the party is just the order asked for; with one it is the whole group,
      // whichever member was asked for.
      for (const QString& member : _group.isEmpty() ? QStringList{id} : _group)
        if (std::optional<Json> o = server->order(member)) orders.push_back({{"id", (*o)["id"]}, {"orderStatus", (*o)["orderStatus"]}});
      return FakeReply::json({{"id", "party-1"}, {"tableName", "A1"}, {"orders", orders}});
    });
    server->reply("POST", "/v2/party/clear", FakeReply::empty(200));
    server->reply("POST", "/v2/party/check-requested", FakeReply::empty(200));
  }

  // True or false writes the setting, and nullopt removes the key so that the unset case can be
  // tested. It changes the answer to later requests only, so call it before the page's data is
  // loaded.
  void useAutoCleanTable(std::optional<bool> on) {
    Json data = demoPayload();
    if (on) data["posOtherSetting"]["autoCleanTable"] = *on;
    else if (data.contains("posOtherSetting")) data["posOtherSetting"].erase("autoCleanTable");
    server->reply("GET", "/api/data", FakeReply::json(data));
  }

  // Signed in on the main menu, the order locked and on screen, then the payment page.
  // Sam (2345) may take payments; the manager (1234) holds every right.
  PaymentPage* openPayment(const Json& order, const QString& passcode = "2345") {
    // A step that does not come about in time gives nullptr, so a test checks the result before
    // using it.
    storeDemoBranch();
    openHandheld({720, 1280});
    if (!waitForPage("/passcode")) return nullptr;
    enterPasscode(passcode);
    if (!waitForPage("/main")) return nullptr;
    const QString id = QString::fromStdString(order["id"].get<std::string>());
    // The order must be on the server before the subscription below asks for it.
    server->putOrder(order);
    bool locked = false;
    spawn(TakingOrder::read()->subscribeToOrder(id), nullptr, [&](auto&&...) { locked = true; });
    if (!waitFor([&] { return TakingOrder::read()->state() != nullptr; })) return nullptr;
    nav()->pushNamed("/payment");
    if (!waitForPage("/payment")) return nullptr;
    PaymentPage* payment = page<PaymentPage>();
    // The route alone is not enough: key() taps on bottom(), and the carousel is empty until the
    // invoices have arrived.
    if (!waitFor([&] { return payment->bottom() && payment->paymentInfo() && !payment->paymentInfo()->carouselOrders().isEmpty(); }))
      return nullptr;
    settle(50);
    return payment;
  }
  void key(PaymentPage* payment, const QString& k) { tap(payment->bottom(), "PaymentPageBottomNumberPadKey_" + k); }
  PaymentPagePaymentCompleteDialog* completeDialog() const {
    // Null when a page is on top, or a dialog of another type.
    Route* top = nav()->top();
    return top && !top->isPage() ? qobject_cast<PaymentPagePaymentCompleteDialog*>(top->widget()) : nullptr;
  }
  // The failure alerts open on the screen, by their words.
  QStringList failedAlerts() const {
    QStringList open;
    // findChildren also returns hidden alerts, hence the check for visibility.
    for (auto* alert : nav()->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible()) open.append(alert->message());
    return open;
  }
  QStringList pagePaths() const {
    QStringList paths;
    for (Route* r : nav()->stack())
      if (r->isPage()) paths << r->name();
    return paths;
  }
  QList<double> paid() {
    // Shares the mutex with the cash handler and returns a copy, which a test can compare while
    // more cash comes in.
    std::lock_guard lock(_paidMutex);
    return _paid;
  }
  static QString labelText(QWidget* root, const QString& name) {
    auto* label = root->findChild<QLabel*>(name);
    // The marker tells a missing label from one with empty text.
    return label ? label->text() : QStringLiteral("<none>");
  }

  QStringList _group;
  std::mutex _paidMutex;
  QList<double> _paid;
};

}  // namespace handpos
