// The payment page in the landscape POS, driven by taps as a cashier drives it, against the fake
// store server, with the receipts and the drawer at a fake printer.
#include "ui/general/landscape_pos/pages/payment_page/payment_page.h"

#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include "constants/table_status_color.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "providers/udp_event_provider/store_event_fixtures.h"
#include "receipt_generator/printer_pool.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/vesk/payment/card_approval_journal.h"
#include "services/vesk/payment/payment_service.h"
#include "services/vesk/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/general/landscape_pos/landscape_print_support.h"
#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/pages/payment_page/payment_page_middle.h"
#include "ui/general/landscape_pos/pages/payment_page/payment_page_order_seat.h"
#include "ui/general/landscape_pos/pages/payment_page/customer_facing_page/customer_facing_page.h"
#include "ui/general/landscape_pos/pages/payment_page/customer_facing_page/receipt_selection_page.h"
#include "ui/general/landscape_pos/pages/payment_page/customer_facing_page/signature_page.h"
#include "ui/general/landscape_pos/pages/payment_page/scripted_terminal.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "ui/shared_widgets/signature_pad.h"
#include "ui/general/landscape_pos/widgets/dialogs/payment_complete_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/text_input_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/tip_adjust_dialog.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/discount_surcharge_view.h"
#include "ui/shared_widgets/money_text_controller.h"

using namespace landscape;
namespace events = store_event_fixtures;

namespace {

Json _payLine(const QString& id, qint64 quantity, double amount, const QString& status = "new") {
  return Json{{"id", id.toStdString()},   {"menuID", 1},        {"menuItemID", 1001},
              {"quantity", quantity},     {"price", amount / double(std::max<qint64>(quantity, 1))},
              {"subtotalAmount", amount}, {"sendStatus", status.toStdString()}, {"breakLine", false},
              {"orderType", "to go"},     {"menuItemName", "Dan Dan Noodles " + id.toStdString()}};
}

Json _paySeat(qint64 number, Json lines) { return Json{{"seat", number}, {"detailsList", std::move(lines)}}; }

// An order of two sent lines on one seat, 12.50 to pay.
Json _payOrder(const QString& id, const QString& status = "open", double balance = 12.5) {
  Json o = FakeStoreServer::newOrder(id);
  o["orderType"] = "to go";
  o["orderNumber"] = "31";
  o["serverName"] = "Manager";
  o["orderStatus"] = status.toStdString();
  o["subtotalAmount"] = 11.5;
  o["totalTaxAmount"] = 1.0;
  o["totalAmount"] = 12.5;
  o["balanceAmount"] = balance;
  o["paidAmount"] = 12.5 - balance;
  o["seatList"] = Json::array({_paySeat(0, Json::array({_payLine("d1", 1, 6.5, "sent"), _payLine("d2", 2, 5.0, "sent")}))});
  return o;
}

// The same order paid in cash (20.00 handed over, 7.50 back).
Json _paidInCash(const QString& id) {
  Json o = _payOrder(id, "paid", 0);
  o["paidAmount"] = 12.5;
  o["changeAmount"] = 7.5;
  o["paymentList"] = Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 20.0}, {"id", "p1"}}});
  return o;
}

// The same order paid by card.
Json _paidByCard(const QString& id) {
  Json o = _payOrder(id, "paid", 0);
  o["paidAmount"] = 12.5;
  o["paymentList"] = Json::array({Json{{"paymentType", "credit"}, {"paidAmount", 12.5}, {"posReferenceNumber", "R1"}}});
  return o;
}

