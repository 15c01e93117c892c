#include "services/store/payment/credit_card_service.h"

#include "services/http/api_service/api_service.h"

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
