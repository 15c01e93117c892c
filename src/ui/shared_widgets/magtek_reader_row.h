#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <QCoro/QCoroTask>

#include <optional>

#include "services/magtek_service/model/magtek_records.h"

class QComboBox;
class QHBoxLayout;
class QLabel;

// The MagTek reader row of the guest terminals' settings ("Device Name"): it asks once whether
// the reader is connected and searches for readers once. While connected it shows the chosen
// reader's name with a delete button that disconnects it; while searching a spinner; otherwise a
// drop-down of the readers found. Picking one stores it under "magtekDevice", connects it and,
// once connected, opens the connection dialog. A disconnect that the reader confirms clears the
// stored reader (the choice stays shown). Channel failures leave things as they were, unsaid.
class MagtekReaderRow : public QWidget {
  Q_OBJECT
 public:
  struct Options {
    QString key = QStringLiteral("MagtekReaderRow");
    int labelPx = 16;
    int boxWidth = 322;
    int boxHeight = 42;
    int rowHeight = 69;
    int rowWidth = 0;  // 0: as wide as the layout makes it
  };
  explicit MagtekReaderRow(Options options, QWidget* parent = nullptr);

  const QList<MagtekDevice>& devices() const { return _devices; }
  const std::optional<MagtekDevice>& selected() const { return _selected; }
  bool isConnected() const { return _connected; }
  bool isSearching() const { return _searching; }

  // The stored reader, or none (a value that does not read is logged and counts as none).
  static std::optional<MagtekDevice> storedDevice();

  QCoro::Task<QList<MagtekDevice>> _searchDevices();
  QCoro::Task<> choose(MagtekDevice device);
  QCoro::Task<> remove();

 private:
  QCoro::Task<> _askConnected();
  void _showBox();

  Options _o;
  QList<MagtekDevice> _devices;
  std::optional<MagtekDevice> _selected;
  bool _connected = false;
  bool _searching = true;
  bool _busy = false;
  QHBoxLayout* _boxSlot = nullptr;
  QPointer<QWidget> _box;
};
