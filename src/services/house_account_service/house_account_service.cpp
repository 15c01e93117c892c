#include "services/house_account_service/house_account_service.h"
#include "utils/json_text.h"

#include <QDebug>

#include "local_storage/local_storage.h"
#include "services/http/http_client.h"
#include "utils/async/providers.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"
#include "utils/log_categories.h"

void HouseAccountService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<HouseAccountService>(); });
}

std::shared_ptr<HouseAccountService> HouseAccountService::read() {
  return Providers::read<HouseAccountService>(providerName);
}

QCoro::Task<std::optional<HouseAccountInfo>> HouseAccountService::getHouseAccountById(QString searchTerm) const {
  try {
    auto client = HttpClient::create(HttpOptions{
        .storeServerHeaders = false, .acceptance = StatusRule::successOnly, .baseUrl = FlavorUtils::getOstrelBaseUrl()});
    HttpRequest request = HttpRequest::make("GET", kHouseAccountPos, {{"searchTerm", searchTerm}});
    request.header("company_id", LocalStorage::companyId().toUtf8());
    const HttpResponse r = co_await client->send(std::move(request));
    const Json body = parseJsonTextOrDiscarded(r.body.constData(), r.body.constData() + r.body.size());
    if (body.is_discarded() || !body.is_object() || !body.contains("data") || !body["data"].is_object())
      co_return std::nullopt;
    co_return HouseAccountInfo::fromJson(body["data"]);
  } catch (const std::exception& e) {
    qCDebug(lcServices).noquote() << "house account lookup failed:" << e.what();
  }
  co_return std::nullopt;
}
