// The membership page's two tabs: the member's value (points, prepaid balance, the top-up) and
// the member's reward history by day.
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
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

// --- the value tab ----------------------------------------------------------------------------

CardOrderMembershipDetails::CardOrderMembershipDetails(Customer::Ptr member, std::function<void()> onChangeMember,
                                                       std::function<void()> onRedeem, QWidget* parent)
    : QWidget(parent), _member(std::move(member)), _onChangeMember(std::move(onChangeMember)), _onRedeem(std::move(onRedeem)) {
  // The view is built once for the member it is given. To show another member or new balances, the
  // page creates a new view.
  setObjectName("CardOrderMembershipDetails");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, hi(20), 0, hi(20));
  column->addWidget(_member ? _buildDetails() : _buildLoadingIndicator(), 1);
}

QWidget* CardOrderMembershipDetails::_buildLoadingIndicator() {
  // The lower bounds of 24 for the size and 3 for the stroke keep the ring visible when the screen
  // scale is small.
  auto* ring = new SpinnerRing(this, [] { return std::max(24, wi(60)); },
                               [] { return KitStyle::ink(KitStyle::Ink::primary); }, [] { return std::max(3, wi(6)); });
  ring->setObjectName("MembershipLoadingIndicator");
  return ring;
}

// Needs a loaded member, since it reads _member without checking; the constructor calls it only in
// that case. The membership record inside may still be missing.
QWidget* CardOrderMembershipDetails::_buildDetails() {
  auto* box = new QWidget(this);
  box->setObjectName("MembershipDetails");
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(hi(16));
  // A reference into the member, valid because this widget shares ownership of it. The button
  // handlers do not capture it.
  const std::optional<CustomerMembership>& membership = _member->customerMembership;
  QPointer<CardOrderMembershipDetails> self(this);
  const int rowHeight = std::max(36, hi(60));

  auto* head = new QHBoxLayout();
  head->addWidget(CardOrderPageKit::text(box, "MembershipCustomerLabel", i18n("cardOrderPage.customer"), 20, QFont::Normal,
                        KitStyle::Ink::secondaryText));
  head->addStretch(1);
  head->addWidget(new Button({.key = "MembershipCustomerButton",
                              .height = rowHeight,
                              .width = std::max(140, wi(240)),
                              .onPressed = [self] {
                                if (self && self->_onChangeMember) self->_onChangeMember();
                              },
                              .radius = ri(6),
                              .text = _member->fName + " " + _member->lName,
                              .fontSize = spi(20),
                              .textColor = QColor(),
                              .backgroundInk = KitStyle::Ink::cardFill,
                              .borderInk = KitStyle::Ink::primary,
                              .textInk = KitStyle::Ink::text},
                             box));
  column->addLayout(head);
  // Adds one row of label and value to the column. It captures local variables by reference, so it
  // may only be called while this method runs.
  const auto line = [&](const QString& key, const QString& labelKey, const QString& value) {
    auto* row = new QHBoxLayout();
    row->addWidget(CardOrderPageKit::text(box, key + "Label", i18n(labelKey), 20, QFont::Normal, KitStyle::Ink::secondaryText));
    row->addStretch(1);
    row->addWidget(CardOrderPageKit::text(box, key, value, 20, QFont::DemiBold, KitStyle::Ink::text));
    column->addLayout(row);
  };
  // A member without a membership record shows empty values.
  line("MembershipTier", "cardOrderPage.membership",
       membership && membership->rewardLv ? membership->rewardLv->name : QString());
  // An empty value differs from a balance of zero: a record with no credit shows a formatted 0, a
  // missing record shows nothing.
  line("MembershipCreditBalance", "cardOrderPage.creditBalance",
       membership ? MathUtils::currencyFormat(membership->prepaidAmt) : QString());
  line("MembershipPoints", "cardOrderPage.points", membership ? QString::number(membership->points) : QString());
  column->addStretch(1);
  // The handler is moved into the button because it has to outlive this method, while the lambda
  // itself is used only during the build.
  const auto wide = [&](const QString& key, const QString& textKey, std::function<void()> pressed) {
    column->addWidget(new Button({.key = key,
                                  .height = std::max(44, hi(80)),
                                  .onPressed = std::move(pressed),
                                  .radius = ri(8),
                                  .noBorder = true,
                                  .text = i18n(textKey),
                                  .fontSize = spi(24),
                                  .fontWeight = QFont::DemiBold,
                                  .backgroundInk = KitStyle::Ink::primary},
                                 box));
  };
  // The top-up runs in this widget, whereas redeeming is handed to the page, which swaps this
  // widget out when the balances change.
  wide("MembershipReloadCredits", "cardOrderPage.reloadCredits", [self] {
    if (self) spawn(self->_showTopupDialog(), self.data());
  });
  wide("MembershipRedeemPoints", "cardOrderPage.redeemPoints", [self] {
    if (self && self->_onRedeem) self->_onRedeem();
  });
  return box;
}

