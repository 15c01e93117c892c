#pragma once

#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/record.h"

// One order of a seated party.
struct PartyOrder {
  std::optional<DateTime> seatTime;
  std::optional<DateTime> releaseTime;
  std::optional<QString> orderNum;
  std::optional<QString> staffName;
  std::optional<qint64> partySize;
  std::optional<double> amountDue;
  // The order's table status: "seated", "sent", "check", "paid" …
  std::optional<QString> orderStatus;
  std::optional<bool> isCheckRequested;
  std::optional<QString> origin;
  std::optional<QString> orderID;
  std::optional<QString> partyID;

  // How long ago the guests were seated, as hours and minutes ("1:01"); "" without a seat time.
  QString getDuration() const;

  POS_RECORD(PartyOrder)
};

// A group of guests seated at one or more tables, with its orders.
struct Party {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<DateTime> seatTime;
  std::optional<DateTime> releaseTime;
  std::optional<double> seatDuration;  // minutes
  std::optional<double> amountDue;
  std::optional<qint64> partySize;
  std::optional<bool> hasQROrder;
  ReadOnlyList<std::optional<QString>> tables;  // table names
  std::optional<QString> tableType;
  std::optional<QString> createdBy;
  ReadOnlyList<PartyOrder> orders;

  // The party's table status: "seated", "sent", "check", "paid" or "share".
  QString getStatus() const;
  // Title of the party dialog: the first word of the first order's number and " (6)".
  QString getOrderNumber() const;

  POS_RECORD(Party)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<PartyOrder>);
