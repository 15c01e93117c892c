/*
 * Runs a text field inside a settings row and reports its text once typing pauses. A keystroke
 * reaches _edited(), which notes the row's tag in a list shared by all rows and starts a debounce
 * under that tag; when it fires, the tag leaves the list and onChanged gets the text. flushAll()
 * and cancelAll() reach across the rows, the first by the common tag prefix, the second by the
 * list. Focus changes set the box fill and the clear button.
 */
#include "ui/front_ends/landscape/pages/terminal_page/widgets/terminal_page_text_input.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>

#include "ui/runtime/icons.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"

namespace landscape {

namespace {
// The debounced texts waiting for their report, so that Cancel can drop all of them.
QStringList& _terminalInputTags() {
  static QStringList tags;
  return tags;
}
}  // namespace

TerminalPageTextInput::TerminalPageTextInput(Options options, QWidget* parent)
    : TerminalPageSettingRow(options.key, options.title, parent), _o(std::move(options)) {
  _field = new QLineEdit(box());
  _field->setObjectName(_o.key + "Field");
  _field->setFrame(false);
  _field->setText(_o.value.value_or(QString()));
  _field->setPlaceholderText(_o.hintText);
  _field->setReadOnly(_o.readOnly);
  _field->setFocusPolicy(_o.readOnly ? Qt::NoFocus : Qt::StrongFocus);
  _field->setAlignment(_o.readOnly ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
  _field->installEventFilter(this);
  boxLayout()->addWidget(_field, 1);
  // Secret is tested before read-only, so a secret row gets the eye even when it cannot be edited.
  if (_o.secret) {
    _field->setEchoMode(QLineEdit::Password);
    _field->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    _eye = new IconButton({.key = _o.key + "Eye", .glyph = AppIcons::visibility, .size = 40,
                           .ink = KitStyle::Ink::primary, .onPressed = [this] {
                             _obscured = !_obscured;
                             _field->setEchoMode(_obscured ? QLineEdit::Password : QLineEdit::Normal);
                             _eye->setGlyph(_obscured ? AppIcons::visibility : AppIcons::visibilityOff);
                           }},
                          box());
    boxLayout()->addWidget(_eye, 0, Qt::AlignVCenter);
    setBoxPlainFill(true);
  } else if (!_o.readOnly) {
    _clear = new IconButton({.key = _o.key + "Clear", .glyph = AppIcons::close, .size = 36,
                             .ink = KitStyle::Ink::secondaryText, .onPressed = [this] {
                               // Without this, a debounce left from earlier typing would fire
                               // later and report the emptied field a second time.
                               Debouncer::cancel(debounceTag());
                               _field->clear();
                               // clear() does not emit textEdited, so the empty text has to be
                               // reported by hand.
                               if (_o.onChanged) _o.onChanged(QString());
                             }},
                            box());
    boxLayout()->addWidget(_clear, 0, Qt::AlignVCenter);
    _clear->setVisible(!_field->text().isEmpty());
  }
  // textEdited comes from the user's typing and not from setText(), which is why resetText() stays
  // unreported.
  if (!_o.readOnly) connect(_field, &QLineEdit::textEdited, this, &TerminalPageTextInput::_edited);
  ScreenWatch::onTheme(this, [this] { _restyleField(); });
  _restyleField();
}

void TerminalPageTextInput::_restyleField() {
  const AppTheme theme = ThemeScope::current();
  _field->setFont(KitStyle::font(theme, spi(25)));
  KitStyle::bareField(_field, _o.readOnly ? KitStyle::Ink::secondaryText : KitStyle::Ink::strongText);
}

void TerminalPageTextInput::_edited(const QString&) {
  const QString tag = debounceTag();
  if (!_terminalInputTags().contains(tag)) _terminalInputTags().append(tag);
  QPointer<TerminalPageTextInput> self(this);
  Debouncer::debounce(tag, kDebounceMs, this, [self, tag] {
    // The tag goes first, even if the row is gone, so the list keeps no tag without a pending
    // report. The text is read now, not at the keystroke: "a", then "ab" 400 ms later, gives one
    // report of "ab" 1400 ms after the first key.
    _terminalInputTags().removeAll(tag);
    if (self && self->_o.onChanged) self->_o.onChanged(self->_field->text());
  });
}

void TerminalPageTextInput::resetText(const QString& text) {
  // A pending debounce would otherwise report the new text as if it had been typed.
  Debouncer::cancel(debounceTag());
  _field->setText(text);
  _focusChanged();
}

bool TerminalPageTextInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) _focusChanged();
  // The focus events are only observed and passed on; the field needs them for its cursor.
  return TerminalPageSettingRow::eventFilter(watched, event);
}

void TerminalPageTextInput::_focusChanged() {
  setBoxWhite(!_o.readOnly && _field->hasFocus());
  if (_clear) _clear->setVisible(!_field->text().isEmpty());
}

int TerminalPageTextInput::flushAll() {
  _terminalInputTags().clear();
  return Debouncer::flushPrefixed(kTagPrefix);
}

void TerminalPageTextInput::cancelAll() {
  // The list is emptied before the loop, which walks the old content, so no change to the shared
  // list can disturb it.
  for (const QString& tag : std::exchange(_terminalInputTags(), {})) Debouncer::cancel(tag);
}

}  // namespace landscape
