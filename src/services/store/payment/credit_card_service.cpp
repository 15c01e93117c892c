#include "services/store/payment/credit_card_service.h"

#include <exception>
#include <memory>

#include "services/http/api_service/api_service.h"
#include "services/store/payment/kept_writes.h"
#include "utils/async/future_holder.h"
#include "utils/log_categories.h"
#include "utils/uuid_utils.h"

namespace {

// The resend of the kept refunds under way, if any.
std::shared_ptr<FutureHolder<int>>& _keptRefundsRun() {
  static std::shared_ptr<FutureHolder<int>> run;
  return run;
}

}  // namespace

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
  // One resend at a time. A second one started while the first still waits for the store
  // server's answer (the page left and opened again) would read the refund the first is
  // sending, still kept, and post it a second time; it waits for the first to end instead and
  // then reads what is left.
  while (const std::shared_ptr<FutureHolder<int>> running = _keptRefundsRun()) {
    if (!running->state().isLoading()) break;
    co_await running->settled();
  }
  auto run = std::make_shared<FutureHolder<int>>(&CreditCardService::_sendKeptRefundsOnce);
  _keptRefundsRun() = run;
  const AsyncValue<int> ended = co_await run->settled();
  if (_keptRefundsRun() == run) _keptRefundsRun().reset();
  co_return ended.valueOr(int(KeptWrites(kKeptRefundsFile).entries().size()));
}

QCoro::Task<int> CreditCardService::_sendKeptRefundsOnce() {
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
