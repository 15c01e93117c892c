#pragma once

// What the payment page's right pane tests share: the fixture with an order on the page and the
// tender helpers.
#include "ui/front_ends/landscape/pages/payment_page/payment_pane_test_support.h"

#include <QLabel>
#include <QScrollArea>

#include "models/pos_terminal_setting.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include <QSslCertificate>

#include "support/fake_cloud_server.h"
#include "support/fake_pax_terminal.h"
#include "tools/store_server/store_server_test_support.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/http/http_client.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/card_tender.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/cash_view.h"
#include "ui/shared_widgets/stacked_button.h"

using landscape::CardTender;
using landscape::PaymentPageRight;

namespace {

// An approval of the PAX terminal for a sale of `cents`.
inline QByteArray saleApproval(const QByteArray& cents, const QByteArray& tipCents = "0") {
  auto part = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", part({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 part({cents, "", "0", "", "", "", "", "", tipCents}),
                                 part({"1111", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 part({"77", "R1", "20261216"}), "", "", "", "EDCTYPE=CREDIT"});
}

// A terminal that answers every sale with one message.
class AnsweringTerminal : public CardTerminalClient {
 public:
  explicit AnsweringTerminal(QString message) : _message(std::move(message)) {}
  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest request) override {
    sales.append(request);
    co_return PaymentResult::failure(_message);
  }
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> batchClose(QString) override { co_return PaymentResult::failure("no"); }
  QList<PaymentTerminalRequest> sales;

 private:
  QString _message;
};

}  // namespace

class PaymentPageRightTest : public PaymentPaneTest {
 protected:
  void SetUp() override {
    PaymentPaneTest::SetUp();
    takeTenders();
  }
  void TearDown() override {
    PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
    PaymentPageRight::setTenderViewFactory(nullptr);
    pax.reset();
    PaymentPaneTest::TearDown();
  }
  void usePax() {
    pax = std::make_unique<FakePaxTerminal>();
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax->host();
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  std::unique_ptr<FakePaxTerminal> pax;
};

// The right pane against the local store server, which this terminal ("pos-1") uses as its
// store: the order made and sent there as the terminal makes one, locked by this terminal, and
// every tender taken as the store takes it.
class PaymentPageRightStoreTest : public PaymentPageRightTest {
 protected:
  static inline const QString kDevice = QStringLiteral("pos-1");

  void SetUp() override {
    PaymentPageRightTest::SetUp();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
  }
  void TearDown() override {
    PaymentPageRightTest::TearDown();
    local.reset();
  }
  // A to-go order at the store with a line of each of `items` (Spring Rolls 1001 at 6.95 and
  // Scallion Pancake 1003 at 7.25 by default: 15.46 with the store's tax), sent to the kitchen.
  Json storeOrder(const QList<qint64>& items = {1001, 1003}) {
    const store_server_test::Answer made =
        local->call("POST", "/api/order?order_type=to%20go&staff=Manager&guests=1", QByteArray(), kDevice);
    EXPECT_EQ(made.status, 200) << made.text().toStdString();
    for (qint64 item : items) {
      const store_server_test::Answer line = local->call(
          "POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}, {"staff", "Manager"}}, kDevice);
      EXPECT_EQ(line.status, 200) << line.text().toStdString();
    }
    const store_server_test::Answer sent = local->call("POST", "/v2/details/send/new", QByteArray(), kDevice);
    EXPECT_EQ(sent.status, 200) << sent.text().toStdString();
    local->faults().clearRequests();
    return sent.json();
  }
  static QString idOf(const Json& order) { return QString::fromStdString(order["id"].get<std::string>()); }
  static QByteArray centsOf(const Json& order, const char* key) {
    return QByteArray::number(std::llround(order[key].get<double>() * 100));
  }
  Order::Ptr stored(const Json& order) const {
    const std::optional<Json> o = local->order(idOf(order));
    return o ? Order::fromJson(*o) : nullptr;
  }
  static Json bodyOf(const store_server::HttpCall& call) { return Json::parse(call.body.toStdString()); }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};
