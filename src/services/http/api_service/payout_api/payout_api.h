#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "models/custom_response.h"
#include "models/store/payout/payout.h"
#include "services/http/http_client.h"

// Cash payouts from the drawer: listed by day, created, edited and voided. Answers of 500 and
// above and lost connections raise HttpError.
class PayoutApi {
 public:
  static inline const QString kApi = QStringLiteral("/api/payout");

  PayoutApi();  // on the class's shared client (store-server rule, HttpInterceptor)
  explicit PayoutApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // The day's payouts, newest "payoutTime" first (payouts without a time last). A 4xx answer
  // raises RefusedError with the server's message.
  QCoro::Task<QList<Payout>> payouts(const QString& date) const;
  // The payout on 200, else nullopt.
  QCoro::Task<std::optional<Payout>> getPayoutById(const QString& id) const;
  // Code 200 on status 200; code 500 without a message for every other answer.
  QCoro::Task<CustomResponse> createPayout(const Payout& payout) const;
  QCoro::Task<CustomResponse> updatePayout(const Payout& payout, const QString& staff) const;
  QCoro::Task<CustomResponse> voidPayout(const QString& payoutId, const QString& staff) const;

  static std::shared_ptr<HttpClient> classClient();

 private:
  QCoro::Task<HttpResponse> _send(HttpRequest request) const { return _client->send(std::move(request)); }

  std::shared_ptr<HttpClient> _client;
};