// Sells credit in steps that depend on each other: ask for the amount and staff member, read the
// customer record, create the card order, add the credit line, then open the payment page. A
// missing result at any step ends the sale, and payment is reached only when the line is confirmed
// on the order just created.
QCoro::Task<> CardOrderMembershipDetails::_showTopupDialog() {
  // A member without a membership record has no credit balance to add to.
  if (!_member || !_member->customerMembership || _selling) co_return;
  QPointer<CardOrderMembershipDetails> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  // The coroutine keeps its own share of the member, so the data stays alive across the waits even
  // if the widget goes away.
  const Customer::Ptr member = _member;
  QCoro::Task<std::optional<CardOrderPageKit::AmountByStaff>> asked =
      CardOrderPageKit::askAmountByStaff(nav, this, "membershipTopup");
  const std::optional<CardOrderPageKit::AmountByStaff> taken = co_await std::move(asked);
  // No amount means the question was cancelled; _selling is not set yet, so there is nothing to
  // undo.
  if (!self || !taken) co_return;
  const double amount = taken->amount;
  const std::optional<Staff> staff = taken->staff;
  // From here until the credit line is answered, another press of the top-up button does nothing.
  // Each exit in between that leaves the widget alive must clear the flag, or the button would
  // stay dead.
  _selling = true;
  Customer::Ptr record;
  // The order carries a full name and phone number, which are taken from the customer record and
  // not from the loyalty member. A failed read leaves the record null and is handled like a
  // customer that was not found.
  try {
    const QString id = member->id.value_or(QString());
    const CloudService cloud;  // lives as long as the call
    QCoro::Task<Customer::Ptr> read = cloud.getCustomer(id);
    record = co_await std::move(read);
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "membership top-up: the customer record could not be read:" << e.what();
  }
  if (!self) co_return;
  if (!record) {
    qCWarning(lcUi) << "membership top-up: no customer record for the member; nothing was sold";
    _selling = false;
    co_return;
  }
  const QString customerId = record->id.value_or(QString());
  const QString name = record->getFullName();
  const QString phone = record->getDefaultPhoneNumber();
  // Created before any credit line is sent, and its id is kept for the comparison further down.
  QCoro::Task<CardOrder::Ptr> create =
      CardOrderPageKit::answered("membership top-up", CardOrderService::createMembershipOrder(staff->id.value_or(0), customerId, name, phone));
  const CardOrder::Ptr created = co_await std::move(create);
  if (!self) co_return;
  // The credit line goes onto the card order made for this top-up and no other: without one,
  // the line would land on whatever card order the terminal still holds.
  if (!created) {
    qCWarning(lcUi) << "membership top-up: the store server made no card order; no credit line was sent";
    _selling = false;
    co_return;
  }
  // The membership record was checked at the top and the local share keeps it, so it can be read
  // here. Both arguments of the call below are plain numbers, so their order matters: a member
  // with 20.00 who adds 50.00 sends 20 first, then 50.
  const double balance = member->customerMembership->prepaidAmt;
  QCoro::Task<CardOrder::Ptr> line = CardOrderPageKit::answered("membership top-up", CardOrderService::createMembershipDetail(balance, amount));
  const CardOrder::Ptr order = co_await std::move(line);
  if (!self) co_return;
  // Cleared before the outcome is judged, so the exits below all leave the button usable.
  _selling = false;
  if (!order) co_return;
  // The credit line request names no card order, so the id in the answer is what shows where the
  // line went. If it differs from the one created above, the payment page stays closed and an
  // alert is shown.
  if (order->id != created->id) {
    qCWarning(lcUi) << "membership top-up: the credit line answered with another card order; it is not paid";
    QCoro::Task<> alert = FailedAlert::show(this, CardOrderPageKit::kLineOnAnotherCardOrder);
    co_await std::move(alert);
    co_return;
  }
  // The navigator is held by a guarded pointer and tested again, because it may have gone during
  // the waits.
  if (nav) nav->pushRoute(LandscapePosRouter::cardPaymentRoute(*order));
}

// --- the history tab --------------------------------------------------------------------------

