#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "utils/record.h"


// What the store server remembers of one line (or sub-line) already sent to the kitchen: the
// node of a tree whose top-level ids are the order's line ids.
struct OrderDetailHistory {
  QString id;
  QString modelType;
  std::optional<qint64> variantId;
  std::optional<QString> prefix;
  qint64 objectInMenuId = 0;
  qint64 quantity = 0;  // already sent
  std::optional<QString> orderType;
  ReadOnlyList<OrderDetailHistory> children;

  // The one node of `histories` with this id; none when no node or several nodes have it.
  static std::optional<OrderDetailHistory> findUnique(const QList<OrderDetailHistory>& histories,
                                                      const QString& id);

  POS_RECORD(OrderDetailHistory)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<OrderDetailHistory>);
