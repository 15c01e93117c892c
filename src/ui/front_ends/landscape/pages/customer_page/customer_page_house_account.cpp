/*
 * Shows a customer's house account, or a switch that opens one, and guards each change with a
 * staff permission. A fetch decides between the two: it passes from the fetching state to account
 * or noAccount, and `_build` recreates the content for that state. Edits of limit, billing day and
 * number go into the shared record through CustomerEdit::edit, and the holder's change signal
 * brings them back to the boxes through `_showRecord`. Opening an account is different: it is sent
 * to the cloud at once, and the form's record follows after the cloud has accepted it.
 */
#include "ui/front_ends/landscape/pages/customer_page/customer_page_house_account.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "services/cloud_service/cloud_service.h"
#include "services/house_account_service/house_account_service.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_customer_name_input.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/toggle_switch.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

QLabel* _houseAccountText(QWidget* parent, const QString& key, const QString& text, int size, int weight = QFont::Normal) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  KitStyle::inkText(label, KitStyle::Ink::text);
  return label;
}

// Created without a parent; `_houseAccountRow` gives it one when it is placed after a value.
QLabel* _translatedHouseAccountText(const QString& key, const QString& i18nKey) {
  QLabel* label = _houseAccountText(nullptr, key, QString(), 24);
  CustomerEdit::translate(label, i18nKey);
  return label;
}

QPushButton* _houseAccountBox(QWidget* parent, const QString& key, const QString& text) {
  auto* box = new QPushButton(text, parent);
  box->setObjectName(key);
  box->setFocusPolicy(Qt::NoFocus);
  box->setFixedSize(wi(400), hi(70));
  box->setFont(KitStyle::font(ThemeScope::current(), spi(26)));
  KitStyle::frame(box, {.fill = KitStyle::Ink::cardFill,
                        .border = KitStyle::Ink::outline,
                        .radius = ri(6),
                        .text = KitStyle::Ink::strongText,
                        .rules = QString("text-align: left; padding-left: %1px;").arg(wi(12))});
  return box;
}

// Takes over both widgets by making them children of the row, so they are deleted with it. That is
// why callers create the value boxes with a null parent.
QWidget* _houseAccountRow(QWidget* parent, const QString& labelKey, const QString& i18nKey, QWidget* value,
                          QWidget* after = nullptr) {
  auto* row = new QWidget(parent);
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  line->setSpacing(wi(20));
  line->addWidget(customerFormLabel(row, labelKey, i18nKey));
  value->setParent(row);
  line->addWidget(value);
  if (after) {
    after->setParent(row);
    line->addWidget(after);
  }
  line->addStretch(1);
  return row;
}

// The one right an action asks for (a list made outside the coroutine's own expressions).
QList<StaffPermission> _houseAccountRight(StaffPermission right) { return QList<StaffPermission>{right}; }

}  // namespace

QString CustomerPageHouseAccount::notOpenedText() { return i18n("pos.customer.houseAccountNotOpened"); }

// The index is the day itself. Index 0 repeats "1st", in line with shownBillingDay, which shows a
// stored 0 as day 1.
const QStringList& CustomerPageHouseAccount::billingDayLabels() {
  static const QStringList labels{"1st",  "1st",  "2nd",  "3rd",  "4th",  "5th",  "6th",  "7th",
                                  "8th",  "9th",  "10th", "11th", "12th", "13th", "14th", "15th",
                                  "16th", "17th", "18th", "19th", "20th", "21th"};
  return labels;
}

// Maps the stored day to one the list can show: none stays none, 0 becomes 1, 5 stays 5, and a
// negative day or one above kLastBillingDay gives none, which leaves the list without a selection.
std::optional<int> CustomerPageHouseAccount::shownBillingDay(const std::optional<qint64>& stored) {
  if (!stored) return std::nullopt;
  if (*stored == 0) return 1;
  if (*stored >= 1 && *stored <= kLastBillingDay) return int(*stored);
  return std::nullopt;
}

