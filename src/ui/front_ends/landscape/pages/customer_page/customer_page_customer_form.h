#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <optional>

#include "ui/front_ends/landscape/pages/customer_page/customer_page_form_text_input.h"

class QVBoxLayout;

namespace landscape {

class CustomerPageCustomerPhoneInput;
class CustomerPageCustomerNameInput;
class CustomerPageCustomerAddress;
class CustomerPageCustomerEmailInput;
class CustomerPageCustomerScreenNote;
class CustomerPageCustomerMembership;
class CustomerPageHouseAccount;

// The customer form: one phone row per phone number, the names, the addresses, the e-mail,
// the screen note and, for a customer stored in the cloud, the membership and house-account
// sections. It checks no field itself. Every new value of the record brings each section in
// line with it; the sections keep what is being typed.
class CustomerPageCustomerForm : public QWidget {
  Q_OBJECT
 public:
  CustomerPageCustomerForm(std::shared_ptr<CustomerHolder> customer, bool exists, QWidget* parent = nullptr);

  void setExists(bool exists);
  bool exists() const { return _exists; }
  QList<CustomerPageCustomerPhoneInput*> phoneRows() const;
  CustomerPageCustomerNameInput* nameInput() const { return _name; }
  CustomerPageCustomerAddress* addressSection() const { return _address; }
  CustomerPageCustomerEmailInput* emailInput() const { return _email; }
  CustomerPageCustomerScreenNote* screenNote() const { return _note; }
  CustomerPageCustomerMembership* membership() const { return _membership; }
  CustomerPageHouseAccount* houseAccount() const { return _houseAccount; }

 private:
  void _showRecord();

  std::shared_ptr<CustomerHolder> _customer;
  std::optional<QString> _shownId;
  bool _exists = false;
  QVBoxLayout* _phones = nullptr;
  QList<QPointer<CustomerPageCustomerPhoneInput>> _phoneRows;
  CustomerPageCustomerNameInput* _name = nullptr;
  CustomerPageCustomerAddress* _address = nullptr;
  CustomerPageCustomerEmailInput* _email = nullptr;
  CustomerPageCustomerScreenNote* _note = nullptr;
  QVBoxLayout* _accounts = nullptr;
  CustomerPageCustomerMembership* _membership = nullptr;
  CustomerPageHouseAccount* _houseAccount = nullptr;
};

}  // namespace landscape
