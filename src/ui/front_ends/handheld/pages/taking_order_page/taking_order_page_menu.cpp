/*
 * Draws the menu panel of the hand-held's order-taking page and takes a tapped item to the order.
 * The rules filter the stored menus into three lists, kept by the panel with one index for the
 * menu and one for the category; a choice refills the lists below it and rebuilds the widgets from
 * them. An item tap runs as a coroutine: order check, weight, pending body, then the combo modal,
 * the options modal or a plain add. The badge flies on its own once started and needs nothing from
 * the panel.
 */
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page_menu.h"

#include <QEasingCurve>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScroller>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/store/order/order_requests.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/order_detail_request.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/option/option_rules.h"
#include "ui/front_ends/handheld/dialogs/options_modal/taking_order_page_options_modal.h"
#include "ui/front_ends/handheld/widgets/option_faces/option_faces.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace handpos {
namespace {

constexpr char32_t kCartGlyph = 0xf3a7;  // the icon set has no cart: its plus stands for "added"
// Design width of a category tab; _drawCategories passes it through wi() before use.
constexpr int kCategoryWidth = 120;

// The size goes through spi(), so callers give design sizes and not pixels.
QFont menuPanelFont(double size, int weight = QFont::Normal) {
  return KitStyle::font(ThemeScope::current(), spi(size), weight);
}

// Falls back to language 1 when no language provider can be read, so names can still be looked up.
qint64 menuPanelLanguage() {
  const std::shared_ptr<LanguageCode> language = LanguageCode::read();
  return language ? language->state() : 1;
}

QScrollArea* menuPanelScroll(QWidget* parent, Qt::Orientation orientation) {
  auto* area = new QScrollArea(parent);
  // Only the vertical area stretches its content to the viewport. A horizontal bar must keep its
  // own width, or its tabs would be squeezed into the view and there would be nothing to scroll.
  area->setWidgetResizable(orientation == Qt::Vertical);
  area->setFrameShape(QFrame::NoFrame);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::clearScroll(area);
  // Both scroll bars are off, so the touch gesture is how the user moves the content.
  QScroller::grabGesture(area->viewport(), QScroller::TouchGesture);
  return area;
}

// The busy flag of one item tap, released on every road out.
struct MenuPanelBusy {
  explicit MenuPanelBusy(bool& flag) : _flag(flag) { _flag = true; }
  ~MenuPanelBusy() { _flag = false; }
  bool& _flag;
};

}  // namespace

// --- what the panel offers ---

namespace HandposMenuRules {

// An unset active or localVisible flag counts as off and hides the menu, while an unset
// isUsingSchedule skips the schedule test. A menu that follows a schedule but has an empty
// schedule list is hidden, since any_of over nothing is false.
bool isMenuVisible(const Menu& menu) {
  if (!menu.active.value_or(false)) return false;
  if (menu.isUsingSchedule.value_or(false)) {
    const bool open = std::any_of(menu.schedules.begin(), menu.schedules.end(),
                                  [](const MenuSchedule& s) { return MenuScheduleExtension::isActive(s); });
    if (!open) return false;
  }
  return menu.localVisible.value_or(false);
}

// A link without its category is hidden, so later code can read category.menuCategory of a visible
// entry.
bool isCategoryVisible(const MenuMenuCategory& category) {
  return category.menuCategory && category.menuCategory->active.value_or(false) &&
         category.menuCategory->localVisible.value_or(false);
}

bool isItemVisible(const MenuMenuItem& item) { return item.menuItem && item.menuItem->active.value_or(false); }

// Null entries are dropped here, which lets the panel dereference whatever is in _menus without a
// test.
QList<std::shared_ptr<Menu>> visibleMenus(const QList<std::shared_ptr<Menu>>& menus) {
  QList<std::shared_ptr<Menu>> out;
  for (const auto& m : menus)
    if (m && isMenuVisible(*m)) out.append(m);
  return out;
}

QList<std::shared_ptr<MenuMenuCategory>> visibleCategories(const Menu& menu) {
  QList<std::shared_ptr<MenuMenuCategory>> out;
  for (const auto& c : menu.menuCategories)
    if (c && isCategoryVisible(*c)) out.append(c);
  return out;
}

// Whatever passes has a non-null menuItem. _drawItems relies on this when it reads
// entry->menuItem->nameList unchecked.
QList<std::shared_ptr<MenuMenuItem>> shownItems(const MenuMenuCategory& category) {
  QList<std::shared_ptr<MenuMenuItem>> out;
  for (const auto& i : category.items)
    if (i && isItemVisible(*i)) out.append(i);
  return out;
}

// The order of the tests decides: an item with both combo sections and modifier groups takes the
// combo path. Variant groups count only when the first link has its variantGroup filled in; with a
// first link that is empty and no modifiers the item is added plainly.
Path pathOf(const MenuItem& item) {
  if (!item.comboSections.isEmpty()) return Path::combo;
  if (!item.modifierGroups.isEmpty()) return Path::options;
  if (!item.variantGroups.isEmpty() && item.variantGroups.first() && item.variantGroups.first()->variantGroup)
    return Path::options;
  return Path::plain;
}

// The mark is judged apart from pathOf: the combo mark goes by the item's type, and the dot needs
// only a non-empty group list, without looking inside the first variant link.
Mark markOf(const MenuItem& item) {
  if (item.type == 2) return Mark::combo;
  if (!item.variantGroups.isEmpty() || !item.modifierGroups.isEmpty()) return Mark::dot;
  return Mark::none;
}

}  // namespace HandposMenuRules