CustomerPageHouseAccount::CustomerPageHouseAccount(std::shared_ptr<CustomerHolder> customer, QWidget* parent)
    : QWidget(parent), _customer(std::move(customer)) {
  setObjectName("CustomerPageHouseAccount");
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(0, hi(12), 0, hi(12));
  _column->setSpacing(hi(16));
  const Customer::Ptr c = _customer->state();
  _customerId = c ? c->id : std::nullopt;
  // The limit on show is kept in a member of its own, seeded from the total credit limit when a
  // customer is taken up and replaced when a new limit is entered. Other edits of the same
  // customer do not reset it.
  _creditLimit = c ? c->houseAccountTotalCreditLimit.value_or(0) : 0;
  connect(_customer.get(), &StateHolder::changed, this, [this] {
    const Customer::Ptr record = _customer->state();
    // Another id means another customer, or a new one that has just received its id, so the
    // account must be fetched again. An edit of the same customer, or an empty holder, merely
    // refreshes the values and spares the service a call.
    if (record && record->id != _customerId) {
      _customerId = record->id;
      _creditLimit = record->houseAccountTotalCreditLimit.value_or(0);
      _fetch();
    } else {
      _showRecord();
    }
  });
  _fetch();
}

void CustomerPageHouseAccount::_fetch() {
  _state = State::fetching;
  _build();
  // The raised generation marks this load as the current one. When customer A is followed quickly
  // by B, A's answer arrives with an older number and is ignored.
  spawn(_load(_customerId.value_or(QString()), ++_generation), this);
}

// The id is taken by value because the coroutine goes on after the caller has returned; a
// reference could dangle after the co_await.
QCoro::Task<> CustomerPageHouseAccount::_load(QString customerId, quint64 generation) {
  QPointer<CustomerPageHouseAccount> self(this);
  const std::optional<HouseAccountInfo> found = co_await HouseAccountService::read()->getHouseAccountById(customerId);
  if (!self || generation != self->_generation) co_return;
  // The service has the last word: if it finds no account, the switch goes back to off, even after
  // an opening that was reported as accepted.
  if (!found) self->_opened = false;
  self->_state = found ? State::account : State::noAccount;
  self->_build();
}

// Rebuilds everything below the column from `_state`. It can run from inside a control of the old
// content, such as the switch's own callback, which is why that content goes through discard and
// is not deleted on the spot.
void CustomerPageHouseAccount::_build() {
  // The pointers are cleared first because they point into the content about to be discarded. A
  // null `_balance` is also how `_showRecord` knows there is nothing to fill.
  _balance = nullptr;
  _limitBox = nullptr;
  _days = nullptr;
  _numberBox = nullptr;
  CustomerEdit::discard(_content);
  _content = new QWidget(this);
  _content->setObjectName("CustomerPageHouseAccountContent");
  _column->addWidget(_content);
  // While fetching, the section is an empty widget, so no control can be used before the answer is
  // known.
  if (_state == State::fetching) return;
  auto* column = new QVBoxLayout(_content);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(16));
  QLabel* title = _houseAccountText(_content, "CustomerPageHouseAccountTitle", QString(), 30, QFont::Bold);
  CustomerEdit::translate(title, "pos.customerPage.houseAccount.title");
  column->addWidget(title);
  QPointer<CustomerPageHouseAccount> self(this);
  if (_state == State::noAccount) {
    // The tapped value is ignored; onToggle decides what the switch shows next.
    column->addWidget(new ToggleSwitch({.key = "CustomerPageHouseAccountSwitch", .value = _opened, .width = wi(90),
                                        .height = hi(44), .onChanged = [self](bool) {
                                          if (self) spawn(self->onToggle(), self.data());
                                        }},
                                       _content));
    return;
  }
  _balance = _houseAccountText(nullptr, "CustomerPageHouseAccountBalance", QString(), 26);
  column->addWidget(_houseAccountRow(_content, "CustomerPageHouseAccountBalanceLabel", "pos.customerPage.houseAccount.balance",
                                     _balance));
  _limitBox = _houseAccountBox(nullptr, "CustomerPageHouseAccountCreditLimit", QString());
  connect(_limitBox, &QPushButton::clicked, this, [self] {
    if (self) spawn(self->onEditCreditLimit(), self.data());
  });
  column->addWidget(_houseAccountRow(_content, "CustomerPageHouseAccountCreditLimitLabel",
                                     "pos.customerPage.houseAccount.creditLimit", _limitBox));
  _days = new QComboBox;
  _days->setObjectName("CustomerPageHouseAccountBillingDay");
  _days->setFixedSize(wi(200), hi(70));
  _days->setFont(KitStyle::font(ThemeScope::current(), spi(24)));
  // The day travels as item data, and the index is one less: "5th" sits at index 4 and carries 5.
  for (int day = 1; day <= kLastBillingDay; ++day) _days->addItem(billingDayLabels()[day], day);
  // activated fires for a choice by the user and not for setCurrentIndex, so `_showRecord` can set
  // the day without asking for a permission.
  connect(_days, &QComboBox::activated, this, [self](int index) {
    if (!self || !self->_days) return;
    const QVariant day = self->_days->itemData(index);
    spawn(self->onBillingDateChange(day.isValid() ? std::optional<int>(day.toInt()) : std::nullopt), self.data());
  });
  column->addWidget(_houseAccountRow(_content, "CustomerPageHouseAccountBillingDateLabel",
                                     "pos.customerPage.houseAccount.billingDate", _days,
                                     _translatedHouseAccountText("CustomerPageHouseAccountDayOfMonth",
                                                                 "pos.customerPage.houseAccount.dayOfMonth")));
  _numberBox = _houseAccountBox(nullptr, "CustomerPageHouseAccountNumber", QString());
  connect(_numberBox, &QPushButton::clicked, this, [self] {
    if (self) spawn(self->onEditAccountNumber(), self.data());
  });
  column->addWidget(_houseAccountRow(_content, "CustomerPageHouseAccountNumberLabel",
                                     "pos.customerPage.houseAccount.accountNumber", _numberBox));
  // The boxes were created empty and get their texts here, once all of them exist.
  _showRecord();
}