CardOrderMembershipHistory::CardOrderMembershipHistory(QString customerId, QWidget* parent)
    : QWidget(parent), _customerId(std::move(customerId)) {
  setObjectName("CardOrderMembershipHistory");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, hi(10), 0, hi(10));
  column->setSpacing(hi(10));
  const DateTime now = Clock::instance().now();
  PopOverDatePicker::Options picker;
  picker.key = "MembershipHistoryDate";
  // The choice reaches back 30 days from now: on 30 June the earliest day is 31 May.
  picker.minDate = DateTimeExtension::date(now.addDays(-30));
  picker.maxDate = now;
  picker.fontSize = spi(20);
  picker.height = std::max(30, hi(50));
  picker.width = std::max(220, wi(360));
  picker.showArrowNavigation = true;
  QPointer<CardOrderMembershipHistory> self(this);
  column->addWidget(new PopOverDatePicker(std::nullopt, [self](std::optional<DateTime> day) {
    if (self) self->dateChanged(day);
  }, picker, this), 0, Qt::AlignRight);
  using W = CardOrderDataTable::Width;
  // The column order is shared with two other places: historyRow fills its cells in this order,
  // and sortCode translates these indexes for the cloud. Moving a column means changing all three.
  _table = new CardOrderDataTable("MembershipHistoryTable",
                                  {{i18n("cardOrderPage.transactionType"), W::medium, false, true},
                                   {i18n("cardOrderPage.time"), W::medium, false, true},
                                   {i18n("cardOrderPage.branch"), W::large, false, true},
                                   {i18n("cardOrderPage.creditAdjustment"), W::small, true},
                                   {i18n("cardOrderPage.creditBalance"), W::small, true},
                                   {i18n("cardOrderPage.pointAdjustment"), W::small, true},
                                   {i18n("cardOrderPage.pointBalance"), W::small, true}},
                                  this);
  // The table starts with the default sort, time in descending order, which is also what the first
  // load asks for.
  _table->setSort(_sort, [self](int index, bool ascending) {
    if (self) self->doSort(index, ascending);
  });
  column->addWidget(_table, 1);
  // Started last because the load ends by putting rows into the table, which must exist by then.
  spawn(loadHistory(), this);
}

// The rows are kept in the table alone; the reference is to its list, so the contents change with
// the next finished load.
const QList<QStringList>& CardOrderMembershipHistory::rows() const { return _table->rows(); }

QStringList CardOrderMembershipHistory::generateHistoryDataRow(const RewardTransaction& transaction) {
  return MembershipRules::historyRow(transaction);
}

// Sorting is done by the cloud, so a new order means a new load and not a rearrangement of the
// rows at hand. Pressing the branch heading, index 2, asks for sort code 3. The chosen day stays
// in force.
void CardOrderMembershipHistory::doSort(int columnIndex, bool ascending) {
  _sort = {columnIndex, ascending};
  QPointer<CardOrderMembershipHistory> self(this);
  // The table takes the sort and its handler together, so the handler is passed again with each
  // change.
  _table->setSort(_sort, [self](int index, bool up) {
    if (self) self->doSort(index, up);
  });
  spawn(loadHistory(), this);
}

// No value lifts the limit to one day. The current sort is kept, since the load reads both fields.
void CardOrderMembershipHistory::dateChanged(std::optional<DateTime> day) {
  _day = std::move(day);
  spawn(loadHistory(), this);
}

// Fetches the rows for the current customer, sort and day and replaces the whole table. Calls may
// overlap, as each sort or date change starts its own without stopping earlier ones.
QCoro::Task<> CardOrderMembershipHistory::loadHistory() {
  QPointer<CardOrderMembershipHistory> self(this);
  // Each load remembers its number. If load 1 is still waiting when a sort press starts load 2,
  // the answer to load 1 finds _loads at 2 and is dropped, whichever arrives first.
  const int load = ++_loads;
  RewardTransactionHistory history;
  try {
    const qint64 code = MembershipRules::sortCode(_sort.column);
    const CloudService cloud;  // lives as long as the call
    QCoro::Task<RewardTransactionHistory> read = cloud.getLoyaltyMemberHistory(_customerId, code, _sort.ascending, _day);
    history = co_await std::move(read);
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "membership history: the transactions could not be read:" << e.what();  // an empty table
  }
  // Only the newest of overlapping loads is shown, so a slow answer to an older sort or day
  // never replaces the rows of the one asked for last.
  if (!self || load != _loads) co_return;
  // After a failed read the history is still empty, so the table is cleared; keeping the old rows
  // would show them under a sort or day they do not belong to.
  QList<QStringList> rows;
  // Null entries are skipped because the row builder takes a reference.
  for (const std::shared_ptr<RewardTransaction>& t : history.rewardTransactions)
    if (t) rows.append(generateHistoryDataRow(*t));
  _table->setRows(std::move(rows));
}

}  // namespace landscape
