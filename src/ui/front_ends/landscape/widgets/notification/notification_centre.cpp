/*
 * Draws the bell badge with its unread count and runs the side panel that lists, filters, marks
 * and opens notifications. Badge and panel each register a handler with UdpEventManager when
 * built, fetch again when it fires, and remove it when destroyed. In the panel a fetched list
 * lands in _all, _applyFilter copies the matching entries to _visible, and _buildList turns those
 * into rows, so a change of the filter needs no new request. Requests are coroutines that can
 * outlast the widget, so code after a co_await tests a QPointer before it uses the panel again.
 */
#include "ui/front_ends/landscape/widgets/notification/notification_centre.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "extensions/date_time_extension.h"
#include "models/staff/staff_permission.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/notification/notification_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// A failed request is logged and answered with an empty list, so callers need no error path. To
// them a failure looks the same as having no notifications: the badge goes to 0 and the panel
// shows no rows.
QCoro::Task<QList<PosNotification::Ptr>> _fetchNotifications(bool read) {
  try {
    co_return co_await NotificationService::getNotifications(read);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "notifications: the list could not be fetched:" << e.what();
    co_return QList<PosNotification::Ptr>{};
  }
}

using Ink = KitStyle::Ink;

// The parent is also the context of the connection, so the press handler is disconnected when the
// parent goes.
QPushButton* _notificationGlyphButton(QWidget* parent, const QString& key, char32_t glyph, Ink tint,
                                      std::function<void()> press) {
  auto* button = new QPushButton(parent);
  button->setObjectName(key);
  button->setFlat(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFixedSize(32, 32);
  // The tint is handed over as a function of the theme instead of a finished colour, so it can be
  // worked out again for another theme.
  KitStyle::themedGlyph(button, glyph, 24, [tint](const AppTheme& theme) { return KitStyle::ink(theme, tint); });
  KitStyle::flatButton(button);
  QObject::connect(button, &QPushButton::clicked, parent, std::move(press));
  return button;
}

// A text button of the header: its text and outline in one colour of the theme on a fill of another.
QPushButton* _notificationTextButton(QWidget* parent, const QString& key, const QString& text, Ink ink, Ink fill,
                                     std::function<void()> press) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setFocusPolicy(Qt::NoFocus);
  button->setFont(KitStyle::font(ThemeScope::current(), 18));
  KitStyle::frame(button,
                  {.fill = fill, .border = ink, .radius = 6, .text = ink, .rules = QStringLiteral("padding: 2px 10px;")});
  QObject::connect(button, &QPushButton::clicked, parent, std::move(press));
  return button;
}

}  // namespace

// ---- the count ----

NotificationCount& NotificationCount::instance() {
  // Created on first use and never deleted, so it outlives the badges connected to it and takes no
  // part in static destruction at exit.
  static NotificationCount* count = new NotificationCount;
  return *count;
}

// Setting the number already held emits nothing, so an event that leaves the count at 3 causes no
// repaint. The member is written before the signal because the badges read count() again when they
// paint.
void NotificationCount::setCount(int count) {
  if (count == _count) return;
  _count = count;
  emit changed(count);
}

// Going through setCount means that badges still alive repaint if the number was not 0 already.
void NotificationCount::resetForTesting() {
  instance().countLoaded = false;
  instance().setCount(0);
}

// ---- the badge ----

NotificationIconBadge::NotificationIconBadge(std::function<void()> onPressed, QWidget* parent)
    : AppBarTopRightButton("notification", std::move(onPressed), "assets/icons/pos_app_bar/notification-icon.svg",
                           parent) {
  setObjectName("NotificationIconBadge");
  // The badge keeps no copy of the number: the signal only schedules a repaint, and paintEvent
  // reads the shared count.
  connect(&NotificationCount::instance(), &NotificationCount::changed, this, [this] { update(); });
  // The flag is set before the request starts, not when it ends, so a second badge built while the
  // first request is still running does not send another. It stays set after a failed fetch; the
  // next notification event then brings the number.
  if (!NotificationCount::instance().countLoaded) {
    NotificationCount::instance().countLoaded = true;
    spawn(updateNotificationCount(), nullptr);
  }
  // The handler captures nothing, since the update is static and writes to the shared count. The
  // token is what the destructor needs to remove this registration.
  _token = UdpEventManager::AddNotificationUpdateEventHandler([] { spawn(updateNotificationCount(), nullptr); });
}

