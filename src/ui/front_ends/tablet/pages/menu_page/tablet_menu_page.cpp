#include "ui/front_ends/tablet/pages/menu_page/tablet_menu_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/menu_category.h"
#include "models/menu/menu_item.h"
#include "models/pos_setting/tablet_order_setting.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/language/language_code.h"
#include "services/store/data/data_service.h"
#include "providers/order_provider/order_session.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/add_item_button/add_item_button.h"
#include "ui/front_ends/tablet/widgets/call_service/call_service_dialog.h"
#include "ui/front_ends/tablet/widgets/header/header_buttons.h"
#include "ui/front_ends/tablet/widgets/item_picture/item_picture.h"
#include "ui/runtime/clock_tween.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "utils/alert_sink.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/growing_rows.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace {

// The pager's frame: its pages stand side by side, placed by the page on every resize.
class PagerFrame : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void()> onResize;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (onResize) onResize();
  }
};

}  // namespace

namespace tablet {
namespace {

QString _mode() {
  try {
    return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state().mode;
  } catch (const std::exception&) {
    return QString::fromLatin1(TabletOrderSetting::selfOrderMode);
  }
}
bool _is(const QString& mode, const char* which) { return mode == QLatin1String(which); }

qint64 _language() {
  try {
    return LanguageCode::read()->state();
  } catch (const std::exception&) {
    return 1;
  }
}

QLabel* _text(const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  // Through the palette: a grid of many cards opens without a sheet per label.
  KitStyle::paletteText(label, ink);
  return label;
}

// The picture area of a card: the picture cropped to cover a rounded card, or the item's name
// on a white one.
class PictureArea : public QPushButton {
 public:
  // It paints all of itself: no face, no sheet.
  PictureArea(QString name, QWidget* parent, int nameSize = 25)
      : QPushButton(parent), _name(std::move(name)), _nameSize(nameSize) {}
  void setPicture(const QImage& picture) {
    _picture = picture;
    update();
  }
  bool hasPicture() const { return !_picture.isNull(); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), ri(20), ri(20));
    p.fillPath(card, KitStyle::ink(KitStyle::Ink::cardFill));
    if (!_picture.isNull()) {
      p.setClipPath(card);
      KitStyle::paintCover(p, QRectF(rect()), _picture);
      return;
    }
    p.setPen(KitStyle::ink(KitStyle::Ink::outline));
    p.drawPath(card);
    p.setPen(KitStyle::ink(KitStyle::Ink::text));
    p.setFont(KitStyle::boldFont(ThemeScope::current(), spi(_nameSize)));
    p.drawText(rect().adjusted(wi(20), 0, -wi(20), 0), Qt::AlignCenter | Qt::TextWordWrap, _name);
  }

 private:
  QString _name;
  int _nameSize;
  QImage _picture;
};

// The picture of an item, once fetched, on its picture area.
void _loadPicture(QWidget* owner, const MenuMenuItem& item, QPointer<QWidget> area) {
  if (!item.menuItem || !item.menuItem->imageID || !item.menuItem->image || !item.menuItem->image->imageUrl) return;
  loadItemPicture(owner, *item.menuItem->image->imageUrl, [area](const QImage& picture) {
    if (area) static_cast<PictureArea*>(area.data())->setPicture(picture);
  });
}

// A category of the list: the chosen one on a rounded primary face.
class CategoryEntry : public QPushButton {
 public:
  CategoryEntry(bool chosen, QWidget* parent) : QPushButton(parent), _chosen(chosen) { setFlat(true); }
  bool isChosen() const { return _chosen; }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!_chosen) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    face.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    p.fillPath(face, KitStyle::ink(KitStyle::Ink::primary));
  }

 private:
  bool _chosen;
};

}  // namespace

// --- MenuPageHeader ---

