#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

#include "models/custom_response.h"
#include "models/order/order.h"
#include "services/http/http_client.h"

// Promotion codes on the order this terminal holds locked.
class PromotionApi {
 public:
  static inline const QString kRoot = QStringLiteral("/v2/promotion");
  static inline const QString kCannotApply = QStringLiteral("Promotion cannot be applied");

  PromotionApi();
  explicit PromotionApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // Code 200 with the updated order's JSON as `data` on 200; code 500 with the store server's
  // reason as `message` on another answer; on a failure its status (500 without an answer)
  // and its body, or "Promotion cannot be applied". With `handleExceptionManually` the
  // request goes without the interceptor (no alert).
  QCoro::Task<CustomResponse> setPromotionCode(const QString& code, bool handleExceptionManually = false) const;
  QCoro::Task<Order::Ptr> removePromoCode() const;

  static std::shared_ptr<HttpClient> classClient();

 private:
  std::shared_ptr<HttpClient> _client;
};
