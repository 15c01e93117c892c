/*
 * Asks the user a question with a cancel and a confirm button and hands the answer to an awaiting
 * caller. The static function finds a navigator, shows the dialog on it and translates the close
 * value into an optional, where empty means that no answer was given.
 */
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/translations.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

// A title left out of the options falls back to the translated notice title.
NoticeDialog::NoticeDialog(Options o, QWidget* parent)
    : DialogCard(DialogParts::bandCard("NoticeDialog", o.title.value_or(i18n("dialog.notice")), 400), parent) {
  setFixedHeight(300);
  QVBoxLayout* column = body();
  // Equal stretches above and below the text centre it in the height left over by the button row.
  column->addStretch(1);
  column->addWidget(DialogParts::label(this, "NoticeDialogText", o.text, 16, QFont::Normal, KitStyle::Ink::text));
  column->addStretch(1);
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(20);
  auto* cancel = new Button({.key = "NoticeDialogCancel",
                             .height = 60,
                             .onPressed = [this] { closeDialog(this, false); },
                             .radius = 4,
                             .text = o.cancelText,
                             .fontSize = 20,
                             .backgroundInk = KitStyle::Ink::cardFill,
                             .borderInk = KitStyle::Ink::primary,
                             .textInk = KitStyle::Ink::primary},
                            this);
  auto* confirm = new Button({.key = "NoticeDialogConfirm",
                             .height = 60,
                             .onPressed = [this] { closeDialog(this, true); },
                             .radius = 4,
                             .text = o.confirmText,
                             .fontSize = 20,
                             .backgroundInk = KitStyle::Ink::primary},
                            this);
  // Tells the base card which button stands for cancelling and which is the default; both must
  // exist by now.
  setCancelButton(cancel);
  setDefaultButton(confirm);
  row->addWidget(cancel, 1);
  row->addWidget(confirm, 1);
  column->addLayout(row);
}

// The strings are taken by value because this is a coroutine. The context is used only before the
// first wait, so it need not outlive the dialog.
QCoro::Task<std::optional<bool>> NoticeDialog::show(QWidget* context, QString message, QString cancel,
                                                    QString confirm) {
  Navigator* navigator = Navigator::of(context);
  // Without a navigator around the context, the one registered for dialogs is used; if that is
  // missing too, nothing is shown and the result is empty.
  if (!navigator && dialogNavigatorKey().currentNavigator()) navigator = dialogNavigatorKey().currentNavigator();
  if (!navigator) co_return std::nullopt;
  // The navigator is the parent, so the dialog does not depend on the life of the context widget.
  auto* dialog = new NoticeDialog({.text = std::move(message), .cancelText = std::move(cancel),
                                   .confirmText = std::move(confirm)},
                                  navigator);
  const QVariant result =
      co_await navigator->showDialog(dialog, DialogOptions().named("NoticeDialog").dismissible(false));
  // An invalid QVariant would convert to false and look like a press of cancel, so it is sorted
  // out first. Confirm gives true, cancel false, and a close without a value nullopt.
  if (!result.isValid()) co_return std::nullopt;
  co_return result.toBool();
}

}  // namespace landscape
