/*
 * Lays out the phone text while it is typed and turns the pause after typing into a customer
 * lookup. Each typed edit goes through the mask rule together with the last text kept, and the
 * result becomes the base for the next edit; text set by code replaces that base. A separate
 * change handler restarts a delayed call that stores the lookup number in app-wide state, which
 * the search pane watches. Text that is too short stores no number.
 */
#include "ui/front_ends/landscape/widgets/customer_info/customer_phone_input.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/input_box.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"

namespace landscape {

namespace CustomerPhoneEdit {

namespace {

// The places of the mask "xxx-xxx-xxxx" that hold a dash.
constexpr int kFirstDash = 3;
constexpr int kSecondDash = 7;
constexpr int kMaskLength = 12;
// A paste (several characters at once) may not make the text longer than this.
constexpr int kLongestPaste = 10;

bool _allowed(QChar c) { return (c >= u'0' && c <= u'9') || c == u'-' || c == u',' || c == u' '; }

QString _filtered(const QString& text) {
  QString out;
  for (const QChar c : text)
    if (_allowed(c)) out += c;
  return out;
}

}  // namespace

// An edit is refused by giving back `previous`. Pasted into an empty field, "1234567890" (10
// characters) becomes "123-456-7890", while "123-456-7890" (12 characters) is refused, because the
// paste limit is checked before the dashes are taken out.
QString phone(const QString& previous, const QString& edited) {
  const qsizetype grown = edited.size() - previous.size();
  if (grown > 1 && edited.size() > kLongestPaste) return previous;
  // The characters typed, without the dashes the mask puts in; the mask then lays them out
  // again, a dash written only once a character follows it.
  QString typed;
  for (qsizetype i = 0; i < edited.size(); ++i) {
    // Only a dash at index 3 or 7 counts as the mask's own; one elsewhere is a typed character.
    // Deleting the 4 of "123-4" leaves "123-", whose dash is dropped here and not written again,
    // so "123" is kept.
    if (edited[i] == u'-' && (i == kFirstDash || i == kSecondDash)) continue;
    typed += edited[i];
  }
  QString masked;
  for (const QChar c : typed) {
    if (masked.size() == kFirstDash || masked.size() == kSecondDash) masked += u'-';
    masked += c;
  }
  if (masked.size() > kMaskLength) return previous;
  // Filtering comes after the layout, so a character that is not allowed still counts for it:
  // "123a" is laid out as "123-a" and kept as "123-".
  return _filtered(masked);
}

QString extension(const QString& edited) { return _filtered(edited); }

std::optional<QString> lookupNumber(const QString& text) {
  QString number = text;
  number.remove(u'-');
  // The length is taken without dashes: "123-4" gives "1234", while "123" gives none. Commas and
  // blanks still count.
  if (number.size() < 4) return std::nullopt;
  return number;
}

QString menuLine(const PhoneNumber& entry) {
  return entry.phone.value_or(QString()) + u'x' + entry.extension.value_or(QString());
}

}  // namespace CustomerPhoneEdit

namespace {

QWidget* _phoneField(QWidget* parent, QLineEdit* controller, const QString& hint, QToolButton* menu,
                     std::function<QString(const QString&)> formatter, std::function<void(const QString&)> onChanged) {
  InputTextField::Options o;
  o.keyboardType = InputTextField::KeyboardType::phone;
  o.hintText = hint;
  o.fontSize = spi(24);
  o.suffixMenu = menu;
  o.inputFormatter = std::move(formatter);
  o.onChanged = std::move(onChanged);
  return new InputTextField(controller, std::move(o), parent);
}

}  // namespace

CustomerPhoneInput::CustomerPhoneInput(QLineEdit* phone, QLineEdit* extension, QList<PhoneNumber::Ptr> phoneNumbers,
                                       QWidget* parent)
    : QWidget(parent), _phone(phone), _extension(extension), _phoneNumbers(std::move(phoneNumbers)) {
  setObjectName("CustomerPhoneInput");
  _phone->setObjectName("CustomerPhoneInputField");
  _extension->setObjectName("CustomerPhoneExtensionField");
  _lastPhone = _phone->text();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, hi(6), 0, hi(6));
  row->setSpacing(wi(12));
  auto* label = new QLabel(i18n("customerInfo.phone"), this);
  label->setObjectName("CustomerPhoneInputLabel");
  label->setFont(KitStyle::font(ThemeScope::current(), spi(24)));
  KitStyle::inkText(label, KitStyle::Ink::text);
  label->setFixedWidth(wi(200));
  row->addWidget(label);

  if (_phoneNumbers.size() >= 2) {
    _menu = new QToolButton(this);
    _menu->setObjectName("CustomerPhoneInputMenu");
    _menu->setArrowType(Qt::DownArrow);
    _menu->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(_menu);
    for (int i = 0; i < _phoneNumbers.size(); ++i) {
      const PhoneNumber& entry = *_phoneNumbers[i];
      QAction* action = menu->addAction(CustomerPhoneEdit::menuLine(entry));
      action->setObjectName(QString("CustomerPhoneInputMenuItem-%1").arg(entry.id.value_or(0)));
      // The captured index stays right because the list is not changed after construction.
      connect(action, &QAction::triggered, this, [this, i] { choosePhoneNumber(i); });
    }
    _menu->setMenu(menu);
  }

  QPointer<CustomerPhoneInput> self(this);
  row->addWidget(_phoneField(
                     this, _phone, QStringLiteral("000-000-0000"), _menu,
                     [self](const QString& edited) {
                       if (!self) return edited;
                       // The result is stored at once, since the next edit is judged by how much
                       // it grows over this text.
                       self->_lastPhone = CustomerPhoneEdit::phone(self->_lastPhone, edited);
                       return self->_lastPhone;
                     },
                     [self](const QString& text) {
                       if (self) self->onPhoneChange(text);
                     }),
                 2);
  row->addWidget(_phoneField(this, _extension, QStringLiteral("Ext"), nullptr, &CustomerPhoneEdit::extension, {}), 1);
  // The form (or the search pane sharing the text) may set the phone itself; the mask then
  // starts from that text. A typed edit is taken care of by the formatter above.
  connect(_phone, &QLineEdit::textChanged, this, [this] {
    // setText clears the field's modified flag and typing sets it, so this takes over only text
    // set by code.
    if (!_phone->isModified()) _lastPhone = _phone->text();
  });
}

void CustomerPhoneInput::onPhoneChange(const QString& text) {
  _lastPhone = text;
  // The text is captured by value, so the delayed call works on the text of the change that
  // started it. Under 4 characters without dashes, the stored number becomes none.
  Debouncer::debounce(kDebounceTag, kDebounceMs, this, [text] {
    AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber)
        ->setCustomerPhoneNumber(CustomerPhoneEdit::lookupNumber(text));
  });
}

void CustomerPhoneInput::choosePhoneNumber(int index) {
  if (index < 0 || index >= _phoneNumbers.size()) return;
  const PhoneNumber& entry = *_phoneNumbers[index];
  // A part missing from the entry empties its field, so nothing of the number shown before stays
  // beside the new one.
  _lastPhone = entry.phone.value_or(QString());
  _phone->setText(_lastPhone);
  _extension->setText(entry.extension.value_or(QString()));
}

}  // namespace landscape
