#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// Kinds of receipt that a virtual receipt binds (its `receiptTypeID`).
namespace ReceiptType {
inline constexpr qint64 sales = 1;
inline constexpr qint64 kitchen = 2;
inline constexpr qint64 closeOutReport = 3;
inline constexpr qint64 label = 4;
inline constexpr qint64 packer = 5;
}  // namespace ReceiptType

// A named receipt binding: a receipt kind and the ids of the layouts a printer uses.
struct VirtualReceipt {
  std::optional<QString> id;
  std::optional<QString> companyID;
  std::optional<QString> name;
  std::optional<QString> salesReceiptID;
  std::optional<QString> kitchenReceiptID;
  std::optional<QString> closeOutReportID;
  std::optional<QString> labelFormatID;  // not followed by the terminal
  std::optional<QString> packerReceiptID;
  std::optional<qint64> receiptTypeID;  // ReceiptType
  std::optional<qint64> orderIndex;     // carried only
  POS_RECORD(VirtualReceipt)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<VirtualReceipt>);
POS_FIELD_KIND(std::optional<VirtualReceipt>);
