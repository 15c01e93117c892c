/*
 * Draws the floor sections of a restaurant as tabs over scaled canvases and turns a tap on a table
 * into an order preview, a shared-table choice or a new order. The constructor takes the sections
 * from the store data, and build() lays out fixed geometry. Live table states arrive separately
 * through _loadTablesOrders, and the table buttons look them up by id when painting. A tap passes
 * through two guarded actions that exchange data through members: _tap reads _tapTable and leaves
 * _tapParties, then _create reads _createTable and _createGuests. Those inputs must be set before
 * the action starts, and code that resumes after a wait checks that the page still exists before
 * touching it.
 */
#include "ui/front_ends/handheld/pages/dine_in_page/dine_in_page.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "constants/table_status_color.h"
#include "platform/asset_paths.h"
#include "providers/order_provider/taking_order.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/floor_plan/floor_plan_service.h"
#include "services/store/party/party_service.h"
#include "ui/front_ends/handheld/dialogs/show_share_table.h"
#include "ui/front_ends/handheld/pages/order_preview_page/order_preview.h"
#include "ui/front_ends/handheld/widgets/enter_guest_number/enter_guest_number.h"
#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"
#include "ui/runtime/failure_text.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/hex_color.h"
#include "utils/log_categories.h"

namespace handpos {

namespace {

constexpr int kDineInTabBarHeight = 80;  // design units
// Used as it stands when painting, while the tab bar height above goes through hi() first.
constexpr int kDineInBoxRadius = 4;

// Each asset is loaded from disk once and then shared by the tables and decorations that use it. A
// picture that fails to load is cached too, as a null pixmap, so it is not tried again on every
// repaint.
QPixmap _dineInPicture(const QString& assetPath) {
  static QHash<QString, QPixmap> cache;
  auto it = cache.find(assetPath);
  if (it == cache.end()) it = cache.insert(assetPath, QPixmap(AssetPaths::path(assetPath)));
  return *it;
}

// The picture fitted into the box with its proportions kept.
void _dineInDrawFitted(QPainter& p, const QPixmap& picture, const QRectF& box) {
  // A null picture or an empty box has no proportions to scale by, so nothing is drawn.
  if (picture.isNull() || box.width() <= 0 || box.height() <= 0) return;
  QSizeF size = picture.size();
  // A 200x100 picture in a 100x100 box becomes 100x50 and is centred, leaving 25 free above and
  // below.
  size.scale(box.size(), Qt::KeepAspectRatio);
  p.setRenderHint(QPainter::SmoothPixmapTransform, true);
  p.drawPixmap(QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
                      size.height()),
               picture, picture.rect());
}

// An invalid colour is the answer for a status without an entry or with malformed hex; the caller
// tests isValid() and picks its own fallback.
QColor _dineInStatusColour(const QString& status) {
  const std::optional<QString> hex = TableStatusColor::fromValue(status);
  if (!hex) return {};
  try {
    QColor c = QColor::fromRgba(HexColor::fromHex(*hex).toArgb32());
    c.setAlpha(255);
    return c;
  } catch (const std::invalid_argument&) {
    return {};
  }
}

// Section coordinates become canvas pixels, a missing value counting as 0. The result is rounded
// outwards so no edge is lost: x 10.5 and width 20.5 at scale 0.5 span 5.25 to 15.5, which becomes
// left 5 and width 11.
QRect _dineInPlaced(std::optional<double> x, std::optional<double> y, std::optional<double> w, std::optional<double> h,
              double scale) {
  return QRectF(x.value_or(0) * scale, y.value_or(0) * scale, w.value_or(0) * scale, h.value_or(0) * scale)
      .toAlignedRect();
}

}  // namespace

// --- the table and the decoration ---

DineInTable::DineInTable(FloorSectionTable::Ptr table, std::function<QString()> state, QWidget* parent)
    : QAbstractButton(parent), _table(std::move(table)), _state(std::move(state)) {
  setObjectName(QStringLiteral("DineInTable_") + (_table ? _table->name.value_or(QString()) : QString()));
  setCursor(Qt::PointingHandCursor);
}

// The fill follows the live status, not the stored table record, so a plain update() is enough to
// recolour a table after new states arrive.
QColor DineInTable::boxColor() const {
  const QString status = state();
  if (!status.isEmpty() && status != QLatin1String("available")) {
    const QColor c = _dineInStatusColour(status);
    // A state without a colour of its own is drawn in the muted grey of the theme.
    return c.isValid() ? c : KitStyle::ink(KitStyle::Ink::mutedText);
  }
  // Free tables end here, and so do tables with an empty status, such as before the first load has
  // answered.
  return KitStyle::ink(KitStyle::Ink::primary);
}

