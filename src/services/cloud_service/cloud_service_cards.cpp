// The cloud service's gift card and house account calls on the shared client: the reads of
// cards, accounts and their histories, and the batch writes of their transactions.
#include "services/cloud_service/cloud_service.h"

#include "local_storage/local_storage.h"
#include "services/cloud_service/cloud_service_requests.h"
#include "services/http/api_service/api_result.h"
#include "utils/json.h"

QCoro::Task<std::optional<GiftCard>> CloudService::getGiftCard(const QString& cardNumber) const {
  QCoro::Task<HttpResponse> reply =
      GET("/api/v1/gift-cards/" + pathSegment(LocalStorage::companyId()) + "/" + pathSegment(cardNumber));
  const HttpResponse r = co_await std::move(reply);
  co_return cloud_service_requests::readOnData<GiftCard>(r);
}

QCoro::Task<QList<GiftCardTransactionHistory>> CloudService::getGiftCardTransactionHistory(
    const QString& cardNumber) const {
  QCoro::Task<HttpResponse> reply = GET("/api/v1/gift-cards/" + pathSegment(LocalStorage::companyId()) + "/" +
                                          pathSegment(cardNumber) + "/tran-history",
                                      {{"page", 1}, {"limit", 100}});
  const HttpResponse r = co_await std::move(reply);
  co_return cloud_service_requests::listOnData<GiftCardTransactionHistory>(r);
}

QCoro::Task<std::optional<HouseAccountDTO>> CloudService::getHouseAccount(const QString& searchTerm) const {
  QCoro::Task<HttpResponse> reply = GET("/api/v1/house-account/pos", {{"searchTerm", searchTerm}});
  const HttpResponse r = co_await std::move(reply);
  co_return cloud_service_requests::readOnData<HouseAccountDTO>(r);
}

QCoro::Task<QList<HouseAccountHistory>> CloudService::getHouseAccountHistory(const QString& searchTerm,
                                                                              const DateTime& firstDay,
                                                                              const DateTime& lastDay) const {
  QCoro::Task<HttpResponse> reply = GET("/api/v1/house-account/pos/transactions",
                                      {{"SearchTerm", searchTerm},
                                       {"SDate", cloud_service_requests::midnight(firstDay).toIso()},
                                       {"EDate", cloud_service_requests::midnight(lastDay).toIso()}});
  const HttpResponse r = co_await std::move(reply);
  co_return cloud_service_requests::listOnData<HouseAccountHistory>(r);
}

QCoro::Task<bool> CloudService::createGiftCard(const QList<GiftCardTransaction>& transactions,
                                          std::optional<QString> writeId) const {
  if (transactions.isEmpty()) co_return true;
  co_return co_await cloud_service_requests::batch(
      POST("/api/v1/gift-cards/purchase-multi", cloud_service_requests::jsonArray(transactions), writeId), false);
}

QCoro::Task<bool> CloudService::adjustGiftCard(const QList<GiftCardTransaction>& transactions,
                                          std::optional<QString> writeId) const {
  if (transactions.isEmpty()) co_return true;
  co_return co_await cloud_service_requests::batch(
      PUT("/api/v1/gift-cards/adjust-multi", cloud_service_requests::jsonArray(transactions), writeId), false);
}

QCoro::Task<bool> CloudService::newHouseAccountHistory(const QList<HouseAccountTransaction::Ptr>& transactions,
                                          std::optional<QString> writeId) const {
  if (transactions.isEmpty()) co_return true;
  co_return co_await cloud_service_requests::batch(
      POST("/api/v1/house-account/pos/transactions", cloud_service_requests::jsonArray(transactions), writeId), false);
}
