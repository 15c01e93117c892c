/*
 * Signs a terminal in with a typed user name and password, then replaces itself with the start-up
 * page. The constructor makes the lasting widgets, build() lays them out at the current scale, and
 * restyle() sets fonts and icons. logIn() checks the fields and picks the mobile or the kiosk road
 * by the stored mode; the mobile road also handles the demo account without asking the cloud. Both
 * roads are coroutines that can outlast the page, so they check it after waiting and finish in
 * _openStartUp().
 */
#include "ui/shared_pages/login_page/login_page.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/store/data/demo_store.h"
#include "services/cloud_service/cloud_service.h"
#include "services/store/data/data_service.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_themed.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "ui/shared_widgets/stacked_button.h"
#include "ui/shared_widgets/starter_background.h"
#include "utils/async/spawn.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {

// A static inside a function exists from its first use on, so the action can be set before any
// login page is made.
LoginPage::QuitAction& _quit() {
  static LoginPage::QuitAction action;
  return action;
}

bool _isCodeZero(const Json& reply) {
  // Lookups on a const Json need the key to be present, so the shape is checked before indexing.
  if (!reply.is_object() || !reply.contains("code")) return false;
  const Json& code = reply["code"];
  // Accepts the number 0 and the string "0"; a reply without a code, or with a code such as "00",
  // does not count as success.
  return (code.is_number() && code.get<double>() == 0) || (code.is_string() && code.get<std::string>() == "0");
}

QString _text(const Json& object, const char* key) {
  if (!object.is_object() || !object.contains(key)) return {};
  const Json& v = object[key];
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  // A whole number is turned into its digits, so 12 gives "12", while a fraction, a boolean or
  // null gives an empty text.
  if (v.is_number_integer()) return QString::number(v.get<qint64>());
  return {};
}

QLineEdit* loginPageField(QWidget* parent, const QString& key, const QString& hint) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(key);
  field->setPlaceholderText(hint);
  field->setAlignment(Qt::AlignCenter);
  return field;
}

// The field's look at the scale and in the theme of the moment; its leading icon is `icon`.
void loginPageFieldLook(QLineEdit* field, QAction* icon, char32_t glyph) {
  const AppTheme theme = ThemeScope::current();
  field->setFixedSize(wi(840), hi(110));
  field->setFont(KitStyle::font(theme, spi(36)));
  // The glyph is drawn for the screen's pixel ratio and must be made again when scale or theme
  // changes, unlike an icon that is set once.
  icon->setIcon(QIcon(IconProvider::instance().glyph(glyph, spi(44), KitStyle::ink(theme, KitStyle::Ink::primary),
                                                     field->devicePixelRatioF())));
  // An outline in no colour that takes the primary colour with the focus, so nothing moves.
  KitStyle::textField(field, {.text = KitStyle::Ink::text,
                              .borderWidth = 2,
                              .clearBorder = true,
                              .focusBorder = KitStyle::Ink::primary,
                              .radius = ri(16),
                              .rules = QString("padding: 0 %1px;").arg(wi(20))});
}

QLabel* loginPageError(QWidget* parent, const QString& key) {
  auto* label = new QLabel(parent);
  label->setObjectName(key);
  KitStyle::inkText(label, StarterBackground::kErrorInk);
  // Hidden until _validate() finds the field empty.
  label->hide();
  return label;
}

}  // namespace

// The close button looks the action up when pressed, so a change also reaches a page already open.
// An empty action brings back the plain application exit.
void LoginPage::setQuitAction(QuitAction action) { _quit() = std::move(action); }

