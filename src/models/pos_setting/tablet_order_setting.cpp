/*
 * Lists the stored fields of a tablet's ordering setting and decides whether its table choices are
 * complete enough to save.
 */
#include "models/pos_setting/tablet_order_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(TabletOrderSetting, POS_FIELD(mode), POS_FIELD(staffId), POS_FIELD(lockTable),
                  POS_FIELD(passwordProtection), POS_FIELD(allowNote),
                  POS_FIELD(selectedTableSection), POS_FIELD(lockedTableSection),
                  POS_FIELD(userLockedTableSection), POS_FIELD(acceptCreditCardPayment),
                  POS_FIELD(directSendKitchen), POS_FIELD(servicePosIds))

bool TabletOrderSetting::canSave() const {
  // An unlocked staff mode passes without a table; `selectedTableSection` is not consulted.
  if (mode == QLatin1String(staffOrderMode) && lockTable && !lockedTableSection) return false;
  // Here `lockTable` plays no part.
  if (mode == QLatin1String(tableSideMode) && !userLockedTableSection) return false;
  return true;
}
