#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "models/dto/payment_result/payment_result_model.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "utils/async/clock.h"

// A card terminal that answers from a script: each sale takes the next answer (the last one
// repeats), the EBT balance answer is fixed; every request is kept.
class ScriptedTerminal : public CardTerminalClient {
 public:
  // An approval of `total` dollars (tip included) under the request's reference.
  static PaymentResult approval(double total, double tip = 0, const QString& transactionNumber = "T-1") {
    auto response = std::make_shared<PaymentResponse>();
    response->isSuccess = true;
    response->message = QStringLiteral("APPROVED");
    response->authCode = QStringLiteral("AUTH42");
    response->transactionNumber = transactionNumber;
    response->totalAmount = total;
    response->tipAmount = tip;
    response->saleAmount = total - tip;
    response->cardNum = QStringLiteral("1111");
    response->cardType = QStringLiteral("VISA");
    response->statusID = PaymentResponse::kApproved;
    return PaymentResult::success(response);
  }

  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest request) override {
    sales.append(request);
    if (delayMs > 0) co_await Clock::instance().sleep(delayMs);
    PaymentResult result = answers.isEmpty() ? PaymentResult::failure("no answer scripted")
                                             : (answers.size() > 1 ? answers.takeFirst() : answers.first());
    // The approval names the reference it was asked under, as a terminal does.
    if (result.response) {
      auto copy = std::make_shared<PaymentResponse>(*result.response);
      copy->ecrRefNum = request.ecrRefNum;
      result.response = copy;
    }
    co_return result;
  }
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest request) override {
    inquiries.append(request);
    co_return balance;
  }
  QCoro::Task<PaymentResult> batchClose(QString) override { co_return PaymentResult::failure("no"); }

  QList<PaymentResult> answers;
  qint64 delayMs = 0;  // how long each sale takes, on the program's clock
  PaymentResult balance = PaymentResult::failure("no balance scripted");
  QList<PaymentTerminalRequest> sales;
  QList<PaymentTerminalRequest> inquiries;
};

// A card terminal that gives every void back as approved and keeps the references it voided;
// everything else fails.
class VoidingTerminal : public CardTerminalClient {
 public:
  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest request) override {
    voids.append(request.ecrRefNum.value_or(QString()));
    co_return PaymentResult::success(std::make_shared<PaymentResponse>());
  }
  QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> batchClose(QString) override { co_return PaymentResult::failure("no"); }
  QStringList voids;
};
