#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "providers/udp_event_provider/udp_event_manager.h"
#include "ui/front_ends/tablet/pages/menu_page/tablet_menu_model.h"
#include "ui/runtime/page_base.h"

class ClockTween;
class QGridLayout;
class QScrollArea;
class QVBoxLayout;

namespace tablet {

// The title bar of the menu: the leading information, then home and language, call service at a
// table-side tablet, the cart unless the menu is only shown, and the sent lines at a table.
class MenuPageHeader : public QWidget {
  Q_OBJECT
 public:
  explicit MenuPageHeader(QWidget* parent = nullptr);
};

// One item of the grid: its picture (or its name on a white card), its name, its prices and,
// unless the tablet only shows the menu, the add-item button. A tap on the picture runs `onOpen`
// (the menu opens the item's full-page view).
class MenuPageMenuItemCard : public QWidget {
  Q_OBJECT
 public:
  MenuPageMenuItemCard(std::shared_ptr<MenuMenuItem> item, const Data* data, QWidget* parent = nullptr,
                       std::function<void()> onOpen = {});
  // The price texts the card shows: the active prices when one to three, else the default price.
  static QStringList priceTexts(const MenuMenuItem& item);

 private:
  QPointer<QWidget> _picture;
};

// The full-page view of one item: its picture (or its name) large, then its name, its
// description on up to three lines, its active prices (the default price without any) and,
// unless the tablet only shows the menu, the add-item button.
class MenuPageMenuItemDetail : public QWidget {
  Q_OBJECT
 public:
  MenuPageMenuItemDetail(std::shared_ptr<MenuMenuItem> item, const Data* data, QWidget* parent = nullptr);
  // The price texts of the view: every active price, else the default price.
  static QStringList priceTexts(const MenuMenuItem& item);

 private:
  QPointer<QWidget> _picture;
};

// The category's items one full page at a time, opened at the item whose picture was tapped: a
// swipe goes to the next or the previous item, the back arrow (from the second item on) to the
// previous one, and the close control back to the grid.
class MenuPageMenuItemPageViews : public QWidget {
  Q_OBJECT
 public:
  // A swipe is a sideways drag longer than this (design units of the width).
  static constexpr int kSwipeDistance = 120;
  // A turn slides the next view in over this long, on the program's clock.
  static constexpr qint64 kTurnMs = 500;

  MenuPageMenuItemPageViews(QList<std::shared_ptr<MenuMenuItem>> items, int first, std::function<void()> onClose,
                            QWidget* parent = nullptr);
  int index() const { return _index; }
  int count() const { return int(_items.size()); }
  // Shows the item at `index` (kept within the list).
  void turnTo(int index);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _place();

  QList<std::shared_ptr<MenuMenuItem>> _items;
  int _index = 0;
  std::function<void()> _onClose;
  QPointer<QWidget> _detail;
  QPointer<QWidget> _back;
  QPointer<QWidget> _close;
  ClockTween* _slide = nullptr;  // the shown view's offset from its place while it slides in
  QPoint _pressAt;
  bool _pressed = false;
};

// The tablet's menu: the store's self-order menus with their categories on the left, the chosen
// category's items as a grid on the right. The menu is linked once per appearance of the page; a
// category tap only filters what was linked. While the page is shown, the store's word that the
// order is open again reloads it at a table-side or staff tablet.
class TabletOrderMenuPage : public PageBase {
  Q_OBJECT
 public:
  explicit TabletOrderMenuPage(QWidget* parent = nullptr);
  ~TabletOrderMenuPage() override;

  const TabletMenuCatalogue& catalogue() const { return _catalogue; }
  std::optional<qint64> selectedCategoryId() const { return _catalogue.selectedCategoryId; }
  const QList<std::shared_ptr<MenuMenuItem>>& categoryItems() const { return _categoryItems; }
  int linkCount() const { return _links; }

  void selectCategory(const MenuMenuCategory& category);
  // The full-page views of the category's items, opened at `index`, turning in from the right
  // over the page's turn (at once on a rebuild); back to the grid, the views turning out.
  void openItem(int index, bool turn = true);
  void closeItem();
  // The grid and the views turn one page over this long, on the program's clock.
  static constexpr qint64 kPageTurnMs = MenuPageMenuItemPageViews::kTurnMs;
  // The full-page views while they are shown, else none.
  MenuPageMenuItemPageViews* itemViews() const;
  // The size of a grid cell: three to a row, two rows filling the height the grid can show.
  static QSize cellSize();
  // An "ORDER" event's text: "open" reloads the order at a table-side or staff tablet, by its
  // lock. A lock the store refuses (another terminal holds the order now) leaves the order to
  // that terminal: the guest is told, and the tablet stays on the order read-only (nothing
  // added, sent or paid, nothing released) until a later reload locks it again.
  QCoro::Task<> reloadOrder(QString text);
  // Whether the order on screen is shown read-only (OrderSession::readOnly); the guest's words
  // for it are orderHeldElsewhereText().
  static bool readOnly();

 protected:
  void build() override;
  void showEvent(QShowEvent* event) override;

 private:
  QCoro::Task<> _orderHeldElsewhere(QString orderId);
  void _fillItems();
  QWidget* _menuColumn();

  TabletMenuCatalogue _catalogue;
  QList<std::shared_ptr<MenuMenuItem>> _categoryItems;
  QPointer<QScrollArea> _itemsArea;
  void _placePages();

  // The grid, then the full-page views beside it: a pager of two pages turned by code only.
  QPointer<QWidget> _itemsStack;
  ClockTween* _pageTurn = nullptr;  // 0: the grid stands in place; 1: the views do
  QPointer<MenuPageMenuItemPageViews> _views;
  QPointer<MenuPageMenuItemPageViews> _leaving;  // closed views while they turn out
  QPointer<QWidget> _menusBox;
  int _links = 0;
  EventHandlerToken _orderToken;
  QPointer<QObject> _hookedRoute;  // the route whose end was hooked, once
};

}  // namespace tablet
