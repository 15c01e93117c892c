#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/vesk/request_record.h"

// Item lines to delete, with who deleted them and why.
struct DeleteItemRequest {
  QList<QString> detailIDs;
  std::optional<QString> deletedBy;
  QString deleteReason;

  POS_REQUEST_RECORD(DeleteItemRequest)
};
