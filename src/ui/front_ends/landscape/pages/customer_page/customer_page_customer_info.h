#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>

#include "models/custom_response.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_form_text_input.h"
#include "ui/shared_widgets/dialog_card.h"

class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class IconButton;

class ActionAnswer;
class GuardedAction;

namespace landscape {

class CustomerPageCustomerForm;

// The right pane of the customer page: the record being edited (a new customer, or the page's
// selected customer fetched again from the cloud), its form, and Save. Save waits 300 ms after
// the last press, runs the form's pending edits, then updates a stored customer or creates a new
// one. Of overlapping lookups of the selected customer only the newest one fills the form.
class CustomerPageCustomerInfo : public QWidget {
  Q_OBJECT
 public:
  static constexpr qint64 kSaveDebounceMs = 300;
  static inline const QString kSaveTag = QStringLiteral("saveCustomer");

  // A new customer's id: the first 16 characters of the version-5 UUID (DNS namespace) of the
  // time in microseconds followed by the company id, dashes removed.
  static QString newCustomerId(qint64 microsSinceEpoch, const QString& companyId);
  // The text a failed save shows for its message.
  static QString failureText(const std::optional<QString>& message);
  // The form's record for a fetched customer: the fetched one with twelve fields of the listed
  // one, not deleted, one empty phone entry when it has none, its addresses by index.
  static Customer merged(const Customer& fetched, const Customer& listed);
  // What Save sends: the record without the phone entries whose phone is empty.
  static Customer forSaving(const Customer& edited);

  explicit CustomerPageCustomerInfo(std::shared_ptr<CustomerHolder> selected, QWidget* parent = nullptr);

  const std::shared_ptr<CustomerHolder>& customer() const { return _customer; }
  bool exists() const { return _exists; }
  CustomerPageCustomerForm* form() const { return _form; }

  void genNewCustomer();
  QCoro::Task<> getExistedCustomer();
  // The debounced save of the Save button. One save at a time: from the send to the store's
  // answer the loading mask is up and Save waits; a press meanwhile sends nothing.
  void onSave();
  QCoro::Task<> save();
  QCoro::Task<> handleResponse(CustomResponse response);
  void onNewCustomer();
  void onOrderHistory();
  QCoro::Task<> onScan();

 private:
  QCoro::Task<ActionAnswer> _send();
  void _selectionChanged();
  void _setEditing(Customer::Ptr customer, bool exists);
  void _showFooter();

  std::shared_ptr<CustomerHolder> _selected;
  std::shared_ptr<CustomerHolder> _customer;
  bool _exists = false;
  quint64 _lookup = 0;
  QScrollArea* _scroll = nullptr;
  CustomerPageCustomerForm* _form = nullptr;
  QPushButton* _history = nullptr;
  QWidget* _historySpace = nullptr;
  QPushButton* _save = nullptr;
  GuardedAction* _saveAction = nullptr;
  std::optional<CustomResponse> _answer;  // the store's answer to the save under way
};

// The pop-up that finds a customer by a scanned or typed code: confirm looks the code up, then
// selects the first customer listed under the found customer's first phone.
class CustomerPageScanPopup : public DialogCard {
  Q_OBJECT
 public:
  explicit CustomerPageScanPopup(std::shared_ptr<CustomerHolder> selected, QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }
  // Confirm: one look-up at a time under the loading mask (a press meanwhile does nothing).
  QCoro::Task<> onSelectCustomer();

 private:
  QCoro::Task<ActionAnswer> _lookUp();

  std::shared_ptr<CustomerHolder> _selected;
  QLineEdit* _field = nullptr;
  IconButton* _clear = nullptr;
  GuardedAction* _lookUpAction = nullptr;
};

}  // namespace landscape
