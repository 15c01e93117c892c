/*
 * Finds a house account at the cloud, shows its balances or its transactions, and sells a payment
 * towards it. The page keeps the chosen account and swaps two child views; the summary reports a
 * newly found account through a callback, so the account outlives the view that found it. Cloud
 * and store calls run as coroutines, and each checks a QPointer to its widget after a wait before
 * touching members, since the widget may be gone by then. The pay-off has a fixed order: amount,
 * card order, payment line, payment page, and it stops as soon as one of them gives no usable
 * result.
 */
#include "ui/front_ends/landscape/pages/card_order_page/card_order_house_account_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "extensions/string_extension.h"
#include "services/cloud_service/cloud_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/payment/card_order_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_data_table.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_page_kit.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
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

namespace HouseAccountLookup {

QString searchText(const QString& typed) { return StringExtension::toAlphaNumberic(typed); }

std::pair<DateTime, DateTime> historyRange(const std::optional<DateTime>& day, const DateTime& now) {
  // Nothing here cuts off the time of day. With `now` at 10 June 14:00 and no day chosen, the
  // range runs from 12 March 14:00 to 11 June 14:00.
  if (day) return {*day, day->addDays(1)};
  return {now.addDays(-90), now.addDays(1)};
}

QList<HouseAccountHistory> newestFirst(QList<HouseAccountHistory> entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const HouseAccountHistory& a, const HouseAccountHistory& b) {
    // If one time is missing, the entry that has a time goes first; if both are missing, neither
    // precedes the other, which the sort needs for a consistent order. Times 10, none, 30, none
    // come out as 30, 10, none, none.
    if (!a.transactionTime || !b.transactionTime) return a.transactionTime.has_value() && !b.transactionTime;
    // Entries with equal times compare as equal, so the stable sort keeps them in the order
    // received.
    return a.transactionTime->epochMicros() > b.transactionTime->epochMicros();
  });
  return entries;
}

QStringList historyRow(const HouseAccountHistory& entry) {
  // The five cells must stay in the order of the columns that the CardOrderHouseAccountHistory
  // constructor gives its table.
  return {entry.getTransactionTypeName(), entry.getTransactionTimeString(), entry.transactionLocation,
          MathUtils::currencyFormat(entry.transactionAmount), MathUtils::currencyFormat(entry.balance)};
}

}  // namespace HouseAccountLookup

// --- the account summary ----------------------------------------------------------------------

CardOrderHouseAccountDetails::CardOrderHouseAccountDetails(std::optional<HouseAccountDTO> account,
                                                           std::function<void(HouseAccountDTO)> onChosen, QWidget* parent)
    : QWidget(parent), _account(std::move(account)), _onChosen(std::move(onChosen)) {
  setObjectName("CardOrderHouseAccountDetails");
  _column = new QVBoxLayout(this);
  _column->setContentsMargins(0, hi(20), 0, hi(20));
  _column->setSpacing(hi(14));
  // _build works out its sizes and fonts from the screen units at the time it runs, so it is
  // handed over here to be run again. It fills _column, which therefore has to exist first.
  ScreenWatch::follow(this, {}, [this] { _build(); });
  _build();
  if (!_account) {
    // The account dialog opens once the summary is on screen.
    QPointer<CardOrderHouseAccountDetails> self(this);
    // The zero delay lets the constructor return, and the page place this widget, before the
    // dialog looks for a Navigator. Passing `this` as context drops the call if the widget is
    // deleted first.
    QTimer::singleShot(0, this, [self] {
      if (self) spawn(self->changeHouseAccount(), self.data());
    });
  }
}

