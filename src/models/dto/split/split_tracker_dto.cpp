#include "models/dto/split/split_tracker_dto.h"

namespace {

QList<SplitItemTrackerDto::Ptr> _units(const OrderDetail::Ptr& line, qint64 count, qint64 splits) {
  QList<SplitItemTrackerDto::Ptr> units;
  for (qint64 i = 0; i < count; ++i) {
    units.append(std::make_shared<SplitItemTrackerDto>(SplitItemTrackerDto{.unitDetail = line, .splits = splits}));
  }
  return units;
}

}  // namespace

QList<SplitItemTrackerDto::Ptr> SplitItemTrackerDto::unitsForLandscape(const OrderDetail::Ptr& line) {
  if (!line) return {};
  return _units(line, line->splitCount > 1 ? 1 : line->quantity, 0);
}

QList<SplitItemTrackerDto::Ptr> SplitItemTrackerDto::unitsForHandheld(const OrderDetail::Ptr& line) {
  if (!line) return {};
  if (line->splitCount < 2) return _units(line, line->quantity, 0);
  return _units(line, 1, line->splitCount);
}

void SplitOrderTrackerDto::addUnit(const SplitItemTrackerDto::Ptr& unit) {
  if (!unit) return;
  units.append(unit);
  ++unit->splits;
}

bool SplitOrderTrackerDto::removeUnit(const SplitItemTrackerDto::Ptr& unit) {
  if (!units.removeOne(unit)) return false;
  --unit->splits;
  return true;
}

void SplitOrderTrackerDto::release() {
  for (const auto& unit : units) --unit->splits;
  units.clear();
}

QList<QList<SplitItemRequest>> SplitOrderTrackerDto::splitRequests(const QList<SplitOrderTrackerDto>& checks) {
  QList<QList<SplitItemRequest>> body;
  for (const auto& check : checks) {
    if (check.units.isEmpty()) continue;
    QList<SplitItemRequest> requests;
    for (const auto& unit : check.units) requests.append(SplitItemRequest{.id = unit->unitDetail ? unit->unitDetail->id : std::nullopt,
                                                          .splits = unit->splits});
    body.append(requests);
  }
  return body;
}
