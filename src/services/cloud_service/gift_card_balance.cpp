#include "services/cloud_service/gift_card_balance.h"


#include <cmath>

#include "local_storage/local_storage.h"
#include "services/cloud_service/cloud_service.h"
#include "services/http/http_client.h"
#include "utils/json_text.h"
#include "utils/log_categories.h"

namespace {

GiftCardBalance _outcome(GiftCardBalance::Outcome outcome, qint64 cents = 0) { return {outcome, cents}; }

}  // namespace

QString GiftCardBalance::path(const QString& companyId, const QString& cardNumber, const QString& branchId) {
  return QStringLiteral("/api/v1/gift-cards/") + pathSegment(companyId) + u'/' + pathSegment(cardNumber) +
         QStringLiteral("?branch_id=") + QString::fromUtf8(QUrl::toPercentEncoding(branchId));
}

GiftCardBalance GiftCardBalance::read(int status, const QByteArray& body) {
  if (status < 200 || status > 299) return _outcome(Outcome::notFound);
  if (status != 200 || body.trimmed().isEmpty()) return _outcome(Outcome::failed);
  const Json answer = parseJsonTextOrDiscarded(body.constData(), body.constData() + body.size());
  if (!answer.is_object()) return _outcome(Outcome::notFound);
  const auto data = answer.find("data");
  if (data == answer.end()) return _outcome(Outcome::failed);
  if (!data->is_object()) return _outcome(Outcome::notFound);
  const auto balance = data->find("balance");
  if (balance == data->end() || balance->is_null()) return _outcome(Outcome::balance, 0);
  if (!balance->is_number()) return _outcome(Outcome::notFound);
  const double dollars = balance->get<double>();
  if (!std::isfinite(dollars)) return _outcome(Outcome::notFound);
  return _outcome(Outcome::balance, qint64(std::llround(dollars * 100.0)));
}

QCoro::Task<GiftCardBalance> GiftCardBalance::lookUp(QString cardNumber) {
  const std::optional<Branch> branch = LocalStorage::branch();
  const QString companyId = branch ? branch->companyID.value_or(QString()) : QString();
  const QString branchId = branch ? branch->id.value_or(QString()) : QString();
  if (companyId.isEmpty() || branchId.isEmpty()) co_return _outcome(Outcome::failed);
  auto client = HttpClient::create(HttpOptions{.storeServerHeaders = false,
                                               .acceptance = StatusRule::successOnly,
                                               .baseUrl = CloudService::baseUrl()});
  const QString full = path(companyId, cardNumber, branchId);
  const qsizetype mark = full.indexOf(u'?');
  QueryParams query;
  query.append({QStringLiteral("branch_id"), branchId});
  try {
    const HttpResponse answer = co_await client->send(HttpRequest::make("GET", full.left(mark), query));
    co_return read(answer.status, answer.body);
  } catch (const HttpError& e) {
    qCInfo(lcHttp) << "gift card balance: no answer:" << e.message();
    co_return _outcome(Outcome::notFound);
  } catch (const ApiError& e) {
    qCInfo(lcHttp) << "gift card balance: no answer:" << e.message();
    co_return _outcome(Outcome::notFound);
  }
}
