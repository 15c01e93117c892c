/*
 * Shows the tip choices of a card sale and starts the charge with the one picked. The choice lives
 * in _selected (cents, or none yet), _custom (a typed tip, 0 for none) and _customMode; a tap
 * changes these and build() draws the page anew from them. Proceed and Skip both go through
 * confirm(), which triggers the guarded charge after a short delay. The charge reads the choice
 * only when it starts, and its end closes the page whatever the outcome. Until then, a running
 * charge blocks Back and changes of the tip.
 */
#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "providers/order_provider/taking_order.h"
#include "ui/front_ends/handheld/dialogs/credit_card_tips.h"
#include "services/store/payment/card_sale.h"
#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment.h"
#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"
#include "ui/front_ends/handheld/widgets/pay_kit/pay_kit.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/translations.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace handpos {

namespace {

QString _money(qint64 cents) { return MathUtils::currencyFormat(CardSale::dollarsOf(cents)); }

// Falls back from the provider's list to one worked out for the current order, then to an empty
// list; the page then still offers Custom and Skip.
QList<TipSelection> _currentSuggestions() {
  try {
    return TipSelect::read()->state();
  } catch (const std::exception&) {
  }
  try {
    return TipSelect::forCurrentOrder();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

CreditCardPaymentPage::CreditCardPaymentPage(CreditCardPaymentArgs args, QWidget* parent)
    : PageBase(parent), _args(std::move(args)), _custom(_args.initialTipCents) {
  setObjectName("CreditCardPaymentPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  _suggestions = _currentSuggestions();
  // The first default suggestion is preselected before _derive() runs, so a tip handed in by the
  // caller wins: with a default of 3.00 and initialTipCents 500, _selected ends as 500.
  for (const TipSelection& s : _suggestions) {
    if (s.isDefault) {
      _selected = CardSale::centsOf(s.tip);
      break;
    }
  }
  _derive();
  // Shared by both steps of the action: charge() writes the approved total into it and
  // afterApproval() reads it for the receipt.
  auto approved = std::make_shared<CreditCardPayment::Approved>();
  QPointer<CreditCardPaymentPage> self(this);
  _charge = new GuardedAction(this, {.name = "CreditCardCharge",
                                     .work = [self, approved](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                       if (!self) co_return ActionAnswer::dropped();
                                       // The choice is copied out before the first co_await, so
                                       // the page is not touched again if it goes while the sale
                                       // is under way.
                                       const qint64 typed = self->_args.typedCents;
                                       // Skip (no tip) leaves the order's own tips still due on the card.
                                       const qint64 chosen = self->_selected.value_or(0);
                                       const std::optional<qint64> tip =
                                           chosen > 0 ? std::optional<qint64>(chosen) : std::nullopt;
                                       co_return co_await CreditCardPayment::charge(typed, tip, approved);
                                     },
                                     .onAccepted = [self, approved]() -> QCoro::Task<> {
                                       co_await CreditCardPayment::afterApproval(self.data(), approved);
                                     },
                                     .loadingText = i18n("pleaseWait")});
  connect(_charge, &GuardedAction::ended, this, [this](ActionEnd end) {
    // Copied before the page closes, so that the callback can run afterwards without reading the
    // page's fields. It runs for an accepted sale only.
    const std::function<void()> complete = _args.onComplete;
    PayKit::closePage(this);
    if (end == ActionEnd::accepted && complete) complete();
  });
  // An approval an earlier page could not record goes to the store server now; when one is
  // recorded the balance is not the one this page was opened for, so it closes and says so.
  spawn(CreditCardPayment::sendKeptApprovals(), this, [this](int resent) {
    // A charge already running is left alone: it sends the kept approvals itself before it asks
    // for a new sale.
    if (resent <= 0 || _charge->isRunning()) return;
    LoadingWidget::showMessage(CreditCardPayment::kEarlierRecorded, 4000);
    PayKit::closePage(this);
  });
  shows({TipSelect::providerName});
}

// A typed tip other than zero takes over _selected. Zero only ends custom mode and leaves
// _selected as it was, so a caller that wants another choice sets it itself, as skip() does.
void CreditCardPaymentPage::_derive() {
  if (_custom != 0) {
    _selected = _custom;
    _customMode = true;
  } else {
    _customMode = false;
  }
}

void CreditCardPaymentPage::selectSuggestion(const TipSelection& suggestion) {
  _customMode = false;
  _custom = 0;
  _selected = CardSale::centsOf(suggestion.tip);
  build();
}

void CreditCardPaymentPage::setCustomTip(qint64 cents) {
  _custom = cents;
  _derive();
  build();
}

void CreditCardPaymentPage::skip() {
  _custom = 0;
  // Zero is a choice, unlike an empty _selected; the charge later turns it into "no tip chosen".
  _selected = 0;
  _derive();
  build();
  confirm();
}

void CreditCardPaymentPage::confirm() {
  if (_charge->isRunning()) return;
  QPointer<CreditCardPaymentPage> self(this);
  // During the delay the charge is not running yet, so Back can still close the page; the guarded
  // pointer then turns the late call into nothing.
  Debouncer::debounce(kConfirmTag, kConfirmDelayMs, this, [self] {
    if (self) self->_charge->trigger();
  });
}

QCoro::Task<> CreditCardPaymentPage::openCustomTip() {
  QPointer<CreditCardPaymentPage> self(this);
  Navigator* nav = Navigator::of(this);
  if (!nav || _charge->isRunning()) co_return;
  qint64 subtotal = 0;
  // Without an order on screen the dialog gets a subtotal of 0.
  if (const Order::Ptr order = TakingOrder::read()->state()) subtotal = CardSale::centsOf(order->subtotalAmount);
  auto* dialog = new CreditCardTips(_custom, subtotal, [self](qint64 cents) {
    if (self) self->setCustomTip(cents);
  });
  co_await nav->showDialog(dialog, DialogOptions{}.named(QStringLiteral("CreditCardTips")));
}

void CreditCardPaymentPage::build() {
  _suggestions = _currentSuggestions();
  // The old layout has to go first, because a QWidget that still has one does not accept another.
  // Only direct children are listed: each deletes its own children, and a recursive list would
  // delete those twice. Children that are not widgets stay.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  HandposHeaderBar::Options bar;
  bar.onBack = [self = QPointer<CreditCardPaymentPage>(this)] {
    if (self && !self->_charge->isRunning()) PayKit::closePage(self);
  };
  // The bar takes the item (it may build it after this page has gone).
  bar.actions = [] {
    return QList<QWidget*>{PayKit::label(QStringLiteral("Add a Tip"), "TipPageTitle", 17, true, KitStyle::Ink::onPrimary)};
  };
  column->addWidget(new HandposHeaderBar(std::move(bar), this));

  auto* body = new QWidget(this);
  auto* rows = new QVBoxLayout(body);
  rows->setContentsMargins(wi(16), hi(24), wi(16), hi(16));
  rows->setSpacing(hi(14));
  // The total comes ready from the arguments; picking a tip changes only the line below it.
  auto* total = PayKit::label("Total: " + _money(_args.totalCents), "TipPageTotal", 24, true, KitStyle::Ink::text, body);
  total->setAlignment(Qt::AlignCenter);
  rows->addWidget(total);
  auto* tip = PayKit::label("TIP " + _money(_selected.value_or(0)), "TipPageTip", 20, true, KitStyle::Ink::primary, body);
  tip->setAlignment(Qt::AlignCenter);
  rows->addWidget(tip);

  auto* suggestions = new QHBoxLayout;
  suggestions->setSpacing(wi(8));
  for (const TipSelection& s : _suggestions) {
    const qint64 cents = CardSale::centsOf(s.tip);
    QString text = _money(cents);
    // A percentage of 18 puts "18%" above the amount; a missing or zero one leaves the amount
    // alone.
    if (s.percentage && *s.percentage > 0) text = QString::number(*s.percentage, 'f', 0) + "%\n" + text;
    // Matched by amount, not by index, so two suggestions of equal cents are both marked. An empty
    // _selected matches none.
    const bool chosen = !_customMode && _selected == cents;
    auto* box = PayKit::button(text, "TipSuggestion-" + QString::number(s.index),
                               chosen ? PayKit::Look::selected : PayKit::Look::outlined, 16, 72, body);
    box->setProperty("selected", chosen);
    suggestions->addWidget(box, 1);
    // The suggestion is captured by value, since the next build() replaces the list that the loop
    // refers to.
    connect(box, &QPushButton::clicked, this, [this, s] {
      if (!_charge->isRunning()) selectSuggestion(s);
    });
  }
  rows->addLayout(suggestions);

  auto* custom = PayKit::button(_customMode ? _money(_selected.value_or(0)) : QStringLiteral("Custom"), "TipCustom",
                                _customMode ? PayKit::Look::selected : PayKit::Look::outlined, 17, 56, body);
  custom->setProperty("selected", _customMode);
  rows->addWidget(custom);
  connect(custom, &QPushButton::clicked, this, [this] { spawn(openCustomTip(), this); });
  auto* skipBox = PayKit::button(QStringLiteral("Skip"), "TipSkip",
                                 _custom == 0 ? PayKit::Look::selected : PayKit::Look::outlined, 17, 56, body);
  skipBox->setProperty("selected", _custom == 0);
  rows->addWidget(skipBox);
  connect(skipBox, &QPushButton::clicked, this, [this] {
    if (!_charge->isRunning()) skip();
  });
  rows->addStretch(1);
  // Tests whether a choice exists, not its amount: a tip of 0 shows the button, while no default
  // and no tap hide it.
  if (_selected) {
    auto* proceed = PayKit::button(QStringLiteral("Proceed to Payment"), "TipProceed", PayKit::Look::filled, 18, 56, body);
    rows->addWidget(proceed);
    // No check for a running charge is needed here, as confirm() makes it.
    connect(proceed, &QPushButton::clicked, this, [this] { confirm(); });
  }
  column->addWidget(body, 1);
}

}  // namespace handpos
