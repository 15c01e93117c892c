#pragma once

#include <QLineEdit>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/customer/customer.h"

class QToolButton;

namespace landscape {

// The phone field's edit rule: the mask "xxx-xxx-xxxx" puts the dashes in as characters are
// typed and refuses a character past the twelfth place, or a paste that makes the text longer
// than ten characters; then only dashes, commas, blanks and digits are kept. Gives the text to
// keep after an edit from `previous` to `edited`.
namespace CustomerPhoneEdit {
QString phone(const QString& previous, const QString& edited);
// The extension field: only dashes, commas, blanks and digits, no mask.
QString extension(const QString& edited);
// The lookup number of a phone text: its dashes removed; none under 4 characters.
std::optional<QString> lookupNumber(const QString& text);
// One line of the phone menu: the phone, "x" and the extension, missing parts empty.
QString menuLine(const PhoneNumber& entry);
}  // namespace CustomerPhoneEdit

// The phone line of the customer form: a label, the phone field and the extension field side
// by side. The texts belong to the form (the phone text is also the search pane's field). With
// two or more saved numbers the phone field carries a menu of them; choosing one puts its
// number and extension into the fields as they are stored. Every typed change of the phone
// restarts the "searchPhone" wait of one second, after which the customer lookup number is set.
class CustomerPhoneInput : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kDebounceTag = QStringLiteral("searchPhone");
  static constexpr qint64 kDebounceMs = 1000;

  CustomerPhoneInput(QLineEdit* phone, QLineEdit* extension, QList<PhoneNumber::Ptr> phoneNumbers,
                     QWidget* parent = nullptr);

  QLineEdit* phoneField() const { return _phone; }
  QLineEdit* extensionField() const { return _extension; }
  // The menu button, or null with fewer than two saved numbers.
  QToolButton* phoneMenu() const { return _menu; }
  void onPhoneChange(const QString& text);
  // Puts the saved number at `index` into the fields.
  void choosePhoneNumber(int index);

 private:
  QLineEdit* _phone;
  QLineEdit* _extension;
  QList<PhoneNumber::Ptr> _phoneNumbers;
  QToolButton* _menu = nullptr;
  QString _lastPhone;
};

}  // namespace landscape
