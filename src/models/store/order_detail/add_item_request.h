#pragma once

#include <QString>
#include <optional>

#include "models/store/request_record.h"

// One item from the menu grid added to a seat of the current order. The add-item call sends
// these values under the store server's own keys; this is the record's JSON form.
struct AddItemRequest {
  std::optional<QString> staffName;
  std::optional<qint64> menuId;
  std::optional<qint64> menuItemId;
  std::optional<double> openFoodPrice;
  qint64 seatNumber = 0;
  std::optional<bool> ignoreGrouping;
  std::optional<QString> name;
  std::optional<qint64> quantity;
  std::optional<double> weight;
  std::optional<qint64> index;  // one more than the position of the selected line in its seat

  POS_REQUEST_RECORD(AddItemRequest)
};
