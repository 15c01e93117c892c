/*
 * Converts seated parties with their orders and derives what is shown for them: the time since
 * seating, one status for the whole party and a title. Status and title are worked out from the
 * order list on each call, so no derived value is stored that could fall behind the orders.
 */
#include "models/party/party.h"

#include "extensions/double_extension.h"
#include "utils/async/clock.h"
#include "utils/record_kit.h"

namespace {
// "tables" holds texts or nulls.
ReadOnlyList<std::optional<QString>> _readTables(const Json& value) {
  if (!value.is_array()) rec::typeError("a list", value);
  QList<std::optional<QString>> names;
  names.reserve(static_cast<qsizetype>(value.size()));
  std::size_t index = 0;
  for (const Json& element : value) {
    // A failing element gets its position put in front of the error before it travels on, so a bad
    // third entry is reported with "[2]".
    try {
      names.append(element.is_null() ? std::nullopt
                                     : std::optional<QString>(rec::Conv<QString>::read(element)));
    } catch (RecordError& e) {
      e.prepend("[" + std::to_string(index) + "]");
      throw;
    }
    ++index;
  }
  return names;
}

Json _writeTables(const ReadOnlyList<std::optional<QString>>& tables) {
  return rec::Conv<ReadOnlyList<std::optional<QString>>>::write(tables);
}
}  // namespace

POS_RECORD_FIELDS(PartyOrder,
  POS_FIELD(seatTime),
  POS_FIELD(releaseTime),
  POS_FIELD(orderNum),
  POS_FIELD(staffName),
  POS_FIELD(partySize),
  POS_FIELD(amountDue),
  POS_FIELD(orderStatus),
  POS_FIELD(isCheckRequested),
  POS_FIELD(origin),
  POS_FIELD(orderID),
  POS_FIELD(partyID))

POS_RECORD_FIELDS(Party,
  POS_FIELD(id),
  POS_FIELD(name),
  POS_FIELD(seatTime),
  POS_FIELD(releaseTime),
  POS_FIELD(seatDuration),
  POS_FIELD(amountDue),
  POS_FIELD(partySize),
  POS_FIELD(hasQROrder),
  POS_FIELD(tables).custom(_readTables, _writeTables),
  POS_FIELD(tableType),
  POS_FIELD(createdBy),
  POS_FIELD(orders))

QString PartyOrder::getDuration() const {
  if (!seatTime) return QString();
  const DateTime now = Clock::instance().now();
  // Integer division drops the started minute: 119 seconds since seating count as 1 minute.
  const qint64 minutes = now.microsSince(seatTime->toLocal()) / 60'000'000;
  return DoubleExtension::toTimeString(static_cast<double>(minutes));
}

QString Party::getStatus() const {
  // The statuses form the outer loop, so their order here sets the priority, not the order of the
  // list: a party with one "paid" and one "sent" order is "sent". "paid" is reached only when no
  // order has an earlier status; an empty list or only other statuses end in "share".
  for (const char* status : {"seated", "sent", "check", "paid"}) {
    const QString wanted = QString::fromLatin1(status);
    for (const PartyOrder& order : orders) {
      if (order.orderStatus == wanted) return wanted;
    }
  }
  return QStringLiteral("share");
}

QString Party::getOrderNumber() const {
  // first() needs a non-empty list, so a party without orders leaves here.
  if (orders.isEmpty()) return QString();
  const QString number = orders.first().orderNum.value_or(QString());
  const qsizetype blank = number.indexOf(QLatin1Char(' '));
  // Cuts at the first blank: "105 - 2" with a party size of 6 becomes "105 (6)".
  const QString firstWord = blank < 0 ? number : number.left(blank);
  // Without a party size the parentheses stay empty.
  const QString size = partySize ? QString::number(*partySize) : QString();
  return firstWord + QStringLiteral(" (") + size + QLatin1Char(')');
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<PartyOrder>);
