#pragma once

// What the sources of the order's line edits share: the kinds of order lines and the check that
// the holder outlived a call.
#include <QPointer>
#include <QString>

#include "providers/order_provider/taking_order.h"

namespace taking_order_lines {

inline const QString kDetail = QStringLiteral("detail");
inline const QString kComboDetail = QStringLiteral("combo_detail");
inline const QString kModifier = QStringLiteral("modifier");
inline const QString kComboModifier = QStringLiteral("combo_modifier");

// Throws when the holder went away while a call was in flight.
inline void checkHolder(const QPointer<TakingOrder>& self) {
  if (!self) throw TakingOrderError("The order state is gone");
}

}  // namespace taking_order_lines
