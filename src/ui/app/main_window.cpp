/*
 * Keeps the main window's content in step with the stored "posMode". The Body constructor stores
 * the build's mode and then calls `build()`, which reads it back, picks the front end through
 * `makeFrontEnd` and swaps it in; later calls replace the view only when the mode has changed.
 * Card reader and network work stays out of construction: `afterFirstFrame()` starts both, and
 * from then on network changes run through `updateConnectionStatus` to the alerts. MyApp lays a
 * Body out edge to edge.
 */
#include "ui/app/main_window.h"

#include <QDebug>
#include <QGuiApplication>
#include <QNetworkInformation>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "providers/data_hourly_sync_provider/data_hourly_sync.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/magtek_service/magtek_service.h"
#include "ui/front_ends/handheld/portrait_pos.h"
#include "ui/front_ends/kiosk/kiosk_root.h"
#include "ui/front_ends/landscape/landscape_pos.h"
#include "ui/front_ends/tablet/tablet_root.h"
#include "utils/alert_sink.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"
#include "utils/log_categories.h"

// --- Body ---

Body::Body(QWidget* parent) : QWidget(parent) {
  setObjectName("Body");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The mode of this build; visible to the first build at once.
  if (!LocalStorage::setPosMode(FlavorUtils::getMode())) LocalStorage::logNotStored(LocalStorage::Keys::posMode);
  connect(qApp, &QGuiApplication::applicationStateChanged, this, &Body::didChangeAppLifecycleState);
  build();
}

QString Body::lifecycleStateName(Qt::ApplicationState state) {
  switch (state) {
    case Qt::ApplicationActive: return QStringLiteral("resumed");
    case Qt::ApplicationInactive: return QStringLiteral("inactive");
    case Qt::ApplicationHidden: return QStringLiteral("hidden");
    case Qt::ApplicationSuspended: return QStringLiteral("paused");
  }
  return QStringLiteral("unknown");
}

void Body::didChangeAppLifecycleState(Qt::ApplicationState state) {
  qCInfo(lcUi).noquote() << "APP_STATE: " + lifecycleStateName(state);
}

void Body::build() {
  const QString mode = LocalStorage::posMode();
  // Settled before the early return below, so each build brings the hourly sync watch into line
  // with the mode: it is held for "kiosk" and let go for the others.
  if (mode == "kiosk") {
    if (!_hourlySync.isWatching()) _hourlySync = Providers::watch(DataHourlySync::providerName, this, [] {});
  } else {
    _hourlySync.release();
  }
  // `_built` is needed besides the mode: `_builtMode` starts empty, so a first build with an empty
  // mode would otherwise look already done and create no view.
  if (_built && mode == _builtMode) return;
  _built = true;
  _builtMode = mode;
  if (_frontEnd) _frontEnd->deleteLater();
  if (_empty) _empty->deleteLater();
  _frontEnd = nullptr;
  _empty = nullptr;
  _frontEnd = makeFrontEnd(mode, this);
  QWidget* shown = _frontEnd;
  if (!shown) {
    _empty = new QWidget(this);
    _empty->setObjectName("EmptyRoot");
    shown = _empty;
  }
  layout()->addWidget(shown);
  // Gives the new view its full size at once instead of at the layout's next pass.
  shown->setGeometry(rect());
  if (isVisible()) shown->show();
}

FrontEndRoot* Body::makeFrontEnd(const QString& mode, QWidget* parent) {
  if (mode == "pos") return new landscape::LandscapePOS(parent);
  if (mode == "handpos") return new handpos::PortraitPOS(parent);
  if (mode == "tablet_order") return new tablet::TabletOrder(parent);
  if (mode == "kiosk") return new kiosk::PortraitKiosk(parent);
  return nullptr;
}

void Body::afterFirstFrame() {
  reconnectMagtek();
  watchConnectivity();
}

void Body::watchConnectivity() {
  // Without a network backend nothing is connected, and no report comes from here.
  if (!QNetworkInformation::loadDefaultBackend() || !QNetworkInformation::instance()) return;
  QNetworkInformation* info = QNetworkInformation::instance();
  auto report = [this, info] {
    // Tested before the transport medium, so a disconnected system reports "none" whatever medium
    // it names.
    if (info->reachability() == QNetworkInformation::Reachability::Disconnected) {
      updateConnectionStatus({"none"});
      return;
    }
    switch (info->transportMedium()) {
      case QNetworkInformation::TransportMedium::Ethernet: updateConnectionStatus({"ethernet"}); break;
      case QNetworkInformation::TransportMedium::WiFi: updateConnectionStatus({"wifi"}); break;
      case QNetworkInformation::TransportMedium::Cellular: updateConnectionStatus({"mobile"}); break;
      default: updateConnectionStatus({"other"}); break;
    }
  };
  connect(info, &QNetworkInformation::reachabilityChanged, this, report);
  connect(info, &QNetworkInformation::transportMediumChanged, this, report);
}

void Body::updateConnectionStatus(const QStringList& kinds) {
  const bool offline = kinds.contains("none");
  if (offline) {
    _wentOffline = true;
    AlertSink::failed(QStringLiteral("No Internet Connection"));
  }
  // Being online is announced only after an offline report, so a start with a working network
  // stays silent.
  if (_wentOffline && !offline) AlertSink::success(QStringLiteral("Internet Connected"));
}

// True means that a connection attempt was started, not that the reader answered, since the
// coroutine is spawned and not awaited. A stored device that is missing, null or unreadable gives
// false.
bool Body::reconnectMagtek() {
  const PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
  if (setting.paymentSetting.terminalType != "magtek") return false;
  const std::optional<Json> stored = LocalStorage::magtekDevice();
  if (!stored || stored->is_null()) return false;
  try {
    MagtekDevice device = MagtekDevice::fromJson(*stored);
    spawn(MagtekService::connect(std::move(device)), nullptr);
    return true;
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "start-up: the stored card reader does not read:" << e.what();
    return false;
  }
}

// --- MyApp ---

MyApp::MyApp(QWidget* parent) : QWidget(parent) {
  setObjectName("MyApp");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  _body = new Body(this);
  layout->addWidget(_body);
}
