#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "services/magtek_service/model/magtek_records.h"

class QVBoxLayout;
class QPushButton;

namespace landscape {

class TerminalPageDropdown;
class TerminalPageSettingRow;

// The MagTek reader of this terminal: the readers that the local bridge lists, searched once
// when the panel is made. A chosen reader is stored under "magtekDevice" at once and connected;
// a connection that succeeds opens the connection-state dialog and shows the reader's name with
// its remove button, which disconnects it and forgets it. Also the tip and signature mode
// ("None", "Current Screen") of the held payment section.
class TerminalPagePaymentSettingMagtek : public QWidget {
  Q_OBJECT
 public:
  explicit TerminalPagePaymentSettingMagtek(QWidget* parent = nullptr);

  bool isSearching() const { return _searching; }
  bool isConnected() const { return _connected; }
  const QList<MagtekDevice>& devices() const { return _devices; }
  const std::optional<MagtekDevice>& selected() const { return _selected; }
  TerminalPageDropdown* deviceDropdown() const { return _deviceDropdown; }
  QPushButton* removeButton() const { return _remove; }
  TerminalPageDropdown* modeDropdown() const { return _mode; }

  QCoro::Task<QList<MagtekDevice>> searchDevices();
  QCoro::Task<> chooseDevice(MagtekDevice device);
  QCoro::Task<> removeDevice();

 private:
  void _showDeviceLine();
  void _refreshMode();

  QList<MagtekDevice> _devices;
  std::optional<MagtekDevice> _selected;
  bool _connected = false;
  bool _searching = true;
  QVBoxLayout* _deviceSlot = nullptr;
  QWidget* _deviceLine = nullptr;
  TerminalPageDropdown* _deviceDropdown = nullptr;
  QPushButton* _remove = nullptr;
  TerminalPageDropdown* _mode = nullptr;
};

}  // namespace landscape
