#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// One language entry of the store's other settings; carried only.
struct PosLanguage {
  std::optional<qint64> posOtherSettingId;
  std::optional<qint64> languageId;
  POS_RECORD(PosLanguage)
};

// Assorted store switches: auto-logout, theme colour, table clearing, card batch close.
struct PosOtherSetting {
  std::optional<qint64> id;
  std::optional<QString> branchId;
  std::optional<QString> companyId;
  std::optional<bool> allowPayout;      // carried only
  std::optional<qint64> autoLogout;     // seconds; none, 0 or less: never
  std::optional<bool> resetOrderNum;    // carried only
  std::optional<QString> themeColor;    // "#RRGGBB"
  std::optional<qint64> timeClock;      // carried only
  ReadOnlyList<PosLanguage> languages;  // carried only
  ReadOnlyList<QString> branchIds;      // carried only
  std::optional<bool> autoCleanTable;   // clear the table without asking once it is paid
  std::optional<QString> creditCardDeviceBatchCloseSetting;  // "follow"

  // Seconds after which the landscape terminal signs the staff member out; none when it never
  // does.
  std::optional<qint64> autoLogoutSeconds() const;
  // Whether a card batch close also closes the batches of the payment terminals.
  bool closesTerminalBatches() const;

  POS_RECORD(PosOtherSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<PosLanguage>);
POS_FIELD_KIND(std::optional<PosOtherSetting>);
