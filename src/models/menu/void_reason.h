#pragma once

#include "utils/record.h"


// A reason that staff choose when voiding an order or deleting an order line.
struct VoidReason {
  std::optional<qint64> id;
  std::optional<QString> name;
  std::optional<bool> isDeleted;
  std::optional<bool> isParent;
  std::optional<qint64> parentId;
  bool isDefault = false;  // JSON key "default"

  // The name of the first reason marked as default; empty when none is.
  static QString defaultName(const QList<VoidReason>& reasons);

  POS_RECORD(VoidReason)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<VoidReason>);
