/*
 * Builds the frame around a landscape page and keeps its overlay panels in step with an app-wide
 * flag and a local one. _rebuild() creates or deletes the more-settings panel, _setNotification()
 * does the same for the notification centre, and both end in _place(), which sets geometry and
 * stacking by hand. Resizes lead to _place() too, while a theme change goes through _restyle() and
 * only repaints.
 */
#include "ui/front_ends/landscape/widgets/pos_main_content.h"

#include <QEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "ui/front_ends/landscape/widgets/app_bar/landscape_pos_app_bar.h"
#include "ui/front_ends/landscape/widgets/more_settings/more_settings_view.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"

namespace landscape {

namespace {

bool _moreSettingsOn() {
  // A flag that cannot be read counts as off.
  try {
    return AppWideProviders::flag(AppWideProviders::toggleMoreSettings)->state();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

PosMainContent::PosMainContent(Options options, QWidget* parent) : QWidget(parent), _options(std::move(options)) {
  setObjectName(_options.key.isEmpty() ? QStringLiteral("PosMainContentFrame") : _options.key);
  setAttribute(Qt::WA_StyledBackground);
  _restyle();
  ScreenWatch::onTheme(this, [this] { _restyle(); });
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(8, 8, 8, 8);
  column->setSpacing(8);
  _appBar = new LandscapePOSAppBar({.showBackButton = _options.showBackButton,
                                    .showCustomerButton = _options.showCustomerButton,
                                    .onNotificationClick = [this] { _setNotification(!_notificationOpen); }},
                                   this);
  column->addWidget(_appBar);
  _content = new QWidget(this);
  _content->setObjectName("PosMainContentArea");
  // The layout sizes the content area separately from the frame's own resize, so its resizes are
  // watched as well.
  _content->installEventFilter(this);
  column->addWidget(_content, 1);
  _hideKeyboard = new WindowsHideKeyboardInvisibleButton(_content);
  // The content area becomes the parent, and so the owner, of the caller's page.
  if (_options.body) _options.body->setParent(_content);
  // The frame shows the app-wide more-settings flag; a rebuild (the flag changing) closes the
  // notification centre. A new scale places the panels again (a resize does that already); a new
  // theme only recolours the frame (above) and leaves an open centre open, its panels restyling
  // themselves.
  ScreenWatch::follow(this,
                      {.holders = {AppWideProviders::toggleMoreSettings}, .language = false, .scale = false, .theme = false},
                      [this] { _rebuild(); });
  _rebuild();
}

void PosMainContent::_rebuild() {
  // A rebuild closes the notification centre.
  _setNotification(false);
  const bool on = _moreSettingsOn();
  if (on && !_more) {
    _more = new MoreSettingsView(_content);
    _more->show();
  } else if (!on && _more) {
    // Deleting clears the QPointer, so _place() skips the panel and turning the flag on again
    // makes a new one.
    delete _more.data();
  }
  // _setNotification() placed the children before the panel changed, so they are placed again.
  _place();
}

void PosMainContent::_restyle() {
  // An ink is looked up again on a theme change, while a fixed backgroundColor stays the same.
  const QColor page = _options.backgroundInk              ? KitStyle::ink(*_options.backgroundInk)
                     : _options.backgroundColor.isValid() ? _options.backgroundColor
                                                          : AppTheme::color(ThemeScope::current().pageBackgroundColor);
  _background = page;
  update();
}

void PosMainContent::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), _background);
}

void PosMainContent::_setNotification(bool open) {
  _notificationOpen = open;
  if (open && !_notification) {
    _notification = new NotificationContainer([this] { _setNotification(false); }, _content);
    _notification->show();
  } else if (!open && _notification) {
    // The call can come from the container's own close callback, so it is hidden now and deleted
    // later, once that code has returned. Clearing the pointer at once lets a new centre open
    // before then.
    _notification->hide();
    _notification->deleteLater();
    _notification = nullptr;
  }
  _place();
}

void PosMainContent::_place() {
  // The padding narrows only the page: an area of 1000 x 600 with 10 on each side leaves 980 x 580
  // for the body, while the panels take the full area. A later raise() goes over the earlier ones,
  // so the order below is the stacking order.
  const QRect area = _content->rect().marginsRemoved(_options.padding);
  if (_hideKeyboard) _hideKeyboard->setGeometry(0, 0, 1, 1);
  if (_options.body) {
    _options.body->setGeometry(area);
    _options.body->raise();
  }
  if (_more) {
    _more->setGeometry(_content->rect());
    _more->raise();
  }
  if (_notification) {
    _notification->setGeometry(_content->rect());
    _notification->raise();
  }
}

void PosMainContent::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _place();
}

bool PosMainContent::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _content && event->type() == QEvent::Resize) _place();
  return QWidget::eventFilter(watched, event);
}

}  // namespace landscape
