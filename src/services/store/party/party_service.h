#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "models/order/order.h"
#include "models/party/party.h"
#include "utils/async/state_holder.h"

// The parties (seated guests) at the tables and the bar (provider "partyServiceProvider",
// kept for the run). The store server owns the parties: each operation is one call whose
// answer goes back to the caller, and the state (a party, none at first) is not changed by
// them. Dine-in and bar parties are separate resources; where no floor type is given, the
// type of the order on screen (takingOrderProvider) decides, and an order of type "bar"
// asks for the bar form. Failures are those of PartyApi. UI thread only.
class PartyService : public ValueHolder<std::optional<Party>> {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("partyServiceProvider");
  static inline const QString kDineIn = QStringLiteral("dinein");
  static inline const QString kBar = QStringLiteral("bar");

  static void defineProvider();
  static std::shared_ptr<PartyService> read();

  explicit PartyService(QObject* parent = nullptr) : ValueHolder(std::nullopt, parent) {}

  // "bar": the bar parties; any other floor type the dine-in parties.
  QCoro::Task<QList<Party>> getParties(std::optional<QString> floorType = std::nullopt) const;
  // "dinein": the dine-in parties at the table; any other type the bar's parties of that name.
  QCoro::Task<QList<Party>> getPartiesByTableName(QString tableName, QString type = kDineIn) const;
  QCoro::Task<std::optional<Party>> getPartyByOrderId(QString orderId) const;
  // Clears the table of the order the order service holds: true without a call when that is
  // not a table order. An empty party id is looked up from the order (and sent empty when the
  // order has no party). The bar's clear for an order of type "bar", else the dine-in clear.
  QCoro::Task<bool> clearTable(QString partyId) const;
  // Clears the table of that party: the bar's clear for an order of type "bar", else the
  // dine-in clear (for callers that know the order, as the payment page does).
  QCoro::Task<bool> clearPartyTable(QString partyId, QString orderType) const;
  // Tells the store server that the check of the order on screen was printed for the guests.
  QCoro::Task<bool> checkRequested() const;
  // "bar": the bar's combine; any other floor type the dine-in combine.
  QCoro::Task<bool> combineParty(QString mainPartyId, QList<QString> partyIds,
                                 std::optional<QString> floorType = std::nullopt) const;
  // Seats the party at the tables of the orders combined into its order.
  QCoro::Task<bool> copyTable(QString partyId, QList<QString> tableNames) const;
  // The orders of a party, as the store server holds them (not locked).
  QCoro::Task<QList<Order::Ptr>> getOrdersInParty(QString partyId) const;
  // Seats the party at one more table: the bar's table for the floor type "bar", or without a
  // floor type for an order of type "bar" on screen.
  QCoro::Task<bool> createPartyTable(QString partyId, QString tableName,
                                     std::optional<QString> floorType = std::nullopt) const;

  // The type of the order on screen; none when no order is open.
  static std::optional<QString> currentOrderType();
};
