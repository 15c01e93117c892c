/*
 * Turns an order's lines into the popup's grouped entries, replaces an entry when a choice is made
 * and picks out the changed ones. Nothing is modified in place: each change returns a new value
 * that the caller has to keep. A choice goes from a changed copy of an entry through withEntry()
 * to dirtyEntries(), which finds it by its isDirty flag.
 */
#include "models/store/delay_send/delay_send_req.h"

#include <algorithm>

#include "models/order/order.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(DelaySendReq, POS_FIELD(delayTime), POS_FIELD(delayType), POS_FIELD(detailId),
                  POS_FIELD(quantity), POS_FIELD(name), POS_FIELD(isDirty))

POS_RECORD_FIELDS(DelaySendCategory, POS_FIELD(name), POS_FIELD(list))

POS_RECORD_FIELDS(DelaySendItemList, POS_FIELD(menuCategories))

DelaySendReq DelaySendReq::withDelayMinutes(qint64 minutes) const {
  return copyWith([&](auto& copy) {
    copy.delayTime = minutes;
    // Minutes and a type exclude each other, so each of these three methods resets or replaces
    // what an earlier choice left in both fields.
    copy.delayType = std::nullopt;
    copy.isDirty = true;
  });
}

DelaySendReq DelaySendReq::withHold() const {
  return copyWith([](auto& copy) {
    copy.delayTime = std::nullopt;
    copy.delayType = QStringLiteral("hold");
    copy.isDirty = true;
  });
}

DelaySendReq DelaySendReq::withClear() const {
  return copyWith([](auto& copy) {
    copy.delayTime = std::nullopt;
    // Clearing is a choice of its own with its own type, unlike a null type, which stands for no
    // choice.
    copy.delayType = QStringLiteral("clear");
    copy.isDirty = true;
  });
}

namespace {

DelaySendReq _entryOf(const OrderDetail& line, const DateTime& now) {
  const QString status = line.sendStatus.value_or(QString());
  std::optional<qint64> delayTime;
  if (status == QLatin1String("new") && line.sendTime && line.sendTime->isAfter(now)) {
    // Whole minutes, rounded down: 90 seconds ahead gives 1, and 30 seconds gives 0, which is
    // still a set value and not null.
    delayTime = line.sendTime->microsSince(now) / (60LL * 1000 * 1000);
  }
  QString type;
  if (status == QLatin1String("sent") || status == QLatin1String("hold")) type = status;
  const QString name =
      line.displayName && !line.displayName->isEmpty() ? *line.displayName : line.getName();
  return {.delayTime = delayTime,
          .delayType = type,
          .detailId = line.id.value_or(QString()),
          .quantity = line.quantity,
          .name = name,
          .isDirty = false};
}

}  // namespace

DelaySendItemList DelaySendItemList::fromOrder(const Order& order, const DateTime& now) {
  // The two lists run in parallel: the group of names[i] is groups[i]. A null category is matched
  // like any other value, so such lines share one group.
  QList<std::optional<QString>> names;
  QList<QList<DelaySendReq>> groups;
  for (const auto& line : order.detailList()) {
    if (!line) continue;
    const qsizetype at = names.indexOf(line->menuCategory);
    if (at < 0) {
      names.append(line->menuCategory);
      groups.append(QList<DelaySendReq>{_entryOf(*line, now)});
    } else {
      groups[at].append(_entryOf(*line, now));
    }
  }
  QList<DelaySendCategory> categories;
  for (qsizetype i = 0; i < names.size(); ++i) categories.append(DelaySendCategory{.name = names.at(i), .list = groups.at(i)});
  // Null and empty names compare equal and come first, and the stable sort keeps them in line
  // order. The comparison is by character code, so "Zuppa" sorts before "antipasti".
  std::stable_sort(categories.begin(), categories.end(), [](const auto& a, const auto& b) {
    return a.name.value_or(QString()) < b.name.value_or(QString());
  });
  return {.menuCategories = categories};
}

DelaySendItemList DelaySendItemList::withEntry(const DelaySendReq& changed) const {
  QList<DelaySendCategory> categories;
  for (const auto& category : menuCategories) {
    QList<DelaySendReq> entries;
    for (const auto& entry : category.list) {
      // Entries are matched by detailId alone; an id that is not in the popup leaves all entries
      // as they were.
      entries.append(entry.detailId == changed.detailId ? changed : entry);
    }
    categories.append(category.copyWith([&](auto& copy) { copy.list = entries; }));
  }
  return {.menuCategories = categories};
}

QList<DelaySendReq> DelaySendItemList::dirtyEntries() const {
  QList<DelaySendReq> dirty;
  for (const auto& category : menuCategories) {
    for (const auto& entry : category.list) {
      if (entry.isDirty) dirty.append(entry);
    }
  }
  return dirty;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<DelaySendCategory>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<DelaySendReq>);