void DineInTable::paintEvent(QPaintEvent*) {
  if (!_table) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF box = QRectF(rect());
  QPainterPath path;
  path.addRoundedRect(box, kDineInBoxRadius, kDineInBoxRadius);
  QColor fill = boxColor();
  if (isDown()) fill = fill.darker(115);
  p.fillPath(path, fill);
  // The clip keeps the corners of the picture from showing outside the rounded box.
  p.setClipPath(path);
  _dineInDrawFitted(p, _dineInPicture(_table->picture()), box);
  const AppTheme& theme = ThemeScope::current();
  // The name never goes below 9, however small the screen scale makes it.
  p.setFont(KitStyle::boldFont(theme, std::max(9, spi(22))));
  p.setPen(KitStyle::ink(theme, KitStyle::Ink::onPrimary));
  p.drawText(box.adjusted(2, 0, -2, 0), Qt::AlignCenter, _table->name.value_or(QString()));
}

DineInDecoration::DineInDecoration(FloorSectionDecoration decoration, QWidget* parent)
    : QWidget(parent), _decoration(std::move(decoration)) {
  setObjectName(QStringLiteral("DineInDecoration_") + _decoration.id.value_or(QString()));
  // Decorations lie above the tables, so without this one that overlaps a table would swallow its
  // taps.
  setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

// Accepts exactly '#' and six digits. A short "#FFF" or a nine-character value with alpha gives an
// invalid colour, which paintEvent replaces with the divider colour.
QColor DineInDecoration::colourOf(const std::optional<QString>& color) {
  if (!color || color->size() != 7 || !color->startsWith(QLatin1Char('#'))) return {};
  try {
    QColor c = QColor::fromRgba(HexColor::fromHex(*color).toArgb32());
    c.setAlpha(255);
    return c;
  } catch (const std::invalid_argument&) {
    return {};
  }
}

void DineInDecoration::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRectF box = QRectF(rect());
  // A coloured area is a flat fill and returns before any picture is looked up.
  if (_decoration.isColouredArea()) {
    const QColor c = colourOf(_decoration.color);
    // Without a colour of its own the area is drawn as a divider-coloured box.
    p.fillRect(box, c.isValid() ? c : KitStyle::ink(KitStyle::Ink::divider));
    return;
  }
  _dineInDrawFitted(p, _dineInPicture(_decoration.picture()), box);
}

// --- the page ---

DineInPage::DineInPage(QWidget* parent) : PageBase(parent) {
  setObjectName("DineInPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  // Without store data the list stays empty, and build() then shows the notice instead of tabs.
  if (const std::shared_ptr<const Data> data = DataService::read()->state()) _sections = data->floorSections;

  // First half of a table tap: checks the right to take orders and fetches the table's parties. It
  // only gathers data; tableOnClicked decides what to open once the run is accepted.
  _tap = new GuardedAction(this, {.name = QStringLiteral("DineInPageTableTap"),
                                  .work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
                                    const FloorSectionTable::Ptr table = _tapTable;
                                    // Emptied first, so a run that is dropped cannot leave the
                                    // parties of an earlier tap behind.
                                    _tapParties.clear();
                                    if (!table) co_return ActionAnswer::dropped();
                                    if (!co_await StaffService::read()->isAllow(StaffPermission::takeOrder, this))
                                      co_return ActionAnswer::dropped();
                                    // The page may have closed during the wait, and the members
                                    // reached through this must not be touched then. The same
                                    // check follows the fetch below.
                                    if (run.pageGone()) co_return ActionAnswer::dropped();
                                    const QString name = table->name.value_or(QString());
                                    const std::shared_ptr<PartyService> service = PartyService::read();
                                    QList<Party> parties = co_await service->getPartiesByTableName(name);
                                    if (run.pageGone()) co_return ActionAnswer::dropped();
                                    _tapParties = std::move(parties);
                                    co_return ActionAnswer::accepted();
                                  },
                                  .mask = false});
  // Second half of the road to a new order, started by _askGuestsAndCreate after it has set the
  // table and the guest count. A null order is answered with the message and leaves the page open;
  // a created one replaces the page with the order screen.
  _create = new GuardedAction(this, {.name = QStringLiteral("DineInPageCreateOrder"),
                                     .work = [this](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                       TakingOrder::CreateOptions options;
                                       options.tableName = _createTable;
                                       options.guests = _createGuests;
                                       const QString stay = QStringLiteral("stay");
                                       const Order::Ptr order = co_await TakingOrder::read()->createOrder(stay, options);
                                       co_return ActionAnswer::of(order != nullptr, i18n("handpos.orderNotCreated"));
                                     },
                                     .onAccepted = [this]() -> QCoro::Task<> {
                                       if (Navigator* nav = Navigator::of(this))
                                         nav->replace(RouteSettings::named(QStringLiteral("/takingOrder")));
                                       co_return;
                                     }});
  shows({});
  if (!_sections.isEmpty()) spawn(_loadTablesOrders(_sections.first()->id.value_or(QString())), this);
  // Another terminal seating, paying or clearing a table changes the floor: the section on
  // screen is read again.
  QPointer<DineInPage> self(this);
  _floorEvents = UdpEventManager::AddUpdateFloorPlanEventHandler([self] {
    // The empty check must come before the clamp: with no sections the upper bound would be -1,
    // below the lower bound, which std::clamp does not allow.
    if (!self || self->_sections.isEmpty()) return;
    const int at = std::clamp(self->_current, 0, int(self->_sections.size()) - 1);
    spawn(self->_loadTablesOrders(self->_sections[at]->id.value_or(QString())), self.data());
  });
}

