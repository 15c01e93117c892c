/*
 * Stacks the sections of the customer form and keeps them in step with one shared record. Each
 * change of the holder runs _showRecord, which matches the number of phone rows to the record and
 * passes the record on to the sections. The sections write their edits to the same holder, so an
 * edit comes back here as well; comparing ids tells it apart from a switch to another customer.
 * The account sections exist only while setExists says the customer is stored.
 */
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_form.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_address.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_membership.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_name_input.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_phone_input.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_house_account.h"
#include "ui/runtime/screen_util.h"

namespace landscape {

CustomerPageCustomerForm::CustomerPageCustomerForm(std::shared_ptr<CustomerHolder> customer, bool exists, QWidget* parent)
    : QWidget(parent), _customer(std::move(customer)) {
  setObjectName("CustomerPageCustomerForm");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(24));
  _phones = new QVBoxLayout;
  _phones->setSpacing(hi(16));
  column->addLayout(_phones);
  _name = new CustomerPageCustomerNameInput(_customer, this);
  column->addWidget(_name);
  auto* addressRow = new QHBoxLayout;
  addressRow->setSpacing(wi(20));
  addressRow->addWidget(customerFormLabel(this, "CustomerPageAddressLabel", "pos.customerPage.address"), 0, Qt::AlignTop);
  _address = new CustomerPageCustomerAddress(_customer, this);
  _address->setFixedWidth(wi(820));
  addressRow->addWidget(_address);
  addressRow->addStretch(1);
  column->addLayout(addressRow);
  _email = new CustomerPageCustomerEmailInput(_customer, this);
  column->addWidget(_email);
  _note = new CustomerPageCustomerScreenNote(_customer, this);
  column->addWidget(_note);
  _accounts = new QVBoxLayout;
  _accounts->setSpacing(hi(24));
  column->addLayout(_accounts);
  // Connected after the sections are made, because _showRecord uses them without checking for
  // null. The direct call below shows the record the holder already has.
  connect(_customer.get(), &StateHolder::changed, this, [this] { _showRecord(); });
  _showRecord();
  setExists(exists);
}

QList<CustomerPageCustomerPhoneInput*> CustomerPageCustomerForm::phoneRows() const {
  QList<CustomerPageCustomerPhoneInput*> out;
  for (const auto& row : _phoneRows)
    if (row) out.append(row.data());
  return out;
}

void CustomerPageCustomerForm::setExists(bool exists) {
  _exists = exists;
  // Acts only when the state flips, so repeated calls with the same value keep the existing
  // sections. Both are created and discarded together, which is why checking _membership alone is
  // enough.
  if (exists && !_membership) {
    _membership = new CustomerPageCustomerMembership(_customer, this);
    _houseAccount = new CustomerPageHouseAccount(_customer, this);
    _accounts->addWidget(_membership);
    _accounts->addWidget(_houseAccount);
  } else if (!exists && _membership) {
    CustomerEdit::discard(_membership);
    CustomerEdit::discard(_houseAccount);
    _membership = nullptr;
    _houseAccount = nullptr;
  }
}

void CustomerPageCustomerForm::_showRecord() {
  const Customer::Ptr record = _customer->state();
  if (!record) return;
  const int wanted = int(record->phoneNumbers.size());
  // Each row is tied to a position, so a different count replaces them all: going from 2 numbers
  // to 3 discards two rows and builds three.
  if (wanted != _phoneRows.size()) {
    // A row may be the one whose control asked for the change: it goes on the next turn.
    for (const auto& row : _phoneRows) CustomerEdit::discard(row.data());
    _phoneRows.clear();
    for (int i = 0; i < wanted; ++i) {
      auto* row = new CustomerPageCustomerPhoneInput(_customer, i, this);
      _phones->addWidget(row);
      _phoneRows.append(row);
    }
  } else {
    for (const auto& row : _phoneRows)
      if (row) row->showRecord(*record);
  }
  // Another customer (another id) replaces whatever the inputs hold.
  const bool another = record->id != _shownId;
  // Stored only after the comparison above, which needs the previous id. The first record with an
  // id always counts as another one, since _shownId starts empty.
  _shownId = record->id;
  _name->showRecord(*record, another);
  _address->showRecord(*record);
  _email->showRecord(*record, another);
  _note->showRecord(*record, another);
}

}  // namespace landscape