MenuPageHeader::MenuPageHeader(QWidget* parent) : QWidget(parent) {
  setObjectName("MenuPageHeader");
  setFixedHeight(hi(170));
  KitStyle::fill(this, KitStyle::Ink::primary);
  const QString mode = _mode();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* leading = new HeaderLeadingInfo(this);
  leading->setFixedWidth(wi(500));
  row->addWidget(leading, 0, Qt::AlignVCenter);
  row->addStretch(1);
  row->addWidget(new HeaderHomeButton(false, this), 0, Qt::AlignVCenter);
  row->addWidget(new HeaderLanguageButton(this), 0, Qt::AlignVCenter);
  if (_is(mode, TabletOrderSetting::tableSideMode)) row->addWidget(new HeaderCallServiceButton(this), 0, Qt::AlignVCenter);
  if (!_is(mode, TabletOrderSetting::digitalMenuMode))
    row->addWidget(new HeaderShoppingCartButton(this), 0, Qt::AlignVCenter);
  if (_is(mode, TabletOrderSetting::tableSideMode) || _is(mode, TabletOrderSetting::staffOrderMode))
    row->addWidget(new HeaderOrderButton(this), 0, Qt::AlignVCenter);
}

// --- MenuPageMenuItemCard ---

QStringList MenuPageMenuItemCard::priceTexts(const MenuMenuItem& item) {
  const auto prices = activePrices(item);
  QStringList texts;
  if (prices.size() >= 1 && prices.size() <= 3) {
    for (const auto& price : prices) texts << MathUtils::currencyFormat(price->price.value_or(item.defaultPrice));
  } else {
    texts << MathUtils::currencyFormat(item.defaultPrice);
  }
  return texts;
}

MenuPageMenuItemCard::MenuPageMenuItemCard(std::shared_ptr<MenuMenuItem> item, const Data* data, QWidget* parent,
                                           std::function<void()> onOpen)
    : QWidget(parent) {
  setObjectName(QStringLiteral("MenuPageMenuItemCard_%1").arg(item->menuItemId.value_or(0)));
  const QString name = item->menuItem ? ItemNameUtil::languageChange(item->menuItem->nameList, _language()) : QString();
  // The card fills its cell; the picture keeps to the cell's width.
  const int cellWidth = TabletOrderMenuPage::cellSize().width();
  const int pictureWidth = std::max(1, std::min(wi(515), cellWidth) - spi(10));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* picture = new PictureArea(name, this);
  picture->setObjectName("MenuPageMenuItemPicture");
  picture->setFixedSize(pictureWidth, hi(380));
  if (onOpen) connect(picture, &QPushButton::clicked, this, [onOpen] { onOpen(); });
  _picture = picture;
  column->addWidget(picture, 0, Qt::AlignHCenter);
  column->addSpacing(hi(20));
  auto* title = _text(QStringLiteral("MenuPageMenuItemName"), name, 36, QFont::Normal, KitStyle::Ink::text, this);
  title->setAlignment(Qt::AlignCenter);
  title->setFixedWidth(pictureWidth);
  title->setText(title->fontMetrics().elidedText(name, Qt::ElideRight, pictureWidth));
  column->addWidget(title, 0, Qt::AlignHCenter);
  column->addSpacing(hi(20));
  auto* prices = new QHBoxLayout();
  prices->addStretch(1);
  for (const QString& text : priceTexts(*item)) {
    auto* price = _text(QStringLiteral("MenuPageMenuItemPrice"), text, 36, QFont::Normal, KitStyle::Ink::selection, this);
    price->setAlignment(Qt::AlignCenter);
    price->setFixedSize(wi(155), hi(50));
    prices->addWidget(price);
  }
  prices->addStretch(1);
  column->addLayout(prices);
  column->addSpacing(hi(32));
  if (!_is(_mode(), TabletOrderSetting::digitalMenuMode)) {
    const auto groups = data ? itemVariantGroups(*item, *data) : QList<std::shared_ptr<VariantGroup>>();
    column->addWidget(new MenuPageAddItemButton(item, groups, activePrices(*item), true, this));
  }
  column->addStretch(1);
  _loadPicture(this, *item, _picture);
}

// --- MenuPageMenuItemDetail ---

QStringList MenuPageMenuItemDetail::priceTexts(const MenuMenuItem& item) {
  const auto prices = activePrices(item);
  QStringList texts;
  for (const auto& price : prices) texts << MathUtils::currencyFormat(price->price.value_or(item.defaultPrice));
  if (texts.isEmpty()) texts << MathUtils::currencyFormat(item.defaultPrice);
  return texts;
}

