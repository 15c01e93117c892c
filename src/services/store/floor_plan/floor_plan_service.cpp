#include "services/store/floor_plan/floor_plan_service.h"

#include "services/http/api_service/api_service.h"

#include "services/cloud_service/cloud_service.h"
#include "services/http/api_service/data_api/data_api.h"
#include "utils/log_categories.h"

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

QCoro::Task<FloorPlanService::PublishResult> FloorPlanService::publishFloorPlan(FloorSection section) {
  PublishResult result;
  try {
    result.savedToCloud = co_await CloudService().saveFloorPlan(section);
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "floor plan: the cloud did not take the section:" << e.what();
  }
  try {
    result.storeInvalidated = co_await ApiService().data().invalidateFloor();
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "floor plan: the store server was not told of the change:" << e.what();
  }
  co_return result;
}
