#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/device/device_info.h"
#include "ui/runtime/page_base.h"

class QVBoxLayout;

namespace landscape {

class PosMainContent;

// The devices the Ostrel service knows for this branch ("/device"): the order services, the POS
// terminals and the others, each a heading with its count and a card per device (icon, title,
// address, version and last report). Read-only; each showing asks the service again. The page
// is built again in a new language or scale and recoloured with the theme; the devices it was
// given stay.
class DevicePage : public PageBase {
  Q_OBJECT
 public:
  static constexpr char32_t kStorageGlyph = 0xE018;
  static constexpr char32_t kDesktopGlyph = 0xE016;
  static constexpr char32_t kSmartphoneGlyph = 0xE019;
  static constexpr char32_t kTabletGlyph = 0xE01A;
  static constexpr char32_t kAndroidTabletGlyph = 0xE01B;
  static constexpr char32_t kOtherDevicesGlyph = 0xE01C;

  struct Groups {
    QList<DeviceInfo::Ptr> orderServices;
    QList<DeviceInfo::Ptr> posTerminals;
    QList<DeviceInfo::Ptr> others;
  };
  // The service's devices in three groups, each in the service's order.
  static Groups groupsOf(const QList<DeviceInfo::Ptr>& devices);
  static char32_t getDeviceIcon(const std::optional<QString>& productType);
  // "Order Service", or "Terminal " and the terminal's name ("N/A" without one).
  static QString cardTitle(const DeviceInfo& device);
  // "Last Update: " and the local "yyyy-MM-dd hh:mm a", or "N/A".
  static QString lastUpdateText(const DeviceInfo& device);

  explicit DevicePage(QWidget* parent = nullptr);
  PosMainContent* frame() const { return _frame; }
  bool isLoaded() const { return _loaded; }
  // The cards of one group, wrapping three to a row.
  QWidget* buildCardContainer(const QList<DeviceInfo::Ptr>& devices);

 protected:
  void build() override;

 private:
  QCoro::Task<> _load();
  void _show(const QList<DeviceInfo::Ptr>& devices);
  void _buildGroups();

  PosMainContent* _frame = nullptr;
  QVBoxLayout* _column = nullptr;
  bool _loaded = false;
  QList<DeviceInfo::Ptr> _devices;
};

}  // namespace landscape
