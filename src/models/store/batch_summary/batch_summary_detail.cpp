/*
 * Sums transactions into one summary row, leaving out voided ones and keeping refunds apart from
 * sales.
 */
#include "models/store/batch_summary/batch_summary_detail.h"

BatchSummaryDetail BatchSummaryDetail::fromTransactions(const QList<CcTransactionResponse>& transactions) {
  // The name comes from the first transaction even when that one is voided and skipped below.
  BatchSummaryDetail row{.name = transactions.isEmpty() ? QStringLiteral("Other") : transactions.first().cardType};
  for (const CcTransactionResponse& t : transactions) {
    if (t.isVoid()) continue;
    row.transactions.append(t);
    if (t.isRefund()) {
      row.totalRefunds += t.totalAmount;
    } else {
      row.totalSales += t.saleAmount;
      row.totalTips += t.tipAmount;
      // An unset surcharge adds nothing to the fees.
      row.totalFees += t.creditCardSurchargeCharge.value_or(0.0);
    }
  }
  row.count = row.transactions.size();
  return row;
}