QCoro::Task<> CardOrderHouseAccountDetails::changeHouseAccount() {
  // Both the number button and the timer of a summary without an account start this method; the
  // flag keeps a second dialog from opening over the first. It stays set through the repeats of
  // the loop.
  if (_asking) co_return;
  _asking = true;
  QPointer<CardOrderHouseAccountDetails> self(this);
  QString message = i18n("dialog.scanSwipe");
  while (true) {
    QPointer<Navigator> nav(Navigator::of(this));
    if (!nav) break;
    // Everything the dialog is made of is built before the wait, never inside the awaited
    // expression.
    TextInputDialog::Options asked;
    asked.title = i18n("cardOrderPage.houseAccount");
    asked.message = message;
    auto* dialog = new TextInputDialog(std::move(asked));
    const DialogOptions options = DialogOptions().dismissible(false).named("houseAccountLookup");
    QCoro::Task<QVariant> shown = nav->showDialog(dialog, options);
    const QVariant answer = co_await std::move(shown);
    if (!self) co_return;
    // An invalid answer, a null one and an empty text all end up as an empty string, which means
    // the dialog was left.
    const QString typed = answer.isValid() && !answer.isNull() ? answer.toString() : QString();
    if (typed.isEmpty()) {
      // With an account already on screen, leaving the dialog just keeps it. Without one the page
      // has nothing to show, so it is popped; that may delete this widget, which is why the flag
      // is reset below only if `self` still holds.
      if (!_account && nav) nav->pop();
      break;
    }
    LoadingWidget::showLoading({}, LoadingWidget::MaskType::black);
    std::optional<HouseAccountDTO> found;
    // A failed lookup leaves `found` empty and so takes the same way as an unknown number: the
    // dialog comes up again.
    try {
      const QString searchTerm = HouseAccountLookup::searchText(typed);
      const CloudService cloud;  // lives as long as the call
      QCoro::Task<std::optional<HouseAccountDTO>> lookup = cloud.getHouseAccount(searchTerm);
      found = co_await std::move(lookup);
    } catch (const std::exception& e) {
      qCInfo(lcUi) << "house account: the lookup failed:" << e.what();
    }
    // Taken down before the check of `self`. Returning first would leave the mask up when the
    // widget was deleted during the lookup.
    LoadingWidget::dismiss();
    if (!self) co_return;
    if (found) {
      setHouseAccount(*found);
      break;
    }
    message.clear();  // asked again, without the message
  }
  if (self) _asking = false;
}

// The account is stored before _build, which reads it from the member, and the argument is moved
// away only in the last step. The callback hands the account to the page, which needs it for the
// history and for building a later summary.
void CardOrderHouseAccountDetails::setHouseAccount(HouseAccountDTO account) {
  _account = account;
  _build();
  if (_onChosen) _onChosen(std::move(account));
}

// Asks for the amount and the staff member, has the store server create a card order, adds the
// payment line to it, and then replaces this page with the payment page. Each request is awaited
// before the next because the line relies on the card order already being there.
QCoro::Task<> CardOrderHouseAccountDetails::payoff_Click() {
  if (!_account || _paying) co_return;
  QPointer<CardOrderHouseAccountDetails> self(this);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  QCoro::Task<std::optional<CardOrderPageKit::AmountByStaff>> asked =
      CardOrderPageKit::askAmountByStaff(nav, this, "houseAccountPayoff");
  const std::optional<CardOrderPageKit::AmountByStaff> taken = co_await std::move(asked);
  // An empty result ends the pay-off before anything has been sent to the store server.
  if (!self || !taken) co_return;
  const double amount = taken->amount;
  const std::optional<Staff> staff = taken->staff;
  // From here until the payment line is answered, another tap returns at the top, so no second
  // card order is started in between.
  _paying = true;
  // A copy, because setHouseAccount can replace the member during the waits below. The card order
  // and its line then surely describe the same account.
  const HouseAccountDTO account = *_account;
  // The first phone of the account, or an empty string when the list has none.
  const QString phone = account.phones.list().value(0, QString());
  QCoro::Task<CardOrder::Ptr> create = CardOrderPageKit::answered("house account pay-off",
      CardOrderService::createHouseAccountOrder(staff->id.value_or(0), account.customerId, account.customerName, phone));
  const CardOrder::Ptr created = co_await std::move(create);
  if (!self) co_return;
  // The payment line goes onto the card order made for this pay-off and no other: without
  // one, the line would land on whatever card order the terminal still holds.
  if (!created) {
    qCWarning(lcUi) << "house account pay-off: the store server made no card order; no payment line was sent";
    _paying = false;
    co_return;
  }
  // The balance goes out as it was looked up, with the payment not yet taken off: a balance of 80
  // and a payment of 50 are sent as 80 and 50.
  QCoro::Task<CardOrder::Ptr> line =
      CardOrderPageKit::answered("house account pay-off", CardOrderService::createHouseAccountDetail(account.currentBalance, amount, account.creditLimit));
  const CardOrder::Ptr order = co_await std::move(line);
  if (!self) co_return;
  // Reset ahead of the checks below, so the button works again after a missing answer or an answer
  // for another card order.
  _paying = false;
  if (!order) co_return;
  // If card order 41 was created and the line comes back on 42, going on would take payment for a
  // card order that this pay-off did not make.
  if (order->id != created->id) {
    qCWarning(lcUi) << "house account pay-off: the payment line answered with another card order; it is not paid";
    QCoro::Task<> alert = FailedAlert::show(this, CardOrderPageKit::kLineOnAnotherCardOrder);
    co_await std::move(alert);
    co_return;
  }
  // After the payment the staff do not come back to this page.
  if (nav) nav->replace(LandscapePosRouter::cardPaymentRoute(*order));
}