// Without the removal, a badge that is gone would still cause one more fetch on each event.
NotificationIconBadge::~NotificationIconBadge() { UdpEventManager::RemoveNotificationUpdateEventHandler(_token); }

// Touches only the shared count and no badge, which is why it may be spawned without an owner and
// finish after the badge that started it has been destroyed.
QCoro::Task<> NotificationIconBadge::updateNotificationCount() {
  const QList<PosNotification::Ptr> unread = co_await _fetchNotifications(false);
  NotificationCount::instance().setCount(int(unread.size()));
}

// The button paints itself first so that the circle lies over its icon.
void NotificationIconBadge::paintEvent(QPaintEvent* event) {
  AppBarTopRightButton::paintEvent(event);
  const int count = NotificationCount::instance().count();
  if (count < 1) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The circle is 14 wide, with its right edge 8 from the right of the button. On a button 50
  // wide, x is 50 - 8 - 14 = 28, so it spans 28 to 42 across and 4 to 18 down.
  const QRectF circle(width() - 8 - 14, 4, 14, 14);
  p.setPen(Qt::NoPen);
  p.setBrush(KitStyle::ink(Ink::badge));
  p.drawEllipse(circle);
  p.setPen(KitStyle::ink(Ink::onDanger));
  p.setFont(KitStyle::font(ThemeScope::current(), 10));
  p.drawText(circle, Qt::AlignCenter, QString::number(count));
}

// ---- a filter ----

NotificationFilter::NotificationFilter(QString label, bool value, std::function<void(std::optional<bool>)> onChanged,
                                       QWidget* parent)
    : QCheckBox(label, parent) {
  setObjectName("NotificationFilter_" + label);
  // The state is set before the signal is connected, so building the box does not report a change.
  setChecked(value);
  setFont(KitStyle::font(ThemeScope::current(), 16));
  connect(this, &QCheckBox::toggled, this, [onChanged](bool state) {
    if (onChanged) onChanged(state);
  });
}

// ---- a row ----

