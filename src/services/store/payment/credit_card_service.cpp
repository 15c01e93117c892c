#include "services/store/payment/credit_card_service.h"

#include <QSet>
#include <exception>

#include "services/http/api_service/api_service.h"
#include "services/store/payment/kept_writes.h"
#include "utils/log_categories.h"
#include "utils/uuid_utils.h"

QCoro::Task<CcTransactionResponse> CreditCardService::voidCC(QString staff, QString transactionId) {
  co_return co_await CcTransactionApi().deleteTransaction(staff, transactionId);
}
QCoro::Task<CcTransactionResponse> CreditCardService::tipAdjust(QString transactionId, double tip) {
  co_return co_await CcTransactionApi().tipAdjust(transactionId, tip);
}
QCoro::Task<CcTransactionResponse> CreditCardService::refundCC(QString staff, PaymentResponse response) {
  co_return co_await CcTransactionApi().refund(staff, response);
}
QCoro::Task<QList<CcTransactionResponse>> CreditCardService::getOrderCreditCardTransactions() {
  co_return co_await CcTransactionApi().getOrderCreditCardTransactions();
}
QCoro::Task<QList<CcTransactionResponse>> CreditCardService::getCurrentCardOrderCreditCardTransactions() {
  co_return co_await CcTransactionApi().getCurrentCardOrderCreditCardTransactions();
}
QCoro::Task<QList<CcTransactionResponse>> CreditCardService::getCardOrderCreditCardTransactions(QString cardOrderId) {
  co_return co_await CcTransactionApi().getCardOrderCreditCardTransactions(cardOrderId);
}
QCoro::Task<QList<CcTransactionResponse>> CreditCardService::getUnbatched() {
  co_return co_await CcTransactionApi().getUnbatched();
}

namespace {
// The kept refunds one run of sendKeptRefunds is sending now: a second run (the page opened
// again meanwhile) leaves them to it instead of posting them a second time.
QSet<QString>& _keptRefundsInFlight() {
  static QSet<QString> ids;
  return ids;
}

// Marks a kept refund as being sent for as long as it lives.
class KeptRefundInFlight {
 public:
  explicit KeptRefundInFlight(QString id) : _id(std::move(id)) { _keptRefundsInFlight().insert(_id); }
  ~KeptRefundInFlight() { _keptRefundsInFlight().remove(_id); }
  KeptRefundInFlight(const KeptRefundInFlight&) = delete;
  KeptRefundInFlight& operator=(const KeptRefundInFlight&) = delete;

 private:
  QString _id;
};
}  // namespace

bool CreditCardService::isRecord(const CcTransactionResponse& stored) {
  return !stored.posReferenceNumber.isEmpty() || !stored.invoiceNumber.isEmpty();
}

bool CreditCardService::keepRefund(const QString& staff, const PaymentResponse& response) {
  PaymentResponse kept = response;
  if (kept.cardNum) kept.cardNum = kept.cardNum->right(4);
  if (kept.account) kept.account = kept.account->right(4);
  QString id = kept.ecrRefNum.value_or(QString());
  if (id.isEmpty()) id = kept.transactionNumber.value_or(QString());
  if (id.isEmpty()) id = UuidUtils::genUuid();
  KeptWrites file(kKeptRefundsFile);
  return file.put(id, Json{{"staff", staff.toStdString()}, {"response", kept.toJson()}});
}

QCoro::Task<int> CreditCardService::sendKeptRefunds() {
  KeptWrites file(kKeptRefundsFile);
  const QList<std::pair<QString, Json>> entries = file.entries();
  if (entries.isEmpty()) co_return 0;
  QList<CcTransactionResponse> held;
  try {
    const CcTransactionApi api;
    held = co_await api.getUnbatched();
  } catch (const std::exception& e) {
    qCInfo(lcServices) << "kept refunds: the open transactions did not load; nothing is sent:" << e.what();
    co_return int(entries.size());
  }
  int left = 0;
  for (const auto& [id, entry] : entries) {
    if (_keptRefundsInFlight().contains(id)) {
      ++left;  // another run is sending it
      continue;
    }
    // Another run may have sent it, and the store recorded it, since the list was read.
    if (!file.contains(id)) continue;
    const KeptRefundInFlight sending(id);
    PaymentResponse::Ptr response;
    try {
      response = PaymentResponse::fromJson(entry.value("response", Json::object()));
    } catch (const std::exception& e) {
      qCWarning(lcServices) << "kept refunds: an entry does not read and stays:" << e.what();
    }
    if (!response) {
      ++left;
      continue;
    }
    const QString reference = response->ecrRefNum.value_or(QString());
    bool there = false;
    for (const CcTransactionResponse& t : held)
      if (!reference.isEmpty() && t.posReferenceNumber == reference && t.isRefund()) there = true;
    if (!there) {
      try {
        const QString staff = QString::fromStdString(entry.value("staff", std::string()));
        const CcTransactionResponse stored = co_await refundCC(staff, *response);
        there = isRecord(stored);
      } catch (const std::exception& e) {
        qCInfo(lcServices) << "kept refunds: the store server did not record one yet:" << e.what();
      }
    }
    if (there) {
      file.remove(id);
    } else {
      ++left;
    }
  }
  co_return left;
}

CcTransactionResponse CreditCardService::slipOf(const PaymentResponse& response) {
  CcTransactionResponse slip;
  slip.posReferenceNumber = response.ecrRefNum.value_or(QString());
  slip.refNum = response.transactionNumber;
  slip.ecrRefNum = response.ecrRefNum;
  slip.cardNum = response.cardNum.value_or(QString()).right(4);
  slip.cardType = response.cardType.value_or(QString());
  slip.authCode = response.authCode.value_or(QString());
  slip.nameOnCard = response.nameOnCard.value_or(QString());
  slip.expDate = response.expDate;
  slip.saleAmount = response.saleAmount;
  slip.tipAmount = response.tipAmount;
  slip.totalAmount = response.totalAmount;
  slip.status = CcTransactionStatus::kRefund;
  slip.terminalIP = response.terminalIP;
  slip.creditTerminalType = response.terminalType;
  return slip;
}
