/*
 * Converts the assorted store switches and reads two of them for callers, turning a logout time
 * that is absent or not positive into none and a batch close text into a yes or no.
 */
#include "models/setting/pos_other_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(PosLanguage, POS_FIELD(posOtherSettingId), POS_FIELD(languageId))

POS_RECORD_FIELDS(PosOtherSetting, POS_FIELD(id), POS_FIELD(branchId), POS_FIELD(companyId),
                  POS_FIELD(allowPayout), POS_FIELD(autoLogout), POS_FIELD(resetOrderNum),
                  POS_FIELD(themeColor), POS_FIELD(timeClock), POS_FIELD(languages),
                  POS_FIELD(branchIds), POS_FIELD(autoCleanTable),
                  POS_FIELD(creditCardDeviceBatchCloseSetting))

std::optional<qint64> PosOtherSetting::autoLogoutSeconds() const {
  if (autoLogout && *autoLogout > 0) return autoLogout;
  return std::nullopt;
}

bool PosOtherSetting::closesTerminalBatches() const {
  // An absent setting equals no text and gives false; the match is exact, so "Follow" gives false
  // too.
  return creditCardDeviceBatchCloseSetting == QLatin1String("follow");
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<PosLanguage>);
POS_FIELD_KIND_DEFINE(std::optional<PosOtherSetting>);