NotificationItem::NotificationItem(PosNotification::Ptr notification, bool isRead,
                                   std::function<void(PosNotification::Ptr)> onClicked, QWidget* parent)
    : QPushButton(parent), _notification(std::move(notification)), _isRead(isRead) {
  // The notification must not be null, as its fields are read right here; _applyFilter drops null
  // entries before rows are built. The member is used because the parameter has been moved from.
  setObjectName("NotificationItem_" + _notification->id);
  setFocusPolicy(Qt::NoFocus);
  const AppTheme theme = ThemeScope::current();
  KitStyle::frame(this, {.fill = Ink::primaryLight, .border = Ink::primary, .radius = 1, .borderEdges = Qt::BottomEdge});
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(8, 16, 8, 16);
  row->setSpacing(10);
  auto* dot = new QLabel(this);
  dot->setObjectName("NotificationItemDot");
  // A read row still gets the glyph, only transparent, and the label keeps its fixed size, so
  // titles line up in read and unread rows. The colour is looked up on each run, which lets the
  // same function serve as the theme callback.
  const auto paintDot = [dot, read = _isRead] {
    dot->setPixmap(IconProvider::instance().glyph(62251, 10, read ? QColor(Qt::transparent) : KitStyle::ink(Ink::primary),
                                                  dot->devicePixelRatioF()));
  };
  paintDot();
  ScreenWatch::onTheme(dot, paintDot);
  dot->setFixedSize(12, 12);
  row->addWidget(dot, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  auto* title = new QLabel(_notification->title, this);
  title->setObjectName("NotificationItemTitle");
  title->setFont(KitStyle::font(theme, 18, QFont::DemiBold));
  KitStyle::inkText(title, Ink::strongText);
  auto* description = new QLabel(_notification->description, this);
  description->setObjectName("NotificationItemDescription");
  description->setWordWrap(true);
  description->setFont(KitStyle::font(theme, 14));
  KitStyle::inkText(description, Ink::strongText);
  texts->addWidget(title);
  texts->addWidget(description);
  row->addLayout(texts, 1);
  auto* time = new QLabel(DateTimeExtension::format(_notification->time.toLocal(), "h:mm a"), this);
  time->setObjectName("NotificationItemTime");
  time->setFont(KitStyle::font(theme, 18, QFont::DemiBold));
  KitStyle::inkText(time, Ink::strongText);
  row->addWidget(time, 0, Qt::AlignVCenter);
  // The labels let the mouse through, so a press on the text or the dot reaches the row button
  // under them.
  for (QLabel* l : {dot, title, description, time}) l->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  // A QPushButton takes its size hint from its own text and icon and ignores a layout placed
  // inside it. Without this minimum the row could be squeezed below the height of its labels.
  setMinimumHeight(row->sizeHint().height());
  connect(this, &QPushButton::clicked, this, [this, onClicked] {
    // A read row does nothing.
    if (!_isRead && onClicked) onClicked(_notification);
  });
}

// ---- the panel ----

bool NotificationContainer::checkFilter(const std::array<bool, 3>& flags, const QString& type) {
  // Three equal flags mean no filtering, so nothing ticked shows the same rows as everything
  // ticked. With {true, false, false}, "ONLINE_ORDER" passes while "QR_ORDER" and "CUSTOM" do not.
  if (flags[0] == flags[1] && flags[1] == flags[2]) return true;
  for (int i = 0; i < 3; ++i)
    if (type == kFilterTypes[i]) return flags[i];
  // A type outside kFilterTypes has no tick of its own and passes under each combination, so it
  // cannot be filtered away.
  return true;
}

NotificationContainer::NotificationContainer(std::function<void()> onClose, QWidget* parent)
    : QFrame(parent), _onClose(std::move(onClose)) {
  setObjectName("NotificationContainer");
  _beside = new QPushButton(this);
  _beside->setObjectName("NotificationContainerBeside");
  _beside->setFlat(true);
  _beside->setFocusPolicy(Qt::NoFocus);
  KitStyle::flatButton(_beside);
  connect(_beside, &QPushButton::clicked, this, [this] {
    if (_onClose) _onClose();
  });
  _panel = new QWidget(this);
  _panel->setObjectName("NotificationPanel");
  KitStyle::frame(_panel, {.fill = Ink::cardFill, .border = Ink::primary, .borderEdges = Qt::LeftEdge});
  auto* column = new QVBoxLayout(_panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  _header = new QWidget(_panel);
  _header->setObjectName("NotificationHeader");
  KitStyle::frame(_header, {.fill = Ink::primary});
  _header->setFixedHeight(50);
  column->addWidget(_header);
  auto* scroll = new QScrollArea(_panel);
  scroll->setObjectName("NotificationList");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  _rows = new QWidget(scroll);
  _rows->setObjectName("NotificationRows");
  KitStyle::frame(_rows, {.fill = Ink::cardFill});
  _rowsLayout = new QVBoxLayout(_rows);
  _rowsLayout->setContentsMargins(0, 0, 0, 0);
  _rowsLayout->setSpacing(0);
  // The stretch stays the last item of the layout and pushes the rows to the top. _buildList
  // counts on it being there.
  _rowsLayout->addStretch(1);
  scroll->setWidget(_rows);
  column->addWidget(scroll, 1);
  _buildHeader();
  _buildFilters();
  // The handler holds a bare this, so its registration must not outlive the panel.
  _token = UdpEventManager::AddNotificationUpdateEventHandler([this] { spawn(loadNotifications(), this); });
  spawn(loadNotifications(), this);
}

// An event that arrived after destruction would otherwise call into a panel that no longer exists.
NotificationContainer::~NotificationContainer() { UdpEventManager::RemoveNotificationUpdateEventHandler(_token); }

// Read means flagged so in the fetched data or marked here since the last load. A null entry
// counts as unread.
bool NotificationContainer::isMarkedRead(const PosNotification::Ptr& n) const {
  return n && (n->isRead || _readIds.contains(n->id));
}

QCoro::Task<> NotificationContainer::loadNotifications() {
  QPointer<NotificationContainer> self(this);
  // Each load takes the next number and compares it after the wait. If load 1 is still running
  // when an event starts load 2, the counter stands at 2 and the answer of load 1 is dropped,
  // whichever arrives first. Switching history mode during a request is covered the same way,
  // because the switch starts a load of its own.
  const quint64 generation = ++_loadGeneration;
  const bool history = _history;
  QList<PosNotification::Ptr> fetched = co_await _fetchNotifications(history);
  // Only the newest load shows; an older answer would bring back what a newer one replaced.
  if (!self || generation != _loadGeneration) co_return;
  _all = std::move(fetched);
  // The new list brings its own read flags, so the marks kept locally since the previous load are
  // dropped.
  _readIds.clear();
  _applyFilter();
}

// Works on the list already fetched and keeps its order. Null entries are left out here, so later
// code may dereference what it finds in _visible.
void NotificationContainer::_applyFilter() {
  QList<PosNotification::Ptr> visible;
  for (const PosNotification::Ptr& n : _all)
    if (n && checkFilter(_flags, n->notificationType)) visible.append(n);
  _visible = std::move(visible);
  _buildList();
}

// Stops at one remaining item, the closing stretch. takeAt hands over the layout item but not the
// widget, so the two are released separately. The row is hidden at once and deleted later, which
// lets a row that is still handling an event finish first.
void NotificationContainer::_buildList() {
  while (_rowsLayout->count() > 1) {
    QLayoutItem* item = _rowsLayout->takeAt(0);
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // Counting up from 0 keeps the rows in list order and ahead of the stretch: three rows take
  // places 0 to 2 and the stretch moves to 3.
  int at = 0;
  for (const PosNotification::Ptr& n : _visible)
    _rowsLayout->insertWidget(at++, new NotificationItem(n, isMarkedRead(n),
                                                         [this](PosNotification::Ptr p) { _notificationClicked(p); },
                                                         _rows));
}

void NotificationContainer::_buildHeader() {
  // Only direct children are collected, because deleting them deletes their own children as well.
  // The old layout has to go too, since a QWidget does not take a new layout while it still has
  // one.
  qDeleteAll(_header->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
  delete _header->layout();
  const AppTheme theme = ThemeScope::current();
  auto* row = new QHBoxLayout(_header);
  row->setContentsMargins(10, 0, 10, 0);
  row->addWidget(_notificationGlyphButton(_header, "NotificationClose", kCloseGlyph, Ink::onPrimary, [this] {
    if (_onClose) _onClose();
  }));
  row->addStretch(1);
  if (!_markReadMode) {
    auto* title = new QLabel(i18n("notifications.notifications"), _header);
    title->setObjectName("NotificationTitle");
    title->setFont(KitStyle::font(theme, 18, QFont::DemiBold));
    KitStyle::inkText(title, Ink::onPrimary);
    row->addWidget(title);
    row->addStretch(1);
    row->addWidget(_notificationGlyphButton(_header, "NotificationMarkReadMode", kMarkReadGlyph, Ink::onPrimary, [this] {
      _markReadMode = true;
      _buildHeader();
    }));
    row->addWidget(_notificationGlyphButton(_header, "NotificationHistory", kHistoryGlyph,
                                            _history ? Ink::primaryDark : Ink::onPrimary,
                                            [this] { spawn(_toggleHistory(), this); }));
    row->addWidget(_notificationGlyphButton(_header, "NotificationFilters", kFiltersGlyph, Ink::onPrimary, [this] { _toggleFilters(); }));
  } else {
    row->addWidget(_notificationTextButton(_header, "NotificationCancel", "Cancel", Ink::primaryDark, Ink::onPrimary, [this] {
      _markReadMode = false;
      _buildHeader();
    }));
    row->addWidget(_notificationTextButton(_header, "NotificationMarkVisibleRead", "Mark Visible As Read", Ink::onPrimary,
                                           Ink::primaryDark, [this] {
                                             // The requests are not waited for: the header returns
                                             // to its normal buttons while the rows are still
                                             // being marked.
                                             spawn(_markAllNotificationRead(), this);
                                             _markReadMode = false;
                                             _buildHeader();
                                           }));
  }
}

// Always starts from nothing. While the pop-up is closed the pointer stays null, which is how
// _place knows that there is no layer to position.
void NotificationContainer::_buildFilters() {
  delete _filterLayer;
  _filterLayer = nullptr;
  if (!_filtersOpen) return;
  _filterLayer = new QWidget(_panel);
  _filterLayer->setObjectName("NotificationFilterLayer");
  auto* away = new QPushButton(_filterLayer);
  away->setObjectName("NotificationFilterAway");
  away->setFlat(true);
  KitStyle::flatButton(away);
  // This button fills the layer behind the box, so a press on the list area outside the box closes
  // the pop-up instead of reaching a row.
  connect(away, &QPushButton::clicked, this, [this] { _toggleFilters(); });
  auto* box = new QFrame(_filterLayer);
  box->setObjectName("NotificationFilterBox");
  KitStyle::frame(box, {.fill = Ink::cardFill, .border = Ink::mutedText, .radius = ThemeScope::metrics().fieldRadius});
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(8, 8, 8, 8);
  // The index ties the label, the flag and the entry of kFilterTypes together, so all three must
  // keep the same order.
  for (int i = 0; i < 3; ++i)
    column->addWidget(new NotificationFilter(kFilterLabels[i], _flags[i],
                                             [this, i](std::optional<bool>) {
                                               // The flag is inverted whatever state comes.
                                               _flags[i] = !_flags[i];
                                               _applyFilter();
                                             },
                                             box));
  // The box needs its final size before _place, which computes its left edge from its width. The
  // explicit show is needed because a child added to a parent already on screen starts hidden.
  box->adjustSize();
  _filterLayer->show();
  _place();
}

// Without an argument the state flips; with one it is set. Asking for the present state returns
// early, so callers can pass false without checking whether the pop-up is open.
void NotificationContainer::_toggleFilters(std::optional<bool> toggleOverride) {
  const bool open = toggleOverride.value_or(!_filtersOpen);
  if (open == _filtersOpen) return;
  _filtersOpen = open;
  _buildFilters();
}

// The header is rebuilt at once to recolour the history glyph, while the old rows stay until the
// load has answered.
QCoro::Task<> NotificationContainer::_toggleHistory() {
  _history = !_history;
  _toggleFilters(false);
  _buildHeader();
  co_await loadNotifications();
}

// A success is noted in _readIds and the rows are redrawn without a new fetch, so the row stays in
// the list but loses its dot. An exception counts as not done, and the row stays unread.
QCoro::Task<bool> NotificationContainer::_markNotificationRead(PosNotification::Ptr notification) {
  QPointer<NotificationContainer> self(this);
  bool done = false;
  try {
    done = co_await NotificationService::markNotificationRead(notification->id);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "notifications: marking read failed:" << e.what();
  }
  if (!self) co_return done;
  if (done) _readIds.insert(notification->id);
  _buildList();
  co_return done;
}

QCoro::Task<> NotificationContainer::_markAllNotificationRead() {
  QPointer<NotificationContainer> self(this);
  // Only the rows the cashier saw when pressing: a notification that arrives meanwhile (a
  // reload while the requests run) is never marked without having been shown.
  const QList<PosNotification::Ptr> shown = _visible;
  // One request at a time; a failure is logged and the next row is tried. Read state is checked
  // again on each turn, so a row marked separately during the wait is skipped. The list is redrawn
  // once, after the last request.
  for (const PosNotification::Ptr& n : shown) {
    if (!self) co_return;
    if (isMarkedRead(n)) continue;
    bool done = false;
    try {
      done = co_await NotificationService::markNotificationRead(n->id);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "notifications: marking read failed:" << e.what();
    }
    if (self && done) _readIds.insert(n->id);
  }
  if (self) _buildList();
}

// Static and given copies of all it needs, because the navigation has to go on even if the panel
// is destroyed while a request is pending.
QCoro::Task<> NotificationContainer::_openOrder(QPointer<NotificationContainer> self, QPointer<Navigator> navigator,
                                               std::function<void()> onClose, PosNotification::Ptr notification) {
  // The result is ignored: the order is opened even when marking it read failed.
  if (self) co_await self->_markNotificationRead(notification);
  const QString orderId = notification->orderID.value_or(QString());
  if (notification->notificationType == "ONLINE_ORDER") {
    UdpEventManager::stopOONotificationSound();
    if (navigator) navigator->pushRoute(LandscapePosRouter::onlineOrderRoute(orderId));
  } else {
    UdpEventManager::stopQRSound();
    // The dine-in page is pushed only when it is not the current one, which avoids stacking a
    // second copy of it.
    if (navigator && LandscapePosRouter::currentName(navigator) != "DineInRoute")
      navigator->pushRoute(LandscapePosRouter::dineInRoute("dinein"));
    try {
      co_await TakingOrder::read()->subscribeToOrder(orderId);
      // Reached only when subscribing did not throw, so the preview is not switched on for an
      // order that failed to open.
      AppWideProviders::flag(AppWideProviders::showOrderPreview)->setState(true);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "notifications: the QR order could not be opened:" << e.what();
    }
  }
  // The panel (and the frame that owns the close action) may have gone meanwhile.
  if (self && onClose) onClose();
}

void NotificationContainer::_notificationClicked(PosNotification::Ptr notification) {
  _toggleFilters(false);
  const QString type = notification->notificationType;
  QPointer<NotificationContainer> self(this);
  // Navigator and close action are taken now, while the panel surely exists; the callback runs
  // after the permission check, when it may be gone.
  QPointer<Navigator> navigator(Navigator::of(this));
  const std::function<void()> onClose = _onClose;
  if (type == "ONLINE_ORDER" || type == "QR_ORDER") {
    spawn(PosStaffPasscode::checkPermissionWithCallback(this, {StaffPermission::takeOrder},
                                                        [self, navigator, onClose, notification] {
                                                          spawn(_openOrder(self, navigator, onClose, notification),
                                                                nullptr);
                                                        }),
          nullptr);
    return;
  }
  // A custom notification has nothing to open and is only marked read. Other types do nothing and
  // stay unread.
  if (type == "CUSTOM") spawn(_markNotificationRead(notification), this);
}

void NotificationContainer::_place() {
  // The panel takes its full width or, on a narrower page, all there is. At a width of 1280 it
  // starts at 830 and the closing area covers 0 to 830; at 400 it fills the page and the closing
  // area has no width.
  const int panelWidth = std::min(width(), kPanelWidth);
  _beside->setGeometry(0, 0, width() - panelWidth, height());
  _panel->setGeometry(width() - panelWidth, 0, panelWidth, height());
  if (_filterLayer) {
    // The layer starts below the header, so the header's buttons stay reachable while the filters
    // are open.
    const QRect list(0, _header->height(), _panel->width(), _panel->height() - _header->height());
    _filterLayer->setGeometry(list);
    if (auto* away = _filterLayer->findChild<QWidget*>("NotificationFilterAway")) away->setGeometry(_filterLayer->rect());
    if (auto* box = _filterLayer->findChild<QWidget*>("NotificationFilterBox")) {
      box->move(_filterLayer->width() - box->width() - 8, 8);
      // The box must lie above the button that fills the layer, or its check-boxes would not
      // receive presses.
      box->raise();
    }
    _filterLayer->raise();
  }
}

void NotificationContainer::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  _place();
}

}  // namespace landscape