MenuPageMenuItemDetail::MenuPageMenuItemDetail(std::shared_ptr<MenuMenuItem> item, const Data* data, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("MenuPageMenuItemDetail_%1").arg(item->menuItemId.value_or(0)));
  const qint64 language = _language();
  const QString name = item->menuItem ? ItemNameUtil::languageChange(item->menuItem->nameList, language) : QString();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The picture takes the free height, up to its box, 40 in from the edges.
  auto* pictureBox = new QWidget(this);
  auto* pictureLine = new QHBoxLayout(pictureBox);
  pictureLine->setContentsMargins(spi(40), spi(40), spi(40), spi(40));
  auto* picture = new PictureArea(name, pictureBox, 50);
  picture->setObjectName("MenuPageMenuItemDetailPicture");
  picture->setMaximumSize(wi(1100), hi(1000));
  picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // A drag over the picture turns the views: the picture takes no press of its own.
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  pictureLine->addWidget(picture);
  _picture = picture;
  column->addWidget(pictureBox, 1);
  // Below it, the name, the description and the prices with the add-item button.
  auto* block = new QWidget(this);
  block->setFixedHeight(hi(400));
  auto* blockColumn = new QVBoxLayout(block);
  blockColumn->setContentsMargins(0, 0, 0, 0);
  blockColumn->setSpacing(0);
  blockColumn->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  const int width = wi(1000);
  auto* title = _text(QStringLiteral("MenuPageMenuItemDetailName"), name, 35, QFont::Bold, KitStyle::Ink::selection, block);
  title->setFixedWidth(width);
  title->setText(title->fontMetrics().elidedText(name, Qt::ElideRight, width));
  blockColumn->addWidget(title, 0, Qt::AlignHCenter);
  blockColumn->addSpacing(hi(10));
  const QString description = item->menuItem ? item->menuItem->description.value_or(QString()) : QString();
  auto* about = _text(QStringLiteral("MenuPageMenuItemDetailDescription"), description, 28, QFont::Normal, KitStyle::Ink::text, block);
  about->setFixedWidth(width);
  about->setWordWrap(true);
  about->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // At most three lines, the last one cut with an ellipsis.
  {
    const QFontMetrics metrics(about->font());
    about->setFixedHeight(metrics.lineSpacing() * 3);
    QString shown;
    QString rest = description;
    for (int line = 0; line < 3 && !rest.isEmpty(); ++line) {
      if (line == 2) {
        shown += metrics.elidedText(rest.simplified(), Qt::ElideRight, width);
        break;
      }
      // The longest head of the rest that fits on one line, broken at a space where one is.
      int fit = rest.size();
      while (fit > 1 && metrics.horizontalAdvance(rest.left(fit)) > width) --fit;
      if (fit < rest.size()) {
        const int space = rest.left(fit).lastIndexOf(QLatin1Char(' '));
        if (space > 0) fit = space + 1;
      }
      shown += rest.left(fit).trimmed();
      rest = rest.mid(fit).trimmed();
      if (!rest.isEmpty()) shown += QLatin1Char('\n');
    }
    about->setText(shown);
  }
  blockColumn->addWidget(about, 0, Qt::AlignHCenter);
  blockColumn->addSpacing(hi(20));
  auto* bottom = new QWidget(block);
  bottom->setFixedWidth(width);
  auto* bottomRow = new QHBoxLayout(bottom);
  bottomRow->setContentsMargins(0, 0, 0, 0);
  bottomRow->setSpacing(wi(20));
  for (const QString& text : priceTexts(*item)) {
    auto* price = _text(QStringLiteral("MenuPageMenuItemDetailPrice"), text, 35, QFont::Bold, KitStyle::Ink::selection, bottom);
    price->setAlignment(Qt::AlignCenter);
    bottomRow->addWidget(price);
  }
  bottomRow->addStretch(1);
  if (!_is(_mode(), TabletOrderSetting::digitalMenuMode)) {
    const auto groups = data ? itemVariantGroups(*item, *data) : QList<std::shared_ptr<VariantGroup>>();
    bottomRow->addWidget(new MenuPageAddItemButton(item, groups, activePrices(*item), false, bottom));
  }
  blockColumn->addWidget(bottom, 0, Qt::AlignHCenter);
  column->addWidget(block);
  _loadPicture(this, *item, _picture);
}

