/*
 * Builds a yes/no card and turns the user's choice into an awaited result. The constructor lays
 * out the message and two buttons, whose handlers close the dialog with a bool. show() opens the
 * card on the navigator, waits for that value and maps it to an optional.
 */
#include "ui/shared_widgets/confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/runtime/navigator.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"

ConfirmDialog::ConfirmDialog(QString title, QString message, QWidget* parent, YesAction onYes)
    : DialogCard({.key = "ConfirmDialog", .titleLook = TitleLook::band, .title = title, .titleHeight = 50,
                  .titleFontSize = 25, .radius = 4, .width = 400},
                 parent) {
  titleLabel()->setObjectName("ConfirmDialogTitle");
  const AppTheme theme = ThemeScope::current();
  QVBoxLayout* column = body();
  auto* text = new QLabel(message, this);
  text->setObjectName("ConfirmDialogMessage");
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFont(KitStyle::font(theme, 18));
  KitStyle::inkText(text, KitStyle::Ink::strongText);
  auto* around = new QVBoxLayout();
  around->setContentsMargins(25, 25, 25, 25);
  around->addWidget(text);
  column->addLayout(around);
  auto* row = new QHBoxLayout();
  row->setContentsMargins(25, 0, 25, 25);
  row->setSpacing(10);
  auto* no = new Button({.key = "ConfirmDialogNo", .height = 50, .onPressed = [this] { closeDialog(this, false); },
                         .radius = 8, .text = "No", .fontSize = 16,
                         .backgroundInk = KitStyle::Ink::cardFill, .textInk = KitStyle::Ink::primary},
                        this);
  auto* yes = new Button({.key = "ConfirmDialogYes", .height = 50, .onPressed =
                              [this, onYes] {
                                // Without an action, Yes closes at once. With one, a false return
                                // leaves the dialog open, so the user can press Yes again or
                                // choose No.
                                if (!onYes || onYes()) closeDialog(this, true);
                              },
                          .radius = 8, .text = "Yes", .fontSize = 16, .textInk = KitStyle::Ink::onPrimary},
                         this);
  // These feed the card's key handling: Escape clicks No and Enter clicks Yes, so a key press runs
  // the same handlers, onYes included.
  setCancelButton(no);
  setDefaultButton(yes);
  row->addWidget(no, 1);
  row->addWidget(yes, 1);
  column->addLayout(row);
}

QCoro::Task<std::optional<bool>> ConfirmDialog::show(Navigator* navigator, QString title, QString message,
                                                     bool barrierDismissible, YesAction onYes) {
  auto* dialog = new ConfirmDialog(std::move(title), std::move(message), navigator, std::move(onYes));
  DialogOptions options = DialogOptions().named("ConfirmDialog").dismissible(barrierDismissible);
  const QVariant result = co_await navigator->showDialog(dialog, std::move(options));
  // An invalid variant means there was no answer, which stays distinct from No: No gives an
  // optional that holds false, so callers must not treat has_value() as a yes.
  if (!result.isValid()) co_return std::nullopt;
  co_return result.toBool();
}
