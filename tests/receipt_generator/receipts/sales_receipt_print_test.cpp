#include "receipt_generator/receipts/sales_receipt_builder.h"

#include "extensions/date_time_extension.h"
#include "print_util/builder/image_receipt_builder.h"
#include "print_util/print_log.h"
#include "receipt_generator/printer_pool.h"

#include "guest_receipt_fixture.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"

#include <QImage>

namespace {

PosTerminalLocalPrinterSettingOption salesOption(const QString& id, const QString& ip, qint64 beep = 0) {
  PosTerminalLocalPrinterSettingOption o;
  o.id = id;
  o.ip = ip;
  o.beep = beep;
  return o;
}

PrinterPoolOptions noDelay() {
  PrinterPoolOptions options;
  options.printDelayMs = [] { return 0; };
  return options;
}

CcTransactionResponse visaSale(double total, double tip) {
  CcTransactionResponse cc;
  cc.posReferenceNumber = QStringLiteral("REF-1");
  cc.nameOnCard = QStringLiteral("PAT DOE");
  cc.cardNum = QStringLiteral("4242");
  cc.cardType = QStringLiteral("VISA");
  cc.authCode = QStringLiteral("A1B2");
  cc.status = QStringLiteral("Approved");
  cc.transactionType = QStringLiteral("credit");
  cc.totalAmount = total;
  cc.tipAmount = tip;
  cc.saleAmount = total - tip;
  return cc;
}

class SalesReceiptPrintTest : public GuestReceiptTest {
 protected:
  // Prints on a fake network printer as ESC/POS text and reads the lines back.
  QStringList printed(const Order& o, const QString& printerId = QStringLiteral("p1"),
                      const std::optional<CcTransactionResponse>& cc = std::nullopt, bool customerCopy = true) {
    FakePrinter printer;
    PrinterPool pool(noDelay());
    const ReceiptOutcome outcome =
        SalesReceiptBuilder::printSalesReceipt(salesOption(printerId, printer.address()), o, cc, customerCopy, true, pool, store);
    EXPECT_TRUE(outcome.printed());
    EXPECT_EQ(outcome.text, QString());
    pool.doPrintJobs();
    EXPECT_TRUE(printer.waitForClosed(1));
    return readableLines(printer.received());
  }
  static QString timeOf(const Order& o) {
    return DateTimeExtension::format(o.created->toLocal(), QStringLiteral("M/d/yy hh:mm a"));
  }
};

}  // namespace

TEST_F(SalesReceiptPrintTest, DineInWithSeatsAndModifiers) {
  const Order::Ptr o = dineIn();
  EXPECT_EQ(printed(*o), QStringList({
                             "#77",
                             "Harbor Grill",
                             "1 Pier St",
                             "Bay City CA 94000",
                             "555-0100",
                             "Table: T4 Guests: 2",
                             timeOf(*o) + " Server: Ann",
                             "===",
                             "Seat 1",
                             "Burger $12.00",
                             "- No Onions",
                             "Cheese",
                             "Seat 2",
                             "2 Fries $7.00",
                             "* extra salt",
                             "Salmon (1.5lb) $4.50",
                             "===",
                             "Items: 4 Subtotal $23.50",
                             "Sales Tax $2.00",
                             "Total $25.50",
                             "===",
                             "Cash $30.00",
                             "Change $4.50",
                             "Paid - Cash",
                             "Thank you!",
                             "Powered by brelmPOS",
                         }));
}

