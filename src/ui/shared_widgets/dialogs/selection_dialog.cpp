/*
 * Shows texts as a column of buttons, lets one be chosen and answers its index on OK. A press on a
 * row only stores the index and repaints the rows; OK then closes with it, or does nothing while
 * no row is chosen. The card's close callback closes without a value, which ask returns as
 * nothing.
 */
#include "ui/shared_widgets/dialogs/selection_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/shared_widgets/kit_dialog.h"

namespace {
// Both faces have the same border, so choosing a row changes only its fill and text.
DialogParts::Face _selectionRowFace(bool selected) {
  if (selected) return {.fill = KitStyle::Ink::primary, .text = KitStyle::Ink::onPrimary, .border = KitStyle::Ink::primary};
  return {.fill = std::nullopt, .text = KitStyle::Ink::text, .border = KitStyle::Ink::primary};
}
}  // namespace

SelectionDialog::SelectionDialog(QString title, QStringList items, QWidget* parent)
    : DialogCard(DialogParts::bandCard("SelectionDialog", title, 500, [this] { closeDialog(this); }, 8), parent) {
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("SelectionDialogList");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* list = new QWidget(scroll);
  list->setObjectName("SelectionDialogRows");
  KitStyle::frame(list, {.fill = std::nullopt});
  scroll->viewport()->setAutoFillBackground(false);
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(4);
  // The index ties the item, its place in _rows and the answer together, so equal texts remain
  // distinct choices.
  for (int i = 0; i < items.size(); ++i) {
    auto* row = DialogParts::button(list, QString("SelectionDialogItem_%1").arg(i), items[i], 18, QFont::DemiBold,
                                    _selectionRowFace(false), [this, i] { _select(i); }, 48);
    column->addWidget(row);
    _rows << row;
  }
  column->addStretch(1);
  scroll->setWidget(list);
  // Each item counts as a row of 48 plus the spacing of 4, so three items ask for 156.
  const int listHeight = int(items.size()) * 52;
  // The limits take the same parts off 200 and 500, the height bounds that sizeHint uses. A longer
  // list scrolls.
  scroll->setFixedHeight(std::clamp(listHeight, 200 - DialogParts::bandHeight(20) - 64 - 68, 500 - DialogParts::bandHeight(20) - 64 - 68));
  body()->addWidget(scroll);
  body()->addWidget(DialogParts::button(this, "SelectionDialogOkButton", "OK", 24, QFont::Normal, DialogParts::filled(),
                                        [this] {
                                          // The optional is tested, not the number, so the first
                                          // row's index 0 is a valid answer.
                                          if (_selectedIndex) closeDialog(this, *_selectedIndex);
                                        },
                                        60));
}

void SelectionDialog::_select(int index) {
  _selectedIndex = index;
  // All rows are repainted, which also clears the row chosen before.
  for (int i = 0; i < _rows.size(); ++i) DialogParts::setFace(_rows[i], _selectionRowFace(i == index));
}

// The width is fixed, and the height is held within its bounds: 150 becomes 200 and 620 becomes
// 500.
QSize SelectionDialog::sizeHint() const { return {500, std::clamp(DialogCard::sizeHint().height(), 200, 500)}; }

QCoro::Task<std::optional<int>> SelectionDialog::ask(QWidget* context, QString title, QStringList items,
                                                     DialogOptions dialog) {
  auto* content = new SelectionDialog(std::move(title), std::move(items));
  const std::optional<int> answer = co_await askDialog<int>(context, content, std::move(dialog));
  co_return answer;
}
