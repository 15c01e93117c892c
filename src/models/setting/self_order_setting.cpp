/*
 * Converts the self-order settings and works out which receipt choices the kiosk and the tablet
 * offer. Receipt entries stay raw JSON from reading to writing, so their content is examined only
 * when a choice is looked up. Both choice lists rest on that lookup and differ in how they treat
 * long lists and the choice of no receipt.
 */
#include "models/setting/self_order_setting.h"

#include <algorithm>

#include "utils/record_kit.h"

POS_RECORD_FIELDS(KioskADImage, POS_FIELD(id), POS_FIELD(uid), POS_FIELD(url), POS_FIELD(name),
                  POS_FIELD(status), POS_FIELD(message), POS_FIELD(oriImageName), POS_FIELD(type))

namespace {

// Entries are kept exactly as read, whatever they hold; only the list itself is checked.
ReadOnlyList<Json> _readAnyList(const Json& value) {
  if (!value.is_array()) rec::typeError("a list", value);
  return QList<Json>(value.begin(), value.end());
}

Json _writeAnyList(const ReadOnlyList<Json>& list) {
  return Json(std::vector<Json>(list.begin(), list.end()));
}

}  // namespace

POS_RECORD_FIELDS(SelfOrderSetting, POS_FIELD(companyID), POS_FIELD(imageID),
                  POS_FIELD(showStayToGo), POS_FIELD(enableRewards), POS_FIELD(acceptCashPmt),
                  POS_FIELD(acceptCitconPmt), POS_FIELD(receiptAfterPay),
                  POS_FIELD(kioskADImagesList),
                  POS_FIELD(receiptOptions).custom(_readAnyList, _writeAnyList),
                  POS_FIELD(printUnpaidReceiptOnFail), POS_FIELD(directSendKitchen),
                  POS_FIELD(displayCustomerName), POS_FIELD(tableTrackerMode))

bool SelfOrderSetting::offersReceiptOption(qint64 option) const {
  return std::any_of(receiptOptions.begin(), receiptOptions.end(), [option](const Json& entry) {
    // An entry may be any JSON value, so its type is checked before a key is looked up in it.
    if (!entry.is_object()) return false;
    const auto it = entry.find("receiptOption");
    // Comparing as double lets both 2 and 2.0 name e-mail, while the text "2" names nothing.
    return it != entry.end() && it->is_number() && it->get<double>() == static_cast<double>(option);
  });
}

QList<qint64> SelfOrderSetting::kioskReceiptOptions() const {
  QList<qint64> out;
  for (qint64 option :
       {ReceiptOption::print, ReceiptOption::text, ReceiptOption::email, ReceiptOption::none}) {
    // The size test counts entries whatever they hold, so four copies of one choice still offer
    // all four. With fewer, entries 2, 0 and 2 give 0, 2: the loop sets the order and adds a
    // choice once.
    if (receiptOptions.size() >= 4 || offersReceiptOption(option)) out.append(option);
  }
  return out;
}

QList<qint64> SelfOrderSetting::tabletReceiptOptions() const {
  QList<qint64> out;
  for (qint64 option : {ReceiptOption::print, ReceiptOption::text, ReceiptOption::email}) {
    if (offersReceiptOption(option)) out.append(option);
  }
  // Added without a lookup, so an empty list still leaves one choice, and an entry naming 3 does
  // not add it twice.
  out.append(ReceiptOption::none);
  return out;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<KioskADImage>);
POS_FIELD_KIND_DEFINE(std::optional<SelfOrderSetting>);
