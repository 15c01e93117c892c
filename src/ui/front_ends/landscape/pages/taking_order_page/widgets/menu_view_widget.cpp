/*
 * Shows the menu book as three stacked areas, menus, categories and items, where a choice in one
 * area refills those below it. The visibility functions filter the stored menus, the view keeps
 * the filtered lists with the chosen menu and category index, and the draw methods turn them into
 * buttons inside flow panels that wrap to the width. Work on the lists must come before drawing,
 * because the buttons capture indexes into them. Changes to store data, settings or language,
 * pushed items, and a one-shot timer set for the next schedule moment all lead back to rebuilding
 * the lists and redrawing. Choosing a category by tap also clears the selection in the order.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/menu_view_widget.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/menu.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_menu_item.h"
#include "models/store/data/data.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "models/staff/staff_permission.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/invalid_line_marker.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/item_button.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/hex_color.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Times of day are counted in microseconds. The LL factor forces 64-bit arithmetic: a day is
// 86,400,000,000, far beyond a 32-bit int.
constexpr qint64 kMenuMinuteMicros = 60LL * 1000 * 1000;
constexpr qint64 kMenuDayMicros = 24LL * 60 * kMenuMinuteMicros;

// "HH:MM" as microseconds after midnight; none for anything else.
std::optional<qint64> _menuClockMicros(const std::optional<QString>& text) {
  // "09:30" gives 570 minutes, so 34,200,000,000. "24:00" and "09:30:00" both give none, the first
  // by the hour limit, the second by the count of parts.
  if (!text) return std::nullopt;
  const QStringList parts = text->trimmed().split(':');
  if (parts.size() != 2) return std::nullopt;
  bool okH = false, okM = false;
  const int hours = parts[0].toInt(&okH);
  const int minutes = parts[1].toInt(&okM);
  if (!okH || !okM || hours < 0 || hours > 23 || minutes < 0 || minutes > 59) return std::nullopt;
  return (hours * 60LL + minutes) * kMenuMinuteMicros;
}

// An absent, blank or unreadable code gives an invalid QColor, which the caller tests with
// isValid() before falling back to theme colours. The exception is caught so that one bad code
// cannot stop a whole row from being drawn.
QColor _menuHexColor(const std::optional<QString>& code) {
  if (!code || code->trimmed().isEmpty()) return {};
  try {
    return QColor::fromRgba(HexColor::fromHex(code->trimmed()).toArgb32());
  } catch (const std::exception&) {
    return {};
  }
}

// Drawing must go on even when the language cannot be read, so a thrown exception becomes language
// id 1.
qint64 _menuLanguage() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

// When the settings cannot be read, the row is drawn with a default-constructed setting; the font
// sizes taken from it are clamped by the draw methods.
PosTerminalGeneralSettingMenu _menuSetting() {
  try {
    return PosTerminalSettings::read()->state().generalSetting.menu;
  } catch (const std::exception&) {
    return {};
  }
}

// The content is not resized by the area, because MenuFlowPanel::relayout sets its own size from
// the rows it needs. The area takes ownership of the content through setWidget.
QScrollArea* _menuScrollArea(QWidget* parent, QWidget* content) {
  auto* area = new QScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  area->setWidgetResizable(false);
  area->setWidget(content);
  area->viewport()->setAutoFillBackground(false);
  // This has to follow setWidget, which switches the content's background filling on.
  content->setAutoFillBackground(false);
  return area;
}

}  // namespace

// ---- visibility ----

bool MenuVisibility::isMenuVisible(const Menu& menu) {
  // An unset flag counts as false. The test looks at the raw category list, so a menu whose
  // categories are all hidden still passes; the view then shows its tab with an empty category row
  // and no items. The schedule part depends on the clock, which is why the view keeps a timer.
  return menu.active.value_or(false) && !menu.menuCategories.isEmpty() && menu.localVisible.value_or(false) &&
         menu.isScheduleOpen();
}

// A category that passes has a non-null menuCategory, and _drawCategories dereferences it on that
// promise. Its items are only counted here, so a category holding nothing but inactive items is
// still offered, with an empty grid.
bool MenuVisibility::isCategoryVisible(const MenuMenuCategory& category) {
  return category.menuCategory && category.menuCategory->active.value_or(false) &&
         category.menuCategory->localVisible.value_or(false) && !category.items.isEmpty();
}

bool MenuVisibility::isItemVisible(const MenuMenuItem& item) {
  return item.menuItem && item.menuItem->active.value_or(false);
}

// Null entries are dropped, so callers may dereference each result. The stored order is kept and
// the pointers are shared with the input, which lets _onScheduleChange compare two results by
// identity.
QList<std::shared_ptr<Menu>> MenuVisibility::visibleMenus(const QList<std::shared_ptr<Menu>>& menus) {
  QList<std::shared_ptr<Menu>> out;
  for (const auto& m : menus)
    if (m && isMenuVisible(*m)) out.append(m);
  return out;
}

QList<std::shared_ptr<MenuMenuCategory>> MenuVisibility::visibleCategories(const Menu& menu) {
  QList<std::shared_ptr<MenuMenuCategory>> out;
  for (const auto& c : menu.menuCategories)
    if (c && isCategoryVisible(*c)) out.append(c);
  return out;
}

QList<std::shared_ptr<MenuMenuItem>> MenuVisibility::visibleItems(const MenuMenuCategory& category) {
  QList<std::shared_ptr<MenuMenuItem>> out;
  for (const auto& i : category.items)
    if (i && isItemVisible(*i)) out.append(i);
  return out;
}

// Returns the milliseconds until the next moment at which a schedule could open or close, or none
// when no scheduled menu has a readable time. Weekdays are not considered, so the moment may turn
// out to change nothing; the caller has to check and arm again. At 10:00 with a period from 09:00
// to 11:30 the answer is 5,400,000, if no other time is nearer.
std::optional<qint64> MenuVisibility::msToNextScheduleChange(const QList<std::shared_ptr<Menu>>& menus,
                                                              const DateTime& localNow) {
  // Schedule times are wall-clock readings, so the current time must be local before its fields
  // are compared with them.
  const DateTime now = localNow.isUtc() ? localNow.toLocal() : localNow;
  const qint64 nowMicros = now.fieldMicros();
  const qint64 today = DateTime::fromFields(now.year(), now.month(), now.day()).fieldMicros();
  // A schedule is open strictly between its start and end, and a period past midnight until
  // the last second of its day; the day itself changes at midnight. So the moments that matter
  // are every start and end, the last second of a day and midnight, each also a moment later
  // (a period opens just after its start).
  QList<qint64> offsets{0, kMenuDayMicros - 1000 * 1000};
  // The two fixed offsets alone would wake the view each day even without schedules; this flag
  // records that a real schedule time was found.
  bool any = false;
  for (const auto& menu : menus) {
    if (!menu || !menu->isUsingSchedule.value_or(false)) continue;
    for (const MenuSchedule& schedule : menu->schedules) {
      if (!schedule.timePeriods) continue;
      for (const TimePeriod& period : *schedule.timePeriods) {
        for (const auto& time : {period.startTime, period.endTime}) {
          if (const auto at = _menuClockMicros(time)) {
            offsets.append(*at);
            any = true;
          }
        }
      }
    }
  }
  if (!any) return std::nullopt;
  std::optional<qint64> best;
  // Tomorrow is included because all of today's moments may be past. Its midnight is later than
  // any reading of today, so there is a candidate even late in the evening.
  for (int day = 0; day <= 1; ++day) {
    for (qint64 offset : offsets) {
      for (qint64 after : {qint64(0), qint64(1000)}) {
        const qint64 at = today + day * kMenuDayMicros + offset + after;
        // Strictly later moments only: when the timer fires exactly at 11:30, the next candidate
        // is the one a millisecond after it, not 11:30 again.
        if (at <= nowMicros) continue;
        if (!best || at < *best) best = at;
      }
    }
  }
  if (!best) return std::nullopt;
  // The wait in real time: when the wall clock moves between now and then (summer time begins
  // or ends), the moment comes that much sooner or later than the difference of the two
  // readings. A reading that the change makes ambiguous or already past keeps that difference,
  // so that the timer never fires again and again at once.
  qint64 waitMicros = DateTime::fromFieldMicros(*best, false).epochMicros() - now.epochMicros();
  if (waitMicros <= 0) waitMicros = *best - nowMicros;
  // Rounded up so that the timer does not fire before the moment: 1,500 microseconds become 2
  // milliseconds, not 1.
  return (waitMicros + 999) / 1000;
}

// ---- tabs and flow ----

MenuTabButton::MenuTabButton(QString key, QString label, Look look, QSize size, QWidget* parent)
    : QAbstractButton(parent), _look(std::move(look)), _size(size) {
  setObjectName(key);
  setText(label);
  // A tap on a tab leaves the keyboard focus where it was.
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  // The fixed size is what MenuFlowPanel::relayout reads when it places the tab.
  setFixedSize(size);
}

// The theme is read at each paint, but the colours in _look were settled when the button was made,
// so a change of selection needs a new button.
void MenuTabButton::paintEvent(QPaintEvent*) {
  const AppTheme theme = ThemeScope::current();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(_look.fill);
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
  if (isDown()) {
    p.setBrush(KitStyle::ink(theme, KitStyle::Ink::pressedVeil));
    p.drawRoundedRect(QRectF(rect()), 4, 4);
  }
  QRect area = rect().adjusted(6, 4, -6, -4);
  if (_look.glyph) {
    const int side = 20;
    const QPixmap glyph = IconProvider::instance().glyph(*_look.glyph, side, _look.ink, devicePixelRatioF());
    const QFont font = KitStyle::boldFont(theme, _look.fontSize);
    const QString text = elideToLines(this->text(), font, area.width(), _look.maxLines);
    const int textHeight = QFontMetrics(font).boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, text).height();
    // Glyph, a 2 pixel gap and text are centred as one block. With an area 60 high and text 24
    // high, the block starts (60 - 20 - 2 - 24) / 2 = 7 below the top. The lower bound of 0 keeps
    // a taller block from starting above the area.
    const int top = area.top() + std::max(0, (area.height() - side - 2 - textHeight) / 2);
    p.drawPixmap(area.left() + (area.width() - side) / 2, top, glyph);
    p.setFont(font);
    p.setPen(_look.ink);
    p.drawText(QRect(area.left(), top + side + 2, area.width(), area.bottom() - top - side - 2),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
    return;
  }
  const QFont font = KitStyle::boldFont(theme, _look.fontSize);
  p.setFont(font);
  p.setPen(_look.ink);
  p.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, elideToLines(text(), font, area.width(), _look.maxLines));
}

MenuFlowPanel::MenuFlowPanel(int gap, QWidget* parent) : QWidget(parent), _gap(gap) {}

// The panel keeps its old size afterwards; callers refill it with add() and then need relayout().
void MenuFlowPanel::clear() {
  for (QWidget* child : _children) {
    // Out of the view at once; deleted after the press that may have led here is over.
    child->hide();
    child->setParent(nullptr);
    child->deleteLater();
  }
  _children.clear();
}

// The panel becomes the owner. Qt hides a widget when its parent is set, so the child appears only
// once relayout() shows it.
void MenuFlowPanel::add(QWidget* child) {
  child->setParent(this);
  _children.append(child);
}

// Places the children left to right, wrapping when one would pass the width, and returns the
// height used. With width 320, gap 10 and children of 100 by 50, three fit exactly (0, 110, 220)
// and a fourth starts a row at y 60, giving a height of 110.
int MenuFlowPanel::relayout(int width) {
  int x = 0, y = 0, rowHeight = 0;
  for (QWidget* child : _children) {
    const QSize size = child->size().isEmpty() ? child->sizeHint() : child->size();
    // The test for x > 0 keeps a child wider than the panel on the row it starts; otherwise it
    // would wrap and leave an empty row above it.
    if (x > 0 && x + size.width() > width) {
      x = 0;
      y += rowHeight + _gap;
      rowHeight = 0;
    }
    child->setGeometry(x, y, size.width(), size.height());
    child->show();
    x += size.width() + _gap;
    rowHeight = std::max(rowHeight, size.height());
  }
  // y is the top of the last row, so that row's height is added here, with no gap after it.
  const int height = _children.isEmpty() ? 0 : y + rowHeight;
  resize(width, height);
  return height;
}

// ---- the view ----

MenuViewWidget::MenuViewWidget(std::function<void()> onItemChosen, std::shared_ptr<InvalidLineMarker> invalidLine,
                               QWidget* parent)
    : QWidget(parent), _onItemChosen(std::move(onItemChosen)), _invalidLine(std::move(invalidLine)) {
  setObjectName("MenuViewWidget");
  // From here on _invalidLine is not null, whether or not the caller supplied a marker.
  if (!_invalidLine) _invalidLine = std::make_shared<InvalidLineMarker>();
  _menuRow = new MenuFlowPanel(kGap);
  _categoryRow = new MenuFlowPanel(kGap);
  _itemGrid = new MenuFlowPanel(kGap);
  _menuRow->setObjectName("MenuViewMenus");
  _categoryRow->setObjectName("MenuViewCategories");
  _itemGrid->setObjectName("MenuViewItems");
  _menuScroll = _menuScrollArea(this, _menuRow);
  _categoryScroll = _menuScrollArea(this, _categoryRow);
  _itemScroll = _menuScrollArea(this, _itemGrid);
  _dividerTop = new QWidget(this);
  _dividerBottom = new QWidget(this);
  for (QWidget* divider : {_dividerTop, _dividerBottom}) {
    KitStyle::fill(divider, KitStyle::Ink::menuRule);
    divider->setFixedHeight(1);
  }
  // The handler is held outside the widget, so it captures a guarded pointer and does nothing once
  // the widget is gone.
  QPointer<MenuViewWidget> self(this);
  _menuItemHandler = UdpEventManager::AddUpdateMenuItemEventHandler([self](const std::shared_ptr<MenuItem>& item) {
    if (self) self->refreshMenu(item);
  });
  ScreenWatch::follow(this,
                      {.holders = {DataService::providerName, PosTerminalSettings::providerName,
                                   LanguageCode::providerName}},
                      [this] { _build(); });
  // Comes after the panels and scroll areas exist, since it draws into them and lays them out.
  initMenu();
}

// The timer callback holds a plain pointer to the view and the event manager holds its handler, so
// both are released here.
MenuViewWidget::~MenuViewWidget() {
  _scheduleTimer.cancel();
  UdpEventManager::RemoveUpdateMenuItemEventHandler(_menuItemHandler);
}

QList<ItemButton*> MenuViewWidget::itemButtons() const {
  QList<ItemButton*> out;
  for (QWidget* child : _itemGrid->items())
    if (auto* button = qobject_cast<ItemButton*>(child)) out.append(button);
  return out;
}

// Replaces only the category list. The caller must set _categoryIndex and _items as well, or they
// would still describe the previous menu.
void MenuViewWidget::_setCategories(const std::shared_ptr<Menu>& menu) {
  _categories = menu ? MenuVisibility::visibleCategories(*menu) : QList<std::shared_ptr<MenuMenuCategory>>{};
}

// Starts afresh at the first visible menu and its first visible category, forgetting what was
// shown. An index of -1 with no items stands for having no category to show. The selection in the
// order is left alone.
void MenuViewWidget::initMenu() {
  _menus = MenuVisibility::visibleMenus(LocalStorage::menus());
  _selectedMenu = _menus.isEmpty() ? nullptr : _menus.first();
  _setCategories(_selectedMenu);
  if (_categories.isEmpty()) {
    _categoryIndex = -1;
    _items.clear();
  } else {
    _categoryIndex = 0;
    _items = MenuVisibility::visibleItems(*_categories.first());
  }
  _armScheduleTimer();
  _drawMenus();
  _drawCategories();
  _drawItems();
}

// The menu row is redrawn here to move the highlight; the other two rows are drawn by
// categoryOnSelected, or directly when the menu has no visible category. In that last case the
// selection in the order stays.
void MenuViewWidget::menusOnSelected(int index) {
  if (index < 0 || index >= _menus.size()) return;
  _selectedMenu = _menus[index];
  _setCategories(_selectedMenu);
  _drawMenus();
  if (_categories.isEmpty()) {
    _categoryIndex = -1;
    _items.clear();
    _drawCategories();
    _drawItems();
    return;
  }
  categoryOnSelected(0);
}

// Also the final step of choosing a menu. Rebuilds after a data change do not come through here,
// so they do not disturb the selection in the order.
void MenuViewWidget::categoryOnSelected(int index) {
  if (index < 0 || index >= _categories.size()) return;
  _categoryIndex = index;
  _items = MenuVisibility::visibleItems(*_categories[index]);
  _drawCategories();
  _drawItems();
  SelectedOrderItems::read()->clearSelection();
}

// The store data, the terminal's menu settings or the language changed: the lists are worked
// out again, keeping the menu and category shown when they are still offered.
void MenuViewWidget::_build() { _recompute(true); }

// The selection is remembered by id rather than by pointer, because reloaded store data may hold
// new objects for the same menus.
void MenuViewWidget::_recompute(bool keepSelection) {
  // -1: none (store ids are positive).
  const qint64 menuId = _selectedMenu ? _selectedMenu->id.value_or(-1) : -1;
  // Read before _setCategories replaces the list that the index refers to.
  const qint64 categoryId = _categoryIndex >= 0 && _categoryIndex < _categories.size()
                                ? _categories[_categoryIndex]->menuCategoryID.value_or(-1)
                                : -1;
  _menus = MenuVisibility::visibleMenus(LocalStorage::menus());
  std::shared_ptr<Menu> keep;
  // A missing id reads as -2 here and as -1 above, so two menus without ids are not taken for the
  // same one.
  if (keepSelection && menuId >= 0)
    for (const auto& m : _menus)
      if (m->id.value_or(-2) == menuId) keep = m;
  // The menu shown is no longer offered, for example because its schedule closed, so the view
  // starts over; initMenu also arms the timer and draws.
  if (!keep) {
    initMenu();
    return;
  }
  _selectedMenu = keep;
  _setCategories(keep);
  // The first category is the fallback, and the loop moves the index if the old one is found. If
  // category 7 was at index 2 and an earlier one has gone, the index becomes 1.
  _categoryIndex = _categories.isEmpty() ? -1 : 0;
  for (int i = 0; i < _categories.size(); ++i)
    if (categoryId >= 0 && _categories[i]->menuCategoryID.value_or(-2) == categoryId) _categoryIndex = i;
  _items = _categoryIndex >= 0 ? MenuVisibility::visibleItems(*_categories[_categoryIndex])
                               : QList<std::shared_ptr<MenuMenuItem>>{};
  _armScheduleTimer();
  _drawMenus();
  _drawCategories();
  _drawItems();
}

// Cancelling first leaves at most one timer pending. It fires once, so each path that rebuilds the
// lists, and each firing that changes nothing, has to arm it again.
void MenuViewWidget::_armScheduleTimer() {
  _scheduleTimer.cancel();
  // All stored menus are passed, not _menus: a menu that is closed now is absent from _menus, yet
  // its opening is one of the moments to wait for.
  const std::optional<qint64> ms = MenuVisibility::msToNextScheduleChange(LocalStorage::menus(), Clock::instance().now());
  if (!ms) return;
  _scheduleTimer = Clock::instance().singleShot(std::max<qint64>(1, *ms), this, [this] { _onScheduleChange(); });
}

void MenuViewWidget::_onScheduleChange() {
  const QList<std::shared_ptr<Menu>> now = MenuVisibility::visibleMenus(LocalStorage::menus());
  // Compares the shared pointers in order. Equal lists mean that this moment changed nothing on
  // offer, so the buttons and the scroll position are left as they are.
  if (now == _menus) {
    _armScheduleTimer();
    return;
  }
  qCInfo(lcUi) << "menu: the offered menus changed with their schedules";
  _recompute(true);
}

void MenuViewWidget::_drawMenus() {
  _menuRow->clear();
  const AppTheme theme = ThemeScope::current();
  const PosTerminalGeneralSettingMenu setting = _menuSetting();
  const qint64 language = _menuLanguage();
  // The lower bound of 40 keeps the tabs usable when the computed width is very small.
  const QSize size(std::max(40, int(ResponsiveUtils::getMenuWidthByScreenSize(this))), kTabHeight);
  for (int i = 0; i < _menus.size(); ++i) {
    const auto& menu = _menus[i];
    const bool selected = _selectedMenu && menu->id == _selectedMenu->id;
    // The font size is clamped to 6 to 60, so a setting of 0 gives 6 and one of 200 gives 60.
    MenuTabButton::Look look{.fill = KitStyle::ink(theme, selected ? KitStyle::Ink::primaryDark : KitStyle::Ink::cardFill),
                             .ink = KitStyle::ink(theme, selected ? KitStyle::Ink::onPrimary : KitStyle::Ink::selection),
                             .fontSize = int(std::clamp<qint64>(setting.menuFontSize, 6, 60)),
                             .maxLines = 2,
                             .glyph = std::nullopt};
    auto* button = new MenuTabButton(QStringLiteral("menuButton_%1").arg(menu->id.value_or(0)),
                                     ItemNameUtil::languageChange(menu->nameList, language), look, size);
    // The captured index stays right because the row is rebuilt whenever _menus is replaced.
    connect(button, &QAbstractButton::clicked, this, [this, i] { menusOnSelected(i); });
    _menuRow->add(button);
  }
  _layoutRows();
}

void MenuViewWidget::_drawCategories() {
  _categoryRow->clear();
  const AppTheme theme = ThemeScope::current();
  const PosTerminalGeneralSettingMenu setting = _menuSetting();
  const qint64 language = _menuLanguage();
  const QSize size(std::max(40, int(ResponsiveUtils::getMenuWidthByScreenSize(this))), kTabHeight);
  for (int i = 0; i < _categories.size(); ++i) {
    const MenuCategory& category = *_categories[i]->menuCategory;
    const bool selected = i == _categoryIndex;
    // A category's own colour fills its tab when selected and colours its text and glyph
    // otherwise; without a valid one the theme's colours are used.
    const QColor own = _menuHexColor(category.colorCode);
    std::optional<char32_t> glyph;
    if (setting.showCategoryIcons && category.unicode) {
      bool ok = false;
      // The text is read as a hexadecimal code point: "e88a" becomes 59530. Unreadable text or
      // zero leaves the tab without a glyph, and the label then uses the whole area.
      const uint code = category.unicode->trimmed().toUInt(&ok, 16);
      if (ok && code > 0) glyph = char32_t(code);
    }
    // With icons switched on, labels are limited to two lines to leave room for the glyph; the
    // limit applies to categories without a glyph too, so the row looks even.
    MenuTabButton::Look look{
        .fill = selected ? (own.isValid() ? own : KitStyle::ink(theme, KitStyle::Ink::primaryDark))
                         : KitStyle::ink(theme, KitStyle::Ink::cardFill),
        .ink = selected ? KitStyle::ink(theme, KitStyle::Ink::onPrimary)
                        : (own.isValid() ? own : KitStyle::ink(theme, KitStyle::Ink::selection)),
        .fontSize = int(std::clamp<qint64>(setting.categoryFontSize, 6, 60)),
        .maxLines = setting.showCategoryIcons ? 2 : 4,
        .glyph = glyph};
    QString name = ItemNameUtil::unknownItem;
    if (category.nameList) name = ItemNameUtil::languageChange(*category.nameList, language);
    auto* button = new MenuTabButton(QStringLiteral("categoryButton_%1").arg(i), name, look, size);
    connect(button, &QAbstractButton::clicked, this, [this, i] { categoryOnSelected(i); });
    _categoryRow->add(button);
  }
  _layoutRows();
}

// Each button's callbacks hold their own shared pointer to the entry, so they do not depend on
// _items staying unchanged, and a guarded pointer to the view.
void MenuViewWidget::_drawItems() {
  _itemGrid->clear();
  QPointer<MenuViewWidget> self(this);
  for (const auto& entry : _items) {
    auto* button = new ItemButton({.onTap = [self, entry](const std::shared_ptr<MenuItem>&) {
                                     if (self) spawn(self->itemOnSelected(entry), self.data());
                                   },
                                   .menuItemId = entry->menuItemId.value_or(0),
                                   .prices = entry->prices,
                                   .defaultPrice = entry->defaultPrice,
                                   .chosen = false,
                                   .onLongPress =
                                       [self, entry] {
                                         if (self) spawn(self->_itemLongPressed(entry), self.data());
                                       }},
                                  this);
    _itemGrid->add(button);
  }
  // A redrawn list begins at its first row, instead of at the offset left by the previous one.
  _itemScroll->verticalScrollBar()->setValue(0);
  _layoutRows();
}

void MenuViewWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _layoutRows();
}

// Gives the menu and category rows their heights first and the items whatever remains. It runs
// after each draw and each resize, since both the number of buttons and the width affect the
// wrapping.
void MenuViewWidget::_layoutRows() {
  const int columns = std::max(1, ResponsiveUtils::getResponsiveDivider());
  const int menuHeight = (_menus.size() / columns) <= 1 ? kTabHeight : kTwoRows;
  const qsizetype categories = _categories.size();
  // With 5 columns, up to 5 categories get one row, 6 to 14 get two and 15 or more get three;
  // whatever does not fit is reached by scrolling.
  int categoryHeight = categories <= columns ? kTabHeight : (categories / columns >= 3 ? kThreeRows : kTwoRows);
  // On a short window three rows of categories would leave the items a single row: the category
  // row, which scrolls, keeps two rows then, so that the grid shows two rows of items.
  const int dividers = 2 * (2 * kDividerSpace + 1);
  const int twoItemRows = 2 * ItemButton::kHeight + kGap;
  if (categoryHeight == kThreeRows && height() - menuHeight - dividers - kThreeRows < twoItemRows) categoryHeight = kTwoRows;
  const int w = width();
  int y = 0;
  _menuScroll->setGeometry(0, y, w, menuHeight);
  _menuRow->relayout(w);
  y += menuHeight + kDividerSpace;
  _dividerTop->setGeometry(0, y, w, 1);
  y += 1 + kDividerSpace;
  _categoryScroll->setGeometry(0, y, w, categoryHeight);
  _categoryRow->relayout(w);
  y += categoryHeight + kDividerSpace;
  _dividerBottom->setGeometry(0, y, w, 1);
  y += 1 + kDividerSpace;
  _itemScroll->setGeometry(0, y, w, std::max(0, height() - y));
  // The bar's width is set aside even while it is hidden, so that the grid neither rewraps when it
  // appears nor loses its right edge, as there is no horizontal scrolling.
  const int scrollBar = _itemScroll->verticalScrollBar()->sizeHint().width();
  _itemGrid->relayout(std::max(0, w - scrollBar));
}

// Takes a pushed item into the menu book only if store data is loaded and already holds an item
// with that id; otherwise the view is left untouched. Afterwards the view returns to its first
// menu and category, even when the replacement reported no change.
void MenuViewWidget::refreshMenu(const std::shared_ptr<MenuItem>& item) {
  if (!item || !item->id) return;
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data) return;
  const bool known = std::any_of(data->menuItems.begin(), data->menuItems.end(),
                                 [&](const std::shared_ptr<MenuItem>& m) { return m && m->id == item->id; });
  if (!known) return;
  const qint64 menuId = _selectedMenu ? _selectedMenu->id.value_or(0) : 0;
  if (!DataService::read()->replaceMenuBookItem(item, menuId))
    qCInfo(lcUi) << "menu: the pushed item" << *item->id << "did not change the menu book";
  initMenu();
}

}  // namespace landscape
