#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "ui/shared_widgets/dialog_card.h"

class QPushButton;

// A list of texts to choose one from: a tapped row becomes the selection, "OK" closes with its
// index (from 0) and does nothing while nothing is chosen; the close glyph closes with nothing.
class SelectionDialog : public DialogCard {
  Q_OBJECT
 public:
  SelectionDialog(QString title, QStringList items, QWidget* parent = nullptr);
  std::optional<int> selectedIndex() const { return _selectedIndex; }
  QSize sizeHint() const override;

 private:
  void _select(int index);

  std::optional<int> _selectedIndex;
  QList<QPushButton*> _rows;
};

// The landscape screens name these in their own namespace too.
namespace landscape {
using ::SelectionDialog;
}  // namespace landscape
