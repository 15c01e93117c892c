/*
 * Shows the figures of a finished payment and closes with what staff choose to do next. The
 * constructor stacks the rows for total, paid, type and change with dashed lines between them,
 * then adds a row of two or three buttons. Each button closes the dialog through the same small
 * function, with a PaymentCompleteDialogSelection wrapped in a QVariant, so the caller has to
 * unwrap that type.
 */
#include "ui/shared_widgets/dialogs/payment_complete_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/left_right_text.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/math_utils.h"

QString toString(PaymentCompleteDialogSelection s) {
  switch (s) {
    case PaymentCompleteDialogSelection::PRINT: return "PaymentCompleteDialogSelection.PRINT";
    case PaymentCompleteDialogSelection::DONE: return "PaymentCompleteDialogSelection.DONE";
    case PaymentCompleteDialogSelection::CLEAR_TABLE: return "PaymentCompleteDialogSelection.CLEAR_TABLE";
  }
  // Reached only by a value outside the listed cases, for which the text is empty.
  return {};
}

PaymentCompleteDialog::PaymentCompleteDialog(Options o, QWidget* parent)
    : DialogCard({.key = "PaymentCompleteDialog",
                  .titleLook = TitleLook::band,
                  .title = i18n("dialog.paymentComplete"),
                  .titleHeight = 60,
                  .titleFontSize = 20,
                  .titleWeight = QFont::DemiBold,
                  .radius = 4,
                  .width = 500,
                  .padding = QMargins(20, 20, 20, 20)},
                 parent) {
  // A missing payment type and an empty one are treated alike and shown as the translated "free".
  const QString type = o.paymentType && !o.paymentType->isEmpty() ? *o.paymentType : i18n("free");
  // Makes a new line on each call, because one widget can hold only one place in a layout.
  const auto dashes = [this] { return new DashedLine(2, {}, {0, 8, 0, 8}, this); };
  body()->addWidget(DialogParts::valueRow(this, "PaymentCompleteTotal", i18n("total"), MathUtils::currencyFormat(o.total), 18,
                                        QFont::Normal, KitStyle::Ink::text));
  body()->addWidget(dashes());
  body()->addWidget(DialogParts::valueRow(this, "PaymentCompletePaid", i18n("paid"), MathUtils::currencyFormat(o.paid), 18,
                                        QFont::Normal, KitStyle::Ink::text));
  body()->addWidget(dashes());
  body()->addWidget(DialogParts::valueRow(this, "PaymentCompleteType", i18n("paymentType"), type, 18, QFont::Normal,
                                        KitStyle::Ink::text));
  body()->addWidget(dashes());
  // The change is set apart by a larger, heavier font and a darker colour than the rows above.
  body()->addWidget(DialogParts::valueRow(this, "PaymentCompleteChange", i18n("change"), MathUtils::currencyFormat(o.change),
                                        24, QFont::DemiBold, KitStyle::Ink::primaryDark));
  body()->addSpacing(40);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  // The button handlers below capture this function by value, since the local is gone by the time
  // a button is tapped; the dialog pointer inside it stays valid because the buttons are its
  // children.
  const auto choose = [this](PaymentCompleteDialogSelection s) { closeDialog(this, QVariant::fromValue(s)); };
  auto* print = new BrelmIconTextButton({.key = "PaymentCompletePrint",
                                         .icon = char32_t(62165),
                                         .onPressed = [choose] { choose(PaymentCompleteDialogSelection::PRINT); },
                                         .iconFontSize = 28,
                                         .text = i18n("print"),
                                         .textFontSize = 16,
                                         .fontWeight = QFont::DemiBold,
                                         .height = 70,
                                         .borderRadius = 4},
                                        this);
  // The buttons are all added with stretch 1, so they share the width evenly whether there are two
  // or three.
  buttons->addWidget(print, 1);
  // Only the wording depends on showClearTable: beside a button that clears the table this one
  // reads "dontClearTable", yet the result is DONE in both cases.
  buttons->addWidget(DialogParts::button(this, "PaymentCompleteDone", o.showClearTable ? i18n("dontClearTable") : i18n("done"),
                                         16, QFont::DemiBold, DialogParts::filled(),
                                         [choose] { choose(PaymentCompleteDialogSelection::DONE); }, 70),
                     1);
  // CLEAR_TABLE can be the result only when this button is present.
  if (o.showClearTable)
    buttons->addWidget(DialogParts::button(this, "PaymentCompleteClearTable", i18n("clearTable"), 16, QFont::DemiBold,
                                           DialogParts::filled(),
                                           [choose] { choose(PaymentCompleteDialogSelection::CLEAR_TABLE); }, 70),
                       1);
  // The body takes ownership of the row's layout here; the buttons already belong to the dialog.
  body()->addLayout(buttons);
}

