/*
 * Shows a sign-in session as a QR code and polls for the answer to it. The session lives in an
 * app-wide holder: setQRCode() writes a new one there, the watch on that holder runs
 * _sessionChanged(), which makes token and picture, and _build() lays the widgets out again from
 * the current fields. Polling runs beside this: _open() or onRefresh() starts the timer, _poll()
 * asks, and an expiry or a customer id stops it. Every start and stop renews _generation, so work
 * begun under an earlier poll can tell that it is out of date.
 */
#include "ui/front_ends/tablet/widgets/membership_auth/membership_login_qr_code.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/pos_setting/tablet_order_setting.h"
#include "platform/asset_paths.h"
#include "print_util/builder/qr_image.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/customer_service/customer_service.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "utils/async/spawn.h"
#include "utils/fernet.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

// The key text when no setting names one; the back-end reading the tokens must share it.
const char* const kDefaultKeyText = "brelm-tablet-qr-sign-in-key-for-development01";

std::shared_ptr<QRCodeLoginInfoState> _session() {
  return AppWideProviders::holder<QRCodeLoginInfoState>(AppWideProviders::qRCodeLoginInfoState);
}
std::shared_ptr<IsTabletQRCodeLogin> _finishing() {
  return AppWideProviders::holder<IsTabletQRCodeLogin>(AppWideProviders::isTabletQRCodeLogin);
}

// The code on white with a quiet zone of four modules' worth and the small picture at its middle.
QImage _codePicture(const QString& text, int side) {
  // The code takes 25 of 29 parts of the side and the rest is margin. For a side of 230 the code
  // is 198 wide (5750 / 29, rounded down) and starts 16 pixels in; the middle picture is 50 wide
  // and starts at 90.
  const int inner = side * 25 / 29;
  const QImage code = renderQrImage(text, inner);
  if (code.isNull()) return {};
  QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
  out.fill(KitStyle::ink(KitStyle::Ink::cardFill));
  QPainter p(&out);
  p.drawImage((side - inner) / 2, (side - inner) / 2, code);
  const int mid = side * 50 / 230;
  const QRect centre((side - mid) / 2, (side - mid) / 2, mid, mid);
  const QString file = AssetPaths::path(QStringLiteral("assets/images/vq_tablet_order/qr_code_image.png"));
  QImage picture;
  if (QFile::exists(file)) picture.load(file);
  // The patch reaches two pixels past the picture on each side, so the modules of the code do not
  // touch it. It is painted after the code and before the picture, or it would cover the picture.
  p.fillRect(centre.adjusted(-2, -2, 2, 2), KitStyle::ink(KitStyle::Ink::cardFill));
  if (!picture.isNull()) {
    p.drawImage(centre, picture);
  } else {
    p.drawPixmap(centre, IconProvider::instance().glyph(AppIcons::brelmMark, mid, KitStyle::ink(KitStyle::Ink::primary), 1.0));
  }
  return out;
}

}  // namespace

QString MembershipLoginQrCode::keyText() {
  const QString set = qEnvironmentVariable("POS_QR_LOGIN_KEY");
  return set.isEmpty() ? QString::fromLatin1(kDefaultKeyText) : set;
}

// The first 32 Base64 characters serve as the key bytes themselves and are not decoded again.
// Base64 turns each started group of 3 bytes into 4 characters: 21 bytes of text give 28
// characters and so an empty key, 22 bytes give 32, padding included, and are enough. Changing the
// encoding or the cut changes the key, and the reader of the tokens must then change with it.
QByteArray MembershipLoginQrCode::fernetKey(const QString& text) {
  const QByteArray encoded = text.toUtf8().toBase64(QByteArray::Base64UrlEncoding);
  if (encoded.size() < 32) return {};
  return encoded.left(32);
}

// An empty result means that no code can be made, because the key text is too short or the
// encryption failed; _sessionChanged() then leaves the picture null. The clock counts microseconds
// and a Fernet token carries seconds, hence the division by 1000000.
QString MembershipLoginQrCode::getEncryptLoginInfo(const QRCodeLoginInfo& info, const QString& text) {
  const QByteArray key = fernetKey(text);
  if (key.isEmpty()) return {};
  const QByteArray plain = QByteArray::fromStdString(info.toJson().dump());
  QString problem;
  const QString token = Fernet::encrypt(key, plain, Clock::instance().nowUtc().epochMicros() / 1000000, &problem);
  if (token.isEmpty()) {
    qCWarning(lcUi).noquote() << "tablet: no sign-in code can be made:" << problem;
    return {};
  }
  return QStringLiteral("token_") + token;
}

void MembershipLoginQrCode::installSessionSource() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The source captures no view and looks the holder up at each call, so it stays valid after the
  // view that installed it is gone and gives the session current at that moment.
  CustomerService::setQrLoginSource([]() -> QCoro::Task<std::optional<QRCodeLoginInfo>> {
    const auto holder = _session();
    co_return holder ? holder->state() : std::nullopt;
  });
}

