/*
 * Finds one loyalty member and shows that member's value or history, with the value tab's redeem
 * button leading into the redemption flow here. Control starts in a deferred step after
 * construction: an opened-with customer id goes straight to the lookup, otherwise the scan dialog
 * supplies the value. A found member is kept in _member and the content is rebuilt from it; a
 * lookup without a result leads to the link-customer question or off the page. The dialog flows
 * are coroutines that share _busy, so a member change and a redemption do not overlap. After each
 * wait they check that the page still exists before touching its fields.
 */
#include "ui/front_ends/landscape/pages/card_order_page/card_order_membership_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include "extensions/date_time_extension.h"
#include "extensions/string_extension.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/cloud_service/cloud_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/payment/card_order_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_page_kit.h"
#include "ui/front_ends/landscape/pages/card_order_page/membership_redeem_dialog.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/individual_toggle_buttons.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/pop_over_date_picker.h"
#include "utils/uuid_utils.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace MembershipRules {

// Lookups by scan, by opening id and by customer id after a redemption all pass through here, so
// "(555) 123-4567" is asked for as "5551234567".
QString searchText(const QString& typed) { return StringExtension::toAlphaNumberic(typed); }

// The index is the position in the history table's column list. Time, index 1, has no case of its
// own and shares the default, so an unexpected index sorts by time as well.
qint64 sortCode(int columnIndex) {
  switch (columnIndex) {
    case 0:
      return 2;
    case 2:
      return 3;
    default:
      return 1;
  }
}

// Either amount is enough: 0 points with 5.00 of credit is sent, while zero or negative values in
// both are not.
bool worthSending(const RewardTransaction& transaction) {
  return transaction.points > 0 || transaction.prepaidAmt > 0;
}

QString historyTime(const QString& cloudText) {
  static const QRegularExpression pattern(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4}) (\\d{2}):(\\d{2}):(\\d{2})$"));
  const QRegularExpressionMatch m = pattern.match(cloudText.trimmed());
  if (!m.hasMatch()) return QString();
  const int month = m.captured(1).toInt(), day = m.captured(2).toInt(), year = m.captured(3).toInt();
  const int hour = m.captured(4).toInt(), minute = m.captured(5).toInt(), second = m.captured(6).toInt();
  // The pattern only counts digits, so "13/45/2024 99:00:00" gets this far. The ranges are checked
  // before a date is built from the fields, and a value outside them gives empty text.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) return QString();
  // The last argument marks the fields as UTC, which the conversion to local time relies on. At
  // five hours behind UTC, "01/05/2024 20:30:00" becomes "01/05/2024 03:30 PM".
  const DateTime utc = DateTime::fromFields(year, month, day, hour, minute, second, 0, 0, true);
  return DateTimeExtension::format(utc.toLocal(), QStringLiteral("MM/dd/yyyy hh:mm a"));
}

// The cells must stay in the order of the columns that CardOrderMembershipHistory gives its table,
// because only the position ties a value to its heading.
QStringList historyRow(const RewardTransaction& t) {
  return {t.getActivityName(),
          historyTime(t.creationDate),
          t.branchName,
          MathUtils::currencyFormat(t.prepaidAmt),
          MathUtils::currencyFormat(t.prepaidAmtSnapshot),
          QString::number(t.points),
          QString::number(t.pointsSnapshot)};
}

}  // namespace MembershipRules

namespace {

// A failed call is logged and returned as a null member, so callers see the same result as for a
// value that matches nobody. The search term is taken by value because the coroutine keeps its own
// copy across the wait.
QCoro::Task<Customer::Ptr> _loyaltyMember(QString searchTerm) {
  try {
    const CloudService cloud;  // lives as long as the call
    QCoro::Task<Customer::Ptr> lookup = cloud.getLoyaltyMember(searchTerm);
    co_return co_await std::move(lookup);
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "membership: the member lookup failed:" << e.what();
    co_return Customer::Ptr();
  }
}

}  // namespace

// --- the page ---------------------------------------------------------------------------------

