#pragma once

#include <memory>
#include <optional>

#include "models/general/menu/catalogue_data.h"
#include "models/general/staff/staff.h"
#include "models/general/staff/staff_type.h"
#include "utils/async/state_holder.h"

struct MenuItem;
struct Printer;

// The store-data service: keeps the store payload in use and files it in the caches of
// LocalStorage. This part links the catalogue (the menu book); fetching and applying a
// payload join it with the store services.
class DataService : public StateHolder {
  Q_OBJECT

 public:
  using StateHolder::StateHolder;

  // The catalogue of the payload in use; none before the first one.
  const std::optional<CatalogueData>& storeData() const { return _storeData; }
  void setStoreData(std::optional<CatalogueData> data) { _storeData = std::move(data); }

  // Links the payload's catalogue in place and refills the menu caches: placed categories and
  // items sorted by `orderIndex` and given their category and item, the items' groups, printers,
  // picture and combo choices assigned by id (none when no record or several have the id), the
  // name tables, prefixes and special-request groups. A placed item whose item is missing stays
  // in the menu book and is logged. False, changing nothing, when the payload has no menu list.
  static bool saveMenu(const CatalogueData& data);

  // Applies one pushed change of an item: replaces it in the payload in use, copies its prices
  // for `menuId` into that menu's placed entries of the item, and links the payload again.
  // False, changing nothing, when there is no payload, the item is not in it, the item has no
  // entry for that menu, or the menu or its category is not found.
  bool replaceMenuBookItem(const std::shared_ptr<MenuItem>& item, qint64 menuId);

  // Refills the staff and staff-type tables by id.
  static bool saveStaff(const QList<Staff>& staff, const QList<StaffType>& staffTypes);

  // Replaces the printer table with the printers by id (a later printer with the same id wins).
  static bool savePrinters(const QList<std::shared_ptr<Printer>>& printers);

 private:
  std::optional<CatalogueData> _storeData;
};
