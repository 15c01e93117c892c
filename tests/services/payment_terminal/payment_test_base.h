#pragma once

#include <QCoro/QCoroTask>
#include <exception>
#include <memory>
#include <optional>

#include "models/dto/payment_result/payment_result_model.h"
#include "services/http/http_test_base.h"
#include "support/wait_for.h"
#include "utils/async/fake_clock.h"

// The HTTP test base (preferences, a store server that takes the log lines) plus what the
// card-terminal tests share: the log lines sent, and operations run step by step in virtual time.
class PaymentTestBase : public HttpTestBase {
 protected:
  // Every log line the store server received so far (information and errors).
  QStringList logLines();
  // Whether a log line holding `part` reached the store server; log lines go out on their
  // own, so this waits a while for one that is still on its way.
  bool logged(const QString& part);

  // An operation started now and watched while the test moves the clock.
  struct Pending {
    bool done = false;
    std::optional<PaymentResult> result;
    std::exception_ptr error;
    QCoro::Task<> task;
  };
  static std::unique_ptr<Pending> start(QCoro::Task<PaymentResult>&& operation);
  // True when the operation ended with a time-out error.
  static bool timedOut(const Pending& p);
};
