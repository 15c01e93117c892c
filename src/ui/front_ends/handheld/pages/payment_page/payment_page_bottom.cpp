/*
 * Builds the panel where staff choose how to pay, and takes a cash payment from the tap to the
 * completion dialog. The cash button and the tiles hand their work to runTender(), which parks it
 * in _pendingWork and triggers the guarded action _tender. That action enters the tender gate, may
 * read the order again, runs the work, and its accepted handler calls onCompletePayment(). Card
 * and gift-card buttons run guards of their own, collected in _methodRuns so that a payment there
 * also switches this panel's tender buttons off. _build() lays the panel out afresh but keeps the
 * method row; the typed amount outlasts it in _amount and _blank.
 */
#include "ui/front_ends/handheld/pages/payment_page/payment_page_bottom.h"

#include "extensions/double_extension.h"
#include "models/order/cash_price.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <variant>

#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/tender_gate.h"
#include "services/store/split_order/split_order_service.h"
#include "ui/front_ends/handheld/dialogs/number_pad/handpos_number_pad.h"
#include "ui/front_ends/handheld/pages/card_payment_page/payment_page_bottom_credit_card_button.h"
#include "ui/front_ends/handheld/pages/gift_card_payment/payment_page_bottom_gift_card_button.h"
#include "ui/front_ends/handheld/dialogs/payment_complete_dialog/payment_complete_dialog.h"
#include "ui/front_ends/handheld/widgets/handpos_units.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/money_text_controller.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace handpos {

namespace {

// Whole cents of a dollar amount, halves away from zero.

Order::Ptr _bottomOnScreen() {
  const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
  return holder ? holder->state() : nullptr;
}

// A tile of the cash column: its text centred on the card colour, outlined in the primary colour.
QPushButton* _bottomTile(const QString& key, const QString& text, QWidget* parent) {
  auto* tile = new QPushButton(text, parent);
  tile->setObjectName(key);
  tile->setFocusPolicy(Qt::NoFocus);
  tile->setFixedSize(pw(100), ph(40));
  tile->setFont(KitStyle::boldFont(ThemeScope::current(), pt(11)));
  KitStyle::applyThemedFace(tile, [](const AppTheme& theme) -> KitStyle::FaceStyle {
    return {.background = KitStyle::ink(theme, KitStyle::Ink::cardFill),
            .text = KitStyle::ink(theme, KitStyle::Ink::primaryDark),
            .border = KitStyle::ink(theme, KitStyle::Ink::primary),
            .radius = pr(6)};
  });
  return tile;
}

}  // namespace

PaymentPageBottomPaymentMethodButton::PaymentPageBottomPaymentMethodButton(const QString& key, const QString& label,
                                                                           std::function<void()> onPress,
                                                                           QWidget* parent)
    : QPushButton(label, parent) {
  setObjectName(key);
  setFocusPolicy(Qt::NoFocus);
  applyLook(this);
  restyle(label);
  connect(this, &QPushButton::clicked, this, [onPress = std::move(onPress)] {
    if (onPress) onPress();
  });
}

// The lengths are worked out at the moment of the call, so _buildMethods() calls this at every
// rebuild to bring a kept button up to the current scale and language.
void PaymentPageBottomPaymentMethodButton::restyle(const QString& label) {
  setText(label);
  applyLengths(this);
}

void PaymentPageBottomPaymentMethodButton::applyLook(QPushButton* button) {
  KitStyle::applyThemedFace(button, [](const AppTheme& theme) -> KitStyle::FaceStyle {
    return {.background = KitStyle::ink(theme, KitStyle::Ink::cardFill),
            .text = KitStyle::ink(theme, KitStyle::Ink::primaryDark),
            .border = KitStyle::ink(theme, KitStyle::Ink::primary),
            .radius = pr(8),
            .borderWidth = 2,
            .disabledBackground = KitStyle::ink(theme, KitStyle::Ink::disabledFill)};
  });
}

void PaymentPageBottomPaymentMethodButton::applyLengths(QPushButton* button) {
  // Three buttons share the row: the 40 points taken off are the panel's two side margins of 10
  // and two gaps of 10. Were kPhoneWidth 400, a button would be 120 wide, and 3 × 120 + 40 fills
  // the width again.
  button->setFixedSize(pw((kPhoneWidth - 40) / 3), ph(40));
  button->setFont(KitStyle::boldFont(ThemeScope::current(), pt(12)));
}

