/*
 * Turns a paid card order into customer-cloud records and sends them one step at a time,
 * remembering on disk how far it got. The constructor sorts the order's lines into four lists, and
 * writeRemaining sends those lists in the order of the Step enum, storing the position after each
 * success. _step is the shared state: it decides what is sent next, what _keep stores and what
 * stepText names. A later run rebuilds the records from the stored order through fromKept and goes
 * on from the stored step.
 */
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_order_completion.h"

#include "services/cloud_service/cloud_service.h"
#include "services/store/payment/card_order_service.h"
#include "services/store/payment/kept_writes.h"
#include "utils/log_categories.h"

namespace landscape {

// The order's kind holds for all its lines, so gift cards can fill two lists and the other kinds
// one. An order with one new card and one reload gives one entry in each gift-card list. A kind
// not matched here leaves every list empty.
CardOrderCompletion::CardOrderCompletion(const CardOrder& cardOrder, qint64 staffId)
    : _cardOrder(cardOrder), _staffId(staffId) {
  const QString customer = cardOrder.customerID.value_or(QString());
  const QString order = cardOrder.id.value_or(QString());
  for (const CardOrderDetail::Ptr& line : cardOrder.detailsList) {
    if (!line) continue;
    if (cardOrder.cardOrderType == CardOrderService::kGiftCard) {
      // New cards and reloads start from the same record, with the line's total as both amount and
      // balance. addNewCard or topUpCard must run before the append, because the list stores a
      // copy.
      GiftCardTransaction card{.companyId = {},
                               .branchId = {},
                               .cardNumber = line->cardNumber,
                               .tranType = 0,
                               .amt = line->totalAmount,
                               .balance = line->totalAmount,
                               .issueBy = staffId,
                               .isActivated = false,
                               .tranDate = std::nullopt,
                               .issuedDate = std::nullopt,
                               .lastRefill = std::nullopt};
      if (line->isNewCard) {
        card.addNewCard();
        _newCards.append(card);
      } else {
        card.topUpCard();
        _topUps.append(card);
      }
    } else if (cardOrder.cardOrderType == CardOrderService::kMembership) {
      auto reward = std::make_shared<RewardTransaction>();
      reward->customerID = customer;
      // Membership credit and house-account pay-offs use the line's subtotal, unlike gift cards,
      // which use its total.
      reward->prepaidAmt = line->subtotalAmount;
      reward->orderID = order;
      reward->setAsProcessFill();
      _rewards.append(reward);
    } else if (cardOrder.cardOrderType == CardOrderService::kHouseAccount) {
      auto payOff = std::make_shared<HouseAccountTransaction>();
      payOff->customerID = customer;
      payOff->orderID = order;
      payOff->creditAdjustment = line->subtotalAmount;
      payOff->payOffTransaction();
      _houseAccounts.append(payOff);
    }
  }
}

// Only the order, the staff id and the step are stored. The record lists are built again by the
// constructor, so it must derive the same records from the same order, or a retry would send
// different data under the same id.
CardOrderCompletion CardOrderCompletion::fromKept(const Json& entry) {
  const CardOrder::Ptr order = CardOrder::fromJson(entry.value("cardOrder", Json::object()));
  CardOrderCompletion completion(order ? *order : CardOrder{}, entry.value("staffId", qint64(0)));
  const qint64 step = entry.value("step", qint64(0));
  // A number outside the enum is ignored and the step stays at the first one: 2 resumes at the
  // rewards, while 7 starts again at the new cards.
  if (step >= 0 && step <= qint64(Step::done)) completion._step = Step(step);
  return completion;
}

// The names are indexed by the enum's value and must keep its order. For order id "A1" the top-ups
// step gives "card-order/A1/top-ups". Changing a name changes the id of writes that are still kept
// for a retry.
QString CardOrderCompletion::writeId(Step step) const {
  static const char* const kNames[] = {"new-cards", "top-ups", "rewards", "house-accounts", "done"};
  return QStringLiteral("card-order/%1/%2").arg(_cardOrder.id.value_or(QString()), QLatin1String(kNames[int(step)]));
}

// Stores the position under the order's id, or removes the entry once all is done. An order
// without an id cannot be kept and gives false.
bool CardOrderCompletion::_keep() const {
  const QString id = _cardOrder.id.value_or(QString());
  if (id.isEmpty()) return false;
  KeptWrites kept(kKeptFile);
  if (_step == Step::done) return kept.remove(id);
  return kept.put(id, Json{{"cardOrder", _cardOrder.toJson()}, {"staffId", _staffId}, {"step", qint64(_step)}});
}

QCoro::Task<int> CardOrderCompletion::resumeKept() {
  // The list is a copy taken before the loop, as writeRemaining changes the kept entries while the
  // loop runs.
  const QList<std::pair<QString, Json>> entries = KeptWrites(kKeptFile).entries();
  int left = 0;
  for (const auto& [id, entry] : entries) {
    CardOrderCompletion completion = fromKept(entry);
    // _keep stores and removes by the order's own id, so an entry filed under another key could
    // never be cleared by it. Such an entry is counted as left and not sent.
    if (!completion._cardOrder.id || *completion._cardOrder.id != id) {
      ++left;
      continue;
    }
    // A failure does not stop the loop: with three entries of which the second fails, the third is
    // still tried and the result is 1.
    const bool written = co_await completion.writeRemaining();
    if (!written) ++left;
  }
  co_return left;
}

QString CardOrderCompletion::stepText() const {
  switch (_step) {
    case Step::newCards: return QStringLiteral("the new gift cards");
    case Step::topUps: return QStringLiteral("the gift card reloads");
    case Step::rewards: return QStringLiteral("the membership credit");
    case Step::houseAccounts: return QStringLiteral("the house account payments");
    case Step::done: return {};
  }
  return {};
}

QCoro::Task<bool> CardOrderCompletion::writeRemaining() {
  // Kept before the first try: a write whose answer is lost is known to be owed.
  if (_step != Step::done && !_keep())
    qCWarning(lcUi) << "card order: the writes still owed could not be kept on this terminal";
  while (_step != Step::done) {
    bool written = false;
    const QString id = writeId(_step);
    try {
      const CloudService cloud;
      switch (_step) {
        case Step::newCards: written = co_await cloud.createGiftCard(_newCards, id); break;
        case Step::topUps: written = co_await cloud.adjustGiftCard(_topUps, id); break;
        case Step::rewards: written = co_await cloud.newLoyaltyMemberHistory(_rewards, id); break;
        case Step::houseAccounts: written = co_await cloud.newHouseAccountHistory(_houseAccounts, id); break;
        case Step::done: break;
      }
    } catch (const std::exception& e) {
      // An exception counts as a refused write. _step has not moved yet, so the text names the
      // step that failed.
      qCWarning(lcUi) << "card order: the customer cloud did not take" << stepText() << ":" << e.what();
      written = false;
    }
    // Returns with _step unchanged, so the next call begins with this same write and the same id,
    // and later steps wait for it.
    if (!written) co_return false;
    // Stepping by one relies on the enum's order, with done last. The new position is stored
    // straight away; on reaching done, the same call removes the entry.
    _step = Step(int(_step) + 1);
    _keep();
  }
  co_return true;
}

}  // namespace landscape
