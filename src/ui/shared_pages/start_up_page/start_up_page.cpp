#include "ui/shared_pages/start_up_page/start_up_page.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <stdexcept>

#include "local_storage/local_storage.h"
#include "models/company/branch.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "services/cloud_service/cloud_service.h"
#include "services/discover_ip_service/store_server_discovery.h"
#include "services/store/data/data_service.h"
#include "services/store/terminal/terminal_service.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_pages/start_up_page/legacy_terminal_settings.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/starter_background.h"
#include "utils/async/clock.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {

QString _startUpText(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key)) return {};
  const Json& v = object[key];
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_number_integer()) return QString::number(v.get<qint64>());
  return {};
}

bool _startUpIsCodeZero(const Json& reply) {
  if (!reply.is_object() || !reply.contains("code")) return false;
  const Json& code = reply["code"];
  return (code.is_number() && code.get<double>() == 0) || (code.is_string() && code.get<std::string>() == "0");
}

}  // namespace

StartUpPage::StartUpPage(QWidget* parent) : PageBase(parent) {
  setObjectName("StartUpPage");
  const std::optional<Json> login = CloudService::selfOrderLoginData();
  if (login && login->is_object() && login->contains("availableBranches") && (*login)["availableBranches"].is_array()) {
    for (const Json& b : (*login)["availableBranches"])
      if (b.is_object()) _branches.append(b);
    _companyId = _startUpText(*login, "companyID");
  } else if (LocalStorage::isDemoMode() && LocalStorage::branch()) {
    _demo = true;
    _branches.append(LocalStorage::branch()->toJson());
    _companyId = LocalStorage::companyId();
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* background = new StarterBackground(this);
  layout->addWidget(background);
  auto* inner = new QVBoxLayout(background);
  inner->setContentsMargins(0, 0, 0, 0);
  _pages = new QStackedWidget(background);
  _pages->setObjectName("StartUpPageSteps");
  inner->addWidget(_pages);

  _discovery = new StoreServerDiscovery(this);
  connect(_discovery, &StoreServerDiscovery::serverFound, this, [this] { _fillServers(); });
  // Its texts are the system's own, in no language of the translations.
  shows({}, {.language = false});
  // The demo store has no server: nothing on the network is probed.
  if (!_demo) _discovery->refresh();
}

void StartUpPage::build() {
  // The two steps are made again at the scale and in the theme of the moment; the step shown
  // and the rows listed stay.
  const int shown = std::max(0, _pages->currentIndex());
  while (QWidget* old = _pages->widget(0)) {
    _pages->removeWidget(old);
    delete old;
  }
  auto* branchBox = _box("StartUpPageBranchStep", "Please select a branch", nullptr, &_branchList, &_branchRows);
  auto* refreshButton = new IconButton({.key = "StartUpPageRefresh",
                                        .glyph = AppIcons::refresh,
                                        .size = hi(kTitleHeight),
                                        .iconSize = spi(48),
                                        .ink = KitStyle::Ink::onPrimary,
                                        .onPressed = [this] { refresh(); }});
  auto* serverBox = _box("StartUpPageServerStep", "Please select a server IP address", refreshButton, &_serverList,
                         &_serverRows);
  for (QWidget* box : {branchBox, serverBox}) {
    auto* page = new QWidget;
    auto* centre = new QVBoxLayout(page);
    centre->addStretch();
    centre->addWidget(box, 0, Qt::AlignHCenter);
    centre->addStretch();
    _pages->addWidget(page);
  }
  _fillBranches();
  _fillServers();
  _pages->setCurrentIndex(shown);
}

int StartUpPage::step() const { return _pages->currentIndex(); }

void StartUpPage::showEvent(QShowEvent* event) {
  PageBase::showEvent(event);
  // There is no way back from this page.
  if (Route* route = Navigator::routeOf(this)) route->willPop = [] { return false; };
}

QWidget* StartUpPage::_box(const QString& key, const QString& title, QWidget* refresh, QScrollArea** list,
                           QVBoxLayout** rows) {
  const AppTheme theme = ThemeScope::current();
  auto* box = new QWidget;
  box->setObjectName(key);
  box->setFixedWidth(wi(kBoxWidth));
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* bar = new QWidget(box);
  bar->setObjectName(key + "Title");
  bar->setFixedHeight(hi(kTitleHeight));
  KitStyle::frame(bar, {.fill = KitStyle::Ink::primary,
                        .rules = QString("border-top-left-radius: %1px; border-top-right-radius: %1px;").arg(ri(16))});
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(wi(32), 0, 0, 0);
  auto* label = new QLabel(title, bar);
  label->setObjectName(key + "TitleText");
  label->setFont(KitStyle::boldFont(theme, spi(36)));
  KitStyle::inkText(label, KitStyle::Ink::onPrimary);
  barRow->addWidget(label, 1);
  if (refresh) barRow->addWidget(refresh);
  column->addWidget(bar);
  auto* scroll = new QScrollArea(box);
  scroll->setObjectName(key + "List");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The list is a card that lets the picture show a little, with a thin scroll bar of its own;
  // the box is made again with the theme.
  QColor card = KitStyle::ink(theme, KitStyle::Ink::cardFill);
  card.setAlpha(235);
  scroll->setStyleSheet(QString("QScrollArea { background: %2; border-bottom-left-radius: %1px;"
                                " border-bottom-right-radius: %1px; }"
                                " QScrollArea > QWidget > QWidget { background: transparent; }"
                                " QScrollBar:vertical { width: 8px; background: transparent; margin: 4px 0; }"
                                " QScrollBar::handle:vertical { background: %3; border-radius: 4px;"
                                " min-height: 40px; }"
                                " QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                                " QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                            .arg(ri(16))
                            .arg(KitStyle::css(card), KitStyle::css(AppTheme::color(theme.scrollHandleColor))));
  auto* content = new QWidget;
  auto* contentRows = new QVBoxLayout(content);
  contentRows->setContentsMargins(0, 0, 0, 0);
  contentRows->setSpacing(0);
  contentRows->addStretch();
  scroll->setWidget(content);
  column->addWidget(scroll);
  *list = scroll;
  *rows = contentRows;
  return box;
}

QWidget* StartUpPage::_row(const QString& key, const QString& text, std::function<void()> onTap) {
  const AppTheme theme = ThemeScope::current();
  auto* row = new QPushButton(text);
  row->setObjectName(key);
  row->setFixedHeight(hi(kRowHeight));
  row->setCursor(Qt::PointingHandCursor);
  row->setFont(KitStyle::font(theme, spi(40), QFont::Medium));
  KitStyle::frame(row, {.fill = std::nullopt,
                        .text = KitStyle::Ink::text,
                        .rules = QStringLiteral("text-align: center;"),
                        .borderEdges = Qt::BottomEdge,
                        .pressedFill = KitStyle::Ink::primaryLight,
                        .borderColour = [](const AppTheme& now) { return AppTheme::color(now.faintRuleColor); }});
  connect(row, &QPushButton::clicked, this, std::move(onTap));
  return row;
}

void StartUpPage::_fitBox(QScrollArea* list, int rows) {
  const int height = hi(kRowHeight) * qBound(1, rows, kVisibleRows);
  list->setFixedHeight(height);
  // The box is the title bar and the list, nothing more.
  if (QWidget* box = list->parentWidget()) box->setFixedHeight(hi(kTitleHeight) + height);
}

void StartUpPage::_fillBranches() {
  while (_branchRows->count() > 1) {
    QLayoutItem* item = _branchRows->takeAt(0);
    delete item->widget();
    delete item;
  }
  for (int i = 0; i < _branches.size(); ++i) {
    _branchRows->insertWidget(i, _row(QString("StartUpPageBranch-%1").arg(i), _startUpText(_branches.at(i), "name"),
                                      [this, i] { chooseBranch(i); }));
  }
  _fitBox(_branchList, int(_branches.size()));
}

void StartUpPage::_fillServers() {
  while (_serverRows->count() > 1) {
    QLayoutItem* item = _serverRows->takeAt(0);
    delete item->widget();
    delete item;
  }
  const QStringList servers = _discovery ? _discovery->servers() : QStringList();
  for (int i = 0; i < servers.size(); ++i) {
    const QString address = servers.at(i);
    _serverRows->insertWidget(i, _row("StartUpPageServer-" + address, address, [this, address] { chooseServer(address); }));
  }
  _fitBox(_serverList, int(servers.size()));
}

void StartUpPage::refresh() {
  if (_demo) return;
  _discovery->refresh();
}

void StartUpPage::chooseBranch(int index) {
  if (_busy || index < 0 || index >= _branches.size()) return;
  spawn(_takeBranch(_branches.at(index)), this);
}

QCoro::Task<> StartUpPage::_takeBranch(Json branch) {
  QPointer<StartUpPage> self(this);
  _busy = true;
  if (_demo) {
    // The demo store is loaded already and has no server.
    co_await _openFrontEnd(false);
    if (self) self->_busy = false;
    co_return;
  }
  const QString id = _startUpText(branch, "id");
  const QString companyId = _companyId;
  if (LocalStorage::posMode() != "handpos") {
    std::optional<Json> reply;
    try {
      reply = co_await CloudService::kioskPostLogin(companyId, id);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "start-up: the cloud did not bind the branch:" << e.what();
    }
    if (!self) co_return;
    self->_busy = false;
    if (!reply) co_return;
    if (!_startUpIsCodeZero(*reply)) {
      LoadingWidget::showMessage(_startUpText(*reply, "message"), 3000, LoadingWidget::Position::center);
      co_return;
    }
  }
  _busy = false;
  try {
    if (!LocalStorage::setBranch(Branch::fromJson(branch))) LocalStorage::logNotStored(LocalStorage::Keys::branch);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "start-up: the branch does not read:" << e.what();
    co_return;
  }
  if (!LocalStorage::setBranchId(id)) LocalStorage::logNotStored(LocalStorage::Keys::branchId);
  if (!LocalStorage::setCompanyId(companyId)) LocalStorage::logNotStored(LocalStorage::Keys::companyId);
  _pages->setCurrentIndex(1);
}

void StartUpPage::chooseServer(const QString& address) {
  LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
  Debouncer::debounce(QStringLiteral("setIp"), 500, this, [this, address] { spawn(_setUpServer(address), this); });
}

QCoro::Task<> StartUpPage::_setUpServer(QString address) {
  QPointer<StartUpPage> self(this);
  try {
    if (!LocalStorage::setEnableLocalServer(true)) LocalStorage::logNotStored(LocalStorage::Keys::enableLocalServer);
    if (!PosTerminalSettings::storeServerIp(address)) throw std::runtime_error("the server is not an IP address");
    co_await Clock::instance().sleep(100);
    // Its first use in the run registers the terminal with the store server when it has no name.
    TerminalService::read();
    co_await Clock::instance().sleep(200);
    if (!self) co_return;
    const bool loaded = co_await DataService::read()->getDataFromPos();
    if (loaded && self) co_await self->_openFrontEnd(true);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "start-up: the store server was not set up:" << e.what();
  }
  LoadingWidget::dismiss();
}

QCoro::Task<> StartUpPage::_openFrontEnd(bool connectEvents) {
  QPointer<StartUpPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  const QString mode = LocalStorage::posMode();
  if (mode == "handpos") {
    nav->pushAndRemoveUntil(RouteSettings::named("/passcode"), Navigator::none());
    co_return;
  }
  if (connectEvents && (mode == "pos" || mode == "kiosk")) {
    co_await UdpEventManager::startWebSocket();
    if (!self || !nav) co_return;
    if (mode == "pos") {
      // The question must be answerable: the loading mask would lie over it.
      LoadingWidget::dismiss();
      co_await LegacyTerminalSettings::offer(nav);
      if (!self || !nav) co_return;
    }
  }
  nav->replace(RouteSettings::named("/"));
}
