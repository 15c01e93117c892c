// The receipt choice and the e-receipt entry by taps, against the local store server (the kiosk's
// order paid there), a fake e-receipt service and a file-backed system printer: the tiles follow the store's receipt
// options; a printed receipt is the reloaded order, printed once however often it is tapped; a
// text or e-mail receipt goes to what was typed and is announced only once the service took it.
#include "ui/front_ends/kiosk/pages/receipt_page/kiosk_receipt_page.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "platform/system_printer.h"
#include "support/fake_cloud_server.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/front_ends/kiosk/pages/receipt_options_page/kiosk_receipt_options_page.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/status_alert.h"

namespace {

using kiosk::KioskReceiptOptionsPage;
using kiosk::KioskReceiptPage;

Json receiptEntries(std::initializer_list<int> options) {
  Json list = Json::array();
  for (int option : options) list.push_back(Json{{"receiptOption", option}});
  return list;
}

class KioskReceiptPageTest : public KioskStoreTest {
 protected:
  void SetUp() override {
    KioskStoreTest::SetUp();
    receipts = std::make_unique<FakeCloudServer>();
    HttpClient::setExtraCaCertificates(QSslCertificate::fromData(receipts->caPem(), QSsl::Pem));
    _oldReceiptUrl = qgetenv("POS_ERECEIPT_BASE_URL");
    qputenv("POS_ERECEIPT_BASE_URL", receipts->baseUrl().toUtf8());
    receipts->reply("POST", "/api/receipt/send", FakeReply::json(Json{{"sent", true}}));
  }
  void TearDown() override {
    KioskStoreTest::TearDown();
    SystemPrinter::install(nullptr);
    receipts.reset();
    if (_oldReceiptUrl.isEmpty()) qunsetenv("POS_ERECEIPT_BASE_URL");
    else qputenv("POS_ERECEIPT_BASE_URL", _oldReceiptUrl);
    HttpClient::setExtraCaCertificates({});
  }
  // An order as the store holds one (for the pages opened on their own).
  static Json paidOrder(Json extra = Json::object()) {
    Json order{{"id", "o-rcpt"}, {"orderType", "to go"}, {"orderStatus", "paid"}, {"seatList", Json::array()},
               {"paymentList", Json::array()}, {"totalAmount", 21.78}, {"balanceAmount", 0.0}};
    for (auto it = extra.begin(); it != extra.end(); ++it) order[it.key()] = it.value();
    return order;
  }
  // The kiosk at its design size on the receipt choice for its order, the store offering these
  // receipt kinds: a to-go order made at the local store server (Dan Dan Noodles and a Cucumber
  // Salad, 21.78), a member's when `member` names the customer's query, and paid by card there
  // as the card page leaves it; the order as known here is the one before the reload.
  void openReceipt(Json options, const QString& member = {}, bool reloaded = true) {
    serveStore(false, false, Json::array(), Json{{"receiptOptions", options}});
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    openAtHome({1080, 1920});
    ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1022, 1004}));
    const QString device = LocalStorage::deviceId();
    if (!member.isEmpty()) {
      ASSERT_EQ(local->call("POST", "/api/order/customer?" + member, QByteArray(), device).status, 200);
    }
    const Order::Ptr before = OrderService::read()->state();
    const store_server_test::Answer paid = local->call(
        "POST", "/v2/payment/credit-card", Json{{"totalAmount", 21.78}, {"tipAmount", 0}, {"POSReferenceNumber", "K-RCPT"}}, device);
    ASSERT_EQ(paid.status, 200) << paid.text().toStdString();
    ASSERT_EQ(keptText("orderStatus"), "paid");
    OrderService::read()->setState(before);
    if (failReloads > 0) local->faults().refuseNext("GET", "/api/order/lock/" + orderId, 500, QStringLiteral("busy"), failReloads);
    local->faults().clearRequests();
    nav()->pushRoute(RouteSettings::named(QStringLiteral("/receipt")));
    ASSERT_TRUE(waitForPath("/receipt"));
    if (reloaded) {
      ASSERT_TRUE(waitFor([&] { return receiptPage() && receiptPage()->fetchedOrder() != nullptr; }));
      settle(100);  // the page redraws from the reloaded order on the next turns of the loop
    }
  }
  int failReloads = 0;  // the reloads the store fails before it answers again
  KioskReceiptPage* receiptPage() const { return qobject_cast<KioskReceiptPage*>(nav()->topPage()->widget()); }
  KioskReceiptOptionsPage* optionsPage() const {
    return nav()->topPage() ? qobject_cast<KioskReceiptOptionsPage*>(nav()->topPage()->widget()) : nullptr;
  }
  QString fieldText(const QString& name) const {
    auto* field = shown<QLineEdit>(name);
    return field ? field->text() : QStringLiteral("<no field>");
  }
  QString errorText() const {
    auto* label = shown<QLabel>("KioskReceiptOptionsPageError");
    return label ? label->text() : QString();
  }
  // Whether a failed alert shows the text of that key.
  bool failedAlertSays(const char* key) const {
    for (auto* alert : window->findChildren<StatusAlertView*>("FailedAlert"))
      if (alert->isVisible() && alert->shownText() == i18n(QString::fromLatin1(key))) return true;
    return false;
  }
  bool idle() const {
    return waitFor([&] {
      auto* page = optionsPage();
      return !page || !page->confirmAction()->isRunning();
    });
  }

  std::unique_ptr<FakeCloudServer> receipts;

 private:
  QByteArray _oldReceiptUrl;
};

