#pragma once

#include <QList>
#include <memory>
#include <optional>

#include "models/floor_section/floor_section_table.h"
#include "models/printer/printer_setting.h"
#include "models/setting/pickup_screen_setting.h"
#include "models/setting/pos_display_setting.h"
#include "models/setting/tips_setting.h"

// The parts of the store data that record operations read: what the data service applied
// last, held for the whole process. There is none before the first payload is applied.
// The records sit below the store payload (`Data`), so they read this extract, which the
// data service sets from each payload it applies (`Data::appliedStoreData()`).
struct AppliedStoreData {
  std::optional<TipsSetting> tipsSetting;
  std::optional<PickupScreenSetting> pickupScreenSetting;
  QList<FloorSectionTableType> floorSectionTableTypes;
  std::optional<PosDisplaySetting> posDisplaySetting;
  // The store's printing rules (card-receipt copies, card slip in the sales receipt, ...).
  std::optional<PrinterSetting> printerSetting;
  // The company logo as Base64 text, once the data service has fetched it; empty without one.
  QString storeLogo;

  // The data applied last, or null before the first.
  static std::shared_ptr<const AppliedStoreData> current();
  // Replaces it (null: no store data loaded). Safe from any thread.
  static void apply(std::shared_ptr<const AppliedStoreData> data);
};
