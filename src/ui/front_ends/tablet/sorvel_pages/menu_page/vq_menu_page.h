#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "models/menu/menu.h"
#include "models/menu/menu_menu_item.h"
#include "ui/runtime/page_base.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"

class ClockTween;
class GuardedAction;

namespace tablet {

class VQCartPanel;

// The branded menu ("/vq-menu"): the header bar over a body of up to four layers: the menu area
// (the menus with their categories on the left and the chosen category's items on the right, or
// the member's profile in their place), the sign-in hint banner, the dimming layer while the
// cart is out, and the cart panel. The page owns the screen's state and hands it to its regions;
// the order arrives through the order state, which the regions watch. The back action does
// nothing here.
class VQTabletOrderMenuPage : public PageBase {
  Q_OBJECT
 public:
  // An item that needs choices (variants, modifiers, a combo) opens its options through this
  // hook; while it is empty, the branded options popup opens (the tablet's own options route for
  // an item not linked to its record).
  static inline std::function<void(QWidget* context, const MenuMenuItem::Ptr& item, const QString& menuId)> openOptions;
  // The cart layer's content; while it is empty (or makes nothing), the branded cart panel.
  static inline std::function<QWidget*(QWidget* parent)> makeCartPanel;

  static constexpr qint64 kHintMs = 5000;
  static constexpr int kColumnWidth = 315;
  static constexpr int kHeaderHeight = 80;
  static constexpr int kCartWidth = 400;
  static constexpr int kDragClose = 12;  // a drag to the right of more than this closes the cart
  static constexpr qint64 kChevronTurnMs = 200;  // a menu row's arrow turning as it folds out or in
  static constexpr qint64 kGridScrollMs = 300;   // the grid going back to its top for a new item list
  static constexpr qint64 kProfileFillMs = 600;  // the profile's points bar moving to new points

  explicit VQTabletOrderMenuPage(QWidget* parent = nullptr);
  ~VQTabletOrderMenuPage() override;
  // The menu page that holds the widget (none outside one).
  static VQTabletOrderMenuPage* of(QWidget* context);
  // Opens an item's options: the hook, or the tablet's options route.
  static void openItemOptions(QWidget* context, const MenuMenuItem::Ptr& item, qint64 menuId);

  // --- the screen's state ---
  const QList<std::shared_ptr<Menu>>& menus() const { return _menus; }
  int selectedMenuIndex() const { return _selectedMenuIndex; }
  std::optional<qint64> selectedCategoryId() const { return _selectedCategoryId; }
  const QList<MenuMenuCategory>& categories() const { return _categories; }
  const QList<MenuMenuItem::Ptr>& items() const { return _items; }
  bool isFeature() const { return _isFeature; }
  bool cartOpen() const { return _cartOpen; }
  bool profileOpen() const { return _profileOpen; }
  bool signInHint() const { return _signInHint; }
  bool isExpanded(int menuIndex) const { return _expanded.value(menuIndex, false); }
  // The turn of a menu row's arrow in degrees (0 folded, 90 open), moving while the row folds;
  // it outlives the rows drawn anew on every change.
  ClockTween* chevronTurn(int menuIndex);
  // The grid's way back to its top after the item list changed (its scroll offset in pixels).
  ClockTween* gridScroll() const { return _gridScroll; }
  // The share of the profile's points bar that its fill covers; the profile is made anew on
  // every change of the member, this value outlives it.
  ClockTween* profileFill();
  // The menu of the category on show: its id goes with the cards.
  qint64 shownMenuId() const;
  bool showsRecommendation() const;

  // A category chosen (by the page at the start or by a tap): its id, its feature flag and its
  // shown items, for the menu at `menuIndex` (its row in the menu list).
  void onSelectMenuCategory(const MenuMenuCategory& category, int menuIndex = -1);
  // A menu row tapped: it becomes the selected menu and folds out or in.
  void menusOnSelected(int menuIndex);
  void setCartOpen(bool open);
  void setProfileOpen(bool open);
  void setSignInHint(bool show);
  // The customer sign-in prompt, for sign-in (true) or sign-up (false).
  void onAuth(bool isLogin);

 protected:
  void build() override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _init();
  void _fillMenuArea();
  void _placeLayers();
  // The grid just made: where it stands, from where the grid it replaced stood.
  void _placeGrid(int offsetBefore, bool listChanged);

  QList<std::shared_ptr<Menu>> _menus;
  int _selectedMenuIndex = 0;
  int _shownMenuIndex = 0;
  std::optional<qint64> _selectedCategoryId;
  QList<MenuMenuCategory> _categories;
  QList<MenuMenuItem::Ptr> _items;
  bool _isFeature = false;
  bool _cartOpen = false;
  bool _cartLeaving = false;  // closed, the panel still sliding out of the cart layer
  bool _profileOpen = false;
  bool _signInHint = true;
  QList<bool> _expanded;
  QList<ClockTween*> _chevronTurns;
  ClockTween* _gridScroll = nullptr;
  ClockTween* _profileFill = nullptr;
  QPointer<QScrollArea> _grid;
  QList<MenuMenuItem::Ptr> _gridItems;  // the item list the grid on show was made for

  QPointer<QWidget> _body;
  QPointer<QWidget> _menuArea;
  QPointer<QWidget> _banner;
  QPointer<QWidget> _dim;
  QPointer<QWidget> _cart;
  QPointer<VQCartPanel> _panel;  // the branded cart panel, when the hook makes none
  QPoint _dragFrom;
  bool _dragged = false;
  TimerHandle _hintTimer;
  ProviderWatch _customerWatch;
};

}  // namespace tablet
