// What the hand-held payment page prints and changes on the order: the receipt of the invoice
// just paid through the store server's print relay (decoded at the fake printer as the store
// server prints it), the device's own canvas receipt as a picture, and the order actions with
// their gates.
#include "ui/front_ends/handheld/pages/handheld_payment_test_support.h"

#include <QBuffer>
#include <QImage>

#include "platform/device_print_channel.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/sales_receipt_builder.h"
#include "services/store/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "ui/front_ends/handheld/dialogs/amount_popup/handpos_amount_popup.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_action_panel.h"
#include "ui/shared_widgets/confirm_dialog.h"

namespace handpos {

namespace {

// The device's built-in printer: keeps every picture it is handed.
class KeptSunmiPictures : public SunmiPlatform {
 public:
  QCoro::Task<DevicePrintReply> print(QString data) override {
    printed.append(data);
    co_return DevicePrintReply{};
  }
  QStringList printed;
};

}  // namespace

class HandheldPaymentPrintTest : public HandheldPaymentTest {
 protected:
  void SetUp() override {
    HandheldPaymentTest::SetUp();
    PrinterPoolOptions options;
    options.printDelayMs = [] { return 0; };
    options.connectTimeoutMs = 500;
    pool = std::make_unique<PrinterPool>(options);
    PrinterService::setPool(pool.get());
    server->reply("POST", "/api/printv2/order-cc", FakeReply::empty(200), FakeStoreServer::kRelayPort);
    server->reply("POST", "/v2/order/print", FakeReply::empty(200));
    // The hand-held prints through the store server's relay to the printer it names.
    EXPECT_TRUE(LocalStorage::setPrinterType("ipPrinter"));
    EXPECT_TRUE(LocalStorage::setPrinterId("demo-receipt"));
  }
  // The device's own printer, as the terminal's first sales printer names it.
  std::shared_ptr<KeptSunmiPictures> useSunmi() {
    auto sunmi = std::make_shared<KeptSunmiPictures>();
    SunmiPlatform::setInstance(sunmi);
    EXPECT_TRUE(LocalStorage::setPrinterType("localPrinter"));
    EXPECT_TRUE(LocalStorage::setDeviceBrand("sunmi"));
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    PosTerminalLocalPrinterSettingOption option;
    option.id = "demo-receipt";
    option.ip = "local";
    setting.localPrinterSetting.salesPrinters = QList<PosTerminalLocalPrinterSettingOption>{option};
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    return sunmi;
  }
  void TearDown() override {
    window.reset();
    settle(100);
    SunmiPlatform::setInstance(nullptr);
    PrinterService::setPool(nullptr);
    pool.reset();
    HandheldPaymentTest::TearDown();
  }
  // The store server prints the order the relay handed it on its receipt printer (the fake one).
  DecodedReceipt printAtStore(const FakeRequest& relay, FakePrinter& printer) {
    const Json body = relay.json();
    const Order order = *Order::fromJson(body["order"]);
    PosTerminalLocalPrinterSettingOption option;
    option.id = "demo-receipt";
    option.ip = printer.address();
    EXPECT_EQ(SalesReceiptBuilder::printSalesReceipt(option, order, std::nullopt, false, true, *pool).status,
              ReceiptOutcome::Status::queued);
    EXPECT_TRUE(waitFor([&] {
      pool->doPrintJobs();
      return pool->pendingJobIds(printer.address()).isEmpty();
    }, 8000));
    EXPECT_TRUE(printer.waitForClosed(1));
    return decodeEscPos(printer.received());
  }
  std::unique_ptr<PrinterPool> pool;
};

// An order with lines not yet sent, settled in cash by taps: the lines go to the kitchen with
// the payment, "print" prints the invoice just paid (not another order), releases it and leaves
// only the dine-in page; the store server's receipt names the order and its cash.
TEST_F(HandheldPaymentPrintTest, TheCompleteDialogPrintsTheInvoiceJustPaid) {
  FakePrinter printer;
  PaymentPage* payment = openPayment(_hhOrder("o1", 12.52, "new"));
  ASSERT_NE(payment, nullptr);
  for (const char* k : {"2", "0", "00"}) key(payment, k);
  tap(payment->bottom(), "PaymentPageBottomCashButton");
  ASSERT_TRUE(waitFor([&] { return completeDialog() != nullptr; }, 8000));
  // Another order passes through the order service meanwhile; the receipt is still o1's.
  server->putOrder(_hhOrder("other", 3.00));
  spawn(OrderService::read()->getOrderById("other", false), nullptr);
  ASSERT_TRUE(waitFor([&] { return OrderService::read()->state()->id == QStringLiteral("other"); }));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/details/send/new"));
  tap(completeDialog(), "PaymentCompleteDialog_print");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/printv2/order-cc"));
  ASSERT_TRUE(waitFor([&] { return pagePaths() == QStringList{"/dine-in"}; }, 8000));
  EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1);
  EXPECT_TRUE(server->requests("POST", "/v2/party/clear").isEmpty()) << "print does not clear the table";

