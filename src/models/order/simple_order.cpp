/*
 * Converts the short order rows and answers what a list shows for them: the number, the car icon
 * and the ready action. The ready action depends on the currently applied store data as well as on
 * the row, so its answer can change while the row stays the same.
 */
#include "models/order/simple_order.h"

#include "constants/order_constants.h"
#include "extensions/date_time_extension.h"
#include "extensions/string_extension.h"
#include "models/store_data/applied_store_data.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(SimplePaymentDetail, POS_FIELD(paymentType))

POS_RECORD_FIELDS(SimpleOrder,
  POS_FIELD(id),
  POS_FIELD(orderGroupID),
  POS_FIELD(orderGroupParent),
  POS_FIELD(orderStatus),
  POS_FIELD(orderType),
  POS_FIELD(sequenceNumber),
  POS_FIELD(orderGroupSequenceNumber),
  POS_FIELD(orderNumber),
  POS_FIELD(createdTimeForDisplay).required(),
  POS_FIELD(serverName),
  POS_FIELD(customerName),
  POS_FIELD(customerPhone),
  POS_FIELD(customerAddress),
  POS_FIELD(totalAmount),
  POS_FIELD(paidAmount),
  POS_FIELD(origin),
  POS_FIELD(originStatus),
  POS_FIELD(originPlatform),
  POS_FIELD(tableName),
  POS_FIELD(authorizedAmount),
  POS_FIELD(created).required(),
  POS_FIELD(timeDue),
  POS_FIELD(paymentList))

QString SimpleOrder::getAdjustedOrderNumber() const {
  QString base = orderNumber;
  if (orderGroupParent && !orderGroupParent->isEmpty()) {
    // A group sequence number of 0 or below counts as not given, and the order's own
    // sequenceNumber takes its place: parent "105", group number 0 and sequenceNumber 2 give "105
    // - 2".
    const qint64 number = orderGroupSequenceNumber > 0 ? orderGroupSequenceNumber : sequenceNumber;
    base = *orderGroupParent + QStringLiteral(" - ") + QString::number(number);
  }
  if (!timeDue) return base;
  // Calendar dates as read, each on its own clock, without conversion to local time.
  if (DateTimeExtension::isSameDay(*timeDue, created)) return base;
  return base + QStringLiteral(" - ") + DateTimeExtension::format(created, QStringLiteral("MM/dd"));
}

bool SimpleOrder::showCar() const {
  return StringExtension::isNumeric(customerAddress) &&
         OrderConstants::isThirdPartyOnlineOrderPlatform(originPlatform);
}

bool SimpleOrder::_canMarkReady() const {
  // Without applied store data the pickup screen setting cannot be known, so the answer is no.
  const auto data = AppliedStoreData::current();
  if (!data) return false;
  // The setting itself may be absent, so it is tested before its flag is read; absent counts as
  // switched off.
  if (!data->pickupScreenSetting || !data->pickupScreenSetting->usePickupScreen) return false;
  if (tableName && !tableName->isEmpty()) return false;
  // An empty originStatus passes just as "inprogress" does; any other value rules the order out.
  if (!originStatus.isEmpty() && originStatus != QStringLiteral("inprogress")) return false;
  if (orderStatus != QStringLiteral("open") && orderStatus != QStringLiteral("paid")) return false;
  return orderType == QStringLiteral("pickup") || orderType == QStringLiteral("to go") ||
         orderType == QStringLiteral("stay");
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<SimplePaymentDetail>);
