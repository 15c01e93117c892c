#pragma once

#include <QList>
#include <QMetaType>

#include <memory>
#include <optional>

#include "models/dto/reward/reward_selection.h"
#include "models/customer/customer_membership.h"
#include "models/customer/reward_transaction.h"
#include "models/setting/reward_setting.h"
#include "ui/shared_widgets/dialog_card.h"
#include "utils/date_time.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace landscape {

// The counts of a redemption, without widgets: one selection per reward offer, in the order of
// the setting, each starting at 0.
class RedeemChoice {
 public:
  RedeemChoice(qint64 memberPoints, const RewardSetting& setting);

  qint64 memberPoints() const { return _points; }
  const QList<RewardSelection>& selections() const { return _selections; }
  // The points the chosen units cost together.
  qint64 pointsInUse() const;
  // The units chosen over all offers.
  qint64 units() const;
  // Whether one more unit of an offer of `points` is within the member's points left: the whole
  // balance may be spent, and nothing is added once no point is left.
  bool canAdd(qint64 points) const {
    const qint64 left = _points - pointsInUse();
    return left > 0 && left - points >= 0;
  }
  // One unit more or less of the offer at `index`; false when nothing changed.
  bool add(int index);
  bool remove(int index);
  // The redemption as a new transaction stamped at `nowUtc`: points and credit summed over the
  // chosen units; customer, staff and activity are the page's to fill.
  std::shared_ptr<RewardTransaction> toTransaction(const DateTime& nowUtc) const;

 private:
  qint64 _points;
  QList<RewardSelection> _selections;
};

// The reward offers a member takes for points (440 × 360): minus and plus per offer, confirm
// once a unit is chosen. Closes with the redemption (a std::shared_ptr<RewardTransaction>), or
// with nothing from its close button.
class MembershipRedeemDialog : public DialogCard {
  Q_OBJECT
 public:
  MembershipRedeemDialog(qint64 points, const RewardSetting& setting, QWidget* parent = nullptr);

  const RedeemChoice& choice() const { return _choice; }
  bool canAdd(qint64 points) const { return _choice.canAdd(points); }
  std::shared_ptr<RewardTransaction> getRewardsSelectionAsTransaction() const;

 private:
  QWidget* buildRewardSelectionWidget(int index);
  void _refresh();

  RedeemChoice _choice;
  QVBoxLayout* _list = nullptr;
  QPushButton* _confirm = nullptr;
  QList<QLabel*> _pointLines;
  bool _closed = false;
};

// Whether the cloud took the redemption (300 × 200): the failure, or the new point and credit
// balances of the member.
class MembershipRedeemResultDialog : public DialogCard {
  Q_OBJECT
 public:
  // Shown when the redemption was taken but the member's new balances did not load.
  static inline const QString kBalanceNotLoaded =
      QStringLiteral("The new balance did not load. Open the member again to see it.");

  // A failure; a success with the member's new balances; or, with none, a success whose new
  // balances did not load (never the balances from before).
  MembershipRedeemResultDialog(bool success, std::optional<CustomerMembership> membership, QWidget* parent = nullptr);

  bool showsSuccess() const { return _success; }

 private:
  void buildSuccessResult(const CustomerMembership& membership);
  void buildFailedResult();
  void buildBalanceNotLoaded();

  bool _success = false;
};

}  // namespace landscape

Q_DECLARE_METATYPE(std::shared_ptr<RewardTransaction>)
