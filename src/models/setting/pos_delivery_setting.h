#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// Default preparation times of online orders and the default delivery fee.
struct PosDeliverySetting {
  std::optional<QString> branchID;
  qint64 defaultPickupPrepTime = 0;          // minutes, for "pickup" orders
  qint64 defaultDeliveryPrepTime = 0;        // minutes, for online orders of any other type
  std::optional<double> defaultDeliveryFee;  // dollars

  // Preparation time that the accept and reschedule dialogs propose for an online order of
  // this type.
  qint64 defaultPrepTimeFor(const QString& orderType) const;

  POS_RECORD(PosDeliverySetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<PosDeliverySetting>);
