#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

#include "models/custom_response.h"
#include "models/store/payout/payout.h"
#include "utils/date_time.h"

// The payouts of the payouts page at the store server. No state; each call makes its own
// PayoutApi.
class PayoutService {
 public:
  // The payouts of the day of `date`, sent as ISO-8601 local text ("2026-05-14T15:00:00.000"),
  // newest first. A refused or broken answer raises.
  static QCoro::Task<QList<Payout>> getPayouts(DateTime date);
  // The payout, or nullopt when the store server has none under that id (or could not answer).
  static QCoro::Task<std::optional<Payout>> getPayoutById(QString id);
  // Code 200 when the store server took it, 500 otherwise.
  static QCoro::Task<CustomResponse> createPayout(Payout payout);
  // `staff`: who approved the change; recorded by the store server.
  static QCoro::Task<CustomResponse> updatePayout(Payout payout, QString staff);
  static QCoro::Task<CustomResponse> voidPayout(QString payoutId, QString staff);
};