TEST_F(SalesReceiptPrintTest, ToGoCombo) {
  layout.showComboModifier = true;
  layout.showComboModifierPrice = true;
  installLayout();
  const Order::Ptr o = order(R"({
    "id": "o-80", "orderNumber": "80", "orderType": "to go", "orderStatus": "paid", "serverName": "Bo",
    "created": "2024-05-14T12:05:00.000Z", "subtotalAmount": 11.5, "totalAmount": 11.5, "paidAmount": 11.5,
    "paymentList": [{"paymentType": "cash", "paidAmount": 11.5}],
    "seatList": [{"seat": 0, "detailsList": [
      {"menuItemID": 105, "quantity": 1, "subtotalAmount": 11.5,
       "comboDetailsList": [
         {"menuItemID": 101, "quantity": 1, "price": 0,
          "modifierList": [{"modifierItemID": 502, "modifierGroupID": 601, "quantity": 1, "totalAmount": 1.5}]},
         {"menuItemID": 106, "quantity": 2, "price": 1.0}]}]}]})");
  EXPECT_EQ(printed(*o), QStringList({
                             "#80",
                             "Harbor Grill",
                             "1 Pier St",
                             "Bay City CA 94000",
                             "555-0100",
                             timeOf(*o) + " Server: Bo",
                             "===",
                             "Lunch Combo $11.50",
                             "Burger",
                             "Bacon x1 $1.50",
                             "Soda ($1.00) x2",
                             "===",
                             "Items: 1 Subtotal $11.50",
                             "Total $11.50",
                             "===",
                             "Cash $11.50",
                             "Change $0.00",
                             "Paid - Cash",
                             "Thank you!",
                             "Powered by brelmPOS",
                         }));
}

TEST_F(SalesReceiptPrintTest, SplitPaymentWithCardSlipAndTipSuggestion) {
  layout.showTips = true;
  layout.showStoreInfo = false;
  layout.showOrderTime = false;
  installLayout();
  store.printerSetting->ccInSalesReceipt = true;
  const Order::Ptr o = order(R"({
    "id": "o-90", "orderNumber": "90", "orderType": "to go", "orderStatus": "paid", "serverName": "Cy",
    "subtotalAmount": 40.0, "totalTaxAmount": 3.4, "totalAmount": 43.4, "paidAmount": 43.4,
    "taxList": [{"name": "Tax", "taxRate": 8.5, "amount": 3.4}],
    "paymentList": [{"paymentType": "cash", "paidAmount": 20.0},
                    {"paymentType": "credit", "paidAmount": 23.4, "paymentTypeNote": "VISA 4242"}],
    "seatList": [{"seat": 0, "detailsList": [{"menuItemID": 101, "quantity": 2, "subtotalAmount": 40.0}]}]})");
  const CcTransactionResponse cc = visaSale(23.4, 0);
  const QStringList head = {
      "#90", "Server: Cy", "===", "2 Burger $40.00", "===", "Items: 2 Subtotal $40.00", "Tax $3.40", "Total $43.40", "===",
  };
  const QStringList customer = printed(*o, QStringLiteral("p1"), cc, true);
  ASSERT_GE(customer.size(), head.size());
  EXPECT_EQ(customer.mid(0, head.size()), head);
  EXPECT_EQ(customer.mid(head.size()), QStringList({
                                           "Cash $20.00",
                                           customer.value(head.size() + 1),
                                           "Total Paid $43.40",
                                           "Change $0.00",
                                           "Paid - Multi-payment",
                                           "===",
                                           "Name PAT DOE",
                                           "Account XXXX4242",
                                           "Card Type VISA",
                                           "Auth Code A1B2",
                                           "Transaction Type Approved",
                                           "Amount $23.40",
                                           "===",
                                           "Tip Suggestion",
                                           "□ 15.0% (Tip: $6.51 Total: $49.91)",
                                           "□ 20.0% (Tip: $8.68 Total: $52.08)",
                                           "□ $__________ $_________",
                                           "Custom Tip Total",
                                           "(Customer Copy)",
                                           "Thank you!",
                                           "Powered by brelmPOS",
                                       }));
  EXPECT_TRUE(customer.value(head.size() + 1).endsWith(QStringLiteral("$23.40")));

  const QStringList merchant = printed(*o, QStringLiteral("p1"), cc, false);
  const qsizetype copy = merchant.indexOf(QStringLiteral("Custom Tip Total"));
  ASSERT_GT(copy, 0);
  EXPECT_EQ(merchant.mid(copy + 1), QStringList({
                                        // Wrapped at a word on the 48-column grid.
                                        "I AGREE TO PAY THE ABOVE TOTAL AMOUNT ACCORDING",
                                        "TO THE CARD ISSUER AGREEMENT",
                                        "===",
                                        "Signature",
                                        "(Merchant Copy)",
                                        "Thank you!",
                                        "Powered by brelmPOS",
                                    }));
}

