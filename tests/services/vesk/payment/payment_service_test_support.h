#pragma once

// What the payment service tests share: the fixture with the card terminal fake and the journal.
#include "services/vesk/payment/payment_service.h"

#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "local_storage/local_storage.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/payment_terminal/payment_test_base.h"
#include "services/staff_service/staff_service.h"
#include "models/vesk/data/data.h"
#include "services/http/api_service/api_service.h"
#include "services/vesk/data/data_service.h"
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

class RecordingPrinter : public PaymentPrinter {
 public:
  QCoro::Task<bool> printOrder(Order::Ptr order) override {
    orders.append(order ? order->id : QString());
    co_return true;
  }
  QCoro::Task<bool> printCreditCardTransaction(CcTransactionResponse transaction) override {
    slips.append(transaction.posReferenceNumber);
    co_return true;
  }
  QList<QString> orders;
  QList<QString> slips;
};

}  // namespace

class PaymentServiceTest : public PaymentTestBase {
 protected:
  void SetUp() override {
    PaymentTestBase::SetUp();
    pax = std::make_unique<FakePaxTerminal>();
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax->host();
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = QStringLiteral("b-1"), .companyID = QStringLiteral("c-1")}));
    EXPECT_TRUE(LocalStorage::setTerminalName(QStringLiteral("Front")));
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));

    auto data = std::make_shared<Data>();
    TipsSetting tips;
    tips.paymentAdjustmentType = 2;
    data->tipsSetting = tips;
    DataService::setStoreData(data);

    StaffService::defineProvider();
    Staff staff;
    staff.id = 7;
    staff.nickName = QStringLiteral("Ann");
    run(StaffService::read()->setStaff(staff));

    journalPath = dir.filePath(QStringLiteral("card_approvals.journal"));
    host = std::make_shared<ApiPaymentOrderHost>();
    printer = std::make_shared<RecordingPrinter>();
    service = std::make_unique<PaymentService>(host, printer, CardApprovalJournal(journalPath));
    host->setCurrentOrder(order("o-1234567890abcdef-x", "open"));
    server->putOrder(orderJson("o-1234567890abcdef-x", "open"));
    server->lock(QStringLiteral("pos-1"), QStringLiteral("o-1234567890abcdef-x"));
  }
  void TearDown() override {
    service.reset();
    pax.reset();
    DataService::setStoreData(nullptr);
    Providers::reset();
    PaymentTestBase::TearDown();
  }

  static Json orderJson(const QString& id, const char* status) {
    Json json = FakeStoreServer::newOrder(id);
    json["orderStatus"] = status;
    json["subtotalAmount"] = 10.0;
    json["totalTaxAmount"] = 0.84;
    json["balanceAmount"] = 10.84;
    json["sequenceNumber"] = 42;
    return json;
  }
  static Order::Ptr order(const QString& id, const char* status) { return Order::fromJson(orderJson(id, status)); }

  // The store server records a card transaction and answers with the paid order.
  void storeServerRecords() {
    server->reply("POST", kCreditCard, FakeReply::json(orderJson("o-1234567890abcdef-x", "paid")));
    server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));
  }

  QTemporaryDir dir;
  QString journalPath;
  std::unique_ptr<FakePaxTerminal> pax;
  std::shared_ptr<ApiPaymentOrderHost> host;
  std::shared_ptr<RecordingPrinter> printer;
  std::unique_ptr<PaymentService> service;
};