// The page doubles as parent when none is given, but it is also kept on its own in _page: the
// completion flow shows its dialog over the page and finds the navigator through it, even once
// this panel has been replaced.
PaymentPageBottom::PaymentPageBottom(std::shared_ptr<SubOrders> subOrders, NextPayment onNextPayment, QWidget* page,
                                     QWidget* parent)
    : QWidget(parent ? parent : page), _subOrders(std::move(subOrders)), _onNextPayment(std::move(onNextPayment)),
      _page(page) {
  _amount = new MoneyTextController(MoneyMask::money(), this);
  connect(_amount, &MoneyTextController::changed, this, [this] {
    if (_field) _field->setText(amountText());
  });
  QPointer<PaymentPageBottom> self(this);
  // One guard for every tender of the panel; the passcode pad stays usable (no mask), the
  // loading panel shows while the payment is on its way.
  _tender = new GuardedAction(this, {.name = "PaymentPageBottomTender",
                                     .work = [self](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
                                       if (!self || !self->_pendingWork) co_return ActionAnswer::dropped();
                                       // Work and flag are copied into the coroutine, because the
                                       // panel can be deleted while this run is suspended. The
                                       // copy also keeps the callable's captures alive until the
                                       // wait on work(run) has ended.
                                       const TenderWork work = self->_pendingWork;
                                       const bool checkPaid = self->_pendingCheckPaid;
                                       const Order::Ptr order = _bottomOnScreen();
                                       if (!order) co_return ActionAnswer::dropped();
                                       // One tender of the order at a time, across the card and
                                       // gift-card buttons and an invoice switch: held until
                                       // the payment has answered. A card sale the terminal did
                                       // not confirm is shown to settle first.
                                       auto entering = UnconfirmedSaleDialog::enterSettlingFirst(
                                           self.data(), order->id, TenderGate::Tender::cash);
                                       std::variant<TenderGate::Pass, QString> entered = co_await std::move(entering);
                                       // A text instead of a pass means the tender was not let in;
                                       // an empty text ends the run without a message.
                                       if (const QString* refusal = std::get_if<QString>(&entered)) {
                                         if (!refusal->isEmpty()) LoadingWidget::showMessage(i18n(*refusal));
                                         co_return ActionAnswer::dropped();
                                       }
                                       // Nothing reads the pass again, yet it has to stay a local
                                       // of this coroutine so that the hold covers the payment
                                       // awaited at the end.
                                       const TenderGate::Pass pass = std::move(std::get<TenderGate::Pass>(entered));
                                       // Entering may have waited on a dialog, so the panel and
                                       // the page are checked again before anything is charged.
                                       if (!self || run.pageGone()) co_return ActionAnswer::dropped();
                                       // The cash button asks for this second look; the amount
                                       // tiles and the cash discount tile pass false and go
                                       // straight to their work.
                                       if (checkPaid) {
                                         // Read again: another terminal may have just paid it.
                                         const bool paid = co_await paidElsewhere(order->id);
                                         if (paid) {
                                           LoadingWidget::showMessage(kPaidElsewhere);
                                           co_return ActionAnswer::dropped();
                                         }
                                         if (run.pageGone()) co_return ActionAnswer::dropped();
                                       }
                                       co_return co_await work(run);
                                     },
                                     .onAccepted = [self]() -> QCoro::Task<> {
                                       if (!self) co_return;
                                       co_await self->onCompletePayment();
                                     },
                                     .mask = false,
                                     .failureText = QStringLiteral("Payment failed. Please try again.")});
  // The tender buttons wait while a tender runs; each press starts at most one run (runTender).
  connect(_tender, &GuardedAction::runningChanged, this, [this] { _followRuns(); });
  ScreenWatch::follow(this, {.holders = {TakingOrder::providerName, DataService::providerName}}, [this] { _build(); });
  _build();
}

void PaymentPageBottom::addTenderButton(QAbstractButton* button) {
  // Tiles deleted by a rebuild leave null pointers in the list, which are swept out before the new
  // button joins. Its state is set at once as well, because runningChanged may have fired long
  // before: a tile built while a payment is under way must come up disabled.
  _tenderButtons.removeAll(nullptr);
  _tenderButtons.append(button);
  button->setEnabled(!anyTenderRunning());
}

