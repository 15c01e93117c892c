#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/order/order_detail.h"
#include "models/store/order_detail_history/order_detail_history.h"

// The working set of one runner ticket: the lines to print, by line id, and the history node
// of each, by node id. Both keep the order of first insertion; a second put under the same
// key replaces the value in its place.
class PrintHistory {
 public:
  // The lines of `lines` that are new to the kitchen: those without exactly one node in
  // `histories`, or whose node holds a smaller quantity than the line.
  static PrintHistory ofNewLines(const QList<OrderDetail::Ptr>& lines,
                                 const QList<OrderDetailHistory>& histories);

  // Puts the line under its id and the node, when given, under the node's id. Nothing
  // happens for a line without an id.
  void addRecord(const OrderDetail::Ptr& detail, const std::optional<OrderDetailHistory>& history);
  // The recorded lines in insertion order.
  QList<OrderDetail::Ptr> getDetails() const;
  // The node recorded under this id.
  std::optional<OrderDetailHistory> historyOf(const QString& id) const;
  bool isEmpty() const { return _detailIds.isEmpty() && _historyIds.isEmpty(); }

  const QList<QString>& detailIds() const { return _detailIds; }
  const QList<QString>& historyIds() const { return _historyIds; }

 private:
  QList<QString> _detailIds;
  QList<OrderDetail::Ptr> _details;
  QList<QString> _historyIds;
  QList<OrderDetailHistory> _histories;
};
