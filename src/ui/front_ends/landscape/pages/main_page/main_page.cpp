#include "ui/front_ends/landscape/pages/main_page/main_page.h"
#include "ui/shared_widgets/spinner_ring.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedLayout>
#include <QWindow>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "platform/window_link.h"
#include "providers/data_hourly_sync_provider/data_hourly_sync.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "services/staff_service/staff_service.h"
#include "services/theme_service/pos_theme_service.h"
#include "services/store/data/data_service.h"
#include "services/store/terminal/terminal_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/main_page/main_page_content.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/front_ends/landscape/widgets/popups/reload_pos_request_popup.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/page_base.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

bool& _firstDataLoad() {
  static bool first = true;
  return first;
}

MainPage::WindowSystem& _windowSystem() {
  static MainPage::WindowSystem system;
  return system;
}

// The body of the home page: the buttons in the middle, the sign-out or exit button at the
// bottom left and the last-sync time at the bottom right. It shows who is signed in and the
// last sync; the grid and the round buttons follow their own sources.
class HomeBody : public PageBase {
 public:
  explicit HomeBody(QWidget* parent = nullptr) : PageBase(parent) {
    setObjectName("MainPageBody");
    _content = new MainPageContent(this);
    _sync = new QLabel(this);
    _sync->setObjectName("MainPageLastSync");
    KitStyle::inkText(_sync, KitStyle::Ink::mutedText);
    shows({StaffService::providerName, LastSyncTime::providerName});
  }

 protected:
  void resizeEvent(QResizeEvent*) override { _place(); }
  void build() override {
    _showStaff();
    _showSync();
    restyle();
  }
  void restyle() override {
    _sync->setFont(KitStyle::font(ThemeScope::current(), std::max(11, spi(22))));
    _place();
  }

 private:
  void _showStaff() {
    const bool signedIn = StaffService::read()->state().has_value();
    if (_button && signedIn == _signedIn) return;
    _signedIn = signedIn;
    if (_button) {
      // The press that signed the staff member out may still be running in the old button.
      _button->hide();
      _button->setParent(nullptr);
      _button->deleteLater();
    }
    _button = signedIn ? static_cast<QWidget*>(new MainPageSignOutButton(this)) : new MainPageExitButton(this);
    _button->show();
  }
  void _showSync() {
    const AsyncValue<QString>& state = LastSyncTime::read()->state();
    _sync->setText(state.isLoading() ? QString() : "Last Sync: " + MainPage::lastSyncText(state.valueOr(QString())));
  }
  void _place() {
    _content->setGeometry(rect());
    if (_button) {
      const QSize size = _button->sizeHint();
      _button->setGeometry(wi(50), height() - hi(50) - size.height(), size.width(), size.height());
      _button->raise();
    }
    _sync->adjustSize();
    _sync->move(width() - wi(25) - _sync->width(), height() - hi(25) - _sync->height());
    _sync->raise();
  }

  MainPageContent* _content = nullptr;
  QPointer<QWidget> _button;
  bool _signedIn = false;
  QLabel* _sync = nullptr;
};

}  // namespace

QString MainPage::lastSyncText(const QString& stored) {
  static const QRegularExpression form(
      QStringLiteral("^(\\d{2}/\\d{2}/\\d{4}) 0?(\\d{1,2}):(\\d{2}):\\d{2} ([AaPp][Mm])$"));
  const QRegularExpressionMatch m = form.match(stored);
  if (!m.hasMatch()) return stored;
  return m.captured(1) + u' ' + m.captured(2) + u':' + m.captured(3) + u' ' + m.captured(4);
}

// ---- guard ----

void MainPageGuard::onNavigation() {
  if (LocalStorage::branchId().isEmpty()) return;
  try {
    if (PosTerminalSettings::read()->state().generalSetting.home.autoLogout)
      spawn(StaffService::read()->setStaff(std::nullopt), nullptr);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "home: the staff member was not signed out:" << e.what();
  }
  try {
    spawn(LastSyncTime::read()->getLastSyncTime(), nullptr);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "home: the last-sync time was not refreshed:" << e.what();
  }
}