QCoro::Task<bool> PaymentPageBottom::paidElsewhere(QString orderId) {
  try {
    const Order::Ptr fresh = co_await TakingOrder::read()->refreshHeldOrder();
    // The refresh answers for whichever order is held by then, so the id is compared too: an
    // invoice switched in during the wait must not count as this one being paid. A failed read
    // gives false, and the tender goes on.
    co_return fresh && fresh->id == orderId && fresh->orderStatus == QLatin1String("paid");
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held payment: the order was not read again:" << e.what();
  }
  co_return false;
}

bool PaymentPageBottom::anyTenderRunning() const {
  if (_tender->isRunning()) return true;
  for (const QPointer<GuardedAction>& run : _methodRuns)
    if (run && run->isRunning()) return true;
  return false;
}

// The order of the two passes matters. The first one sets every tender button alike, card buttons
// included, and would switch on a card button that has no terminal; restyle() afterwards has the
// last word on those.
void PaymentPageBottom::_followRuns() {
  const bool running = anyTenderRunning();
  for (const QPointer<QAbstractButton>& button : std::as_const(_tenderButtons))
    if (button) button->setEnabled(!running);
  // A card button without a card terminal stays off.
  if (_methods)
    for (auto* card : _methods->findChildren<PaymentPageBottomCreditCardButton*>(QString(), Qt::FindDirectChildrenOnly))
      card->restyle();
}

// _blank tells an amount not yet typed from one the controller holds. While it is set the text is
// empty, which lets the balance show through as the placeholder, and amountCents() is 0, which
// payCash() takes to mean the whole balance.
QString PaymentPageBottom::amountText() const { return _blank ? QString() : _amount->text(); }

qint64 PaymentPageBottom::amountCents() const { return _blank ? 0 : _amount->cents(); }

void PaymentPageBottom::clearAmount() {
  // The flag goes up first, so that a changed signal sent out by clear() already finds an empty
  // amountText().
  _blank = true;
  _amount->clear();
  if (_field) _field->setText(QString());
}

void PaymentPageBottom::numberPadOnClicked(const VirtualNumberKey& key) {
  if (key.isString()) {
    const QString digits = *key.text;
    // A key may carry several digits at once, such as 00. The empty text needs its own test
    // because all_of() is true for it.
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); })) return;
    // Digits come in from the right; an amount too long for the mask is refused.
    if (_amount->setText(amountText() + digits)) _blank = false;
  } else if (key.isAction(VirtualNumberKeyAction::backspace)) {
    // The last digit goes; the field never empties this way (the balance box empties it).
    const QString text = amountText();
    if (!text.isEmpty()) _amount->setText(text.left(text.size() - 1));
  }
  // The changed handler alone is not enough: at the first digit it runs while _blank is still set
  // and would write an empty text. Here the flag is settled, so the field gets the real amount.
  if (_field) _field->setText(amountText());
}

// Offers the charge in whole dollars first, then the next multiple of 5, 10, 20, 50 and 100 at or
// above it, without duplicates and with five entries at most. A charge of 23.40 gives 24, 25, 30,
// 40 and 50, and 100 no longer fits; a charge of exactly 100.00 gives the single entry 100.
QList<qint64> PaymentPageBottom::getTenderSelections(const Order& order) {
  // The amount to charge, rounded up to whole dollars.
  const qint64 base = DoubleExtension::toCents(order.getChargeAmount());
  // Integer division cuts towards zero, so a positive amount needs the 99 to round up: 2340
  // becomes 2439 / 100 = 24, while 2400 stays 24. For a negative amount cutting already rounds up:
  // -250 gives -2.
  const qint64 c = base >= 0 ? (base + 99) / 100 : -((-base) / 100);
  QList<qint64> out{c * 100};
  for (const qint64 d : {5, 10, 20, 50, 100}) {
    const qint64 mod = ((c % d) + d) % d;
    // For 24 dollars and a step of 20 the remainder is 4, so q is 1 + 1 and the tile says 40. For
    // 40 dollars the remainder is 0 and q stays 2, so an exact multiple is not pushed one step
    // further.
    const qint64 q = mod == 0 ? c / d : c / d + 1;
    const qint64 v = d * q * 100;
    if (out.contains(v)) continue;
    if (out.size() < 5) out.append(v);
  }
  return out;
}

