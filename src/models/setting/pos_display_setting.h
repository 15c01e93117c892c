#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// Enables one item-line display format for one order type.
struct BranchOrderDetailDisplayFormat {
  qint64 orderDetailDisplayFormatId = 0;
  qint64 posDisplaySettingId = 0;
  qint64 orderTypeId = 0;  // 1 delivery, 2 pickup, 3 to go, 4 bar, 5 stay, 6 sale
  POS_RECORD(BranchOrderDetailDisplayFormat)
};

// The store's display and behaviour switches for its terminals. Many switches are carried
// only, so that the store data writes back whole.
struct PosDisplaySetting {
  std::optional<QString> branchId;
  std::optional<QString> companyId;
  double displayFontSize = 16.0;         // order cards of the orders overview, before scaling
  std::optional<bool> groupSameProduct;  // carried only
  std::optional<qint64> id;
  std::optional<qint64> orderNumbers;    // carried only
  std::optional<bool> payByGiftCard;     // carried only
  std::optional<bool> payByOthers;       // carried only
  std::optional<bool> payByVoucher;      // carried only
  std::optional<qint64> slideshowSpeed;  // carried only
  std::optional<bool> orderBySeat;
  std::optional<bool> skipTablePin;
  std::optional<bool> editFloorPlan;
  std::optional<bool> delaySend;
  std::optional<qint64> customerDisplayType;  // 2 larger, 3 largest, otherwise normal
  std::optional<qint64> signatureType;        // carried only
  // Order type, card type and wallet switches, carried only.
  std::optional<bool> dineIn;
  std::optional<bool> stay;
  std::optional<bool> toGo;
  std::optional<bool> noSale;
  std::optional<bool> clockIn;
  std::optional<bool> pickUp;
  std::optional<bool> delivery;
  std::optional<bool> driveThru;
  std::optional<bool> bar;
  std::optional<bool> creditCardTypes;
  std::optional<bool> amex;
  std::optional<bool> discover;
  std::optional<bool> mastercard;
  std::optional<bool> visa;
  std::optional<bool> wechat;
  std::optional<bool> venmo;
  std::optional<bool> alipay;
  std::optional<bool> googlePay;
  std::optional<bool> applePay;
  std::optional<bool> showItemPrice;  // carried only
  std::optional<bool> showItemImage;  // carried only
  ReadOnlyList<BranchOrderDetailDisplayFormat> orderDetailDisplayFormats;
  ReadOnlyList<QString> branchIds;        // carried only
  std::optional<QString> secondLanguage;  // "zh-Hans", "zh-Hant" or "es-MX"
  bool displayDiscount = false;           // item discounts shown apart from the subtotal

  // The largest number of display formats that share one order type (ids 1 to 6; entries of
  // another order type are not counted); 0 without formats.
  qint64 getMaxDisplayFormatLines() const;
  // Whether the display format is enabled for the order type id.
  bool hasDisplayFormat(qint64 orderDetailDisplayFormatId, qint64 orderTypeId) const;

  POS_RECORD(PosDisplaySetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<BranchOrderDetailDisplayFormat>);
POS_FIELD_KIND(std::optional<PosDisplaySetting>);