TEST_F(KioskReceiptPageTest, TheTilesAreTheKindsTheStoreOffers) {
  using namespace ReceiptOption;
  const struct {
    const char* name;
    Json entries;
    QList<QList<qint64>> rows;
  } rows[] = {
      {"text and none", receiptEntries({1, 3}), {{text, none}}},
      {"in the page's order, not the store's", receiptEntries({0, 2}), {{email, print}}},
      {"three kinds, one row", receiptEntries({3, 0, 1}), {{text, print, none}}},
      {"four entries of any values: all four in two rows", receiptEntries({0, 0, 0, 0}), {{text, email}, {print, none}}},
      {"an entry without a number names nothing", Json::array({Json{{"receiptOption", "1"}}, Json{{"receiptOption", 2}}}), {{email}}},
      // No kind at all would leave a guest who paid on the page: "no receipt" is offered.
      {"none offered", Json::array(), {{none}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QList<Json> list;
    for (const Json& entry : row.entries) list.append(entry);
    EXPECT_EQ(KioskReceiptPage::tileRows(list), row.rows);
  }

  // On screen: text and none in one row; without a customer no points message.
  openReceipt(receiptEntries({1, 3}));
  EXPECT_NE(shown<QWidget>("KioskReceiptPageText"), nullptr);
  EXPECT_NE(shown<QWidget>("KioskReceiptPageNoReceipt"), nullptr);
  EXPECT_EQ(shown<QWidget>("KioskReceiptPagePrint"), nullptr);
  EXPECT_EQ(shown<QWidget>("KioskReceiptPageEmail"), nullptr);
  EXPECT_EQ(shown<QWidget>("KioskReceiptPagePoints"), nullptr);
  EXPECT_EQ(shown<QWidget>("KioskReceiptPageScroll"), nullptr);
  EXPECT_EQ(shown<QWidget>("KioskReceiptPageText")->y(), shown<QWidget>("KioskReceiptPageNoReceipt")->y());
  // The back action is refused: the card pages below are done.
  EXPECT_FALSE(nav()->maybePop());
  EXPECT_EQ(path(), "/receipt");
}

TEST_F(KioskReceiptPageTest, AMemberSeesThePointsMessageAndAllFourTilesInTwoRows) {
  openReceipt(receiptEntries({2, 2, 2, 2}), QStringLiteral("customer_id=cust-7"));
  EXPECT_NE(shown<QWidget>("KioskReceiptPagePoints"), nullptr);
  EXPECT_NE(shown<QWidget>("KioskReceiptPageScroll"), nullptr);
  QWidget* text = shown<QWidget>("KioskReceiptPageText");
  QWidget* print = shown<QWidget>("KioskReceiptPagePrint");
  ASSERT_NE(text, nullptr);
  ASSERT_NE(print, nullptr);
  ASSERT_NE(shown<QWidget>("KioskReceiptPageEmail"), nullptr);
  ASSERT_NE(shown<QWidget>("KioskReceiptPageNoReceipt"), nullptr);
  EXPECT_GT(print->mapTo(window.get(), QPoint()).y(), text->mapTo(window.get(), QPoint()).y()) << "print is on the second row";
  EXPECT_EQ(text->width(), 310);
  screenshot(window.get(), "kiosk_receipt_choice");
}

TEST_F(KioskReceiptPageTest, APrintedReceiptIsTheReloadedOrderPrintedOnce) {
  ASSERT_TRUE(LocalStorage::setPrinterName(QStringLiteral("Kiosk Printer")));
  QTemporaryDir folder;
  auto files = std::make_shared<FilePrinter>(folder.path(), QStringList{QStringLiteral("Kiosk Printer")});
  SystemPrinter::install(files);
  openReceipt(receiptEntries({0, 3}));
  // The reload made the store's paid order current and locked it again for this kiosk.
  EXPECT_EQ(OrderService::read()->state()->orderStatus, "paid");
  EXPECT_FALSE(local->requests("GET", "/api/order/lock/" + orderId).isEmpty());
  tapTwice("KioskReceiptPagePrint");
  ASSERT_TRUE(waitForPath("/order-complete"));
  ASSERT_TRUE(waitFor([&] { return !files->writtenFiles().isEmpty(); }, 8000));
  settle(300);
  ASSERT_EQ(files->writtenFiles().size(), 1) << "two taps, one receipt";
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/order/print"));
  ASSERT_EQ(local->requests("POST", "/v2/order/print").size(), 1);
  EXPECT_EQ(Json::parse(local->requests("POST", "/v2/order/print").first().body.toStdString()), (Json{{"orderID", orderId.toStdString()}}));
  EXPECT_EQ(kept().value("printCount", qint64(0)), 1) << "the store counts the one receipt";
  QFile pdf(files->writtenFiles().first());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

TEST_F(KioskReceiptPageTest, AReloadThatFailedIsAskedAgainWhenTheGuestChooses) {
  // The store cannot answer the reload: a choice then asks again instead of printing nothing or
  // ignoring the tap, and while the store stays silent the guest is told and stays to choose.
  ASSERT_TRUE(LocalStorage::setPrinterName(QStringLiteral("Kiosk Printer")));
  QTemporaryDir folder;
  auto files = std::make_shared<FilePrinter>(folder.path(), QStringList{QStringLiteral("Kiosk Printer")});
  SystemPrinter::install(files);
  failReloads = 2;  // the page's own reload and the first tap's
  openReceipt(receiptEntries({0, 1}), QStringLiteral("customer_id=cust-7&phone=5550102938"), false);
  ASSERT_TRUE(waitFor([&] { return !receiptPage()->reloading(); }));
  EXPECT_EQ(receiptPage()->fetchedOrder(), nullptr);
  tapShown("KioskReceiptPagePrint");
  ASSERT_TRUE(waitFor([&] { return !receiptPage()->choiceAction()->isRunning(); }));
  settle(300);
  EXPECT_EQ(path(), "/receipt");
  EXPECT_TRUE(failedAlertSays("kiosk.receipt.orderNotLoaded")) << "the guest is told the receipt cannot be made now";
  EXPECT_EQ(local->requests("GET", "/api/order/lock/" + orderId).size(), 2) << "asked again on the tap";
  EXPECT_TRUE(files->writtenFiles().isEmpty());
  EXPECT_TRUE(local->requests("POST", "/v2/order/print").isEmpty());
  while (nav()->top() != nav()->topPage()) nav()->pop();  // the refusal's alert
  // The store answers again: the next choice goes on with the reloaded order, the member's
  // phone on it.
  tapShown("KioskReceiptPageText");
  ASSERT_TRUE(waitForPath("/receipt-options"));
  EXPECT_EQ(local->requests("GET", "/api/order/lock/" + orderId).size(), 3);
  EXPECT_EQ(fieldText("KioskReceiptOptionsPagePhone"), "555-010-2938");
  // Back on the choice, the reloaded order is kept for the next choice.
  tapShown("KioskReceiptOptionsPageBack");
  ASSERT_TRUE(waitForPath("/receipt"));
  EXPECT_NE(receiptPage()->fetchedOrder(), nullptr);
}

TEST_F(KioskReceiptPageTest, NoReceiptGoesStraightToTheEnd) {
  openReceipt(receiptEntries({0, 3}));
  tapShown("KioskReceiptPageNoReceipt");
  ASSERT_TRUE(waitForPath("/order-complete"));
  EXPECT_TRUE(receipts->requests().isEmpty());
  EXPECT_TRUE(local->requests("POST", "/v2/order/print").isEmpty());
}

TEST_F(KioskReceiptPageTest, ATextReceiptGoesToTheDigitsTypedAndIsSentOnce) {
  openReceipt(receiptEntries({1, 2}), QStringLiteral("customer_id=cust-7&phone=5550102938"));
  tapShown("KioskReceiptPageText");
  ASSERT_TRUE(waitForPath("/receipt-options"));
  // The stored number, ten digits, starts formatted and valid.
  EXPECT_EQ(fieldText("KioskReceiptOptionsPagePhone"), "555-010-2938");
  // The guest types another one.
  for (int i = 0; i < 12; ++i) tapShown("KioskReceiptOptionsPageBackspace");
  EXPECT_EQ(fieldText("KioskReceiptOptionsPagePhone"), "");
  for (const QChar d : QStringLiteral("4155550188")) tapShown("KioskReceiptOptionsPageKey-" + QString(d));
  EXPECT_EQ(fieldText("KioskReceiptOptionsPagePhone"), "415-555-0188");
  screenshot(window.get(), "kiosk_receipt_text");
  tapTwice("KioskReceiptOptionsPageConfirm");
  ASSERT_TRUE(waitForPath("/order-complete"));
  ASSERT_EQ(receipts->requests("POST", "/api/receipt/send").size(), 1);
  const Json body = receipts->requests("POST", "/api/receipt/send").first().json();
  EXPECT_EQ(body["destination"], "4155550188");
  EXPECT_EQ(body["sendType"], "text");
  EXPECT_EQ(body["orderID"], orderId.toStdString());
  EXPECT_EQ(body["branchID"], DemoStore::branchId);
}

TEST_F(KioskReceiptPageTest, ARefusedEMailIsNotAnnouncedAndTheGuestMayGoBack) {
  receipts->reply("POST", "/api/receipt/send", FakeReply::text("mailbox unavailable", 502));
  openReceipt(receiptEntries({2, 3}));
  tapShown("KioskReceiptPageEmail");
  ASSERT_TRUE(waitForPath("/receipt-options"));
  EXPECT_EQ(fieldText("KioskReceiptOptionsPageEmail"), "") << "the store keeps no address of this guest";
  for (const char* key : {"j", "@", "b", ".com"}) tapShown(QStringLiteral("VirtualKeyboardKey-") + QString::fromLatin1(key));
  EXPECT_EQ(fieldText("KioskReceiptOptionsPageEmail"), "j@b.com");
  tapShown("KioskReceiptOptionsPageConfirm");
  ASSERT_TRUE(receipts->waitForRequests(1));
  ASSERT_TRUE(idle());
  settle(200);
  EXPECT_EQ(path(), "/receipt-options") << "a refused send is never shown as sent";
  EXPECT_NE(toast(), i18n(QStringLiteral("kiosk.textEmail.sent")));
  EXPECT_TRUE(failedAlertSays("guest.receipt.notSent"));
  while (nav()->top() != nav()->topPage()) nav()->pop();  // the alert
  // "back" returns to the receipt choice, not to the card pages.
  tapShown("KioskReceiptOptionsPageBack");
  ASSERT_TRUE(waitForPath("/receipt"));
  // A fresh entry page starts again from what the order holds (nothing), not from what was
  // typed; the guest types a new address.
  receipts->reply("POST", "/api/receipt/send", FakeReply::json(Json{{"sent", true}}));
  receipts->clearRequests();
  tapShown("KioskReceiptPageEmail");
  ASSERT_TRUE(waitForPath("/receipt-options"));
  EXPECT_EQ(fieldText("KioskReceiptOptionsPageEmail"), "");
  for (int i = 0; i < 40; ++i) tapShown("VirtualKeyboardKey-Backspace");
  EXPECT_EQ(fieldText("KioskReceiptOptionsPageEmail"), "");
  tapShown("KioskReceiptOptionsPageConfirm");
  ASSERT_TRUE(idle());
  EXPECT_EQ(errorText(), i18n(QStringLiteral("guest.receipt.enterEmail")));
  for (const char* key : {"a", "l", "@", "b", ".com"}) tapShown(QStringLiteral("VirtualKeyboardKey-") + QString::fromLatin1(key));
  EXPECT_EQ(fieldText("KioskReceiptOptionsPageEmail"), "al@b.com");
  EXPECT_EQ(errorText(), "") << "typing clears the message";
  screenshot(window.get(), "kiosk_receipt_email");
  tapShown("KioskReceiptOptionsPageConfirm");
  ASSERT_TRUE(waitForPath("/order-complete"));
  ASSERT_EQ(receipts->requests("POST", "/api/receipt/send").size(), 1);
  EXPECT_EQ(receipts->requests("POST", "/api/receipt/send").first().json()["destination"], "al@b.com");
  EXPECT_EQ(receipts->requests("POST", "/api/receipt/send").first().json()["sendType"], "email");
}

TEST_F(KioskReceiptPageTest, ThePhoneKeypadKeepsTheMask) {
  openReceipt(receiptEntries({1}));
  const struct {
    const char* taps;  // digits, and "<" for the backspace key
    const char* shown;
    const char* error;  // after "confirm"
  } rows[] = {
      {"", "", "guest.receipt.enterPhone"},
      {"555", "555", "guest.receipt.checkPhone"},
      {"5550", "555-0", "guest.receipt.checkPhone"},
      {"5550102938", "555-010-2938", ""},
      {"55501029381", "555-010-2938", ""},  // an eleventh digit changes nothing
      {"5550<", "555-", "guest.receipt.checkPhone"},  // the digit goes, the dash stays
      {"5550<<", "555", "guest.receipt.checkPhone"},  // then the dash
      {"5550<1", "555-1", "guest.receipt.checkPhone"},
      {"555<<<<", "", "guest.receipt.enterPhone"},
      {"555010293<8", "555-010-298", "guest.receipt.checkPhone"},
  };
  const Order::Ptr order = Order::fromJson(paidOrder());
  for (const auto& row : rows) {
    SCOPED_TRACE(row.taps);
    kiosk::KioskReceiptOptionsRouteArgs args;
    args.order = order;
    args.type = "text";
    nav()->pushRoute(RouteSettings::of(QStringLiteral("KioskReceiptOptionsRoute"), QString(), args));
    ASSERT_TRUE(waitForPath("/receipt-options"));
    for (const char* c = row.taps; *c; ++c)
      tapShown(*c == '<' ? QStringLiteral("KioskReceiptOptionsPageBackspace") : QStringLiteral("KioskReceiptOptionsPageKey-") + QChar(*c));
    EXPECT_EQ(fieldText("KioskReceiptOptionsPagePhone"), QString::fromLatin1(row.shown));
    if (*row.error) {
      tapShown("KioskReceiptOptionsPageConfirm");
      ASSERT_TRUE(idle());
      EXPECT_EQ(errorText(), i18n(QString::fromLatin1(row.error)));
      EXPECT_EQ(path(), "/receipt-options");
    }
    nav()->pop();
    ASSERT_TRUE(waitForPath("/receipt"));
  }
  EXPECT_TRUE(receipts->requests().isEmpty()) << "nothing invalid is sent";

  // The stored phone starts the field only when it is exactly ten digits.
  const struct {
    const char* stored;
    const char* shown;
  } stored[] = {{"5550102938", "555-010-2938"}, {"55501029381", ""}, {"555-010-2938", ""}, {"555010293a", ""}, {"", ""}};
  for (const auto& row : stored) {
    SCOPED_TRACE(row.stored);
    KioskReceiptOptionsPage page(Order::fromJson(paidOrder(Json{{"customerPhone", row.stored}})), "text");
    EXPECT_EQ(page.phoneText(), QString::fromLatin1(row.shown));
  }
  // An address the store's order holds starts the e-mail field as it is.
  KioskReceiptOptionsPage withEmail(Order::fromJson(paidOrder(Json{{"customerEmail", "jane.doe@mail.example.com"}})), "email");
  EXPECT_EQ(withEmail.emailText(), "jane.doe@mail.example.com");
}

}  // namespace