// The event manager holds the handler beyond any one page, so each page takes its own out again.
DineInPage::~DineInPage() { UdpEventManager::RemoveUpdateFloorPlanEventHandler(_floorEvents); }

// The bars above the floor, in design units like every other length of the page: on a smaller
// phone they take the same share of the screen.
double DineInPage::availableHeight() { return ScreenUtil::screenHeight() - hi(50) - hi(100); }

// The linear rule equals 2 - height / available, and the other value draws the section at half the
// available height; the larger wins. With 600 available, a height of 800 gives 0.667 against
// 0.375, so 0.667 and 533 pixels. A height of 1500 gives -0.5 against 0.2, so 0.2 and 300 pixels.
// A height of 300 is enlarged by 1.5 to 450. The scaled height never exceeds the available one. A
// missing or non-positive height keeps scale 1.
double DineInPage::floorScale(std::optional<double> sectionHeight, double available) {
  if (!sectionHeight || *sectionHeight <= 0 || available <= 0) return 1;
  const double linear = 1 - (*sectionHeight - available) / available;
  const double halfFit = 0.5 * available / *sectionHeight;
  return std::max(linear, halfFit);
}

// The preview needs exactly one party with exactly one order, and _handleTableOrderList relies on
// that when it takes the first of each. A single party with no order, or with two, goes to the
// shared-table dialog.
TableTapRoad DineInPage::roadFor(const QList<Party>& parties) {
  if (parties.isEmpty()) return TableTapRoad::guestCount;
  if (parties.size() == 1 && parties.first().orders.size() == 1) return TableTapRoad::preview;
  return TableTapRoad::sharedTable;
}

// An unknown id gives an empty string, which boxColor() paints like a free table.
QString DineInPage::stateOf(const QString& tableId) const {
  for (const FloorSectionTable::Ptr& t : _tableStates)
    if (t && t->id == tableId) return t->tableStatus.value_or(QString());
  return {};
}

