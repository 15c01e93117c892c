#include "ui/shared_widgets/magtek_reader_row.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include "local_storage/local_storage.h"
#include "services/magtek_service/magtek_service.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/magtek_connect_state.h"
#include "ui/shared_widgets/settings_controls.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

MagtekReaderRow::MagtekReaderRow(Options options, QWidget* parent) : QWidget(parent), _o(std::move(options)) {
  setObjectName(_o.key);
  if (_o.rowHeight > 0) setFixedHeight(_o.rowHeight);
  if (_o.rowWidth > 0) setFixedWidth(_o.rowWidth);
  _selected = storedDevice();
  auto* line = new QHBoxLayout(this);
  line->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel(QStringLiteral("Device Name"), this);
  label->setObjectName(_o.key + QStringLiteral("Label"));
  label->setFont(KitStyle::boldFont(ThemeScope::current(), _o.labelPx));
  KitStyle::inkText(label, KitStyle::Ink::text);
  line->addWidget(label, 1);
  _boxSlot = new QHBoxLayout;
  _boxSlot->setContentsMargins(0, 0, 0, 0);
  line->addLayout(_boxSlot);
  _showBox();
  spawn(_askConnected(), this);
  spawn(_searchDevices(), this);
}

std::optional<MagtekDevice> MagtekReaderRow::storedDevice() {
  try {
    const std::optional<Json> stored = LocalStorage::magtekDevice();
    if (!stored || !stored->is_object()) return std::nullopt;
    return MagtekDevice::fromJson(*stored);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "magtek row: the stored reader does not read:" << e.what();
    return std::nullopt;
  }
}

QCoro::Task<> MagtekReaderRow::_askConnected() {
  QPointer<MagtekReaderRow> self(this);
  bool connected = false;
  try {
    connected = co_await MagtekService::isConnected();
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "magtek row: the reader's state is not known:" << e.what();
    co_return;
  }
  if (!self) co_return;
  _connected = connected;
  _showBox();
}

QCoro::Task<QList<MagtekDevice>> MagtekReaderRow::_searchDevices() {
  QPointer<MagtekReaderRow> self(this);
  QList<MagtekDevice> devices;
  try {
    devices = co_await MagtekService::getDeviceList();
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "magtek row: no readers listed:" << e.what();
  }
  if (!self) co_return devices;
  _devices = devices;
  _searching = false;
  _showBox();
  co_return devices;
}

QCoro::Task<> MagtekReaderRow::choose(MagtekDevice device) {
  QPointer<MagtekReaderRow> self(this);
  if (_busy) co_return;
  _busy = true;
  if (!LocalStorage::setMagtekDevice(device.toJson())) LocalStorage::logNotStored(LocalStorage::Keys::magtekDevice);
  _selected = device;
  _showBox();
  bool connected = false;
  try {
    connected = co_await MagtekService::connect(device);
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "magtek row: the reader did not connect:" << e.what();
  }
  if (!self) co_return;
  _busy = false;
  // The row keeps its drop-down; the name-and-delete form shows the next time the row is made.
  if (connected) MagtekConnectState::show(this);
}

QCoro::Task<> MagtekReaderRow::remove() {
  QPointer<MagtekReaderRow> self(this);
  if (_busy) co_return;
  _busy = true;
  bool disconnected = false;
  try {
    disconnected = co_await MagtekService::disconnect();
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "magtek row: the reader did not disconnect:" << e.what();
  }
  if (!self) co_return;
  _busy = false;
  if (!disconnected) co_return;
  if (!LocalStorage::setMagtekDevice(std::nullopt)) LocalStorage::logNotStored(LocalStorage::Keys::magtekDevice);
  _connected = false;
  _showBox();
}

void MagtekReaderRow::_showBox() {
  // The old box may be the drop-down whose pick runs now: it goes once that has returned.
  if (_box) {
    _boxSlot->removeWidget(_box);
    _box->hide();
    _box->deleteLater();
  }
  const AppTheme theme = ThemeScope::current();
  if (_connected) {
    auto* box = new QWidget(this);
    box->setObjectName(_o.key + QStringLiteral("Connected"));
    box->setFixedSize(_o.boxWidth, _o.boxHeight);
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(_selected ? _selected->name : QString(), box);
    name->setObjectName("MagtekDeviceConnectedName");
    name->setAlignment(Qt::AlignCenter);
    name->setFont(KitStyle::font(theme, _o.labelPx));
    KitStyle::inkText(name, KitStyle::Ink::text);
    line->addWidget(name, 1);
    IconButton::Options remove;
    remove.key = QStringLiteral("MagtekDeviceRemove");
    remove.svgPath = QStringLiteral("assets/icons/delete.svg");
    remove.size = _o.boxHeight;
    remove.ink = KitStyle::Ink::danger;
    remove.onPressed = [this] { spawn(this->remove(), this); };
    line->addWidget(new IconButton(remove, box));
    _box = box;
  } else if (_searching) {
    auto* ring = new SpinnerRing(
        this, [h = _o.boxHeight] { return h * 3 / 4; }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return 3; });
    ring->setObjectName("MagtekDeviceSearching");
    ring->setFixedSize(_o.boxWidth, _o.boxHeight);
    _box = ring;
  } else {
    QComboBox* box = SettingsControls::comboBox(QStringLiteral("MagtekDevice"), _o.labelPx, _o.boxWidth, _o.boxHeight, this);
    QList<SettingsControls::Entry> entries;
    for (const MagtekDevice& d : _devices) entries.append({d.name, d.name});
    SettingsControls::fill(box, entries, _selected ? _selected->name : QString());
    connect(box, &QComboBox::activated, this, [this, box](int index) {
      if (index < 0) return;
      const QString name = box->itemData(index).toString();
      for (const MagtekDevice& d : _devices)
        if (d.name == name) {
          spawn(choose(d), this);
          return;
        }
    });
    _box = box;
  }
  _boxSlot->addWidget(_box);
}
