/*
 * Builds orders as JSON, places them at the fake store server and on screen, and drives the
 * split-check page by taps on named widgets. The builders nest: lines go into seats, and seats
 * into an order or into one check of a group. A test signs in first, then sets up the store's
 * printing if it matters, then opens the split with an order. The helpers that read or tap the
 * page look up the navigator's top page on each call, so they work only while the split-check page
 * is on top.
 */
#pragma once

// What the split-check page tests share: the fixture with a group's order and the split helpers.
#include "ui/front_ends/landscape/pages/split_check_page/split_check_page.h"

#include <QLabel>
#include <QLineEdit>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/front_ends/landscape/landscape_print_support.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page.h"
#include "ui/front_ends/landscape/pages/split_check_page/views/split_custom_view.h"
#include "ui/front_ends/landscape/pages/split_check_page/views/split_dish_view.h"
#include "ui/front_ends/landscape/pages/split_check_page/views/split_evenly_view.h"
#include "ui/front_ends/landscape/pages/split_check_page/views/split_preview_card.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/shared_widgets/dialogs/payment_complete_dialog.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/money_text_controller.h"
#include "ui/shared_widgets/number_picker.h"

using namespace landscape;

namespace {

// The unit price is derived from the line's amount: quantity 2 and 13.00 give 6.50. The divisor is
// at least 1, so a line of quantity 0 does not divide by zero.
inline Json _splitLine(const QString& id, qint64 quantity, double amount) {
  return Json{{"id", id.toStdString()},   {"menuID", 1},        {"menuItemID", 1001},
              {"quantity", quantity},     {"price", amount / double(std::max<qint64>(quantity, 1))},
              {"subtotalAmount", amount}, {"sendStatus", "sent"}, {"breakLine", false},
              {"splitCount", 1},          {"orderType", "stay"}, {"menuItemName", "Dan Dan Noodles " + id.toStdString()}};
}

inline Json _splitSeat(qint64 number, Json lines) { return Json{{"seat", number}, {"detailsList", std::move(lines)}}; }

// A dine-in order of four seats (the shared seat and three guests), 45.90 in all.
inline Json _fourSeats(const QString& id = "o1") {
  Json o = FakeStoreServer::newOrder(id);
  o["orderType"] = "stay";
  o["orderNumber"] = "52";
  o["serverName"] = "Manager";
  o["orderStatus"] = "open";
  // The even split starts from this number and not from the seats, so the page opens with 3 checks
  // although there are four seats.
  o["numOfGuest"] = 3;
  // The totals are written by hand and must match the lines below: 9.00 + 12.30 + 13.00 + 11.60 =
  // 45.90. Change them together.
  o["subtotalAmount"] = 45.9;
  o["totalAmount"] = 45.9;
  o["balanceAmount"] = 45.9;
  o["seatList"] = Json::array({_splitSeat(0, Json::array({_splitLine("s1", 1, 9.0)})),
                               _splitSeat(1, Json::array({_splitLine("a1", 1, 12.3)})),
                               _splitSeat(2, Json::array({_splitLine("b1", 2, 13.0)})),
                               _splitSeat(3, Json::array({_splitLine("c1", 1, 11.6)}))});
  return o;
}

// One check of a group as the store server forms it: its own lines and its total.
inline Json _groupCheck(const QString& id, qint64 sequence, double total) {
  Json o = FakeStoreServer::newOrder(id);
  o["orderType"] = "stay";
  o["orderNumber"] = "52";
  o["serverName"] = "Manager";
  o["orderStatus"] = "open";
  // Checks belong together by this ID and are told apart by their sequence number; _simple repeats
  // the same "g1" and "52".
  o["orderGroupID"] = "g1";
  o["orderGroupSequenceNumber"] = sequence;
  o["subtotalAmount"] = total;
  o["totalAmount"] = total;
  o["balanceAmount"] = total;
  // The line's ID comes from the check's, "c1" giving "c1-l", so two checks of a group never share
  // a line ID.
  o["seatList"] = Json::array({_splitSeat(0, Json::array({_splitLine(id + "-l", 1, total)}))});
  return o;
}

// The short form of a check: ID, status, sequence and total are taken from the given order, the
// rest is fixed to the values _groupCheck uses.
inline Json _simple(const Json& order) {
  return Json{{"id", order["id"]},
              {"orderGroupID", "g1"},
              {"orderStatus", order["orderStatus"]},
              {"orderType", "stay"},
              {"orderNumber", "52"},
              {"orderGroupSequenceNumber", order["orderGroupSequenceNumber"]},
              {"serverName", "Manager"},
              {"totalAmount", order["totalAmount"]},
              {"created", "2026-05-14T19:32:00.000Z"},
              {"createdTimeForDisplay", "2026-05-14T19:32:00.000Z"}};
}

}  // namespace

class SplitCheckPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    replyToPaymentCalls();
    server->reply("POST", "/v2/party/check-requested", FakeReply::empty(200));
  }
  void TearDown() override {
    // The window goes first and pending events settle before the pool ends, so no widget is left
    // that could still use a printer. The base class is torn down last, the reverse of SetUp.
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }

  // Printing as the store says: only the sales receipt, or nothing at all.
  static void usePrinting(bool autoSales) {
    Json data = payload();
    // Only this setting follows the argument; the two card receipt settings are the same in both
    // cases.
    data["printerSetting"]["autoSalesReceipt"] = autoSales;
    data["printerSetting"]["ccInSalesReceipt"] = false;
    data["printerSetting"]["ccReceiptPrintAction"] = 3;
    useStore(data);
  }
  // The store's sales printer at the fake printer; the way on after a payment is home.
  static void useFront(const FakePrinter* front) {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    // A null printer empties the list, so the store then has no sales printer at all.
    setting.localPrinterSetting.salesPrinters = front ? QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-receipt", front->address())}
                                                      : QList<PosTerminalLocalPrinterSettingOption>{};
    setting.localPrinterSetting.runnerPrinters = {};
    setting.localPrinterSetting.packerPrinters = QList<PosTerminalLocalPrinterSettingOption>{};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    setting.generalSetting.other.destinationAfterOrder = "Home";
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  bool openSignedIn() {
    // The result has to be checked by the test, since nothing is signed in when the home page did
    // not open.
    if (!openHome()) return false;
    signIn(staffWithPin("1234"));
    return true;
  }
  // The order locked by this terminal at the fake and on screen, the split-check page on top.
  void openSplit(const Json& order) {
    // The server must know the order before it can be locked, and the order must be on screen
    // before the route is pushed.
    server->putOrder(order);
    server->lock("pos-1", QString::fromStdString(order["id"].get<std::string>()));
    putOrderOnScreen(order);
    nav()->pushRoute(LandscapePosRouter::byPath("/split-check"));
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    pump();
  }
  SplitCheckPage* page() const {
    // Null while another page, such as the payment page, is on top.
    Route* top = nav()->topPage();
    return top ? qobject_cast<SplitCheckPage*>(top->widget()) : nullptr;
  }
  template <class V>
  V* view() const {
    // Null as well when the page shows the view of another method, so a test can use it to ask
    // which view is up.
    return page() ? qobject_cast<V*>(page()->currentView()) : nullptr;
  }
  static void pump(int rounds = 4) {
    // Handling one event may post another, so several rounds are run; this does not wait for
    // anything that takes time.
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void press(QWidget* root, const QString& key) {
    ASSERT_NE(root, nullptr) << key.toStdString();
    tap(root, key);
    pump();
  }
  QString text(const QString& key) const {
    auto* label = page()->findChild<QLabel*>(key);
    // A missing label gives its key in the text, so a failed comparison names the widget that was
    // not found.
    return label ? label->text() : QString("<no %1>").arg(key);
  }
  QStringList offeredTabs() const {
    QStringList out;
    // The keys are tried in this fixed order, so the result tells which tabs exist and not how
    // they are laid out.
    for (const char* key : {"splitEvenly", "splitSeat", "splitDish", "splitCustom"})
      if (page()->findChild<QWidget*>(QString("SplitTab-") + key)) out.append(key);
    return out;
  }
  // Confirms and waits until the request of that path reached the store server.
  void confirm(const QString& button, const QString& path) {
    press(page(), button);
    // This waits for the request only; what the page does with the reply has to be awaited by the
    // test.
    ASSERT_TRUE(server->waitForRequests("POST", path)) << path.toStdString();
    pump();
  }
  // Works on the custom tab only. Digits enter from the cents up: "5" is 0.05, and "1", "5", "3",
  // "0" make 15.30.
  void key(const QString& label) { press(view<SplitCustomView>(), "NumberKeyPad_" + label); }
  static Order::Ptr onScreen() { return TakingOrder::read()->state(); }
  QStringList alerts(const char* kind) const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  // Back to the split-check page from the payment page above it.
  void backToSplit() {
    // The name alone is not enough: the route must also be a page, so popping does not stop at a
    // dialog.
    nav()->popUntil([](Route* r) { return r->isPage() && r->name() == QLatin1String("SplitCheckRoute2"); });
    pump();
  }

  std::unique_ptr<PrinterPool> pool;
};
