#pragma once

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

struct Menu;
struct MenuItem;
struct MenuMenuCategory;
struct MenuMenuItem;
class QScrollArea;
class QGridLayout;
class QHBoxLayout;

namespace handpos {

// Which menus, categories and items the hand-held's menu panel offers. Catalogue order is kept.
namespace HandposMenuRules {
// Active, shown on this terminal and, when it follows a schedule, with one schedule open now.
bool isMenuVisible(const Menu& menu);
// Its category is active and shown on this terminal.
bool isCategoryVisible(const MenuMenuCategory& category);
// Its catalogue item is active (the item's own shown flag is not looked at).
bool isItemVisible(const MenuMenuItem& item);
QList<std::shared_ptr<Menu>> visibleMenus(const QList<std::shared_ptr<Menu>>& menus);
QList<std::shared_ptr<MenuMenuCategory>> visibleCategories(const Menu& menu);
QList<std::shared_ptr<MenuMenuItem>> shownItems(const MenuMenuCategory& category);
// The path a tapped item takes once checked.
enum class Path { combo, options, plain };
Path pathOf(const MenuItem& item);
// The tile's mark: a combo's "C", a dot for an item with options, or none.
enum class Mark { none, dot, combo };
Mark markOf(const MenuItem& item);
}  // namespace HandposMenuRules

// A tab of the menu or category bar: the name in bold, filled when chosen.
class HandposMenuTab : public QAbstractButton {
  Q_OBJECT
 public:
  HandposMenuTab(QString key, QString text, bool chosen, bool dark, QSize size, int fontSize, QWidget* parent = nullptr);
  bool isChosen() const { return _chosen; }
  QSize sizeHint() const override { return _size; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool _chosen;
  bool _dark;
  QSize _size;
  int _fontSize;
};

// One item tile: the name in at most two lines, the price under it and its mark; a sold-out
// tile is grey, faded and does not react.
class HandposItemTile : public QAbstractButton {
  Q_OBJECT
 public:
  HandposItemTile(std::shared_ptr<MenuMenuItem> entry, QString name, int width, QWidget* parent = nullptr);
  const std::shared_ptr<MenuMenuItem>& entry() const { return _entry; }
  bool isSoldOut() const;
  HandposMenuRules::Mark mark() const;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::shared_ptr<MenuMenuItem> _entry;
  QString _name;
  int _width;
};

// The menu panel of the order-taking page: the menu bar (only with two menus or more), the
// category bar in columns of two, and the item grid three to a row. A tapped item is checked
// with the store server, weighed when sold by weight, then opens the combo modal, the options
// modal, or is added at once with a toast and the add-to-cart badge. The visible menus are
// worked out once, when the panel is built.
class TakingOrderPageMenuContent : public QWidget {
  Q_OBJECT
 public:
  // `cartTarget`: where the add-to-cart badge flies to (none: no badge).
  explicit TakingOrderPageMenuContent(QWidget* cartTarget = nullptr, QWidget* parent = nullptr);

  // Where a combo item opens its modal (the combo modal fills it); without one a combo item does
  // nothing after its pending body is made. `onDone` runs the add-to-cart badge.
  using ComboModalOpener = std::function<void(QWidget* context, std::shared_ptr<MenuItem> item, qint64 menuId,
                                              std::function<void()> onDone)>;
  static ComboModalOpener& comboModalOpener();

  const QList<std::shared_ptr<Menu>>& visibleMenus() const { return _menus; }
  const QList<std::shared_ptr<MenuMenuCategory>>& visibleCategories() const { return _categories; }
  const QList<std::shared_ptr<MenuMenuItem>>& shownItems() const { return _items; }
  int menuIndex() const { return _menuIndex; }
  int categoryIndex() const { return _categoryIndex; }
  bool hasMenuBar() const;
  QList<HandposItemTile*> tiles() const;
  HandposItemTile* tileOf(qint64 menuItemId) const;
  int categoryColumns() const;
  bool isBusy() const { return _busy; }

  void menusOnSelected(int index);
  void categoryOnSelected(int index);
  QCoro::Task<> itemOnSelected(std::shared_ptr<MenuMenuItem> entry, QPointer<QWidget> tile);

 signals:
  void itemAdded();

 private:
  void _init();
  void _setCategories(QList<std::shared_ptr<MenuMenuCategory>> categories);
  void _drawMenus();
  void _drawCategories();
  void _drawItems();
  QCoro::Task<std::optional<double>> _scaleWeightInputDialog(QString unit);
  std::optional<qint64> _menuId() const;

  QPointer<QWidget> _cartTarget;
  bool _busy = false;  // an item tap is under way: a second tap waits for nothing
  QList<std::shared_ptr<Menu>> _menus;
  QList<std::shared_ptr<MenuMenuCategory>> _categories;
  QList<std::shared_ptr<MenuMenuItem>> _items;
  int _menuIndex = 0;
  int _categoryIndex = 0;
  QScrollArea* _menuScroll = nullptr;
  QScrollArea* _categoryScroll = nullptr;
  QScrollArea* _itemScroll = nullptr;
  QWidget* _menuRow = nullptr;
  QWidget* _categoryRow = nullptr;
  QWidget* _itemGrid = nullptr;
};

// The badge that flies from a tile to the cart target: a disc in the primary colour with a white
// cart glyph, on a curve that rises 180 above the tile, shrinking to half over 800 ms; it goes
// away on its own at the end. Nothing when the target is not on screen.
void runAddToCartAnimation(QWidget* tile, QWidget* target);

class FlyingCartBadge : public QWidget {
  Q_OBJECT
 public:
  FlyingCartBadge(QPointF start, QPointF end, QWidget* overlay);
  static constexpr int kDurationMs = 800;
  static constexpr int kSide = 30;
  // Where the badge's top-left corner is at the eased time t (0..1).
  static QPointF cornerAt(QPointF start, QPointF end, double t);
  QPointF start() const { return _start; }
  QPointF end() const { return _end; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointF _start;
  QPointF _end;
  double _scale = 1.0;
};

}  // namespace handpos