// --- MenuPageMenuItemPageViews ---

MenuPageMenuItemPageViews::MenuPageMenuItemPageViews(QList<std::shared_ptr<MenuMenuItem>> items, int first,
                                                     std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), _items(std::move(items)), _onClose(std::move(onClose)) {
  setObjectName("MenuPageMenuItemPageViews");
  auto* back = new IconButton({.key = QStringLiteral("MenuPageMenuItemViewsBack"),
                               .glyph = AppIcons::arrowBack,
                               .size = std::min(wi(200), hi(200)),
                               .iconSize = spi(120),
                               .ink = KitStyle::Ink::primary,
                               .onPressed = [this] { turnTo(_index - 1); }},
                              this);
  _back = back;
  auto* close = new IconButton({.key = QStringLiteral("MenuPageMenuItemViewsClose"),
                                .glyph = AppIcons::cancelRounded,
                                .size = std::min(wi(150), hi(150)),
                                .iconSize = spi(100),
                                .ink = KitStyle::Ink::primary,
                                .onPressed = [this] {
                                  // Queued: the views go with the close, not under the press.
                                  QMetaObject::invokeMethod(this, [this] {
                                    if (_onClose) _onClose();
                                  }, Qt::QueuedConnection);
                                }},
                               this);
  _close = close;
  _slide = new ClockTween(kTurnMs, QEasingCurve::OutCubic, 0, this);
  connect(_slide, &ClockTween::valueChanged, this, [this] { _place(); });
  turnTo(first);
}

void MenuPageMenuItemPageViews::turnTo(int index) {
  if (_items.isEmpty()) return;
  index = std::clamp(index, 0, int(_items.size()) - 1);
  if (_detail && index == _index) return;
  // A turn slides the new view in from the side it comes from; the first view stands at once.
  const int from = _detail ? (index > _index ? width() : -width()) : 0;
  _index = index;
  if (_detail) {
    _detail->hide();
    _detail->deleteLater();
  }
  _slide->jumpTo(from);
  if (from != 0) _slide->animateTo(0);
  const std::shared_ptr<const Data> data = DataService::storeData();
  auto* detail = new MenuPageMenuItemDetail(_items.at(_index), data.get(), this);
  _detail = detail;
  _place();
  detail->show();
  // The controls stay above the view.
  if (_back) _back->raise();
  if (_close) _close->raise();
}

void MenuPageMenuItemPageViews::_place() {
  if (_detail) _detail->setGeometry(rect().translated(_slide ? int(std::lround(_slide->value())) : 0, 0));
  if (_back) {
    _back->move(0, spi(550));
    _back->setVisible(_index >= 1);
  }
  if (_close) _close->move(width() - spi(20) - _close->width(), 0);
}

void MenuPageMenuItemPageViews::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _place();
}

void MenuPageMenuItemPageViews::mousePressEvent(QMouseEvent* event) {
  _pressAt = event->position().toPoint();
  _pressed = true;
  event->accept();
}

void MenuPageMenuItemPageViews::mouseReleaseEvent(QMouseEvent* event) {
  if (!_pressed) return;
  _pressed = false;
  const QPoint moved = event->position().toPoint() - _pressAt;
  // A sideways drag: to the left the next item, to the right the previous one.
  if (std::abs(moved.x()) < wi(kSwipeDistance) || std::abs(moved.x()) < std::abs(moved.y())) return;
  turnTo(moved.x() < 0 ? _index + 1 : _index - 1);
}

// --- TabletOrderMenuPage ---

