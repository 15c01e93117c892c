/*
 * Builds the web address of one menu item's back-office page, shows that page in a square dialog
 * and turns its answer into the dialog's result. open() waits for the dialog; the constructor
 * resolves the address and creates the web view, and the first showEvent() queues _initialize(),
 * which loads the page and then listens to it. The close glyph, a start that fails and a usable
 * page message end alike in _finish(), where _closed lets only the first result through.
 */
#include "ui/front_ends/landscape/widgets/popups/menu_item_bo_popup.h"

#include <QEvent>
#include <QJsonObject>
#include <QPainterPath>
#include <QRegion>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "local_storage/local_storage.h"
#include "models/menu/menu_menu_item.h"
#include "platform/embedded_web_view.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "utils/async/spawn.h"
#include "utils/flavor_utils.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {
// One path segment taken from data: percent-encoded; a segment the browser would read as a
// step of the path ("", ".", "..", also when encoded) is refused.
std::optional<QString> _boPopupSegment(const QString& value) {
  if (value.isEmpty() || value == QLatin1String(".") || value == QLatin1String("..")) return std::nullopt;
  // Encoding turns a slash inside an id into %2F, so it cannot open a new path level, and a value
  // such as "%2e%2e" into "%252e%252e", which is no longer a step up. Dots are left bare by the
  // encoding, hence the check before it.
  return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
}  // namespace

int MenuItemBoPopup::side() { return std::clamp(spi(1200), 280, 770); }

std::optional<QUrl> MenuItemBoPopup::pageUrl(const QString& baseUrl, const QString& companyId, const QString& branchId,
                                             qint64 menuId, qint64 menuItemId) {
  QUrl base(baseUrl, QUrl::StrictMode);
  if (!base.isValid() || base.host().isEmpty() || (base.scheme() != "https" && base.scheme() != "http")) return std::nullopt;
  QString path = base.path(QUrl::FullyEncoded);
  while (path.endsWith('/')) path.chop(1);
  path += QLatin1String(kPagePath);
  for (const QString& value : {companyId, branchId, QString::number(menuId), QString::number(menuItemId)}) {
    const std::optional<QString> segment = _boPopupSegment(value);
    if (!segment) return std::nullopt;
    // Company "A 1", branch "b/2", menu 7 and item 42 add "/A%201/b%2F2/7/42".
    path += QLatin1Char('/') + *segment;
  }
  QUrl url = base;
  url.setPath(path, QUrl::StrictMode);
  url.setQuery(QString());
  url.setFragment(QString());
  if (!url.isValid()) return std::nullopt;
  return url;
}

std::optional<QUrl> MenuItemBoPopup::pageUrl(const MenuMenuItem& menuItem) {
  const std::optional<Branch> branch = LocalStorage::branch();
  // Without a stored branch or company an empty string goes on and is refused as a segment, so the
  // result is std::nullopt.
  return pageUrl(FlavorUtils::getBackOfficeBaseUrl(), branch ? branch->companyID.value_or(QString()) : QString(),
                 LocalStorage::branchId(), menuItem.menuId.value_or(0), menuItem.menuItemId.value_or(0));
}

// The two kinds of "nothing" differ: std::nullopt leaves the pop-up open, an invalid QVariant
// closes it without an answer. {"success": "true"} is ignored because the value is a string, while
// {"success": false, "errorMessage": "x"} closes with "x".
std::optional<QVariant> MenuItemBoPopup::answerFor(const QJsonValue& message) {
  if (!message.isObject()) return std::nullopt;
  const QJsonObject object = message.toObject();
  const QJsonValue success = object.value(QLatin1String("success"));
  if (!success.isBool()) return std::nullopt;
  if (success.toBool()) return QVariant(QStringLiteral("success"));
  const QJsonValue failure = object.value(QLatin1String("errorMessage"));
  if (failure.isNull() || failure.isUndefined()) return QVariant();
  return failure.toVariant();
}

MenuItemBoPopup::MenuItemBoPopup(std::shared_ptr<MenuMenuItem> menuItem, QWidget* parent)
    : DialogCard({.key = "MenuItemBoPopup",
                  .titleLook = TitleLook::none,
                  .radius = spi(5),
                  .width = side()},
                 parent),
      _menuItem(std::move(menuItem)),
      _side(side()) {
  setFixedSize(_side, _side);
  if (_menuItem) _url = pageUrl(*_menuItem);
  _controller = EmbeddedWebView::create();

  _content = new QWidget(this);
  _content->setObjectName("MenuItemBoPopupContent");
  _content->installEventFilter(this);
  _stack = new QStackedLayout(_content);
  _stack->setContentsMargins(0, 0, 0, 0);
  auto* spinner = new SpinnerRing(
      _content, [] { return std::max(24, spi(60)); }, [] { return AppTheme::color(ThemeScope::current().primaryColor); },
      [] { return std::max(3, spi(6)); });
  spinner->setObjectName("MenuItemBoPopupLoading");
  _stack->addWidget(spinner);
  body()->addWidget(_content, 1);

  const int glyph = std::max(1, _side / 24);
  // The glyph is a child of the card but outside its layout, so it can float over the content and
  // has to be placed by hand.
  _closeGlyph = new IconButton({.key = "MenuItemBoPopupClose",
                                .glyph = kCloseGlyph,
                                .size = glyph,
                                .ink = KitStyle::Ink::strongText,
                                .onPressed = [this] { _finish(QVariant()); }},
                               this);
  _placeClose();
}