// Calling _sessionChanged() directly draws the first content: a session left by an earlier view
// shows at once, otherwise the ring does. _open() then decides whether that session can still be
// used.
MembershipLoginQrCode::MembershipLoginQrCode(MemberLogin onLogin, QWidget* parent)
    : QWidget(parent), _onLogin(std::move(onLogin)) {
  setObjectName("MembershipLoginQrCode");
  installSessionSource();
  _flagWatch = Providers::watch(AppWideProviders::isTabletQRCodeLogin, this, [this] { _build(); });
  _sessionWatch = Providers::watch(AppWideProviders::qRCodeLoginInfoState, this, [this] { _sessionChanged(); });
  _sessionChanged();
  QPointer<MembershipLoginQrCode> self(this);
  // The view goes in as a parameter because a coroutine keeps its parameters in its own frame,
  // while captures would end with the temporary lambda. The same form is used for the other
  // spawned tasks here.
  spawn([](QPointer<MembershipLoginQrCode> view) -> QCoro::Task<> {
    if (view) co_await view->_open();
  }(self), this);
}

MembershipLoginQrCode::~MembershipLoginQrCode() { _stopTimer(); }

void MembershipLoginQrCode::_sessionChanged() {
  // The token is made when the session changes, not on every paint.
  const auto holder = _session();
  const std::optional<QRCodeLoginInfo> info = holder ? holder->state() : std::nullopt;
  if (!info) {
    _token.clear();
    _tokenSession.clear();
    _image = {};
  } else if (info->sessionId != _tokenSession || _token.isEmpty()) {
    // Reached for a new session id, or for a known one whose token could not be made before, so a
    // failed attempt is tried again at the next change. With an unchanged id and a token at hand,
    // the code on screen stays the same.
    _token = getEncryptLoginInfo(*info);
    _tokenSession = info->sessionId;
    _image = _token.isEmpty() ? QImage() : _codePicture(_token, wi(230));
  }
  _build();
}

void MembershipLoginQrCode::_build() {
  // The old layout has to go first, since a widget that still has one does not accept another.
  // Deleting the direct children is enough, as each takes its own children along.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, hi(30), 0, 0);
  column->setSpacing(hi(12));
  const auto flag = _finishing();
  // While the app-wide flag is set the large ring stands alone, and the code, hint and refresh
  // button are left out. The watch on the flag builds the view again when it changes.
  if (flag && flag->state()) {
    auto* ring = new SpinnerRing(
        this, [] { return wi(60); }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return wi(8); });
    ring->setObjectName("MembershipLoginQrCodeWaiting");
    ring->setFixedSize(wi(146), wi(146));
    column->addStretch(1);
    column->addWidget(ring, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return;
  }
  if (_image.isNull()) {
    auto* ring = new SpinnerRing(
        this, [] { return wi(30); }, [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return wi(5); });
    ring->setObjectName("MembershipLoginQrCodeProgress");
    ring->setFixedSize(wi(230), wi(230));
    column->addWidget(ring, 0, Qt::AlignHCenter);
  } else {
    auto* code = new QLabel(this);
    code->setObjectName("MembershipLoginQrCodeImage");
    code->setPixmap(QPixmap::fromImage(_image));
    code->setFixedSize(wi(230), wi(230));
    column->addWidget(code, 0, Qt::AlignHCenter);
  }
  // The slot keeps its height with or without the refresh button, so the hint below does not jump
  // when the code expires.
  auto* slot = new QWidget(this);
  slot->setFixedHeight(hi(40));
  auto* slotRow = new QVBoxLayout(slot);
  slotRow->setContentsMargins(0, 0, 0, 0);
  if (_expired) {
    slotRow->addWidget(new PrimaryColorButton({.key = QStringLiteral("MembershipLoginQrCodeRefresh"),
                                               .text = say("tabletOrder.vqMembershipPage.refresh", "Refresh"),
                                               .fontSize = spi(16),
                                               .width = wi(90),
                                               .height = hi(38),
                                               .onPressed = [this] { onRefresh(); }},
                                              slot),
                       0, Qt::AlignHCenter);
  }
  column->addWidget(slot);
  auto* hint = new QLabel(say("tabletOrder.vqMembershipPage.QRCodeHint", "Scan the code with your phone to sign in."), this);
  hint->setObjectName("MembershipLoginQrCodeHint");
  hint->setWordWrap(true);
  hint->setAlignment(Qt::AlignCenter);
  hint->setFixedWidth(wi(330));
  hint->setFont(KitStyle::font(ThemeScope::current(), spi(18)));
  // The height is measured for the wrapped text at the label's fixed width, so font and width must
  // be set before this line.
  hint->setMinimumHeight(hint->heightForWidth(wi(330)));
  KitStyle::inkText(hint, KitStyle::Ink::text);
  column->addWidget(hint, 0, Qt::AlignHCenter);
  if (_unreachable) {
    auto* down = new QLabel(say("tabletOrder.error.membershipUnreachable",
                                "Membership cannot be reached right now. You can go on ordering without signing in."),
                            this);
    down->setObjectName("MembershipLoginQrCodeUnreachable");
    down->setWordWrap(true);
    down->setAlignment(Qt::AlignCenter);
    down->setFixedWidth(wi(330));
    down->setFont(KitStyle::font(ThemeScope::current(), spi(16)));
    down->setMinimumHeight(down->heightForWidth(wi(330)));
    KitStyle::inkText(down, KitStyle::Ink::danger);
    column->addWidget(down, 0, Qt::AlignHCenter);
  }
  column->addStretch(1);
}

