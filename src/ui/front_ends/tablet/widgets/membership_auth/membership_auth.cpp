#include "ui/front_ends/tablet/widgets/membership_auth/membership_auth.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/membership_auth/membership_login_qr_code.h"
#include "ui/front_ends/tablet/widgets/membership_auth/membership_sign_up.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"

namespace tablet {

namespace {

std::shared_ptr<IsTabletQRCodeLogin> _qrSignInFlag() {
  try {
    return AppWideProviders::holder<IsTabletQRCodeLogin>(AppWideProviders::isTabletQRCodeLogin);
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

void startMemberSignIn(QObject* owner, const QString& tag, qint64 delayMs, bool isQRCode, QPointer<GuardedAction> login,
                       QPointer<GuardedAction> qrLogin) {
  if (isQRCode) {
    if (auto flag = _qrSignInFlag()) flag->setIsTabletQRCodeLogin(true);
  }
  Debouncer::debounce(tag, delayMs, owner, [isQRCode, login, qrLogin] {
    if (!login || !qrLogin) return;
    GuardedAction* action = isQRCode ? qrLogin.data() : login.data();
    if (!action->trigger() && isQRCode && !login->isRunning() && !qrLogin->isRunning()) {
      if (auto flag = _qrSignInFlag()) flag->setIsTabletQRCodeLogin(false);
    }
  });
}
namespace {

// A tab of the sign-in frame: its label, underlined by a 3-pixel bar while it is the current one.
QWidget* _selection(QWidget* parent, const QString& value, const QString& label, bool current, std::function<void()> onTap) {
  auto* tab = new QPushButton(parent);
  tab->setObjectName(QStringLiteral("MembershipLoginSelection-") + value);
  KitStyle::flatButton(tab);
  tab->setCursor(Qt::PointingHandCursor);
  auto* column = new QVBoxLayout(tab);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(6));
  auto* text = new QLabel(label, tab);
  text->setAlignment(Qt::AlignCenter);
  text->setFont(KitStyle::font(ThemeScope::current(), spi(22)));
  KitStyle::inkText(text, KitStyle::Ink::primary);
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(text);
  auto* bar = new QWidget(tab);
  bar->setObjectName(current ? QStringLiteral("MembershipLoginSelectionBar") : QString());
  bar->setFixedHeight(3);
  if (current) {
    KitStyle::fill(bar, KitStyle::Ink::primary);
    bar->setAutoFillBackground(true);
  }
  bar->setAttribute(Qt::WA_TransparentForMouseEvents);
  column->addWidget(bar);
  tab->setFixedSize(text->sizeHint().width() + wi(24), hi(50));
  QObject::connect(tab, &QPushButton::clicked, tab, std::move(onTap));
  return tab;
}

QPushButton* _footerLink(QWidget* parent, const QString& key, const QString& text) {
  auto* link = new QPushButton(parent);
  link->setObjectName(key);
  KitStyle::flatButton(link);
  link->setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(link);
  row->setContentsMargins(0, 0, 0, 0);
  auto* words = new QLabel(text, link);
  words->setFont(KitStyle::font(ThemeScope::current(), spi(18)));
  KitStyle::inkText(words, KitStyle::Ink::primary);
  words->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(words);
  link->setFixedSize(words->sizeHint() + QSize(wi(4), hi(8)));
  return link;
}

}  // namespace

MembershipLogin::MembershipLogin(std::function<void()> toSignUp, MemberLogin onLogin, std::function<void()> onSkip,
                                 QWidget* parent)
    : QWidget(parent), _toSignUp(std::move(toSignUp)), _onLogin(std::move(onLogin)), _onSkip(std::move(onSkip)) {
  setObjectName("MembershipLogin");
  _build();
}

void MembershipLogin::selectTab(const QString& tab) {
  if (tab == _tab) return;
  _tab = tab;
  // After the tap: the tab that was tapped is among what is made anew.
  QPointer<MembershipLogin> self(this);
  QMetaObject::invokeMethod(this, [self] { if (self) self->_build(); }, Qt::QueuedConnection);
}

void MembershipLogin::_build() {
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(10));
  auto* tabs = new QHBoxLayout;
  tabs->setSpacing(wi(30));
  tabs->addStretch(1);
  tabs->addWidget(_selection(this, QStringLiteral("QRCode"), say("tabletOrder.vqMembershipPage.QRCode", "QR code"),
                             _tab == QLatin1String("QRCode"), [this] { selectTab(QStringLiteral("QRCode")); }));
  tabs->addWidget(_selection(this, QStringLiteral("mobile"), say("tabletOrder.vqMembershipPage.mobile", "Phone"),
                             _tab == QLatin1String("mobile"), [this] { selectTab(QStringLiteral("mobile")); }));
  tabs->addStretch(1);
  column->addLayout(tabs);
  if (_tab == QLatin1String("QRCode")) column->addWidget(new MembershipLoginQrCode(_onLogin, this), 1);
  else column->addWidget(new MembershipLoginMobile(_onLogin, this), 1);
  auto* footer = new QHBoxLayout;
  auto* signUp = _footerLink(this, QStringLiteral("MembershipLoginFooterRegister"),
                             say("tabletOrder.vqMembershipPage.register", "Not a member yet? Sign up"));
  connect(signUp, &QPushButton::clicked, this, [this] {
    if (_toSignUp) _toSignUp();
  });
  footer->addWidget(signUp);
  footer->addStretch(1);
  if (_onSkip) {
    auto* skip = _footerLink(this, QStringLiteral("MembershipLoginFooterSkip"), say("tabletOrder.vqMembershipPage.skip", "Skip"));
    connect(skip, &QPushButton::clicked, this, [this] { _onSkip(); });
    footer->addWidget(skip);
  }
  column->addLayout(footer);
}

MembershipAuth::MembershipAuth(MemberLogin onLogin, std::function<void()> onSkip, bool isLogin, bool avoidKeyboard,
                               bool showFieldBorder, QWidget* parent)
    : QWidget(parent),
      _onLogin(std::move(onLogin)),
      _onSkip(std::move(onSkip)),
      _isLogin(isLogin),
      _avoidKeyboard(avoidKeyboard),
      _showFieldBorder(showFieldBorder) {
  setObjectName("MembershipAuth");
  _build();
}

void MembershipAuth::setIsLogin(bool isLogin) {
  if (isLogin == _isLogin) return;
  _isLogin = isLogin;
  QPointer<MembershipAuth> self(this);
  QMetaObject::invokeMethod(this, [self] { if (self) self->_build(); }, Qt::QueuedConnection);
}

void MembershipAuth::_build() {
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  if (_isLogin) {
    column->addWidget(new MembershipLogin([this] { setIsLogin(false); }, _onLogin, _onSkip, this));
  } else {
    column->addWidget(new MembershipSignUp([this] { setIsLogin(true); }, _onLogin, _showFieldBorder, _avoidKeyboard, this));
  }
}

}  // namespace tablet
