// The customer form's rules (the texts it fills, the delivery fee, the customer records it
// builds) and its order button: the customer saved, then the order started or updated.
#include "ui/front_ends/landscape/widgets/customer_info/customer_field_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <stdexcept>

#include "extensions/string_extension.h"
#include "hooks/use_keyboard_visible.h"
#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/customer_service/customer_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_info.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_address_input.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_delivery_fee_input.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_phone_input.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_time_due_input.h"
#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/input_box.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/toggle_switch.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"
#include "utils/uuid_utils.h"

namespace landscape {

namespace {

// An absent value and an empty one read the same after this, so the comparisons below need no
// separate null case.
QString _text(const std::optional<QString>& value) { return value.value_or(QString()); }

// The text is taken by value because remove edits in place; the caller's string keeps its dashes.
QString _noDashes(QString text) { return text.remove(u'-'); }

}  // namespace

// --- rules ----------------------------------------------------------------------------------

CustomerFormTexts CustomerFieldView::fillTexts(const Customer::Ptr& selected, const Order::Ptr& openOrder,
                                               const std::optional<Branch>& branch, CustomerInfoEntree entree) {
  // Sources are tried in order of closeness to the open order: what the order's own address and
  // phone decode to, then the customer's default entries, then the branch for city, state and zip.
  // With no customer selected, the names, phone and street stay empty and just the branch's three
  // values can appear.
  CustomerFormTexts out;
  out.delivery = entree == CustomerInfoEntree::delivery;
  CustomerAddress::Ptr decodedAddress;
  PhoneNumber::Ptr decodedPhone;
  CustomerAddress::Ptr defaultAddress;
  if (selected) {
    decodedAddress = selected->decodeFromAddressString(openOrder ? _text(openOrder->customerAddress) : QString());
    decodedPhone = selected->decodeFromPhoneString(openOrder ? _text(openOrder->customerPhone) : QString());
    if (selected->addresses && !selected->addresses->isEmpty()) {
      // The entry with index 0 is the default, but it counts only with a street. If index 0 has a
      // blank street, the loop finds nothing and the first list entry is used, whatever its index.
      // A null first entry leaves defaultAddress null, which the steps below treat as having no
      // address.
      for (const CustomerAddress::Ptr& a : *selected->addresses)
        if (a && a->index == 0 && !_text(a->street).isEmpty()) {
          defaultAddress = a;
          break;
        }
      if (!defaultAddress) defaultAddress = selected->addresses->first();
    }
    const QString phone = decodedPhone ? _text(decodedPhone->phone) : selected->getDefaultPhoneNumber();
    out.phone = StringExtension::formatPhoneNumber(phone);
    // The extension follows the same choice as the phone above, so a number decoded from the order
    // is never paired with the extension of the customer's default number.
    out.extension = decodedPhone ? _text(decodedPhone->extension) : selected->getDefaultExtNumber();
    out.fName = selected->fName;
    out.lName = selected->lName;
    // Notes are free-form JSON, so the type is checked before the conversion; a null or an object
    // shows as an empty note.
    out.screenNote = selected->notes.is_string() ? QString::fromStdString(selected->notes.get<std::string>()) : QString();
  }
  const CustomerAddress::Ptr& lines = decodedAddress ? decodedAddress : defaultAddress;
  if (lines) {
    out.street = _text(lines->street);
    out.street2 = _text(lines->address2);
    out.organization = _text(lines->organization);
  }
  // An address decoded from the order is taken whole: a city missing there shows as blank rather
  // than being filled from the branch, which could mix two places in one address.
  if (decodedAddress) {
    out.city = _text(decodedAddress->city);
    out.state = _text(decodedAddress->state);
    out.zip = _text(decodedAddress->postalCode);
  } else {
    // Here the fallback works field by field. A default address with city "Austin" and no zip, at
    // a branch with zip "78701", gives "Austin" and "78701". A value that is present but empty
    // still counts as the customer's own and is kept.
    const auto pick = [&](const std::optional<QString>& own, const std::optional<QString>& store) {
      if (defaultAddress && own) return *own;
      return branch && store ? *store : QString();
    };
    out.city = pick(defaultAddress ? defaultAddress->city : std::nullopt, branch ? branch->city : std::nullopt);
    out.state = pick(defaultAddress ? defaultAddress->state : std::nullopt, branch ? branch->state : std::nullopt);
    out.zip = pick(defaultAddress ? defaultAddress->postalCode : std::nullopt, branch ? branch->zip : std::nullopt);
  }
  return out;
}

double CustomerFieldView::defaultDeliveryFee() {
  const auto data = DataService::storeData();
  // Store data or its delivery settings may be absent, and both are tested before the fee is read.
  if (!data || !data->posDeliverySetting) return 0;
  return data->posDeliverySetting->defaultDeliveryFee.value_or(0);
}

double CustomerFieldView::initDeliveryFee(CustomerInfoEntree entree, std::optional<double> orderDeliveryFee) {
  if (entree != CustomerInfoEntree::delivery) return 0;
  // The test is for presence, not for a non-zero amount: an open order with a fee of 0 starts at 0
  // and does not pick up the store's default.
  return orderDeliveryFee ? *orderDeliveryFee : defaultDeliveryFee();
}

Customer CustomerFieldView::newCustomer(const CustomerFormEntry& entry, const QString& id,
                                        const std::optional<QString>& companyId) {
  Customer customer;
  // The same id goes into the customer, its phone and its address, which ties the three records
  // together before the cloud has seen any of them.
  customer.id = id;
  customer.fName = entry.fName;
  customer.lName = entry.lName;
  customer.notes = Json(entry.screenNote.toStdString());
  customer.phoneNumbers.append(std::make_shared<PhoneNumber>(PhoneNumber{.id = 0,
                                                                         .customerID = id,
                                                                         .companyID = companyId,
                                                                         .phone = _noDashes(entry.phone),
                                                                         .extension = entry.extension}));
  // The address is made whether or not the order is a delivery. A position that was never
  // found stays absent: 0, 0 is a place in the ocean, not "unknown".
  customer.addresses = QList<CustomerAddress::Ptr>{std::make_shared<CustomerAddress>(CustomerAddress{
      .id = 0,
      .customerID = id,
      .street = entry.street,
      .city = entry.city,
      .state = entry.state,
      .postalCode = entry.zip,
      .latitude = entry.latitude,
      .longitude = entry.longitude,
      .organization = entry.organization,
      .address2 = entry.street2,
      .index = 0})};
  return customer;
}

Customer CustomerFieldView::updatedCustomer(const Customer& selected, const CustomerFormEntry& entry,
                                            const std::optional<QString>& companyId) {
  // Work happens on a copy, and the lists hold shared pointers. Entries are therefore only
  // appended below; editing an existing one in place could also change the selected customer that
  // the rest of the page shows.
  Customer copy = selected;
  copy.fName = entry.fName;
  copy.lName = entry.lName;
  copy.notes = Json(entry.screenNote.toStdString());
  const QString digits = _noDashes(entry.phone);
  bool knownPhone = false;
  // Only the typed number is stripped of dashes, so a match relies on stored numbers having none,
  // which is how newCustomer writes them: "555-123-4567" matches a stored "5551234567". The
  // extension takes no part in the match.
  for (const PhoneNumber::Ptr& p : selected.phoneNumbers)
    if (p && _text(p->phone) == digits) knownPhone = true;
  if (!knownPhone)
    copy.phoneNumbers.append(std::make_shared<PhoneNumber>(PhoneNumber{
        .id = 0, .customerID = selected.id, .companyID = companyId, .phone = digits, .extension = entry.extension}));
  if (selected.addresses) {
    // Both street lines must match exactly, including letter case; city, state and zip are not
    // compared. A new address takes the old list size as its index, so after entries 0 and 1 it
    // gets 2 and the default at index 0 stays the default.
    bool knownAddress = false;
    for (const CustomerAddress::Ptr& a : *selected.addresses)
      if (a && _text(a->street) == entry.street && _text(a->address2) == entry.street2) knownAddress = true;
    if (!knownAddress)
      copy.addresses->append(std::make_shared<CustomerAddress>(CustomerAddress{
          .id = 0,
          .customerID = selected.id,
          .street = entry.street,
          .city = entry.city,
          .state = entry.state,
          .postalCode = entry.zip,
          .latitude = entry.latitude,
          .longitude = entry.longitude,
          .organization = entry.organization,
          .address2 = entry.street2,
          .index = selected.addresses->size()}));
  }
  return copy;
}

QString CustomerFieldView::orderPhone(const CustomerFormEntry& entry) {
  // For example, "555-123-4567" with extension "12" becomes "555-123-4567x12".
  return entry.extension.isEmpty() ? entry.phone : entry.phone + u'x' + entry.extension;
}

// Fills `customer` with the record the order should use and returns whether the caller may go on.
// The reference is written to on both sides of a suspension, so it must outlive this coroutine;
// orderOnClicked keeps it in its own frame while it awaits.
QCoro::Task<bool> CustomerFieldView::_saveCustomer(Customer& customer, const CustomerFormEntry& entry) {
  QPointer<CustomerFieldView> self(this);
  const std::optional<Branch> branch = LocalStorage::branch();
  const std::optional<QString> companyId = branch ? branch->companyID : std::nullopt;
  // A customer that an earlier press created stands for the selected one.
  const Customer::Ptr selected = _selected->state() ? _selected->state() : _created;
  if (selected) {
    customer = updatedCustomer(*selected, entry, companyId);
    // The result is not awaited, so a failed update does not hold back the order.
    CustomerService::updateCustomer(customer);
    // Remembering the updated copy lets a further press compare against the phones and addresses
    // added by this one, instead of starting again from the record as first created.
    if (_created && selected == _created) _created = std::make_shared<Customer>(customer);
    co_return true;
  }
  customer = newCustomer(entry, UuidUtils::uuid4().remove(u'-'), companyId);
  CustomResponse answer;
  try {
    answer = co_await CustomerService::createCustomer(customer);
  } catch (const std::exception& e) {
    // The request did not reach the cloud: nothing was created and no order is made.
    qCDebug(lcUi).noquote() << "customer-info: the customer was not sent:" << e.what();
    co_return false;
  }
  // The form may have been destroyed during the request, so members are off limits until this
  // check. The catch branch above needs none because it touches no member.
  if (!self) co_return false;
  // Any answer other than 200 clears the id and still returns true: the order goes ahead with the
  // typed name and phone but no customer id. Since _created is left unset, another press tries to
  // create the customer again under a fresh id.
  if (answer.code == 200) self->_created = std::make_shared<Customer>(customer);
  else customer.id = std::nullopt;
  AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber)->setCustomerPhoneNumber(std::nullopt);
  co_return true;
}

