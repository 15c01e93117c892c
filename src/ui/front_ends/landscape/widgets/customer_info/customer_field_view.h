#pragma once

#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

#include "models/company/branch.h"
#include "models/customer/customer.h"
#include "models/order/order.h"
#include "utils/async/state_holder.h"
#include "utils/date_time.h"

class QLabel;
class QPushButton;
class QVBoxLayout;
class ToggleSwitch;

namespace landscape {

class CustomerPhoneInput;
class CustomerTimeDueInput;

// What the customer-info form serves: only a delivery shows the address and the fee.
enum class CustomerInfoEntree { delivery, pickup, setting };
// "CustomerInfoEntree." and the value's name.
QString customerInfoEntreeText(CustomerInfoEntree entree);
// "delivery" gives delivery, "pickup" pickup, any other type (or none) setting.
CustomerInfoEntree customerInfoEntreeFor(const std::optional<QString>& orderType);

// One labelled row of the customer-info form: the first label in a column of 200 design
// units, then the fields sharing the rest equally. With one label every field stands beside it;
// with more, the first field follows the first label and each further label precedes its own
// field. Each label is the translation of "customerInfo." and the word; the fields are the
// kit's outlined text fields over the given controllers, hints in light grey.
class CustomerFieldRow : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kLabelWidth = 200;
  // Raises std::invalid_argument without a label, with fewer controllers than labels, or with
  // hints that are not one per controller.
  CustomerFieldRow(QStringList labels, QList<QLineEdit*> controllers, QStringList hints = {}, QWidget* parent = nullptr);

  // The texts of the row from left to right: labels as "label:…", fields as "field:<name>".
  const QStringList& order() const { return _order; }

 private:
  QStringList _order;
};

// The texts the form shows for the selected customer.
struct CustomerFormTexts {
  QString phone, extension, fName, lName, screenNote;
  QString street, street2, organization, city, state, zip;
  bool delivery = false;
  bool operator==(const CustomerFormTexts&) const = default;
};

// What the staff typed, as the Order button reads it.
struct CustomerFormEntry {
  QString phone;  // as shown, dashes included
  QString extension, fName, lName, screenNote;
  QString street, street2, city, state, zip, organization;
  // Known only once the address has been placed; none is never sent as a position.
  std::optional<double> latitude, longitude;
};

// The customer form of the customer-info page. It owns every value it shows; the page gives it
// the selected customer (shared with the search pane and the scan pop-up) and the phone text
// (shared with the search field). Whenever the selected customer changes, the fields are filled
// from it, the open order and the stored branch (fillTexts), each text written only when it
// differs; the fee, the order note, the due time and the preparation minutes stay.
//
// Order saves the customer in the customer cloud (a new one is created, a selected one updated
// without waiting), makes it the current customer, creates the order (pickup or delivery) or
// updates the open one, and opens the order-entry page. A customer the cloud has created is
// remembered until another customer is chosen, so pressing Order again after a failed order
// updates that customer instead of creating it a second time.
class CustomerFieldView : public QWidget {
  Q_OBJECT
 public:
  using CustomerHolder = ValueHolder<Customer::Ptr>;

  struct Options {
    CustomerInfoEntree entree = CustomerInfoEntree::setting;
    bool noOrderOpen = true;
    // The open order's delivery fee, which a delivery starts with.
    std::optional<double> orderDeliveryFee;
    // The page's selected customer; none: the form keeps its own.
    std::shared_ptr<CustomerHolder> selected;
    // The page's phone text; none: the form keeps its own.
    QLineEdit* phoneText = nullptr;
  };
  explicit CustomerFieldView(Options options, QWidget* parent = nullptr);

