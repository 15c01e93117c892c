#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

#include "local_storage/local_storage.h"
#include "models/menu/menu_category.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/customer_service/customer_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/tablet/pages/menu_page/tablet_menu_model.h"
#include "ui/front_ends/tablet/sorvel_pages/cart_panel/vq_cart_panel.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/vq_menu_rules.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_dialogs.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_header.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_lists.h"
#include "ui/front_ends/tablet/sorvel_pages/menu_page/widgets/vq_menu_profile.h"
#include "ui/front_ends/tablet/sorvel_pages/options_popup/vq_options_popup.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/add_item_button/add_item_button.h"
#include "ui/runtime/clock_tween.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

// The shade over the body while the cart is out: every touch is its own; a tap, or a drag to
// the right of more than 12, closes the cart.
class PageDimLayer : public QWidget {
 public:
  explicit PageDimLayer(QWidget* parent) : QWidget(parent) { setObjectName("VQTabletOrderMenuPageDim"); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), KitStyle::ink(KitStyle::Ink::barrier));
  }
};

// A link piece of the sign-in hint: underlined in the primary colour.
QLabel* _pagePiece(const QString& key, const QString& text, bool link, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  QFont font = KitStyle::font(ThemeScope::current(), spi(16));
  font.setUnderline(link);
  label->setFont(font);
  KitStyle::inkText(label, link ? KitStyle::Ink::primary : KitStyle::Ink::text);
  if (link) label->setCursor(Qt::PointingHandCursor);
  return label;
}

// A piece of text that acts on a tap.
class PageTapLabel : public QLabel {
 public:
  PageTapLabel(std::function<void()> onTap, QWidget* parent) : QLabel(parent), _onTap(std::move(onTap)) {}

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && _onTap) _onTap();
  }

 private:
  std::function<void()> _onTap;
};

}  // namespace

VQTabletOrderMenuPage::VQTabletOrderMenuPage(QWidget* parent) : PageBase(parent) {
  setObjectName("VQTabletOrderMenuPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  _gridScroll = new ClockTween(kGridScrollMs, QEasingCurve::OutCubic, 0, this);
  connect(_gridScroll, &ClockTween::valueChanged, this, [this](double offset) {
    if (_grid) _grid->verticalScrollBar()->setValue(int(std::lround(offset)));
  });
  _init();
  Order::Ptr order;
  try {
    order = TakingOrder::read()->state();
  } catch (const std::exception&) {
  }
  _signInHint = !order || !order->customerID || order->customerID->isEmpty();
  QPointer<VQTabletOrderMenuPage> self(this);
  _hintTimer = Clock::instance().singleShot(kHintMs, this, [self] {
    if (self && self->isVisible()) self->setSignInHint(false);
  });
  try {
    // A member signing in or out changes the prices on the cards.
    _customerWatch = Providers::watch(CustomerService::providerName, this, [self] {
      if (self) self->_fillMenuArea();
    });
  } catch (const std::exception&) {
  }
  // The first category is chosen (by _init) before the page is built: its grid is made once.
  shows({AppWideProviders::languageRefreshKey});
}

VQTabletOrderMenuPage::~VQTabletOrderMenuPage() { _hintTimer.cancel(); }

VQTabletOrderMenuPage* VQTabletOrderMenuPage::of(QWidget* context) {
  for (QWidget* w = context; w; w = w->parentWidget())
    if (auto* page = qobject_cast<VQTabletOrderMenuPage*>(w)) return page;
  return nullptr;
}

void VQTabletOrderMenuPage::openItemOptions(QWidget* context, const MenuMenuItem::Ptr& item, qint64 menuId) {
  if (!item) return;
  if (openOptions) {
    openOptions(context, item, QString::number(menuId));
    return;
  }
  if (item->menuItem) {
    // The branded variant's own options popup.
    openVQOptionsPopup(context, item->menuItem, menuId);
    return;
  }
  Navigator* nav = Navigator::rootOf(context);
  if (!nav) return;
  const auto prices = activePrices(*item);
  const std::shared_ptr<const Data> data = DataService::storeData();
  const auto groups = data ? itemVariantGroups(*item, *data) : QList<std::shared_ptr<VariantGroup>>();
  std::shared_ptr<const VariantGroup> group =
      !prices.isEmpty() && !groups.isEmpty() ? AddItemRules::firstPriceGroup(groups, prices) : nullptr;
  std::optional<QList<MenuMenuItemPrice>> priceList;
  if (group) {
    QList<MenuMenuItemPrice> list;
    for (const auto& price : prices) list << *price;
    priceList = list;
  }
  nav->pushRoute(TabletOrderRouter::options(item->menuItem, menuId, group, priceList));
}

void VQTabletOrderMenuPage::_init() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (data) _menus = VqMenuRules::offeredMenus(LocalStorage::menus(), *data);
  else qCWarning(lcUi) << "vq menu: no store data; the menu is empty";
  _expanded.clear();
  for (int i = 0; i < _menus.size(); ++i) _expanded << (i == 0);
  if (_menus.isEmpty()) return;
  _categories = VqMenuRules::visibleCategories(*_menus.first());
  if (_categories.isEmpty()) return;
  // The first category is the one on show, as a tap on it would choose it.
  const MenuMenuCategory& first = _categories.first();
  _selectedCategoryId = first.menuCategoryID;
  _shownMenuIndex = 0;
  _isFeature = first.menuCategory && first.menuCategory->isFeature;
  _items = VqMenuRules::visibleItems(first);
}

