#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include "models/order/order_detail.h"

// The lines whose kitchen tickets were handed to the print queue for a send that has not
// gone through yet, by key (an order id, or a kind of ticket and an order id). A send tried
// again after a failure (a 409, a lost answer) prints only the lines not handed over before;
// a line counts as itself as it stood, so a line changed since gets its ticket again. A key is
// forgotten when its send went through.
class TicketedLines {
 public:
  QList<OrderDetail::Ptr> notYet(const QString& key, const QList<OrderDetail::Ptr>& lines) const;
  void remember(const QString& key, const QList<OrderDetail::Ptr>& lines);
  void forget(const QString& key) { _marks.remove(key); }

  // The line as it stands.
  static QByteArray mark(const OrderDetail& line);

 private:
  QHash<QString, QSet<QByteArray>> _marks;
};