LoginPage::LoginPage(QWidget* parent) : PageBase(parent) {
  setObjectName("LoginPage");
  CloudService::setDeviceName(QStringLiteral("Windows"));

  // The widgets that hold what is typed stay for the page's life; build() lays them out at the
  // scale of the moment, restyle() colours them from the theme.
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* background = new StarterBackground(this);
  outer->addWidget(background);
  auto* inner = new QVBoxLayout(background);
  inner->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new QScrollArea(background);
  scroll->setObjectName("LoginPageScroll");
  scroll->setWidgetResizable(true);
  KitStyle::clearScroll(scroll);
  inner->addWidget(scroll);
  _content = new QWidget;
  _content->setObjectName("LoginPageContent");
  // The scroll area takes ownership of the content, which is why it was made without a parent.
  scroll->setWidget(_content);

  _hideKeyboard = new WindowsHideKeyboardInvisibleButton(_content);
  _title = new QLabel("BrelmPOS", _content);
  _title->setObjectName("LoginPageTitle");
  _title->setAlignment(Qt::AlignCenter);
  KitStyle::inkText(_title, StarterBackground::kInk);
  _subtitle = new QLabel("Please log in with your BrelmPOS account", _content);
  _subtitle->setObjectName("LoginPageSubtitle");
  _subtitle->setAlignment(Qt::AlignCenter);
  KitStyle::inkText(_subtitle, StarterBackground::kInk);
  _user = loginPageField(_content, "LoginPageUserName", "Username / Email");
  // The icon is empty for now; loginPageFieldLook() draws it at the right size and colour on each
  // restyle.
  _userIcon = _user->addAction(QIcon(), QLineEdit::LeadingPosition);
  _userError = loginPageError(_content, "LoginPageUserNameError");
  _password = loginPageField(_content, "LoginPagePassword", "Password");
  _password->setEchoMode(QLineEdit::Password);
  _passwordIcon = _password->addAction(QIcon(), QLineEdit::LeadingPosition);
  _passwordError = loginPageError(_content, "LoginPagePasswordError");
  // Enter in the password field takes the same road as the button, including the check for empty
  // fields.
  connect(_password, &QLineEdit::returnPressed, this, [this] { logIn(); });

  _footer = new QWidget(_content);
  _footer->setObjectName("LoginPageFooter");
  // build() casts the footer's layout back to QHBoxLayout, so the type chosen here has to stay the
  // same there.
  auto* footerRow = new QHBoxLayout(_footer);
  footerRow->setContentsMargins(0, 0, 0, 0);
  _powered = new QLabel("Powered By BrelmPOS", _footer);
  _powered->setObjectName("LoginPagePoweredBy");
  KitStyle::inkText(_powered, StarterBackground::kInk);
  _version = new QLabel("V " + QCoreApplication::applicationVersion(), _content);
  _version->setObjectName("LoginPageVersion");
  _version->setAlignment(Qt::AlignCenter);
  QColor faint = StarterBackground::kInk;
  faint.setAlpha(200);
  KitStyle::inkText(_version, faint);

  // A child of the page and not of the scrolled content, so it stays in its corner while the
  // content scrolls. No layout holds it; resizeEvent() places it.
  _close = new BrelmIconTextButton({.key = "LoginPageClose",
                                    .icon = AppIcons::brelmClose,
                                    .onPressed =
                                        [] {
                                          if (_quit()) _quit()(0);
                                          else QCoreApplication::exit(0);
                                        },
                                    .iconColor = StarterBackground::kInk,
                                    .iconFontSize = 40,
                                    .foregroundColor = StarterBackground::kInk,
                                    .hoverColor = Qt::transparent,
                                    .width = 64,
                                    .height = 64,
                                    .borderWidth = 0},
                                   this);
  _close->raise();
  // Its texts are the system's own, in no language of the translations.
  shows({}, {.language = false});
}

void LoginPage::build() {
  // The content is laid out again at the scale of the moment; the fields keep what they hold.
  delete _content->layout();
  // The button and the logo get their sizes when they are made, so a new scale needs new ones.
  // They hold nothing the user typed.
  delete _logIn;
  delete _logo;
  const ResponsiveUtils::Padding pad = ResponsiveUtils::getLoginPagePaddingByFlavor();
  // A widget accepts a new layout only when it has none, so the old one was deleted first.
  // Deleting a layout leaves its widgets alive, which is how the fields keep their text.
  auto* column = new QVBoxLayout(_content);
  column->setContentsMargins(int(pad.left), hi(160), int(pad.right), hi(40));
  column->setSpacing(0);
  column->setAlignment(Qt::AlignHCenter);
  column->addWidget(_hideKeyboard, 0, Qt::AlignLeft);
  column->addWidget(_title, 0, Qt::AlignHCenter);
  column->addSpacing(hi(20));
  column->addWidget(_subtitle, 0, Qt::AlignHCenter);
  column->addSpacing(hi(90));
  column->addWidget(_user, 0, Qt::AlignHCenter);
  column->addWidget(_userError, 0, Qt::AlignHCenter);
  column->addSpacing(hi(40));
  column->addWidget(_password, 0, Qt::AlignHCenter);
  column->addWidget(_passwordError, 0, Qt::AlignHCenter);
  column->addSpacing(hi(70));
  _logIn = new Button({.key = "LoginPageLogIn",
                       .height = hi(110),
                       .width = wi(840),
                       .onPressed = [this] { logIn(); },
                       .radius = ri(55),
                       .text = "Log In",
                       .fontSize = spi(40),
                       .fontWeight = QFont::Medium,
                       .textInk = KitStyle::Ink::onPrimary},
                      _content);
  column->addWidget(_logIn, 0, Qt::AlignHCenter);
  column->addSpacing(int(ResponsiveUtils::getLoginPageGapByFlavor()));
  column->addStretch();
  // The footer keeps its layout and only the items are taken out, so stretches do not pile up with
  // each build. Deleting an item does not delete the label it stood for.
  auto* footerRow = static_cast<QHBoxLayout*>(_footer->layout());
  while (QLayoutItem* item = footerRow->takeAt(0)) delete item;
  footerRow->setSpacing(wi(16));
  footerRow->addStretch();
  _logo = new IconLabel(AppIcons::brelmMark, spi(44), StarterBackground::kInk, _footer);
  _logo->setObjectName("LoginPageLogo");
  footerRow->addWidget(_logo);
  footerRow->addWidget(_powered);
  footerRow->addStretch();
  column->addWidget(_footer);
  column->addSpacing(hi(10));
  column->addWidget(_version, 0, Qt::AlignHCenter);
  // The errors get the same width as the fields, so their text starts at the field's left edge and
  // not in the middle of the column.
  for (QLabel* error : {_userError, _passwordError}) error->setFixedWidth(wi(840));
  // Fonts, field sizes and icons depend on the scale as well as the theme, so a new layout needs
  // them set again.
  restyle();
}