qint64 VQTabletOrderMenuPage::shownMenuId() const {
  if (_shownMenuIndex < 0 || _shownMenuIndex >= _menus.size()) return 0;
  return _menus.at(_shownMenuIndex)->id.value_or(0);
}

bool VQTabletOrderMenuPage::showsRecommendation() const {
  return VqMenuRules::showRecommendation(_selectedMenuIndex, _selectedCategoryId,
                                         _categories.isEmpty() ? std::nullopt : _categories.first().menuCategoryID,
                                         _items.isEmpty());
}

void VQTabletOrderMenuPage::onSelectMenuCategory(const MenuMenuCategory& category, int menuIndex) {
  _selectedCategoryId = category.menuCategoryID;
  _isFeature = category.menuCategory && category.menuCategory->isFeature;
  _items = VqMenuRules::visibleItems(category);
  // The cards go with the menu of the category on show.
  if (menuIndex >= 0) _shownMenuIndex = menuIndex;
  _fillMenuArea();
}

void VQTabletOrderMenuPage::menusOnSelected(int menuIndex) {
  if (menuIndex < 0 || menuIndex >= _expanded.size()) return;
  _selectedMenuIndex = menuIndex;
  _expanded[menuIndex] = !_expanded[menuIndex];
  chevronTurn(menuIndex)->animateTo(_expanded[menuIndex] ? 90 : 0);
  _fillMenuArea();
}

ClockTween* VQTabletOrderMenuPage::profileFill() {
  if (!_profileFill) _profileFill = new ClockTween(kProfileFillMs, QEasingCurve::OutCubic, 0, this);
  return _profileFill;
}

ClockTween* VQTabletOrderMenuPage::chevronTurn(int menuIndex) {
  while (_chevronTurns.size() <= menuIndex) _chevronTurns << nullptr;
  if (!_chevronTurns[menuIndex])
    _chevronTurns[menuIndex] = new ClockTween(kChevronTurnMs, QEasingCurve::InOutQuad, isExpanded(menuIndex) ? 90 : 0, this);
  return _chevronTurns[menuIndex];
}

void VQTabletOrderMenuPage::setCartOpen(bool open) {
  if (_cartOpen == open) return;
  _cartOpen = open;
  // The cart layer stands in place (and stays while the panel slides out): the panel slides
  // inside it, in from its right edge and out again, and the layer goes once the panel is out.
  _cartLeaving = !open && _panel;
  _placeLayers();
  if (_panel) _panel->setCartOpen(open);
  if (auto* header = findChild<VQTabletOrderMenuPageHeader*>()) header->refresh();
}

void VQTabletOrderMenuPage::setProfileOpen(bool open) {
  if (_profileOpen == open) return;
  _profileOpen = open;
  if (auto* header = findChild<VQTabletOrderMenuPageHeader*>()) header->refresh();
  _fillMenuArea();
}

void VQTabletOrderMenuPage::setSignInHint(bool show) {
  if (_signInHint == show) return;
  _signInHint = show;
  _placeLayers();
}

void VQTabletOrderMenuPage::onAuth(bool isLogin) {
  Navigator* nav = Navigator::rootOf(this);
  if (!nav || Navigator::isNamed(nav->top(), QStringLiteral("VQTabletOrderMenuPageCustomerAuth"))) return;
  nav->pushDialog(new VQTabletOrderMenuPageCustomerAuth(this, isLogin),
                  DialogOptions().named(QStringLiteral("VQTabletOrderMenuPageCustomerAuth")).dismissible(false));
}

