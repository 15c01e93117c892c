#include "models/dto/printing/print_history.h"

PrintHistory PrintHistory::ofNewLines(const QList<OrderDetail::Ptr>& lines,
                                      const QList<OrderDetailHistory>& histories) {
  PrintHistory history;
  for (const auto& line : lines) {
    if (!line || !line->id) continue;
    const auto node = OrderDetailHistory::findUnique(histories, *line->id);
    if (!node || node->quantity < line->quantity) history.addRecord(line, node);
  }
  return history;
}

void PrintHistory::addRecord(const OrderDetail::Ptr& detail, const std::optional<OrderDetailHistory>& history) {
  if (!detail || !detail->id) return;
  const qsizetype at = _detailIds.indexOf(*detail->id);
  if (at < 0) {
    _detailIds.append(*detail->id);
    _details.append(detail);
  } else {
    _details[at] = detail;
  }
  if (!history) return;
  const qsizetype node = _historyIds.indexOf(history->id);
  if (node < 0) {
    _historyIds.append(history->id);
    _histories.append(*history);
  } else {
    _histories[node] = *history;
  }
}

QList<OrderDetail::Ptr> PrintHistory::getDetails() const { return _details; }

std::optional<OrderDetailHistory> PrintHistory::historyOf(const QString& id) const {
  const qsizetype at = _historyIds.indexOf(id);
  if (at < 0) return std::nullopt;
  return _histories.at(at);
}