CardOrderMembershipPage::CardOrderMembershipPage(std::optional<QString> customerId, QWidget* parent)
    : PageBase(parent), _customerId(std::move(customerId)) {
  setObjectName("CardOrderMembershipPage");
  const CardOrderPageKit::SwitchedPage parts = CardOrderPageKit::switchedPage(this, "CardOrderMembership");
  _frame = parts.frame;
  _body = parts.body;
  _switch = parts.switches;
  _content = parts.content;
  shows({});
  // There is no member yet, so this puts up the value tab with its progress indicator.
  _showContent(true);
  // Once the first frame is drawn: the member of the customer it was opened for, or the scan.
  QPointer<CardOrderMembershipPage> self(this);
  // The steps below look for the navigator and route of this widget, so they wait until the
  // constructor has returned to the event loop.
  QTimer::singleShot(0, this, [self] {
    if (!self) return;
    if (!StaffService::read()->state()) {
      // The top-up and the redemption name the signed-in staff member.
      self->_leaveWithoutMember();
      return;
    }
    // An opening id takes the same path as a scanned value, including the link-customer question
    // when it finds nobody.
    if (self->_customerId) spawn(self->_changeMember(*self->_customerId), self.data());
    else spawn(self->_showChangeMemberDialog(), self.data());
  });
}

// Only the tab switch is rebuilt here; the content below it belongs to _showContent. The selected
// index is read from _history, so a rebuild keeps the chosen tab.
void CardOrderMembershipPage::build() {
  auto* row = static_cast<QHBoxLayout*>(_switch->layout());
  LayoutUtils::emptyLater(row);
  QPointer<CardOrderMembershipPage> self(this);
  auto* toggle = new IndividualToggleButtons(
      {i18n("cardOrderPage.value"), i18n("cardOrderPage.history")},
      [self](int index) {
        if (!self) return;
        self->_history = index == 1;
        self->_showContent(false);
      },
      KitStyle::ink(KitStyle::Ink::primary), wi(10),
      {.key = "MembershipViewSwitch", .selectedIndex = _history ? 1 : 0, .buttonWidth = wi(180),
       .buttonHeight = hi(50), .buttonRadius = ri(8), .buttonBorder = 2, .fontSize = spi(18)},
      _switch);
  row->addWidget(toggle);
  row->addStretch(1);
}

// Swaps the view under the tabs. A forced call always builds a new view, which a newly loaded
// member needs; a tab press is not forced. History needs a member: if its tab is pressed while
// none is loaded, _history is set but the progress indicator is shown, and the forced call after
// the lookup then opens the history.
void CardOrderMembershipPage::_showContent(bool force) {
  const bool showHistory = _history && _member;
  // The history tab stays as it is while it is shown; the value tab follows the member.
  if (!force && showHistory && _historyView) return;
  if (_shown) {
    _content->removeWidget(_shown);
    // Deletion waits for the event loop and the old view is still a child of the body, so it is
    // hidden now to keep it from showing alongside its replacement.
    _shown->hide();
    _shown->deleteLater();
  }
  // The old history view exists until its deferred deletion. Without this reset, a quick return to
  // the history tab could take the early exit above and leave the wrong view up.
  _historyView = nullptr;
  QPointer<CardOrderMembershipPage> self(this);
  if (showHistory) {
    _historyView = new CardOrderMembershipHistory(_member->id.value_or(QString()), _body);
    _shown = _historyView.data();
    _content->addWidget(_shown, 1);
    return;
  }
  // The details view never changes its member; a null one makes it show the progress indicator.
  // Its two callbacks lead back to the page, which owns the member and replaces this view when it
  // changes.
  auto* details = new CardOrderMembershipDetails(
      _member,
      [self] {
        if (self) spawn(self->_showChangeMemberDialog(), self.data());
      },
      [self] {
        if (self) spawn(self->_showRedeemPointsDialog(), self.data());
      },
      _body);
  details->setMaximumWidth(std::max(300, wi(480)));
  _shown = details;
  _content->addWidget(_shown, 1, Qt::AlignHCenter);
}

// Closes the page only if it has no member, so cancelling a change keeps the one already shown.
// The route is popped only while it is on top; otherwise the pop would close whatever lies above
// it.
void CardOrderMembershipPage::_leaveWithoutMember() {
  if (_member) return;
  if (Navigator* nav = Navigator::of(this)) {
    Route* mine = Navigator::routeOf(this);
    if (mine && nav->top() == mine) nav->pop();
  }
}

