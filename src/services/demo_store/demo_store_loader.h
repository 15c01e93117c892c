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
  static std::shared_ptr<const Data> read(const QString& path = QString());

  // Fills the caches the terminal reads from the payload (menus, staff, printers, receipt
  // layouts, the applied store data) and stores the demo branch. Throws as read does.
  static std::shared_ptr<const Data> load(const QString& path = QString());

  static void apply(const Data& data);
};
