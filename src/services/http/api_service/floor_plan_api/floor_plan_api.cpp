#include "services/http/api_service/floor_plan_api/floor_plan_api.h"

#include "services/http/api_service/refused_answer.h"
#include "services/http/api_service/api_result.h"
#include "utils/record_kit.h"

using namespace ApiResult;
using RefusedAnswer::recordUnlessRefused;

namespace {
QString _asText(const Json& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_number_integer()) return QString::number(value.get<qint64>());
  if (value.is_number()) return rec::shortestDouble(value.get<double>());
  return QString::fromStdString(value.dump());  // true, false, null
}

QCoro::Task<QList<QString>> _names(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  QList<QString> names;
  for (const Json& entry : response.jsonArray()) names.append(_asText(entry));
  co_return names;
}

QCoro::Task<QList<FloorSectionTable::Ptr>> _tables(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  if (response.status != 200) co_return QList<FloorSectionTable::Ptr>();
  const JsonDocument section = response.objectDocument();
  const JsonView list = section.root()["tableList"];
  if (list.isMissing()) co_return QList<FloorSectionTable::Ptr>();
  if (!list.isArray()) {
    throw ApiBodyError(QStringLiteral("The answer to GET %1 has no table list").arg(response.path));
  }
  QList<FloorSectionTable::Ptr> tables;
  list.forEachElement([&](const JsonView& entry) { tables.append(readRecord<FloorSectionTable>(entry, response)); });
  co_return tables;
}
}  // namespace

QCoro::Task<FloorSection::Ptr> FloorPlanApi::getDineinPlanById(const QString& sectionId) const {
  return recordUnlessRefused<FloorSection>(_get(kApi + "/" + pathSegment(sectionId)));
}

QCoro::Task<FloorSection::Ptr> FloorPlanApi::getBarPlanById(const QString& sectionId) const {
  return recordUnlessRefused<FloorSection>(_get(kV2 + "/bar/" + pathSegment(sectionId)));
}

QCoro::Task<QList<FloorSectionTable::Ptr>> FloorPlanApi::getById(const QString& sectionId) const {
  return _tables(_get(kApi + "/" + pathSegment(sectionId)));
}

QCoro::Task<QList<QString>> FloorPlanApi::getTables() const { return _names(_get(kApi + "/tables")); }

QCoro::Task<QList<QString>> FloorPlanApi::getBarTables() const { return _names(_get(kV2 + "/bar/tables")); }