void DineInPage::build() {
  // A widget that still has a layout does not accept another, so the old one goes before the new
  // column is made.
  delete layout();
  // Only direct children are listed, because each deletes its own descendants; a recursive list
  // would delete those twice.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  // The buttons it pointed to were just deleted.
  _tabs.clear();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  HandposHeaderBar::Options bar;
  bar.showClock = bar.showStaff = true;
  bar.onBack = [this] {
    // The predicate is false for every route, so no earlier page is kept beneath the main one.
    if (Navigator* nav = Navigator::of(this))
      nav->pushAndRemoveUntil(RouteSettings::named(QStringLiteral("/main")), [](Route*) { return false; });
  };
  column->addWidget(new HandposHeaderBar(std::move(bar), this));

  if (_sections.isEmpty()) {
    auto* none = new QLabel(i18n("handpos.noFloorSections"), this);
    none->setObjectName("DineInPageNoSections");
    none->setAlignment(Qt::AlignCenter);
    none->setFont(KitStyle::font(ThemeScope::current(), spi(16)));
    KitStyle::inkText(none, KitStyle::Ink::secondaryText);
    column->addWidget(none, 1);
    return;
  }

  auto* tabBar = new QWidget(this);
  tabBar->setObjectName("DineInPageTabBar");
  tabBar->setFixedHeight(hi(kDineInTabBarHeight));
  KitStyle::cardFill(tabBar);
  auto* tabRow = new QHBoxLayout(tabBar);
  tabRow->setContentsMargins(0, 0, 0, 0);
  tabRow->setSpacing(0);
  for (int i = 0; i < _sections.size(); ++i) {
    auto* tab = new QPushButton(_sections[i]->name.value_or(QString()), tabBar);
    tab->setObjectName(QStringLiteral("DineInPageTab%1").arg(i));
    tab->setFixedHeight(hi(kDineInTabBarHeight));
    tab->setCursor(Qt::PointingHandCursor);
    connect(tab, &QPushButton::clicked, this, [this, i] { selectSection(i); });
    tabRow->addWidget(tab, 1);
    _tabs.append(tab);
  }
  column->addWidget(tabBar);
  // Must follow the loop, since it styles the buttons collected in _tabs.
  _restyleTabs();

  _views = new QStackedWidget(this);
  _views->setObjectName("DineInPageViews");
  const double available = availableHeight();
  for (int i = 0; i < _sections.size(); ++i) {
    const FloorSection& section = *_sections[i];
    // Fitted to the height, and no wider than the screen: a wide section is drawn smaller
    // rather than cut at the right edge.
    double scale = floorScale(section.height, available);
    const double across = ScreenUtil::screenWidth();
    // The width can only shrink the scale: a section 1000 wide on a screen 400 across allows 0.4,
    // so a height scale of 0.667 drops to 0.4.
    if (section.width && *section.width > 0 && across > 0) scale = std::min(scale, across / *section.width);
    auto* scroll = new QScrollArea(_views);
    scroll->setObjectName(QStringLiteral("DineInPageSection%1").arg(i));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With both scroll bars off, dragging is how a user moves a canvas that does not fit.
    QScroller::grabGesture(scroll->viewport(), QScroller::LeftMouseButtonGesture);
    auto* canvas = new QWidget(scroll);
    canvas->setObjectName(QStringLiteral("DineInPageCanvas%1").arg(i));
    // The canvas takes the full available height, not the scaled section height, so a low section
    // still fills the view.
    canvas->setFixedSize(int(std::lround(section.width.value_or(0) * scale)), int(std::lround(available)));
    KitStyle::cardFill(canvas);
    // Tables first, then decorations, which lie above them.
    for (const FloorSectionTable::Ptr& t : section.tableList) {
      if (!t) continue;
      const QString id = t->id.value_or(QString());
      // The table gets a lookup by id instead of a status, because the states are replaced with
      // every load while the buttons stay.
      auto* table = new DineInTable(t, [this, id] { return stateOf(id); }, canvas);
      table->setGeometry(_dineInPlaced(t->x, t->y, t->width, t->height, scale));
      connect(table, &QAbstractButton::clicked, this, [this, t] { spawn(tableOnClicked(t), this); });
    }
    for (const FloorSectionDecoration& d : section.decorationList) {
      auto* decoration = new DineInDecoration(d, canvas);
      decoration->setGeometry(_dineInPlaced(d.x, d.y, d.width, d.height, scale));
    }
    scroll->setWidget(canvas);
    KitStyle::filledScroll(scroll, KitStyle::Ink::pageBackground);
    _views->addWidget(scroll);
  }
  // A rebuild returns to the section that was on screen.
  _views->setCurrentIndex(std::clamp(_current, 0, int(_sections.size()) - 1));
  column->addWidget(_views, 1);
}

void DineInPage::_restyleTabs() {
  for (int i = 0; i < _tabs.size(); ++i) {
    const bool chosen = i == _current;
    _tabs[i]->setFont(KitStyle::font(ThemeScope::current(), spi(16), chosen ? QFont::Bold : QFont::Normal));
    // The colours are worked out from the theme handed to the function; whether the tab is chosen
    // is fixed at this call, so a change of section has to restyle all tabs.
    KitStyle::applyThemedFace(_tabs[i], [chosen](const AppTheme& theme) {
      KitStyle::FaceStyle face;
      face.radius = 0;
      face.borderWidth = 0;
      face.background = KitStyle::ink(theme, KitStyle::Ink::cardFill);
      face.text = KitStyle::ink(theme, chosen ? KitStyle::Ink::primaryDark : KitStyle::Ink::secondaryText);
      face.pressed = KitStyle::ink(theme, KitStyle::Ink::tagFill);
      return face;
    });
  }
}

void DineInPage::selectSection(int index) {
  if (index < 0 || index >= _sections.size()) return;
  // Set before the two calls below: _restyleTabs compares each tab with it.
  _current = index;
  if (_views) _views->setCurrentIndex(index);
  _restyleTabs();
  spawn(_loadTablesOrders(_sections[index]->id.value_or(QString())), this);
}