// ---- page ----

bool MainPage::isFirstDataLoad() { return _firstDataLoad(); }

void MainPage::resetForTesting() {
  _firstDataLoad() = true;
  MainPageContent::resetForTesting();
  _windowSystem() = {};
}

void MainPage::setWindowSystem(WindowSystem system) { _windowSystem() = std::move(system); }

Json MainPage::secondWindowArguments() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  const std::optional<Branch> branch = LocalStorage::branch();
  Json images = Json::array();
  if (data && branch) {
    for (const Image& image : data->images) {
      bool shown = false;
      for (const AdImage& ad : branch->adImages)
        if (ad.imageId && image.id && *ad.imageId == *image.id) shown = true;
      if (shown) images.push_back(image.imageUrl.value_or(QString()).toStdString());
    }
  }
  Json theme;  // null
  if (data && data->posOtherSetting && data->posOtherSetting->themeColor)
    theme = data->posOtherSetting->themeColor->toStdString();
  Json out = Json::object();
  out["adImages"] = std::move(images);
  out["theme"] = std::move(theme);
  return out;
}

MainPage::MainPage(QWidget* parent) : PageBase(parent), _serverAddress(LocalStorage::serverIp()) {
  setObjectName("MainPage");
  _stack = new QStackedLayout(this);
  _stack->setContentsMargins(0, 0, 0, 0);
  auto* loading = new SpinnerRing(
      this, [] { return std::max(24, ri(80)); }, [] { return AppTheme::color(ThemeScope::current().primaryColor); },
      [] { return std::max(3, ri(8)); });
  loading->setObjectName("MainPageLoading");
  _stack->addWidget(loading);
  // The load starts once the page is on the stack.
  QMetaObject::invokeMethod(
      this, [this] { spawn(_loadData(), this); }, Qt::QueuedConnection);
  shows({});
}

void MainPage::build() {
  if (QWidget* shown = _stack->currentWidget()) shown->update();
}

void MainPage::_showFrame() {
  if (_frame) return;
  _frame = new PosMainContent({.body = new HomeBody, .showBackButton = false, .key = "PosMainContent"}, this);
  _stack->addWidget(_frame);
  _stack->setCurrentWidget(_frame);
}

QCoro::Task<bool> MainPage::_loadData() {
  QPointer<MainPage> self(this);
  const std::optional<Branch> branch = LocalStorage::branch();
  if (!branch || !branch->id || branch->id->isEmpty()) {
    if (Navigator* navigator = Navigator::of(this)) navigator->replaceAll({LandscapePosRouter::loginRoute()});
    co_return false;
  }
  if (LocalStorage::isDemoMode()) {
    try {
      co_await DataService::read()->loadDemoData();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "home: the demo store did not load:" << e.what();
      co_return false;
    }
    if (!self) co_return false;
    co_await _afterGotData();
    if (!self) co_return false;
    _loaded = true;
    _showFrame();
    co_return true;
  }
  bool loaded = _loaded;
  for (int attempt = 0; attempt < kAttempts && !loaded && _firstDataLoad(); ++attempt) {
    loaded = co_await DataService::read()->getDataFromPos();
    if (!self) co_return false;
    co_await Clock::instance().sleep(kAttemptPauseMs);
    if (!self) co_return false;
  }
  _loaded = loaded;
  try {
    spawn(Providers::read<PosThemeService>(PosThemeService::kProviderName)->refreshTheme(), nullptr);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "home: the theme was not refreshed:" << e.what();
  }
  if (loaded) {
    co_await _afterGotData();
    if (!self) co_return false;
  } else {
    RetryPopup::Options options;
    options.title = i18n("pos.fetchDataErrorPopup.title");
    options.content = i18n("pos.fetchDataErrorPopup.content");
    options.retryText = i18n("pos.fetchDataErrorPopup.retry");
    options.editText = i18n("pos.fetchDataErrorPopup.edit");
    options.onRetry = []() -> QCoro::Task<bool> { return DataService::read()->getDataFromPos(); };
    options.value = _serverAddress;
    options.onValueChanged = [self](const QString& text) {
      if (!LocalStorage::setServerIp(text)) LocalStorage::logNotStored(LocalStorage::Keys::serverIp);
      if (self) self->_serverAddress = text;
    };
    Navigator* navigator = Navigator::of(this);
    if (!navigator) co_return false;
    auto* popup = new RetryPopup(std::move(options));
    DialogOptions dialog = DialogOptions{}.dismissible(false).named("RetryPopup");
    co_await navigator->showDialog(popup, std::move(dialog));
    if (!self) co_return false;
    co_await _afterGotData();
    if (!self) co_return false;
    _loaded = true;
  }
  _showFrame();
  const bool out = _loaded;
  co_return out;
}

