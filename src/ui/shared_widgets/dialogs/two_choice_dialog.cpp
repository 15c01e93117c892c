/*
 * Puts a question above two equally styled buttons and closes with the number of the one pressed,
 * 1 or 2. The options record decides the title, the texts, the buttons' direction and whether the
 * card gets a close action.
 */
#include "ui/shared_widgets/dialogs/two_choice_dialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/shared_widgets/kit_dialog.h"

// With `hideCloseButton` the card receives an empty `std::function` as its close action; otherwise
// the action closes without a value, so callers must expect an answer that is neither 1 nor 2.
TwoChoiceDialog::TwoChoiceDialog(Options o, QWidget* parent)
    : DialogCard(DialogParts::bandCard("TwoChoiceDialog", o.title, 400,
                                       o.hideCloseButton ? std::function<void()>() : [this] { closeDialog(this); }, 0,
                                       QMargins(20, 20, 20, 20)),
                 parent) {
  setFixedHeight(300);
  body()->addStretch(1);
  body()->addWidget(DialogParts::label(this, "TwoChoiceDialogMessage", o.message, 16, QFont::Normal, KitStyle::Ink::text));
  body()->addStretch(1);
  auto* options = new QBoxLayout(o.direction == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
  options->setContentsMargins(0, 0, 0, 0);
  options->setSpacing(4);
  options->addWidget(DialogParts::button(this, "TwoChoiceDialogFirst", o.firstOption, 20, QFont::Normal,
                                         DialogParts::filled(), [this] { closeDialog(this, 1); }, 60));
  options->addWidget(DialogParts::button(this, "TwoChoiceDialogSecond", o.secondOption, 20, QFont::Normal,
                                         DialogParts::filled(), [this] { closeDialog(this, 2); }, 60));
  body()->addLayout(options);
  body()->addStretch(1);
}