TEST_F(SalesReceiptPrintTest, DualPricesInTwoPrinterLanguages) {
  layout.showSurchargePaymentInfo = true;
  layout.showStoreInfo = false;
  layout.showOrderTime = false;
  installLayout();
  store.tipsSetting->paymentAdjustmentType = 0;
  store.tipsSetting->ccSurchargeValue = 3;
  const Order::Ptr o = order(R"({
    "id": "o-91", "orderNumber": "91", "orderType": "to go", "orderStatus": "open", "serverName": "Cy",
    "subtotalAmount": 10.0, "totalAmount": 10.0,
    "seatList": [{"seat": 0, "detailsList": [{"menuItemID": 101, "quantity": 1, "subtotalAmount": 10.0}]}]})");
  EXPECT_EQ(printed(*o, QStringLiteral("p2")), QStringList({
                                                   "#91",
                                                   "Server: Cy",
                                                   "===",
                                                   "Burger $10.00",
                                                   "汉堡",
                                                   "===",
                                                   "Items: 1 Subtotal $10.00",
                                                   "Total $10.00",
                                                   "===",
                                                   "Credit Card Price / 信用卡费用 $10.30",
                                                   "Cash Price / 现金支出 $10.00",
                                                   "===",
                                                   "Unpaid",
                                                   "Please pay at the counter",
                                                   "Powered by brelmPOS",
                                               }));
}

TEST_F(SalesReceiptPrintTest, SystemPrinterImageIsOnePngOfThePaperWidth) {
  auto kiosk = std::make_shared<Printer>(
      Printer{.id = QStringLiteral("k1"), .name = QStringLiteral("Kiosk"), .virtualReceiptID = QStringLiteral("vr1"),
              .selfOrderPrinter = true});
  store.printers = {std::make_shared<Printer>(Printer{.id = QStringLiteral("x"), .virtualReceiptID = QStringLiteral("vr1")}),
                    kiosk};
  const Order::Ptr o = dineIn();
  const std::optional<QString> base64 = SalesReceiptBuilder::getSalesReceiptImageForWinKiosk(*o, std::nullopt, nullptr, store);
  ASSERT_TRUE(base64.has_value());
  const QByteArray png = QByteArray::fromBase64(base64->toLatin1());
  ASSERT_TRUE(png.startsWith("\x89PNG"));
  EXPECT_EQ(png.indexOf("IEND"), png.size() - 8);  // one image, nothing after it
  const QImage image = QImage::fromData(png, "PNG");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), ImageReceiptBuilder::receiptWidth);
  EXPECT_GT(image.height(), 400);

  // The network renderer breaks the same receipt into parts of the default height.
  Order::Ptr longer = dineIn();
  for (int i = 0; i < 30; ++i) longer->seatList[1]->detailsList.append(longer->seatList[1]->detailsList[0]);
  ImageReceiptBuilder parts;
  SalesReceiptBuilder::getSalesReceiptImage(parts, *kiosk, layout, *longer, std::nullopt, false, store);
  const QList<QByteArray> raw = parts.getRawReceiptParts();
  ASSERT_GE(raw.size(), 2);
  for (const QByteArray& part : raw) {
    const QImage decoded = QImage::fromData(part, "PNG");
    EXPECT_EQ(decoded.width(), ImageReceiptBuilder::receiptWidth);
    EXPECT_LE(decoded.height(), ImageReceiptBuilder::defaultReceiptHeight);
    EXPECT_GT(decoded.height(), 0);
  }

  // No self-order printer, or a printer without a sales layout: no image.
  store.printers = {store.printers[0]};
  EXPECT_FALSE(SalesReceiptBuilder::getSalesReceiptImageForWinKiosk(*o, std::nullopt, nullptr, store).has_value());
  EXPECT_FALSE(SalesReceiptBuilder::getSalesReceiptImageForWinKiosk(
                   *o, std::nullopt, ReceiptFrame::cachedPrinter(QStringLiteral("nolayout")), store)
                   .has_value());
  EXPECT_TRUE(SalesReceiptBuilder::getSalesReceiptImageForWinKiosk(
                  *o, std::nullopt, ReceiptFrame::cachedPrinter(QStringLiteral("p2")), store)
                  .has_value());
}

