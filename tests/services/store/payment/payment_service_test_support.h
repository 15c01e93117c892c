#pragma once

// What the payment service tests share: the fixture with the card terminal fake and the journal.
#include "services/store/payment/payment_service.h"

#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "local_storage/local_storage.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/payment_terminal/payment_test_base.h"
#include "services/staff_service/staff_service.h"
#include "services/store/payment/tender_gate.h"
#include "models/store/data/data.h"
#include "services/http/api_service/api_service.h"
#include "services/store/data/data_service.h"
#include "support/fake_pax_terminal.h"
#include "support/wait_for.h"
#include "utils/async/fake_clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/json.h"
namespace {

inline QByteArray sub(const QList<QByteArray>& parts) { return parts.join('\x1f'); }

// A PAX sale reply (approved by default) of $12.34 on card 1111 of JANE DOE, expiry 1230.
inline QByteArray approvedSale(const QByteArray& code = "000000", const QByteArray& message = "OK") {
  return FakePaxTerminal::frame({"0", "T01", "1.28", code, message, sub({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 sub({"1234", "", "200"}), sub({"1111", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 sub({"7", "ABC123", "20240102"}), "", "", "", "EDCTYPE=CREDIT"});
}

const QString kCreditCard = QStringLiteral("/v2/payment/credit-card");
const QString kOrderTransactions = QStringLiteral("/api/creditcard/transactions/order");

}  // namespace

class PaymentServiceTest : public PaymentTestBase {
 protected:
  // Records what the service asked to print. While `down` (switched off, out of paper) it takes
  // nothing: each try is counted and answered false.
  class RecordingPrinter : public PaymentPrinter {
   public:
    QCoro::Task<bool> printOrder(Order::Ptr order) override;
    QCoro::Task<bool> printCreditCardTransaction(CcTransactionResponse transaction) override;
    QList<QString> orders;
    QList<QString> slips;
    bool down = false;
    int refused = 0;
  };

  PaymentServiceTest();
  ~PaymentServiceTest() override;
  void SetUp() override;
  void TearDown() override;

  static Json orderJson(const QString& id, const char* status);
  static Order::Ptr order(const QString& id, const char* status);

  // A card sale of the order on screen on the one card road, its approval left for the
  // completion (the signature step) to record, as the card pages with a signature do. With a
  // tip: the tip the page gives; without: the tips still due.
  CardSale::Result sell(std::optional<double> tip = std::nullopt);

  // The store server records a card transaction and answers with the paid order.
  void storeServerRecords();

  QTemporaryDir dir;
  QString journalPath;
  std::unique_ptr<FakePaxTerminal> pax;
  std::shared_ptr<ApiPaymentOrderHost> host;
  std::shared_ptr<RecordingPrinter> printer;
  std::unique_ptr<PaymentService> service;
};
