/*
 * Lets a member trade points for reward offers and then tells how the redemption went.
 * RedeemChoice holds the counts and the points rule, and the redeem dialog puts a row of buttons
 * on each offer, passes each press to it and redraws when a count changed. An offer is known by
 * its index, which means the same offer in the selections, the button callbacks and the
 * _pointLines labels, so the list must not be reordered after construction. Confirming closes the
 * dialog with a transaction built from the counts; the result dialog is separate and shows one of
 * three bodies.
 */
#include "ui/front_ends/landscape/pages/card_order_page/membership_redeem_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/shared_widgets/dialogs/dialog_parts.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"
#include "utils/math_utils.h"

namespace landscape {

// --- the counts -------------------------------------------------------------------------------

RedeemChoice::RedeemChoice(qint64 memberPoints, const RewardSetting& setting) : _points(memberPoints) {
  for (const RewardSettingCredit& credit : setting.rewardCredits) _selections.append(RewardSelection{credit, 0});
}

// Summed afresh on each call, so there is no running total that could drift from the quantities.
qint64 RedeemChoice::pointsInUse() const {
  qint64 used = 0;
  for (const RewardSelection& s : _selections) used += s.credit.points * s.quantity;
  return used;
}

qint64 RedeemChoice::units() const {
  qint64 count = 0;
  for (const RewardSelection& s : _selections) count += s.quantity;
  return count;
}

// The index is tested before canAdd reads the selection at it, so a bad index gives false and no
// access. With 100 points and an offer of 40, two units fit (100 left, then 60); the third is
// refused because only 20 are left.
bool RedeemChoice::add(int index) {
  if (index < 0 || index >= _selections.size() || !canAdd(_selections[index].credit.points)) return false;
  _selections[index].increase();
  return true;
}

// A quantity of 0 is refused, which keeps counts from going negative and so from adding to the
// points left.
bool RedeemChoice::remove(int index) {
  if (index < 0 || index >= _selections.size() || _selections[index].quantity <= 0) return false;
  _selections[index].decrease();
  return true;
}

// Multiplies each offer by its quantity and sums. Two units of 100 points for 5.00 and one of 250
// points for 15.00 give 450 points and a credit of 25.00. Offers left at 0 add nothing, and with
// no unit chosen both sums are 0; the dialog's confirm button prevents that case. The counts
// themselves stay unchanged.
std::shared_ptr<RewardTransaction> RedeemChoice::toTransaction(const DateTime& nowUtc) const {
  auto transaction = RewardTransaction::newRedemption(nowUtc);
  qint64 points = 0;
  double credit = 0;
  for (const RewardSelection& s : _selections) {
    points += s.credit.points * s.quantity;
    credit += s.credit.amount * double(s.quantity);
  }
  transaction->points = points;
  transaction->prepaidAmt = credit;
  return transaction;
}

// --- the redeem dialog ------------------------------------------------------------------------

MembershipRedeemDialog::MembershipRedeemDialog(qint64 points, const RewardSetting& setting, QWidget* parent)
    : DialogCard(DialogParts::bandCard("MembershipRedeemDialog", i18n("cardOrderPage.redeem"), 440,
                                       [this] {
                                         // _closed is shared with the confirm button: whichever is
                                         // pressed first closes the dialog, and a later press of
                                         // either does nothing. Otherwise a second press could
                                         // close it again with a different answer.
                                         if (_closed) return;
                                         _closed = true;
                                         closeDialog(this);
                                       },
                                       8, QMargins(20, 12, 20, 16)),
                 parent),
      _choice(points, setting) {
  setFixedHeight(360);
  body()->addWidget(DialogParts::label(this, "MembershipRedeemEligible", i18n("cardOrderPage.eligibleRewards"), 18,
                                       QFont::DemiBold, KitStyle::Ink::primaryDark, Qt::AlignLeft));
  body()->addWidget(DialogParts::label(this, "MembershipRedeemPoints",
                                       i18n("cardOrderPage.points") + " : " + QString::number(points), 16,
                                       QFont::Normal, KitStyle::Ink::secondaryText, Qt::AlignLeft));
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName("MembershipRedeemOffers");
  scroll->setWidgetResizable(true);
  KitStyle::seeThroughScroll(scroll);
  auto* offers = new QWidget;
  offers->setObjectName("MembershipRedeemOffersBody");
  _list = new QVBoxLayout(offers);
  _list->setContentsMargins(0, 0, 0, 0);
  _list->setSpacing(6);
  // Rows are built in index order because each one appends its label to _pointLines, which
  // _refresh later reads by the same index.
  for (int i = 0; i < _choice.selections().size(); ++i) _list->addWidget(buildRewardSelectionWidget(i));
  // The stretch after the last row keeps a short list of offers at the top.
  _list->addStretch(1);
  scroll->setWidget(offers);
  offers->setAutoFillBackground(false);  // the dialog shows through
  body()->addWidget(scroll, 1);
  _confirm = DialogParts::button(this, "MembershipRedeemConfirm", i18n("dialog.confirm"), 18, QFont::Normal,
                                 DialogParts::filled(6),
                                 [this] {
                                   // Checks the units again although _refresh disables the button
                                   // at 0, so an empty redemption cannot leave through this
                                   // callback.
                                   if (_closed || _choice.units() <= 0) return;
                                   _closed = true;
                                   // The value type has to stay
                                   // std::shared_ptr<RewardTransaction>, the one declared as a
                                   // metatype in the header, because whoever opens the dialog
                                   // takes it out of the QVariant by that type.
                                   closeDialog(this, QVariant::fromValue(getRewardsSelectionAsTransaction()));
                                 },
                                 44);
  body()->addWidget(_confirm);
  // Comes last because it needs the finished point labels and the confirm button. It fills in the
  // labels, which were made empty, and sets the button to its disabled look while nothing is
  // chosen.
  _refresh();
}

// The time is read at this call, so the transaction carries the moment of confirming, not the one
// when the dialog opened.
std::shared_ptr<RewardTransaction> MembershipRedeemDialog::getRewardsSelectionAsTransaction() const {
  return _choice.toTransaction(Clock::instance().nowUtc());
}

// Builds the row of one offer: minus, title over points, plus. The callbacks capture the index and
// not the offer, so they act on the current count in _choice.
QWidget* MembershipRedeemDialog::buildRewardSelectionWidget(int index) {
  const RewardSettingCredit& credit = _choice.selections()[index].credit;
  auto* row = new QWidget;
  row->setObjectName("MembershipRedeemOffer-" + QString::number(index));
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 2, 0, 2);
  line->setSpacing(10);
  line->addWidget(DialogParts::button(row, "MembershipRedeemMinus", QStringLiteral("−"), 22, QFont::DemiBold,
                                      DialogParts::outlined(6),
                                      [this, index] {
                                        // Redraws only when the count really changed; minus at 0
                                        // is ignored.
                                        if (_choice.remove(index)) _refresh();
                                      },
                                      40));
  auto* middle = new QVBoxLayout;
  middle->setSpacing(0);
  middle->addWidget(DialogParts::label(row, "MembershipRedeemOfferTitle", credit.title, 16, QFont::DemiBold,
                                       KitStyle::Ink::text));
  QLabel* points = DialogParts::label(row, "MembershipRedeemOfferPoints", QString(), 14, QFont::Normal,
                                      KitStyle::Ink::secondaryText);
  // Kept so that _refresh can rewrite the text without rebuilding the row.
  _pointLines.append(points);
  middle->addWidget(points);
  line->addLayout(middle, 1);
  line->addWidget(DialogParts::button(row, "MembershipRedeemPlus", QStringLiteral("+"), 22, QFont::DemiBold,
                                      DialogParts::outlined(6),
                                      [this, index] {
                                        // A unit the member's points do not cover is refused without a word.
                                        if (_choice.add(index)) _refresh();
                                      },
                                      40));
  return row;
}