MenuItemBoPopup::~MenuItemBoPopup() {
  // _controller is destroyed after this body, so the connection is cut first and a message sent
  // during its teardown cannot reach _onMessage().
  if (_subscription) disconnect(_subscription);
}

void MenuItemBoPopup::_placeClose() {
  const int glyph = std::max(1, _side / 24);
  // The gap to the top and right edges equals the glyph's size: a side of 770 gives 770 / 24 = 32,
  // so the glyph sits at x = 770 - 32 - 32 = 706, y = 32.
  _closeGlyph->move(width() - glyph - _side / 24, _side / 24);
  _closeGlyph->raise();
}

bool MenuItemBoPopup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _content && event->type() == QEvent::Resize) {
    // The page keeps inside the card's rounded corners.
    QPainterPath corners;
    corners.addRoundedRect(QRectF(_content->rect()), radius(), radius());
    _content->setMask(QRegion(corners.toFillPolygon().toPolygon()));
  }
  return DialogCard::eventFilter(watched, event);
}

void MenuItemBoPopup::resizeEvent(QResizeEvent* event) {
  DialogCard::resizeEvent(event);
  _placeClose();
}

void MenuItemBoPopup::showEvent(QShowEvent* event) {
  DialogCard::showEvent(event);
  _placeClose();
  if (_started) return;
  _started = true;
  // Once the route is on screen: a pop-up without a page closes from there.
  QMetaObject::invokeMethod(this, [this] { spawn(_initialize(), this); }, Qt::QueuedConnection);
}

QCoro::Task<> MenuItemBoPopup::_initialize() {
  QPointer<MenuItemBoPopup> self(this);
  if (!_url) {
    qCWarning(lcUi) << "back office: no page address for this item (company, branch or ids missing)";
    _finish(QVariant());
    co_return;
  }
  if (!_controller) {
    qCWarning(lcUi) << "back office: no embedded web view on this terminal";
    _finish(QVariant());
    co_return;
  }
  const bool ready = co_await _controller->initialize();
  // The pop-up may have been closed or deleted during the wait; self is tested first because
  // _closed is a member.
  if (!self || _closed) co_return;
  if (!ready) {
    _finish(QVariant());
    co_return;
  }
  _controller->loadUrl(*_url);
  _loading = false;
  if (QWidget* view = _controller->widget()) {
    view->setObjectName("MenuItemBoPopupWebView");
    _stack->addWidget(view);
    _stack->setCurrentWidget(view);
  }
  _closeGlyph->raise();
  _subscription = connect(_controller.get(), &EmbeddedWebView::webMessage, this,
                          [this](const QJsonValue& message) { _onMessage(message); });
}

void MenuItemBoPopup::_onMessage(const QJsonValue& message) {
  if (_closed) return;
  const std::optional<QVariant> answer = answerFor(message);
  if (!answer) {
    qCInfo(lcUi) << "back office: a page message without a boolean success ignored";
    return;
  }
  _finish(*answer);
}

void MenuItemBoPopup::_finish(const QVariant& result) {
  if (_closed) return;
  // Set before closeDialog(), so a call that arrives while the dialog is closing returns above.
  _closed = true;
  if (_subscription) disconnect(_subscription);
  _subscription = {};
  closeDialog(this, result);
}

QCoro::Task<QVariant> MenuItemBoPopup::open(QWidget* context, std::shared_ptr<MenuMenuItem> menuItem) {
  Navigator* navigator = Navigator::of(context);
  if (!navigator && dialogNavigatorKey().currentNavigator()) navigator = dialogNavigatorKey().currentNavigator();
  // With no navigator at all the caller gets the same empty answer as after a plain close.
  if (!navigator) co_return QVariant();
  auto* popup = new MenuItemBoPopup(std::move(menuItem), navigator);
  co_return co_await navigator->showDialog(popup, DialogOptions().named("MenuItemBoPopup").dismissible(false));
}

}  // namespace landscape
