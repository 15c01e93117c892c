#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include "models/floor_section/floor_section.h"
#include "models/floor_section/floor_section_table.h"

// The floor sections and their tables. No state; each call makes its own FloorPlanApi and
// answers as the store server's floor resource answers. A floor type of "dinein" asks for the
// dine-in form of a call, any other value for the bar's.
class FloorPlanService {
 public:
  static inline const QString kDineIn = QStringLiteral("dinein");

  static QCoro::Task<FloorSection::Ptr> getFloorPlanById(QString sectionId, QString floorType);
  // The section's tables with their state and orders.
  static QCoro::Task<QList<FloorSectionTable::Ptr>> getFloorOrdersById(QString sectionId);
  // The table names of the floor.
  static QCoro::Task<QList<QString>> getFloorPlanTables(QString floorType);

  // What became of a publish: each step's own answer (false also when it raised; the client
  // has shown its failure alert by then).
  struct PublishResult {
    bool savedToCloud = false;
    bool storeInvalidated = false;
  };
  // Publishes an edited section: the whole section to the customer cloud, then tells the store
  // server that the floor plans changed. The second step runs whatever became of the first.
  static QCoro::Task<PublishResult> publishFloorPlan(FloorSection section);
};
