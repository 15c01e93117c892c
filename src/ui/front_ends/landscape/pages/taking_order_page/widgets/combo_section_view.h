#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

#include <memory>
#include <optional>

#include "models/order/order_detail.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/full_screen_modifier_view.h"

class QLabel;
class QPushButton;
class QScrollArea;
struct ComboItem;
struct ComboSection;
struct MenuItem;

namespace landscape {

class InvalidLineMarker;
class ItemButton;
class MenuFlowPanel;

// The panel in which the cashier fills the sections of a combo: per section its name, its
// requirement text and a grid of the items that may be chosen, the chosen ones outlined and
// ticked. A tap asks what the item needs (sold-out question, weight, open price) and adds it to
// the combo line through the order on screen. A tap on a section that already holds its maximum
// is refused with a notice and sends nothing. "back" checks the combo line by the option rules
// first (a section short of its minimum, a choice whose own options are unmet: the line is marked
// and the rules' words shown, nothing asked of the store), then asks the store server to check
// the order and closes the panel only when it is valid; otherwise the refused line is marked and
// the reason shown.
//
// How the taking-order page uses it: when the one selected line is a combo line or one of its
// chosen items, make one with the combo's sections (the item line's menu-book item, or the
// parent line's item from the catalogue), the combo's item line, the page's combo-panel flag
// and its invalid-line marker, and lay it over the menu view while `hasContent()`; setCombo()
// gives it another combo. The panel follows the order on screen for its marks. UI thread only.
class ComboSectionView : public QWidget {
  Q_OBJECT
 public:
  ComboSectionView(QList<std::shared_ptr<ComboSection>> comboSections, OrderDetail::Ptr orderDetail,
                   std::shared_ptr<PanelFlag> showPanel, std::shared_ptr<InvalidLineMarker> invalidDetailId,
                   QWidget* parent = nullptr);

  void setCombo(QList<std::shared_ptr<ComboSection>> comboSections, OrderDetail::Ptr orderDetail);
  bool hasContent() const { return _hasContent; }

  static constexpr int kGap = 8;

  // For the page and tests: the item buttons per section (in the sorted order), the section
  // headings and requirement texts.
  QList<QList<ItemButton*>> itemButtons() const { return _buttons; }
  QStringList sectionTexts() const;

  QCoro::Task<> _itemOnClicked(std::shared_ptr<ComboItem> item, int sectionIndex);
  QCoro::Task<> _doneOnClicked();

 signals:
  void contentChanged(bool shown);
  // An item went through its questions and was handed to the order (for screens and tests).
  void itemAdded();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _build();
  void _clear();
  void _comboSections();
  void _buildComboItems(const ComboSection& section, int sectionIndex);
  OrderDetail::Ptr _currentLine() const;
  QCoro::Task<std::optional<double>> _openFoodDialog();
  QCoro::Task<std::optional<double>> _readScaleDialog(std::shared_ptr<MenuItem> item);
  QCoro::Task<std::optional<double>> _scaleWeightInputDialog(QString unit);
  void _layout();
  void _setHasContent(bool shown);

  QList<std::shared_ptr<ComboSection>> _sections;
  OrderDetail::Ptr _detail;
  std::shared_ptr<PanelFlag> _showPanel;
  std::shared_ptr<InvalidLineMarker> _invalid;
  QPushButton* _back = nullptr;
  QWidget* _divider = nullptr;
  QScrollArea* _scroll = nullptr;
  QWidget* _column = nullptr;
  QList<QWidget*> _blocks;
  QList<QList<ItemButton*>> _buttons;
  bool _hasContent = false;
};

}  // namespace landscape