QCoro::Task<> CustomerFieldView::orderOnClicked() {
  if (_saving) co_return;
  // Set before the first suspension, so a second click that arrives while a request is pending
  // returns at the check above. Each path that leaves the form alive has to call finish, or the
  // button stays disabled.
  _saving = true;
  _orderButton->setEnabled(false);
  QPointer<CustomerFieldView> self(this);
  const auto finish = [self] {
    if (!self) return;
    self->_saving = false;
    self->_orderButton->setEnabled(true);
  };
  // Everything the order needs is copied from the form before the first co_await. Staff can keep
  // typing while requests run, and the form can even disappear, yet the later calls all use the
  // values from the moment of the press.
  const CustomerFormEntry typed = entry();
  const bool delivery = _delivery;
  const bool newOrder = _o.noOrderOpen;
  const QString openOrderType = _openOrderType;
  const QString orderNote = field("orderNote")->text();
  const std::optional<DateTime> dueTime = _dueTime->state();
  const qint64 prepMinutes = _prepMinutes->state().value_or(0);
  // The sign counts: a fee below zero takes money off the order.
  const double fee = CustomerFeeEdit::parse(field("fee")->text()).value_or(0.0);

  Customer customer;
  const bool saved = co_await _saveCustomer(customer, typed);
  if (!self) co_return;
  if (!saved) {
    finish();
    co_return;
  }
  const auto current = std::make_shared<Customer>(customer);
  AppWideProviders::holder<CurrentCustomer>(AppWideProviders::currentCustomer)->setCurrentCustomer(current);
  // The saved copy is asked, not the selected customer, because an address typed just now is in
  // the copy alone. A pickup carries no address.
  const std::optional<QString> address = delivery ? customer.getAddressWithStreet(typed.street, typed.street2) : std::nullopt;
  // Holding the shared pointer keeps this object alive across the awaits below, even if the form
  // goes away meanwhile.
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  // The calls after the order exists report their own failures; the order-entry page opens in
  // any case.
  const auto tolerate = [](const char* what, const std::exception& e) {
    qCDebug(lcUi).noquote() << "customer-info:" << what << "failed:" << e.what();
  };
  if (newOrder) {
    // Stays null both when createOrder throws and when it returns nothing, so one check below
    // covers both failures.
    Order::Ptr created;
    try {
      TakingOrder::CreateOptions options;
      options.customerAddress = address;
      options.customerId = customer.id;
      options.customerName = customer.getFullName();
      options.customerPhone = orderPhone(typed);
      options.deliveryFee = fee;
      created = co_await order->createOrder(delivery ? QStringLiteral("delivery") : QStringLiteral("pickup"), options);
    } catch (const std::exception& e) {
      tolerate("the order", e);
    }
    if (!self) co_return;
    if (!created) {
      // No order: the page stays open and nothing further is sent.
      finish();
      co_return;
    }
    // The due time and the note have separate try blocks, so a failure in one does not stop the
    // other. They use local copies alone, which is why the form is not checked again between them.
    if (dueTime) {
      try {
        co_await order->setDueTime(*dueTime, prepMinutes);
      } catch (const std::exception& e) {
        tolerate("the due time", e);
      }
    }
    if (!orderNote.isEmpty()) {
      try {
        co_await order->setOrderNote(orderNote);
      } catch (const std::exception& e) {
        tolerate("the order note", e);
      }
    }
  } else {
    // An empty field sends nothing, so the note already on the open order is left as it was.
    if (!orderNote.isEmpty()) {
      try {
        co_await order->setOrderNote(orderNote);
      } catch (const std::exception& e) {
        tolerate("the order note", e);
      }
    }
    // The open order's own type decides whether a fee is sent, not the position of the switch.
    if (openOrderType == u"delivery") {
      try {
        co_await order->setDeliveryFee(fee);
      } catch (const std::exception& e) {
        tolerate("the delivery fee", e);
      }
    }
    if (dueTime) {
      try {
        co_await order->setDueTime(*dueTime, prepMinutes);
      } catch (const std::exception& e) {
        tolerate("the due time", e);
      }
    }
    try {
      co_await order->setCustomerDetails(customer.id, customer.getFullName(), _noDashes(typed.phone), address);
    } catch (const std::exception& e) {
      tolerate("the customer details", e);
    }
  }
  if (!self) co_return;
  // The button is released before the new page opens, so the form is usable when staff come back
  // to it. Without a navigator no page opens and ordered is not emitted.
  finish();
  if (Navigator* nav = Navigator::of(self)) {
    nav->pushRoute(LandscapePosRouter::byPath(QStringLiteral("/taking-order")));
    emit self->ordered();
  }
}

}  // namespace landscape