// --- the tabs ---

HandposMenuTab::HandposMenuTab(QString key, QString text, bool chosen, bool dark, QSize size, int fontSize, QWidget* parent)
    : QAbstractButton(parent), _chosen(chosen), _dark(dark), _size(size), _fontSize(fontSize) {
  // The key becomes the object name, by which a single tab can be found among its siblings.
  setObjectName(std::move(key));
  setText(std::move(text));
  setFixedSize(size);
  setCursor(Qt::PointingHandCursor);
}

void HandposMenuTab::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel is taken off each side so that the outline, one unit wide and centred on the
  // path, stays inside the widget and is not cut at the edge.
  const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(face, ri(8), ri(8));
  // The dark flag matters only for a chosen tab, where it picks the darker primary colour; tabs
  // not chosen look alike in both bars.
  const QColor fill = _chosen ? KitStyle::ink(_dark ? KitStyle::Ink::primaryDark : KitStyle::Ink::primary)
                              : KitStyle::ink(KitStyle::Ink::cardFill);
  painter.fillPath(path, fill);
  if (!_chosen) {
    painter.setPen(QPen(KitStyle::ink(KitStyle::Ink::divider), 1));
    painter.drawPath(path);
  }
  painter.setPen(_chosen ? KitStyle::ink(KitStyle::Ink::onPrimary) : KitStyle::ink(KitStyle::Ink::secondaryText));
  painter.setFont(menuPanelFont(_fontSize, QFont::Bold));
  // The text may wrap to further lines within the fixed tab size, with a small margin left and
  // right.
  painter.drawText(face.adjusted(wi(6), 0, -wi(6), 0), Qt::AlignCenter | Qt::TextWordWrap, text());
}

// --- the item tile ---