QCoro::Task<> CardOrderMembershipPage::_changeMember(QString value) {
  QPointer<CardOrderMembershipPage> self(this);
  LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
  const QString searchTerm = MembershipRules::searchText(value);
  QCoro::Task<Customer::Ptr> lookup = _loyaltyMember(searchTerm);
  const Customer::Ptr found = co_await std::move(lookup);
  // The loading mask is not part of this page, so it is dismissed before the check below; the
  // other order would leave it up when the page was closed during the lookup.
  LoadingWidget::dismiss();
  if (!self) co_return;
  if (found) {
    // A later lookup replaces the member only when it finds one.
    _member = found;
    _showContent(true);
    co_return;
  }
  // The dialog gets the value as it was entered, not the stripped search text, because it is
  // quoted back to the staff member.
  QCoro::Task<> link = _showLinkCustomerDialog(value);
  co_await std::move(link);
}

// Asks only when the staff permission check passes. Without permission, on cancel, or when the
// dialog closes without an answer, the page is left unless an earlier member is still loaded.
QCoro::Task<> CardOrderMembershipPage::_showLinkCustomerDialog(QString value) {
  QPointer<CardOrderMembershipPage> self(this);
  if (StaffService::read()->checkPermission()) {
    QVariantMap quoted;
    quoted.insert(QStringLiteral("input"), value);
    const QString message = i18n("cardOrderPage.linkCustomerDescription", quoted);
    const QString confirm = i18n("cardOrderPage.linkCustomer");
    QCoro::Task<std::optional<bool>> asked = NoticeDialog::show(this, message, QStringLiteral("Cancel"), confirm);
    const std::optional<bool> link = co_await std::move(asked);
    if (!self) co_return;
    if (link.value_or(false)) {
      // The shared phone number is cleared before the customer page opens. That page replaces this
      // one instead of being stacked on it, so there is no page without a member to come back to.
      AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber)
          ->setCustomerPhoneNumber(std::nullopt);
      if (Navigator* nav = Navigator::of(this)) nav->replace(LandscapePosRouter::byPath("/customer"));
      co_return;
    }
  }
  _leaveWithoutMember();
}

// Holds _busy from the dialog to the end of the lookup and any link question, so a second press
// meanwhile does nothing. Every exit that leaves the page alive has to clear the flag, or neither
// this dialog nor the redemption would open again.
QCoro::Task<> CardOrderMembershipPage::_showChangeMemberDialog() {
  if (_busy) co_return;
  _busy = true;
  QPointer<CardOrderMembershipPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) {
    _busy = false;
    co_return;
  }
  // What the dialog is made of is built before the wait, never inside the awaited expression.
  TextInputDialog::Options asked;
  asked.title = i18n("cardOrderPage.membership");
  asked.message = i18n("dialog.scanSwipe");
  auto* dialog = new TextInputDialog(std::move(asked));
  const DialogOptions options = DialogOptions().dismissible(false).named("membershipLookup");
  QCoro::Task<QVariant> shown = nav->showDialog(dialog, options);
  const QVariant answer = co_await std::move(shown);
  if (!self) co_return;
  // A dialog closed without a value counts as empty input, which cancels the change.
  const QString typed = answer.isValid() && !answer.isNull() ? answer.toString() : QString();
  if (typed.isEmpty()) {
    _busy = false;
    _leaveWithoutMember();
    co_return;
  }
  QCoro::Task<> change = _changeMember(typed);
  co_await std::move(change);
  if (self) _busy = false;
}

