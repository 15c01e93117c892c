/*
 * Builds sample orders as JSON, opens the payment page on them against the fake store server, and
 * reads back what the page shows and what a fake printer received. The same JSON goes to the
 * server and to the screen, so both sides start out equal until a payment or a store event changes
 * one of them. A test signs in at home first, then opens the payment page, presses widgets by key
 * and waits for the result. Printing is driven by hand through the printer pool, which lives from
 * SetUp to TearDown.
 */
#pragma once

// What the payment page tests share: the fixture against the fake store server with an order on
// screen, and the helpers that read and press the page.
#include "ui/front_ends/landscape/pages/payment_page/payment_page.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include "constants/table_status_color.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "providers/udp_event_provider/store_event_fixtures.h"
#include "receipt_generator/printer_pool.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/store/payment/card_approval_journal.h"
#include "services/store/payment/payment_service.h"
#include "services/store/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/front_ends/landscape/landscape_print_support.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_middle.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page_order_seat.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_page.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/receipt_selection_page.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/signature_page.h"
#include "ui/front_ends/landscape/pages/payment_page/scripted_terminal.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "ui/shared_widgets/signature_pad.h"
#include "ui/shared_widgets/dialogs/payment_complete_dialog.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "ui/shared_widgets/money_text_controller.h"

using namespace landscape;
namespace events = store_event_fixtures;

namespace {

inline Json _payLine(const QString& id, qint64 quantity, double amount, const QString& status = "new") {
  return Json{{"id", id.toStdString()},   {"menuID", 1},        {"menuItemID", 1001},
              {"quantity", quantity},     {"price", amount / double(std::max<qint64>(quantity, 1))},
              {"subtotalAmount", amount}, {"sendStatus", status.toStdString()}, {"breakLine", false},
              {"orderType", "to go"},     {"menuItemName", "Dan Dan Noodles " + id.toStdString()}};
}

inline Json _paySeat(qint64 number, Json lines) { return Json{{"seat", number}, {"detailsList", std::move(lines)}}; }

// An order of two sent lines on one seat, 12.50 to pay.
inline Json _payOrder(const QString& id, const QString& status = "open", double balance = 12.5) {
  Json o = FakeStoreServer::newOrder(id);
  o["orderType"] = "to go";
  o["orderNumber"] = "31";
  o["serverName"] = "Manager";
  o["orderStatus"] = status.toStdString();
  o["subtotalAmount"] = 11.5;
  o["totalTaxAmount"] = 1.0;
  o["totalAmount"] = 12.5;
  // Balance and paid amount always add up to the 12.50 total: a balance of 4.5 gives 8.0 paid, and
  // the default of 12.5 gives 0.
  o["balanceAmount"] = balance;
  o["paidAmount"] = 12.5 - balance;
  // The line amounts carry the totals above: 6.5 + 5.0 = 11.5 subtotal, plus 1.0 tax = 12.5. A
  // changed line needs the fixed totals changed with it.
  o["seatList"] = Json::array({_paySeat(0, Json::array({_payLine("d1", 1, 6.5, "sent"), _payLine("d2", 2, 5.0, "sent")}))});
  return o;
}

// The same order paid in cash (20.00 handed over, 7.50 back).
inline Json _paidInCash(const QString& id) {
  Json o = _payOrder(id, "paid", 0);
  o["paidAmount"] = 12.5;
  o["changeAmount"] = 7.5;
  // The payment records the 20.00 handed over, while the order's own paid amount is net of change:
  // 20.00 - 7.50 = 12.50.
  o["paymentList"] = Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 20.0}, {"id", "p1"}}});
  return o;
}

// The same order paid by card.
inline Json _paidByCard(const QString& id) {
  Json o = _payOrder(id, "paid", 0);
  o["paidAmount"] = 12.5;
  o["paymentList"] = Json::array({Json{{"paymentType", "credit"}, {"paidAmount", 12.5}, {"posReferenceNumber", "R1"}}});
  return o;
}

// A check as one member of a split group. Checks given the same group share the group id, order
// number and table, so it is the id and the sequence number that tell them apart. It carries no
// seat list.
inline Json _check(const QString& id, const QString& status, qint64 sequence, double total, const QString& group = "g1") {
  return Json{{"id", id.toStdString()},
              {"orderGroupID", group.toStdString()},
              {"orderStatus", status.toStdString()},
              {"orderType", "stay"},
              {"orderNumber", "40"},
              {"orderGroupParent", "40"},
              {"orderGroupSequenceNumber", sequence},
              {"serverName", "Manager"},
              {"tableName", "T4"},
              {"totalAmount", total},
              {"created", "2026-05-14T19:32:00.000Z"},
              {"createdTimeForDisplay", "2026-05-14T19:32:00.000Z"}};
}

// The reference R1 and the 12.50 match the payment in _paidByCard. The card number 4242 is also
// the text printedAt looks for to recognise a card copy, so the two must change together.
inline Json _cardTransaction() {
  return Json{{"posReferenceNumber", "R1"}, {"nameOnCard", "PAT DOE"}, {"cardNum", "4242"},   {"cardType", "VISA"},
              {"authCode", "A1"},           {"status", "Approved"},      {"transactionType", "credit"},
              {"totalAmount", 12.5},        {"saleAmount", 12.5}};
}

}  // namespace

class PaymentPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    replyToPaymentCalls();
  }
  void TearDown() override {
    // The window goes before the pool, so no widget is left that could still print through it; the
    // short settle lets work already under way finish in between.
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }

  // The store's sales printer at the fake printer, its printer settings and the way on.
  void useFront(const FakePrinter& front, QString destination = "Home") {
    // The stored setting is read, changed and written back, so whatever is not set here keeps its
    // value. The runner and packer lists are emptied to leave the sales printer as the one target
    // among them.
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.salesPrinters = QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-receipt", front.address())};
    setting.localPrinterSetting.runnerPrinters = {};
    setting.localPrinterSetting.packerPrinters = QList<PosTerminalLocalPrinterSettingOption>{};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    setting.generalSetting.other.destinationAfterOrder = destination;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // The switches are written onto a new payload() in each call, so leaving out the last two turns
  // them off instead of keeping what an earlier call chose.
  static void usePrinting(bool autoSales, bool ccInSales, qint64 action, bool ccInMerchant = false, bool ccInCustomer = false) {
    Json data = payload();
    data["printerSetting"]["autoSalesReceipt"] = autoSales;
    data["printerSetting"]["ccInSalesReceipt"] = ccInSales;
    data["printerSetting"]["ccReceiptPrintAction"] = action;
    data["printerSetting"]["ccInMerchantSalesReceipt"] = ccInMerchant;
    data["printerSetting"]["ccInCustomerSalesReceipt"] = ccInCustomer;
    useStore(data);
  }

  // Null when no page is on top or the top page is another one, which lets a test wait for the
  // payment page to come or go. Ask again after a step that changes the route instead of keeping
  // the pointer.
  PaymentPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<PaymentPage*>(top->widget()) : nullptr;
  }
  // Several rounds, because handling one event can post the next. It does not wait for time to
  // pass, so an answer from the fake server needs waitFor.
  static void pump(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void press(QWidget* root, const QString& key) {
    tap(root, key);
    pump();
  }
  // The kind is matched against the alert's object name. Hidden alerts are left out, so the result
  // is what a user could read now.
  QStringList alerts(const char* kind = "FailedAlert") const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  static Order::Ptr onScreen() { return TakingOrder::read()->state(); }
  // The order locked by this terminal at the fake and on screen, the payment page over home.
  void openPayment(const Json& order) {
    server->putOrder(order);
    server->lock("pos-1", QString::fromStdString(order["id"].get<std::string>()));
    putOrderOnScreen(order);
    nav()->pushRoute(LandscapePosRouter::byPath("/payment"));
    // A failed ASSERT leaves this helper but not the calling test, which goes on with page() null
    // unless it checks.
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    pump();
  }
  bool openSignedIn() {
    if (!openHome()) return false;
    signIn(staffWithPin("1234"));
    return true;
  }
  // The order becomes paid at the store server, and the store asks this terminal to fetch it.
  void storeAsksToFetch(const Json& paid) {
    // The paid order must be at the server before the event goes out; the other way round, the
    // fetch could bring back the unpaid one.
    server->putOrder(paid);
    storeEvent(events::kRefetchOrder);
  }
  // A store event frame of the fixtures' company, as the event stream hands it over.
  static void storeEvent(const QString& frame) {
    EXPECT_TRUE(LocalStorage::setCompanyId("c1"));
    // A frame that is not accepted fails the test here, so a test of refused frames has to call
    // handleFrame itself.
    EXPECT_TRUE(UdpEventManager::handleFrame(frame));
  }
  void useEventKey() { EXPECT_TRUE(StoreEventCipher::storeKey(events::kKey)); }
  void answerCompleteDialog(const QString& button) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
    press(dialogOf<PaymentCompleteDialog>(), button);
  }
  // Hands the queued receipts to the printer (the queue's tick) until none is left for it.
  bool printQueued(const FakePrinter& printer) {
    // The condition does the work: each poll runs the pool once and then looks at the jobs left
    // for this printer. Jobs for other printers do not hold it up, and after 8 seconds the result
    // is false.
    const bool done = waitFor([&] {
      pool->doPrintJobs();
      return pool->pendingJobIds(printer.address()).isEmpty();
    }, 8000);
    settle(200);
    return done;
  }
  static QStringList receiptLines(const FakePrinter& printer) { return decodeEscPos(printer.received()).lines(); }
  // Counts lines, not occurrences: a line that holds the text twice counts once. Case matters.
  static int linesWith(const QStringList& lines, const QString& part) {
    return int(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(part); }));
  }
  // Receipts at the printer: sales receipts (they name the lines), card copies.
  struct Printed {
    int sales = 0, customerCopies = 0, cardCopies = 0, drawers = 0;
  };
  // Takes each connection as one receipt. Passing the number of connections seen before a step as
  // from counts just what that step printed.
  static Printed printedAt(const FakePrinter& printer, int from = 0) {
    Printed out;
    const auto connections = printer.connections();
    for (const auto& connection : connections.mid(from)) {
      const DecodedReceipt receipt = decodeEscPos(connection.bytes);
      const QStringList lines = receipt.lines();
      out.drawers += receipt.count(EscPosEvent::Kind::drawer);
      // Subtotal is tested first, so a sales receipt that also shows the card number is not taken
      // for a card copy. A customer copy showing 4242 counts in both card fields: one sales
      // receipt, one merchant copy and one customer copy give sales 1, cardCopies 2,
      // customerCopies 1.
      const bool sales = linesWith(lines, "Subtotal") > 0;
      if (sales) ++out.sales;
      else if (linesWith(lines, "4242") > 0) ++out.cardCopies;
      out.customerCopies += !sales && linesWith(lines, "(Customer Copy)") > 0 ? 1 : 0;
    }
    return out;
  }

  std::unique_ptr<PrinterPool> pool;
};