// Rewrites every offer line and the confirm button from _choice, so it has to run after each
// change of a count. An offer of 100 points reads "100 pts" at 0 units and "100 pts (x2)" at 2.
void MembershipRedeemDialog::_refresh() {
  for (int i = 0; i < _pointLines.size(); ++i) {
    const RewardSelection& s = _choice.selections()[i];
    QString text = QString::number(s.credit.points) + " pts";
    if (s.quantity > 0) text += " (x" + QString::number(s.quantity) + ")";
    _pointLines[i]->setText(text);
  }
  const bool any = _choice.units() > 0;
  _confirm->setEnabled(any);
  // The face is set along with the enabled state, muted while nothing is chosen, so that the
  // button looks as inactive as it is.
  DialogParts::setFace(_confirm, any ? DialogParts::filled(6)
                                     : DialogParts::Face{.fill = KitStyle::Ink::mutedText, .radius = 6});
}

// --- the result dialog ------------------------------------------------------------------------

MembershipRedeemResultDialog::MembershipRedeemResultDialog(bool success, std::optional<CustomerMembership> membership,
                                                           QWidget* parent)
    : DialogCard(DialogParts::bandCard("MembershipRedeemResultDialog", i18n("cardOrderPage.redeem"), 300,
                                       [this] { closeDialog(this); }, 8, QMargins(20, 12, 20, 16)),
                 parent),
      _success(success) {
  setFixedHeight(200);
  // Failure is tested first, so a membership passed along with a failed redemption is ignored and
  // no balance is shown for it.
  if (!_success) buildFailedResult();
  else if (membership) buildSuccessResult(*membership);
  else buildBalanceNotLoaded();
}

