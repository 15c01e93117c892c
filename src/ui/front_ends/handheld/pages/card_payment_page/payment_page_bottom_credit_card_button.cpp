#include "ui/front_ends/handheld/pages/card_payment_page/payment_page_bottom_credit_card_button.h"

#include <QFontMetrics>

#include <algorithm>

#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/card_sale.h"
#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment.h"
#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment_page.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page_bottom.h"
#include "ui/front_ends/handheld/widgets/handpos_units.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace handpos {

namespace {

QString _cardTitle() {
  const QString text = i18n(QStringLiteral("handPos.payment.creditCard"));
  return text.isEmpty() || text == QLatin1String("handPos.payment.creditCard") ? QStringLiteral("Credit Card") : text;
}

// Whether an earlier payment of the order carries a tip (then no tip page is shown).
bool _aPaymentCarriesATip(const Order& order) {
  return std::any_of(order.paymentList.begin(), order.paymentList.end(),
                     [](const PaymentDetail& p) { return CardSale::centsOf(p.tipsAmount) > 0; });
}

}  // namespace

PaymentPageBottomCreditCardButton::PaymentPageBottomCreditCardButton(std::function<qint64()> typedCents,
                                                                     std::function<void()> onComplete, QWidget* parent)
    : QPushButton(_cardTitle(), parent), _typedCents(std::move(typedCents)), _onComplete(std::move(onComplete)) {
  setObjectName("PaymentPageBottomCreditCardButton");
  setFocusPolicy(Qt::NoFocus);
  // The look of the row it sits in, beside Cash.
  PaymentPageBottomPaymentMethodButton::applyLook(this);
  auto approved = std::make_shared<CreditCardPayment::Approved>();
  QPointer<PaymentPageBottomCreditCardButton> self(this);
  // The sale without a tip page: the button's own guarded run (the loading mask takes every tap).
  _charge = new GuardedAction(this, {.name = "CreditCardChargeNoTip",
                                     .work = [self, approved](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                       if (!self) co_return ActionAnswer::dropped();
                                       co_return co_await CreditCardPayment::charge(self->_typedCents ? self->_typedCents() : 0,
                                                                                    std::nullopt, approved);
                                     },
                                     .onAccepted = [self, approved]() -> QCoro::Task<> {
                                       co_await CreditCardPayment::afterApproval(self.data(), approved);
                                       if (self && self->_onComplete) self->_onComplete();
                                     },
                                     .loadingText = i18n("pleaseWait")});
  connect(this, &QPushButton::clicked, this, [this] { spawn(onClick(), this); });
  restyle();
}

void PaymentPageBottomCreditCardButton::restyle() {
  PaymentPageBottomPaymentMethodButton::applyLengths(this);
  // No card terminal can take a sale here (none set, or a network one without its address):
  // the button says so and takes no tap, instead of failing after the tip page.
  const bool none = PaymentTerminalService::cardRoad() == PaymentTerminalService::CardRoad::none;
  const QString note = i18n(QStringLiteral("handPos.payment.noCardTerminal"));
  setText(none ? _cardTitle() + u'\n' + note : _cardTitle());
  if (!none) return;
  setEnabled(false);
  // The note under the title fits the button's width: the font is made smaller until it does.
  QFont small = font();
  const int room = width() - 2 * pw(6);
  while (small.pixelSize() > 8 && QFontMetrics(small).horizontalAdvance(note) > room) small.setPixelSize(small.pixelSize() - 1);
  setFont(small);
}

QCoro::Task<> PaymentPageBottomCreditCardButton::onClick() {
  if (_clicking || _charge->isRunning()) co_return;
  QPointer<PaymentPageBottomCreditCardButton> self(this);
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order) co_return;
  if (order->orderStatus == QLatin1String("paid") || CardSale::centsOf(order->balanceAmount) <= 0) {
    LoadingWidget::showMessage(kPaid);
    co_return;
  }
  _clicking = true;
  // Read again first, as every tender of the panel: another terminal may have just paid it.
  // A read that fails leaves it to the sale, which reads the order again before the terminal.
  const bool paidElsewhere = co_await PaymentPageBottom::paidElsewhere(order->id);
  if (!self) co_return;
  if (paidElsewhere) {
    _clicking = false;
    LoadingWidget::showMessage(PaymentPageBottom::kPaidElsewhere);
    co_return;
  }
  bool allowed = false;
  try {
    allowed = co_await StaffService::read()->isAllowDoPayment(kCardPaymentType, this);
  } catch (const std::exception&) {
  }
  if (!self) co_return;
  _clicking = false;
  if (!allowed) co_return;
  const Order::Ptr shown = TakingOrder::read()->state();
  if (!shown) co_return;
  // A sale of this order the terminal did not confirm is settled by a manager first; until then
  // no new card sale starts.
  _clicking = true;
  const bool free = co_await UnconfirmedSaleDialog::settleFirst(this, shown->id);
  if (!self) co_return;
  _clicking = false;
  if (!free) co_return;
  const Order::Ptr now = TakingOrder::read()->state();
  if (!now) co_return;
  if (_aPaymentCarriesATip(*now)) {
    _charge->trigger();
    co_return;
  }
  const std::shared_ptr<const Data> data = DataService::storeData();
  const qint64 typed = _typedCents ? _typedCents() : 0;
  // The total the tip page shows: what the card pays before its tip, surcharge included.
  const CardCharge charge = CardSale::chargeOf(*now, typed > 0 ? std::optional<qint64>(typed) : std::nullopt,
                                               qint64(0), data ? data->tipsSetting : std::nullopt);
  CreditCardPaymentArgs args{.typedCents = typed,
                             .totalCents = charge.saleCents(),
                             .initialTipCents = CardSale::centsOf(now->tipsAmount),
                             .onComplete = _onComplete};
  if (Navigator* nav = Navigator::of(this))
    nav->pushRoute(RouteSettings::of(CreditCardPaymentPage::kRoute, CreditCardPaymentPage::kRoute, std::move(args)));
}

}  // namespace handpos
