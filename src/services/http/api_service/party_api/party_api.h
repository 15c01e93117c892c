#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/party/party.h"
#include "services/http/http_client.h"

// Seated parties on the store server. Dine-in and bar parties are separate resources, so most
// calls come in pairs. The list reads take the answer whatever its status; an answer that is
// not an array of parties raises ApiBodyError. The flags are true exactly on 200.
class PartyApi {
 public:
  static inline const QString kRoot = QStringLiteral("/v2/party");
  static inline const QString kOrderRoot = QStringLiteral("/v2/order");

  PartyApi();  // on the class's shared client (store-server rule, HttpInterceptor)
  explicit PartyApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  QCoro::Task<QList<Party>> getParties() const;
  QCoro::Task<QList<Party>> getBarParties() const;
  QCoro::Task<QList<Party>> getPartiesByName(const QString& tableName) const;
  QCoro::Task<QList<Party>> getPartiesByBarName(const QString& barTableName) const;

  QCoro::Task<bool> createTable(const QString& partyId, const QString& tableName) const;
  QCoro::Task<bool> createBarTable(const QString& partyId, const QString& tableName) const;
  QCoro::Task<bool> copyTable(const QString& partyId, const QList<QString>& tableNames) const;
  QCoro::Task<bool> combine(const QString& mainPartyId, const QList<QString>& partyIds) const;
  QCoro::Task<bool> combineBar(const QString& mainPartyId, const QList<QString>& partyIds) const;
  QCoro::Task<bool> clearTable(const QString& partyId) const;
  QCoro::Task<bool> clearBartable(const QString& partyId) const;
  // Marks the party of the order this terminal holds as having asked for its check.
  QCoro::Task<bool> checkRequested() const;

  // The order's party on 200, else nullopt.
  QCoro::Task<std::optional<Party>> getPartyByOrderId(const QString& orderId) const;

  static std::shared_ptr<HttpClient> classClient();

 private:
  QCoro::Task<HttpResponse> _send(HttpRequest request) const { return _client->send(std::move(request)); }

  std::shared_ptr<HttpClient> _client;
};