  const FakeRequest relay = *server->last("POST", "/api/printv2/order-cc");
  EXPECT_EQ(relay.json()["order"]["id"], "o1");
  EXPECT_EQ(relay.json()["order"]["orderStatus"], "paid");
  const QStringList lines = printAtStore(relay, printer).lines();
  const auto has = [&](const QString& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(text); });
  };
  EXPECT_TRUE(has("31")) << lines.join("\n").toStdString();
  EXPECT_TRUE(has("12.52")) << lines.join("\n").toStdString();
  EXPECT_TRUE(has("20.00")) << "the cash handed over";
}

// On a Sunmi hand-held with its own printer, "print" of the action panel draws the check as one
// picture for the device; a fully sent order is then marked as requested.
TEST_F(HandheldPaymentPrintTest, TheDevicesOwnPrinterGetsTheCanvasReceipt) {
  const std::shared_ptr<KeptSunmiPictures> sunmi = useSunmi();
  PaymentPage* payment = openPayment(_hhOrder("o1"));
  ASSERT_NE(payment, nullptr);
  tap(payment->paymentInfo(), "PaymentActionPanel_print");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/check-requested"));
  ASSERT_EQ(sunmi->printed.size(), 1);
  const QImage picture = QImage::fromData(QByteArray::fromBase64(sunmi->printed.first().toLatin1()), "PNG");
  ASSERT_FALSE(picture.isNull());
  EXPECT_GT(picture.height(), picture.width() / 2);
  const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath("screenshots");
  QDir().mkpath(dir);
  EXPECT_TRUE(picture.save(QDir(dir).filePath("handheld_canvas_receipt.png")));
  EXPECT_TRUE(server->requests("POST", "/api/printv2/order-cc").isEmpty()) << "not through the relay";
}

// Printing a check with lines not yet sent asks first; "Yes" sends them, then prints and marks
// the check requested.
TEST_F(HandheldPaymentPrintTest, PrintingWithUnsentLinesSendsThemFirst) {
  const std::shared_ptr<KeptSunmiPictures> sunmi = useSunmi();
  PaymentPage* payment = openPayment(_hhOrder("o1", 12.52, "new"));
  ASSERT_NE(payment, nullptr);
  tap(payment->paymentInfo(), "PaymentActionPanel_print");
  ASSERT_TRUE(waitFor([&] { return nav()->top() && qobject_cast<ConfirmDialog*>(nav()->top()->widget()); }));
  EXPECT_TRUE(sunmi->printed.isEmpty());
  tap(nav()->top()->widget(), "ConfirmDialogYes");
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/party/check-requested"));
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  EXPECT_EQ(sunmi->printed.size(), 1);
}

