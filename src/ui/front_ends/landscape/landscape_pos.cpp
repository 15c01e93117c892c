/*
 * The root of the landscape front end: it publishes the theme, keeps a veil above the pages and
 * handles idle sign-out and reload requests. The veil follows the view held by the Overlay
 * provider, showing itself when there is one and hiding when there is none. An application-wide
 * event filter restarts the idle timer on touches. Sign-out and reload both check for a running
 * card sale first and try again later if there is one. The destructor undoes what the constructor
 * registered outside the widget tree.
 */
#include "ui/front_ends/landscape/landscape_pos.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include "models/store/data/data.h"
#include "providers/order_provider/order_session.h"
#include "providers/order_provider/taking_order.h"
#include "services/staff_service/staff_service.h"
#include "services/theme_service/pos_theme_service.h"
#include "services/theme_service/theme_utils.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/front_ends/landscape/widgets/popups/reload_pos_request_popup.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// The landscape theme: the POS theme while it has one, the built-in theme while it is loading,
// has failed or is not defined. The root publishes it; screens read it from ThemeScope.
AppTheme _posTheme() {
  try {
    return Providers::read<PosThemeService>(PosThemeService::kProviderName)->themeOr(ThemeUtils::getPosTheme());
  } catch (const std::exception&) {
    return ThemeUtils::getPosTheme();
  }
}

}  // namespace

// ---- overlay ----

OverlayWidget::OverlayWidget(QWidget* parent) : QWidget(parent) {
  setObjectName("OverlayWidget");
  hide();
  try {
    // A failed watch is logged and the veil stays usable: _follow() catches a failed read as well
    // and then treats it as no view.
    _watch = Providers::watch(Overlay::kProviderName, this, [this] { _follow(); });
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "overlay: the overlay holder is not defined:" << e.what();
  }
  // A child widget is not told when its parent is resized, so the veil listens to the parent's
  // events.
  if (parent) parent->installEventFilter(this);
  _follow();
}

void OverlayWidget::_follow() {
  QWidget* next = nullptr;
  try {
    next = Providers::read<Overlay>(Overlay::kProviderName)->view();
  } catch (const std::exception&) {
  }
  // The view shown before is hidden, not deleted; when the same view comes again it is left
  // visible.
  if (_view && _view != next) _view->hide();
  _view = next;
  if (_view) {
    // Qt hides a widget when its parent changes, so show() has to come after this.
    _view->setParent(this);
    _view->show();
    show();
    raise();
  } else {
    hide();
  }
  _place();
  update();
}

void OverlayWidget::_place() {
  if (parentWidget()) setGeometry(parentWidget()->rect());
  if (!_view) return;
  // The view gets its preferred size, cut to the veil. On a 1000 by 800 veil a 400 by 200 view
  // lands at 300, 300; one 1200 wide is cut to 1000 and starts at 0.
  const QSize hint = _view->sizeHint().boundedTo(size());
  _view->setGeometry((width() - hint.width()) / 2, (height() - hint.height()) / 2, hint.width(), hint.height());
}

bool OverlayWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) _place();
  // The resize is observed and not consumed, so the parent still handles it.
  return QWidget::eventFilter(watched, event);
}

void OverlayWidget::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), KitStyle::ink(KitStyle::Ink::busyVeil));
}

// An accepted mouse event does not travel on to the parent, which keeps taps on the veil from the
// widgets it lies in.
void OverlayWidget::mousePressEvent(QMouseEvent* event) { event->accept(); }
void OverlayWidget::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }

// ---- root ----

LandscapePOS::LandscapePOS(QWidget* parent)
    : FrontEndRoot(QStringLiteral("pos"), LandscapePosRouter::table(), QStringLiteral("/"), parent) {
  setObjectName("LandscapePOS");
  // The provider is defined here if it does not exist and reading it throws too. This comes before
  // the watch below, which needs a provider to follow.
  if (!Providers::exists(PosThemeService::kProviderName)) {
    try {
      Providers::read<PosThemeService>(PosThemeService::kProviderName);
    } catch (const std::exception&) {
      PosThemeService::defineProvider();
    }
  }
  _applyTheme();
  _themeWatch = Providers::watch(PosThemeService::kProviderName, this, [this] { _applyTheme(); });
  _overlay = new OverlayWidget(this);
  QPointer<LandscapePOS> self(this);
  // The handler is held by the event manager outside this object's lifetime, hence the guarded
  // pointer; the token lets the destructor remove it.
  _reloadToken = UdpEventManager::addReloadDataEventHandler([self] {
    if (self) self->_onReloadRequest();
  });
  qApp->installEventFilter(this);
}