// The id is taken by value because the coroutine may outlive the caller's string.
QCoro::Task<> DineInPage::_loadTablesOrders(QString sectionId) {
  QPointer<DineInPage> self(this);
  // Numbers this load. If load 1 is still waiting when load 2 starts, load 1 later finds 1 against
  // 2 and drops its answer.
  const int load = ++_loads;
  try {
    QList<FloorSectionTable::Ptr> states = co_await FloorPlanService::getFloorOrdersById(sectionId);
    if (!self) co_return;
    // An older load that answers after a newer one does not replace what the newer one showed.
    if (load != _loads) co_return;
    // The list is replaced whole, so a table missing from the answer falls back to the free
    // colour.
    _tableStates = std::move(states);
    if (_views) _views->update();
    for (DineInTable* table : findChildren<DineInTable*>()) table->update();
  } catch (const std::exception& e) {
    // After a failure the earlier states stay on screen.
    if (!self) co_return;
    qCWarning(lcUi) << "hand-held floor: the table states did not load:" << e.what();
    LoadingWidget::showMessage(FailureText::of(e), 3000, LoadingWidget::Position::center);
  }
}

QCoro::Task<> DineInPage::tableOnClicked(FloorSectionTable::Ptr table) {
  QPointer<DineInPage> self(this);
  // A second tap during a run must stop here, before it overwrites _tapTable.
  if (!table || _tap->isRunning()) co_return;
  _tapTable = table;
  const ActionEnd end = co_await _tap->run();
  if (!self || end != ActionEnd::accepted) co_return;
  // Copied out of the member, since dialogs are awaited from here on and a later run clears
  // _tapParties.
  const QList<Party> parties = _tapParties;
  const QString name = table->name.value_or(QString());
  co_await _handleTableOrderList(parties, name);
}

// Carries out the road chosen by roadFor. The two ways to a new order differ only in the quiet
// time before it is created.
QCoro::Task<> DineInPage::_handleTableOrderList(QList<Party> parties, QString tableName) {
  QPointer<DineInPage> self(this);
  switch (roadFor(parties)) {
    case TableTapRoad::preview:
      _openPreview(parties.first().orders.first().orderID.value_or(QString()));
      co_return;
    case TableTapRoad::guestCount:
      co_await _askGuestsAndCreate(tableName, kCreateAfterTapMs);
      co_return;
    case TableTapRoad::sharedTable: {
      QPointer<Navigator> nav(Navigator::of(this));
      if (!nav) co_return;
      const ShowShareTable::Result result = co_await ShowShareTable::ask(nav, parties, tableName);
      if (!self) co_return;
      switch (result.kind) {
        case ShowShareTable::Result::Kind::addParty:
          co_await _askGuestsAndCreate(tableName, kCreateAfterAddPartyMs);
          co_return;
        case ShowShareTable::Result::Kind::order:
          _openPreview(result.orderId);
          co_return;
        case ShowShareTable::Result::Kind::none:
          // The dialog closed without a choice, so the section on screen is read again; the bounds
          // check covers an index past the list.
          if (_current < _sections.size()) {
            const QString section = _sections[_current]->id.value_or(QString());
            co_await _loadTablesOrders(section);
          }
          co_return;
      }
    }
  }
}

QCoro::Task<> DineInPage::_askGuestsAndCreate(QString tableName, int quietMs) {
  QPointer<DineInPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  const std::optional<QString> answer = co_await EnterGuestNumber::show(nav);
  // A dialog closed without an answer creates nothing, and neither does a text that gives no guest
  // count.
  if (!self || !answer) co_return;
  const std::optional<int> guests = EnterGuestNumber::guestCount(*answer);
  if (!guests) co_return;
  // Only the last count within the quiet time creates an order.
  Debouncer::debounce(kCreateOrderTag, quietMs, this, [this, tableName, guests] {
    // Table and count are stored together only when the quiet time is over. If 2 and then 4 guests
    // are confirmed within it, one order for 4 is created.
    _createTable = tableName;
    _createGuests = *guests;
    _create->trigger();
  });
}

void DineInPage::_openPreview(const QString& orderId) {
  Navigator* nav = Navigator::of(this);
  // An order without an id arrives here as an empty string and opens nothing.
  if (!nav || orderId.isEmpty()) return;
  nav->replace(RouteSettings::of(QStringLiteral("/order-preview"), QStringLiteral("/order-preview"),
                                 static_cast<QWidget*>(new OrderPreview(orderId))));
}

}  // namespace handpos
