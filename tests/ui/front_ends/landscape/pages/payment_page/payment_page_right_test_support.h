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
