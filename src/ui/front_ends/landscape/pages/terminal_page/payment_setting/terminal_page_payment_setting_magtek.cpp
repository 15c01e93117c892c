/*
 * Shows a device line above a mode drop-down and redraws that line whenever the reader's state
 * changes. The constructor loads the stored reader, draws a spinner and starts the search; the
 * search result, a pick or a removal then alters _searching, _connected and _selected, and
 * _showDeviceLine() builds the matching line anew. The coroutines hold a QPointer to the panel,
 * since it may be gone when an await returns. The mode drop-down works apart from this, on the
 * payment section held by PosTerminalSettings.
 */
#include "ui/front_ends/landscape/pages/terminal_page/payment_setting/terminal_page_payment_setting_magtek.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/magtek_service/magtek_bridge.h"
#include "services/magtek_service/magtek_service.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_dropdown.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_setting_row.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/magtek_connect_state.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// No record, a JSON null and a record that fails to parse all count as no reader, so a damaged
// record costs the selection but does not stop the panel from opening.
std::optional<MagtekDevice> _storedMagtekDevice() {
  try {
    const std::optional<Json> stored = LocalStorage::magtekDevice();
    if (!stored || stored->is_null()) return std::nullopt;
    return MagtekDevice::fromJson(*stored);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "magtek panel: the stored reader does not read:" << e.what();
    return std::nullopt;
  }
}

// A device line with a white box of its own content.
class MagtekDeviceLine : public TerminalPageSettingRow {
 public:
  explicit MagtekDeviceLine(QWidget* parent) : TerminalPageSettingRow("MagtekDeviceName", "Device Name", parent) {
    setBoxWhite(true);
  }
  using TerminalPageSettingRow::boxLayout;
};

}  // namespace

TerminalPagePaymentSettingMagtek::TerminalPagePaymentSettingMagtek(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalPagePaymentSettingMagtek");
  _selected = _storedMagtekDevice();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The slot keeps the place above the mode drop-down, however often the line inside it is
  // replaced.
  auto* slot = new QWidget(this);
  _deviceSlot = new QVBoxLayout(slot);
  _deviceSlot->setContentsMargins(0, 0, 0, 0);
  column->addWidget(slot);
  _mode = new TerminalPageDropdown({.key = "MagtekTipAndSignatureSetting", .title = "Tip and Signature Setting"}, this);
  column->addWidget(_mode);
  _showDeviceLine();
  ScreenWatch::follow(this, {.holders = {PosTerminalSettings::providerName}}, [this] { _refreshMode(); }, [] {});
  _refreshMode();
  // Started last, because the search ends in _showDeviceLine(), which needs _deviceSlot to exist.
  spawn(searchDevices(), this);
}

QCoro::Task<QList<MagtekDevice>> TerminalPagePaymentSettingMagtek::searchDevices() {
  QPointer<TerminalPagePaymentSettingMagtek> self(this);
  QList<QString> names;
  try {
    const MagtekBridge bridge;
    names = co_await bridge.getDevices();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "magtek panel: the bridge did not list readers:" << e.what();
  }
  // A bridge that threw leaves `names` empty, so the search still ends and the spinner gives way
  // to an empty drop-down.
  QList<MagtekDevice> devices;
  for (const QString& name : names) devices.append(MagtekDevice{.name = name, .macAddress = QString()});
  // With the panel gone no member may be touched, but the local list can still be returned to the
  // caller.
  if (!self) co_return devices;
  _devices = devices;
  _searching = false;
  _showDeviceLine();
  co_return devices;
}

// The device is taken by value: the coroutine runs on after the pick's callback has returned, and
// a reference into _devices could then dangle.
QCoro::Task<> TerminalPagePaymentSettingMagtek::chooseDevice(MagtekDevice device) {
  QPointer<TerminalPagePaymentSettingMagtek> self(this);
  if (!LocalStorage::setMagtekDevice(device.toJson())) LocalStorage::logNotStored(LocalStorage::Keys::magtekDevice);
  _selected = device;
  _showDeviceLine();
  bool connected = false;
  try {
    connected = co_await MagtekService::connect(device);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "magtek panel: the reader did not connect:" << e.what();
  }
  // A refused or failed connection leaves the reader stored and selected, with the drop-down still
  // in place of the name line.
  if (!self || !connected) co_return;
  _connected = true;
  _showDeviceLine();
  MagtekConnectState::show(this);
}