// The gates of the order actions on an open order that already has a payment: the discount and
// the promotion code are refused with the paid message, the surcharge opens its pop-up; a tax
// exemption comes off at once; nothing acts on a paid order.
TEST_F(HandheldPaymentTest, TheOrderActionsGates) {
  Json partly = _hhOrder("o1");
  partly["paymentList"] = Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 5.0}}});
  partly["paidAmount"] = 5.0;
  partly["balanceAmount"] = 7.52;
  partly["taxExemptID"] = "EX-1";
  server->onLockedOrder("POST", "/api/order/tax-exempt", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
    order["taxExemptID"] = r.query("tax_id").value_or("").toStdString();
    return std::nullopt;
  });
  PaymentPage* payment = openPayment(partly, "1234");
  ASSERT_NE(payment, nullptr);
  PaymentPagePaymentInfo* info = payment->paymentInfo();
  for (const char* refused : {"PaymentActionPanel_discount", "PaymentActionPanel_promoCode"}) {
    SCOPED_TRACE(refused);
    LoadingWidget::dismiss();
    tap(info, refused);
    ASSERT_TRUE(waitFor([&] { return toast() == QStringLiteral("Order already paid. Reopen to continue."); }));
    EXPECT_TRUE(nav()->top()->isPage()) << "no pop-up";
  }
  tap(info, "PaymentActionPanel_surcharge");
  ASSERT_TRUE(waitFor([&] { return nav()->top() && qobject_cast<HandposSurchargePopup*>(nav()->top()->widget()); }));
  screenshot(window.get(), "handheld_surcharge_popup");
  nav()->pop();
  ASSERT_TRUE(waitFor([&] { return !payment->paymentInfo()->findChild<PaymentActionPanel*>()->action()->isRunning(); }));

  tap(info, "PaymentActionPanel_taxExempt");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/tax-exempt"));
  EXPECT_EQ(server->last("POST", "/api/order/tax-exempt")->query("tax_id").value_or("x"), QString());
  EXPECT_TRUE(nav()->top()->isPage()) << "no dialog for an exempt order";
  ASSERT_TRUE(waitFor([&] { return TakingOrder::read()->state()->taxExemptID.value_or("x").isEmpty(); }));

  // Not exempt now: the dialog asks for the id and confirm sends it as typed.
  ASSERT_TRUE(waitFor([&] { return !info->findChild<PaymentActionPanel*>()->action()->isRunning(); }));
  tap(info, "PaymentActionPanel_taxExempt");
  ASSERT_TRUE(waitFor([&] { return nav()->top() && qobject_cast<TaxExemptView*>(nav()->top()->widget()); }));
  auto* view = qobject_cast<TaxExemptView*>(nav()->top()->widget());
  view->field()->setText("NY-77");
  tap(view, "TaxExemptViewConfirm");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/order/tax-exempt", 2));
  EXPECT_EQ(server->last("POST", "/api/order/tax-exempt")->query("tax_id"), QStringLiteral("NY-77"));
}

// A refused promotion code shows the store's reason and leaves the order; an accepted one says so.
TEST_F(HandheldPaymentTest, APromotionCodeShowsTheStoresAnswer) {
  PaymentPage* payment = openPayment(_hhOrder("o1"));
  ASSERT_NE(payment, nullptr);
  server->replyOnce("POST", "/v2/promotion", FakeReply::text("Code expired", 400));
  Json promoted = _hhOrder("o1", 10.00);
  server->replyOnce("POST", "/v2/promotion", FakeReply::json(promoted));
  const struct {
    const char* code;
    QString toast;
    double total;
  } rows[] = {{"OLD5", "Code expired", 12.52}, {"NEW5", "Promotion code applied", 10.00}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.code);
    PaymentActionPanel* panel = payment->paymentInfo()->findChild<PaymentActionPanel*>();
    ASSERT_TRUE(waitFor([&] { return !panel->action()->isRunning(); }));
    tap(payment->paymentInfo(), "PaymentActionPanel_promoCode");
    ASSERT_TRUE(waitFor([&] { return nav()->top() && qobject_cast<PaymentActionPanelPromoCode*>(nav()->top()->widget()); }));
    auto* dialog = qobject_cast<PaymentActionPanelPromoCode*>(nav()->top()->widget());
    dialog->field()->setText(row.code);
    tap(dialog, "PaymentActionPanelPromoCodeConfirm");
    ASSERT_TRUE(waitFor([&] { return toast() == row.toast; })) << toast().toStdString();
    EXPECT_EQ(server->last("POST", "/v2/promotion")->query("code"), QString::fromLatin1(row.code));
    EXPECT_DOUBLE_EQ(TakingOrder::read()->state()->totalAmount, row.total);
  }
}

}  // namespace handpos

namespace handpos {

// A print that fails at once (the device has no sales printer named) is one run: one failure
// shown, nothing marked as requested.
TEST_F(HandheldPaymentPrintTest, APrintThatFailsAtOnceRunsOnce) {
  auto sunmi = std::make_shared<KeptSunmiPictures>();
  SunmiPlatform::setInstance(sunmi);
  ASSERT_TRUE(LocalStorage::setPrinterType("localPrinter"));
  ASSERT_TRUE(LocalStorage::setDeviceBrand("sunmi"));
  PaymentPage* payment = openPayment(_hhOrder("o1"));
  ASSERT_NE(payment, nullptr);
  tap(payment->paymentInfo(), "PaymentActionPanel_print");
  settle(300);
  int failures = 0;
  for (Route* route : nav()->stack())
    if (route->name() == QStringLiteral("FailedAlert")) ++failures;
  EXPECT_EQ(failures, 1);
  EXPECT_TRUE(sunmi->printed.isEmpty());
  EXPECT_TRUE(server->requests("POST", "/v2/party/check-requested").isEmpty());
}

}  // namespace handpos
