/*
 * Sends loyalty requests to the cloud and turns each answer into a plain result, so that callers
 * get a value instead of an exception. Each method builds a request, sends it through a new client
 * and has the body parsed to a JSON object or nothing. Exceptions from sending or from reading the
 * answer are caught in the method and become an error code, no value or an empty list. The reward
 * levels also leave a trace in crash reporting when they fail.
 */
#include "services/reward_customer_service/reward_customer_service.h"
#include "utils/json_text.h"

#include <QDebug>

#include <algorithm>

#include "local_storage/local_storage.h"
#include "platform/firebase_analytics_utils.h"
#include "services/http/http_client.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {
std::shared_ptr<HttpClient> _rewardClient() {
  return HttpClient::create(HttpOptions{
      .storeServerHeaders = false, .acceptance = StatusRule::successOnly, .baseUrl = FlavorUtils::getOstrelBaseUrl()});
}

// Gives the body only when it parses to a JSON object; broken text, an array or a bare value gives
// nothing, so callers can look up keys without checking the type again.
std::optional<Json> _body(const HttpResponse& response) {
  Json body = parseJsonTextOrDiscarded(response.body.constData(), response.body.constData() + response.body.size());
  if (body.is_discarded() || !body.is_object()) return std::nullopt;
  return body;
}

// Keeps a failing crash logger from throwing into getRewardLevels, where its catch would report
// the same failure a second time.
void _crashLog(const QString& text) {
  try {
    FirebaseCrashlyticsUtils::log(text);
  } catch (const std::exception& e) {
    qCDebug(lcServices).noquote() << text << "(" << e.what() << ")";
  }
}
}  // namespace

void RewardCustomerService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<RewardCustomerService>(); });
}

std::shared_ptr<RewardCustomerService> RewardCustomerService::read() {
  return Providers::read<RewardCustomerService>(providerName);
}

QCoro::Task<CustomResponse> RewardCustomerService::createRewardCustomer(QString customerId) const {
  try {
    HttpRequest request = HttpRequest::make("POST", kRewardCustomer, {{"customer_id", customerId}});
    request.header("company_id", LocalStorage::companyId().toUtf8()).header("branch_id", LocalStorage::branchId().toUtf8());
    const HttpResponse r = co_await _rewardClient()->send(std::move(request));
    // Only 204 counts as enrolled. A 200 with {"message": "exists"} gives code 500 and the text
    // "exists".
    if (r.status == 204) co_return CustomResponse{.code = 200};
    const std::optional<Json> body = _body(r);
    std::optional<QString> message;
    // The type is checked first because get<std::string>() throws on a number or null, which would
    // replace this answer with the general error text.
    if (body && body->contains("message") && (*body)["message"].is_string())
      message = QString::fromStdString((*body)["message"].get<std::string>());
    co_return CustomResponse{.code = 500, .message = message};
  } catch (const std::exception& e) {
    qCDebug(lcServices).noquote() << "loyalty enrolment failed:" << e.what();
  }
  co_return CustomResponse{.code = 500, .message = kSomethingWrong};
}

QCoro::Task<std::optional<RewardCustomerInfo>> RewardCustomerService::getRewardCustomerById(QString customerId) const {
  try {
    const HttpResponse r = co_await _rewardClient()->send(HttpRequest::make("GET", kRewardCustomer + "/" + pathSegment(customerId)));
    const std::optional<Json> body = _body(r);
    if (!body || !body->contains("data") || !(*body)["data"].is_object()) co_return std::nullopt;
    co_return RewardCustomerInfo::fromJson((*body)["data"]);
  } catch (const std::exception& e) {
    qCDebug(lcServices).noquote() << "loyalty member lookup failed:" << e.what();
  }
  co_return std::nullopt;
}

QCoro::Task<QList<RewardLevel>> RewardCustomerService::getRewardLevels() const {
  // Built before the try because both failure paths below use the same text.
  const QString failedText = QStringLiteral("Get Reward Levels Failed: companyId - ") + LocalStorage::companyId();
  try {
    HttpRequest request = HttpRequest::make("GET", kRewardLevels);
    request.header("company_id", LocalStorage::companyId().toUtf8());
    const HttpResponse r = co_await _rewardClient()->send(std::move(request));
    const std::optional<Json> body = _body(r);
    // Stricter than the client's own rule: a 2xx other than 200 is treated as a failure here.
    if (r.status == 200 && body && body->contains("data") && (*body)["data"].is_array()) {
      QList<RewardLevel> levels;
      for (const Json& entry : (*body)["data"]) levels.append(RewardLevel::fromJson(entry));
      // A level without minPoints sorts as 0, so 500, none, 100 becomes none, 100, 500. The sort
      // is stable, so equal levels keep the cloud's order.
      std::stable_sort(levels.begin(), levels.end(), [](const RewardLevel& a, const RewardLevel& b) {
        return a.minPoints.value_or(0) < b.minPoints.value_or(0);
      });
      co_return levels;
    }
    _crashLog(failedText);
    co_return QList<RewardLevel>{};
  } catch (const std::exception& e) {
    qCDebug(lcServices).noquote() << failedText << e.what();
  }
  // Reached only after an exception, since both paths in the try return. The report is spawned, so
  // the caller does not wait for it.
  spawn(FirebaseCrashlyticsUtils::recordError(failedText), nullptr);
  co_return QList<RewardLevel>{};
}