// Runs a redemption in order: read the offers, let the dialog build a transaction, fill in
// customer and staff, post it under a write id, then read the member again for the new balances.
// _busy blocks a second run through these steps but is released before the result is shown.
QCoro::Task<> CardOrderMembershipPage::_showRedeemPointsDialog() {
  if (_busy || !_member) co_return;
  _busy = true;
  QPointer<CardOrderMembershipPage> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  // If the read fails, this default value goes to the dialog, which still opens.
  RewardSetting setting;
  try {
    const CloudService cloud;  // lives as long as the call
    QCoro::Task<RewardSetting> read = cloud.getRewardSetting();
    setting = co_await std::move(read);
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "membership: the reward offers could not be read:" << e.what();  // no offers
  }
  if (!self) co_return;
  if (!nav || !_member) {
    _busy = false;
    co_return;
  }
  // A member without a membership record is treated as having 0 points.
  const qint64 points = _member->customerMembership ? _member->customerMembership->points : 0;
  auto* dialog = new MembershipRedeemDialog(points, setting);
  const DialogOptions options = DialogOptions().dismissible(false).named("membershipRedeem");
  QCoro::Task<QVariant> shown = nav->showDialog(dialog, options);
  const QVariant answer = co_await std::move(shown);
  if (!self) co_return;
  // Cleared here so the early exits below need not do it. No redemption can slip in before the
  // flag is set again, because nothing on the path between waits.
  _busy = false;
  // A cancelled dialog carries no transaction, which reads as a null pointer here.
  const auto transaction = answer.value<std::shared_ptr<RewardTransaction>>();
  if (!transaction || !MembershipRules::worthSending(*transaction) || !_member) co_return;
  // Read again because the staff member may have signed out while the dialog was open.
  const std::optional<Staff> staff = StaffService::read()->state();
  if (!staff) {
    const QString refused = i18n(StaffService::noPermissionKey);
    QCoro::Task<> alert = FailedAlert::show(this, refused);
    co_await std::move(alert);
    co_return;
  }
  transaction->customerID = _member->id.value_or(QString());
  transaction->staffID = staff->id.value_or(0);
  if (!transaction->setAsProcessRedeem()) co_return;
  _busy = true;
  // One write id per redemption, kept until the cloud takes it: the same redemption tried again
  // after an answer that was lost carries the same id, so the cloud takes the points once.
  const QString what = QStringLiteral("%1|%2|%3|%4")
                           .arg(transaction->customerID)
                           .arg(transaction->points)
                           .arg(transaction->prepaidAmt, 0, 'f', 2)
                           .arg(transaction->activityTypeID);
  if (_unansweredRedemption.first != what) _unansweredRedemption = {what, UuidUtils::genUuid()};
  const QString writeId = _unansweredRedemption.second;
  bool taken = false;
  try {
    const QList<RewardTransaction::Ptr> sent{transaction};
    const CloudService cloud;  // lives as long as the call
    QCoro::Task<bool> post = cloud.newLoyaltyMemberHistory(sent, writeId);
    taken = co_await std::move(post);
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "membership: the redemption was not taken:" << e.what();
  }
  if (!self) co_return;
  // A failure may be an answer lost after the cloud took it: the id stays for the next try.
  if (taken) _unansweredRedemption = {};
  // The new balances come from the member read again after the redemption; a reload that fails
  // (or finds someone else) leaves them unknown, never the balances from before. The reload is
  // quiet: it offers no link-customer dialog.
  std::optional<CustomerMembership> after;
  if (taken) {
    LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
    QCoro::Task<Customer::Ptr> lookup = _loyaltyMember(MembershipRules::searchText(transaction->customerID));
    const Customer::Ptr reloaded = co_await std::move(lookup);
    LoadingWidget::dismiss();
    if (!self) co_return;
    // The lookup is a search, so the id is compared before the result may replace the member.
    if (reloaded && reloaded->id.value_or(QString()) == transaction->customerID && reloaded->customerMembership) {
      _member = reloaded;
      _showContent(true);
      after = reloaded->customerMembership;
    } else {
      qCWarning(lcUi) << "membership: the redemption was taken, but the member did not load again";
    }
  }
  _busy = false;
  // The two arguments are independent: a redemption can be taken while the balances are missing
  // because the reload failed.
  QCoro::Task<> result = _showRedeemResultDialog(taken, std::move(after));
  co_await std::move(result);
}

// This dialog can be dismissed freely because its answer is not used, unlike those for the lookup
// and the redemption.
QCoro::Task<> CardOrderMembershipPage::_showRedeemResultDialog(bool success, std::optional<CustomerMembership> membership) {
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  auto* dialog = new MembershipRedeemResultDialog(success, std::move(membership));
  const DialogOptions options = DialogOptions().dismissible(true).named("membershipRedeemResult");
  QCoro::Task<QVariant> shown = nav->showDialog(dialog, options);
  co_await std::move(shown);
}

}  // namespace landscape