  // --- the rules --------------------------------------------------------------------------
  static CustomerFormTexts fillTexts(const Customer::Ptr& selected, const Order::Ptr& openOrder,
                                     const std::optional<Branch>& branch, CustomerInfoEntree entree);
  // The fee a form starts with: a delivery's own order fee, else the store's default; 0 for
  // the other kinds.
  static double initDeliveryFee(CustomerInfoEntree entree, std::optional<double> orderDeliveryFee);
  // The customer a new entry creates, under `id`.
  static Customer newCustomer(const CustomerFormEntry& entry, const QString& id, const std::optional<QString>& companyId);
  // The selected customer with the typed names and note, and the typed phone and address added
  // when it has neither yet.
  static Customer updatedCustomer(const Customer& selected, const CustomerFormEntry& entry,
                                  const std::optional<QString>& companyId);
  // The phone a new order carries: as shown, and "x" with the extension when there is one.
  static QString orderPhone(const CustomerFormEntry& entry);
  // The store's default delivery fee, 0 when the store has none.
  static double defaultDeliveryFee();

  // --- the screen -------------------------------------------------------------------------
  // Makes the customer the selected one (the fields follow).
  void showCustomer(const Customer& customer);
  // The switch's action.
  void setDelivery(bool on);
  bool isDelivery() const { return _delivery; }
  ToggleSwitch* deliverySwitch() const { return _switch; }
  // "phone", "extension", "fName", "lName", "street", "street2", "organization", "city",
  // "state", "zip", "fee", "orderNote", "screenNote".
  QLineEdit* field(const QString& name) const;
  QString deliveryFeeText() const;
  CustomerFormEntry entry() const;
  const std::shared_ptr<CustomerHolder>& selected() const { return _selected; }
  CustomerPhoneInput* phoneInput() const { return _phoneInput; }
  CustomerTimeDueInput* dueTimeInput() const { return _dueTimeInput; }
  // The form's due time and preparation minutes, and the address position.
  const std::shared_ptr<ValueHolder<std::optional<DateTime>>>& dueTime() const { return _dueTime; }
  const std::shared_ptr<ValueHolder<std::optional<qint64>>>& prepMinutes() const { return _prepMinutes; }
  const std::shared_ptr<ValueHolder<std::optional<double>>>& latitude() const { return _latitude; }
  const std::shared_ptr<ValueHolder<std::optional<double>>>& longitude() const { return _longitude; }

  // Header and footer actions.
  void onNewCustomer();
  QCoro::Task<> onScan();
  void onOrderHistory();
  QCoro::Task<> orderOnClicked();
  bool isSaving() const { return _saving; }

 signals:
  // The order-entry page has been opened.
  void ordered();

 private:
  void _selectionChanged();
  void _fill();
  void _rebuildPhoneInput();
  void _buildAddressInput();
  void _dropAddressInput();
  void _showDeliveryRows();
  void _showFooter();
  QCoro::Task<bool> _saveCustomer(Customer& customer, const CustomerFormEntry& entry);

  Options _o;
  std::shared_ptr<CustomerHolder> _selected;
  bool _delivery = false;
  bool _saving = false;
  QString _openOrderType;
  // The customer that an earlier Order created in the cloud, while no other one is chosen.
  Customer::Ptr _created;
  ToggleSwitch* _switch = nullptr;
  QWidget* _phoneSlot = nullptr;
  CustomerPhoneInput* _phoneInput = nullptr;
  QWidget* _addressSlot = nullptr;
  QWidget* _addressInput = nullptr;
  CustomerTimeDueInput* _dueTimeInput = nullptr;
  QList<QWidget*> _deliveryRows;
  QMap<QString, QLineEdit*> _fields;
  QPushButton* _historyButton = nullptr;
  QPushButton* _orderButton = nullptr;
  QWidget* _footer = nullptr;
  std::shared_ptr<ValueHolder<std::optional<DateTime>>> _dueTime;
  std::shared_ptr<ValueHolder<std::optional<qint64>>> _prepMinutes;
  std::shared_ptr<ValueHolder<std::optional<double>>> _latitude;
  std::shared_ptr<ValueHolder<std::optional<double>>> _longitude;
};

}  // namespace landscape