QCoro::Task<> MainPage::_afterGotData() {
  QPointer<MainPage> self(this);
  if (!LocalStorage::isDemoMode()) {
    try {
      co_await SecondaryScreenService::read()->showSecondaryScreenMainPage();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "home: the second screen did not show its main page:" << e.what();
    }
    if (!self) co_return;
    _tryOpenSecondDisplay();
    try {
      co_await TerminalService::read()->registerTerminal();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "home: the terminal name was not fetched:" << e.what();
    }
    if (!self) co_return;
  }
  if (_firstDataLoad()) {
    if (LocalStorage::currentLanguage() > 1) {
      const std::shared_ptr<const Data> data = DataService::storeData();
      const QString second = data && data->posDisplaySetting ? data->posDisplaySetting->secondLanguage.value_or(QString())
                                                             : QString();
      if (!Translations::instance().setLocale(second))
        qCWarning(lcUi) << "home: the store's second language has no translation table:" << second;
    }
    _firstDataLoad() = false;
  }
}

bool MainPage::_tryOpenSecondDisplay() {
  // The presentation display holds the second screen: no customer window over it.
  try {
    if (SecondaryScreenService::read()->state().hasSecondaryScreen) return false;
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "home: no presentation state:" << e.what();
  }
  const WindowSystem& system = _windowSystem();
  QList<QRect> screens;
  if (system.screens) {
    screens = system.screens();
  } else {
    for (QScreen* screen : QGuiApplication::screens()) screens.append(screen->geometry());
  }
  if (screens.size() <= 1 || CustomerFacingDisplayRelay::isCustomerWindowOpen()) return false;
  QRect mine;
  if (system.programScreen) {
    mine = system.programScreen();
  } else if (QScreen* screen = this->screen()) {
    mine = screen->geometry();
  }
  std::optional<QRect> target;
  for (const QRect& frame : screens) {
    if (frame == mine) continue;
    target = frame;
    break;
  }
  if (!target) return false;
  const Json arguments = secondWindowArguments();
  const int id = system.createWindow ? system.createWindow(arguments) : WindowLink::instance().createWindow(arguments);
  if (id > 0) {
    const QRect frame(target->topLeft(), target->size());
    if (system.placeWindow) {
      system.placeWindow(id, frame);
    } else {
      // The window is a process of its own: it is told its frame once it has joined.
      WindowLink* link = &WindowLink::instance();
      auto connection = std::make_shared<QMetaObject::Connection>();
      *connection = QObject::connect(link, &WindowLink::windowConnected, link, [link, id, frame, connection](int joined) {
        if (joined != id) return;
        QObject::disconnect(*connection);
        link->invokeMethod(id, QStringLiteral("window_frame"),
                           Json{{"left", frame.left()}, {"top", frame.top()}, {"width", frame.width()},
                                {"height", frame.height()}, {"alwaysOnTop", true}});
      });
    }
    CustomerFacingDisplayRelay::setCustomerWindow(true, id);
  }
  return true;
}

}  // namespace landscape
