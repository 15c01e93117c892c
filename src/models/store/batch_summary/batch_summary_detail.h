#pragma once

#include <QList>
#include <QString>

#include "models/store/cc_transaction/cc_transaction_response.h"

// One row of the batch summary: the transactions of one card type, summed once when made.
struct BatchSummaryDetail {
  QString name;       // the card type
  qint64 count = 0;   // transactions that are not voided
  double totalSales = 0;
  double totalTips = 0;
  double totalFees = 0;
  double totalRefunds = 0;
  QList<CcTransactionResponse> transactions;  // not voided, in the order given

  // The row of transactions that share one card type. Sales, tips and fees count everything
  // but "Refund", "Return" and "Void"; refunds sum the totals of "Refund" and "Return".
  static BatchSummaryDetail fromTransactions(const QList<CcTransactionResponse>& transactions);

  // What the page shows at the end of the row; fees are not part of it.
  double rowTotal() const { return totalSales + totalTips - totalRefunds; }
};
