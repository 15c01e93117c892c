#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "models/order/order_detail.h"
#include "models/store/order/order_requests.h"

// One unit of a line in the split-check views and on how many new checks it stands. A unit
// put on several checks is the same tracker on each (shared as Ptr).
struct SplitItemTrackerDto {
  using Ptr = std::shared_ptr<SplitItemTrackerDto>;

  OrderDetail::Ptr unitDetail;  // a line with an id
  qint64 splits = 0;

  QString id() const { return unitDetail && unitDetail->id ? *unitDetail->id : QString(); }

  // The landscape view: one unit per unit of quantity, or one when the line is already
  // shared (splitCount above 1); none start on a check.
  static QList<Ptr> unitsForLandscape(const OrderDetail::Ptr& line);
  // The hand-held view: one unit per unit of quantity while splitCount is below 2, else one
  // unit that starts on splitCount checks.
  static QList<Ptr> unitsForHandheld(const OrderDetail::Ptr& line);
};

// One new check of the split-check views with the units put on it.
struct SplitOrderTrackerDto {
  QString checkNumber;
  QList<SplitItemTrackerDto::Ptr> units;

  // Puts a unit on this check; the unit then stands on one more check.
  void addUnit(const SplitItemTrackerDto::Ptr& unit);
  // Takes a unit off this check; false when it was not on it.
  bool removeUnit(const SplitItemTrackerDto::Ptr& unit);
  // Deleting the check: each of its units stands on one check less.
  void release();

  // The split body's checks: one list per check that holds units, one request per unit.
  static QList<QList<SplitItemRequest>> splitRequests(const QList<SplitOrderTrackerDto>& checks);
};