// Returns the total to pay in cash, in cents, not the amount taken off. Without a tips setting
// that is the full total, held at 0 or above.
qint64 PaymentPageBottom::getCashDiscount(const Order& order, const std::optional<TipsSetting>& tips) {
  if (!tips) return std::max<qint64>(DoubleExtension::toCents(order.totalAmount), 0);
  return CashPrice::discountedTotalCents(order, *tips);
}

bool PaymentPageBottom::runTender(TenderWork work, bool checkPaid) {
  // Tested before the pending fields are written, so a tap refused during a run leaves them as
  // they were. They have to be in place before trigger(), since the guarded work reads them from
  // the panel.
  if (_tender->isRunning()) return false;
  _pendingWork = std::move(work);
  _pendingCheckPaid = checkPaid;
  return _tender->trigger();
}

QCoro::Task<ActionAnswer> PaymentPageBottom::payCash(GuardedRun& run, qint64 cents) {
  QPointer<PaymentPageBottom> self(this);
  const Order::Ptr order = _bottomOnScreen();
  if (!order) co_return ActionAnswer::dropped();
  // Zero stands for nothing typed and pays the balance: with a balance of 18.50, cents 0 becomes
  // 1850 and 18.5 is sent, while a typed 20.00 arrives as 2000 and is sent as 20.0.
  const qint64 amount = cents > 0 ? cents : DoubleExtension::toCents(order->balanceAmount);
  LoadingWidget::showLoading(i18n("pleaseWait"));
  // The exception is kept back until the loading panel has been dismissed, then thrown on to the
  // guarded action, which carries the failure text. Returning normally here would count as
  // accepted and open the completion dialog for a payment that failed.
  std::exception_ptr failure;
  try {
    co_await TakingOrder::read()->payCash(double(amount) / 100.0);
  } catch (...) {
    failure = std::current_exception();
  }
  LoadingWidget::dismiss();
  if (failure) std::rethrow_exception(failure);
  Q_UNUSED(run)
  co_return ActionAnswer::accepted();
}

// The last resort of onCompletePayment() when the store returned no invoice. Missing sequence
// numbers become 0, and without a creation time both time fields keep their defaults.
SimpleOrder PaymentPageBottom::invoiceOf(const Order& order) {
  SimpleOrder invoice;
  invoice.id = order.id;
  invoice.orderGroupID = order.orderGroupID;
  invoice.orderStatus = order.orderStatus;
  invoice.orderType = order.orderType;
  invoice.sequenceNumber = order.sequenceNumber.value_or(0);
  invoice.orderGroupSequenceNumber = order.orderGroupSequenceNumber.value_or(0);
  invoice.orderNumber = order.orderNumber;
  invoice.totalAmount = order.totalAmount;
  invoice.paidAmount = order.paidAmount;
  invoice.tableName = order.tableName;
  if (order.created) {
    invoice.created = *order.created;
    invoice.createdTimeForDisplay = *order.created;
  }
  return invoice;
}

