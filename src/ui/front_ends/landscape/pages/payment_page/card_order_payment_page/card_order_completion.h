#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include "models/card_order/card_order.h"
#include "utils/json.h"
#include "models/customer/house_account.h"
#include "models/customer/reward_transaction.h"
#include "models/gift_card/gift_card_transaction.h"

namespace landscape {

// The customer-cloud records of a paid card order, one per line by the order's kind (new gift
// cards, gift-card reloads, membership credit, house-account pay-offs; a certificate writes
// none), and their writes in that order. The records are made once, so a write that failed is
// sent again with the same records, and the writes that succeeded are never repeated: a paid
// card order can always be carried through to its cards.
//
// Each write carries its own id (the card order's id and the step), the same on every try, so
// a retry after a lost answer is applied once by the cloud. The writes not done yet are kept on
// disk (KeptWrites) from the first try until the last succeeds: leaving the page, or a restart,
// loses none of them, and resumeKept carries them through later.
class CardOrderCompletion {
 public:
  enum class Step { newCards, topUps, rewards, houseAccounts, done };

  static inline const QString kKeptFile = QStringLiteral("kept_card_order_writes.json");

  // The records of the card order, issued by that staff member.
  CardOrderCompletion(const CardOrder& cardOrder, qint64 staffId);
  // The same, from where a kept entry left off.
  static CardOrderCompletion fromKept(const Json& entry);

  const QList<GiftCardTransaction>& newCards() const { return _newCards; }
  const QList<GiftCardTransaction>& topUps() const { return _topUps; }
  const QList<RewardTransaction::Ptr>& rewards() const { return _rewards; }
  const QList<HouseAccountTransaction::Ptr>& houseAccounts() const { return _houseAccounts; }

  // The next write (done once all succeeded).
  Step step() const { return _step; }
  bool isDone() const { return _step == Step::done; }
  // What the next write saves, for the cashier: "the new gift cards" …
  QString stepText() const;

  // Writes what is not written yet, each list on a new customer-cloud client, and stops at the
  // first write that does not answer true (a failed request counts as such). True once all are
  // written.
  QCoro::Task<bool> writeRemaining();
  // The id the write of a step carries.
  QString writeId(Step step) const;
  // Writes what every kept card order still lacks; the number of card orders still kept.
  static QCoro::Task<int> resumeKept();

 private:
  bool _keep() const;

  CardOrder _cardOrder;
  qint64 _staffId = 0;
  QList<GiftCardTransaction> _newCards;
  QList<GiftCardTransaction> _topUps;
  QList<RewardTransaction::Ptr> _rewards;
  QList<HouseAccountTransaction::Ptr> _houseAccounts;
  Step _step = Step::newCards;
};

}  // namespace landscape
