#include "ui/shared_pages/front_end_root.h"

#include <QDebug>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "models/store/data/data.h"
#include "providers/data_hourly_sync_provider/data_hourly_sync.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/magtek_service/magtek_service.h"
#include "services/routing_observer/routing_observer.h"
#include "services/theme_service/theme_utils.h"
#include "services/store/data/data_service.h"
#include "ui/shared_widgets/passcode_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/ui_runtime.h"
#include "ui/shared_pages/login_page/login_page.h"
#include "ui/shared_pages/start_up_page/start_up_page.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/alert_sink.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"
#include "utils/log_categories.h"

// --- FrontEndRoot ---

QString FrontEndRoot::frontEndName(const QString& mode) {
  if (mode == "kiosk") return QStringLiteral("Self-order kiosk");
  if (mode == "handpos") return QStringLiteral("Hand-held POS");
  if (mode == "tablet_order") return QStringLiteral("Table-side tablet");
  if (mode == "pos") return QStringLiteral("Landscape POS");
  return {};
}

QSizeF FrontEndRoot::designSize(const QString& mode) {
  if (mode == "kiosk") return {1080, 1920};
  if (mode == "handpos") return {720, 1280};
  return {2048, 1536};
}

FrontEndRoot::FrontEndRoot(QString mode, QWidget* parent) : QWidget(parent), _mode(std::move(mode)) {
  setObjectName(frontEndName(_mode).remove(' ').remove('-'));
  ThemeScope::set(this, ThemeUtils::getPosTheme(), FrontEndMetrics::frontEndOfMode(_mode));
  RouteTable table;
  const QString m = _mode;
  table.add(RouteSpec::page("/", "/", [m](const RouteSettings&) -> QWidget* { return new FrontEndPlaceholderPage(m); }));
  table.add(RouteSpec::page("/login", "/login", [](const RouteSettings&) -> QWidget* { return new LoginPage; }));
  table.add(RouteSpec::page("/start-up", "/start-up", [](const RouteSettings&) -> QWidget* { return new StartUpPage; }));
  if (_mode == "handpos") {
    table.add(RouteSpec::page("/passcode", "/passcode", [](const RouteSettings&) -> QWidget* {
      auto* pad = new PasscodeWidget(false);
      pad->setObjectName("PasscodeWidget");
      return pad;
    }));
    table.add(
        RouteSpec::page("/main", "/main", [m](const RouteSettings&) -> QWidget* { return new FrontEndPlaceholderPage(m); }));
  }
  _install(std::move(table));
}

FrontEndRoot::FrontEndRoot(QString mode, RouteTable table, QString initialPath, QWidget* parent)
    : QWidget(parent), _mode(std::move(mode)), _initialPath(std::move(initialPath)) {
  setObjectName(frontEndName(_mode).remove(' ').remove('-'));
  _install(std::move(table));
}

void FrontEndRoot::_install(RouteTable table) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  _navigator = new Navigator(std::move(table), &dialogNavigatorKey(), this);
  RoutingObserver::attach(_navigator);
  layout->addWidget(_navigator);
  UiRuntime::installRoot(this, designSize(_mode));
}

void FrontEndRoot::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!_navigator->stack().isEmpty()) return;
  // The first page is built once the root has its size, so that it scales to the screen.
  ScreenUtil::setScreenSize(QSizeF(size()));
  if (!_initialPath.isEmpty()) {
    _navigator->start(_initialPath);
    return;
  }
  const std::optional<Branch> branch = LocalStorage::branch();
  if (!branch || !branch->id || branch->id->isEmpty()) {
    _navigator->start("/login");
  } else {
    _navigator->start(_mode == "handpos" ? "/passcode" : "/");
  }
}

// --- FrontEndPlaceholderPage ---

FrontEndPlaceholderPage::FrontEndPlaceholderPage(QString mode, QWidget* parent) : PageBase(parent), _mode(std::move(mode)) {
  setObjectName("FrontEndPlaceholderPage");
  auto* column = new QVBoxLayout(this);
  column->addStretch(2);
  auto* title = new QLabel(FrontEndRoot::frontEndName(_mode), this);
  title->setObjectName("FrontEndPlaceholderTitle");
  title->setAlignment(Qt::AlignCenter);
  KitStyle::inkText(title, KitStyle::Ink::primaryDark);
  column->addWidget(title);
  _store = new QLabel(this);
  _store->setObjectName("FrontEndPlaceholderStore");
  _store->setAlignment(Qt::AlignCenter);
  _store->setWordWrap(true);
  KitStyle::inkText(_store, KitStyle::Ink::text);
  column->addWidget(_store);
  auto* note = new QLabel("The pages of this front end are not built yet.", this);
  note->setObjectName("FrontEndPlaceholderNote");
  note->setAlignment(Qt::AlignCenter);
  KitStyle::inkText(note, KitStyle::Ink::secondaryText);
  column->addWidget(note);
  column->addStretch(3);
  shows({DataService::providerName});
}

void FrontEndPlaceholderPage::build() {
  const AppTheme theme = ThemeScope::current();
  update();
  auto* column = static_cast<QVBoxLayout*>(layout());
  column->setContentsMargins(wi(80), hi(80), wi(80), hi(80));
  column->setSpacing(hi(30));
  findChild<QLabel*>("FrontEndPlaceholderTitle")->setFont(KitStyle::boldFont(theme, spi(72)));
  _store->setFont(KitStyle::font(theme, spi(36)));
  findChild<QLabel*>("FrontEndPlaceholderNote")->setFont(KitStyle::font(theme, spi(28)));
  // The way back is sized by the scale: it is made again with it.
  if (auto* old = findChild<Button*>("FrontEndPlaceholderBackToLogin")) {
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
  }
  auto* back = new Button({.key = "FrontEndPlaceholderBackToLogin",
                           .height = hi(110),
                           .width = wi(600),
                           .onPressed =
                               [this] {
                                 if (Navigator* nav = Navigator::of(this)) nav->replaceAll({RouteSettings::named("/login")});
                               },
                           .radius = ri(55),
                           .text = "Back to the login",
                           .fontSize = spi(36),
                           .fontWeight = QFont::Medium},
                          this);
  column->insertWidget(column->count() - 1, back, 0, Qt::AlignHCenter);
  _showStore();
}

void FrontEndPlaceholderPage::paintEvent(QPaintEvent*) {
  // From the light primary colour at the top down to the page's ground, read from the theme
  // each time it paints.
  QPainter p(this);
  QLinearGradient shade(0, 0, 0, 1);
  shade.setCoordinateMode(QGradient::ObjectBoundingMode);
  shade.setColorAt(0, KitStyle::ink(KitStyle::Ink::primaryLight));
  shade.setColorAt(1, KitStyle::ink(KitStyle::Ink::scaffold));
  p.fillRect(rect(), shade);
}

void FrontEndPlaceholderPage::_showStore() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  const std::optional<Branch> branch = LocalStorage::branch();
  const QString name = branch && branch->name ? *branch->name : QString();
  if (!data) {
    _store->setText(name.isEmpty() ? QStringLiteral("No store data is loaded.") : name + "\nNo store data is loaded.");
    return;
  }
  const auto& cache = StoreDataCache::instance();
  _store->setText(QString("%1%2\n%3 menus, %4 items, %5 staff")
                      .arg(name, LocalStorage::isDemoMode() ? QStringLiteral(" (demo)") : QString())
                      .arg(cache.menus().size())
                      .arg(cache.menuItemMap().size())
                      .arg(cache.staffMapper().size()));
}
