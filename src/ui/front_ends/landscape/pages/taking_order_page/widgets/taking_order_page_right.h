#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

#include "models/dto/order/selected_order_item.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/combo_section_view.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/full_screen_modifier_view.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/mini_modifier_view.h"

namespace landscape {

class ComboSectionView;
class InvalidLineMarker;
class MenuViewWidget;
class MiniModifierView;

// The right side of the taking-order page: the menu grid, with the option panel that fits the
// one selected line laid over it (the combo sections, the full-screen options above them) and
// the option strip under it. Each panel follows the selection; the two flags let "done" and
// "back" hide a panel until another line is chosen.
class TakingOrderPageRight : public QWidget {
  Q_OBJECT
 public:
  explicit TakingOrderPageRight(std::shared_ptr<InvalidLineMarker> invalidLine, QWidget* parent = nullptr);

  static constexpr int kDividerHeight = 2;

  MenuViewWidget* menu() const { return _menu; }
  bool fullScreenPanelOpen() const { return _fullScreenFlag->state(); }
  bool comboPanelOpen() const { return _comboFlag->state(); }
  // The panels shown now, null when none.
  FullScreenModifierView* fullScreenPanel() const { return _fullScreen; }
  ComboSectionView* comboPanel() const { return _combo; }
  MiniModifierView* miniPanel() const { return _mini; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _onSelection();
  void _placeOverlays();
  void _showOverlays();

  std::shared_ptr<InvalidLineMarker> _invalidLine;
  std::shared_ptr<PanelFlag> _fullScreenFlag = std::make_shared<PanelFlag>(true);
  std::shared_ptr<PanelFlag> _comboFlag = std::make_shared<PanelFlag>(true);
  QWidget* _stack = nullptr;
  MenuViewWidget* _menu = nullptr;
  QPointer<ComboSectionView> _combo;
  QPointer<FullScreenModifierView> _fullScreen;
  QPointer<MiniModifierView> _mini;
  QWidget* _miniDivider = nullptr;
  QWidget* _miniHolder = nullptr;
  SelectedOrderItem::Ptr _shownFor;
};

}  // namespace landscape
