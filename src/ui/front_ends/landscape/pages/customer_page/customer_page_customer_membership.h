#pragma once

#include "ui/runtime/guarded_action.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "models/customer/reward_customer_info.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page_form_text_input.h"
#include "ui/shared_widgets/dialog_card.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class IconButton;
class ToggleSwitch;

namespace landscape {

// The loyalty part of the customer form, for a customer stored in the cloud. It fetches the
// customer's loyalty record whenever the customer's id or the enrolled flag changes; while the
// fetch runs it shows nothing, without a record it offers the switch that enrols the customer,
// and for a member it shows the tier, the balance, the points and the member card (masked),
// with the way to the membership page.
class CustomerPageCustomerMembership : public QWidget {
  Q_OBJECT
 public:
  enum class State { fetching, notMember, member };
  static constexpr qint64 kTapDebounceMs = 200;
  static inline const QString kEditMemberCardTag = QStringLiteral("editMemberCard");
  static inline const QString kReloadTag = QStringLiteral("onReload");

  // The card as shown: "" without one, "****" and its last four characters otherwise.
  static QString maskCard(const std::optional<QString>& card);

  explicit CustomerPageCustomerMembership(std::shared_ptr<CustomerHolder> customer, QWidget* parent = nullptr);

  State state() const { return _state; }
  bool enrolled() const { return _enrolled; }
  const std::optional<RewardCustomerInfo>& record() const { return _record; }
  QString shownCard() const;

  // Enrolment and Reload/Redeem (which saves the customer first) run as one guarded action: a
  // tap while either runs does nothing.
  QCoro::Task<> onToggle();
  bool isBusy() const;
  // The debounced taps.
  void tapMemberCard();
  void tapReload();
  QCoro::Task<> onEditMemberCard();
  QCoro::Task<> onReload();

 private:
  enum class Step { enrol, saveAndOpen };
  QCoro::Task<> _runStep(Step step);
  QCoro::Task<ActionAnswer> _enrol();
  QCoro::Task<ActionAnswer> _saveAndOpen();
  void _fetch();
  QCoro::Task<> _load(QString customerId, quint64 generation);
  void _build();

  std::shared_ptr<CustomerHolder> _customer;
  std::optional<QString> _customerId;
  bool _enrolled = false;
  State _state = State::fetching;
  std::optional<RewardCustomerInfo> _record;
  quint64 _generation = 0;
  QVBoxLayout* _column = nullptr;
  QWidget* _content = nullptr;
  QPushButton* _cardBox = nullptr;
  GuardedAction* _action = nullptr;
  Step _step = Step::enrol;
};

// The dialog that sets the member card number: typed as it stands (no check, an empty text
// clears the card); confirm stores it into the record 300 ms after the last press and closes.
class CustomerPageUpdateMemberCard : public DialogCard {
  Q_OBJECT
 public:
  static constexpr qint64 kConfirmDebounceMs = 300;
  static inline const QString kConfirmTag = QStringLiteral("updateCardNumber");

  explicit CustomerPageUpdateMemberCard(std::shared_ptr<CustomerHolder> customer, QWidget* parent = nullptr);
  QLineEdit* field() const { return _field; }
  void onUpdateCardNumber();

 private:
  std::shared_ptr<CustomerHolder> _customer;
  QLineEdit* _field = nullptr;
  IconButton* _clear = nullptr;
};

}  // namespace landscape
