#include "ui/shared_pages/login_page/login_page.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/vesk/data/demo_store.h"
#include "services/cloud_service/cloud_service.h"
#include "services/theme_service/theme_utils.h"
#include "services/vesk/data/data_service.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/spawn.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {

LoginPage::QuitAction& _quit() {
  static LoginPage::QuitAction action;
  return action;
}

bool _isCodeZero(const Json& reply) {
  if (!reply.is_object() || !reply.contains("code")) return false;
  const Json& code = reply["code"];
  return (code.is_number() && code.get<double>() == 0) || (code.is_string() && code.get<std::string>() == "0");
}

QString _text(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key)) return {};
  const Json& v = object[key];
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_number_integer()) return QString::number(v.get<qint64>());
  return {};
}

QLineEdit* _field(QWidget* parent, const QString& key, const QString& hint, char32_t icon, const AppTheme& theme) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  field->setAlignment(Qt::AlignCenter);
  field->setFixedSize(wi(840), hi(110));
  field->setFont(KitStyle::font(theme, spi(36)));
  const QColor primary = AppTheme::color(theme.primaryColor);
  field->addAction(QIcon(IconProvider::instance().glyph(icon, spi(44), primary, parent->devicePixelRatioF())),
                   QLineEdit::LeadingPosition);
  field->setStyleSheet(QString("QLineEdit#%1 { background: white; color: %5; border: 2px solid transparent;"
                               " border-radius: %2px; padding: 0 %3px; }"
                               " QLineEdit#%1:focus { border-color: %4; }")
                           .arg(key)
                           .arg(ri(16))
                           .arg(wi(20))
                           .arg(KitStyle::css(primary), KitStyle::css(AppTheme::color(theme.textColor))));
  return field;
}

QLabel* _error(QWidget* parent, const QString& key, const AppTheme& theme) {
  auto* label = new QLabel(parent);
  label->setObjectName(key);
  label->setFixedWidth(wi(840));
  label->setFont(KitStyle::font(theme, spi(26)));
  KitStyle::inkText(label, QColor(0xFF, 0x6B, 0x6B));
  label->hide();
  return label;
}

}  // namespace

void LoginPage::setQuitAction(QuitAction action) { _quit() = std::move(action); }