void LoginPage::restyle() {
  const AppTheme theme = ThemeScope::current();
  _title->setFont(KitStyle::boldFont(theme, spi(110)));
  _subtitle->setFont(KitStyle::font(theme, spi(40)));
  loginPageFieldLook(_user, _userIcon, AppIcons::email);
  loginPageFieldLook(_password, _passwordIcon, AppIcons::key);
  for (QLabel* error : {_userError, _passwordError}) error->setFont(KitStyle::font(theme, spi(26)));
  _powered->setFont(KitStyle::font(theme, spi(30), QFont::Medium));
  _version->setFont(KitStyle::font(theme, spi(26)));
}

void LoginPage::resizeEvent(QResizeEvent* event) {
  PageBase::resizeEvent(event);
  // Keeps a margin of 16 pixels from the top and right edges: with a page 1920 wide and a button
  // 64 wide, x is 1920 - 64 - 16 = 1840.
  _close->move(width() - _close->width() - 16, 16);
  // The background fills the whole page, so the button has to stay above it to be seen and
  // pressed.
  _close->raise();
}

bool LoginPage::_validate() {
  const bool userOk = !_user->text().isEmpty();
  const bool passwordOk = !_password->text().isEmpty();
  // Both fields are judged before the method returns, so two empty fields show both messages at
  // once. A field that is now filled has its earlier message cleared and hidden.
  _userError->setText(userOk ? QString() : kUserNameEmpty);
  _userError->setVisible(!userOk);
  _passwordError->setText(passwordOk ? QString() : kPasswordEmpty);
  _passwordError->setVisible(!passwordOk);
  return userOk && passwordOk;
}

void LoginPage::logIn() {
  if (!_validate()) return;
  // The focus is looked up in the whole window, since it may be on either field or on another
  // widget.
  if (QWidget* focused = window()->focusWidget()) focused->clearFocus();
  const QString userName = _user->text();
  const QString password = _password->text();
  const QString mode = LocalStorage::posMode();
  // Only these two modes ask for a list of branches; every other value, an empty one included,
  // takes the kiosk road.
  if (mode == "handpos" || mode == "pos") {
    spawn(_mobileLogin(userName, password), this);
  } else {
    spawn(_kioskLogin(userName, password), this);
  }
}