TabletOrderMenuPage::TabletOrderMenuPage(QWidget* parent) : PageBase(parent) {
  setObjectName("TabletOrderMenuPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  // Linked once for this appearance of the page; a category tap only filters.
  if (const std::shared_ptr<const Data> data = DataService::storeData()) {
    _catalogue = TabletMenuCatalogue::load(LocalStorage::menus(), *data);
    ++_links;
  }
  if (_catalogue.selectedCategoryId) {
    if (const auto first = _catalogue.category(*_catalogue.selectedCategoryId)) _categoryItems = _catalogue.itemsOf(*first);
  }
  QPointer<TabletOrderMenuPage> self(this);
  _orderToken = UdpEventManager::AddUpdateOrderEventHandler([self](const QString& text) {
    if (self) spawn(self->reloadOrder(text), self.data());
  });
  shows({});
}

TabletOrderMenuPage::~TabletOrderMenuPage() { UdpEventManager::RemoveUpdateOrderEventHandler(_orderToken); }

void TabletOrderMenuPage::showEvent(QShowEvent* event) {
  PageBase::showEvent(event);
  Route* route = Navigator::routeOf(this);
  if (!route) return;
  route->willPop = [] { return false; };
  // The page stops hearing the store as soon as it leaves, not only once it is deleted.
  if (_hookedRoute == route) return;
  _hookedRoute = route;
  connect(route, &Route::completed, this, [this] {
    UdpEventManager::RemoveUpdateOrderEventHandler(_orderToken);
    _orderToken = {};
  });
}

QCoro::Task<> TabletOrderMenuPage::reloadOrder(QString text) {
  // A page that has left (its route done, the widget not yet deleted) hears nothing more.
  Route* route = Navigator::routeOf(this);
  if (!route || !route->isActive()) {
    UdpEventManager::RemoveUpdateOrderEventHandler(_orderToken);
    _orderToken = {};
    co_return;
  }
  if (text != QLatin1String("open")) co_return;
  const QString mode = _mode();
  if (!_is(mode, TabletOrderSetting::staffOrderMode) && !_is(mode, TabletOrderSetting::tableSideMode)) co_return;
  const std::shared_ptr<OrderService> orders = OrderService::read();
  const QString id = orders->state() ? orders->state()->id : QString();
  if (id.isEmpty()) co_return;
  QPointer<TabletOrderMenuPage> self(this);
  const bool wasReadOnly = readOnly();
  try {
    co_await orders->getOrderById(id);
    // Held here again (the other terminal let it go): the order can be changed again.
    if (self && wasReadOnly) build();
    co_return;
  } catch (const OrderNotHeld& e) {
    // Below: the store let another terminal have the order.
    qCWarning(lcUi) << "tablet: the reopened order is held elsewhere:" << e.what();
    if (e.lost) co_return;  // the answer was lost; the session has let the order go already
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet: the reopened order could not be reloaded:" << e.what();
    co_return;
  }
  if (!self) co_return;
  co_await _orderHeldElsewhere(id);
}

QCoro::Task<> TabletOrderMenuPage::_orderHeldElsewhere(QString orderId) {
  QPointer<TabletOrderMenuPage> self(this);
  // This tablet no longer holds the order: nothing of its is released for it, and the order is
  // read again as the store has it now (without a lock), so that what this tablet keeps of it is
  // the store's.
  const std::shared_ptr<OrderSession> session = OrderSession::read();
  session->heldElsewhere(orderId);
  try {
    co_await OrderService::read()->getOrderById(orderId, false);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet: the order held elsewhere could not be read again:" << e.what();
  }
  if (!self) co_return;
  // The guest is told and stays on the order to read it: nothing is added, paid or sent on it
  // here (the page shows it read-only) until this tablet holds it again.
  AlertSink::failed(orderHeldElsewhereText());
  build();
}

bool TabletOrderMenuPage::readOnly() {
  const Order::Ptr order = OrderService::read()->state();
  return order && OrderSession::read()->readOnly(order->id);
}

QWidget* TabletOrderMenuPage::_menuColumn() {
  auto* area = new QScrollArea(this);
  area->setObjectName("MenuPageMenus");
  area->setFixedWidth(wi(500));
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::filledScroll(area, KitStyle::Ink::disabledFill);
  auto* box = new QWidget;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(wi(20), 0, wi(20), hi(20));
  column->setSpacing(hi(10));
  const qint64 language = _language();
  for (const TabletMenu& menu : _catalogue.menus) {
    if (_catalogue.menus.size() < 2) {
      column->addSpacing(spi(50));
    } else {
      const QString name = ItemNameUtil::languageChange(menu.menu->nameList, language).toUpper();
      auto* title = _text(QStringLiteral("MenuPageMenuTitle"), name, 50, QFont::Bold, KitStyle::Ink::text, box);
      title->setText(title->fontMetrics().elidedText(name, Qt::ElideRight, wi(460)));
      column->addWidget(title);
    }
    for (const MenuMenuCategory& placed : menu.listedCategories()) {
      const bool chosen = placed.menuCategoryID == _catalogue.selectedCategoryId;
      auto* entry = new CategoryEntry(chosen, box);
      entry->setObjectName(QStringLiteral("MenuPageCategory_%1_%2").arg(placed.menuID.value_or(0)).arg(placed.menuCategoryID.value_or(0)));
      entry->setProperty("chosen", chosen);
      entry->setFixedHeight(hi(90));
      auto* face = new QHBoxLayout(entry);
      face->setContentsMargins(wi(20), 0, wi(20), 0);
      const QString name = placed.menuCategory && placed.menuCategory->nameList
                               ? ItemNameUtil::languageChange(*placed.menuCategory->nameList, language)
                               : QString();
      auto* label = _text(QStringLiteral("MenuPageCategoryName"), name, 40, QFont::Normal,
                          chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::text, entry);
      label->setAttribute(Qt::WA_TransparentForMouseEvents);
      label->setText(label->fontMetrics().elidedText(name, Qt::ElideRight, wi(420)));
      face->addWidget(label);
      connect(entry, &QPushButton::clicked, this, [this, placed] { selectCategory(placed); });
      column->addWidget(entry);
    }
  }
  column->addStretch(1);
  area->setWidget(box);
  return area;
}

void TabletOrderMenuPage::build() {
  // A rebuild (the language, the theme) shows the item views again where the guest was.
  const int shownItem = _views ? _views->index() : -1;
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new MenuPageHeader(this));
  if (readOnly()) {
    // Another terminal holds the order: it is shown to be read, and said so above the menu.
    auto* notice = new QLabel(orderHeldElsewhereText(), this);
    notice->setObjectName("MenuPageReadOnly");
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    notice->setContentsMargins(wi(40), hi(16), wi(40), hi(16));
    notice->setFont(KitStyle::boldFont(ThemeScope::current(), spi(30)));
    KitStyle::fill(notice, KitStyle::Ink::disabledFill);
    KitStyle::inkText(notice, KitStyle::Ink::danger);
    column->addWidget(notice);
  }
  auto* row = new QHBoxLayout();
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  _menusBox = _menuColumn();
  row->addWidget(_menusBox);
  auto* pager = new PagerFrame(this);
  pager->setObjectName("MenuPageMenuItemsPager");
  _itemsStack = pager;
  _itemsArea = new QScrollArea(pager);
  _itemsArea->setObjectName("MenuPageMenuItems");
  _itemsArea->setWidgetResizable(true);
  _itemsArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  KitStyle::clearScroll(_itemsArea);
  if (!_pageTurn) {
    _pageTurn = new ClockTween(kPageTurnMs, QEasingCurve::OutCubic, 0, this);
    connect(_pageTurn, &ClockTween::valueChanged, this, [this] { _placePages(); });
    connect(_pageTurn, &ClockTween::finished, this, [this] {
      // The closed views go once they have turned out.
      if (_pageTurn->value() <= 0 && _leaving) {
        _leaving->hide();
        _leaving->deleteLater();
        _leaving = nullptr;
      }
      _placePages();
    });
  }
  _pageTurn->jumpTo(0);
  pager->onResize = [this] { _placePages(); };
  row->addWidget(pager, 1);
  column->addLayout(row, 1);
  _views = nullptr;
  _leaving = nullptr;
  _fillItems();
  if (shownItem >= 0) openItem(shownItem, false);
  _placePages();
}

