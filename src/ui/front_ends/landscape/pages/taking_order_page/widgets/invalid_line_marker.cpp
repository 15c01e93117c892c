/*
 * Keeps the marked line's id, treating an absent id as empty and skipping repeats.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/invalid_line_marker.h"

namespace landscape {

void InvalidLineMarker::mark(const std::optional<QString>& lineId) {
  const QString next = lineId.value_or(QString());
  if (next == state()) return;
  setState(next);
}

}  // namespace landscape
