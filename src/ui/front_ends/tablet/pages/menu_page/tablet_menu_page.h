#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include "providers/udp_event_provider/udp_event_manager.h"
#include "ui/front_ends/tablet/pages/menu_page/tablet_menu_model.h"
#include "ui/runtime/page_base.h"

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
// unless the tablet only shows the menu, the add-item button.
class MenuPageMenuItemCard : public QWidget {
  Q_OBJECT
 public:
  MenuPageMenuItemCard(std::shared_ptr<MenuMenuItem> item, const Data* data, QWidget* parent = nullptr);
  // The price texts the card shows: the active prices when one to three, else the default price.
  static QStringList priceTexts(const MenuMenuItem& item);

 private:
  QPointer<QWidget> _picture;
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
  // An "ORDER" event's text: "open" reloads the order at a table-side or staff tablet.
  QCoro::Task<> reloadOrder(QString text);

 protected:
  void build() override;
  void showEvent(QShowEvent* event) override;

 private:
  void _fillItems();
  QWidget* _menuColumn();

  TabletMenuCatalogue _catalogue;
  QList<std::shared_ptr<MenuMenuItem>> _categoryItems;
  QPointer<QScrollArea> _itemsArea;
  QPointer<QWidget> _menusBox;
  int _links = 0;
  EventHandlerToken _orderToken;
  QPointer<QObject> _hookedRoute;  // the route whose end was hooked, once
};

}  // namespace tablet
