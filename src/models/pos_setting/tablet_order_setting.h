#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "models/floor_section/floor_section_table.h"
#include "utils/record.h"

// A table-side tablet's own ordering setting, kept under "tabletOrderSetting". The tables are
// the floor plan's own records and compare by identity.
struct TabletOrderSetting {
  // Values of `mode`; any other text is carried unchanged and gets none of their behaviour.
  static constexpr const char* selfOrderMode = "selfOrder";      // "User Togo Mode"
  static constexpr const char* tableSideMode = "useTableSide";   // "User Dine-In Mode"
  static constexpr const char* staffOrderMode = "staffOrder";    // "Staff Ordering Mode"
  static constexpr const char* digitalMenuMode = "digitalMenu";  // "Digital Menu Mode"

  QString mode = QString::fromLatin1(selfOrderMode);
  std::optional<qint64> staffId;  // the staff member in whose name the tablet orders
  bool lockTable = false;         // staff mode: always order for `lockedTableSection`
  bool passwordProtection = false;
  bool allowNote = true;
  std::shared_ptr<FloorSectionTable> selectedTableSection;    // staff mode, table chosen last
  std::shared_ptr<FloorSectionTable> lockedTableSection;      // staff mode, the fixed table
  std::shared_ptr<FloorSectionTable> userLockedTableSection;  // table-side mode, its table
  bool acceptCreditCardPayment = false;
  bool directSendKitchen = false;
  ReadOnlyList<QString> servicePosIds;  // terminals that receive service calls

  // Whether the settings page may save it: a locked staff mode needs its table, and the
  // table-side mode needs the tablet's table.
  bool canSave() const;

  POS_RECORD(TabletOrderSetting)
};