LoginPage::LoginPage(QWidget* parent) : StarterBackground(parent) {
  setObjectName("LoginPage");
  CloudService::setDeviceName(QStringLiteral("Windows"));
  const AppTheme theme = ThemeUtils::getPosTheme();
  const QColor primary = AppTheme::color(theme.primaryColor);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("LoginPageScroll");
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }");
  outer->addWidget(scroll);
  auto* content = new QWidget;
  content->setObjectName("LoginPageContent");
  scroll->setWidget(content);
  const ResponsiveUtils::Padding pad = ResponsiveUtils::getLoginPagePaddingByFlavor();
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(int(pad.left), hi(160), int(pad.right), hi(40));
  column->setSpacing(0);
  column->setAlignment(Qt::AlignHCenter);

  column->addWidget(new WindowsHideKeyboardInvisibleButton(content), 0, Qt::AlignLeft);
  auto* title = new QLabel("BrelmPOS", content);
  title->setObjectName("LoginPageTitle");
  title->setAlignment(Qt::AlignCenter);
  title->setFont(KitStyle::boldFont(theme, spi(110)));
  KitStyle::inkText(title, QColor(Qt::white));
  column->addWidget(title, 0, Qt::AlignHCenter);
  column->addSpacing(hi(20));
  auto* subtitle = new QLabel("Please log in with your BrelmPOS account", content);
  subtitle->setObjectName("LoginPageSubtitle");
  subtitle->setAlignment(Qt::AlignCenter);
  subtitle->setFont(KitStyle::font(theme, spi(40)));
  KitStyle::inkText(subtitle, QColor(Qt::white));
  column->addWidget(subtitle, 0, Qt::AlignHCenter);
  column->addSpacing(hi(90));

  _user = _field(content, "LoginPageUserName", "Username / Email", AppIcons::email, theme);
  column->addWidget(_user, 0, Qt::AlignHCenter);
  _userError = _error(content, "LoginPageUserNameError", theme);
  column->addWidget(_userError, 0, Qt::AlignHCenter);
  column->addSpacing(hi(40));
  _password = _field(content, "LoginPagePassword", "Password", AppIcons::key, theme);
  _password->setEchoMode(QLineEdit::Password);
  column->addWidget(_password, 0, Qt::AlignHCenter);
  _passwordError = _error(content, "LoginPagePasswordError", theme);
  column->addWidget(_passwordError, 0, Qt::AlignHCenter);
  column->addSpacing(hi(70));
  connect(_password, &QLineEdit::returnPressed, this, [this] { logIn(); });

  auto* login = new Button({.key = "LoginPageLogIn",
                            .height = hi(110),
                            .width = wi(840),
                            .onPressed = [this] { logIn(); },
                            .backgroundColor = primary,
                            .radius = ri(55),
                            .borderColor = primary,
                            .text = "Log In",
                            .fontSize = spi(40),
                            .fontWeight = QFont::Medium,
                            .textColor = Qt::white},
                           content);
  column->addWidget(login, 0, Qt::AlignHCenter);
  column->addSpacing(int(ResponsiveUtils::getLoginPageGapByFlavor()));
  column->addStretch();

  auto* footer = new QWidget(content);
  footer->setObjectName("LoginPageFooter");
  auto* footerRow = new QHBoxLayout(footer);
  footerRow->setContentsMargins(0, 0, 0, 0);
  footerRow->setSpacing(wi(16));
  footerRow->addStretch();
  auto* logo = new IconLabel(AppIcons::brelmMark, spi(44), Qt::white, footer);
  logo->setObjectName("LoginPageLogo");
  footerRow->addWidget(logo);
  auto* powered = new QLabel("Powered By BrelmPOS", footer);
  powered->setObjectName("LoginPagePoweredBy");
  powered->setFont(KitStyle::font(theme, spi(30), QFont::Medium));
  KitStyle::inkText(powered, QColor(Qt::white));
  footerRow->addWidget(powered);
  footerRow->addStretch();
  column->addWidget(footer);
  column->addSpacing(hi(10));
  auto* version = new QLabel("V " + QCoreApplication::applicationVersion(), content);
  version->setObjectName("LoginPageVersion");
  version->setAlignment(Qt::AlignCenter);
  version->setFont(KitStyle::font(theme, spi(26)));
  KitStyle::inkText(version, QColor(255, 255, 255, 200));
  column->addWidget(version, 0, Qt::AlignHCenter);

  _close = new BrelmIconTextButton({.key = "LoginPageClose",
                                    .icon = AppIcons::brelmClose,
                                    .onPressed =
                                        [] {
                                          if (_quit()) _quit()(0);
                                          else QCoreApplication::exit(0);
                                        },
                                    .iconColor = Qt::white,
                                    .iconFontSize = 40,
                                    .foregroundColor = Qt::white,
                                    .hoverColor = Qt::transparent,
                                    .width = 64,
                                    .height = 64,
                                    .borderWidth = 0},
                                   this);
  _close->raise();
}

void LoginPage::resizeEvent(QResizeEvent* event) {
  StarterBackground::resizeEvent(event);
  _close->move(width() - _close->width() - 16, 16);
  _close->raise();
}

bool LoginPage::_validate() {
  const bool userOk = !_user->text().isEmpty();
  const bool passwordOk = !_password->text().isEmpty();
  _userError->setText(userOk ? QString() : kUserNameEmpty);
  _userError->setVisible(!userOk);
  _passwordError->setText(passwordOk ? QString() : kPasswordEmpty);
  _passwordError->setVisible(!passwordOk);
  return userOk && passwordOk;
}

