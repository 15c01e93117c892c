/*
 * Lets the user pick a port for each of four devices, a command set for the line display and
 * whether the second display takes signatures. A small table drives the four port rows: the
 * constructor and _refresh both walk it by index, and its member pointers say which setting a row
 * reads and writes. As the provider is the single source of the values, a choice is written there
 * through _writeDevice and the rows are filled from it by _refresh.
 */
#include "ui/front_ends/landscape/pages/terminal_page/device_setting/terminal_page_device_setting.h"

#include <QVBoxLayout>

#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_dropdown.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_setting_row.h"
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_switch.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/translations.h"

namespace landscape {

namespace {

using DevicePort = std::optional<QString> PosTerminalDeviceSetting::*;

// Edits a copy of the device settings as they are now and stores the whole group, so the fields
// that the change does not touch keep their current values.
void _writeDevice(std::function<void(PosTerminalDeviceSetting&)> change) {
  const auto s = PosTerminalSettings::read();
  s->setDeviceSetting(s->state().deviceSetting.copyWith(change));
}

QList<QVariant> _deviceItems(const QStringList& texts) {
  QList<QVariant> out;
  for (const QString& t : texts) out.append(t);
  return out;
}

// An unset setting becomes an invalid QVariant and not an empty text, which keeps "nothing chosen
// yet" apart from a stored string.
QVariant _deviceValue(const std::optional<QString>& v) { return v ? QVariant(*v) : QVariant(); }

// One port row: its widget key, the last part of its translation key, and the setting it edits.
struct DevicePortRow {
  const char* key;
  const char* title;
  DevicePort field;
};
// The order matters: the index here is also the index in _ports and decides the column. Both loops
// run to a fixed 4, so adding an entry means changing both bounds as well.
const DevicePortRow kDevicePortRows[] = {
    {"DeviceCallerId", "callerId", &PosTerminalDeviceSetting::callerId},
    {"DeviceSecondDisplay", "secondDisplay", &PosTerminalDeviceSetting::secondDisplay},
    {"DeviceWeightScale", "weightScale", &PosTerminalDeviceSetting::weightScale},
    {"DeviceLineDisplay", "lineDisplay", &PosTerminalDeviceSetting::lineDisplay},
};

}  // namespace

// Built once on the first call and returned by reference. "NONE" is a choice like the others and
// is stored as that text, which differs from a setting that was never set.
const QStringList& TerminalPageDeviceSetting::portChoices() {
  static const QStringList ports{"NONE", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6",
                                 "COM7", "COM8", "COM9", "COM10", "USB", "UDP"};
  return ports;
}

TerminalPageDeviceSetting::TerminalPageDeviceSetting(QWidget* parent) : QWidget(parent) {
  setObjectName("TerminalPageDeviceSetting");
  auto* left = new TerminalPageContentLeftPart("TerminalPageDeviceSettingLeft");
  auto* right = new TerminalPageContentRightPart("TerminalPageDeviceSettingRight");
  // Entries 0 to 2 go to the left column and entry 3, the line display, to the right, above its
  // command set and the signature switch. The cast gives both branches of the choice one common
  // base type.
  for (int i = 0; i < 4; ++i) {
    auto* row = new TerminalPageDropdown({.key = kDevicePortRows[i].key});
    (i < 3 ? static_cast<TerminalPageContentPart*>(left) : right)->add(row);
    _ports.append(row);
  }
  _commandSet = new TerminalPageDropdown({.key = "DeviceLineDisplayCommandSet"});
  right->add(_commandSet);
  _signature = new TerminalPageSwitch({.key = "DeviceSecondDisplaySignature"});
  right->add(_signature);
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(terminalPageTwoColumns("TerminalPageDeviceSettingColumns", left, right));
  // Placed after all rows are made, since _refresh indexes _ports and uses the other two rows
  // directly.
  ScreenWatch::follow(this, {.holders = {PosTerminalSettings::providerName}}, [this] { _refresh(); }, [] {});
  _refresh();
}

void TerminalPageDeviceSetting::_refresh() {
  const PosTerminalDeviceSetting device = PosTerminalSettings::read()->state().deviceSetting;
  const auto text = [](const char* key) { return i18n(QStringLiteral("pos.terminalSettingPage.deviceSetting.") + key); };
  for (int i = 0; i < 4; ++i) {
    // The handler below copies only the field pointer out of this entry, so it stays valid after
    // the loop has moved on. Picking COM3 in the first row writes "COM3" to callerId.
    const DevicePortRow spec = kDevicePortRows[i];
    _ports[i]->update({.key = spec.key,
                       .title = text(spec.title),
                       .items = _deviceItems(portChoices()),
                       .value = _deviceValue(device.*spec.field),
                       .onChanged = [field = spec.field](const QVariant& port) {
                         const QString p = port.toString();
                         _writeDevice([field, p](PosTerminalDeviceSetting& d) { d.*field = p; });
                       },
                       .hint = "Port"});
  }
  // These two rows edit one fixed field each, so their handlers name it directly and need no
  // member pointer. The command set is offered whatever port the line display has.
  _commandSet->update({.key = "DeviceLineDisplayCommandSet",
                       .title = text("lineDisplayCommandSet"),
                       .items = _deviceItems({"POS7300", "CD5220"}),
                       .value = _deviceValue(device.lineDisplayCommandSet),
                       .onChanged = [](const QVariant& set) {
                         const QString s = set.toString();
                         _writeDevice([s](PosTerminalDeviceSetting& d) { d.lineDisplayCommandSet = s; });
                       },
                       .hint = "Command Set"});
  _signature->update({.key = "DeviceSecondDisplaySignature",
                      .title = text("secondDisplaySignature"),
                      .value = device.secondDisplaySignature,
                      .onChanged = [](bool on) { _writeDevice([on](PosTerminalDeviceSetting& d) { d.secondDisplaySignature = on; }); }});
}

}  // namespace landscape
