#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/customer/customer.h"
#include "models/customer/reward_transaction.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_data_table.h"
#include "ui/runtime/page_base.h"
#include "utils/date_time.h"

class QVBoxLayout;

namespace landscape {

class PosMainContent;

// How a member is looked up, a redemption judged and the loyalty history shown, without widgets.
namespace MembershipRules {
// The text the cloud is asked with: the scanned or typed value's ASCII letters and digits.
QString searchText(const QString& typed);
// The cloud's sort code of a history column: type 2, time 1, branch 3, any other 1.
qint64 sortCode(int columnIndex);
// Whether a redemption from the dialog is sent: it takes points or credit.
bool worthSending(const RewardTransaction& transaction);
// The cloud's "MM/dd/yyyy HH:mm:ss" (UTC) in local time as "MM/dd/yyyy hh:mm a"; empty when
// it does not read.
QString historyTime(const QString& cloudText);
// Activity, time, branch, credit change, credit balance, point change, point balance.
QStringList historyRow(const RewardTransaction& transaction);
}  // namespace MembershipRules

// The member's tier, credit and points with the top-up and redeem buttons; a progress
// indicator while no member is loaded. The top-up sells the credit as a card order and opens
// the card payment page with it.
class CardOrderMembershipDetails : public QWidget {
  Q_OBJECT
 public:
  CardOrderMembershipDetails(Customer::Ptr member, std::function<void()> onChangeMember, std::function<void()> onRedeem,
                             QWidget* parent = nullptr);

  QCoro::Task<> _showTopupDialog();

 private:
  QWidget* _buildDetails();
  QWidget* _buildLoadingIndicator();

  Customer::Ptr _member;
  std::function<void()> _onChangeMember;
  std::function<void()> _onRedeem;
  bool _selling = false;
};

// The member's loyalty transactions, sorted by the cloud, of one day or without a day.
class CardOrderMembershipHistory : public QWidget {
  Q_OBJECT
 public:
  explicit CardOrderMembershipHistory(QString customerId, QWidget* parent = nullptr);

  const TableSort& sort() const { return _sort; }
  const std::optional<DateTime>& chosenDay() const { return _day; }
  const QList<QStringList>& rows() const;

  QCoro::Task<> loadHistory();
  void doSort(int columnIndex, bool ascending);
  void dateChanged(std::optional<DateTime> day);
  static QStringList generateHistoryDataRow(const RewardTransaction& transaction);

 private:
  QString _customerId;
  TableSort _sort{1, false};
  std::optional<DateTime> _day;
  CardOrderDataTable* _table = nullptr;
  int _loads = 0;
};

// The membership page (route "/card-order-membership"): one loyalty member, found by a scanned
// or typed card or phone value (or the customer id it was opened with), with the value and
// history tabs. A value that finds no member may be linked to a customer on the customer page.
class CardOrderMembershipPage : public PageBase {
  Q_OBJECT
 public:
  explicit CardOrderMembershipPage(std::optional<QString> customerId = std::nullopt, QWidget* parent = nullptr);

  const Customer::Ptr& member() const { return _member; }
  bool historyShown() const { return _history; }
  CardOrderMembershipHistory* historyView() const { return _historyView; }
  PosMainContent* frame() const { return _frame; }

  QCoro::Task<> _changeMember(QString value);
  QCoro::Task<> _showLinkCustomerDialog(QString value);
  QCoro::Task<> _showChangeMemberDialog();
  QCoro::Task<> _showRedeemPointsDialog();
  // The result of a redemption: the new balances of the member read again, or (none) that they
  // did not load.
  QCoro::Task<> _showRedeemResultDialog(bool success, std::optional<CustomerMembership> membership);

 protected:
  void build() override;

 private:
  void _showContent(bool force);
  void _leaveWithoutMember();

  std::optional<QString> _customerId;
  bool _history = false;
  Customer::Ptr _member;
  bool _busy = false;
  // The redemption not yet taken by the cloud (what it redeems, and its write id).
  std::pair<QString, QString> _unansweredRedemption;
  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  QWidget* _switch = nullptr;
  QVBoxLayout* _content = nullptr;
  QPointer<QWidget> _shown;
  QPointer<CardOrderMembershipHistory> _historyView;
};

}  // namespace landscape
