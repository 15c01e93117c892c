#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

#include "models/pos_setting/device_setting.h"
#include "ui/front_ends/tablet/pages/settings_page/settings_page_widgets.h"

class AddressField;
class GuardedAction;
class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace tablet {

class SettingsPageToggleWidget;

// The Device tab of the tablet's settings: a working copy of this tablet's device setting in
// three blocks (system: the local server and its switches; printer: the sales receipt printer
// with its address and the receipt format; payment: the card terminal, its address, the MagTek
// reader and the signature) and a Save bar. Addresses are trimmed and checked where they are
// typed and again on Save; a bad one is refused with a message and never stored. A printer is
// saved with its name and its own address. The MagTek reader acts at once, outside the copy.
class SettingsPageDevice : public QWidget {
  Q_OBJECT
 public:
  // `branded`: the branded client's tab: the local server alone in the system block, and no
  // payment block.
  explicit SettingsPageDevice(std::function<void(bool)> setHasUnsaved, bool branded = false, QWidget* parent = nullptr);
  ~SettingsPageDevice() override;

  const DeviceSetting& stored() const { return _stored; }
  const DeviceSetting& workingCopy() const { return _copy; }
  GuardedAction* saveAction() const { return _save; }
  static const QStringList& terminalTypes();
  static QString notSaved();

 private:
  void _edit(const std::function<void(DeviceSetting&)>& change);
  void _sync();
  void _choosePrinter(const QString& id);
  SettingsPageToggleWidget* _toggle(std::function<bool(const DeviceSetting&)> shows, SettingsPageToggleWidget* row);

  bool _branded = false;
  UnsavedFlag _unsaved;
  DeviceSetting _stored;
  DeviceSetting _copy;
  QVBoxLayout* _paymentColumn = nullptr;
  QList<AddressField*> _addresses;
  AddressField* _serverField = nullptr;
  AddressField* _printerIpField = nullptr;
  AddressField* _terminalIpField = nullptr;
  QComboBox* _printerBox = nullptr;
  QComboBox* _typeBox = nullptr;
  QWidget* _printerIpRow = nullptr;
  QWidget* _terminalIpRow = nullptr;
  QPointer<QWidget> _readerRow;
  // The switch rows and the field each shows, set again after every edit.
  QList<QPair<SettingsPageToggleWidget*, std::function<bool(const DeviceSetting&)>>> _toggles;
  int _readerAt = 0;
  GuardedAction* _save = nullptr;
};

}  // namespace tablet