// Runs after an accepted cash payment: it collects the invoices, shows the completion dialog,
// publishes the invoices and follows the route chosen there. A failed lookup is logged and passed
// over, because an exception at this point would hide a payment that has already gone through.
QCoro::Task<> PaymentPageBottom::onCompletePayment() {
  QPointer<PaymentPageBottom> self(this);
  const Order::Ptr order = _bottomOnScreen();
  if (!order) co_return;
  // What the flow needs after the dialog, taken now: the panel may be gone by then (the next
  // invoice comes on screen with a panel of its own).
  const std::shared_ptr<SubOrders> subOrders = _subOrders;
  const QPointer<QWidget> page = _page;
  const QPointer<Navigator> nav = _page ? Navigator::of(_page) : nullptr;
  const NextPayment next = _onNextPayment;
  const QString groupId = order->orderGroupID.value_or(QString()).isEmpty() ? order->id : *order->orderGroupID;
  QList<SimpleOrder> invoices;
  try {
    invoices = co_await SplitOrderService::getSplitOrders(groupId);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held payment: the split checks were not loaded after the payment:" << e.what();
  }
  // An empty list can mean an order without a split or a failed fetch; both go on to the order's
  // own entry.
  if (invoices.isEmpty()) {
    try {
      SimpleOrder own = co_await SplitOrderService::getSimpleOrder(order->id);
      invoices.append(std::move(own));
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "hand-held payment: the order was not loaded after the payment:" << e.what();
    }
  }
  // The payment is recorded whatever the lookups answered: the dialog shows, for the order as
  // this hand-held holds it after the payment when the store gave nothing, so the staff member
  // sees it and takes the way on instead of paying again.
  if (invoices.isEmpty()) {
    // The order on screen is preferred because the payment may have replaced the object read at
    // the start; that earlier one serves if the order has been released in the meantime.
    const Order::Ptr held = _bottomOnScreen() ? _bottomOnScreen() : order;
    invoices.append(invoiceOf(*held));
  }
  if (!page) co_return;
  PaymentPagePaymentCompleteDialog::Options options;
  options.invoices = invoices;
  options.clearAmount = [self] {
    if (self) self->clearAmount();
  };
  // The callback owns copies of the invoices and of the page's function, as the panel may be
  // replaced while the dialog is open. clearAmount above holds the panel weakly instead, since
  // there is nothing to clear once it is gone.
  options.onNextPayment = [next, invoices]() -> QCoro::Task<bool> {
    if (!next) co_return false;
    co_return co_await next(invoices);
  };
  const std::optional<QString> route = co_await PaymentPagePaymentCompleteDialog::show(page, std::move(options));
  // The shared pointer taken at the start keeps the holder alive, so this write works even if the
  // page was closed behind the dialog.
  subOrders->setState(invoices);
  // No route means staying on the payment page. The navigator is tested again because it may have
  // gone during the dialog.
  if (route && nav) nav->pushAndRemoveUntil(RouteSettings::named(*route), Navigator::none());
}

void PaymentPageBottom::_build() {
  const Order::Ptr order = _bottomOnScreen();
  if (QLayout* old = layout()) {
    // The method row has to leave the old layout before that is emptied, or it would be thrown out
    // with the rest. The old layout itself must be deleted too, as a QWidget does not accept a
    // second one while it still has the first.
    if (_methods) old->removeWidget(_methods);
    LayoutUtils::emptyLater(old);
    delete old;
  }
  // The old field is on its way out. Null makes the changed handler and clearAmount() pass over it
  // until the new field exists.
  _field = nullptr;
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(pw(10), ph(8), pw(10), ph(10));
  column->setSpacing(ph(8));

  // The method row is kept across rebuilds: a card or gift-card payment runs in its button, and
  // the order changes while it is on its way (the payment recorded, the order read again).
  // Deleting the button then would take the run's success road (the receipt choice, the
  // completion) with it.
  _buildMethods();
  column->addWidget(_methods);

  // The balance (a tap empties the field) and the amount typed.
  const double balance = order ? order->balanceAmount : 0;
  auto* amountRow = new QHBoxLayout();
  amountRow->setSpacing(pw(8));
  auto* balanceBox = new QPushButton(this);
  balanceBox->setObjectName("PaymentPageBottomBalance");
  balanceBox->setFocusPolicy(Qt::NoFocus);
  balanceBox->setFixedSize(pw(110), ph(48));
  balanceBox->setText(i18n("balance") + "\n" + MathUtils::currencyFormat(balance));
  balanceBox->setFont(KitStyle::boldFont(theme, pt(12)));
  KitStyle::applyThemedFace(balanceBox, [](const AppTheme& now) -> KitStyle::FaceStyle {
    return {.background = KitStyle::ink(now, KitStyle::Ink::primary),
            .text = KitStyle::ink(now, KitStyle::Ink::onPrimary),
            .radius = pr(6)};
  });
  connect(balanceBox, &QPushButton::clicked, this, [this] { clearAmount(); });
  amountRow->addWidget(balanceBox);
  _field = new QLineEdit(this);
  _field->setObjectName("PaymentPageBottomAmountField");
  _field->setReadOnly(true);
  _field->setFocusPolicy(Qt::NoFocus);
  _field->setAttribute(Qt::WA_InputMethodEnabled, false);
  _field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  _field->setFont(KitStyle::boldFont(theme, pt(18)));
  _field->setFixedHeight(ph(48));
  _field->setPlaceholderText(MathUtils::currencyFormat(balance));
  // Puts back what was typed before the rebuild; the new field starts out empty.
  _field->setText(amountText());
  KitStyle::readOnlyField(_field, {.radius = pr(6), .text = KitStyle::Ink::primaryDark});
  _field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  amountRow->addWidget(_field, 1);
  column->addLayout(amountRow);

  auto* lower = new QHBoxLayout();
  lower->setSpacing(pw(8));
  // The 128 points taken off the pad's width are the two side margins of 10, the gap of 8 and the
  // 100 of the tile column beside it. Changing one of these means changing the 128; the height of
  // 200 matches the tile column in the same way.
  lower->addWidget(new HandposNumberPad({.key = "PaymentPageBottomNumberPad",
                                         .onKey = [this](const VirtualNumberKey& key) { numberPadOnClicked(key); },
                                         .height = ph(200),
                                         .width = pw(kPhoneWidth - 128),
                                         .gap = pw(4),
                                         .look = {.textSize = pt(18), .iconSize = pt(18)}},
                                        this));
  auto* area = new QScrollArea(this);
  area->setObjectName("PaymentPageBottomTenderSelection");
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area->setFixedSize(pw(100), ph(200));
  auto* list = new QWidget(area);
  auto* tiles = new QVBoxLayout(list);
  tiles->setContentsMargins(0, 0, 0, 0);
  tiles->setSpacing(ph(4));
  _buildTenders(tiles, list);
  area->setWidget(list);
  KitStyle::clearScroll(area);
  lower->addWidget(area);
  column->addLayout(lower);

  // The cash discount is worked out again 10 ms after the order on screen changes.
  if (order != _refreshedFor) {
    // Noted before the timer starts, because _refreshTenders() may call _build() again. The second
    // build finds the same order and starts no further timer, which ends the circle.
    _refreshedFor = order;
    _refresh = Clock::instance().singleShot(10, this, [this] { _refreshTenders(); });
  }
}

