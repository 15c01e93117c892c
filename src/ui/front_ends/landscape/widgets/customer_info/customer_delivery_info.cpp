/*
 * Shows distance and travel time from the store to the position in the shared address map state. A
 * change of that state or of the travel mode leads to _effect, which either just redraws or clears
 * the old texts and spawns _fetchRoute. The answer comes back later, is checked against the
 * request counter and stored, and _show then derives what is visible from the members and the map
 * state. All drawing goes through _show, so the members have to be set before it is called.
 */
#include "ui/front_ends/landscape/widgets/customer_info/customer_delivery_info.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/map_service/directions_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_route_modes.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

CustomerAddressMapDto _deliveryMapState() {
  return AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap)->state();
}

QLabel* _deliveryLine(QWidget* parent, const QString& key) {
  auto* label = new QLabel(parent);
  label->setObjectName(key);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(CustomerDeliveryInfo::kTextSize)));
  KitStyle::inkText(label, KitStyle::Ink::text);
  return label;
}

}  // namespace

CustomerDeliveryInfo::CustomerDeliveryInfo(QWidget* parent) : QWidget(parent), _mode(CustomerRouteModes::kDriving) {
  setObjectName("CustomerDeliveryInfo");
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill});
  // Takes 11/26 of the screen's width, cut to whole pixels: 1920 gives 812.
  setFixedWidth(int(ScreenUtil::screenWidth() * 11 / 26));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(24), wi(24), hi(24));
  column->setSpacing(hi(20));
  QPointer<CustomerDeliveryInfo> self(this);
  _modes = new CustomerRouteModes("CustomerDeliveryInfoMode", [self](const QString& mode) {
    if (self) self->setTravelMode(mode);
  }, this);
  column->addWidget(_modes, 0, Qt::AlignHCenter);
  _spinner = new SpinnerRing(
      this, [] { return ri(40); }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return ri(4); });
  _spinner->setObjectName("CustomerDeliveryInfoSpinner");
  column->addWidget(_spinner, 0, Qt::AlignHCenter);
  _distanceLine = _deliveryLine(this, "CustomerDeliveryInfoDistance");
  _durationLine = _deliveryLine(this, "CustomerDeliveryInfoDuration");
  column->addWidget(_distanceLine);
  column->addWidget(_durationLine);
  column->addStretch(1);
  column->addWidget(customerRouteCancel(this, "CustomerDeliveryInfoCancel"), 0, Qt::AlignHCenter);
  // The watch and the first _effect come last because _effect ends in _show, which uses the mode
  // row, the spinner and both lines without null checks.
  _watch = Providers::watch(AppWideProviders::customerAddressMap, this, [this] { _effect(); });
  _effect();
}

void CustomerDeliveryInfo::setTravelMode(const QString& mode) {
  // Choosing the current mode again does nothing, not even a redraw.
  if (mode == _mode) return;
  _mode = mode;
  _effect();
}

void CustomerDeliveryInfo::_effect() {
  const CustomerAddressMapDto map = _deliveryMapState();
  // The route is asked again only when the mode or the position changed.
  if (_ran && map.lat == _lastLat && map.lng == _lastLng && _mode == _lastMode) {
    // The store's position and the maps key are not part of this comparison, so a change in them
    // alone starts no request.
    _show();
    return;
  }
  // What this run works with is remembered before any request starts, so a state notice that
  // repeats the same position while the answer is pending does not ask twice.
  _ran = true;
  _lastLat = map.lat;
  _lastLng = map.lng;
  _lastMode = _mode;
  const std::optional<Branch> branch = LocalStorage::branch();
  // The store's position, read afresh for every request.
  const bool haveOrigin = branch && branch->latitude && branch->longitude;
  const double originLat = haveOrigin ? branch->latitude.value_or(0) : 0;
  const double originLng = haveOrigin ? branch->longitude.value_or(0) : 0;
  const auto data = DataService::storeData();
  const QString key = data ? data->googleMapKey.value_or(QString()) : QString();
  // The old texts go at once, so a route for the former position or mode is not shown beside the
  // new one.
  _distance.reset();
  _duration.reset();
  if (map.lat && map.lng && haveOrigin && !key.isEmpty()) {
    // The number is raised before the coroutine starts and travels with it; a request numbered 1
    // finds the counter at 2 once a second one was made, and gives up.
    const int number = ++_counter;
    _loading = true;
    spawn(_fetchRoute(number, originLat, originLng, map.lat.value_or(0), map.lng.value_or(0), _mode, key), this);
  } else {
    _loading = false;
  }
  _show();
}

QCoro::Task<> CustomerDeliveryInfo::_fetchRoute(int number, double originLat, double originLng, double lat, double lng,
                                                QString mode, QString key) {
  // The panel can be closed while the answer is awaited, so members are reached only through this
  // pointer after the co_await.
  QPointer<CustomerDeliveryInfo> self(this);
  std::optional<DirectionsService::RouteSummary> route;
  bool failed = false;
  try {
    route = co_await DirectionsService::fetchRoute(originLat, originLng, lat, lng, mode, key);
  } catch (const std::exception& e) {
    failed = true;
    qCDebug(lcUi).noquote() << "delivery route: no route:" << e.what();
  }
  if (!self) co_return;
  // An answer to an older request changes nothing.
  if (number != self->_counter) co_return;
  // When the service returns no route without throwing, neither branch runs and the texts stay
  // empty, as _effect left them.
  if (failed) {
    self->_distance.reset();
    self->_duration.reset();
  } else if (route) {
    self->_distance = route->distance;
    self->_duration = route->duration;
  }
  self->_loading = false;
  self->_show();
}

// Without a position everything but the Cancel button is hidden; with one, either the spinner or
// the texts show, never both.
void CustomerDeliveryInfo::_show() {
  const CustomerAddressMapDto map = _deliveryMapState();
  const bool located = map.lat && map.lng;
  _modes->setVisible(located);
  _modes->showMode(_mode);
  _spinner->setVisible(located && _loading);
  // Each line shows only with its text: a leg without a distance shows only the time.
  const bool texts = located && !_loading;
  _distanceLine->setVisible(texts && _distance);
  _durationLine->setVisible(texts && _duration);
  _distanceLine->setText("Distance: " + _distance.value_or(QString()));
  _durationLine->setText("Est. time (" + _mode + "): " + _duration.value_or(QString()));
}

}  // namespace landscape
