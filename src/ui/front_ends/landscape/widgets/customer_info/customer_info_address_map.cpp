/*
 * Turns the shared address map state, the chosen travel mode and the stored branch into a maps
 * address and hands it to an embedded web view. A change of the state or of the mode leads to the
 * same load step, which reads the state and the branch again. The view is readied in a coroutine
 * started last in the constructor; until that ends, the load step only refreshes the mode buttons,
 * and the coroutine then runs it in full. Without a ready view, a label shows the address as text.
 */
#include "ui/front_ends/landscape/widgets/customer_info/customer_info_address_map.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "platform/embedded_web_view.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_list.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_route_modes.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

CustomerAddressMapDto _webMapState() {
  return AppWideProviders::holder<CustomerAddressMap>(AppWideProviders::customerAddressMap)->state();
}

}  // namespace

QString CustomerInfoAddressMap::getGoogleMapUrl(const CustomerAddressMapDto& map, const QString& travelMode,
                                                const std::optional<Branch>& branch) {
  // The customer page's map writes the same addresses on the same site.
  return CustomerPageMap::getGoogleMapUrl(map, travelMode, branch);
}

CustomerInfoAddressMap::CustomerInfoAddressMap(QWidget* parent) : QWidget(parent), _mode(CustomerRouteModes::kDriving) {
  setObjectName("CustomerInfoAddressMap");
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill});
  // The panel takes 11/26 of the screen's width: a screen 1300 wide gives 550.
  setFixedWidth(int(ScreenUtil::screenWidth() * 11 / 26));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, hi(16));
  column->setSpacing(hi(16));
  _viewBox = new QWidget(this);
  _viewBox->setObjectName("CustomerInfoAddressMapView");
  KitStyle::frame(_viewBox, {.fill = KitStyle::Ink::cardFill});
  _viewBox->setFixedHeight(int(ScreenUtil::screenHeight() * 2 / 3));
  auto* viewLayout = new QVBoxLayout(_viewBox);
  viewLayout->setContentsMargins(0, 0, 0, 0);
  auto* spinner = new SpinnerRing(
      _viewBox, [] { return ri(60); }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return ri(6); });
  spinner->setObjectName("CustomerInfoAddressMapSpinner");
  viewLayout->addWidget(spinner, 0, Qt::AlignCenter);
  column->addWidget(_viewBox);
  QPointer<CustomerInfoAddressMap> self(this);
  _modes = new CustomerRouteModes("CustomerInfoAddressMapMode", [self](const QString& mode) {
    if (self) self->setTravelMode(mode);
  }, this);
  column->addWidget(_modes, 0, Qt::AlignHCenter);
  column->addStretch(1);
  column->addWidget(customerRouteCancel(this, "CustomerInfoAddressMapCancel"), 0, Qt::AlignHCenter);
  _watch = Providers::watch(AppWideProviders::customerAddressMap, this, [this] { _load(); });
  _showModes();
  spawn(_initialize(), this);
}

CustomerInfoAddressMap::~CustomerInfoAddressMap() = default;

QCoro::Task<> CustomerInfoAddressMap::_initialize() {
  // The panel can be destroyed while the view is still getting ready, so after the wait members
  // are touched only once this pointer has been checked.
  QPointer<CustomerInfoAddressMap> self(this);
  _view = EmbeddedWebView::create();
  bool ready = false;
  if (_view) ready = co_await _view->initialize();
  if (!self) co_return;
  auto* layout = _viewBox->layout();
  // Taking an item out of a layout leaves both the item and its widget to the caller, so the
  // spinner and its item are each disposed of here before the replacement goes in.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  if (ready && _view) {
    QWidget* view = _view->widget();
    view->setObjectName("CustomerInfoAddressMapWebView");
    layout->addWidget(view);
  } else {
    // No web view on this machine: the page's address stands in its place.
    auto* note = new QLabel(_viewBox);
    note->setObjectName("CustomerInfoAddressMapUnavailable");
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    note->setFont(KitStyle::font(ThemeScope::current(), spi(20)));
    layout->addWidget(note);
  }
  // Must be cleared before the load below, which otherwise returns before it builds an address.
  _loading = false;
  _load();
}

void CustomerInfoAddressMap::setTravelMode(const QString& mode) {
  // Choosing the current mode again changes nothing, so the page is not loaded a second time.
  if (mode == _mode) return;
  _mode = mode;
  _load();
}

void CustomerInfoAddressMap::_load() {
  _showModes();
  // A state or mode change during the wait needs no queue: the load at the end of _initialize
  // reads the values current by then.
  if (_loading) return;
  const CustomerAddressMapDto map = _webMapState();
  // The store's position and name are read afresh for every address.
  _url = getGoogleMapUrl(map, _mode, LocalStorage::branch());
  // The address names the customer's position: the log says only which page it is.
  qCDebug(lcUi).noquote() << "delivery map:" << (map.lat && map.lng ? "directions by " + _mode : QStringLiteral("store search"));
  if (_view) _view->loadUrl(QUrl(_url));
  if (auto* note = _viewBox->findChild<QLabel*>("CustomerInfoAddressMapUnavailable")) note->setText(_url);
}

void CustomerInfoAddressMap::_showModes() {
  const CustomerAddressMapDto map = _webMapState();
  // Both coordinates are needed for directions; a store search has no travel mode, so the row is
  // hidden for it.
  _modes->setVisible(map.lat && map.lng);
  _modes->showMode(_mode);
}

}  // namespace landscape