void PaymentPageBottom::_buildMethods() {
  if (!_methods) {
    _methods = new QWidget(this);
    _methods->setObjectName("PaymentPageBottomMethods");
    auto* row = new QHBoxLayout(_methods);
    row->setContentsMargins(0, 0, 0, 0);
    QPointer<PaymentPageBottom> self(this);
    _cash = new PaymentPageBottomPaymentMethodButton(
        "PaymentPageBottomCashButton", i18n("handPos.payment.cash"),
        [self] {
          if (!self) return;
          self->runTender(
              [self](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
                if (!self) co_return ActionAnswer::dropped();
                const bool allowed = co_await StaffService::read()->isAllowDoPayment(1, self);
                if (!allowed || !self) co_return ActionAnswer::dropped();
                // The amount is read after the permission question, so it is what the field holds
                // at that moment, or 0 for the whole balance if nothing is typed.
                co_return co_await self->payCash(run, self->amountCents());
              },
              true);
        },
        _methods);
    addTenderButton(_cash);
    row->addWidget(_cash);
    // These buttons must be direct children of _methods, because the lookups below and in
    // _followRuns() search one level deep.
    for (QWidget* button : _cardButtons(_methods)) {
      if (auto* b = qobject_cast<QAbstractButton*>(button)) addTenderButton(b);
      row->addWidget(button);
    }
    // The card's sale without a tip page and the gift card's payment run in their buttons: while
    // one is on its way no other tender of the panel takes a tap either.
    for (auto* card : _methods->findChildren<PaymentPageBottomCreditCardButton*>(QString(), Qt::FindDirectChildrenOnly))
      _methodRuns.append(card->chargeAction());
    for (auto* gift : _methods->findChildren<PaymentPageBottomGiftCardButton*>(QString(), Qt::FindDirectChildrenOnly))
      _methodRuns.append(gift->payAction());
    // Connected once, together with the row. Connecting at every rebuild would make _followRuns()
    // run several times for one change.
    for (const QPointer<GuardedAction>& run : std::as_const(_methodRuns))
      connect(run, &GuardedAction::runningChanged, this, [this] { _followRuns(); });
    row->addStretch();
  }
  // Texts and lengths again (a language or scale change builds the panel again).
  static_cast<QHBoxLayout*>(_methods->layout())->setSpacing(pw(10));
  _cash->restyle(i18n("handPos.payment.cash"));
  for (auto* card : _methods->findChildren<PaymentPageBottomCreditCardButton*>(QString(), Qt::FindDirectChildrenOnly))
    card->restyle();
  for (auto* gift : _methods->findChildren<PaymentPageBottomGiftCardButton*>(QString(), Qt::FindDirectChildrenOnly))
    gift->restyle();
}

