#pragma once

#include <QString>

#include <memory>

struct Data;

// Demo mode: the packaged demo store read and applied like a fetched payload, so the
// terminal runs without a store server.
class DemoStoreLoader {
 public:
  // True when POS_DEMO_MODE is "1".
  static bool isDemoMode();

  // Reads the payload under "data" of the demo asset; throws with the reason when the
  // file is missing or does not read.
  static std::shared_ptr<Data> read(const QString& path = QString());

  // Reads the demo payload and applies it through the data service's apply, as a fetched
  // payload is: the payload in use, the caches, the printers, the receipt layouts, and the
  // demo branch stored as "branch", "branchId" and "companyId". Throws as read does, or when
  // the payload does not apply; either way nothing changes.
  static std::shared_ptr<const Data> load(const QString& path = QString());
};