TEST_F(SalesReceiptPrintTest, AnEntryThatQueuedNothingDoesNotReportPrinted) {
  PrinterPool pool(noDelay());
  PrintLogCapture log;
  const Order::Ptr o = dineIn();
  struct Case {
    const char* printerId;
    const char* ip;
    ReceiptOutcome::Status status;
    QString text;
  };
  const Case cases[] = {
      {"missing", "10.0.0.9", ReceiptOutcome::Status::noPrinter, QStringLiteral("No Sales Printer Format")},
      {"nolayout", "10.0.0.9", ReceiptOutcome::Status::noLayout, QStringLiteral("No Sales Printer Format")},
      {"p1", "Counter", ReceiptOutcome::Status::refused,
       QStringLiteral("[Front(Counter)] Sales Receipt Print job refused: \"Counter\" is not a network printer address")},
      {"p1", "10.0.0.9", ReceiptOutcome::Status::queued, QString()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printerId);
    log.lines.clear();
    const ReceiptOutcome outcome = SalesReceiptBuilder::printSalesReceipt(
        salesOption(QLatin1String(c.printerId), QLatin1String(c.ip)), *o, std::nullopt, true, false, pool, store);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.printed(), c.status == ReceiptOutcome::Status::queued);
    EXPECT_EQ(outcome.text, c.text);
    EXPECT_EQ(log.lines.size(), 1);
  }
  EXPECT_EQ(log.lines.value(0).left(22), QStringLiteral("[Front(10.0.0.9)] Sale"));
  EXPECT_EQ(pool.pendingJobCount(), 1);
}

TEST_F(SalesReceiptPrintTest, NothingOfTheCardRecordBeyondTheSlipIsPrintedOrLogged) {
  store.printerSetting->ccInSalesReceipt = true;
  CcTransactionResponse cc = visaSale(25.5, 0);
  cc.cardNum = QStringLiteral("4111111111114242");  // a server that sends more than the last digits
  cc.expDate = QStringLiteral("1229");
  cc.additionalInfo = QStringLiteral("TRACK2=4111111111114242=2912");
  const Order::Ptr o = order(R"({
    "id": "o-92", "orderNumber": "92", "orderType": "to go", "orderStatus": "paid", "totalAmount": 25.5,
    "paidAmount": 25.5, "paymentList": [{"paymentType": "credit", "paidAmount": 25.5}], "seatList": []})");
  FakePrinter printer;
  PrinterPool pool(noDelay());
  PrintLogCapture log;
  ASSERT_TRUE(SalesReceiptBuilder::printSalesReceipt(salesOption(QStringLiteral("p1"), printer.address()), *o, cc, false,
                                                     true, pool, store)
                  .printed());
  pool.doPrintJobs();
  ASSERT_TRUE(printer.waitForClosed(1));
  const QString text = readableLines(printer.received()).join(QLatin1Char('\n'));
  EXPECT_TRUE(text.contains(QStringLiteral("Account XXXX4242")));
  for (const QString& secret : {QStringLiteral("41111111"), QStringLiteral("1229"), QStringLiteral("TRACK2")}) {
    EXPECT_FALSE(text.contains(secret)) << secret.toStdString();
  }
  const QString logged = log.lines.join(QLatin1Char('\n'));
  for (const QString& secret : {QStringLiteral("4242"), QStringLiteral("PAT DOE"), QStringLiteral("1229"),
                                QStringLiteral("A1B2")}) {
    EXPECT_FALSE(logged.contains(secret)) << secret.toStdString();
  }
}

TEST(SalesReceiptCopies, FollowThePrintAction) {
  const QList<QList<bool>> expected = {{true, false}, {true}, {false}, {}};
  for (qint64 action = 0; action < 4; ++action) {
    SCOPED_TRACE(action);
    PrinterSetting setting;
    setting.ccReceiptPrintAction = action;
    EXPECT_EQ(SalesReceiptBuilder::cardCopies(setting), expected[action]);
  }
}