LandscapePOS::~LandscapePOS() {
  // The application object can already be gone when the root is destroyed at shutdown.
  if (qApp) qApp->removeEventFilter(this);
  _autoLogout.cancel();
  _reloadLater.cancel();
  UdpEventManager::removeReloadDataEventHandler(_reloadToken);
}

void LandscapePOS::_applyTheme() { ThemeScope::set(this, _posTheme(), FrontEnd::landscape); }

void LandscapePOS::resizeEvent(QResizeEvent* event) {
  FrontEndRoot::resizeEvent(event);
  if (_overlay) {
    _overlay->setGeometry(rect());
    // Raised again so that pages added since the last time do not cover the veil.
    _overlay->raise();
  }
}

bool LandscapePOS::eventFilter(QObject* watched, QEvent* event) {
  bool counts = false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
      counts = true;
      break;
    case QEvent::MouseMove:
      // A move counts while a button is held, as in a drag; a pointer merely hovering does not
      // keep the staff member signed in.
      counts = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
      break;
    default:
      break;
  }
  if (counts) {
    auto* widget = qobject_cast<QWidget*>(watched);
    // The filter sees events of the whole application. Those for objects that are not widgets, or
    // for widgets outside this root, do not restart the timer.
    if (widget && (widget == this || isAncestorOf(widget))) resetAutoLogoutTimer();
  }
  return FrontEndRoot::eventFilter(watched, event);
}

void LandscapePOS::resetAutoLogoutTimer() {
  // Cancelled before the setting is read, so that a missing or zero value also stops a timer
  // already running. A setting of 60 gives 60000 ms.
  _autoLogout.cancel();
  const std::shared_ptr<const Data> data = DataService::storeData();
  const qint64 seconds = data && data->posOtherSetting ? data->posOtherSetting->autoLogout.value_or(0) : 0;
  if (seconds <= 0) return;
  _autoLogout = Clock::instance().singleShot(seconds * 1000, this, [this] { _onAutoLogout(); });
}

void LandscapePOS::_onAutoLogout() {
  // Nobody touches the screen while a guest works the card terminal: the sign-out, and the
  // release of the order the sale records on, wait for the sale's end.
  if (OrderSession::read()->tenderRunning()) {
    qCInfo(lcUi) << "auto-logout put off: a card sale runs";
    // Starts a full new period, so the sign-out comes at the first expiry that finds no sale
    // running.
    resetAutoLogoutTimer();
    return;
  }
  try {
    // Not waited for. Each step has its own try block, so a failure here does not stop the order's
    // release or the return to the main page.
    spawn(StaffService::read()->setStaff(std::nullopt), nullptr);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "auto-logout: the staff member was not signed out:" << e.what();
  }
  const QString path = LandscapePosRouter::currentPath(navigator());
  // On the main page already, so signing out is all there is to do.
  if (path == "/") return;
  // The order on screen is released before its page goes, as going home does.
  try {
    const std::shared_ptr<OrderSession> session = OrderSession::read();
    spawn(session->leaveShown(Road::autoLogout, true), session.get());
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "auto-logout: the order on screen was not released:" << e.what();
  }
  LandscapePosRouter::replaceAllWithMain(navigator());
}

void LandscapePOS::_onReloadRequest() {
  // The question of reloading waits while a guest works the card terminal: answered in the
  // middle of a card sale it would take the order off the screen the sale records on.
  if (OrderSession::read()->tenderRunning()) {
    qCInfo(lcUi) << "reload request put off: a card sale runs";
    // Requests that arrive during the same sale replace the pending retry, which leaves one
    // question to come instead of several.
    _reloadLater.cancel();
    _reloadLater = Clock::instance().singleShot(kReloadRetryMs, this, [this] { _onReloadRequest(); });
    return;
  }
  Navigator* nav = dialogNavigatorKey().currentNavigator();
  if (!nav || nav->stack().isEmpty()) {
    qCWarning(lcUi) << "reload request: no page is up to show the question; the request is left";
    return;
  }
  // Not dismissible, so the question stays until the popup itself ends it.
  nav->pushDialog(new ReloadPosRequestPopup, DialogOptions{}.dismissible(false).named("ReloadPosRequestPopup"));
}

}  // namespace landscape