// Replaces the whole content of the column. It runs from the constructor, through the screen watch
// and after each change of account, so it must hold no state of its own; what it shows comes from
// _account.
void CardOrderHouseAccountDetails::_build() {
  LayoutUtils::emptyLater(_column);
  QPointer<CardOrderHouseAccountDetails> self(this);
  // Without an account the captions still appear, with empty values beside them and an empty
  // number button.
  const bool has = _account.has_value();
  // The lower bound keeps the button usable on small screens: if hi(60) gives 27, the height is
  // 36.
  const int rowHeight = std::max(36, hi(60));

  auto* head = new QHBoxLayout();
  head->addWidget(CardOrderPageKit::text(this, "HouseAccountTitle", i18n("cardOrderPage.houseAccount"), 22, QFont::DemiBold,
                        KitStyle::Ink::primaryDark));
  head->addStretch(1);
  head->addWidget(new Button({.key = "HouseAccountNumberButton",
                              .height = rowHeight,
                              .width = std::max(120, wi(200)),
                              .onPressed = [self] {
                                if (self) spawn(self->changeHouseAccount(), self.data());
                              },
                              .radius = ri(6),
                              .text = has ? _account->houseAccountNumber : QString(),
                              .fontSize = spi(20),
                              .textColor = QColor(),
                              .backgroundInk = KitStyle::Ink::cardFill,
                              .borderInk = KitStyle::Ink::primary,
                              .textInk = KitStyle::Ink::text},
                             this));
  _column->addLayout(head);

  // Adds one caption and value row. The value gets `key` as its name and the caption `key` plus
  // "Label", such as HouseAccountEmail and HouseAccountEmailLabel, so keys must differ between
  // rows.
  const auto line = [&](const QString& key, const QString& labelKey, const QString& value) {
    auto* row = new QHBoxLayout();
    auto* label = CardOrderPageKit::text(this, key + "Label", i18n(labelKey), 20, QFont::Normal, KitStyle::Ink::secondaryText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row->addWidget(label, 0, Qt::AlignTop);
    row->addStretch(1);
    auto* shown = CardOrderPageKit::text(this, key, value, 20, QFont::DemiBold, KitStyle::Ink::text);
    shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
    row->addWidget(shown, 0, Qt::AlignTop);
    _column->addLayout(row);
  };
  // Gives an empty text rather than a formatted zero when there is no account. Its callers still
  // test `has` themselves, because the argument is evaluated before this runs and must not read an
  // empty optional.
  const auto money = [&](double amount) { return has ? MathUtils::currencyFormat(amount) : QString(); };
  line("HouseAccountName", "cardOrderPage.name", has ? _account->customerName : QString());
  line("HouseAccountPhone", "cardOrderPage.phone", has ? _account->getPhoneString() : QString());
  line("HouseAccountEmail", "cardOrderPage.email", has ? _account->email : QString());
  line("HouseAccountCreditLimit", "cardOrderPage.creditLimit", money(has ? _account->creditLimit : 0));
  line("HouseAccountCurrentBalance", "cardOrderPage.currentBalance", money(has ? _account->currentBalance : 0));
  line("HouseAccountAvailableCredit", "cardOrderPage.availableCredit", money(has ? _account->currentAvailableCredit : 0));
  _column->addStretch(1);
  // The button is there without an account too; payoff_Click then returns at once.
  _column->addWidget(new Button({.key = "HouseAccountPayoff",
                                 .height = std::max(44, hi(80)),
                                 .onPressed = [self] {
                                   if (self) spawn(self->payoff_Click(), self.data());
                                 },
                                 .radius = ri(8),
                                 .noBorder = true,
                                 .text = i18n("cardOrderPage.payoff"),
                                 .fontSize = spi(26),
                                 .fontWeight = QFont::DemiBold,
                                 .backgroundInk = KitStyle::Ink::primary},
                                this));
}

// --- the history ------------------------------------------------------------------------------

CardOrderHouseAccountHistory::CardOrderHouseAccountHistory(QString customerId, QWidget* parent)
    : QWidget(parent), _customerId(std::move(customerId)) {
  setObjectName("CardOrderHouseAccountHistory");
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, hi(10), 0, hi(10));
  column->setSpacing(hi(10));
  PopOverDatePicker::Options picker;
  picker.key = "HouseAccountHistoryDate";
  picker.minDate = DateTime::fromFields(2018, 1, 1);
  picker.maxDate = Clock::instance().now();
  picker.fontSize = spi(20);
  picker.height = std::max(30, hi(50));
  picker.width = std::max(220, wi(360));
  picker.showArrowNavigation = true;
  QPointer<CardOrderHouseAccountHistory> self(this);
  // The picker starts without a day, matching the empty _day, so the first load covers the 90-day
  // range.
  column->addWidget(new PopOverDatePicker(std::nullopt, [self](std::optional<DateTime> day) {
    if (self) self->dateChanged(day);
  }, picker, this), 0, Qt::AlignLeft);
  using W = CardOrderDataTable::Width;
  // The column order is the cell order of HouseAccountLookup::historyRow; a column added or moved
  // here needs the same change there.
  _table = new CardOrderDataTable("HouseAccountHistoryTable",
                                  {{i18n("cardOrderPage.transactionType"), W::medium},
                                   {i18n("cardOrderPage.time"), W::medium},
                                   {i18n("cardOrderPage.branch"), W::large},
                                   {i18n("cardOrderPage.creditAdjustment"), W::small, true},
                                   {i18n("cardOrderPage.creditBalance"), W::small, true}},
                                  this);
  column->addWidget(_table, 1);
  // Started last, since the load ends by writing its rows into _table.
  spawn(loadHistory(), this);
}

