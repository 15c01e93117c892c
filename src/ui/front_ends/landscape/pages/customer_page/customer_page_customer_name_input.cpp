/*
 * Builds the name, e-mail and screen note rows of the customer form, and the label box that the
 * membership section uses too. Values travel both ways through a shared CustomerHolder: typing
 * ends in a setter that changes one field by CustomerEdit::edit, and showRecord puts a record's
 * values back into the inputs. The name and e-mail rows leave the input handling to
 * CustomerPageFormTextInput, while the note row debounces its own box and tracks which note it
 * last took from a record.
 */
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_name_input.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/json.h"

namespace landscape {

namespace {
// Both widths are unscaled. Where this code sizes a widget itself it passes them through wi(); the
// text inputs receive the plain number.
constexpr int kCustomerFormLabelWidth = 220;
constexpr int kCustomerFormFieldWidth = 700;
}  // namespace

// The fixed width lets the fields of different rows start at the same x, whatever the length of
// the label, and the stretch keeps the text and the star at the left. The key names the box; the
// inner labels add "Text" and "Required" to it.
QWidget* customerFormLabel(QWidget* parent, const QString& key, const QString& i18nKey, bool required) {
  auto* box = new QWidget(parent);
  box->setObjectName(key);
  box->setFixedWidth(wi(kCustomerFormLabelWidth));
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(4));
  auto* text = new QLabel(i18n(i18nKey), box);
  text->setObjectName(key + "Text");
  CustomerEdit::translate(text, i18nKey);
  text->setFont(KitStyle::font(ThemeScope::current(), spi(26), QFont::DemiBold));
  KitStyle::inkText(text, KitStyle::Ink::text);
  row->addWidget(text);
  if (required) {
    auto* mark = new QLabel("*", box);
    mark->setObjectName(key + "Required");
    mark->setFont(KitStyle::font(ThemeScope::current(), spi(26), QFont::DemiBold));
    KitStyle::inkText(mark, KitStyle::Ink::alert);
    row->addWidget(mark);
  }
  row->addStretch(1);
  return box;
}

// --- name -----------------------------------------------------------------------------------

CustomerPageCustomerNameInput::CustomerPageCustomerNameInput(std::shared_ptr<CustomerHolder> customer, QWidget* parent)
    : QWidget(parent), _customer(std::move(customer)) {
  setObjectName("CustomerPageCustomerNameInput");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(20));
  row->addWidget(customerFormLabel(this, "CustomerPageNameLabel", "pos.customerPage.name", true));
  const Customer::Ptr c = _customer->state();
  // The two name fields and the gap between them fill the width of one full field: (700 - 20) / 2
  // = 340, and 340 + 20 + 340 = 700, the width of the e-mail field.
  const int half = (kCustomerFormFieldWidth - 20) / 2;
  _first = new CustomerPageFormTextInput({.key = "CustomerPageFirstName", .width = half, .tag = "fName",
                                          .value = c ? c->fName : QString(),
                                          .onChanged = [this](const QString& t) { setFName(t); },
                                          .hint = QStringLiteral("Guest")},
                                         this);
  _last = new CustomerPageFormTextInput({.key = "CustomerPageLastName", .width = half, .tag = "lName",
                                         .value = c ? c->lName : QString(),
                                         .onChanged = [this](const QString& t) { setLName(t); }},
                                        this);
  row->addWidget(_first);
  row->addWidget(_last);
  row->addStretch(1);
}

void CustomerPageCustomerNameInput::showRecord(const Customer& customer, bool reset) {
  _first->setValue(customer.fName, reset);
  _last->setValue(customer.lName, reset);
}

// The lambda captures the text by reference, so edit() has to run it before this call returns. It
// touches only the first name and leaves the other fields of the record as they are.
void CustomerPageCustomerNameInput::setFName(const QString& text) {
  CustomerEdit::edit(*_customer, [&](Customer& c) { c.fName = text; });
}

void CustomerPageCustomerNameInput::setLName(const QString& text) {
  CustomerEdit::edit(*_customer, [&](Customer& c) { c.lName = text; });
}

// --- e-mail ---------------------------------------------------------------------------------

CustomerPageCustomerEmailInput::CustomerPageCustomerEmailInput(std::shared_ptr<CustomerHolder> customer, QWidget* parent)
    : QWidget(parent), _customer(std::move(customer)) {
  setObjectName("CustomerPageCustomerEmailInput");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(20));
  row->addWidget(customerFormLabel(this, "CustomerPageEmailLabel", "pos.customerPage.email"));
  // The e-mail is optional in the record, so a missing customer is passed on as no value, unlike
  // the names, which fall back to an empty string.
  const Customer::Ptr c = _customer->state();
  _input = new CustomerPageFormTextInput({.key = "CustomerPageEmail", .width = kCustomerFormFieldWidth, .tag = "email",
                                          .value = c ? c->email : std::nullopt,
                                          .onChanged = [this](const QString& t) { setEmail(t); }},
                                         this);
  row->addWidget(_input);
  row->addStretch(1);
}

