#pragma once

// What the customer-facing page tests share: the fixture with the card terminal fakes and the step
// helpers.
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_page.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QSslCertificate>

#include "models/pos_terminal_setting.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/http/http_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/store/payment/signature_uploads.h"
#include "support/fake_cloud_server.h"
#include "ui/front_ends/landscape/landscape_pos.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/receipt_selection_page.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/signature_page.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/tip_selection_page.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_pane_test_support.h"
#include "ui/front_ends/landscape/pages/payment_page/scripted_terminal.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/signature_pad.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/card_tender.h"
#include "utils/math_utils.h"

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "tools/store_server/store_server_test_support.h"

using namespace landscape;

// The customer-facing payment on the cashier's screen, at a scripted MagTek terminal: the order
// on screen locked at the fake store server, which records card payments as a store server
// does; e-receipts go to a fake e-receipt service; the overlay layer of the landscape root
// draws the payment-in-progress pop-up.
class CustomerFacingPageTest : public PaymentPaneTest {
 protected:
  void SetUp() override {
    PaymentPaneTest::SetUp();
    takeTenders();
    receipts = std::make_unique<FakeCloudServer>();
    HttpClient::setExtraCaCertificates(QSslCertificate::fromData(receipts->caPem(), QSsl::Pem));
    _oldReceiptUrl = qgetenv("POS_ERECEIPT_BASE_URL");
    qputenv("POS_ERECEIPT_BASE_URL", receipts->baseUrl().toUtf8());
    receipts->reply("POST", "/api/receipt/send", FakeReply::json(Json{{"sent", true}}));
    EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = kBranchId, .companyID = "c-1"}));
    terminal = std::make_shared<ScriptedTerminal>();
    PaymentTerminalApi::setDriverOverrideForTesting([this](const QString&) -> std::shared_ptr<CardTerminalClient> { return terminal; });
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("magtek");
    setting.paymentSetting.magtekSetting = QStringLiteral("Current Screen");
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    overlay = new OverlayWidget(window.get());
    overlay->setGeometry(window->rect());
    overlay->show();
  }
  void TearDown() override {
    while (nav && nav->canPop()) nav->pop();
    PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
    QFile::remove(SignatureUploads::read()->path());
    receipts.reset();
    if (_oldReceiptUrl.isEmpty()) qunsetenv("POS_ERECEIPT_BASE_URL");
    else qputenv("POS_ERECEIPT_BASE_URL", _oldReceiptUrl);
    HttpClient::setExtraCaCertificates({});
    PaymentPaneTest::TearDown();
  }

  // The order on screen, locked here, and the flow for that amount.
  void open(const Json& o, double amount) {
    server->putOrder(o);
    server->lock("pos-1", QString::fromStdString(o["id"].get<std::string>()));
    show(o);
    page = new CustomerFacingPage(amount);
    Route* r = nav->pushWidget(page, LandscapePosRouter::customerFacingRoute(amount));
    route = r;
    answer = std::make_unique<RouteResult>(r->result());
    overlay->raise();
    pump();
  }
  template <class W>
  W* step() const {
    return page ? qobject_cast<W*>(page->currentStep()) : nullptr;
  }
  QWidget* find(const QString& name) const { return page ? page->findChild<QWidget*>(name) : nullptr; }
  QString text(const QString& name) const {
    if (auto* label = page->findChild<QLabel*>(name)) return label->text();
    return QStringLiteral("<none: %1>").arg(name);
  }
  void settleFor(qint64 ms, qint64 stepMs = 10) {
    for (qint64 done = 0; done < ms; done += stepMs) {
      clock.advance(std::min(stepMs, ms - done));
      QCoreApplication::processEvents();
    }
  }
  void pressDone() {
    click(find("TipSelectionDone"));
    settleFor(TipSelectionPage::kDoneMs + 20);
  }
  // A signature drawn with the mouse: a stroke across the pad and a dot.
  void sign() {
    auto* pad = page->findChild<SignaturePad*>();
    ASSERT_NE(pad, nullptr);
    const int y = pad->height() / 2;
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(20, y));
    for (int x = 30; x < pad->width() - 20; x += 15) QTest::mouseMove(pad, QPoint(x, y + (x / 15 % 2 ? 12 : -12)));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() - 20, y));
    QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(40, y + 30));
    pump();
  }
  bool isNoReceipt() const { return Providers::read<IsNoReceipt>(AppWideProviders::isNoReceipt)->state(); }
  static Json numbered(Json o) {
    o["orderNumber"] = "42";
    return o;
  }

  std::unique_ptr<FakeCloudServer> receipts;
  std::shared_ptr<ScriptedTerminal> terminal;
  QPointer<OverlayWidget> overlay;
  QPointer<CustomerFacingPage> page;
  QPointer<Route> route;
  std::unique_ptr<RouteResult> answer;

 private:
  QByteArray _oldReceiptUrl;
};

// The same flow against the local store server, this terminal's ("pos-1") store: the order made
// and sent there as a terminal makes one (15.46), locked by this terminal, and the card payments
// recorded as the store records them.
class CustomerFacingPageStoreTest : public CustomerFacingPageTest {
 protected:
  static inline const QString kDevice = QStringLiteral("pos-1");

  void SetUp() override {
    CustomerFacingPageTest::SetUp();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    const store_server_test::Answer made =
        local->call("POST", "/api/order?order_type=to%20go&staff=Manager&guests=1", QByteArray(), kDevice);
    ASSERT_EQ(made.status, 200) << made.text().toStdString();
    for (qint64 item : {1001, 1003})
      ASSERT_EQ(local->call("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}, {"staff", "Manager"}},
                            kDevice).status, 200);
    const store_server_test::Answer sent = local->call("POST", "/v2/details/send/new", QByteArray(), kDevice);
    ASSERT_EQ(sent.status, 200) << sent.text().toStdString();
    order = sent.json();
    local->faults().clearRequests();
  }
  void TearDown() override {
    CustomerFacingPageTest::TearDown();
    local.reset();
  }
  // The store's order on screen and the flow for that amount.
  void openAtTheStore(double amount) {
    show(order);
    page = new CustomerFacingPage(amount);
    Route* r = nav->pushWidget(page, LandscapePosRouter::customerFacingRoute(amount));
    route = r;
    answer = std::make_unique<RouteResult>(r->result());
    overlay->raise();
    pump();
  }
  Order::Ptr stored() const {
    const std::optional<Json> o = local->order(QString::fromStdString(order["id"].get<std::string>()));
    return o ? Order::fromJson(*o) : nullptr;
  }
  static Json bodyOf(const store_server::HttpCall& call) { return Json::parse(call.body.toStdString()); }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
  Json order;
};
