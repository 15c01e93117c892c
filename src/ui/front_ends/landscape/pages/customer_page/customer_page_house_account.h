#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

#include "models/customer/house_account.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_form_text_input.h"

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace landscape {

// The house-account part of the customer form, for a customer stored in the cloud. It looks the
// account up whenever the customer's id or the opened flag changes (nothing shown meanwhile);
// without an account it offers the switch that opens one, behind the createHouseAccount right;
// with one it shows the balance, the credit limit, the billing day and the account number, the
// last three editable behind their own rights. Edits stay in the record until the form is saved.
class CustomerPageHouseAccount : public QWidget {
  Q_OBJECT
 public:
  enum class State { fetching, noAccount, account };
  static constexpr int kLastBillingDay = 21;
  // The cloud did not open the house account (and gave no reason of its own).
  static QString notOpenedText();

  // The labels of the billing-day list, entry n for day n (entry 0 is never shown).
  static const QStringList& billingDayLabels();
  // The day the list shows for a stored billing day: 1 to 21 as it stands, 0 as day 1, none
  // otherwise.
  static std::optional<int> shownBillingDay(const std::optional<qint64>& stored);

  explicit CustomerPageHouseAccount(std::shared_ptr<CustomerHolder> customer, QWidget* parent = nullptr);

  State state() const { return _state; }
  bool opened() const { return _opened; }
  double shownCreditLimit() const { return _creditLimit; }
  QComboBox* billingDays() const { return _days; }

  QCoro::Task<> onToggle();
  QCoro::Task<> onEditCreditLimit();
  QCoro::Task<> onBillingDateChange(std::optional<int> day);
  QCoro::Task<> onEditAccountNumber();

 private:
  void _fetch();
  QCoro::Task<> _load(QString customerId, quint64 generation);
  void _build();
  void _showRecord();

  std::shared_ptr<CustomerHolder> _customer;
  std::optional<QString> _customerId;
  double _creditLimit = 0;
  bool _opened = false;
  State _state = State::fetching;
  quint64 _generation = 0;
  QVBoxLayout* _column = nullptr;
  QWidget* _content = nullptr;
  QLabel* _balance = nullptr;
  QPushButton* _limitBox = nullptr;
  QComboBox* _days = nullptr;
  QPushButton* _numberBox = nullptr;
};

}  // namespace landscape
