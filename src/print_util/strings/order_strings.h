#pragma once

#include <QString>

#include <optional>

// Order-type and platform captions of receipts, per printer language
// (1 English, 2 traditional Chinese, 3 Spanish, 4 simplified Chinese).
class ReceiptOrderStrings {
 public:
  static QString getOrderTypeString(const std::optional<QString>& orderType, bool hasTable, int languageId);
  static QString getPlatformString(const std::optional<QString>& platform, int languageId);
};
