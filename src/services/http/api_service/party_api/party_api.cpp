#include "services/http/api_service/party_api/party_api.h"

#include "services/http/api_service/api_result.h"
#include "services/http/api_service/api_service.h"
#include "utils/json.h"

using namespace ApiResult;

namespace {
HttpRequest _get(const QString& path) { return HttpRequest::make("GET", PartyApi::kRoot + path); }
HttpRequest _post(const QString& path, const Json& body) {
  return HttpRequest::makeJson("POST", PartyApi::kRoot + path, body);
}
Json _tables(const QString& partyId, const QString& tableName) {
  return {{"partyId", ApiJson::text(partyId)}, {"tableName", ApiJson::text(tableName)}};
}
Json _combining(const QString& mainPartyId, const QList<QString>& partyIds) {
  return {{"mainParty", ApiJson::text(mainPartyId)}, {"combiningParties", ApiJson::texts(partyIds)}};
}
}  // namespace

std::shared_ptr<HttpClient> PartyApi::classClient() {
  static const std::shared_ptr<HttpClient> client = ApiService::interceptedClient(HttpOptions{});
  return client;
}

PartyApi::PartyApi() : _client(classClient()) {}

QCoro::Task<QList<Party>> PartyApi::getParties() const { return list<Party>(_send(_get(""))); }

QCoro::Task<QList<Party>> PartyApi::getBarParties() const { return list<Party>(_send(_get("/bar"))); }

QCoro::Task<QList<Party>> PartyApi::getPartiesByName(const QString& tableName) const {
  return list<Party>(_send(_get("/table/" + pathSegment(tableName))));
}

QCoro::Task<QList<Party>> PartyApi::getPartiesByBarName(const QString& barTableName) const {
  return list<Party>(_send(_get("/bar/" + pathSegment(barTableName))));
}

QCoro::Task<bool> PartyApi::createTable(const QString& partyId, const QString& tableName) const {
  return flag(_send(_post("/table", _tables(partyId, tableName))));
}

QCoro::Task<bool> PartyApi::createBarTable(const QString& partyId, const QString& tableName) const {
  return flag(_send(_post("/bar", _tables(partyId, tableName))));
}

QCoro::Task<bool> PartyApi::copyTable(const QString& partyId, const QList<QString>& tableNames) const {
  return flag(_send(_post("/table/copy", {{"partyId", ApiJson::text(partyId)}, {"tableNames", ApiJson::texts(tableNames)}})));
}

QCoro::Task<bool> PartyApi::combine(const QString& mainPartyId, const QList<QString>& partyIds) const {
  return flag(_send(_post("/combine", _combining(mainPartyId, partyIds))));
}

QCoro::Task<bool> PartyApi::combineBar(const QString& mainPartyId, const QList<QString>& partyIds) const {
  return flag(_send(_post("/bar/combine", _combining(mainPartyId, partyIds))));
}

QCoro::Task<bool> PartyApi::clearTable(const QString& partyId) const {
  return flag(_send(HttpRequest::make("POST", kRoot + "/clear", {{"party_id", partyId}})));
}

QCoro::Task<bool> PartyApi::clearBartable(const QString& partyId) const {
  return flag(_send(HttpRequest::make("POST", kRoot + "/bar/clear", {{"party_id", partyId}})));
}

QCoro::Task<bool> PartyApi::checkRequested() const {
  return flag(_send(HttpRequest::make("POST", kRoot + "/check-requested")));
}

QCoro::Task<std::optional<Party>> PartyApi::getPartyByOrderId(const QString& orderId) const {
  return recordIf200<Party>(_send(HttpRequest::make("GET", kOrderRoot + "/party/" + pathSegment(orderId))));
}
