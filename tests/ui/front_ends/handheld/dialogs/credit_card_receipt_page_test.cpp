// The receipt choice after a card approval and the e-receipt entry: the phone mask and the
// checks of both fields, and the sheets driven by taps on an order paid at the local store
// server, with the e-receipt request checked at the fake cloud and the printed receipt at a
// fake printer the store prints on.
#include "ui/front_ends/handheld/dialogs/credit_card_receipt_page.h"

#include <QLabel>
#include <QLineEdit>

#include "ui/front_ends/handheld/dialogs/text_or_email_page.h"
#include "support/fake_printer.h"
#include "ui/front_ends/handheld/handheld_payment_test_base.h"

using handpos::CreditCardReceiptPage;
using handpos::TextOrEmailPage;

TEST(HandheldEReceiptRulesTest, ThePhoneMaskAndTheFieldChecks) {
  const struct {
    const char* typed;
    const char* shown;
    const char* error;
  } phones[] = {
      {"555", "555", "Please validate your cell phone number"},
      {"5550", "555-0", "Please validate your cell phone number"},
      {"555010", "555-010", "Please validate your cell phone number"},
      {"5550102938", "555-010-2938", ""},
      {"55501029381", "555-010-2938", ""},  // an eleventh digit is dropped
      {"", "", "Please input your cell phone number"},
  };
  for (const auto& row : phones) {
    SCOPED_TRACE(row.typed);
    const QString shown = TextOrEmailPage::maskPhone(QString::fromLatin1(row.typed));
    EXPECT_EQ(shown, QString::fromLatin1(row.shown));
    EXPECT_EQ(TextOrEmailPage::phoneError(shown), QString::fromLatin1(row.error));
  }
  const struct {
    const char* address;
    const char* error;
  } emails[] = {
      {"jane.doe@mail.example.com", ""},
      {"jane-doe+pos@mail-host.example.co", ""},
      {"a_b@x.io", ""},
      {"jane@example", "Please validate email"},
      {"@example.com", "Please validate email"},
      {"jane doe@example.com", "Please validate email"},
      {"jane@example.com\nx@y.z", "Please validate email"},
      {"", "Please input email"},
  };
  for (const auto& row : emails) {
    SCOPED_TRACE(row.address);
    EXPECT_EQ(TextOrEmailPage::emailError(QString::fromLatin1(row.address)), QString::fromLatin1(row.error));
  }
  EXPECT_EQ(CreditCardReceiptPage::optionText(handpos::ReceiptOption::noReceipt), "ReceiptOption.noReceipt");
  EXPECT_EQ(CreditCardReceiptPage::optionLabel(handpos::ReceiptOption::noReceipt), "No Receipt");
  EXPECT_EQ(CreditCardReceiptPage::optionLabel(handpos::ReceiptOption::email), "Email");
}

class HandheldReceiptChoiceTest : public HandheldPaymentTest {
 protected:
  // An order paid by card at the store: a Spring Rolls and a Scallion Pancake, 15.46.
  void showPaidOrder() {
    makeOrder({1001, 1003});
    const Json paidOrder = ask("POST", "/v2/payment/credit-card",
                               Json{{"totalAmount", 15.46}, {"tipAmount", 0}, {"POSReferenceNumber", "HH-R7"}, {"authCode", "AUTH42"}});
    ASSERT_EQ(paidOrder.value("orderStatus", std::string()), "paid") << paidOrder.dump();
    showOrder(paidOrder);
  }
  void openSheet() {
    ASSERT_NO_FATAL_FAILURE(showPaidOrder());
    openWith(new QWidget);
    sheetRoute = nav()->pushWidget(new CreditCardReceiptPage(12.62, {}), RouteSettings::named("CreditCardReceiptPage"));
    settleFor(50);
  }
  bool sheetOpen() const { return page<CreditCardReceiptPage>() != nullptr; }
  // The e-receipt requests at the cloud (under the test service's path in a test build).
  QList<FakeRequest> sent() const {
    QList<FakeRequest> out;
    for (const FakeRequest& r : cloud->requests())
      if (r.method == "POST" && r.path.endsWith(QLatin1String("/api/receipt/send"))) out.append(r);
    return out;
  }
  Route* sheetRoute = nullptr;
};