// Puts a new session for the bound table into the app-wide holder; the picture follows through
// _sessionChanged(). Without a named table it logs a warning and leaves the holder as it was.
QCoro::Task<> MembershipLoginQrCode::setQRCode() {
  const TabletOrderSetting setting =
      AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state();
  if (!setting.userLockedTableSection || !setting.userLockedTableSection->name) {
    qCWarning(lcUi) << "tablet: no table is bound, so no sign-in code can be made";
    co_return;
  }
  const QRCodeLoginInfo info =
      QRCodeLoginInfo::create(LocalStorage::branchId(), *setting.userLockedTableSection->name, Clock::instance().nowUtc());
  co_await _session()->setQRCodeLoginInfo(info);
}

QCoro::Task<> MembershipLoginQrCode::_open() {
  QPointer<MembershipLoginQrCode> self(this);
  const auto holder = _session();
  const std::optional<QRCodeLoginInfo> current = holder ? holder->state() : std::nullopt;
  // A session that has not expired is kept, so a code already shown for this table goes on working
  // when the view is opened again. Only a missing or expired one is replaced.
  if (!current || current->isExpiredAt(Clock::instance().nowUtc())) {
    co_await setQRCode();
    if (!self) co_return;
  } else if (_timer.isActive()) {
    co_return;
  }
  _setTimer();
}

void MembershipLoginQrCode::_setTimer() {
  _stopTimer();
  // Read after _stopTimer(), which has just raised the number. Taken earlier, it would never match
  // and every tick would be ignored.
  const quint64 mine = _generation;
  _timer = Clock::instance().repeating(kPollMs, this, [this, mine] {
    if (mine == _generation) _poll();
  });
}

void MembershipLoginQrCode::_stopTimer() {
  ++_generation;
  _timer.cancel();
}

void MembershipLoginQrCode::_poll() {
  // A hidden view keeps its timer but asks nothing, and goes on with the first tick after it is
  // shown again.
  if (!isVisible() || _asking) return;  // one question at a time
  _asking = true;
  const quint64 mine = _generation;
  QPointer<MembershipLoginQrCode> self(this);
  spawn([](QPointer<MembershipLoginQrCode> view, quint64 generation) -> QCoro::Task<> {
    const QString answer = co_await CustomerService::qrCodeLogin();
    if (!view) co_return;
    // Cleared before the generation is compared: an outdated answer must still free the way, or
    // the poll started since would never ask. Example: a question sent under generation 1 returns
    // after a stop and a new start have made it 3; the answer is dropped, but the next tick may
    // ask.
    view->_asking = false;
    // The poll stopped or started again meanwhile: this answer belongs to no running poll.
    if (generation != view->_generation) co_return;
    // The customer cloud cannot be asked: the guest is told so (and may order without signing
    // in); the poll goes on and the words go once an answer comes again.
    const bool unreachable = answer == CustomerService::kQrUnreachable;
    // Builds only when the state flips, so a long outage does not recreate the widgets at each
    // tick.
    if (unreachable != view->_unreachable) {
      view->_unreachable = unreachable;
      view->_build();
    }
    // An empty answer means that nothing has been decided yet, and the timer simply runs on.
    if (answer.isEmpty() || unreachable) co_return;
    if (answer == QLatin1String("expired")) {
      view->_expired = true;
      view->_stopTimer();
      view->_build();
      co_return;
    }
    view->_stopTimer();
    // The code has done its work: a new one replaces it, so it never signs this member in again
    // (after a Sign out, say) and the next guest scans a code of their own.
    co_await view->setQRCode();
    if (!view) co_return;
    if (view->_onLogin) view->_onLogin(answer, true);
  }(self, mine), this);
}

// The timer starts only once setQRCode() is done, so no tick falls between the expired session and
// the new one. Clearing _expired before _build() is what takes the button away.
void MembershipLoginQrCode::onRefresh() {
  _expired = false;
  _stopTimer();
  _build();
  QPointer<MembershipLoginQrCode> self(this);
  spawn([](QPointer<MembershipLoginQrCode> view) -> QCoro::Task<> {
    co_await view->setQRCode();
    if (view) view->_setTimer();
  }(self), this);
}

}  // namespace tablet