void VQTabletOrderMenuPage::build() {
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new VQTabletOrderMenuPageHeader(this, this));
  _body = new QWidget(this);
  _body->setObjectName("VQTabletOrderMenuPageBody");
  column->addWidget(_body, 1);
  auto* bodyLayout = new QHBoxLayout(_body);
  bodyLayout->setContentsMargins(0, 0, 0, 0);
  bodyLayout->setSpacing(0);

  // The sign-in hint: five pieces on one line, the second and fourth links, and a close mark.
  _banner = new QWidget(_body);
  _banner->setObjectName("VQTabletOrderMenuPageLoginHint");
  KitStyle::fill(_banner, KitStyle::Ink::pageBackground);
  KitStyle::shadow(_banner, 8, {0, 2});
  auto* line = new QHBoxLayout(_banner);
  line->setContentsMargins(wi(36), 0, wi(36), 0);
  line->setSpacing(0);
  line->addStretch(1);
  QPointer<VQTabletOrderMenuPage> self(this);
  const struct {
    const char* key;
    const char* english;
  } pieces[5] = {{"tabletOrder.menuPage.loginHintPart1", "Members save more: "},
                 {"tabletOrder.menuPage.loginHintPart2", "Sign in"},
                 {"tabletOrder.menuPage.loginHintPart3", " or "},
                 {"tabletOrder.menuPage.loginHintPart4", "sign up"},
                 {"tabletOrder.menuPage.loginHintPart5", " to see member prices."}};
  for (int i = 0; i < 5; ++i) {
    const QString key = QStringLiteral("VQTabletOrderMenuPageLoginHintPart%1").arg(i + 1);
    const bool link = i == 1 || i == 3;
    QLabel* label;
    if (link) {
      const bool login = i == 1;
      auto* tap = new PageTapLabel([self, login] { if (self) self->onAuth(login); }, _banner);
      tap->setText(say(pieces[i].key, pieces[i].english));
      label = tap;
      label->setObjectName(key);
      QFont font = KitStyle::font(ThemeScope::current(), spi(16));
      font.setUnderline(true);
      label->setFont(font);
      KitStyle::inkText(label, KitStyle::Ink::primary);
    } else {
      label = _pagePiece(key, say(pieces[i].key, pieces[i].english), false, _banner);
    }
    line->addWidget(label);
  }
  line->addStretch(1);
  auto* close = new QPushButton(_banner);
  close->setObjectName("VQTabletOrderMenuPageLoginHintClose");
  KitStyle::flatButton(close);
  close->setIcon(QIcon(IconProvider::instance().glyph(AppIcons::close, spi(22), KitStyle::ink(KitStyle::Ink::text),
                                                      devicePixelRatioF())));
  close->setIconSize(QSize(spi(22), spi(22)));
  connect(close, &QPushButton::clicked, this, [this] { setSignInHint(false); });
  line->addWidget(close);

  _dim = new PageDimLayer(_body);
  _dim->installEventFilter(this);
  _cartLeaving = false;  // a new panel stands where the flag puts it
  _cart = new QWidget(_body);
  _cart->setObjectName("VQTabletOrderMenuPageCart");
  KitStyle::cardFill(_cart);
  auto* cartLayout = new QVBoxLayout(_cart);
  cartLayout->setContentsMargins(0, 0, 0, 0);
  QWidget* content = makeCartPanel ? makeCartPanel(_cart) : nullptr;
  if (!content) {
    // The branded cart panel: it follows the order itself and asks the page to open or close
    // the cart layer; its promotion link opens the branded promotion-code dialog.
    auto* panel = new VQCartPanel(_cart);
    panel->setCartOpen(_cartOpen);
    QPointer<VQTabletOrderMenuPage> self(this);
    connect(panel, &VQCartPanel::cartOpenChanged, this, [self](bool open) {
      if (self) self->setCartOpen(open);
    });
    connect(panel, &VQCartPanel::slid, this, [self](bool open) {
      if (!self || open || !self->_cartLeaving) return;
      self->_cartLeaving = false;
      self->_placeLayers();
    });
    panel->setOnPromo([self] {
      if (!self) return;
      if (Navigator* nav = Navigator::rootOf(self))
        nav->pushDialog(new VQTabletOrderMenuPagePromoCode, DialogOptions().named("VQTabletOrderMenuPagePromoCode"));
    });
    _panel = panel;
    content = panel;
  }
  // The branded panel places itself in the layer (its slide moves it); other content fills it.
  if (content != _panel) cartLayout->addWidget(content);
  _fillMenuArea();
}

