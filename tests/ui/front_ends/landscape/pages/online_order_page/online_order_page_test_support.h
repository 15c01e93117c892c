/*
 * Builds the store server's JSON for online orders and drives the board page with it. _board wraps
 * rows from _boardRow into the reply to GET /v2/external-order, while _onlineOrder makes the full
 * order that a test puts on the server under the same id. The two are separate, so a test that
 * moves an order on must replace the board reply itself, before the tap that reloads it. SetUp
 * starts with an empty board and records each status mark in marks; openBoard then signs in and
 * shows the page, after usePrinters when the test prints.
 */
#pragma once

// What the online-order page tests share: the fixture with the event stream and the order helpers.
#include "ui/front_ends/landscape/pages/online_order_page/online_order_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include "providers/online_order_provider/online_order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "providers/udp_event_provider/store_event_fixtures.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/front_ends/landscape/landscape_print_support.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/online_order_page/online_order_dialogs.h"
#include "ui/front_ends/landscape/pages/online_order_page/online_order_list.h"
#include "ui/front_ends/landscape/pages/online_order_page/online_order_preview.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/individual_toggle_buttons.h"

using namespace landscape;

namespace {

// The order number stays empty while the order is new, because the kitchen send assigns it. There
// is no timeDue, so a scheduled row counts as ASAP until a test adds one. The item count and total
// match the order _onlineOrder builds.
inline Json _boardRow(const QString& id, const QString& originStatus, const QString& orderStatus = "open",
               const QString& platform = "BRELMPOS", const QString& name = "Ada Lane") {
  return Json{{"id", id.toStdString()},
              {"platform", platform.toStdString()},
              {"orderNumber", originStatus == u"new" ? "" : "57"},
              {"orderType", "pickup"},
              {"orderStatus", orderStatus.toStdString()},
              {"originStatus", originStatus.toStdString()},
              {"customerName", name.toStdString()},
              {"customerPhone", "(555) 010-2233"},
              {"itemCount", 2},
              {"totalAmount", 21.75}};
}

// All nine lists are present even when empty, so _board({}) is a valid empty board. A passed list
// replaces the empty one of that name; a misspelt name would merely add another key and leave its
// rows off the board.
inline Json _board(std::initializer_list<std::pair<const char*, Json>> lists) {
  Json board = Json::object();
  for (const char* list : {"newOrders", "inprogressOrders", "readyOrders", "scheduledOrders", "cateringOrders",
                           "completedOrders", "rejectedOrders", "missedOrders", "voidOrders"})
    board[list] = Json::array();
  for (const auto& [name, rows] : lists) board[name] = rows;
  return board;
}

// The quantity is 1, so price and subtotal are the same amount. Lines share menuItemID 1001, and
// the accept test finds "Spring Rolls" twice on the runner ticket, not the names given here.
inline Json _onlineLine(const QString& id, const QString& name, double amount, const QString& status = "new") {
  return Json{{"id", id.toStdString()},   {"menuID", 1},        {"menuItemID", 1001},
              {"quantity", 1},            {"price", amount},    {"subtotalAmount", amount},
              {"sendStatus", status.toStdString()}, {"breakLine", false}, {"orderType", "pickup"},
              {"menuItemName", name.toStdString()}};
}

// The full order behind a board row.
inline Json _onlineOrder(const QString& id, const QString& originStatus, const QString& platform = "BRELMPOS") {
  // Starts from the fake server's own new order and overwrites what makes it an online one. The
  // payment status is not set here; tests that depend on it write orderStatus themselves.
  Json o = FakeStoreServer::newOrder(id);
  o["orderType"] = "pickup";
  o["orderNumber"] = originStatus == u"new" ? "" : "57";
  o["origin"] = "Online Order";
  o["originPlatform"] = platform.toStdString();
  o["originStatus"] = originStatus.toStdString();
  o["originOrderNumber"] = "DD-8841";
  o["originPayment"] = "Online";
  o["customerName"] = "Ada Lane";
  o["customerPhone"] = "(555) 010-2233";
  o["customerAddress"] = "12 Harbour Road";
  o["numOfGuest"] = 12;
  // Keep the amounts in step: the lines of 12.5 and 7.5 make 20.0, and tax of 1.75 brings the
  // total to 21.75, which the totals test and _boardRow repeat.
  o["subtotalAmount"] = 20.0;
  o["totalTaxAmount"] = 1.75;
  o["totalAmount"] = 21.75;
  o["seatList"] = Json::array({Json{{"seat", 0},
                                    {"detailsList", Json::array({_onlineLine("d1", "Dan Dan Noodles", 12.5),
                                                                 _onlineLine("d2", "Scallion Pancake", 7.5)})}}});
  return o;
}

}  // namespace

class OnlineOrderPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("POST", "/v2/notification", FakeReply::empty(200));
    server->reply("POST", "/v2/order/print", FakeReply::empty(200));
    server->reply("GET", "/v2/detailhistory/*", FakeReply::json(Json::array()));
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
    server->reply("GET", "/v2/external-order", FakeReply::json(_board({})));
    // 2026-05-14 15:00 local.
    clock.setNowMicrosUtc(QDateTime(QDate(2026, 5, 14), QTime(15, 0), Qt::LocalTime).toMSecsSinceEpoch() * 1000);
    // Every platform mark is recorded with the order this terminal held locked when it came.
    for (const char* status : {"inprogress", "scheduled", "catering", "ready", "completed", "rejected"}) {
      const QString path = QString("/v2/external-order/status/") + status;
      // The handler runs long after this loop has moved on, so it keeps its own copy of the
      // status.
      server->onLockedOrder("PATCH", path, [this, s = QString(status)](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
        marks.append(s + ":" + QString::fromStdString(o["id"].get<std::string>()));
        o["originStatus"] = s.toStdString();
        return FakeReply::empty(200);
      });
    }
  }
  void TearDown() override {
    // The window goes first and gets time to wind down, so no page is left to use the printer pool
    // when it ends.
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }
  // Several rounds, because handling one event can post another. It does not wait for replies or
  // timers; those need waitFor.
  static void pump(int rounds = 6) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void press(QWidget* root, const QString& key) {
    tap(root, key);
    pump();
  }
  // Null when no page is open or another page is on top, which is how a test sees that the board
  // was closed.
  OnlineOrderPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<OnlineOrderPage*>(top->widget()) : nullptr;
  }
  OnlineOrderBoard* board() const { return page() ? page()->board() : nullptr; }
  // Each role gets its own fake printer, so a test can tell from the printer which ticket came
  // out. It edits the stored setting, leaving its other fields as they were.
  void usePrinters() {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.runnerPrinters = {testPrinterAt("demo-kitchen", kitchen.address())};
    setting.localPrinterSetting.packerPrinters = QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-packer", packer.address())};
    setting.localPrinterSetting.salesPrinters = QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-receipt", front.address())};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // Home with the store, the manager signed in, then the board.
  void openBoard(std::optional<QString> orderId = std::nullopt) {
    Json store = payload();
    // The two defaults differ, so a pickup order opening the prep-time dialog at 20 shows that the
    // pickup one was used.
    store["posDeliverySetting"] = Json{{"defaultPickupPrepTime", 20}, {"defaultDeliveryPrepTime", 45}};
    // The opposite pair to the rule table's: here autoPrintSalesReceipts alone makes the receipt
    // print on accept. The reply must be in place before open() loads the store.
    store["brelmOnlineOrderSettings"] = Json{{"autoPrintSalesReceipts", true}, {"autoPrintReceipt", false}};
    server->reply("GET", "/api/data", FakeReply::json(store));
    open();
    ASSERT_TRUE(waitForHome());
    signIn(staffWithPin("1234"));
    nav()->pushRoute(LandscapePosRouter::onlineOrderRoute(orderId));
    ASSERT_TRUE(waitFor([&] { return board() != nullptr; }));
    ASSERT_TRUE(server->waitForRequests("GET", "/v2/external-order"));
    pump();
  }
  // Needs an open board. It gives -1 for a status without a row, such as catering with no catering
  // order, and 0 for a row that counts nothing.
  int countOf(const QString& status) const {
    auto* row = board()->findChild<QWidget*>("OnlineOrderStatus-" + status);
    if (!row) return -1;
    return row->findChild<QWidget*>("OnlineOrderCount")->property("count").toInt();
  }
  // A timeout fails the test, but ASSERT returns only from this helper, so the caller's next lines
  // still run.
  void waitForBoard(const std::function<bool()>& ready) {
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return ready();
    }, 8000));
    pump();
  }
  bool printQueued(const FakePrinter& printer) {
    const bool done = waitFor([&] {
      // Repeated on every poll, so a job queued after the first pass is still picked up.
      pool->doPrintJobs();
      return pool->pendingJobIds(printer.address()).isEmpty();
    }, 8000);
    // An empty queue does not mean the printer has read everything, so it gets a little longer
    // before its text is examined.
    settle(200);
    return done;
  }
  static QString textAt(const FakePrinter& printer) { return decodeEscPos(printer.received()).lines().join('\n'); }

  std::unique_ptr<PrinterPool> pool;
  FakePrinter kitchen, packer, front;
  // Marks in order of arrival, such as "ready:oo-1". Comparing the whole list also catches a mark
  // sent twice or too early.
  QStringList marks;
};
