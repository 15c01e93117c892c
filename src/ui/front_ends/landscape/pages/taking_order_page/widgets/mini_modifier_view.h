#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "models/dto/order/selected_order_item.h"

class QScrollArea;
struct MenuItem;
struct MenuItemModifierGroup;
struct VariantItem;

namespace landscape {

class OptionButton;

// The option strip under the menu grid: a row of variants and up to two rows of modifiers
// (single-choice groups, then multiple-choice groups) of the one selected line, each row
// scrolling sideways; no group names, no requirement texts. Each tap is one call of the order on
// screen for the given line, started at once; the strip redraws from the order the store server
// answers. A tap that would add an option past its group's maximum is refused with a notice and
// sends nothing.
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
  struct LineOptions {
    QList<qint64> chosenModifiers;
    std::optional<qint64> currentVariant;
    QList<qint64> enabledVariants;
  };
  LineOptions _readLine() const;
  void _build();
  void _clear();
  QScrollArea* _row(const QString& key, QWidget* strip);
  void _variantView(QList<std::shared_ptr<VariantItem>> items, std::optional<qint64> current, qint64 language,
                    int fontSize);
  void _modifierView(const QString& key, const QList<std::shared_ptr<MenuItemModifierGroup>>& groups,
                     const QList<qint64>& chosen, qint64 language, int fontSize);
  OptionButton* _createButton(const QString& key, const QString& text, bool chosen, int fontSize);
  void _layout();

  SelectedOrderItem::Ptr _selected;
  std::shared_ptr<MenuItem> _item;
  QList<QScrollArea*> _rows;
  QList<OptionButton*> _variantButtons;
  QList<QList<OptionButton*>> _modifierRows;
};

}  // namespace landscape
