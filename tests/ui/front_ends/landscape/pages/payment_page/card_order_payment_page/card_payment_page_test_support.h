/*
 * Runs the card payment page against a fake store server and a fake cloud, so that a test can tap
 * its buttons and read back alerts and cloud requests. SetUp scripts the replies and points
 * POS_CLOUD_HOST at the cloud fake; TearDown undoes this process-wide state. A test signs in
 * through openSignedIn, opens an order with openPage, presses keys and then checks alerts or
 * cloudWrites.
 */
#pragma once

// What the card-order payment page tests share: the fixture with a card order to pay and the
// customer-cloud fake.
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page.h"

#include <QLabel>
#include <QSslCertificate>

#include "models/store/data/data.h"
#include "support/fake_cloud_server.h"
#include "ui/front_ends/landscape/landscape_print_support.h"
#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/widgets/payment_buttons_widget.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/widgets/payment_input_and_cash_widget.h"
#include "ui/shared_widgets/dialogs/payment_complete_dialog.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/runtime/status_alert.h"

using namespace landscape;

namespace {

// A gift-card sale of one new card (25.00) and one reload (40.00).
inline Json _giftCardOrder(const QString& status = "open", double balance = 65.0) {
  const auto line = [](const char* id, const char* number, double amount, bool isNew) {
    return Json{{"id", id}, {"cardNumber", number}, {"displayedCardNumber", number}, {"quantity", 1},
                {"subtotalAmount", amount}, {"totalAmount", amount}, {"isNewCard", isNew}};
  };
  // Only the balance and the paid amount follow the argument: a balance of 20 gives 45 paid, while
  // the totals and both lines stay at 65 in sum. Nothing clamps it, so a balance above 65 makes
  // the paid amount negative.
  return Json{{"id", "co-7"},
              {"cardOrderType", "gift card"},
              {"createdBy", "Manager"},
              {"orderStatus", status.toStdString()},
              {"subtotalAmount", 65.0},
              {"totalAmount", 65.0},
              {"balanceAmount", balance},
              {"paidAmount", 65.0 - balance},
              {"detailsList", Json::array({line("l1", "6001", 25.0, true), line("l2", "6002", 40.0, false)})}};
}

}  // namespace

class CardPaymentPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    cloud = std::make_unique<FakeCloudServer>();
    HttpClient::setExtraCaCertificates(QSslCertificate::fromData(cloud->caPem(), QSsl::Pem));
    // Kept before the next line overwrites it, for TearDown to put back.
    _oldHost = qgetenv("POS_CLOUD_HOST");
    qputenv("POS_CLOUD_HOST", cloud->authority().toUtf8());
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("POST", "/api/cardorder/unlock", FakeReply::empty(200));
    server->reply("GET", "/api/creditcard/transactions/cardorder/*", FakeReply::json(Json::array()));
    for (const char* path : {"/api/v1/gift-cards/purchase-multi", "/api/v1/reward-transaction/multi",
                             "/api/v1/house-account/pos/transactions"})
      cloud->reply("POST", path, _cloudOk());
    cloud->reply("PUT", "/api/v1/gift-cards/adjust-multi", _cloudOk());
  }
  // The window goes first, while the servers and the printer pool it may still use exist; the base
  // fixture goes last, mirroring SetUp.
  void TearDown() override {
    window.reset();
    settle(100);
    // qgetenv gives an empty array for an unset variable as well as for an empty one, so both end
    // up unset.
    if (_oldHost.isEmpty()) qunsetenv("POS_CLOUD_HOST");
    else qputenv("POS_CLOUD_HOST", _oldHost);
    HttpClient::setExtraCaCertificates({});
    cloud.reset();
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }
  static FakeReply _cloudOk() { return FakeReply::json(Json{{"code", 0}, {"data", nullptr}}); }

  static void noReceipts() {
    Json data = payload();
    data["printerSetting"]["autoSalesReceipt"] = false;
    data["printerSetting"]["ccReceiptPrintAction"] = 3;
    useStore(data);
  }
  // Starts from the saved setting, or a default one if none is saved, so its other fields are
  // kept.
  static void useTerminalType(const QString& type) {
    PosTerminalSetting setting = LocalStorage::posTerminalSetting().value_or(PosTerminalSetting{});
    setting.paymentSetting.terminalType = type;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // Reports a failed start by its result instead of asserting, so the caller has to check it.
  bool openSignedIn() {
    if (!openHome()) return false;
    signIn(staffWithPin("1234"));
    return true;
  }
  // The reply is scripted before the route is pushed, so a fetch by the new page finds the same
  // order. The JSON must parse as a card order, since the result is dereferenced unchecked.
  void openPage(const Json& cardOrder) {
    server->reply("GET", "/api/cardorder", FakeReply::json(cardOrder));
    nav()->pushRoute(LandscapePosRouter::cardPaymentRoute(*CardOrder::fromJson(cardOrder)));
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    pump();
  }
  // Null while there is no top page or it is of another type, which openPage relies on for its
  // wait.
  CardPaymentPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<CardPaymentPage*>(top->widget()) : nullptr;
  }
  // Several rounds let events posted by one pass run in the next; it doesn't wait for timers that
  // are not yet due.
  static void pump(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  // A failed assertion leaves only this helper; the calling test runs on.
  void press(QWidget* root, const QString& key) {
    ASSERT_NE(root, nullptr) << key.toStdString();
    tap(root, key);
    pump();
  }
  void pressTender(qint64 typeId) { press(page(), "CardPaymentButton" + QString::number(typeId)); }
  // The kind is matched against the object name, and hidden alerts are left out.
  QStringList alerts(const char* kind = "FailedAlert") const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  // Lists every request the cloud fake received, whatever its method, as in "PUT
  // /api/v1/gift-cards/adjust-multi".
  QStringList cloudWrites() const {
    QStringList out;
    for (const FakeRequest& r : cloud->requests()) out.append(QString::fromLatin1(r.method) + " " + r.path);
    return out;
  }

  std::unique_ptr<PrinterPool> pool;
  std::unique_ptr<FakeCloudServer> cloud;

 private:
  QByteArray _oldHost;
};