QSize TabletOrderMenuPage::cellSize() {
  // The grid's width is the screen's less the menu column and the grid's margins; its height the
  // screen's less the title bar and the grid's top margin. Three cells to a row, two rows to it.
  const int width = int(ScreenUtil::screenWidth()) - wi(500) - 2 * spi(20);
  const int height = int(ScreenUtil::screenHeight()) - hi(170) - spi(20);
  return {std::max(1, (width - 2 * wi(10)) / 3), std::max(1, height / 2)};
}

void TabletOrderMenuPage::openItem(int index, bool turn) {
  if (!_itemsStack || index < 0 || index >= _categoryItems.size()) return;
  // Views already shown or still turning out are replaced at once.
  for (MenuPageMenuItemPageViews* old : {_views.data(), _leaving.data()}) {
    if (!old) continue;
    old->hide();
    old->deleteLater();
  }
  _views = nullptr;
  _leaving = nullptr;
  QPointer<TabletOrderMenuPage> self(this);
  _views = new MenuPageMenuItemPageViews(_categoryItems, index, [self] {
    if (self) self->closeItem();
  }, _itemsStack);
  _views->show();
  if (turn) _pageTurn->animateTo(1);
  else _pageTurn->jumpTo(1);
  _placePages();
}

void TabletOrderMenuPage::closeItem() {
  if (!_views) return;
  _leaving = _views;
  _views = nullptr;
  _pageTurn->animateTo(0);
  _placePages();
}

