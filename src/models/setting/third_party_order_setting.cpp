/*
 * Converts the print switches and chooses which of three settings decides whether accepting an
 * online order prints its sales receipt.
 */
#include "models/setting/third_party_order_setting.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(ThirdPartyOrderSetting, POS_FIELD(autoPrintSalesReceipts),
                  POS_FIELD(autoPrintReceipt))

bool ThirdPartyOrderSetting::printsSalesReceiptOnAccept(
    bool isThirdPartyPlatform, bool isOwnPlatform,
    const std::optional<ThirdPartyOrderSetting>& deliverectSetting,
    const std::optional<BrelmOnlineOrderSetting>& onlineOrderSettings,
    const std::optional<ThirdPartyOrderSetting>& brelmOnlineOrderSettings) {
  if (isThirdPartyPlatform) {
    // When present, this setting decides alone: with both its switches off the answer is false,
    // even if onlineOrderSettings has printing on.
    if (deliverectSetting) return deliverectSetting->printsOnAccept();
    return onlineOrderSettings && onlineOrderSettings->autoPrintReceipt;
  }
  // Reached only for orders not flagged as third-party, so that flag wins when both are set; an
  // absent setting means no printing.
  if (isOwnPlatform) return brelmOnlineOrderSettings && brelmOnlineOrderSettings->printsOnAccept();
  return false;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<ThirdPartyOrderSetting>);
