/*
 * Tracks the orders with a running tender in one process-wide map. enter claims the order there,
 * wraps the claim in a Pass and only then asks the card journal; the claim ends when the Pass is
 * released or destroyed. An empty order id in a Pass means it holds nothing.
 */
#include "services/store/payment/tender_gate.h"

#include <QHash>

#include "services/http/log/log_service.h"

namespace {

// The orders with a tender under way in this process, and which tender.
QHash<QString, TenderGate::Tender>& underWay() {
  static QHash<QString, TenderGate::Tender> orders;
  return orders;
}

}  // namespace

// The source is left with an empty id, so its destructor does not remove the claim that moved
// here.
TenderGate::Pass::Pass(Pass&& other) noexcept
    : _orderId(std::exchange(other._orderId, QString())), _tender(other._tender) {}

TenderGate::Pass& TenderGate::Pass::operator=(Pass&& other) noexcept {
  if (this != &other) {
    // The order held so far is freed before the new one is taken over; the self-check above keeps
    // a pass from releasing its own claim.
    release();
    _orderId = std::exchange(other._orderId, QString());
    _tender = other._tender;
  }
  return *this;
}

TenderGate::Pass::~Pass() { release(); }

void TenderGate::Pass::release() {
  if (_orderId.isEmpty()) return;
  underWay().remove(_orderId);
  _orderId.clear();
}

bool TenderGate::running(const QString& orderId) { return underWay().contains(orderId); }

QCoro::Task<std::variant<TenderGate::Pass, QString>> TenderGate::enter(QString orderId, Tender tender,
                                                                       CardApprovalJournal journal) {
  using Answer = std::variant<Pass, QString>;
  if (orderId.isEmpty()) co_return Answer(std::in_place_type<QString>, kTenderRunningKey);
  if (underWay().contains(orderId)) {
    LogService::info(QStringLiteral("tender refused: another tender of the order runs - orderId: ") + orderId);
    co_return Answer(std::in_place_type<QString>, kTenderRunningKey);
  }
  // Claimed before the journal is read, so a second tap meanwhile is refused at once.
  underWay().insert(orderId, tender);
  // From here the claim belongs to the local pass: a refusal below, or an exception while the
  // journal is read, destroys it and frees the order.
  Pass pass(orderId, tender);
  auto reading = journal.later([orderId](CardApprovalJournal& kept) { return kept.inFlightFor(orderId); });
  const QList<Json> inFlight = co_await reading;
  if (!inFlight.isEmpty()) {
    LogService::info(QStringLiteral("tender refused: the order has card money in flight - orderId: ") + orderId);
    co_return Answer(std::in_place_type<QString>, kMoneyInFlightKey);
  }
  co_return Answer(std::move(pass));
}
