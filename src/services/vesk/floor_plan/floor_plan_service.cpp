#include "services/vesk/floor_plan/floor_plan_service.h"

#include "services/http/api_service/api_service.h"

QCoro::Task<FloorSection::Ptr> FloorPlanService::getFloorPlanById(QString sectionId, QString floorType) {
  const FloorPlanApi api = ApiService().floorPlan();
  if (floorType == kDineIn) co_return co_await api.getDineinPlanById(sectionId);
  co_return co_await api.getBarPlanById(sectionId);
}

QCoro::Task<QList<FloorSectionTable::Ptr>> FloorPlanService::getFloorOrdersById(QString sectionId) {
  const FloorPlanApi api = ApiService().floorPlan();
  co_return co_await api.getById(sectionId);
}

QCoro::Task<QList<QString>> FloorPlanService::getFloorPlanTables(QString floorType) {
  const FloorPlanApi api = ApiService().floorPlan();
  if (floorType == kDineIn) co_return co_await api.getTables();
  co_return co_await api.getBarTables();
}
