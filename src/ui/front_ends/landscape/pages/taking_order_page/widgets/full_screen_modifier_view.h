#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "models/dto/order/selected_order_item.h"
#include "utils/async/state_holder.h"

class QLabel;
class QScrollArea;
struct MenuItem;
struct MenuMenuItem;
struct ModifierItem;
struct OrderComboDetail;
struct OrderDetail;
struct VariantGroup;

namespace landscape {

class LineOptions;
class MenuFlowPanel;
class OptionButton;

// The page's flag of a panel that lies over the menu grid: true while the panel is to be seen.
using PanelFlag = ValueHolder<bool>;

// The large option panel over the menu grid: the variant and the modifiers of the one selected
// line (an item line, or a chosen item of a combo) whose catalogue item asks for full-screen
// options (`isFullScreenModifiers`), with buttons as large as the menu's. What it offers and what
// a tap does are the shared option rules' (LineOptions): a tap they refuse (a full group, an
// option not offered) is refused with a notice and sends nothing, any other is one call of the
// order on screen; the panel redraws from the order the store server answers.
//
// How the taking-order page uses it: make one with the selected line and the page's flag
// (`PanelFlag`, shared), lay it over the menu view and show it while `hasContent()` (it emits
// contentChanged() when that changes). Set the flag true and call setSelectedItem() each time
// the selection becomes exactly one item or combo line; "done" sets the flag false and the line
// stays selected. UI thread only.
class FullScreenModifierView : public QWidget {
  Q_OBJECT
 public:
  FullScreenModifierView(SelectedOrderItem::Ptr selectedItem, std::shared_ptr<PanelFlag> showPanel,
                         QWidget* parent = nullptr);

  void setSelectedItem(SelectedOrderItem::Ptr selectedItem);
  const SelectedOrderItem::Ptr& selectedItem() const { return _selected; }
  // Whether the panel shows a body now (it takes no room otherwise).
  bool hasContent() const { return _hasContent; }

  static constexpr int kGap = 8;
  static constexpr int kBlockGap = 12;

  // The drawn buttons, for the page and for tests.
  QList<OptionButton*> variantButtons() const;
  QList<OptionButton*> modifierButtons() const;
  QStringList headerTexts() const;

  // The three actions.
  QCoro::Task<> _variantOnClicked(qint64 variantId);
  QCoro::Task<> _modifierOnClicked(ModifierItem item);
  void _doneOnClicked();

 signals:
  void contentChanged(bool shown);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _build();
  void _clearBody();
  void _body(const LineOptions& line, const MenuItem& item);
  void _buildVariants(const LineOptions& line, const VariantGroup& group, qint64 language, int fontSize);
  void _getModifiers(const LineOptions& line, qint64 language, int fontSize);
  void _layout();
  void _setHasContent(bool shown);

  SelectedOrderItem::Ptr _selected;
  std::shared_ptr<PanelFlag> _showPanel;
  QScrollArea* _scroll = nullptr;
  QWidget* _column = nullptr;
  QList<QWidget*> _blocks;  // headers and flows, top to bottom
  QList<OptionButton*> _variantButtons;
  QList<OptionButton*> _modifierButtons;
  QWidget* _done = nullptr;
  bool _forCombo = false;
  bool _hasContent = false;
};

}  // namespace landscape