void PaymentPageBottom::_refreshTenders() {
  const Order::Ptr order = _bottomOnScreen();
  if (!order) return;
  // Stays 0 if the calculation throws, which takes the cash discount tile off the panel.
  double amount = 0;
  try {
    const std::shared_ptr<SurchargeDiscountNotifier> notifier = SurchargeDiscountNotifier::read();
    // The result is not returned but left in the notifier's state, so the call has to come before
    // the read.
    notifier->discountOrCharge(*order);
    amount = notifier->state().cashDiscountAmount;
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "hand-held payment: no cash discount worked out:" << e.what();
  }
  // An unchanged discount needs no rebuild; the layout on screen already shows it.
  if (amount == _cashDiscount) return;
  _cashDiscount = amount;
  _build();
}

void PaymentPageBottom::_buildTenders(QVBoxLayout* column, QWidget* parent) {
  const Order::Ptr order = _bottomOnScreen();
  QPointer<PaymentPageBottom> self(this);
  // The cash price is offered only while the order has no payment at all; after a first part
  // payment the tile gives way to the placeholder.
  const bool unpaid = order && order->paymentList.isEmpty();
  if (order && _cashDiscount > 0 && unpaid) {
    const std::shared_ptr<const Data> data = DataService::storeData();
    const qint64 price = getCashDiscount(*order, data ? data->tipsSetting : std::nullopt);
    QPushButton* tile =
        _bottomTile("PaymentPageBottomCashDiscount", QStringLiteral("Cash Discount\n") + MathUtils::currencyFormat(price / 100.0),
              parent);
    connect(tile, &QPushButton::clicked, this, [self] {
      if (!self) return;
      self->runTender(
          [self](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
            if (!self) co_return ActionAnswer::dropped();
            const bool allowed = co_await StaffService::read()->isAllowDoPayment(1, self);
            if (!allowed || !self) co_return ActionAnswer::dropped();
            // Order and setting are read again, since either may have changed between building the
            // tile and getting the permission. What is charged is the price as of now, not the one
            // printed on the tile.
            const Order::Ptr now = _bottomOnScreen();
            if (!now) co_return ActionAnswer::dropped();
            const std::shared_ptr<const Data> store = DataService::storeData();
            const qint64 cents = getCashDiscount(*now, store ? store->tipsSetting : std::nullopt);
            // The cash price shows in the field, then it is paid.
            self->_amount->setCents(cents);
            self->_blank = false;
            // Written by hand because setCents() may have sent its change while _blank was still
            // set, which leaves the field empty.
            if (self->_field) self->_field->setText(self->amountText());
            co_return co_await self->payCash(run, cents);
          },
          false);
    });
    addTenderButton(tile);
    column->addWidget(tile);
  } else {
    // Holds the first place of the column when there is no cash price. It has no click handler and
    // is not listed as a tender button, so running payments do not change its look.
    QPushButton* none = _bottomTile("PaymentPageBottomTenderNone", QStringLiteral("..."), parent);
    column->addWidget(none);
  }
  const QList<qint64> selections = order ? getTenderSelections(*order) : QList<qint64>{};
  for (int i = 0; i < selections.size(); ++i) {
    const qint64 cents = selections[i];
    // The selections are whole dollars, so the division loses nothing: 2500 becomes $25.
    QPushButton* tile = _bottomTile(QString("PaymentPageBottomTender%1").arg(i), "$" + QString::number(cents / 100), parent);
    // The cents are captured by value, so the tile pays the amount printed on it even if the order
    // changes before the work runs.
    connect(tile, &QPushButton::clicked, this, [self, cents] {
      if (!self) return;
      self->runTender(
          [self, cents](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
            if (!self) co_return ActionAnswer::dropped();
            const bool allowed = co_await StaffService::read()->isAllowDoPayment(1, self);
            if (!allowed || !self) co_return ActionAnswer::dropped();
            co_return co_await self->payCash(run, cents);
          },
          false);
    });
    addTenderButton(tile);
    column->addWidget(tile);
  }
  column->addStretch();
}

}  // namespace handpos