QCoro::Task<> LoginPage::_mobileLogin(QString userName, QString password) {
  // The page can be closed during a wait, so the code after one goes through this pointer and not
  // through `this`.
  QPointer<LoginPage> self(this);
  const DemoAccount demo = DemoAccount::settings();
  // Compared before the cloud is asked, so the demo account signs in without sending its name or
  // password.
  if (userName == demo.userName && password == demo.password) {
    // Each value is stored on its own: a failed write is logged and the sign-in carries on with
    // the next.
    if (!LocalStorage::setIsDemoMode(true)) LocalStorage::logNotStored(LocalStorage::Keys::isDemoMode);
    if (!LocalStorage::setBranch(Branch{.id = demo.branchId, .companyID = demo.companyId, .name = demo.branchName})) LocalStorage::logNotStored(LocalStorage::Keys::branch);
    if (!LocalStorage::setBranchId(demo.branchId)) LocalStorage::logNotStored(LocalStorage::Keys::branchId);
    if (!LocalStorage::setCompanyId(demo.companyId)) LocalStorage::logNotStored(LocalStorage::Keys::companyId);
    // Drops the branch list an earlier sign-in may have left, as the demo branch is already
    // chosen.
    CloudService::setSelfOrderLoginData(std::nullopt);
    try {
      // The start-up page opens only after the demo data is loaded; if loading throws, the login
      // page stays and a message is shown.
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
  // A busy sign while the cloud is asked; taps still reach the page.
  LoadingWidget::showLoading();
  try {
    reply = co_await CloudService::mobileLogin(userName, password);
  } catch (const std::exception& e) {
    // No answer: the page stays as it is and says why.
    qCWarning(lcUi) << "login: the cloud did not answer:" << e.what();
    LoadingWidget::dismiss();
    if (self) LoadingWidget::showMessage(kCheckNetwork);
    co_return;
  }
  // Dismissed before the page is checked, so the busy sign goes away even when the page has closed
  // meanwhile.
  LoadingWidget::dismiss();
  // Taps still work during the wait, so a second login may have been started; if that one is
  // already leaving, this answer is ignored.
  if (!self || self->_leaving || !reply) co_return;
  const Json& body = *reply;
  // _isCodeZero() is tested first because it also proves the body is an object. A reply such as
  // {"code": 0, "data": false} still counts as refused.
  const bool refused = !_isCodeZero(body) || !body.contains("data") || (body["data"].is_boolean() && !body["data"].get<bool>());
  if (refused) {
    const QString message = _text(body, "message");
    if (!message.isEmpty()) LoadingWidget::showMessage(message);
    co_return;
  }
  const Json& data = body["data"];
  // `data` can be something other than an object, so its shape is checked step by step; nothing is
  // stored unless there is a non-empty array of branches.
  if (!data.is_object() || !data.contains("branches") || !data["branches"].is_array() || data["branches"].empty())
    co_return;
  Json branches = Json::array();
  for (const Json& b : data["branches"]) {
    if (!b.is_object()) continue;
    // The entry is rebuilt with the key names used from here on: the reply's "companyId" becomes
    // "companyID", and a missing value is stored as null.
    branches.push_back(Json{{"id", b.contains("id") ? b["id"] : Json()},
                            {"name", b.contains("name") ? b["name"] : Json()},
                            {"companyID", b.contains("companyId") ? b["companyId"] : Json()}});
  }
  // Entries that are not objects were skipped, so the new list can be empty although the reply's
  // was not, and front() below needs at least one.
  if (branches.empty()) co_return;
  // The company is that of the first branch: if the branches carry companyId 3 and 5 in that
  // order, the result's companyID is 3.
  Json result{{"availableBranches", branches}, {"companyID", branches.front()["companyID"]}};
  // A real account: the terminal leaves demo mode, so it stops taking orders locally.
  if (!LocalStorage::setIsDemoMode(false)) LocalStorage::logNotStored(LocalStorage::Keys::isDemoMode);
  // Set before the page is replaced, so the branches are in place by the time the start-up route
  // opens.
  CloudService::setSelfOrderLoginData(std::move(result));
  self->_openStartUp();
}

QCoro::Task<> LoginPage::_kioskLogin(QString userName, QString password) {
  QPointer<LoginPage> self(this);
  bool accepted = false;
  try {
    // This road gets a plain yes or no, so unlike the mobile one it has no branches to store.
    accepted = co_await CloudService::kioskPreLogin(userName, password);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "login: the cloud did not answer:" << e.what();
    if (self) LoadingWidget::showMessage(kCheckNetwork);
    co_return;
  }
  // The demo flag is cleared only after an accepted login, so a refused one leaves the terminal's
  // mode as it was.
  if (!accepted || !self || self->_leaving) co_return;
  if (!LocalStorage::setIsDemoMode(false)) LocalStorage::logNotStored(LocalStorage::Keys::isDemoMode);
  self->_openStartUp();
}

void LoginPage::_openStartUp() {
  // Two logins may finish one after the other; the flag lets only the first replace the page.
  if (_leaving) return;
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  // Set only once a navigator is found, so an attempt without one does not block the next login.
  _leaving = true;
  nav->replace(RouteSettings::named("/start-up"));
}