void CustomerPageCustomerEmailInput::showRecord(const Customer& customer, bool reset) {
  _input->setValue(customer.email, reset);
}

// Clearing the field stores an empty string, not an absent e-mail.
void CustomerPageCustomerEmailInput::setEmail(const QString& text) {
  CustomerEdit::edit(*_customer, [&](Customer& c) { c.email = text; });
}

// --- screen note ----------------------------------------------------------------------------

QString CustomerPageCustomerScreenNote::noteOf(const Customer& customer) {
  // The note is a JSON value that need not be a string. Null, a number or an object is shown as an
  // empty note; asking such a value for a std::string would throw.
  return customer.notes.is_string() ? QString::fromStdString(customer.notes.get<std::string>()) : QString();
}

CustomerPageCustomerScreenNote::CustomerPageCustomerScreenNote(std::shared_ptr<CustomerHolder> customer, QWidget* parent)
    : QWidget(parent), _customer(std::move(customer)) {
  setObjectName("CustomerPageCustomerScreenNote");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(20));
  row->addWidget(customerFormLabel(this, "CustomerPageScreenNoteLabel", "pos.customerPage.screenNote"), 0, Qt::AlignTop);
  _box = new QPlainTextEdit(this);
  _box->setObjectName("CustomerPageScreenNoteBox");
  _box->setFixedWidth(wi(kCustomerFormFieldWidth));
  // Tab moves on to the next field instead of putting a tab character into the note.
  _box->setTabChangesFocus(true);
  _box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  const QFont font = KitStyle::font(ThemeScope::current(), spi(24));
  _box->setFont(font);
  // Derived from the font's line spacing, so the number of visible lines holds at any text scale;
  // the extra hi(24) leaves room for the padding and the border.
  _box->setFixedHeight(QFontMetrics(font).lineSpacing() * kVisibleLines + hi(24));
  KitStyle::frame(_box, {.fill = KitStyle::Ink::cardFill,
                         .border = KitStyle::Ink::outline,
                         .radius = ri(6),
                         .text = KitStyle::Ink::strongText,
                         .rules = QStringLiteral("padding: 4px;")});
  // The text is set before textChanged is connected, so filling the box here does not count as
  // typing. Without a customer _shownNote stays unset, and the first showRecord cannot be skipped
  // as unchanged.
  if (const Customer::Ptr c = _customer->state()) {
    _shownNote = noteOf(*c);
    _box->setPlainText(*_shownNote);
  }
  row->addWidget(_box);
  row->addStretch(1);
  // Only what the user types starts the wait; a text taken from the record does not.
  connect(_box, &QPlainTextEdit::textChanged, this, [this] {
    if (_box->property("fromRecord").toBool()) return;
    QPointer<CustomerPageCustomerScreenNote> self(this);
    // The box is read when the wait ends, so one write carries everything typed up to then.
    Debouncer::debounce(tag(), CustomerEdit::kTypingMs, this, [self] {
      if (self) self->setScreenNote(self->_box->toPlainText());
    });
  });
}

// Example: the record holds "A" and the user has typed "AB" when a name edit brings a record that
// still says "A". It equals _shownNote, so the box keeps "AB". Once "AB" is written and comes
// back, it differs from _shownNote and is remembered, but the box already shows it.
void CustomerPageCustomerScreenNote::showRecord(const Customer& customer, bool reset) {
  // Forgetting the last note forces the comparison with the box. If two customers both have an
  // empty note and "x" was typed for the first, the "x" would otherwise stay in the box for the
  // second.
  if (reset) _shownNote.reset();
  // Only a note that changed in the record replaces the box: a record written by another field
  // carries the old note while the box still waits to write what was typed.
  const QString note = noteOf(customer);
  if (_shownNote && note == *_shownNote) return;
  _shownNote = note;
  // Setting an equal text would still move the cursor to the start and drop the undo history while
  // the user is typing.
  if (note == _box->toPlainText()) return;
  // setPlainText emits textChanged before it returns, so the flag must be on around the call.
  // Without it the loaded note would be scheduled as typed text and written back.
  _box->setProperty("fromRecord", true);
  _box->setPlainText(note);
  _box->setProperty("fromRecord", false);
}

// Stored as a UTF-8 JSON string, the form noteOf reads back. A cleared box stores an empty string,
// which noteOf shows just like a missing note.
void CustomerPageCustomerScreenNote::setScreenNote(const QString& text) {
  CustomerEdit::edit(*_customer, [&](Customer& c) { c.notes = text.toStdString(); });
}

}  // namespace landscape
