#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "utils/json.h"
#include "utils/record.h"


// An advertising image of the kiosk.
struct KioskADImage {
  std::optional<qint64> id;
  std::optional<QString> uid;
  std::optional<QString> url;
  std::optional<QString> name;
  std::optional<QString> status;
  std::optional<QString> message;
  std::optional<QString> oriImageName;
  std::optional<qint64> type;  // 1 the kiosk's start page, 2 the banners of its other pages

  bool showsOnStartPage() const { return type == 1; }
  bool showsInBanners() const { return type == 2; }

  POS_RECORD(KioskADImage)
};

// Receipt choices offered after a self-order payment (the "receiptOption" of an entry).
namespace ReceiptOption {
inline constexpr qint64 print = 0;
inline constexpr qint64 text = 1;
inline constexpr qint64 email = 2;
inline constexpr qint64 none = 3;
}  // namespace ReceiptOption

// How guests order and pay by themselves at the kiosk and at a self-order tablet.
struct SelfOrderSetting {
  std::optional<QString> companyID;  // carried only
  std::optional<qint64> imageID;     // background of the tablet's start page
  std::optional<bool> showStayToGo;
  std::optional<bool> enableRewards;
  std::optional<bool> acceptCashPmt;
  std::optional<bool> acceptCitconPmt;
  std::optional<bool> receiptAfterPay;  // carried only
  ReadOnlyList<KioskADImage> kioskADImagesList;
  ReadOnlyList<Json> receiptOptions;  // entries kept as read: {"receiptOption": 0..3}
  bool printUnpaidReceiptOnFail = false;
  std::optional<bool> directSendKitchen;
  std::optional<bool> displayCustomerName;
  std::optional<bool> tableTrackerMode;

  // Receipt choices of the kiosk, ascending: all four with four or more entries, otherwise
  // those that an entry names.
  QList<qint64> kioskReceiptOptions() const;
  // Receipt choices of the tablet: print, text and e-mail as named, and always no receipt.
  QList<qint64> tabletReceiptOptions() const;
  // Whether an entry names the choice.
  bool offersReceiptOption(qint64 option) const;

  POS_RECORD(SelfOrderSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<KioskADImage>);
POS_FIELD_KIND(std::optional<SelfOrderSetting>);