HandposItemTile::HandposItemTile(std::shared_ptr<MenuMenuItem> entry, QString name, int width, QWidget* parent)
    : QAbstractButton(parent), _entry(std::move(entry)), _name(std::move(name)), _width(width) {
  // Reads the member and not the parameter, which has been moved from by now. An entry without an
  // id gives the name ending in 0.
  setObjectName(QStringLiteral("HandposItemTile_%1").arg(_entry && _entry->menuItemId ? *_entry->menuItemId : 0));
  setFixedSize(sizeHint());
  // A disabled button sends no clicked signal, so a sold-out item never reaches itemOnSelected
  // from a tap. This is set once, when the tile is built.
  setEnabled(!isSoldOut());
  setCursor(isSoldOut() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

bool HandposItemTile::isSoldOut() const { return _entry && _entry->menuItem && _entry->menuItem->isSoldOut.value_or(false); }

// A tile without an entry or a catalogue item has no mark, so painting needs no null test of its
// own.
HandposMenuRules::Mark HandposItemTile::mark() const {
  return _entry && _entry->menuItem ? HandposMenuRules::markOf(*_entry->menuItem) : HandposMenuRules::Mark::none;
}

QSize HandposItemTile::sizeHint() const { return {_width, hi(110)}; }

void HandposItemTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool soldOut = isSoldOut();
  const QRectF face = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath path;
  path.addRoundedRect(face, ri(8), ri(8));
  painter.fillPath(path, KitStyle::ink(soldOut ? KitStyle::Ink::disabledFill : KitStyle::Ink::cardFill));
  painter.setPen(QPen(KitStyle::ink(KitStyle::Ink::divider), 1));
  painter.drawPath(path);
  // Set after the face and outline are drawn, so these keep full strength and only the name, price
  // and mark fade.
  if (soldOut) painter.setOpacity(0.5);

  const int pad = wi(10);
  const QFont nameFont = menuPanelFont(ResponsiveUtils::getHandposMenuItemNameFontSize(), QFont::Bold);
  const QFontMetrics metrics(nameFont);
  // The extra 12 on the right keeps the name clear of the dot: the dot is 10 wide and ends at the
  // padding, which leaves a gap of 2 before scaling.
  const int inner = width() - 2 * pad - wi(12);
  // At most two lines, the second cut with an ellipsis.
  QStringList lines;
  QString rest = _name;
  while (!rest.isEmpty() && lines.size() < 2) {
    // Shortens the text one character at a time until it fits. It stops at one character even when
    // that is too wide, so each pass of the outer loop consumes something and the loop ends.
    int cut = rest.size();
    while (cut > 1 && metrics.horizontalAdvance(rest.left(cut)) > inner) --cut;
    // The first line is broken at the last space that fits, so a word is not split if it can be
    // helped. With "Grilled Chicken Sandwich" and room for 17 characters, the last space is at 15:
    // line one is "Grilled Chicken" and "Sandwich" is left for line two. A single long word has no
    // space and is cut where it stops fitting.
    if (cut < rest.size() && lines.size() < 1) {
      const int space = rest.left(cut).lastIndexOf(' ');
      if (space > 0) cut = space;
    }
    // The second line is the last one, so a remainder that does not fit is elided as a whole
    // instead of being cut at the measured place.
    if (lines.size() == 1 && cut < rest.size()) {
      lines.append(metrics.elidedText(rest, Qt::ElideRight, inner));
      rest.clear();
      break;
    }
    lines.append(rest.left(cut).trimmed());
    rest = rest.mid(cut).trimmed();
  }
  painter.setFont(nameFont);
  painter.setPen(KitStyle::ink(KitStyle::Ink::primaryDark));
  int y = pad;
  for (const QString& line : lines) {
    painter.drawText(QRect(pad, y, inner, metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += metrics.height();
  }
  // This is the entry's default price, shown without regard to options or weight; a tile without
  // an entry shows zero.
  const double price = _entry ? _entry->defaultPrice : 0.0;
  painter.setFont(menuPanelFont(14, QFont::Bold));
  painter.setPen(KitStyle::ink(KitStyle::Ink::primary));
  // Placed from the bottom edge, so the price stays on the same level whether the name takes one
  // line or two.
  painter.drawText(QRect(pad, height() - pad - hi(22), width() - 2 * pad, hi(22)), Qt::AlignLeft | Qt::AlignVCenter,
                   MathUtils::currencyFormat(price));

  const HandposMenuRules::Mark m = mark();
  if (m == HandposMenuRules::Mark::combo) {
    const int side = wi(20);
    // The disc sits at half the padding from the top right corner, nearer the edge than the dot,
    // because it is larger.
    const QRectF disc(width() - pad / 2.0 - side, pad / 2.0, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitStyle::ink(KitStyle::Ink::accent));
    painter.drawEllipse(disc);
    painter.setPen(KitStyle::ink(KitStyle::Ink::onPrimary));
    painter.setFont(menuPanelFont(12, QFont::Bold));
    painter.drawText(disc, Qt::AlignCenter, QStringLiteral("C"));
  } else if (m == HandposMenuRules::Mark::dot) {
    const int side = wi(10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(KitStyle::ink(KitStyle::Ink::primary));
    painter.drawEllipse(QRectF(width() - pad - side, pad, side, side));
  }
}

// --- the panel ---

TakingOrderPageMenuContent::ComboModalOpener& TakingOrderPageMenuContent::comboModalOpener() {
  // Created on first use, so it can be filled before any panel exists. The reference lets the
  // caller assign the opener, which is then shared by all panels.
  static ComboModalOpener opener;
  return opener;
}

TakingOrderPageMenuContent::TakingOrderPageMenuContent(QWidget* cartTarget, QWidget* parent)
    : QWidget(parent), _cartTarget(cartTarget) {
  setObjectName("TakingOrderPageMenuContent");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(10), hi(10), wi(10), 0);
  column->setSpacing(hi(8));
  // The three areas must exist before _init() runs, since the draw methods put their content
  // straight into them.
  _menuScroll = menuPanelScroll(this, Qt::Horizontal);
  _menuScroll->setObjectName("TakingOrderPageMenu");
  _categoryScroll = menuPanelScroll(this, Qt::Horizontal);
  _categoryScroll->setObjectName("TakingOrderPageMenuCategories");
  _itemScroll = menuPanelScroll(this, Qt::Vertical);
  _itemScroll->setObjectName("TakingOrderPageMenuItems");
  column->addWidget(_menuScroll);
  column->addWidget(_categoryScroll);
  // Only the item area has a stretch factor, so it takes the height left over by the two bars.
  column->addWidget(_itemScroll, 1);
  _init();
}

// Starts at the first visible menu. With no visible menu the category list is passed on empty, and
// the item list follows it.
void TakingOrderPageMenuContent::_init() {
  _menus = HandposMenuRules::visibleMenus(LocalStorage::menus());
  _menuIndex = 0;
  _drawMenus();
  _setCategories(_menus.isEmpty() ? QList<std::shared_ptr<MenuMenuCategory>>{}
                                  : HandposMenuRules::visibleCategories(*_menus.first()));
}

bool TakingOrderPageMenuContent::hasMenuBar() const { return _menus.size() > 1; }

// Gives no value when there are no menus, since index 0 is then outside the list.
std::optional<qint64> TakingOrderPageMenuContent::_menuId() const {
  if (_menuIndex < 0 || _menuIndex >= _menus.size()) return std::nullopt;
  return _menus[_menuIndex]->id;
}

// Resets to the first category and refills the items before anything is drawn, because the tabs
// read _categoryIndex and the tiles read _items.
void TakingOrderPageMenuContent::_setCategories(QList<std::shared_ptr<MenuMenuCategory>> categories) {
  _categories = std::move(categories);
  _categoryIndex = 0;
  _items = _categories.isEmpty() ? QList<std::shared_ptr<MenuMenuItem>>{} : HandposMenuRules::shownItems(*_categories.first());
  _drawCategories();
  _drawItems();
}

// An index outside the list changes nothing. Choosing a menu always goes back to its first
// category, as _setCategories resets the index.
void TakingOrderPageMenuContent::menusOnSelected(int index) {
  if (index < 0 || index >= _menus.size()) return;
  _menuIndex = index;
  _drawMenus();
  _setCategories(HandposMenuRules::visibleCategories(*_menus[index]));
}

void TakingOrderPageMenuContent::categoryOnSelected(int index) {
  if (index < 0 || index >= _categories.size()) return;
  _categoryIndex = index;
  _items = HandposMenuRules::shownItems(*_categories[index]);
  _drawCategories();
  _drawItems();
  // Clears the selected order lines, so an item tapped next has no anchor unless a line is
  // selected again.
  if (const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read()) selection->clearSelection();
}

// Rounds up to whole columns of two: 5 categories give (5 + 1) / 2 = 3 columns, the last one half
// filled.
int TakingOrderPageMenuContent::categoryColumns() const { return int((_categories.size() + 1) / 2); }

void TakingOrderPageMenuContent::_drawMenus() {
  // takeWidget() hands the old row back to the caller, so it has to be deleted here or each redraw
  // would leave one behind. On the first draw it returns null, and deleting null does nothing.
  delete _menuScroll->takeWidget();
  _menuScroll->setVisible(hasMenuBar());
  if (!hasMenuBar()) return;
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(wi(8));
  const qint64 language = menuPanelLanguage();
  for (int i = 0; i < _menus.size(); ++i) {
    const QString name = ItemNameUtil::languageChange(_menus[i]->nameList, language);
    const QFont font = menuPanelFont(16, QFont::Bold);
    // The tab grows with its name but has a least width. Without scaling, a name 90 wide gives 90
    // + 32 = 122, while one 40 wide gives 72 and is raised to 100.
    const int width = std::max(wi(100), QFontMetrics(font).horizontalAdvance(name) + wi(32));
    auto* tab = new HandposMenuTab(QStringLiteral("TakingOrderPageMenu_%1").arg(i), name, i == _menuIndex, false,
                                   QSize(width, hi(48)), 16, row);
    // The index is captured by value, as the loop variable is gone by the time of a tap.
    connect(tab, &QAbstractButton::clicked, this, [this, i] { menusOnSelected(i); });
    layout->addWidget(tab);
  }
  layout->addStretch(1);
  _menuRow = row;
  _menuScroll->setWidget(row);
  _menuScroll->setFixedHeight(hi(48));
}

void TakingOrderPageMenuContent::_drawCategories() {
  // The old grid comes back to us from the scroll area and goes with its tabs before the new one
  // is made.
  delete _categoryScroll->takeWidget();
  auto* grid = new QWidget;
  auto* layout = new QGridLayout(grid);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(wi(8));
  const int height = hi(ResponsiveUtils::getHandposMenuCategoryHeight());
  const int fontSize = int(ResponsiveUtils::getHandposMenuCategoryFontSize());
  const qint64 language = menuPanelLanguage();
  for (int i = 0; i < _categories.size(); ++i) {
    const auto& category = _categories[i];
    // A category without a name list gets the shared text for unknown items, so its tab is not
    // blank.
    const QString name = category->menuCategory && category->menuCategory->nameList
                             ? ItemNameUtil::languageChange(category->menuCategory->nameList->list(), language)
                             : ItemNameUtil::unknownItem;
    auto* tab = new HandposMenuTab(QStringLiteral("TakingOrderPageMenuCategory_%1").arg(i), name, i == _categoryIndex,
                                   true, QSize(wi(kCategoryWidth), height), fontSize, grid);
    connect(tab, &QAbstractButton::clicked, this, [this, i] { categoryOnSelected(i); });
    // Fills downwards first: indexes 0 and 1 make the first column, 2 and 3 the second, and index
    // 4 goes to row 0 of column 2.
    layout->addWidget(tab, i % 2, i / 2);
  }
  // An empty list still counts as one row, so the bar keeps a height of one tab.
  const int rows = _categories.size() < 2 ? 1 : 2;
  _categoryRow = grid;
  _categoryScroll->setWidget(grid);
  grid->adjustSize();
  // The height covers the rows plus the gap between them, using the same wi(8) as the grid
  // spacing: two rows of 50 with a gap of 8 need 108. A change to the spacing must be made in both
  // places.
  _categoryScroll->setFixedHeight(rows * height + (rows - 1) * wi(8));
}

void TakingOrderPageMenuContent::_drawItems() {
  delete _itemScroll->takeWidget();
  auto* grid = new QWidget;
  KitStyle::fill(grid, KitStyle::Ink::pageBackground);
  auto* layout = new QGridLayout(grid);
  layout->setContentsMargins(0, 0, 0, hi(150));  // room under the bottom area laid over the grid
  layout->setHorizontalSpacing(wi(6));
  layout->setVerticalSpacing(hi(6));
  layout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // The 36 covers the panel's side margins (2 x 10) and the two gaps between three tiles (2 x 6),
  // with 4 to spare. On a screen 396 wide without scaling, a tile gets (396 - 36) / 3 = 120. The
  // lower bound of 1 keeps the width positive on a very narrow screen.
  const int width = std::max(1, int((ScreenUtil::screenWidth() - wi(36)) / 3));
  const qint64 language = menuPanelLanguage();
  for (int i = 0; i < _items.size(); ++i) {
    const std::shared_ptr<MenuMenuItem>& entry = _items[i];
    const QString name = ItemNameUtil::languageChange(entry->menuItem->nameList, language);
    auto* tile = new HandposItemTile(entry, name, width, grid);
    QPointer<QWidget> tileRef(tile);
    // The entry is captured as a shared pointer, so it outlives a change of category during the
    // order check. The tile is held weakly, because a redraw deletes it; it then reads as null and
    // no badge is flown.
    connect(tile, &QAbstractButton::clicked, this, [this, entry, tileRef] { spawn(itemOnSelected(entry, tileRef), this); });
    // Fills along the row: index 4 lands in row 1, column 1.
    layout->addWidget(tile, i / 3, i % 3);
  }
  _itemGrid = grid;
  _itemScroll->setWidget(grid);
}

QList<HandposItemTile*> TakingOrderPageMenuContent::tiles() const {
  if (!_itemGrid) return {};
  // Only direct children are asked for, as the tiles are made with the grid itself as parent.
  return _itemGrid->findChildren<HandposItemTile*>(QString(), Qt::FindDirectChildrenOnly);
}

// An entry without an id matches no number, not even 0. Only tiles of the category now shown are
// searched.
HandposItemTile* TakingOrderPageMenuContent::tileOf(qint64 menuItemId) const {
  for (HandposItemTile* tile : tiles())
    if (tile->entry() && tile->entry()->menuItemId == menuItemId) return tile;
  return nullptr;
}

// Gives no value when there is no navigator, the prompt is closed, or the answer is not a number;
// the caller then gives up the tap. An entered 0 is returned as a real answer.
QCoro::Task<std::optional<double>> TakingOrderPageMenuContent::_scaleWeightInputDialog(QString unit) {
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return std::nullopt;
  NumberInputPopup::Options asked;
  asked.title = i18n("enterWeight") + " (" + unit + ")";
  asked.inputType = QStringLiteral("double");
  asked.initValue = QVariant(0.0);
  // Makes closing the popup tell apart from entering 0, which is also the value it starts with.
  asked.closeGivesNothing = true;
  auto* popup = new NumberInputPopup(std::move(asked));
  const QVariant value = co_await nav->showDialog(popup, DialogOptions().dismissible(true).named("enterWeight"));
  if (!value.isValid() || value.isNull()) co_return std::nullopt;
  bool ok = false;
  const double weight = value.toDouble(&ok);
  if (!ok) co_return std::nullopt;
  co_return weight;
}

// The steps run in a fixed order, and an early return leaves the order without the item. A tap
// made while another is still under way is dropped, not queued.
QCoro::Task<> TakingOrderPageMenuContent::itemOnSelected(std::shared_ptr<MenuMenuItem> entry, QPointer<QWidget> tile) {
  if (!entry || !entry->menuItem || _busy) co_return;
  QPointer<TakingOrderPageMenuContent> self(this);
  // Held in the coroutine's frame, so the flag stays set across the waits below and not just until
  // the first one.
  const MenuPanelBusy busy(_busy);
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  if (!holder) co_return;

  // 1. The store server checks the order first.
  std::optional<OrderInvalidResponse> reply;
  bool unanswered = false;
  try {
    reply = co_await holder->validateOrder();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held menu: the order check had no answer:" << e.what();
    // An exception leaves no usable reply. The separate flag tells this case from a call that
    // returned an empty reply, which does get a message below.
    reply.reset();
    unanswered = true;
  }
  if (!self) co_return;
  // A store out of reach was said already, once, by the store client's own alert.
  if (unanswered) co_return;
  // An empty reply is treated as a refusal. The server's own reason is shown when it has text,
  // otherwise the general failure message.
  if (!reply || reply->hasInvalidReason()) {
    QString why = i18n(QStringLiteral("failure.somethingWrong"));
    if (reply && reply->reason && !reply->reason->isEmpty()) why = *reply->reason;
    LoadingWidget::showMessage(why, 3000, LoadingWidget::Position::center);
    co_return;
  }
  const std::shared_ptr<MenuItem> item = entry->menuItem;

  // 2. A weighed item asks its weight; 0 is no weight.
  std::optional<double> weight;
  // An unset useScale means the item is not weighed, so no prompt appears.
  if (item->useScale.value_or(false)) {
    const std::optional<double> entered = co_await _scaleWeightInputDialog(item->unitType.value_or(QString()));
    // Closing the weight prompt ends the whole tap, whereas an entered 0 goes on without a weight.
    if (!self || !entered) co_return;
    if (*entered > 0) weight = *entered;
  }

  // 3. One selected item line is the anchor of the new line.
  std::optional<QString> anchor;
  if (const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read()) {
    const auto& chosen = selection->state();
    // The anchor needs exactly one selected line, and it must be of type "detail". With two lines
    // selected, or one of another type, the new item is added without an anchor.
    if (chosen.size() == 1 && chosen.first() && chosen.first()->rowType == QLatin1String("detail"))
      anchor = chosen.first()->rowId;
  }

  // 4. The pending body of the new line, as the option rules start one, with its weight.
  const std::optional<qint64> menuId = _menuId();
  // Done before the path is chosen, so the pending body is already in place when a modal opens.
  if (const std::shared_ptr<OrderDetailRequest> pending = OrderDetailRequest::read()) {
    const options::OptionRules rules(item, entry->prices, handheldPolicy());
    OrderDetailReqBody body = rules.newLine(menuId.value_or(0));
    // The weight is set before reprice() gets the body, so the body being priced already carries
    // it.
    body.weight = weight;
    pending->setState(rules.reprice(body));
  }

  // 5. The path.
  QPointer<QWidget> target = _cartTarget;
  // Captures weak pointers to the tile and the cart and not the panel, so a modal can call it much
  // later. If either widget is gone by then, runAddToCartAnimation returns at once.
  const auto flyFrom = [tile, target] { runAddToCartAnimation(tile, target); };
  switch (HandposMenuRules::pathOf(*item)) {
    case HandposMenuRules::Path::combo:
      if (comboModalOpener()) comboModalOpener()(this, item, menuId.value_or(0), flyFrom);
      co_return;
    case HandposMenuRules::Path::options:
      // The modal is not waited for: this coroutine ends here, which releases the busy flag, and
      // the badge runs from onDone.
      TakingOrderPageOptionsModal::open(this, {.menuItem = item, .menuId = menuId, .onDone = flyFrom});
      co_return;
    case HandposMenuRules::Path::plain:
      break;
  }

  // 6. The plain add.
  try {
    // Adds a quantity of 1. The anchor is used on this path only; neither modal is given it here.
    co_await holder->addItem(entry, 1, {.selectedDetailId = anchor, .weight = weight});
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held menu: the item was not added:" << e.what();
    co_return;
  }
  if (!self) co_return;
  LoadingWidget::showMessage("Added " + ItemNameUtil::getItemName(entry->menuItemId.value_or(0), menuPanelLanguage()),
                             2000, LoadingWidget::Position::top);
  flyFrom();
  // Sent for a plain add only, after it has succeeded; the combo and options paths return before
  // this point.
  emit itemAdded();
}

// --- the add-to-cart badge ---

QPointF FlyingCartBadge::cornerAt(QPointF start, QPointF end, double t) {
  // The curve is a quadratic Bezier whose control point lies halfway across and 180 above the
  // start. From (100, 400) to (300, 600) the control is (200, 220), and t = 0.5 gives (200, 360).
  // The curve bends towards the control point without reaching it.
  const QPointF control((start.x() + end.x()) / 2.0, start.y() - 180.0);
  const double u = 1.0 - t;
  const QPointF b = u * u * start + 2.0 * u * t * control + t * t * end;
  // The curve gives the disc's centre; half of kSide is taken off for the corner, so (200, 360)
  // becomes (185, 345).
  return b - QPointF(kSide / 2.0, kSide / 2.0);
}

FlyingCartBadge::FlyingCartBadge(QPointF start, QPointF end, QWidget* overlay) : QWidget(overlay), _start(start), _end(end) {
  setObjectName("FlyingCartBadge");
  // The badge lies over the page while it flies, so taps have to pass through to what is under it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // The widget is 4 larger than the disc on each side, which leaves room for the shadow drawn 2
  // lower. Each move() takes off the same 4 to keep the disc on the curve.
  resize(kSide + 8, kSide + 8);
  move((cornerAt(start, end, 0) - QPointF(4, 4)).toPoint());
  auto* flight = new QVariantAnimation(this);
  flight->setDuration(kDurationMs);
  flight->setStartValue(0.0);
  flight->setEndValue(1.0);
  connect(flight, &QVariantAnimation::valueChanged, this, [this, flight](const QVariant& v) {
    // Progress by time drives the shrinking, while the position uses its own easing below. A zero
    // duration counts as finished and avoids a division by zero.
    const double linear = flight->duration() > 0 ? double(flight->currentTime()) / flight->duration() : 1.0;
    const double t = QEasingCurve(QEasingCurve::InOutQuad).valueForProgress(v.toDouble());
    // Shrinks quickly at first: halfway through, OutQuad gives 0.75 and the scale is 1 - 0.5 x
    // 0.75 = 0.625; at the end it is 0.5.
    _scale = 1.0 - 0.5 * QEasingCurve(QEasingCurve::OutQuad).valueForProgress(linear);
    move((cornerAt(_start, _end, t) - QPointF(4, 4)).toPoint());
    update();
  });
  connect(flight, &QVariantAnimation::finished, this, &QObject::deleteLater);
  // A child added to a window that is already showing stays hidden until shown, and raise() puts
  // it above its siblings.
  show();
  raise();
  flight->start(QAbstractAnimation::DeleteWhenStopped);
}

void FlyingCartBadge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double side = kSide * _scale;
  // Centred in the widget, so the disc shrinks towards its middle and not towards a corner.
  const QRectF disc((width() - side) / 2.0, (height() - side) / 2.0, side, side);
  painter.setPen(Qt::NoPen);
  painter.setBrush(KitStyle::ink(KitStyle::Ink::shadow));
  painter.drawEllipse(disc.translated(0, 2));
  painter.setBrush(KitStyle::ink(KitStyle::Ink::primary));
  painter.drawEllipse(disc);
  // The glyph follows the disc: at scale 0.625 the side is 18.75 and the glyph is 10. The least
  // size of 4 guards against an empty pixmap.
  const int glyph = std::max(4, int(side * 0.55));
  painter.drawPixmap(QPointF(disc.center().x() - glyph / 2.0, disc.center().y() - glyph / 2.0),
                     IconProvider::instance().glyph(kCartGlyph, glyph, KitStyle::ink(KitStyle::Ink::onPrimary), devicePixelRatioF()));
}

void runAddToCartAnimation(QWidget* tile, QWidget* target) {
  // A null pointer here is normal, since callers pass weak pointers that may have been cleared. A
  // hidden tile or target has no useful place on screen.
  if (!tile || !target || !target->isVisible() || !tile->isVisible()) return;
  QWidget* overlay = target->window();
  if (!overlay) return;
  // Both centres are mapped into the target's window, the badge's parent, so they share one
  // coordinate system. mapTo() needs the tile to be inside that same window.
  const QPointF start = tile->mapTo(overlay, tile->rect().center());
  const QPointF end = target->mapTo(overlay, target->rect().center());
  // The window owns the badge as its child, and the badge deletes itself when its flight ends, so
  // no pointer is kept.
  new FlyingCartBadge(start, end, overlay);
}

}  // namespace handpos