void TabletOrderMenuPage::_placePages() {
  if (!_itemsStack || !_pageTurn) return;
  const QRect frame = _itemsStack->rect();
  const double turned = _pageTurn->value();
  const int shift = int(std::lround(turned * frame.width()));
  // The grid stands in place at 0 and has turned out to the left at 1; the views come in from
  // the right. A page wholly out of sight is hidden, so that nothing of it takes a tap.
  if (_itemsArea) {
    _itemsArea->setGeometry(frame.translated(-shift, 0));
    _itemsArea->setVisible(turned < 1.0);
  }
  MenuPageMenuItemPageViews* views = _views ? _views.data() : _leaving.data();
  if (views) {
    views->setGeometry(frame.translated(frame.width() - shift, 0));
    views->setVisible(turned > 0.0);
  }
}

MenuPageMenuItemPageViews* TabletOrderMenuPage::itemViews() const { return _views; }

void TabletOrderMenuPage::_fillItems() {
  if (!_itemsArea) return;
  auto* grid = new QWidget;
  grid->setObjectName("MenuPageMenuItemGrid");
  auto* cells = new QGridLayout(grid);
  cells->setContentsMargins(spi(20), spi(20), spi(20), 0);
  cells->setHorizontalSpacing(wi(10));
  cells->setVerticalSpacing(0);
  const int rows = int(_categoryItems.size() + 2) / 3;
  cells->setRowStretch(rows, 1);
  for (int c = 0; c < 3; ++c) cells->setColumnStretch(c, 1);
  _itemsArea->setWidget(grid);  // the old grid goes
  _itemsArea->verticalScrollBar()->setValue(0);
  // The cards of a row are made once the row comes into sight; two rows fill the height.
  const QList<std::shared_ptr<MenuMenuItem>> items = _categoryItems;
  std::shared_ptr<const Data> data = DataService::storeData();
  const int cellHeight = cellSize().height();
  QPointer<TabletOrderMenuPage> self(this);
  new GrowingRows(_itemsArea, rows, [self, grid, cells, items, data, cellHeight](int row) {
    for (int i = row * 3; i < std::min<qsizetype>(items.size(), row * 3 + 3); ++i) {
      auto* card = new MenuPageMenuItemCard(items.at(i), data.get(), grid, [self, i] {
        if (self) self->openItem(i);
      });
      card->setFixedHeight(cellHeight);
      cells->addWidget(card, i / 3, i % 3);
    }
  });
}

void TabletOrderMenuPage::selectCategory(const MenuMenuCategory& category) {
  // Another category always shows its grid.
  closeItem();
  _catalogue.selectedCategoryId = category.menuCategoryID;
  _categoryItems = _catalogue.itemsOf(category);
  // The list marks its new choice; the grid shows the category from its top.
  if (_menusBox) {
    const int scrolled = static_cast<QScrollArea*>(_menusBox.data())->verticalScrollBar()->value();
    QWidget* old = _menusBox;
    _menusBox = _menuColumn();
    // The layout hands back the old widget's item, ours to delete.
    if (auto* row = qobject_cast<QHBoxLayout*>(layout()->itemAt(1)->layout())) delete row->replaceWidget(old, _menusBox);
    // Taken out now, gone once the tap that asked for it has ended.
    old->hide();
    old->setParent(nullptr);
    old->deleteLater();
    static_cast<QScrollArea*>(_menusBox.data())->verticalScrollBar()->setValue(scrolled);
  }
  _fillItems();
}

}  // namespace tablet