Json _check(const QString& id, const QString& status, qint64 sequence, double total, const QString& group = "g1") {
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

Json _cardTransaction() {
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
    window.reset();
    settle(100);
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }

  // The store's sales printer at the fake printer, its printer settings and the way on.
  void useFront(const FakePrinter& front, QString destination = "Home") {
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.localPrinterSetting.salesPrinters = QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-receipt", front.address())};
    setting.localPrinterSetting.runnerPrinters = {};
    setting.localPrinterSetting.packerPrinters = QList<PosTerminalLocalPrinterSettingOption>{};
    setting.localPrinterSetting.isBOPrinterFormat = false;
    setting.generalSetting.other.destinationAfterOrder = destination;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  static void usePrinting(bool autoSales, bool ccInSales, qint64 action, bool ccInMerchant = false, bool ccInCustomer = false) {
    Json data = payload();
    data["printerSetting"]["autoSalesReceipt"] = autoSales;
    data["printerSetting"]["ccInSalesReceipt"] = ccInSales;
    data["printerSetting"]["ccReceiptPrintAction"] = action;
    data["printerSetting"]["ccInMerchantSalesReceipt"] = ccInMerchant;
    data["printerSetting"]["ccInCustomerSalesReceipt"] = ccInCustomer;
    useStore(data);
  }

  PaymentPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<PaymentPage*>(top->widget()) : nullptr;
  }
  static void pump(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  void press(QWidget* root, const QString& key) {
    tap(root, key);
    pump();
  }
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
    server->putOrder(paid);
    storeEvent(events::kRefetchOrder);
  }
  // A store event frame of the fixtures' company, as the event stream hands it over.
  static void storeEvent(const QString& frame) {
    EXPECT_TRUE(LocalStorage::setCompanyId("c1"));
    EXPECT_TRUE(UdpEventManager::handleFrame(frame));
  }
  void useEventKey() { EXPECT_TRUE(StoreEventCipher::storeKey(events::kKey)); }
  void answerCompleteDialog(const QString& button) {
    ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
    press(dialogOf<PaymentCompleteDialog>(), button);
  }
  // Hands the queued receipts to the printer (the queue's tick) until none is left for it.
  bool printQueued(const FakePrinter& printer) {
    const bool done = waitFor([&] {
      pool->doPrintJobs();
      return pool->pendingJobIds(printer.address()).isEmpty();
    }, 8000);
    settle(200);
    return done;
  }
  static QStringList receiptLines(const FakePrinter& printer) { return decodeEscPos(printer.received()).lines(); }
  static int linesWith(const QStringList& lines, const QString& part) {
    return int(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(part); }));
  }
  // Receipts at the printer: sales receipts (they name the lines), card copies.
  struct Printed {
    int sales = 0, customerCopies = 0, cardCopies = 0, drawers = 0;
  };
  static Printed printedAt(const FakePrinter& printer, int from = 0) {
    Printed out;
    const auto connections = printer.connections();
    for (const auto& connection : connections.mid(from)) {
      const DecodedReceipt receipt = decodeEscPos(connection.bytes);
      const QStringList lines = receipt.lines();
      out.drawers += receipt.count(EscPosEvent::Kind::drawer);
      const bool sales = linesWith(lines, "Subtotal") > 0;
      if (sales) ++out.sales;
      else if (linesWith(lines, "4242") > 0) ++out.cardCopies;
      out.customerCopies += !sales && linesWith(lines, "(Customer Copy)") > 0 ? 1 : 0;
    }
    return out;
  }

  std::unique_ptr<PrinterPool> pool;
};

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
  EXPECT_EQ(page()->middle()->shownActions(), QStringList{"printCheck"}) << "demo mode shows only the check print";
  EXPECT_TRUE(LocalStorage::setIsDemoMode(false));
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
  EXPECT_EQ(byName<QWidget>(left, "PaymentPageOrderSeat_0")->findChild<QLabel*>("PaymentPageOrderSeatHeading")->text(), "Shared");
  EXPECT_EQ(byName<QWidget>(left, "PaymentPageOrderSeat_1")->findChild<QLabel*>("PaymentPageOrderSeatHeading")->text(), "Seat 1");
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
    ASSERT_TRUE(waitFor([&] { return alerts().contains(PaymentPageMiddle::kOrderPaid); }));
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

// A refused promotion code shows the store server's reason.
TEST_F(PaymentPageTest, ARefusedPromotionCodeShowsTheStoreServersReason) {
  ASSERT_TRUE(openSignedIn());
  server->reply("POST", "/v2/promotion", FakeReply::text("Code expired", 400));
  openPayment(_payOrder("o1"));
  press(page()->middle(), "paymentAction_promoCode");
  ASSERT_TRUE(waitFor([&] { return dialogOf<TextInputDialog>() != nullptr; }));
  dialogOf<TextInputDialog>()->field()->setText("OLD5");
  press(dialogOf<TextInputDialog>(), "TextInputDialogConfirmButton");
  ASSERT_TRUE(waitFor([&] { return alerts().contains("Code expired"); })) << alerts().join("|").toStdString();
}

