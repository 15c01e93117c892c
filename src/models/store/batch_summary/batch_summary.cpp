/*
 * Groups card transactions by card type and has each group summed into one row.
 */
#include "models/store/batch_summary/batch_summary.h"

QList<BatchSummaryDetail> BatchSummary::rowsByCardType(const QList<CcTransactionResponse>& transactions) {
  QList<QString> order;
  QHash<QString, QList<CcTransactionResponse>> groups;
  for (const CcTransactionResponse& t : transactions) {
    auto it = groups.find(t.cardType);
    if (it == groups.end()) {
      // The hash has no fixed order, so this list remembers it: types A, B, A give the rows A, B.
      order.append(t.cardType);
      it = groups.insert(t.cardType, {});
    }
    it->append(t);
  }
  QList<BatchSummaryDetail> rows;
  rows.reserve(order.size());
  for (const QString& type : order) rows.append(BatchSummaryDetail::fromTransactions(groups.value(type)));
  return rows;
}
