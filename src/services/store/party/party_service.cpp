/*
 * Sends party requests to the bar or the dine-in calls of the store server. The choice rests on a
 * floor type given by the caller, on the order on screen through _isBar, or, in clearTable, on the
 * order that OrderService holds. No error of a call is caught here, so it reaches whoever awaits
 * the method.
 */
#include "services/store/party/party_service.h"

#include "services/http/api_service/api_service.h"

#include <stdexcept>

#include "providers/order_provider/taking_order.h"
#include "services/http/api_service/party_api/party_api.h"
#include "services/store/order/order_service.h"
#include "utils/async/providers.h"

namespace {

// The floor type that the caller gave, or else the type of the order on screen.
bool _isBar(const std::optional<QString>& floorType) {
  // A given but empty type still counts as given: the order on screen is not asked, and the answer
  // is dine-in. No type from either source means dine-in as well.
  const std::optional<QString> type = floorType ? floorType : PartyService::currentOrderType();
  return type == PartyService::kBar;
}

}  // namespace

void PartyService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<PartyService>(); });
}

std::shared_ptr<PartyService> PartyService::read() { return Providers::read<PartyService>(providerName); }

std::optional<QString> PartyService::currentOrderType() {
  std::shared_ptr<TakingOrder> holder;
  try {
    // Reading a holder that the program never defined ends in a logic_error, which is taken as
    // having no order, so _isBar then answers false.
    holder = TakingOrder::read();
  } catch (const std::logic_error&) {
    return std::nullopt;  // no order state in this program
  }
  const Order::Ptr& order = holder->state();
  if (!order) return std::nullopt;
  return order->orderType;
}

QCoro::Task<QList<Party>> PartyService::getParties(std::optional<QString> floorType) const {
  const PartyApi api;
  if (_isBar(floorType)) co_return co_await api.getBarParties();
  co_return co_await api.getParties();
}

QCoro::Task<QList<Party>> PartyService::getPartiesByTableName(QString tableName, QString type) const {
  const PartyApi api;
  // The default is the reverse of _isBar: here anything that is not exactly "dinein" goes to the
  // bar.
  if (type == kDineIn) co_return co_await api.getPartiesByName(tableName);
  co_return co_await api.getPartiesByBarName(tableName);
}

QCoro::Task<std::optional<Party>> PartyService::getPartyByOrderId(QString orderId) const {
  co_return co_await PartyApi().getPartyByOrderId(orderId);
}

QCoro::Task<bool> PartyService::clearTable(QString partyId) const {
  // A copy: the order service may get another order while the calls below are under way.
  const Order::Ptr order = OrderService::read()->state();
  // Success without a call, so callers can clear after each payment without first asking what kind
  // of order it was.
  if (!order->isTableOrder()) co_return true;
  QString id = partyId;
  if (id.isEmpty()) {
    const std::optional<Party> party = co_await getPartyByOrderId(order->id);
    if (party && party->id) id = *party->id;
  }
  const PartyApi api;
  // The type comes from the copy taken at the start, not from currentOrderType, so the order on
  // screen has no say here.
  if (order->orderType == kBar) co_return co_await api.clearBartable(id);
  co_return co_await api.clearTable(id);
}

// Needs no order service state: party and type are the caller's, and no table-order test or id
// lookup is made.
QCoro::Task<bool> PartyService::clearPartyTable(QString partyId, QString orderType) const {
  const PartyApi api;
  if (orderType == kBar) co_return co_await api.clearBartable(partyId);
  co_return co_await api.clearTable(partyId);
}

QCoro::Task<bool> PartyService::checkRequested() const { co_return co_await PartyApi().checkRequested(); }

QCoro::Task<bool> PartyService::combineParty(QString mainPartyId, QList<QString> partyIds,
                                             std::optional<QString> floorType) const {
  const PartyApi api;
  if (_isBar(floorType)) co_return co_await api.combineBar(mainPartyId, partyIds);
  co_return co_await api.combine(mainPartyId, partyIds);
}

QCoro::Task<bool> PartyService::createPartyTable(QString partyId, QString tableName,
                                                 std::optional<QString> floorType) const {
  const PartyApi api;
  if (_isBar(floorType)) co_return co_await api.createBarTable(partyId, tableName);
  co_return co_await api.createTable(partyId, tableName);
}

QCoro::Task<bool> PartyService::copyTable(QString partyId, QList<QString> tableNames) const {
  co_return co_await PartyApi().copyTable(partyId, tableNames);
}

QCoro::Task<QList<Order::Ptr>> PartyService::getOrdersInParty(QString partyId) const {
  // Goes through the order calls, not PartyApi, since the answer is a list of orders.
  co_return co_await ApiService().order().getOrdersInParty(partyId);
}