void LoginPage::logIn() {
  if (!_validate()) return;
  if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
  const QString userName = _user->text();
  const QString password = _password->text();
  const QString mode = LocalStorage::posMode();
  if (mode == "handpos" || mode == "pos") {
    spawn(_mobileLogin(userName, password), this);
  } else {
    spawn(_kioskLogin(userName, password), this);
  }
}

QCoro::Task<> LoginPage::_mobileLogin(QString userName, QString password) {
  QPointer<LoginPage> self(this);
  const DemoAccount demo = DemoAccount::settings();
  if (userName == demo.userName && password == demo.password) {
    if (!LocalStorage::setIsDemoMode(true)) LocalStorage::logNotStored(LocalStorage::Keys::isDemoMode);
    if (!LocalStorage::setBranch(Branch{.id = demo.branchId, .companyID = demo.companyId, .name = demo.branchName})) LocalStorage::logNotStored(LocalStorage::Keys::branch);
    if (!LocalStorage::setBranchId(demo.branchId)) LocalStorage::logNotStored(LocalStorage::Keys::branchId);
    if (!LocalStorage::setCompanyId(demo.companyId)) LocalStorage::logNotStored(LocalStorage::Keys::companyId);
    CloudService::setSelfOrderLoginData(std::nullopt);
    try {
      co_await DataService::read()->loadDemoData();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "login: the demo store does not load:" << e.what();
      if (self) LoadingWidget::showMessage(QStringLiteral("The demo store could not be loaded."));
      co_return;
    }
    if (self) self->_openStartUp();
    co_return;
  }

  std::optional<Json> reply;
  try {
    reply = co_await CloudService::mobileLogin(userName, password);
  } catch (const std::exception& e) {
    // No answer: the page stays as it is.
    qCWarning(lcUi) << "login: the cloud did not answer:" << e.what();
    co_return;
  }
  if (!self || self->_leaving || !reply) co_return;
  const Json& body = *reply;
  const bool refused = !_isCodeZero(body) || !body.contains("data") || (body["data"].is_boolean() && !body["data"].get<bool>());
  if (refused) {
    const QString message = _text(body, "message");
    if (!message.isEmpty()) LoadingWidget::showMessage(message);
    co_return;
  }
  const Json& data = body["data"];
  if (!data.is_object() || !data.contains("branches") || !data["branches"].is_array() || data["branches"].empty())
    co_return;
  Json branches = Json::array();
  for (const Json& b : data["branches"]) {
    if (!b.is_object()) continue;
    branches.push_back(Json{{"id", b.contains("id") ? b["id"] : Json()},
                            {"name", b.contains("name") ? b["name"] : Json()},
                            {"companyID", b.contains("companyId") ? b["companyId"] : Json()}});
  }
  if (branches.empty()) co_return;
  Json result{{"availableBranches", branches}, {"companyID", branches.front()["companyID"]}};
  // A real account: the terminal leaves demo mode, so it stops taking orders locally.
  if (!LocalStorage::setIsDemoMode(false)) LocalStorage::logNotStored(LocalStorage::Keys::isDemoMode);
  CloudService::setSelfOrderLoginData(std::move(result));
  self->_openStartUp();
}

QCoro::Task<> LoginPage::_kioskLogin(QString userName, QString password) {
  QPointer<LoginPage> self(this);
  bool accepted = false;
  try {
    accepted = co_await CloudService::kioskPreLogin(userName, password);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "login: the cloud did not answer:" << e.what();
    if (self) LoadingWidget::showMessage(kCheckNetwork);
    co_return;
  }
  if (!accepted || !self || self->_leaving) co_return;
  if (!LocalStorage::setIsDemoMode(false)) LocalStorage::logNotStored(LocalStorage::Keys::isDemoMode);
  self->_openStartUp();
}

void LoginPage::_openStartUp() {
  if (_leaving) return;
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  _leaving = true;
  nav->replace(RouteSettings::named("/start-up"));
}