// Print, split and undo split by taps: a fully sent check prints at the sales printer and is
// marked requested; split opens "/split-check"; undoing a group with a paid check is refused,
// otherwise the check with the lowest group number is locked and takes the others in.
TEST_F(PaymentPageTest, PrintSplitAndUndoSplitByTaps) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  server->reply("POST", "/v2/party/check-requested", FakeReply::empty(200));
  openPayment(_payOrder("o1"));
  press(page()->middle(), "paymentAction_printCheck");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/check-requested"));
  ASSERT_TRUE(printQueued(front));
  ASSERT_TRUE(front.waitForClosed(1));
  EXPECT_GT(linesWith(receiptLines(front), "#31"), 0) << receiptLines(front).join("\n").toStdString();

  press(page()->middle(), "paymentAction_split");
  ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentPath(nav()) == "/split-check"; }));
  nav()->pop();
  pump();

  // A group with a paid check cannot be undone.
  server->reply("GET", "/v2/order/split/g1", FakeReply::json(Json::array({_check("c1", "paid", 1, 10.0), _check("c2", "open", 2, 12.5)})));
  Json grouped = _payOrder("c2");
  grouped["orderGroupID"] = "g1";
  nav()->pop();
  pump();
  openPayment(grouped);
  ASSERT_TRUE(waitFor([&] { return page()->middle()->shownActions().contains("undoSplit"); }));
  press(page()->middle(), "paymentAction_undoSplit");
  ASSERT_TRUE(waitFor([&] { return alerts("InfoAlert").contains(i18n("reopenOrderToContinue")); }));
  EXPECT_TRUE(server->requests("POST", "/v2/order/combine").isEmpty());

  // Of two checks with the same lowest number, the later one takes the group in.
  server->reply("GET", "/v2/order/split/g1",
                FakeReply::json(Json::array({_check("c1", "open", 2, 10.0), _check("c2", "open", 1, 12.5), _check("c3", "open", 1, 3.0)})));
  server->putOrder(_payOrder("c3"));
  server->reply("POST", "/v2/order/combine", FakeReply::json(_payOrder("c3")));
  nav()->popUntil([](Route* r) { return r->isPage(); });
  spawn(page()->fetchSplitOrders(), page());
  ASSERT_TRUE(waitFor([&] { return page()->splitOrders()->state().size() == 3; }));
  pump();
  server->clearRequests();
  press(page()->middle(), "paymentAction_undoSplit");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/combine"));
  EXPECT_EQ(server->requests("GET", "/api/order/lock/c3").size(), 1);
  EXPECT_TRUE(server->requests("GET", "/api/order/lock/c2").isEmpty());
  const Json ids = server->last("POST", "/v2/order/combine")->json();
  EXPECT_NE(ids.dump().find("c1"), std::string::npos) << ids.dump();
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/order/split/*"));
}

// What the completion prints, by the store's printer settings, as decoded at the fake printer:
// the sales receipt (with or without the card block) and the separate card copies.
TEST_F(PaymentPageTest, TheCompletionPrintsByThePrinterSettings) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  useEventKey();
  server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array({_cardTransaction()})));
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(_paidByCard("o1")));
  const struct {
    const char* name;
    bool autoSales, ccInSales;
    qint64 action;
    bool ccInMerchant, ccInCustomer;
    int sales, cardCopies, customerCopies;
  } rows[] = {
      // The print services print the sales receipt once per card copy when it carries the block.
      {"sales receipts with the card block, no card copies", true, true, 0, false, false, 2, 0, 0},
      {"sales receipt, then both card copies", true, false, 0, false, false, 1, 2, 1},
      {"no sales receipt; customer copy only", false, false, 1, false, false, 0, 1, 1},
      {"merchant copy only", false, false, 2, false, false, 0, 1, 0},
      {"no card copies at all", false, true, 3, false, false, 0, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    usePrinting(row.autoSales, row.ccInSales, row.action, row.ccInMerchant, row.ccInCustomer);
    const int before = front.connectionCount();
    openPayment(_payOrder("o1"));
    storeAsksToFetch(_paidByCard("o1"));
    answerCompleteDialog("PaymentCompleteDone");
    ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
    ASSERT_TRUE(printQueued(front));
    const Printed printed = printedAt(front, before);
    EXPECT_EQ(printed.sales, row.sales);
    EXPECT_EQ(printed.cardCopies, row.cardCopies);
    EXPECT_EQ(printed.customerCopies, row.customerCopies);
    EXPECT_EQ(printed.drawers, 0) << "a card payment opens no drawer";
  }
}

// A cash payment: the drawer opens, unsent lines go to the kitchen, the receipt prints; a second
// trigger while the completion runs (the customer window's answer for the same payment) and a
// third after it print nothing more and open no second drawer or dialog. With the customer's
// no-receipt choice nothing prints but the drawer still opens.
TEST_F(PaymentPageTest, ACompletionRunsOncePerPaidOrder) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  useEventKey();
  usePrinting(true, true, 0);
  CustomerFacingDisplayRelay::setCustomerWindow(true, 3);
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(_paidInCash("o1")));
  server->reply("GET", "/api/order/schedule", FakeReply::empty(404).after(300));
  openPayment(_payOrder("o1"));
  storeAsksToFetch(_paidInCash("o1"));
  CustomerFacingDisplayRelay::dispatchWindowMessage(3, "payment_complete");
  answerCompleteDialog("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
  ASSERT_TRUE(printQueued(front));
  Printed printed = printedAt(front);
  EXPECT_EQ(printed.sales, 1);
  EXPECT_EQ(printed.drawers, 1);
  EXPECT_EQ(server->requests("POST", "/v2/details/send/unsent").size(), 1);
  EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1) << "home unlocks the order";
  EXPECT_EQ(onScreen(), nullptr);

  // The customer asked for no receipt.
  const int before = front.connectionCount();
  server->reply("GET", "/api/order/schedule", FakeReply::empty(404));
  openPayment(_payOrder("o2"));
  advance(PaymentPage::kNoReceiptResetMs + 10, 10);
  AppWideProviders::holder<IsNoReceipt>(AppWideProviders::isNoReceipt)->setIsNoReceipt(true);
  storeAsksToFetch(_paidInCash("o2"));
  answerCompleteDialog("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
  ASSERT_TRUE(printQueued(front));
  printed = printedAt(front, before);
  EXPECT_EQ(printed.sales, 0);
  EXPECT_EQ(printed.drawers, 1);
  // Every print ends its connection (the drawer's after the printer's 300-ms pause on the
  // program's clock) before the printer goes away with the test.
  advance(400, 50);
  EXPECT_TRUE(front.waitForClosed(front.connectionCount()));
}

// After the dialog the page goes on by the terminal's "destinationAfterOrder"; "print" prints the
// receipt once more first.
TEST_F(PaymentPageTest, AfterThePaymentThePageGoesOnByTheTerminalSetting) {
  FakePrinter front;
  ASSERT_TRUE(openSignedIn());
  useEventKey();
  usePrinting(false, false, 3);
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(_paidByCard("o1")));
  server->reply("POST", "/api/order", FakeReply::json(_payOrder("n1")));
  const struct {
    const char* name;
    QString destination;
    QString orderType;
    QString button;
    QStringList pages;
    int unlocks;
    int creates;
    int receipts;
  } rows[] = {
      {"home", "Home", "to go", "PaymentCompleteDone", {"MainRoute"}, 1, 0, 0},
      {"a delivery goes to the customer page", "New Order", "delivery", "PaymentCompleteDone",
       {"MainRoute", "CustomerInfoRoute"}, 1, 0, 0},
      {"back to the page before order entry", "Previous Page", "to go", "PaymentCompleteDone", {"MainRoute"}, 1, 0, 0},
      // Last: the order entry it opens releases its order when it is closed.
      {"a new order of the same type on order entry", "New Order", "to go", "PaymentCompletePrint",
       {"MainRoute", "TakingOrderRoute"}, 0, 1, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    useFront(front, row.destination);
    const int before = front.connectionCount();
    server->clearRequests();
    Json open = _payOrder("o1");
    open["orderType"] = row.orderType.toStdString();
    Json paid = _paidByCard("o1");
    paid["orderType"] = row.orderType.toStdString();
    openPayment(open);
    storeAsksToFetch(paid);
    answerCompleteDialog(row.button);
    ASSERT_TRUE(waitFor([&] { return pageNames() == row.pages; }, 8000)) << pageNames().join(",").toStdString();
    ASSERT_TRUE(printQueued(front));
    EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), row.unlocks);
    EXPECT_EQ(server->requests("POST", "/api/order").size(), row.creates);
    EXPECT_EQ(printedAt(front, before).sales, row.receipts);
    if (row.creates) {
      EXPECT_EQ(server->last("POST", "/api/order")->query("order_type"), row.orderType);
      EXPECT_TRUE(onScreen() && onScreen()->id == "n1");
    }
    if (row.creates) break;
    nav()->popUntil([](Route* r) { return r->name() == "MainRoute"; });
    pump();
  }
}

// A paid check of a split group: the page stays and shows the next open check of the group;
// the table is not offered for clearing while another check is open.
TEST_F(PaymentPageTest, APaidCheckOfAGroupMovesOnToTheNextOpenCheck) {
  FakePrinter front;
  useFront(front, "Home");
  ASSERT_TRUE(openSignedIn());
  useEventKey();
  usePrinting(false, false, 3);
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(_paidByCard("c1")));
  server->reply("GET", "/v2/order/split/g1",
                FakeReply::json(Json::array({_check("c1", "paid", 1, 12.5), _check("c2", "open", 2, 8.0), _check("c3", "open", 3, 5.0)})));
  // One check of the table is paid, the others are not.
  server->reply("GET", "/v2/order/party/c1",
                FakeReply::json(Json{{"id", "p1"}, {"orders", Json::array({Json{{"orderStatus", "paid"}}, Json{{"orderStatus", "seated"}}})}}));
  Json open = _payOrder("c1");
  open["orderGroupID"] = "g1";
  open["tableName"] = "T4";
  open["orderType"] = "stay";
  Json paid = _paidByCard("c1");
  paid["orderGroupID"] = "g1";
  paid["tableName"] = "T4";
  paid["orderType"] = "stay";
  server->putOrder(_payOrder("c2"));
  openPayment(open);
  ASSERT_TRUE(waitFor([&] { return page()->splitOrders()->state().size() == 3; }));
  storeAsksToFetch(paid);
  ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
  EXPECT_EQ(dialogOf<PaymentCompleteDialog>()->findChild<QWidget*>("PaymentCompleteClearTable"), nullptr);
  press(dialogOf<PaymentCompleteDialog>(), "PaymentCompleteDone");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/lock/c2"));
  ASSERT_TRUE(waitFor([] { return onScreen() && onScreen()->id == "c2"; }));
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/payment");
  EXPECT_TRUE(server->requests("GET", "/api/order/unlock").isEmpty());
}

// Store events and customer-window answers while the page is open: "ORDER" with "open" reloads
// and completes without printing; any other data goes home; a cancelled payment on the customer
// window says so.
TEST_F(PaymentPageTest, StoreEventsAndTheCustomerWindowEndOrCancelThePayment) {
  FakePrinter front;
  useFront(front, "Home");
  ASSERT_TRUE(openSignedIn());
  useEventKey();
  usePrinting(true, true, 0);
  CustomerFacingDisplayRelay::setCustomerWindow(true, 3);
  openPayment(_payOrder("o1"));
  server->putOrder(_paidInCash("o1"));
  storeEvent(events::kOrderOpen);
  answerCompleteDialog("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
  ASSERT_TRUE(printQueued(front));
  EXPECT_EQ(front.connectionCount(), 0) << "no drawer and no receipt";
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/unsent").isEmpty());

  openPayment(_payOrder("o2"));
  CustomerFacingDisplayRelay::dispatchWindowMessage(3, "cancel");
  ASSERT_TRUE(waitFor([&] { return alerts().contains(i18n("pos.paymentPage.transactionAborted")); }));
  EXPECT_EQ(LandscapePosRouter::currentPath(nav()), "/payment");
  CustomerFacingDisplayRelay::dispatchWindowMessage(9, "payment_complete");
  settle(200);
  EXPECT_EQ(dialogOf<PaymentCompleteDialog>(), nullptr) << "another window's message is not this page's";
}

// A card sale the terminal approved but whose recording failed waits in the card-approval
// journal. When the customer window then says the payment is complete, the order the page
// reloads is still unpaid: the page sends the approval first and completes the order it pays,
// receipt included, instead of leaving the guest charged and the order open.
TEST_F(PaymentPageTest, AnApprovalTheStoreServerDidNotRecordIsSentAndItsOrderCompleted) {
  FakePrinter front;
  useFront(front, "Home");
  ASSERT_TRUE(openSignedIn());
  usePrinting(true, false, 3);
  CustomerFacingDisplayRelay::setCustomerWindow(true, 3);
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(_paidByCard("o1")));
  openPayment(_payOrder("o1"));
  // The payment service is running (its start-up resend found nothing) when the approval lands.
  PaymentService::read();
  settle(200);
  ASSERT_TRUE(CardApprovalJournal().add(Json{{"POSReferenceNumber", "R1"}, {"invoiceId", "o1"}, {"status", "Approved"},
                                             {"totalAmount", 12.5}, {"paymentType", "credit"}}));
  // The store server holds the order unpaid until the approval is recorded.
  server->replyOnce("GET", "/api/order", FakeReply::json(_payOrder("o1")));
  server->replyOnce("GET", "/api/order", FakeReply::json(_payOrder("o1")));
  server->reply("GET", "/api/order", FakeReply::json(_paidByCard("o1")));
  server->reply("POST", "/v2/payment/credit-card", FakeReply::json(_paidByCard("o1")));
  CustomerFacingDisplayRelay::dispatchWindowMessage(3, "payment_complete");
  answerCompleteDialog("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);
  EXPECT_TRUE(CardApprovalJournal().pending().isEmpty());
  ASSERT_TRUE(printQueued(front));
  EXPECT_EQ(printedAt(front).sales, 1);
}

// The order discount asks for the right its choice needs: a server without "discountAll" gets the
// passcode pad for "10% Off" and nothing is sent, but may give the employee discount. The
// surcharge goes on the order with the chosen preset.
TEST_F(PaymentPageTest, DiscountAndSurchargeGoOnTheWholeOrderWithTheirRights) {
  ASSERT_TRUE(openHome());
  signIn(staffWithPin("2345"));
  const Json order = _payOrder("o1");
  server->reply("POST", "/api/order/discount", FakeReply::json(order));
  server->reply("POST", "/v2/order/surcharge", FakeReply::json(order));
  openPayment(order);
  const auto visibleView = [&]() -> DiscountSurchargeView* {
    for (auto* v : nav()->findChildren<DiscountSurchargeView*>())
      if (v->isVisible()) return v;
    return nullptr;
  };
  press(page()->middle(), "paymentAction_discount");
  ASSERT_TRUE(waitFor([&] { return visibleView() != nullptr; }));
  const auto presets = visibleView()->findChildren<Button*>("DiscountSurchargePresetButton");
  ASSERT_FALSE(presets.isEmpty());
  QTest::mouseClick(presets.first(), Qt::LeftButton, {}, presets.first()->rect().center());
  ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; }));
  settle(50);
  EXPECT_TRUE(server->requests("POST", "/api/order/discount").isEmpty());
  nav()->popUntil([](Route* r) { return r->isPage(); });
  pump();

  press(page()->middle(), "paymentAction_discount");
  ASSERT_TRUE(waitFor([&] { return visibleView() && visibleView()->findChild<Button*>("DiscountSurchargeEmployeeButton"); }));
  Button* employee = visibleView()->findChild<Button*>("DiscountSurchargeEmployeeButton");
  QTest::mouseClick(employee, Qt::LeftButton, {}, employee->rect().center());
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/discount"));
  EXPECT_TRUE(server->last("POST", "/api/order/discount")->query("discount_name").value_or("").startsWith("Employee Discount"));

  signIn(staffWithPin("1234"));
  press(page()->middle(), "paymentAction_surcharge");
  ASSERT_TRUE(waitFor([&] { return visibleView() != nullptr; }));
  const auto surcharges = visibleView()->findChildren<Button*>("DiscountSurchargePresetButton");
  ASSERT_FALSE(surcharges.isEmpty());
  QTest::mouseClick(surcharges.first(), Qt::LeftButton, {}, surcharges.first()->rect().center());
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/surcharge"));
  EXPECT_NE(server->last("POST", "/v2/order/surcharge")->json().dump().find("Large Party 18%"), std::string::npos);
}

// A card payment handed to the customer on this screen (a MagTek reader set to "Current
// Screen"): the card tender opens the customer's steps, the charge with its tip is recorded,
// the signature stored, "Print" chosen; the route answers true and the page completes the
// order and prints the sales receipt.
TEST_F(PaymentPageTest, ACardPaymentOnTheCustomersStepsPrintsTheChosenReceipt) {
  FakePrinter front;
  useFront(front);
  ASSERT_TRUE(openSignedIn());
  usePrinting(true, true, 3);
  PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
  setting.paymentSetting.terminalType = QStringLiteral("magtek");
  setting.paymentSetting.magtekSetting = QStringLiteral("Current Screen");
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  auto terminal = std::make_shared<ScriptedTerminal>();
  terminal->answers = {ScriptedTerminal::approval(14.5, 2)};
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString&) { return terminal; });
  server->onLockedOrder("POST", "/v2/payment/credit-card", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const Json body = r.json();
    o["paymentList"].push_back(Json{{"paymentType", "credit"}, {"paidAmount", body["totalAmount"]},
                                    {"tipsAmount", body["tipAmount"]}, {"posReferenceNumber", body["POSReferenceNumber"]}});
    o["tipsAmount"] = body["tipAmount"];
    o["balanceAmount"] = 0.0;
    o["orderStatus"] = "paid";
    return std::nullopt;
  });
  server->reply("POST", "/v2/creditcard/signature", FakeReply::json(Json::object()));
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(_paidByCard("o1")));
  openPayment(_payOrder("o1"));
  press(page(), "PaymentButton3");
  advance(300, 10);
  const auto customer = [&]() -> CustomerFacingPage* {
    Route* top = nav()->topPage();
    return top ? qobject_cast<CustomerFacingPage*>(top->widget()) : nullptr;
  };
  ASSERT_TRUE(waitFor([&] { return customer() != nullptr; }, 8000));
  // A custom tip of 2.00, then Done.
  QWidget* step = customer()->currentStep();
  QTest::keyClicks(step->findChild<QLineEdit*>("CustomTipField"), "200");
  advance(400, 10);
  press(step, "TipSelectionDone");
  advance(300, 10);
  ASSERT_TRUE(waitFor([&] { return customer() && qobject_cast<SignaturePage*>(customer()->currentStep()); }, 10000));
  ASSERT_EQ(terminal->sales.size(), 1);
  EXPECT_DOUBLE_EQ(terminal->sales[0].amount, 12.5);
  EXPECT_DOUBLE_EQ(terminal->sales[0].tip.value_or(0), 2.0);
  EXPECT_DOUBLE_EQ(server->last("POST", "/v2/payment/credit-card")->json()["tipAmount"].get<double>(), 2.0);
  auto* pad = customer()->currentStep()->findChild<SignaturePad*>();
  ASSERT_NE(pad, nullptr);
  QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(20, 40));
  QTest::mouseMove(pad, QPoint(120, 60));
  QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(120, 60));
  press(customer()->currentStep(), "SignatureDone");
  advance(300, 10);
  ASSERT_TRUE(waitFor([&] { return customer() && qobject_cast<ReceiptSelectionPage*>(customer()->currentStep()); }));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/creditcard/signature"));
  press(customer()->currentStep(), "ReceiptButton-Print");
  advance(CompletePage::kDismissMs + 200, 50);
  answerCompleteDialog("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return pageNames() == QStringList{"MainRoute"}; }, 8000));
  ASSERT_TRUE(printQueued(front));
  EXPECT_GE(printedAt(front).sales, 1) << "the sales receipt the guest chose";
  PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
  advance(400, 50);
}
