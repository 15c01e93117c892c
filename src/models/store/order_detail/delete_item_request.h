#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/store/request_record.h"

// Item lines to delete, with who deleted them and why.
struct DeleteItemRequest {
  QList<QString> detailIDs;
  std::optional<QString> deletedBy;
  QString deleteReason;

  POS_REQUEST_RECORD(DeleteItemRequest)
};

// One line (a break line, for instance) deleted through the batch deletion, with who deleted
// it and why; sent inside a JSON array.
struct DeleteLineRequest {
  QString itemID;
  QString itemType = QStringLiteral("detail");
  std::optional<QString> deletedBy;
  QString deleteReason;

  POS_REQUEST_RECORD(DeleteLineRequest)
};