const QList<QStringList>& CardOrderHouseAccountHistory::rows() const { return _table->rows(); }

QStringList CardOrderHouseAccountHistory::generateHistoryDataRow(const HouseAccountHistory& entry) {
  return HouseAccountLookup::historyRow(entry);
}

// An empty day goes back to the 90-day range. A load still running is not stopped; loadHistory
// drops its result when it arrives.
void CardOrderHouseAccountHistory::dateChanged(std::optional<DateTime> day) {
  _day = std::move(day);
  spawn(loadHistory(), this);
}

QCoro::Task<> CardOrderHouseAccountHistory::loadHistory() {
  QPointer<CardOrderHouseAccountHistory> self(this);
  // Each load keeps its own number. If load 1 is waiting when a new day starts load 2, _loads
  // becomes 2; whenever load 1 answers, 1 no longer equals 2 and its entries are thrown away.
  const int load = ++_loads;
  const std::pair<DateTime, DateTime> range = HouseAccountLookup::historyRange(_day, Clock::instance().now());
  // Stays empty when the read fails, so the table is cleared instead of showing an earlier day's
  // rows under the newly chosen day.
  QList<HouseAccountHistory> entries;
  try {
    const CloudService cloud;  // lives as long as the call
    QCoro::Task<QList<HouseAccountHistory>> read = cloud.getHouseAccountHistory(_customerId, range.first, range.second);
    entries = co_await std::move(read);
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "house account history: the transactions could not be read:" << e.what();  // an empty table
  }
  // Only the newest of overlapping loads is shown.
  if (!self || load != _loads) co_return;
  QList<QStringList> rows;
  for (const HouseAccountHistory& entry : HouseAccountLookup::newestFirst(std::move(entries)))
    rows.append(generateHistoryDataRow(entry));
  _table->setRows(std::move(rows));
}

