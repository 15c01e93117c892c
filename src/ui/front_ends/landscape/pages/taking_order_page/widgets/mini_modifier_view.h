#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "models/dto/order/selected_order_item.h"

class QScrollArea;
struct MenuItem;
struct ModifierGroup;
struct VariantItem;

namespace landscape {

class LineOptions;
class OptionButton;

// The option strip under the menu grid: a row of variants and up to two rows of modifiers
// (single-choice groups, then multiple-choice groups) of the one selected line, each row
// scrolling sideways; no group names, no requirement texts. What the strip offers and what a tap
// does are the shared option rules' (LineOptions): a tap the rules refuse is refused with a
// notice and sends nothing, any other is one call of the order on screen for the given line,
// started at once; the strip redraws from the order the store server answers.
//
// How the taking-order page uses it: when exactly one item or combo line is selected and that
// line's catalogue item (for a combo line, the chosen item's own) does not ask for full-screen
// options but has variant or modifier groups, make one with the selection and that item and put
// it under the menu grid, as high as heightForRows(); drop it when the selection changes.
// UI thread only.
class MiniModifierView : public QWidget {
  Q_OBJECT
 public:
  MiniModifierView(SelectedOrderItem::Ptr selectedItem, std::shared_ptr<MenuItem> menuItem, QWidget* parent = nullptr);

  static constexpr int kRowHeight = 87;
  static constexpr int kGap = 8;

  // The height of the rows drawn now.
  int heightForRows() const { return int(_rows.size()) * kRowHeight; }
  QList<OptionButton*> variantButtons() const { return _variantButtons; }
  // Per modifier row, its buttons.
  QList<QList<OptionButton*>> modifierRows() const { return _modifierRows; }

  QSize sizeHint() const override { return {width(), heightForRows()}; }

 signals:
  // The rows were drawn again (their number may have changed).
  void rowsChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void _build();
  void _clear();
  QScrollArea* _row(const QString& key, QWidget* strip);
  void _variantView(const LineOptions& line, QList<std::shared_ptr<VariantItem>> items, qint64 language, int fontSize);
  void _modifierView(const QString& key, const LineOptions& line, const QList<std::shared_ptr<ModifierGroup>>& groups,
                     qint64 language, int fontSize);
  OptionButton* _createButton(const QString& key, const QString& text, bool chosen, int fontSize);
  void _layout();

  SelectedOrderItem::Ptr _selected;
  std::shared_ptr<MenuItem> _item;
  QList<QScrollArea*> _rows;
  QList<OptionButton*> _variantButtons;
  QList<QList<OptionButton*>> _modifierRows;
};

}  // namespace landscape