// Text: the number typed on the keypad is sent without its dashes, and both sheets close.
TEST_F(HandheldReceiptChoiceTest, ATextReceiptGoesToTheTypedNumber) {
  trustCloud(true);
  cloud->reply("POST", "/api/receipt/send", FakeReply::json(Json{{"sent", true}}));
  cloud->reply("POST", "/receipt/api/receipt/send", FakeReply::json(Json{{"sent", true}}));
  openSheet();
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("ReceiptAmount"))->text(), "$12.62");
  tapNamed("ReceiptOption-text");
  ASSERT_TRUE(settleUntil([&] { return page<TextOrEmailPage>() != nullptr; }));
  tapNamed("TextOrEmailConfirm");
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("TextOrEmailError"))->text(), "Please input your cell phone number");
  for (const QChar d : QStringLiteral("555010")) tapNamed("PhoneKey-" + QString(d));
  tapNamed("TextOrEmailConfirm");
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("TextOrEmailError"))->text(), "Please validate your cell phone number");
  for (const QChar d : QStringLiteral("29381")) tapNamed("PhoneKey-" + QString(d));
  auto* field = qobject_cast<QLineEdit*>(visibleNamed("TextOrEmailPhone"));
  EXPECT_EQ(field->text(), "555-010-2938");
  tapNamed("PhoneKey-back");
  EXPECT_EQ(field->text(), "555-010-293");
  tapNamed("PhoneKey-8");
  EXPECT_EQ(visibleNamed("TextOrEmailError"), nullptr) << "the message goes once the number changes";
  screenshot("card_receipt_phone");
  EXPECT_TRUE(sent().isEmpty()) << "nothing is sent before a valid number";
  tapNamed("TextOrEmailConfirm");
  ASSERT_TRUE(settleUntil([&] { return !sheetOpen() && page<TextOrEmailPage>() == nullptr; }));
  ASSERT_TRUE(settleUntil([&] { return !sent().isEmpty(); }));
  ASSERT_EQ(sent().size(), 1);
  const Json body = sent().first().json();
  EXPECT_EQ(body["destination"], "5550102938");
  EXPECT_EQ(body["sendType"], "text");
  EXPECT_EQ(body["orderID"], id.toStdString());
}

// E-mail: an address that does not pass is told and sends nothing; Back returns to the choice,
// where another option is still taken.
TEST_F(HandheldReceiptChoiceTest, BackFromTheEmailEntryReturnsToTheChoice) {
  openSheet();
  tapNamed("ReceiptOption-email");
  ASSERT_TRUE(settleUntil([&] { return page<TextOrEmailPage>() != nullptr; }));
  auto* field = qobject_cast<QLineEdit*>(visibleNamed("TextOrEmailEmail"));
  ASSERT_NE(field, nullptr);
  field->setText(QStringLiteral("jane@example"));
  tapNamed("TextOrEmailConfirm");
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("TextOrEmailError"))->text(), "Please validate email");
  EXPECT_NE(page<TextOrEmailPage>(), nullptr);
  tapNamed("TextOrEmailBack");
  ASSERT_TRUE(settleUntil([&] { return page<TextOrEmailPage>() == nullptr; }));
  EXPECT_TRUE(sheetOpen());
  EXPECT_TRUE(sent().isEmpty());
  tapNamed("ReceiptOption-noReceipt");
  ASSERT_TRUE(settleUntil([&] { return !sheetOpen(); }));
}

// Print on a hand-held without its own printer: the receipt of the order on screen goes through
// the relay to the terminal's printer with the card's transaction and no drawer, and the sheet
// closes. A second tap that lands before the sheet is gone prints nothing more.
TEST_F(HandheldReceiptChoiceTest, PrintSendsTheReceiptWithTheCardOnce) {
  // The store's printer "hh-printer", as the store's printer mapping names it.
  FakePrinter printer;
  ask("PUT", "/v2/printer/mapping", Json::array({Json{{"printerId", "hh-printer"}, {"printerIp", printer.address().toStdString()}}}));
  EXPECT_TRUE(LocalStorage::setPrinterType(QStringLiteral("remotePrinter")));
  EXPECT_TRUE(LocalStorage::setPrinterId(QStringLiteral("hh-printer")));
  ASSERT_NO_FATAL_FAILURE(showPaidOrder());
  openWith(new QWidget);
  const CcTransactionResponse card =
      CcTransactionResponse::fromJson({{"POSReferenceNumber", "HH-R7"}, {"amount", 15.46}, {"authCode", "AUTH42"}});
  nav()->pushWidget(new CreditCardReceiptPage(15.46, {card}), RouteSettings::named("CreditCardReceiptPage"));
  ASSERT_TRUE(settleUntil([&] { return visibleNamed("ReceiptOption-print") != nullptr; }));
  auto* print = qobject_cast<QPushButton*>(visibleNamed("ReceiptOption-print"));
  ASSERT_NE(print, nullptr);
  print->click();
  print->click();
  ASSERT_TRUE(settleUntil([&] { return !sheetOpen(); }));
  ASSERT_TRUE(settleUntil([&] { return !local->requests("POST", "/api/printv2/order-cc").isEmpty(); }));
  ASSERT_TRUE(settleUntil([&] { return printer.ticketCount() >= 1; }));
  settleFor(200);
  const QList<store_server::HttpCall> printed = local->requests("POST", "/api/printv2/order-cc");
  ASSERT_EQ(printed.size(), 1);
  EXPECT_EQ(printed[0].port, 5001) << "through the relay";
  EXPECT_EQ(printed[0].queryValue("printer_id"), "hh-printer");
  const Json body = bodyOf(printed[0]);
  EXPECT_EQ(body["order"]["id"], id.toStdString());
  ASSERT_EQ(body["creditCardTransactions"].size(), 1u);
  EXPECT_EQ(body["creditCardTransactions"][0]["POSReferenceNumber"], "HH-R7");
  EXPECT_EQ(body["cashDrawer"], false);
  EXPECT_EQ(printer.ticketCount(), 1) << "one receipt came out";
}