// --- the page ---------------------------------------------------------------------------------

CardOrderHouseAccountPage::CardOrderHouseAccountPage(QWidget* parent) : PageBase(parent) {
  setObjectName("CardOrderHouseAccountPage");
  const CardOrderPageKit::SwitchedPage parts = CardOrderPageKit::switchedPage(this, "CardOrderHouseAccount");
  // The parts have to be stored before the call at the end of the constructor, which puts the
  // first view into _content with _body as its parent.
  _frame = parts.frame;
  _body = parts.body;
  _switch = parts.switches;
  _content = parts.content;
  shows({});
  buildMembershipContainer();
}

// Rebuilds only the switch, with the current choice selected again. The view below is left alone,
// so an open summary or loaded history is not lost.
void CardOrderHouseAccountPage::build() {
  // The cast is unchecked: it relies on CardOrderPageKit::switchedPage giving the switch widget a
  // QHBoxLayout.
  auto* row = static_cast<QHBoxLayout*>(_switch->layout());
  LayoutUtils::emptyLater(row);
  QPointer<CardOrderHouseAccountPage> self(this);
  auto* toggle = new IndividualToggleButtons(
      {i18n("cardOrderPage.accountSummary"), i18n("cardOrderPage.history")},
      [self](int index) {
        if (!self) return;
        self->_history = index == 1;
        self->buildMembershipContainer();
      },
      KitStyle::ink(KitStyle::Ink::primary), wi(10),
      {.key = "HouseAccountViewSwitch", .selectedIndex = _history ? 1 : 0, .buttonWidth = wi(180),
       .buttonHeight = hi(50), .buttonRadius = ri(8), .buttonBorder = 2, .fontSize = spi(18)},
      _switch);
  row->addWidget(toggle);
  row->addStretch(1);
}

void CardOrderHouseAccountPage::buildMembershipContainer() {
  const bool showHistory = _history && _account.has_value();
  // The shown view stays while it is the one to show.
  if (_shown && ((showHistory && _historyView) || (!showHistory && _details))) return;
  // The old view is hidden at once because deleteLater acts only when control is back in the event
  // loop; until then it would remain visible beside the new one.
  if (_shown) {
    _content->removeWidget(_shown);
    _shown->hide();
    _shown->deleteLater();
  }
  // The QPointers still point at the old view until the deferred delete has run. Cleared by hand,
  // they cannot make the check above mistake a view on its way out for the shown one.
  _details = nullptr;
  _historyView = nullptr;
  if (showHistory) {
    // The customer id is fixed for the life of this view. Coming back from the summary makes a new
    // view, which reads the history again for the account chosen by then.
    _historyView = new CardOrderHouseAccountHistory(_account->customerId, _body);
    _shown = _historyView.data();
  } else {
    QPointer<CardOrderHouseAccountPage> self(this);
    // Keeps the page's copy up to date, so that a summary built after a visit to the history
    // starts with the account and does not ask for it again.
    _details = new CardOrderHouseAccountDetails(_account, [self](HouseAccountDTO account) {
      if (self) self->_account = std::move(account);
    }, _body);
    _details->setMaximumWidth(std::max(300, wi(400)));
    _shown = _details.data();
  }
  // The history table takes the full width, while the narrower summary is centred.
  if (showHistory) _content->addWidget(_shown, 1);
  else _content->addWidget(_shown, 1, Qt::AlignHCenter);
}

}  // namespace landscape
