#pragma once

#include <QList>
#include <QStringList>

#include "models/gift_card/gift_card.h"
#include "models/gift_card/gift_card_transaction_history.h"
#include "ui/shared_widgets/dialog_card.h"

namespace landscape {

// The cloud's transaction history of one gift card, 800 by 400: the band with the card's last
// four characters, the issue date and balance, and one row per transaction, oldest first.
class GiftCardHistoryDialog : public DialogCard {
  Q_OBJECT
 public:
  GiftCardHistoryDialog(GiftCard card, QList<GiftCardTransactionHistory> history, QWidget* parent = nullptr);

  // Date, branch, credit, expense and balance of each transaction, sorted by date, oldest first;
  // types 3 and 5 are expenses, every other type a credit.
  static QList<QStringList> getHistoryDataRows(QList<GiftCardTransactionHistory> history);

 private:
  QWidget* createHistoryTable();
  GiftCard _card;
  QList<GiftCardTransactionHistory> _history;
};

}  // namespace landscape
