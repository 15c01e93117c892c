#pragma once

#include <QString>

#include <optional>

#include "utils/async/state_holder.h"

namespace landscape {

// The order line that the store server named when it last refused the order, or nothing (an
// empty id). The taking-order page owns one and hands it to the order line list, the line-action
// column and the menu: the item and action checks set and clear it, the line list draws the
// named line in red. Emits changed() only when the id changes. UI thread only.
class InvalidLineMarker : public ValueHolder<QString> {
  Q_OBJECT
 public:
  InvalidLineMarker() = default;

  const QString& lineId() const { return state(); }
  bool isMarked(const QString& lineId) const { return !lineId.isEmpty() && state() == lineId; }
  // An empty or absent id clears the mark.
  void mark(const std::optional<QString>& lineId);
  void clear() { mark(std::nullopt); }
};

}  // namespace landscape
