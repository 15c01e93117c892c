#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

#include "models/customer/house_account.h"
#include "ui/runtime/page_base.h"
#include "utils/date_time.h"

class QVBoxLayout;

namespace landscape {

class CardOrderDataTable;
class PosMainContent;

// How a house account is looked up and its history read, without widgets.
namespace HouseAccountLookup {
// The text the cloud is asked with: the typed or scanned text's ASCII letters and digits.
QString searchText(const QString& typed);
// The days of the history: the chosen day to the day after it; without a day, 90 days before
// `now` to the day after `now`.
std::pair<DateTime, DateTime> historyRange(const std::optional<DateTime>& day, const DateTime& now);
// The entries newest first; entries without a time come last, in the order received.
QList<HouseAccountHistory> newestFirst(QList<HouseAccountHistory> entries);
// Type, time, branch, amount and balance of one entry.
QStringList historyRow(const HouseAccountHistory& entry);
}  // namespace HouseAccountLookup

// The account summary: the account number button that looks another account up, the holder
// and the balances, and the pay-off, which sells a payment towards the account as a card order
// and hands it to the card payment page in place of this page.
class CardOrderHouseAccountDetails : public QWidget {
  Q_OBJECT
 public:
  CardOrderHouseAccountDetails(std::optional<HouseAccountDTO> account, std::function<void(HouseAccountDTO)> onChosen,
                               QWidget* parent = nullptr);

  const std::optional<HouseAccountDTO>& account() const { return _account; }

  // The account dialog, again without its message until an account is found or it is left;
  // leaving it while no account is shown leaves the page.
  QCoro::Task<> changeHouseAccount();
  void setHouseAccount(HouseAccountDTO account);
  QCoro::Task<> payoff_Click();

 private:
  void _build();

  std::optional<HouseAccountDTO> _account;
  std::function<void(HouseAccountDTO)> _onChosen;
  QVBoxLayout* _column = nullptr;
  bool _asking = false;
  bool _paying = false;
};

// The account's transactions of one day, or of the last 90 days until a day is chosen.
class CardOrderHouseAccountHistory : public QWidget {
  Q_OBJECT
 public:
  explicit CardOrderHouseAccountHistory(QString customerId, QWidget* parent = nullptr);

  const std::optional<DateTime>& chosenDay() const { return _day; }
  const QList<QStringList>& rows() const;

  QCoro::Task<> loadHistory();
  void dateChanged(std::optional<DateTime> day);
  static QStringList generateHistoryDataRow(const HouseAccountHistory& entry);

 private:
  QString _customerId;
  std::optional<DateTime> _day;
  CardOrderDataTable* _table = nullptr;
  int _loads = 0;
};

// The house-account page (route "/card-order-house-account"): the switch between the account
// summary and the account's history; the history needs a chosen account, so without one the
// summary shows.
class CardOrderHouseAccountPage : public PageBase {
  Q_OBJECT
 public:
  explicit CardOrderHouseAccountPage(QWidget* parent = nullptr);

  bool historyShown() const { return _history; }
  const std::optional<HouseAccountDTO>& account() const { return _account; }
  CardOrderHouseAccountDetails* details() const { return _details; }
  CardOrderHouseAccountHistory* historyView() const { return _historyView; }
  PosMainContent* frame() const { return _frame; }

 protected:
  void build() override;

 private:
  void buildMembershipContainer();

  bool _history = false;
  std::optional<HouseAccountDTO> _account;
  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  QWidget* _switch = nullptr;
  QVBoxLayout* _content = nullptr;
  QPointer<QWidget> _shown;
  QPointer<CardOrderHouseAccountDetails> _details;
  QPointer<CardOrderHouseAccountHistory> _historyView;
};

}  // namespace landscape
