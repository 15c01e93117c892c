#pragma once

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "providers/udp_event_provider/udp_event_manager.h"
#include "utils/async/clock.h"
#include "utils/date_time.h"

class QScrollArea;
struct Menu;
struct MenuItem;
struct MenuMenuCategory;
struct MenuMenuItem;

namespace landscape {

class InvalidLineMarker;
class ItemButton;

// Which menus, categories and items the menu view offers, and when that can next change by the
// clock. Menus keep the order of the menu book, categories and items the order of their menu.
namespace MenuVisibility {
// Active, with categories, shown on this terminal and, when it follows a schedule, open now.
bool isMenuVisible(const Menu& menu);
// Its category is present, active and shown on this terminal, and it holds items.
bool isCategoryVisible(const MenuMenuCategory& category);
// Its catalogue item is present and active (sold-out and hidden items still show).
bool isItemVisible(const MenuMenuItem& item);
QList<std::shared_ptr<Menu>> visibleMenus(const QList<std::shared_ptr<Menu>>& menus);
QList<std::shared_ptr<MenuMenuCategory>> visibleCategories(const Menu& menu);
QList<std::shared_ptr<MenuMenuItem>> visibleItems(const MenuMenuCategory& category);
// Milliseconds from `localNow` to the next moment at which a schedule of one of the menus can
// open or close (a period's start or end, the end of a day); none when no menu follows one.
std::optional<qint64> msToNextScheduleChange(const QList<std::shared_ptr<Menu>>& menus, const DateTime& localNow);
}  // namespace MenuVisibility

// A flat, painted tab of the menu and category rows: a fill, a centred bold label of up to
// `maxLines` lines and an optional glyph of the icon set above it.
class MenuTabButton : public QAbstractButton {
  Q_OBJECT
 public:
  struct Look {
    QColor fill;
    QColor ink;
    int fontSize = 14;
    int maxLines = 2;
    std::optional<char32_t> glyph;
  };
  MenuTabButton(QString key, QString label, Look look, QSize size, QWidget* parent = nullptr);
  const Look& look() const { return _look; }
  QSize sizeHint() const override { return _size; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Look _look;
  QSize _size;
};

// Children laid left to right and wrapped, with a gap between buttons and rows; as high as
// its rows at the width it is given.
class MenuFlowPanel : public QWidget {
  Q_OBJECT
 public:
  explicit MenuFlowPanel(int gap, QWidget* parent = nullptr);
  // Places the children for that width and gives the height they take.
  int relayout(int width);
  void clear();
  void add(QWidget* child);
  const QList<QWidget*>& items() const { return _children; }

 private:
  int _gap;
  QList<QWidget*> _children;
};

// The right-hand menu of the taking-order page: the row of menus, the row of the selected
// menu's categories and the grid of the selected category's items. Tapping an item checks the
// order with the store server, asks what the item needs (sold-out confirmation, quantity, open
// item's name and price, weight) and adds one line through the order on screen, whose newest
// line becomes the selected one. A menu whose schedule opens or closes while the view is shown
// appears or disappears at that moment of the program's clock. While it lives it takes the
// store's menu-item events. UI thread only.
class MenuViewWidget : public QWidget {
  Q_OBJECT
 public:
  // `onItemChosen` runs once an item has passed every check and dialog, just before it is added;
  // `invalidLine` is the page's marker of the line the store server refused.
  MenuViewWidget(std::function<void()> onItemChosen, std::shared_ptr<InvalidLineMarker> invalidLine,
                 QWidget* parent = nullptr);
  ~MenuViewWidget() override;

  static constexpr int kTabHeight = 71;
  static constexpr int kTwoRows = 150;
  static constexpr int kThreeRows = 232;
  static constexpr int kGap = 8;
  static constexpr int kDividerSpace = 12;

  const QList<std::shared_ptr<Menu>>& visibleMenus() const { return _menus; }
  const QList<std::shared_ptr<MenuMenuCategory>>& visibleCategories() const { return _categories; }
  const QList<std::shared_ptr<MenuMenuItem>>& visibleItems() const { return _items; }
  const std::shared_ptr<Menu>& selectedMenu() const { return _selectedMenu; }
  int selectedCategoryIndex() const { return _categoryIndex; }
  QList<ItemButton*> itemButtons() const;
  // Whether a timer waits for the next schedule change.
  bool waitsForScheduleChange() const { return _scheduleTimer.isActive(); }

  // The first visible menu and its first category.
  void initMenu();
  void menusOnSelected(int index);
  void categoryOnSelected(int index);
  // A store event for an item: the item in the store's catalogue is replaced and the view
  // starts over; an item the store does not hold changes nothing.
  void refreshMenu(const std::shared_ptr<MenuItem>& item);
  // The item-selection procedure for one tapped entry.
  QCoro::Task<> itemOnSelected(std::shared_ptr<MenuMenuItem> entry);

  // The back-office page of one item in a pop-up; it completes with the pop-up's answer: the
  // text "success", the page's failure text, or nothing when the pop-up was closed.
  using BackOfficePopup = std::function<QCoro::Task<QVariant>(QWidget* context, std::shared_ptr<MenuMenuItem> entry)>;
  // The pop-up the long press opens; without one a long press changes nothing.
  static void setBackOfficePopup(BackOfficePopup popup);
  // Opens the back-office pop-up for the entry and does not wait for it. When it closes,
  // "success" shows "Save successful" and another text shows that text; then, whatever the
  // answer, the store server is asked to reload the item, which comes back as a menu-item event.
  void showBOShortCut(std::shared_ptr<MenuMenuItem> entry);

 signals:
  // An item went through its checks and was handed to the order (for screens and tests).
  void itemAdded();

 private:
  void _build();
  void _recompute(bool keepSelection);
  void _setCategories(const std::shared_ptr<Menu>& menu);
  void _drawMenus();
  void _drawCategories();
  void _drawItems();
  void _layoutRows();
  void _armScheduleTimer();
  void _onScheduleChange();
  void _selectNewestDemoLine(const QSet<QString>& before);
  QCoro::Task<> _itemLongPressed(std::shared_ptr<MenuMenuItem> entry);
  QCoro::Task<> _backOffice(std::shared_ptr<MenuMenuItem> entry);
  QCoro::Task<std::optional<qint64>> _inputQuantityDialog();
  QCoro::Task<std::optional<double>> _weightDialog(std::shared_ptr<MenuMenuItem> entry);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::function<void()> _onItemChosen;
  std::shared_ptr<InvalidLineMarker> _invalidLine;
  QList<std::shared_ptr<Menu>> _menus;
  QList<std::shared_ptr<MenuMenuCategory>> _categories;
  QList<std::shared_ptr<MenuMenuItem>> _items;
  std::shared_ptr<Menu> _selectedMenu;
  int _categoryIndex = 0;

  QScrollArea* _menuScroll = nullptr;
  QScrollArea* _categoryScroll = nullptr;
  QScrollArea* _itemScroll = nullptr;
  MenuFlowPanel* _menuRow = nullptr;
  MenuFlowPanel* _categoryRow = nullptr;
  MenuFlowPanel* _itemGrid = nullptr;
  QWidget* _dividerTop = nullptr;
  QWidget* _dividerBottom = nullptr;
  TimerHandle _scheduleTimer;
  EventHandlerToken _menuItemHandler;
};

}  // namespace landscape
