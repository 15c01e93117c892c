/*
 * Registers the fields of the online-order board and its rows, and supplies the row texts, filters
 * and list lookup. A caller picks rows with getOrders and can narrow them with the three has...
 * tests, which are independent of each other and change nothing. The text methods build their
 * result from the row's own fields on each call.
 */
#include "models/online_order/online_order.h"

#include "constants/order_constants.h"
#include "extensions/date_time_extension.h"
#include "extensions/string_extension.h"
#include "utils/record_kit.h"
#include "utils/translation_hook.h"

POS_RECORD_FIELDS(OnlineOrder,
  POS_FIELD(id),
  POS_FIELD(platform),
  POS_FIELD(orderNumber),
  POS_FIELD(orderType),
  POS_FIELD(orderStatus),
  POS_FIELD(originStatus),
  POS_FIELD(serverName),
  POS_FIELD(customerName),
  POS_FIELD(customerPhone),
  POS_FIELD(restaurantDelivery),
  POS_FIELD(itemCount),
  POS_FIELD(totalAmount),
  POS_FIELD(created),
  POS_FIELD(timeDue))

POS_RECORD_FIELDS(OnlineOrders,
  POS_FIELD(newOrders),
  POS_FIELD(inprogressOrders),
  POS_FIELD(readyOrders),
  POS_FIELD(scheduledOrders),
  POS_FIELD(cateringOrders),
  POS_FIELD(completedOrders),
  POS_FIELD(rejectedOrders),
  POS_FIELD(missedOrders),
  POS_FIELD(voidOrders))

const QString& OnlineOrder::dateTimeFormatter() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const QString pattern = QStringLiteral("MMM dd - hh:mm a");
  return pattern;
}

QString OnlineOrder::getFormattedDuetime(bool omitTime) const {
  if (!timeDue) return QStringLiteral("ASAP");
  // Converted before formatting because the date itself can change: a time just after midnight UTC
  // falls on the previous day in zones west of it.
  const DateTime local = timeDue->toLocal();
  return DateTimeExtension::format(local, omitTime ? QStringLiteral("MM-dd-yyyy") : dateTimeFormatter());
}

QString OnlineOrder::getOrderTypeAndItemsString() const {
  // The delivery flag takes precedence, and `orderType` is then not looked at.
  const QString type = restaurantDelivery ? TranslationHook::tr(QStringLiteral("restaurantDelivery"))
                                          : OrderConstants::translateOrderType(orderType, false);
  return type + QStringLiteral(" - ") + QString::number(itemCount) + QStringLiteral(" Item(s)");
}

bool OnlineOrder::hasPlatform(const QString& platformFilter) const {
  return platformFilter.isEmpty() || platform == platformFilter;
}

bool OnlineOrder::hasOrderType(const QString& orderTypeFilter) const {
  return orderTypeFilter.isEmpty() || orderType == orderTypeFilter;
}

bool OnlineOrder::hasKeyword(const QString& keyword) const {
  // Keyword and fields pass through the same conversion and lower-casing, so both sides are
  // compared in one form. A keyword that the conversion leaves empty matches every row.
  const QString wanted = StringExtension::toAlphaNumberic(keyword).toLower();
  if (wanted.isEmpty()) return true;
  for (const QString* field : {&orderNumber, &orderStatus, &serverName, &customerName, &customerPhone}) {
    if (field->isEmpty()) continue;
    // A part of one field is enough, but a keyword cannot match across two fields.
    if (StringExtension::toAlphaNumberic(*field).toLower().contains(wanted)) return true;
  }
  return false;
}

ReadOnlyList<OnlineOrder> OnlineOrders::getOrders(const QString& status) const {
  if (status == QStringLiteral("allactive")) {
    // Works on a copy, so the board's own lists stay as they are. With 2 new, 1 in progress and 3
    // ready orders the result has 6 rows in that order.
    QList<OnlineOrder> active = newOrders.list();
    active.append(inprogressOrders.list());
    active.append(readyOrders.list());
    return active;
  }
  // Holds pointers to the members, so no list is copied while searching. A new board status needs
  // an entry here to be found.
  const std::pair<const char*, const ReadOnlyList<OnlineOrder>*> lists[] = {
      {"new", &newOrders},           {"inprogress", &inprogressOrders}, {"ready", &readyOrders},
      {"scheduled", &scheduledOrders}, {"catering", &cateringOrders},   {"completed", &completedOrders},
      {"rejected", &rejectedOrders}, {"missed", &missedOrders},         {"void", &voidOrders}};
  for (const auto& [name, list] : lists) {
    // The match is exact and case-sensitive: "New" finds nothing and falls through to the empty
    // result.
    if (status == QLatin1String(name)) return *list;
  }
  return {};
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<OnlineOrder>);
