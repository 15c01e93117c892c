/*
 * Turns the floor-table records' fields into what the floor plan draws: a picture, a colour, a
 * badge, a name line and information lines. Each drawing method works from the record's optional
 * fields when called and caches no result, so a field changed in place shows at the next call. A
 * missing status counts as "available", which has no colour of its own and no information lines.
 * infoLineSwitches gives the names that infoLine turns into text. Type names come from the current
 * store data, not from the record.
 */
#include "models/floor_section/floor_section_table.h"

#include <cmath>

#include "constants/table_status_color.h"
#include "extensions/date_time_extension.h"
#include "models/floor_section/floor_json_list.h"
#include "models/store_data/applied_store_data.h"
#include "utils/math_utils.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(FloorSectionTableType,
  POS_FIELD(id),
  POS_FIELD(companyId),
  POS_FIELD(branchId),
  POS_FIELD(name))

POS_RECORD_FIELDS(FloorSectionTableOrder,
  POS_FIELD(companyId),
  POS_FIELD(branchId),
  POS_FIELD(tableName),
  POS_FIELD(orderId),
  POS_FIELD(tableType),
  POS_FIELD(seatTime),
  POS_FIELD(releaseTime),
  POS_FIELD(seatDuration),
  POS_FIELD(seqNum),
  POS_FIELD(orderNum),
  POS_FIELD(staffName),
  POS_FIELD(amountDue),
  POS_FIELD(partySize),
  POS_FIELD(isLocked),
  POS_FIELD(tableStatus),
  POS_FIELD(floorTable))

POS_IDENTITY_RECORD_FIELDS(FloorSectionTable,
  POS_FIELD(id),
  POS_FIELD(name),
  POS_FIELD(sectionId).alt("sectionID"),
  POS_FIELD(tableTypeId).alt("tableTypeID"),
  POS_FIELD(sectionObjectId).alt("sectionObjectID"),
  POS_FIELD(width),
  POS_FIELD(height),
  POS_FIELD(x),
  POS_FIELD(y),
  POS_FIELD(rotation),
  POS_FIELD(color),
  POS_FIELD(tableStatus),
  POS_FIELD(seatTime),
  POS_FIELD(seats),
  POS_FIELD(duration),
  POS_FIELD(guests),
  POS_FIELD(server),
  POS_FIELD(hasQROrder),
  POS_FIELD(orderTotal),
  POS_FIELD(orderNumber),
  POS_FIELD(tableType),
  POS_FIELD(orderList),
  POS_FIELD(floorType),
  POS_FIELD(customerName),
  POS_FIELD(chairs).custom(FloorJsonList::read, FloorJsonList::write))

// ---- drawing ----

QString FloorSectionTable::pictureFor(std::optional<qint64> sectionObjectId) {
  // A missing kind becomes 0, which falls in no range and ends at empty.png, as do the gaps 6, 9
  // and 16 and everything above 18.
  const qint64 kind = sectionObjectId.value_or(0);
  QString name;
  if (kind >= 1 && kind <= 5) {
    name = QStringLiteral("table%1.png").arg(kind);
  } else if (kind == 7 || kind == 8) {
    // Each range restarts its picture numbers at 1, so the offset is the first kind of the range
    // minus one: kind 8 gives chair2.png, kind 12 door3.png and kind 18 decor2.png.
    name = QStringLiteral("chair%1.png").arg(kind - 6);
  } else if (kind >= 10 && kind <= 12) {
    name = QStringLiteral("door%1.png").arg(kind - 9);
  } else if (kind >= 13 && kind <= 15) {
    name = QStringLiteral("bar%1.png").arg(kind - 12);
  } else if (kind == 17 || kind == 18) {
    name = QStringLiteral("decor%1.png").arg(kind - 16);
  } else {
    name = QStringLiteral("empty.png");
  }
  return QStringLiteral("assets/floorPlan/") + name;
}

const QList<QString>& FloorSectionTable::legendStatuses() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const QList<QString> statuses{QStringLiteral("available"), QStringLiteral("seated"),
                                       QStringLiteral("sent"),      QStringLiteral("check"),
                                       QStringLiteral("paid"),      QStringLiteral("share")};
  return statuses;
}

