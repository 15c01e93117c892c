/*
 * Asks for one line of text in a card 400 wide and 300 high. `ask` builds the card, hands it to
 * `askDialog` and waits for the outcome. Enter and the two buttons all end in `closeDialog` and
 * share `_closed`, so the first of them decides the answer.
 */
#include "ui/shared_widgets/dialogs/text_input_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_themed.h"

TextInputDialog::TextInputDialog(Options o, QWidget* parent)
    : DialogCard(DialogParts::bandCard("TextInputDialog", o.title, 400), parent) {
  setFixedHeight(300);
  body()->addWidget(DialogParts::label(this, "TextInputDialogMessage", o.message, 16, QFont::Normal, KitStyle::Ink::text));
  body()->addStretch(1);
  _input = new QLineEdit(o.initialText, this);
  _input->setObjectName("TextInputField");
  _input->setAlignment(Qt::AlignCenter);
  _input->setPlaceholderText(o.hintText);
  _input->setFont(KitStyle::font(ThemeScope::current(), 16));
  // The font is worked out from the theme in force at that moment, so it has to be set again on a
  // theme change.
  ScreenWatch::onTheme(_input, [this] { _input->setFont(KitStyle::font(ThemeScope::current(), 16)); });
  KitStyle::textField(_input, {.text = KitStyle::Ink::text,
                               .border = KitStyle::Ink::primary,
                               .focusBorder = KitStyle::Ink::primaryDark,
                               .rules = QStringLiteral("padding: 8px;")});
  // One press of Enter may arrive both here and through the default button set below. `_closed` is
  // set before closing, so a second call returns without giving a second answer.
  connect(_input, &QLineEdit::returnPressed, this, [this] {
    if (_closed) return;
    _closed = true;
    closeDialog(this, _input->text());
  });
  body()->addWidget(_input);
  body()->addStretch(1);
  auto* row = new QHBoxLayout;
  row->setSpacing(8);
  QPushButton* cancel = DialogParts::button(this, "TextInputDialogCancelButton", o.cancelText, 20, QFont::Normal,
                                            DialogParts::outlined(8), [this] {
                                              // Cancel passes no value, which keeps it apart from
                                              // confirming an empty entry, where a text of length
                                              // 0 is passed.
                                              if (_closed) return;
                                              _closed = true;
                                              closeDialog(this);
                                            },
                                            60);
  QPushButton* confirm = DialogParts::button(this, "TextInputDialogConfirmButton", o.confirmText, 20, QFont::Normal,
                                             DialogParts::filled(8), [this] {
                                               if (_closed) return;
                                               _closed = true;
                                               closeDialog(this, _input->text());
                                             },
                                             60);
  setCancelButton(cancel);
  setDefaultButton(confirm);
  row->addWidget(cancel);
  row->addWidget(confirm);
  body()->addLayout(row);
  // The dialog rises while its entry is typed into, clear of an on-screen keyboard.
  _keyboardRoom = new DialogParts::KeyboardRoom(this, [this] { return _input->hasFocus(); },
                                                [this](int room) { setRoomBelow(room); });
}

// The queued call runs once control is back in the event loop. With `_input` as its context
// object, it is dropped if the entry is destroyed first.
void TextInputDialog::showEvent(QShowEvent* event) {
  DialogCard::showEvent(event);
  // The entry takes the focus as the dialog opens, after the navigator has given it to the dialog.
  QMetaObject::invokeMethod(_input, [input = _input] { input->setFocus(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

// The optional has to be tested before the text: an engaged optional holding "" is a confirmed
// empty entry, a disengaged one means no text was given.
QCoro::Task<std::optional<QString>> TextInputDialog::ask(QWidget* context, Options options, DialogOptions dialog) {
  auto* content = new TextInputDialog(std::move(options));
  const std::optional<QString> answer = co_await askDialog<QString>(context, content, std::move(dialog));
  co_return answer;
}
