/*
 * Shows one entry of the shared record's phone numbers as two boxes and writes back what a number
 * pad returns. A change runs from the tap through a coroutine and its dialog to a setter, which
 * stores a new record in the holder by way of CustomerEdit::edit. The row does not listen to the
 * holder: its cached texts change in showRecord, so the row's owner has to call that when the
 * record changes. The position is fixed at construction and checked against the current list on
 * each use, since the list may have become shorter.
 */
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_phone_input.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_name_input.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/money_mask.h"
#include "utils/async/spawn.h"

namespace landscape {

namespace CustomerPhoneMask {
QString mask(const QString& text) { return DigitMask::phone().apply(DigitMask::digitsOf(text)); }
// Masking first cuts the text down to what the pattern can hold: "555-123-4567" gives
// "5551234567", and a text with eleven digits comes back with ten.
QString unmask(const QString& text) { return DigitMask::digitsOf(mask(text)); }
}  // namespace CustomerPhoneMask

namespace {

QPushButton* _customerPhoneBox(QWidget* parent, const QString& key, int width, std::function<void()> onTap) {
  auto* box = new QPushButton(parent);
  box->setObjectName(key);
  box->setFixedSize(wi(width), hi(70));
  box->setFocusPolicy(Qt::NoFocus);
  box->setFont(KitStyle::font(ThemeScope::current(), spi(26)));
  KitStyle::frame(box, {.fill = KitStyle::Ink::cardFill,
                        .border = KitStyle::Ink::outline,
                        .radius = ri(6),
                        .text = KitStyle::Ink::strongText,
                        .rules = QString("text-align: left; padding-left: %1px;").arg(wi(12))});
  // The parent is the context object, so the connection ends when the row is destroyed.
  QObject::connect(box, &QPushButton::clicked, parent, std::move(onTap));
  return box;
}

QLabel* _customerPhoneLabel(QWidget* parent, const QString& key, const QString& i18nKey) {
  auto* label = new QLabel(i18n(i18nKey), parent);
  label->setObjectName(key);
  CustomerEdit::translate(label, i18nKey);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(26), QFont::DemiBold));
  KitStyle::inkText(label, KitStyle::Ink::text);
  return label;
}

}  // namespace

// The parameter is moved from in the initialiser list, so the body has to read `_customer`.
// Position 0 gets the required mark and the add control; a later position gets a remove control
// instead, so the first row offers no removal.
CustomerPageCustomerPhoneInput::CustomerPageCustomerPhoneInput(std::shared_ptr<CustomerHolder> customer, int position,
                                                               QWidget* parent)
    : QWidget(parent), _customer(std::move(customer)), _position(position) {
  setObjectName(QString("CustomerPagePhoneRow-%1").arg(position));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(wi(20));
  row->addWidget(customerFormLabel(this, QString("CustomerPagePhoneLabel-%1").arg(position), "pos.customerPage.phone",
                                   position == 0));
  QPointer<CustomerPageCustomerPhoneInput> self(this);
  _phoneBox = _customerPhoneBox(this, QString("CustomerPagePhone-%1").arg(position), 380, [self] {
    if (self) spawn(self->onTapPhoneNumber(), self.data());
  });
  row->addWidget(_phoneBox);
  row->addWidget(_customerPhoneLabel(this, QString("CustomerPageExtensionLabel-%1").arg(position), "pos.customerPage.extension"));
  _extensionBox = _customerPhoneBox(this, QString("CustomerPageExtension-%1").arg(position), 180, [self] {
    if (self) spawn(self->onTapExtension(), self.data());
  });
  row->addWidget(_extensionBox);
  if (position == 0) {
    row->addWidget(new IconButton({.key = "CustomerPageAddPhone", .glyph = kAddGlyph, .size = ri(56),
                                   .ink = KitStyle::Ink::primary, .onPressed = [this] { onAddPhoneNumber(); }},
                                  this));
  } else {
    row->addWidget(new IconButton({.key = QString("CustomerPageRemovePhone-%1").arg(position), .glyph = kRemoveGlyph,
                                   .size = ri(56), .ink = KitStyle::Ink::alert,
                                   .onPressed = [this] { onRemovePhoneNumber(); }},
                                  this));
  }
  row->addStretch(1);
  // Comes last because showRecord writes into both boxes, which must exist by then.
  if (const Customer::Ptr c = _customer->state()) showRecord(*c);
}

