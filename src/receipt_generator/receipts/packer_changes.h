#pragma once

#include "models/order/order_detail.h"

#include <QList>

// What a packer ticket shows of an order, against what earlier tickets printed: the
// lines the packer already knows (and break lines) and the lines this send adds (and
// break lines). A line whose quantity rose and which this send carries stands in both.
struct PackerChanges {
  QList<OrderDetail::Ptr> existingItems;
  QList<OrderDetail::Ptr> newItems;
  // A line that fits the printer was printed before, or a printed line is gone.
  bool hasHistory = false;

  // Something new, or known lines of an order whose tickets changed.
  bool areChangesEligibleForPrint() const {
    if (!newItems.isEmpty()) return true;
    if (!existingItems.isEmpty()) return hasHistory;
    return false;
  }
};