void CustomerPageHouseAccount::_showRecord() {
  // The holder can change while fetching or with no account, when these boxes do not exist.
  if (_state != State::account || !_balance) return;
  const Customer::Ptr c = _customer->state();
  _balance->setText(MathUtils::currencyFormat(c ? c->houseAccountCurrentBalance.value_or(0) : 0));
  _limitBox->setText(MathUtils::currencyFormat(_creditLimit));
  const std::optional<int> day = shownBillingDay(c ? c->houseAccountReportDate : std::nullopt);
  // Day 5 selects index 4; -1 clears the selection when no day can be shown.
  _days->setCurrentIndex(day ? *day - 1 : -1);
  _numberBox->setText(c ? c->houseAccountNumber.value_or(QString()) : QString());
}

// Runs permission, confirmation, load, update and refresh in that order, and a refusal at any step
// leaves `_opened` false. The widget may be destroyed during each wait, so `self` is tested again
// before members are used.
QCoro::Task<> CustomerPageHouseAccount::onToggle() {
  QPointer<CustomerPageHouseAccount> self(this);
  // The switch shows the opened flag, not the tap.
  _build();
  if (!co_await PosStaffPasscode::checkPermission(this, _houseAccountRight(StaffPermission::createHouseAccount))) co_return;
  if (!self) co_return;
  QPointer<Navigator> nav(Navigator::of(self));
  if (!nav) co_return;
  const QVariant yes = co_await nav->showDialog(new ConfirmAlert(i18n("pos.customerPage.houseAccount.toggleAlert")),
                                                DialogOptions().dismissible(false).named("ConfirmAlert"));
  // The answer must really hold a bool: a dialog that ends without one yields another type and
  // counts as no.
  if (!self || yes.metaType() != QMetaType::fromType<bool>() || !yes.toBool()) co_return;
  const Customer::Ptr record = self->_customer->state();
  const QString id = record ? record->id.value_or(QString()) : QString();
  // The opening carries the house-account change alone: the record as the cloud keeps it, not
  // the edits on the form that were never saved.
  Customer::Ptr stored;
  if (!id.isEmpty()) {
    try {
      const CloudService cloud;  // lives as long as the call
      // A failed load is logged and leaves `stored` null, so it ends in the same alert as a record
      // without an id. The alert waits until after the handler because C++ does not allow co_await
      // inside a catch block.
      stored = co_await cloud.getCustomerById(id);
    } catch (const std::exception& e) {
      qCInfo(lcUi) << "house account: the customer did not load before the opening:" << e.what();
    }
  }
  if (!self) co_return;
  if (!stored) {
    self->_build();
    const QString told = notOpenedText();
    co_await FailedAlert::show(self.data(), told);
    co_return;
  }
  // Copied from the cloud's record with one flag changed, so unsaved names or phone numbers on the
  // form are not sent along.
  const Customer opening = *stored->copyWith([](Customer& c) { c.houseAccountStatus = true; });
  const CloudService cloud;  // lives as long as the call
  const CustomResponse answer = co_await cloud.updateCustomer(opening);
  if (!self) co_return;
  if (answer.code != 200) {
    // Refused: the account stays closed, so no later save asks the cloud to open it.
    const QString message = answer.message.value_or(QString());
    self->_build();
    // The cloud's own message is preferred; the general text fills in when there is none or it is
    // empty.
    const QString told = message.isEmpty() ? notOpenedText() : message;
    co_await FailedAlert::show(self.data(), told);
    co_return;
  }
  self->_opened = true;
  // The form's record gets the flag too, so that it agrees with what the cloud has accepted, while
  // its unsaved edits stay. The fetch that follows replaces the switch with the account's boxes if
  // the service finds the account.
  CustomerEdit::edit(*self->_customer, [](Customer& c) { c.houseAccountStatus = true; });
  self->_fetch();
}