void CustomerPageCustomerPhoneInput::showRecord(const Customer& customer) {
  // A record without any numbers leaves the boxes as they are; it does not blank them.
  if (customer.phoneNumbers.isEmpty()) return;
  // A position past the end counts as an empty entry: with two numbers in the list, a row at
  // position 2 shows two blank boxes.
  const PhoneNumber::Ptr entry = _position < customer.phoneNumbers.size() ? customer.phoneNumbers[_position] : nullptr;
  _phoneText = entry ? CustomerPhoneMask::mask(entry->phone.value_or(QString())) : QString();
  _extensionText = entry ? entry->extension.value_or(QString()) : QString();
  _show();
}

void CustomerPageCustomerPhoneInput::_show() {
  _phoneBox->setText(_phoneText);
  _extensionBox->setText(_extensionText);
}

// The pad starts from the masked text on show. The row can be destroyed while the dialog is open,
// so after the co_await its members are reached through the guarded pointer.
QCoro::Task<> CustomerPageCustomerPhoneInput::onTapPhoneNumber() {
  QPointer<CustomerPageCustomerPhoneInput> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  NumberInputPopup::Options asked;
  asked.title = i18n("pos.customerPage.enterPhone");
  asked.inputType = QStringLiteral("phone");
  asked.initValue = _phoneText;
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                   DialogOptions().dismissible(false).named("enterPhone"));
  if (!self) co_return;
  self->setPhoneNumber(answer.isValid() && !answer.isNull() ? std::optional<QString>(answer.toString()) : std::nullopt);
}

// Unlike the phone pad, this one is given no start value and asks for plain text input.
QCoro::Task<> CustomerPageCustomerPhoneInput::onTapExtension() {
  QPointer<CustomerPageCustomerPhoneInput> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  NumberInputPopup::Options asked;
  asked.title = i18n("pos.customerPage.enterExtension");
  asked.inputType = QStringLiteral("text");
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                   DialogOptions().dismissible(false).named("enterExtension"));
  // Closing the pad keeps the extension as it was.
  if (!self || !answer.isValid() || answer.isNull()) co_return;
  self->setExtension(answer.toString());
}

// None counts as empty text. The record gets the bare digits without dashes. The lookup phone is
// set separately, even when the position is past the end and the list stays as it was.
void CustomerPageCustomerPhoneInput::setPhoneNumber(const std::optional<QString>& text) {
  const QString given = text.value_or(QString());
  const QString digits = CustomerPhoneMask::unmask(given);
  const int position = _position;
  CustomerEdit::edit(*_customer, [&](Customer& c) {
    if (position >= c.phoneNumbers.size()) return;
    const PhoneNumber::Ptr entry = c.phoneNumbers[position];
    // The copied customer still shares its PhoneNumber objects with the record it was copied from.
    // The entry is therefore replaced by a changed copy; writing into it directly would alter the
    // former record too.
    c.phoneNumbers[position] = entry->copyWith([&](PhoneNumber& p) { p.phone = digits; });
  });
  auto lookup = AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber);
  // The length test counts characters of the given text, not digits: "555" clears the lookup,
  // "5551" sets it to "5551".
  lookup->setCustomerPhoneNumber(given.size() < 4 ? std::nullopt : std::optional<QString>(digits));
}

// The text is stored as given, with no mask or digit filter; none becomes "".
void CustomerPageCustomerPhoneInput::setExtension(const std::optional<QString>& text) {
  const QString given = text.value_or(QString());
  const int position = _position;
  CustomerEdit::edit(*_customer, [&](Customer& c) {
    if (position >= c.phoneNumbers.size()) return;
    const PhoneNumber::Ptr entry = c.phoneNumbers[position];
    c.phoneNumbers[position] = entry->copyWith([&](PhoneNumber& p) { p.extension = given; });
  });
}

void CustomerPageCustomerPhoneInput::onAddPhoneNumber() {
  CustomerEdit::edit(*_customer, [](Customer& c) {
    // Built inside the change because it takes its customer and company from the record being
    // edited. Phone and extension stay unset, which showRecord displays as blank.
    c.phoneNumbers.append(std::make_shared<PhoneNumber>(PhoneNumber{.id = 0, .customerID = c.id, .companyID = c.companyID}));
  });
}

void CustomerPageCustomerPhoneInput::onRemovePhoneNumber() {
  const int position = _position;
  CustomerEdit::edit(*_customer, [&](Customer& c) {
    // Later entries move down by one: removing position 1 of three numbers puts the third one at
    // position 1, so the remaining rows must be shown again from the new record.
    if (position < c.phoneNumbers.size()) c.phoneNumbers.removeAt(position);
  });
}

}  // namespace landscape
