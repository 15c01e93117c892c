#pragma once

#include <QList>

#include "models/store/batch_summary/batch_summary_detail.h"
#include "utils/date_time.h"

// The batch summary the card-transactions page shows and prints: one row per card type.
struct BatchSummary {
  QList<BatchSummaryDetail> details;
  DateTime startTime;
  DateTime endTime;
  bool isBatchClose = false;  // after a batch close, else a plain summary

  // One row per distinct card type, in the order each type first appears.
  static QList<BatchSummaryDetail> rowsByCardType(const QList<CcTransactionResponse>& transactions);
};
