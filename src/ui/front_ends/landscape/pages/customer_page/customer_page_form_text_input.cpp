/*
 * Provides the editing helpers shared by the customer form's sections, and its one-line text
 * field. A keystroke starts a delayed write under the field's own tag; when that fires, the change
 * callback gets the text, and setValue later brings the stored value back to the field. All tags
 * start with one prefix, which lets flushPending and cancelPending reach the waiting writes
 * without knowing the fields. Flush before reading the record for a save; cancel before loading
 * another customer.
 */
#include "ui/front_ends/landscape/pages/customer_page/customer_page_form_text_input.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QHBoxLayout>
#include <QPointer>

#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"

namespace landscape {

namespace CustomerEdit {

// The change works on a copy, so whoever still holds the former record sees it unaltered, and the
// holder receives the new one after the change is complete.
void edit(CustomerHolder& holder, const std::function<void(Customer&)>& change) {
  const Customer::Ptr current = holder.state();
  auto next = std::make_shared<Customer>(current ? *current : Customer{});
  change(*next);
  holder.setState(std::move(next));
}

int flushPending() {
  // A field edit of an address card starts the address write-back, which then waits too.
  int ran = 0;
  // Each round runs what the round before it started. With three field writes waiting, one of
  // which starts the address write-back, the rounds run 3, 1 and 0, and the result is 4. The limit
  // of four keeps writes that go on starting others from looping forever.
  for (int round = 0; round < 4; ++round) {
    const int now = Debouncer::flushPrefixed(kTagPrefix);
    if (now == 0) break;
    ran += now;
  }
  return ran;
}

void cancelPending() { Debouncer::cancelPrefixed(kTagPrefix); }

namespace {
// The dynamic property that remembers a widget's translation key; its presence is what marks a
// widget for retranslate.
constexpr const char* kCustomerPageI18nKey = "customerPageI18nKey";

// A line edit gets the text as its placeholder, so what was typed survives a switch of language.
// Other kinds of widget are left alone.
void _applyTranslation(QWidget* widget) {
  const QString text = i18n(widget->property(kCustomerPageI18nKey).toString());
  if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(text);
  else if (auto* field = qobject_cast<QLineEdit*>(widget)) field->setPlaceholderText(text);
}
}  // namespace

void translate(QWidget* widget, const QString& key) {
  if (!widget) return;
  widget->setProperty(kCustomerPageI18nKey, key);
  _applyTranslation(widget);
}

void retranslate(QWidget* root) {
  if (!root) return;
  // The search covers descendants at any depth, but not the root itself.
  for (QWidget* widget : root->findChildren<QWidget*>())
    if (widget->property(kCustomerPageI18nKey).isValid()) _applyTranslation(widget);
}

void discard(QWidget* widget) {
  if (!widget) return;
  widget->hide();
  widget->setParent(nullptr);
  // With no parent left to delete it, this call is what frees the widget.
  widget->deleteLater();
}

QCoro::Task<> alert(QWidget* context, const StatusAlertStyle& style, QString message) {
  QPointer<Navigator> nav(context ? Navigator::rootOf(context) : nullptr);
  // Without a navigator the task completes at once and nothing is shown.
  if (!nav) co_return;
  const int screenWidth = nav->window() ? nav->window()->width() : nav->width();
  DialogOptions options;
  options.name = style.objectName;
  options.barrierDismissible = false;
  co_await nav->showDialog(new StatusAlertView(style, message, screenWidth), options);
}

}  // namespace CustomerEdit

CustomerPageFormTextInput::CustomerPageFormTextInput(Options options, QWidget* parent)
    : QWidget(parent), _o(std::move(options)) {
  setObjectName(_o.key);
  // A plain QWidget subclass does not paint a style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  if (_o.width > 0) setFixedWidth(wi(_o.width));
  setFixedHeight(hi(_o.height));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(wi(12), 0, wi(6), 0);
  row->setSpacing(wi(4));
  _field = new QLineEdit(this);
  _field->setObjectName(_o.key + "Field");
  _field->setFrame(false);
  _field->setText(_o.value.value_or(QString()));
  _field->setPlaceholderText(_o.hint.value_or(QString()));
  _field->setInputMethodHints(Qt::ImhNoPredictiveText);
  _field->installEventFilter(this);
  row->addWidget(_field, 1);
  _clear = new IconButton({.key = _o.key + "Clear", .glyph = AppIcons::close, .size = ri(36),
                           .ink = KitStyle::Ink::secondaryText, .onPressed = [this] {
                             // The waiting write is dropped because the empty text is reported
                             // directly below. clear() does not emit textEdited, so `_edited` does
                             // not run and the control has to be refreshed by hand.
                             Debouncer::cancel(debounceTag());
                             _field->clear();
                             _showClear();
                             if (_o.onChanged) _o.onChanged(QString());
                           }},
                          this);
  // A tap on it leaves the focus in the field (a tap elsewhere takes it away).
  _clear->setProperty("keepsFieldFocus", true);
  row->addWidget(_clear, 0, Qt::AlignVCenter);
  _clear->hide();
  // textEdited fires for the user's edits and not for setText, so a value set by setValue starts
  // no write.
  connect(_field, &QLineEdit::textEdited, this, &CustomerPageFormTextInput::_edited);
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::outline, .radius = ri(6)});
  KitStyle::bareField(_field, KitStyle::Ink::strongText);
  const auto restyle = [this] { _field->setFont(KitStyle::font(ThemeScope::current(), spi(24))); };
  ScreenWatch::onTheme(this, restyle);
  restyle();
}

void CustomerPageFormTextInput::setValue(const std::optional<QString>& value, bool reset) {
  if (reset) {
    // Must precede the new text: a write still waiting would otherwise report under the customer
    // just loaded.
    Debouncer::cancel(debounceTag());
    _o.value = value;
    _field->setText(value.value_or(QString()));
    _showClear();
    return;
  }
  // Only a value that changed replaces what is typed: a record written by another field
  // passes this field's old value again.
  if (value == _o.value) return;
  _o.value = value;
  // None is remembered as the known value but leaves the text alone. An equal text is not set
  // again, so the cursor stays where the user has it.
  if (!value || *value == _field->text()) return;
  _field->setText(*value);
  _field->setCursorPosition(int(value->size()));
  _showClear();
}

void CustomerPageFormTextInput::setTag(const QString& tag) {
  if (tag == _o.tag) return;
  // Has to run before the tag changes, since debounceTag() is built from it.
  Debouncer::flush(debounceTag());
  _o.tag = tag;
}

void CustomerPageFormTextInput::_edited(const QString&) {
  _showClear();
  QPointer<CustomerPageFormTextInput> self(this);
  Debouncer::debounce(debounceTag(), CustomerEdit::kTypingMs, this, [self] {
    // The text is read when the wait ends, not when it starts: keystrokes at 0 and 300 ms give one
    // callback at about 800 ms, with the latest text.
    if (self && self->_o.onChanged) self->_o.onChanged(self->_field->text());
  });
}

bool CustomerPageFormTextInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == _field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) _showClear();
  return QWidget::eventFilter(watched, event);
}

void CustomerPageFormTextInput::_showClear() { _clear->setVisible(_field->hasFocus() && !_field->text().isEmpty()); }

}  // namespace landscape