QCoro::Task<> TerminalPagePaymentSettingMagtek::removeDevice() {
  QPointer<TerminalPagePaymentSettingMagtek> self(this);
  bool disconnected = false;
  try {
    disconnected = co_await MagtekService::disconnect();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "magtek panel: the reader did not disconnect:" << e.what();
  }
  // The reader is forgotten after a disconnect that succeeded. Otherwise the record, the name and
  // the remove button all stay, so the removal can be tried again.
  if (!self || !disconnected) co_return;
  if (!LocalStorage::setMagtekDevice(std::nullopt)) LocalStorage::logNotStored(LocalStorage::Keys::magtekDevice);
  _selected.reset();
  _connected = false;
  _showDeviceLine();
}

void TerminalPagePaymentSettingMagtek::_showDeviceLine() {
  // The old line may be the drop-down whose pick runs now: it goes once that has returned.
  if (_deviceLine) {
    _deviceSlot->removeWidget(_deviceLine);
    _deviceLine->hide();
    _deviceLine->deleteLater();
  }
  // These point at the old line or at its children, which are about to be deleted. Each branch
  // below sets just what it builds, so the accessors give null for a part that is not shown.
  _deviceLine = nullptr;
  _deviceDropdown = nullptr;
  _remove = nullptr;
  const AppTheme theme = ThemeScope::current();
  // The flags choose the line: neither connected nor searching gives the drop-down, connected with
  // a selection gives the name and remove button, and the rest gives the spinner.
  if (!_connected && !_searching) {
    QList<QVariant> names;
    for (const MagtekDevice& d : _devices) names.append(d.name);
    _deviceDropdown = new TerminalPageDropdown(
        {.key = "MagtekDevice",
         .title = "Device Name",
         .items = names,
         .value = _selected ? QVariant(_selected->name) : QVariant(),
         .onChanged = [this](const QVariant& name) {
           // The drop-down hands back a name, so the device is looked up again; of two readers
           // with the same name the first is taken, and an unknown name does nothing.
           for (const MagtekDevice& d : _devices)
             if (d.name == name.toString()) {
               spawn(chooseDevice(d), this);
               return;
             }
         }});
    _deviceLine = _deviceDropdown;
    _deviceSlot->addWidget(_deviceLine);
    return;
  }
  auto* line = new MagtekDeviceLine(nullptr);
  _deviceLine = line;
  if (_connected && _selected) {
    auto* name = new QLabel(_selected->name, line->box());
    name->setObjectName("MagtekDeviceSelectedName");
    name->setFont(KitStyle::font(theme, spi(30)));
    KitStyle::inkText(name, KitStyle::Ink::strongText);
    line->boxLayout()->addWidget(name, 1);
    _remove = new QPushButton(line->box());
    _remove->setObjectName("MagtekDeviceRemove");
    _remove->setFocusPolicy(Qt::NoFocus);
    KitStyle::themedGlyph(_remove, AppIcons::deleteBin, spi(40),
                          [](const AppTheme& t) { return KitStyle::ink(t, KitStyle::Ink::onDanger); });
    _remove->setFixedSize(spi(70), spi(70));
    // The remove mark's red face.
    KitStyle::frame(_remove, {.fill = KitStyle::Ink::alert, .radius = ri(10)});
    connect(_remove, &QPushButton::clicked, this, [this] { spawn(removeDevice(), this); });
    line->boxLayout()->addWidget(_remove, 0, Qt::AlignVCenter);
  } else {
    auto* spinner = new SpinnerRing(
        line->box(), [] { return spi(50); }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return spi(5); });
    spinner->setObjectName("MagtekDeviceSearching");
    spinner->setFixedSize(spi(60), spi(60));
    line->boxLayout()->addStretch(1);
    line->boxLayout()->addWidget(spinner);
    line->boxLayout()->addStretch(1);
  }
  _deviceSlot->addWidget(line);
}

void TerminalPagePaymentSettingMagtek::_refreshMode() {
  _mode->update({.key = "MagtekTipAndSignatureSetting",
                 .title = "Tip and Signature Setting",
                 .items = {QStringLiteral("None"), QStringLiteral("Current Screen")},
                 .value = PosTerminalSettings::read()->state().paymentSetting.magtekSetting,
                 .onChanged = [](const QVariant& mode) {
                   // The section is read at the moment of the pick, not captured at refresh, so
                   // payment fields changed in between are kept.
                   const QString m = mode.toString();
                   const auto s = PosTerminalSettings::read();
                   s->setPaymentSetting(s->state().paymentSetting.copyWith([m](PosTerminalPaymentSetting& p) { p.magtekSetting = m; }));
                 }});
}

}  // namespace landscape
