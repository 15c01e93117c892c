#include "services/store/payout/payout_service.h"

#include "services/http/api_service/payout_api/payout_api.h"

QCoro::Task<QList<Payout>> PayoutService::getPayouts(DateTime date) {
  // The store server reads the day from local wall-clock text.
  const DateTime local = date.isUtc() ? date.toLocal() : date;
  co_return co_await PayoutApi().payouts(local.toIso());
}

QCoro::Task<std::optional<Payout>> PayoutService::getPayoutById(QString id) {
  try {
    co_return co_await PayoutApi().getPayoutById(id);
  } catch (const std::exception&) {
    co_return std::nullopt;
  }
}

QCoro::Task<CustomResponse> PayoutService::createPayout(Payout payout) {
  co_return co_await PayoutApi().createPayout(payout);
}

QCoro::Task<CustomResponse> PayoutService::updatePayout(Payout payout, QString staff) {
  co_return co_await PayoutApi().updatePayout(payout, staff);
}

QCoro::Task<CustomResponse> PayoutService::voidPayout(QString payoutId, QString staff) {
  co_return co_await PayoutApi().voidPayout(payoutId, staff);
}