void VQTabletOrderMenuPage::_fillMenuArea() {
  if (!_body) return;
  // Where the grid being replaced stands (a moving grid: where its move stands now), and whether
  // the new one shows another item list.
  const int offsetBefore = _gridScroll->isRunning() ? int(std::lround(_gridScroll->value()))
                           : _grid                  ? _grid->verticalScrollBar()->value()
                                                    : 0;
  const bool listChanged = _grid && _gridItems != _items;
  auto* bodyLayout = static_cast<QHBoxLayout*>(_body->layout());
  if (_menuArea) {
    // Taken out now, gone once the tap that asked for it has ended.
    bodyLayout->removeWidget(_menuArea);
    _menuArea->hide();
    _menuArea->setParent(nullptr);  // out of the tree now (nothing finds it), gone once the tap has ended
    _menuArea->deleteLater();
  }
  auto* area = new QWidget(_body);
  area->setObjectName("VQTabletOrderMenuPageMenuArea");
  auto* row = new QHBoxLayout(area);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _grid = nullptr;
  if (_profileOpen) {
    row->addWidget(new VQTabletOrderMenuPageProfile(this, area));
  } else {
    row->addWidget(new VQTabletOrderMenuPageMenus(this, area));
    auto* grid = new VQTabletOrderMenuPageMenuItems(this, area);
    row->addWidget(grid, 1);
    _grid = grid;
    _gridItems = _items;
  }
  _menuArea = area;
  bodyLayout->addWidget(area);
  area->show();
  _placeLayers();
  _placeGrid(offsetBefore, listChanged);
}

void VQTabletOrderMenuPage::_placeGrid(int offsetBefore, bool listChanged) {
  if (!_grid) {
    _gridScroll->jumpTo(0);
    return;
  }
  // After the next frame, once the new grid knows its height: the same list keeps the guest's
  // place; another list starts where the old one stood and goes back to the top, while on show.
  QPointer<QScrollArea> grid(_grid);
  QPointer<VQTabletOrderMenuPage> self(this);
  QMetaObject::invokeMethod(
      this,
      [self, grid, offsetBefore, listChanged] {
        if (!self || !grid || grid != self->_grid) return;  // a newer grid took its place
        // Laid out from the body down, so that the grid knows its height before it is placed.
        for (QWidget* w : {static_cast<QWidget*>(self->_body), grid->parentWidget(), grid->widget()})
          if (w && w->layout()) w->layout()->activate();
        QScrollBar* bar = grid->verticalScrollBar();
        if (listChanged && offsetBefore > 0 && grid->isVisible()) {
          self->_gridScroll->jumpTo(offsetBefore);
          bar->setValue(offsetBefore);
          self->_gridScroll->animateTo(0);
          return;
        }
        const int offset = listChanged ? 0 : offsetBefore;
        self->_gridScroll->jumpTo(offset);
        bar->setValue(offset);
        if (bar->value() == offset) return;
        // Cards that finish their layout later make the grid taller: the place is taken once
        // the grid is tall enough for it.
        auto held = std::make_shared<QMetaObject::Connection>();
        *held = QObject::connect(bar, &QScrollBar::rangeChanged, grid, [bar, offset, held](int, int) {
          bar->setValue(offset);
          if (bar->value() == offset) QObject::disconnect(*held);
        });
      },
      Qt::QueuedConnection);
}

void VQTabletOrderMenuPage::_placeLayers() {
  if (!_body) return;
  const QRect body = _body->rect();
  if (_banner) {
    _banner->setGeometry(0, 0, body.width(), hi(50));
    _banner->setVisible(_signInHint);
    _banner->raise();
  }
  if (_dim) {
    _dim->setGeometry(body);
    _dim->setVisible(_cartOpen);
    _dim->raise();
  }
  if (_cart) {
    const int width = wi(kCartWidth);
    // Out at the right edge while open (or while its panel slides out), just beyond it while
    // closed.
    const bool standing = _cartOpen || _cartLeaving;
    _cart->setGeometry(standing ? body.width() - width : body.width(), 0, width, body.height());
    _cart->setVisible(standing);
    _cart->raise();
  }
}

void VQTabletOrderMenuPage::showEvent(QShowEvent* event) {
  PageBase::showEvent(event);
  if (Route* route = Navigator::routeOf(this)) route->willPop = [] { return false; };
  _placeLayers();
}

void VQTabletOrderMenuPage::resizeEvent(QResizeEvent* event) {
  PageBase::resizeEvent(event);
  _placeLayers();
}

bool VQTabletOrderMenuPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _dim) {
    if (event->type() == QEvent::MouseButtonPress) {
      _dragFrom = static_cast<QMouseEvent*>(event)->position().toPoint();
      _dragged = false;
      return true;
    }
    if (event->type() == QEvent::MouseMove) {
      const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
      if (at == _dragFrom) return true;
      _dragged = true;
      // Each drag step counts on its own: one of more than 12 to the right closes the cart.
      if (at.x() - _dragFrom.x() > kDragClose) setCartOpen(false);
      _dragFrom = at;
      return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      if (!_dragged) setCartOpen(false);
      return true;
    }
  }
  return PageBase::eventFilter(watched, event);
}

}  // namespace tablet