QCoro::Task<> CustomerPageHouseAccount::onEditCreditLimit() {
  QPointer<CustomerPageHouseAccount> self(this);
  if (!co_await PosStaffPasscode::checkPermission(this, _houseAccountRight(StaffPermission::editHouseAccountCreditLimit))) co_return;
  if (!self) co_return;
  QPointer<Navigator> nav(Navigator::of(self));
  if (!nav) co_return;
  const Customer::Ptr record = self->_customer->state();
  NumberInputPopup::Options asked;
  asked.title = i18n("pos.customerPage.houseAccount.creditLimit");
  asked.inputType = QStringLiteral("money");
  if (record && record->creditLimit) asked.initValue = *record->creditLimit;
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                   DialogOptions().dismissible(false).named("creditLimit"));
  if (!self || !answer.isValid() || answer.isNull()) co_return;
  bool ok = false;
  // A text that is not a number leaves the limit as it was.
  const double amount = answer.toDouble(&ok);
  if (!ok) co_return;
  // Set before the edit, because the refresh that follows the holder's change reads this member
  // for the limit box.
  self->_creditLimit = amount;
  CustomerEdit::edit(*self->_customer, [amount](Customer& c) { c.creditLimit = amount; });
}

// By the time this runs the list already shows the user's choice, so a refusal has to undo it on
// screen, while an accepted choice has to be stored.
QCoro::Task<> CustomerPageHouseAccount::onBillingDateChange(std::optional<int> day) {
  QPointer<CustomerPageHouseAccount> self(this);
  const bool allowed = co_await PosStaffPasscode::checkPermission(this, _houseAccountRight(StaffPermission::editHouseAccountBillingDate));
  if (!self) co_return;
  if (!allowed || !day) {
    self->_showRecord();  // the list goes back to the stored day
    co_return;
  }
  const qint64 chosen = *day;
  // Both date fields receive the same day; a change to one here needs the other as well. Choosing
  // "5th" stores 5 in each.
  CustomerEdit::edit(*self->_customer, [chosen](Customer& c) {
    c.houseAccountReportDate = chosen;
    c.reportDate = chosen;
  });
}

QCoro::Task<> CustomerPageHouseAccount::onEditAccountNumber() {
  QPointer<CustomerPageHouseAccount> self(this);
  if (!co_await PosStaffPasscode::checkPermission(this, _houseAccountRight(StaffPermission::editHouseAccountNumber))) co_return;
  if (!self) co_return;
  QPointer<Navigator> nav(Navigator::of(self));
  if (!nav) co_return;
  const Customer::Ptr record = self->_customer->state();
  NumberInputPopup::Options asked;
  asked.title = i18n("pos.customerPage.houseAccount.editHouseAccount");
  asked.inputType = QStringLiteral("text");
  asked.initValue = record ? record->houseAccountNumber.value_or(QString()) : QString();
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                   DialogOptions().dismissible(false).named("editHouseAccount"));
  // A pad closed without an answer keeps the number, whereas an empty text is a valid answer and
  // is stored as "".
  if (!self || !answer.isValid() || answer.isNull()) co_return;
  const QString number = answer.toString();
  CustomerEdit::edit(*self->_customer, [&](Customer& c) { c.houseAccountNumber = number; });
}

}  // namespace landscape