// Still reports success, under the same heading as buildSuccessResult, since only the reading of
// the new balances failed. The text in place of the numbers keeps staff from taking the redemption
// for failed and repeating it.
void MembershipRedeemResultDialog::buildBalanceNotLoaded() {
  body()->addWidget(DialogParts::label(this, "MembershipRedeemSuccess", i18n("cardOrderPage.redeemSuccess"), 18,
                                       QFont::DemiBold, KitStyle::Ink::primaryDark));
  body()->addStretch(1);
  body()->addWidget(DialogParts::label(this, "MembershipRedeemBalanceNotLoaded", kBalanceNotLoaded, 16, QFont::Normal,
                                       KitStyle::Ink::text));
  body()->addStretch(1);
}

// Shows the balances exactly as the given membership holds them; nothing is computed from the
// redemption here, so the caller must pass the membership loaded after it.
void MembershipRedeemResultDialog::buildSuccessResult(const CustomerMembership& membership) {
  body()->addWidget(DialogParts::label(this, "MembershipRedeemSuccess", i18n("cardOrderPage.redeemSuccess"), 18,
                                       QFont::DemiBold, KitStyle::Ink::primaryDark));
  body()->addStretch(1);
  body()->addWidget(DialogParts::valueRow(this, "MembershipRedeemNewPoints", i18n("cardOrderPage.newPointBalance"),
                                          QString::number(membership.points), 16, QFont::Normal, KitStyle::Ink::text));
  body()->addWidget(DialogParts::valueRow(this, "MembershipRedeemNewCredit", i18n("cardOrderPage.newCreditBalance"),
                                          MathUtils::currencyFormat(membership.prepaidAmt), 16, QFont::Normal,
                                          KitStyle::Ink::text));
  body()->addStretch(1);
}

void MembershipRedeemResultDialog::buildFailedResult() {
  body()->addStretch(1);
  auto* icon = new IconLabel(AppIcons::errorRounded, 48, KitStyle::ink(KitStyle::Ink::failure), this);
  icon->setObjectName("MembershipRedeemFailedIcon");
  body()->addWidget(icon, 0, Qt::AlignHCenter);
  body()->addWidget(DialogParts::label(this, "MembershipRedeemFailed", i18n("cardOrderPage.redeemFailed"), 18,
                                       QFont::DemiBold, KitStyle::Ink::text));
  body()->addStretch(1);
}

}  // namespace landscape
