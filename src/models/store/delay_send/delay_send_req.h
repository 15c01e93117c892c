#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/record.h"

struct Order;

// One line of the delayed-send popup and the choice made for it: minutes until it is sent,
// or "hold", "clear", "sent" ("" or null: no choice).
struct DelaySendReq {
  std::optional<qint64> delayTime;
  std::optional<QString> delayType;
  QString detailId;
  qint64 quantity = 0;
  QString name;
  bool isDirty = false;

  // Changed copies for a choice in the popup, marked dirty.
  DelaySendReq withDelayMinutes(qint64 minutes) const;
  DelaySendReq withHold() const;
  DelaySendReq withClear() const;

  POS_RECORD(DelaySendReq)
};

// The popup's lines of one menu category.
struct DelaySendCategory {
  std::optional<QString> name;
  ReadOnlyList<DelaySendReq> list;

  POS_RECORD(DelaySendCategory)
};

// The delayed-send popup's state: its lines grouped by menu category.
struct DelaySendItemList {
  ReadOnlyList<DelaySendCategory> menuCategories;

  // One entry per line of the order over all seats, grouped by the line's menu category in
  // line order, the groups sorted by name. `now` decides how many whole minutes remain until
  // a new line's delayed send.
  static DelaySendItemList fromOrder(const Order& order, const DateTime& now);
  // The same state with the entry of `changed.detailId` replaced by `changed`.
  DelaySendItemList withEntry(const DelaySendReq& changed) const;
  // The entries whose choice was changed, in popup order: what is sent on confirm.
  QList<DelaySendReq> dirtyEntries() const;

  POS_RECORD(DelaySendItemList)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<DelaySendCategory>);
POS_FIELD_KIND(ReadOnlyList<DelaySendReq>);