QString FloorSectionTable::statusTranslationKey(const QString& status) {
  return QStringLiteral("tableStatus.") + status;
}

QString FloorSectionTable::displayStatus() const {
  // Only a missing status is replaced; an empty text stays as it is.
  return tableStatus.value_or(QStringLiteral("available"));
}

std::optional<QString> FloorSectionTable::statusColor() const {
  const QString status = displayStatus();
  if (status == QStringLiteral("available")) return std::nullopt;
  return TableStatusColor::fromValue(status);
}

// An optional without a value never equals a text, so a table with no status gives false without
// going through displayStatus.
bool FloorSectionTable::hasDarkText() const { return tableStatus == QStringLiteral("seated"); }

bool FloorSectionTable::showsQRBadge() const {
  return hasQROrder.value_or(false) && tableStatus == QStringLiteral("seated");
}

QString FloorSectionTable::nameLine() const {
  QString text = name.value_or(QString());
  // A count of zero or below adds nothing, just like a missing one.
  if (guests && *guests >= 1) text += QStringLiteral(" (") + QString::number(*guests) + QLatin1Char(')');
  return text;
}

bool FloorSectionTable::showsInfoLines() const { return displayStatus() != QStringLiteral("available"); }

const QList<QString>& FloorSectionTable::infoLineSwitches() {
  static const QList<QString> switches{QStringLiteral("duration"), QStringLiteral("seqNum"),
                                       QStringLiteral("time"), QStringLiteral("waiter"),
                                       QStringLiteral("amountDue")};
  return switches;
}

QString FloorSectionTable::infoLine(const QString& switchName) const {
  if (switchName == QStringLiteral("duration")) {
    const double minutes = duration.value_or(0.0);
    // Infinity and NaN must be caught first, since converting them to an integer is undefined.
    if (!std::isfinite(minutes)) return QStringLiteral("0:00");
    // Both parts are cut, not rounded: 125.9 minutes gives 2 hours and a rest of 5.9, shown as
    // "2:05".
    const auto hours = static_cast<qint64>(std::trunc(minutes / 60));
    double rest = std::fmod(minutes, 60);
    // fmod keeps the sign of its first operand; adding 60 keeps a minus sign out of the minutes
    // part.
    if (rest < 0) rest += 60;
    return QString::number(hours) + QLatin1Char(':') +
           QString::number(static_cast<qint64>(std::trunc(rest))).rightJustified(2, QLatin1Char('0'));
  }
  if (switchName == QStringLiteral("seqNum")) return orderNumber.value_or(QString());
  if (switchName == QStringLiteral("time")) {
    return seatTime ? DateTimeExtension::format(seatTime->toLocal(), QStringLiteral("h:mm a")) : QString();
  }
  if (switchName == QStringLiteral("waiter")) return server.value_or(QString());
  // A missing total is formatted as zero, whereas a missing number, time or waiter gives an empty
  // line.
  if (switchName == QStringLiteral("amountDue")) return MathUtils::currencyFormat(orderTotal.value_or(0.0));
  return QString();
}

QString FloorSectionTable::getTypeName(const QString& tableTypeId) {
  const auto data = AppliedStoreData::current();
  if (!data) return QString();
  const FloorSectionTableType* found = nullptr;
  for (const FloorSectionTableType& type : data->floorSectionTableTypes) {
    // A type without an id differs from any text, so it is passed over.
    if (type.id != tableTypeId) continue;
    // The search goes on after the first hit because a second type with the same id makes the
    // answer empty.
    if (found) return QString();  // ambiguous
    found = &type;
  }
  // The name is returned by value, so nothing points into the store data after the call.
  return found ? found->name.value_or(QString()) : QString();
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<FloorSectionTableOrder>);
POS_FIELD_KIND_DEFINE(QList<FloorSectionTableType>);
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<FloorSectionTable>>);
POS_FIELD_KIND_DEFINE(std::optional<FloorSectionTableType>);
POS_FIELD_KIND_DEFINE(std::shared_ptr<FloorSectionTable>);
