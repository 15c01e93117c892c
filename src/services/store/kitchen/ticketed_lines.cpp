#include "services/store/kitchen/ticketed_lines.h"

#include <QCryptographicHash>

#include "utils/json.h"

QByteArray TicketedLines::mark(const OrderDetail& line) {
  return QCryptographicHash::hash(QByteArray::fromStdString(line.toJson().dump()), QCryptographicHash::Sha256);
}

QList<OrderDetail::Ptr> TicketedLines::notYet(const QString& key, const QList<OrderDetail::Ptr>& lines) const {
  const auto it = _marks.constFind(key);
  if (it == _marks.constEnd()) return lines;
  QList<OrderDetail::Ptr> out;
  for (const OrderDetail::Ptr& line : lines) {
    if (line && !it->contains(mark(*line))) out.append(line);
  }
  return out;
}

void TicketedLines::remember(const QString& key, const QList<OrderDetail::Ptr>& lines) {
  if (lines.isEmpty()) return;
  QSet<QByteArray>& marks = _marks[key];
  for (const OrderDetail::Ptr& line : lines) {
    if (line) marks.insert(mark(*line));
  }
}
