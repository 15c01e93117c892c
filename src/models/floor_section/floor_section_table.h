#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "utils/date_time.h"
#include "utils/json.h"
#include "utils/record.h"

// One of the store's table types ("floorSectionTableTypes" of the store data).
struct FloorSectionTableType {
  std::optional<QString> id;
  std::optional<QString> companyId;
  std::optional<QString> branchId;
  std::optional<QString> name;

  POS_RECORD(FloorSectionTableType)
};

struct FloorSectionTable;

// The summary of one order seated at a table, as the store server reports it. Its nested
// table compares by identity.
struct FloorSectionTableOrder {
  std::optional<QString> companyId;
  std::optional<QString> branchId;
  std::optional<QString> tableName;
  std::optional<QString> orderId;
  std::optional<QString> tableType;
  std::optional<DateTime> seatTime;
  std::optional<DateTime> releaseTime;
  std::optional<double> seatDuration;
  std::optional<qint64> seqNum;
  std::optional<QString> orderNum;
  std::optional<QString> staffName;
  std::optional<double> amountDue;
  std::optional<qint64> partySize;
  std::optional<bool> isLocked;
  std::optional<QString> tableStatus;
  std::shared_ptr<FloorSectionTable> floorTable;

  POS_RECORD(FloorSectionTableOrder)
};

// One table (or other placed object) of a floor section, with its live state when the store
// server sends it. An identity record the floor-plan editor changes in place. Built without
// values it is the empty table that stands for "no table".
struct FloorSectionTable {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> sectionId;        // read from "sectionId", else "sectionID"
  std::optional<QString> tableTypeId;      // read from "tableTypeId", else "tableTypeID"
  std::optional<qint64> sectionObjectId;   // read from "sectionObjectId", else "sectionObjectID"
  std::optional<double> width;
  std::optional<double> height;
  std::optional<double> x;
  std::optional<double> y;
  std::optional<qint64> rotation;  // degrees, clockwise
  std::optional<QString> color;
  // "available", "seated", "sent", "check", "paid", "share", "reserved" or "open".
  std::optional<QString> tableStatus;
  std::optional<DateTime> seatTime;
  std::optional<qint64> seats;
  std::optional<double> duration;  // minutes since the party was seated
  std::optional<qint64> guests;
  std::optional<QString> server;
  std::optional<bool> hasQROrder;
  std::optional<double> orderTotal;
  std::optional<QString> orderNumber;
  std::optional<FloorSectionTableType> tableType;
  QList<FloorSectionTableOrder> orderList;
  std::optional<QString> floorType;  // "dinein" or "bar"
  std::optional<QString> customerName;
  Json chairs = Json::array();  // kept and written back as received

  // The name of the store's table type with this id; "" before the store data is loaded,
  // and when no type or several types have the id.
  static QString getTypeName(const QString& tableTypeId);

  // Floor-plan drawing.
  // The picture of a kind of floor object: "assets/floorPlan/table1.png" … "empty.png".
  static QString pictureFor(std::optional<qint64> sectionObjectId);
  QString picture() const { return pictureFor(sectionObjectId); }
  // The six statuses of the floor-plan legend, in order, and their translation keys.
  static const QList<QString>& legendStatuses();
  static QString statusTranslationKey(const QString& status);
  // The status the table is drawn in: its own, "available" without one.
  QString displayStatus() const;
  // The RGB text of the table's colour; none for "available", drawn in the theme's colour.
  std::optional<QString> statusColor() const;
  bool hasDarkText() const;    // black text on a "seated" table, white on any other
  bool showsQRBadge() const;   // a "seated" table with a QR order
  // The name, then " (3)" when guests are seated.
  QString nameLine() const;
  // The information lines show on a table that is not "available"; each comes from one
  // floor-plan switch, listed here in the order they stand.
  bool showsInfoLines() const;
  static const QList<QString>& infoLineSwitches();  // "duration", "seqNum", "time", "waiter", "amountDue"
  QString infoLine(const QString& switchName) const;

  POS_IDENTITY_RECORD(FloorSectionTable)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<FloorSectionTableOrder>);
POS_FIELD_KIND(QList<FloorSectionTableType>);
POS_FIELD_KIND(QList<std::shared_ptr<FloorSectionTable>>);
POS_FIELD_KIND(std::optional<FloorSectionTableType>);
POS_FIELD_KIND(std::shared_ptr<FloorSectionTable>);
