#include "ui/front_ends/kiosk/pages/credit_card_page/kiosk_credit_card_page.h"
#include "ui/runtime/status_alert.h"
#include "providers/order_provider/order_session.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "platform/asset_paths.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/order_session.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "services/http/log/log_service.h"
#include "services/magtek_service/magtek_service.h"
#include "services/print_service/print_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/card_sale.h"
#include "services/store/payment/payment_service.h"
#include "services/store/payment/tender_gate.h"
#include "ui/front_ends/kiosk/kiosk_exclusive_dialog.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/pages/payment_page/kiosk_cashier_dialog.h"
#include "ui/front_ends/kiosk/pages/signature_page/kiosk_signature_input_name_dialog.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "ui/shared_widgets/spinner_ring.h"
#include "ui/shared_pages/start_language.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/async/signal_wait.h"

namespace kiosk {
namespace {

Button::Options cardButton(const QString& key, const QString& text, bool dark) {
  Button::Options b;
  b.key = key;
  b.text = text;
  b.fontSize = spi(32);
  b.width = wi(284);
  b.height = hi(80);
  b.radius = ri(12);
  b.elevation = 2;
  b.backgroundInk = dark ? KitStyle::Ink::primaryDark : KitStyle::Ink::cardFill;
  b.borderInk = dark ? KitStyle::Ink::primaryDark : KitStyle::Ink::text;
  b.textInk = dark ? KitStyle::Ink::onPrimary : KitStyle::Ink::text;
  return b;
}

// Leaves the order by `road`, the lease kept alive by the task itself.
QCoro::Task<> leaveOrder(OrderLease lease, Road road) { co_await lease.leave(road); }

void cardBackToStart(QWidget* page) {
  if (Navigator* nav = Navigator::of(page)) nav->replaceAll({RouteSettings::named(QStringLiteral("KioskMainRoute"))});
}

}  // namespace

QWidget* kioskCreditCardPageWarningDialog(const QString& message, const std::optional<QString>& title) {
  DialogCard::Options o;
  o.key = QStringLiteral("KioskCreditCardPageWarningDialog");
  o.titleLook = DialogCard::TitleLook::none;
  o.radius = ri(20);
  o.width = wi(716);
  o.padding = QMargins(wi(28), hi(30), wi(28), hi(30));
  o.spacing = hi(20);
  auto* card = new DialogCard(o);
  card->setMinimumHeight(hi(550));
  const AppTheme theme = ThemeScope::current();
  if (title)
    card->body()->addWidget(kioskCentredLabel(QStringLiteral("KioskCreditCardPageWarningDialogTitle"), *title,
                                              KitStyle::boldFont(theme, spi(40)), KitStyle::Ink::text, card));
  const QString picture = AssetPaths::path(QStringLiteral("assets/images/warning.png"));
  if (QFile::exists(picture)) {
    auto* image = new QLabel(card);
    image->setPixmap(QPixmap(picture).scaled(wi(120), wi(120), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    image->setAlignment(Qt::AlignCenter);
    card->body()->addWidget(image, 0, Qt::AlignHCenter);
  }
  QLabel* text = kioskCentredLabel(QStringLiteral("KioskCreditCardPageWarningDialogMessage"), message,
                                   KitStyle::font(theme, spi(30)), KitStyle::Ink::text, card);
  text->setFixedWidth(wi(660));
  card->body()->addWidget(text, 0, Qt::AlignHCenter);
  Button::Options ok = cardButton(QStringLiteral("KioskCreditCardPageWarningDialogOk"), i18n(QStringLiteral("ok")), false);
  ok.width = wi(250);
  ok.borderInk = KitStyle::Ink::outline;
  ok.onPressed = [card] { closeKioskDialog(card, true); };
  card->body()->addWidget(new Button(ok, card), 0, Qt::AlignHCenter);
  return card;
}

KioskCreditCardPage::KioskCreditCardPage(std::optional<double> tip, QWidget* parent) : PageBase(parent), _tip(tip) {
  setObjectName("KioskCreditCardPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  GuardedAction::Options charge;
  charge.name = QStringLiteral("KioskCreditCardPageCharge");
  charge.mask = false;  // the page shows its own progress
  charge.work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    _isCancelRequested = false;
    _isProcessing = true;
    ++_attempt;
    build();
    const Order::Ptr order = OrderService::read()->state();
    CardSale::Ask ask;
    ask.orderId = order ? order->id : QString();
    ask.device = CardSale::Ask::Device::selfOrder;
    if (_tip) ask.tipCents = CardSale::centsOf(*_tip);
    // The signature page records an approval with its signature.
    ask.recordNow = !LocalStorage::requestSignature();
    const CardSale::Result result = co_await PaymentService::read()->charge(ask);
    if (run.pageGone()) co_return ActionAnswer::dropped();
    _cancelTimer.cancel();
    if (result.approved()) {
      // The progress stays until the approval's completion has answered.
      _approvedOnce = true;
      co_return ActionAnswer::accepted();
    }
    _isProcessing = false;
    build();
    // The page tells the guest itself.
    if (result.outcome == CardSale::Outcome::unconfirmed || result.reasonKey == TenderGate::kMoneyInFlightKey) {
      _unconfirmed();
    } else {
      _failed(i18n(result.reasonKey), result.outcome == CardSale::Outcome::declined &&
                                          result.decline == PaymentResult::DeclineKind::insufficientFunds);
    }
    co_return ActionAnswer::dropped();
  };
  charge.onAccepted = [this]() -> QCoro::Task<> {
    QPointer<KioskCreditCardPage> self(this);
    co_await _approved();
    if (!self) co_return;
    _completing = false;
    emit completionEnded();
  };
  _charge = new GuardedAction(this, charge);
  shows({LanguageCode::providerName});
  Clock::instance().singleShot(0, this, [this] { _swipeCreditCard(); });
}

bool KioskCreditCardPage::paymentRecorded(bool completed) {
  if (completed) return true;
  std::shared_ptr<PaymentService> payments = PaymentService::read();
  const Order::Ptr recorded = payments->lastRecordedOrder();
  const Order::Ptr current = OrderService::read()->state();
  if (!recorded || !current || recorded->id != current->id) return false;
  if (recorded->orderStatus != QLatin1String("paid") && recorded->orderStatus != QLatin1String("closed")) return false;
  for (const Json& entry : payments->journal().pending()) {
    const auto it = entry.find("invoiceId");
    if (it != entry.end() && it->is_string() && QString::fromStdString(it->get<std::string>()) == current->id) return false;
  }
  return true;
}

void KioskCreditCardPage::build() {
  clearPage(this);
  const AppTheme theme = ThemeScope::current();
  const Order::Ptr order = OrderService::read()->state();
  const double total = kioskCardTotal(order, _tip);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TopAd(this));
  column->addStretch(1);
  column->addWidget(new TopTotalView(total, this), 0, Qt::AlignHCenter);
  column->addSpacing(hi(40));
  column->addWidget(kioskCentredLabel(QStringLiteral("KioskCreditCardPageTitle"), i18n(QStringLiteral("kiosk.creditCard.processingTitle")),
                                      KitStyle::boldFont(theme, spi(42)), KitStyle::Ink::text, this));
  column->addSpacing(hi(30));
  auto* picture = new QLabel(this);
  picture->setObjectName("KioskCreditCardPagePicture");
  picture->setFixedSize(wi(570), wi(570));
  picture->setAlignment(Qt::AlignCenter);
  const QString path = AssetPaths::path(kPicture);
  if (QFile::exists(path)) picture->setPixmap(QPixmap(path).scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  column->addWidget(picture, 0, Qt::AlignHCenter);
  column->addSpacing(hi(30));
  if (!_isProcessing) {
    auto* row = new QHBoxLayout;
    row->setSpacing(wi(40));
    row->addStretch(1);
    if (!_approvedOnce && !_heldForStaff) {
      Button::Options back = cardButton(QStringLiteral("KioskCreditCardPageBack"), i18n(QStringLiteral("back")), false);
      back.onPressed = [this] { _backClick(); };
      row->addWidget(new Button(back, this));
      Button::Options again =
          cardButton(QStringLiteral("KioskCreditCardPageTryAgain"), i18n(QStringLiteral("kiosk.creditCard.tryAgain")), true);
      again.onPressed = [this] { _tryAgainClick(); };
      row->addWidget(new Button(again, this));
    }
    row->addStretch(1);
    column->addLayout(row);
  } else {
    auto* ring = new SpinnerRing(this, [] { return wi(120); }, [] { return KitStyle::ink(KitStyle::Ink::primary); },
                                 [] { return wi(10); });
    ring->setObjectName("KioskCreditCardPageProgress");
    ring->setFixedSize(wi(140), wi(140));
    column->addWidget(ring, 0, Qt::AlignHCenter);
    const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
    if (setting && setting->paymentSetting.terminalType == QLatin1String("magtek")) {
      column->addSpacing(hi(20));
      if (_approvedOnce) {
        // The card was approved: nothing is left to cancel.
      } else if (_isCancelRequested) {
        auto* small = new SpinnerRing(this, [] { return wi(40); }, [] { return KitStyle::ink(KitStyle::Ink::primary); },
                                      [] { return wi(4); });
        small->setObjectName("KioskCreditCardPageCancelling");
        small->setFixedSize(wi(284), hi(80));
        column->addWidget(small, 0, Qt::AlignHCenter);
      } else {
        Button::Options cancel = cardButton(QStringLiteral("KioskCreditCardPageCancel"), i18n(QStringLiteral("cancel")), false);
        cancel.onPressed = [this] { _onCancelPayment(); };
        column->addWidget(new Button(cancel, this), 0, Qt::AlignHCenter);
      }
    }
  }
  column->addSpacing(hi(30));
  column->addWidget(new PoweredByBrelmPOS(this), 0, Qt::AlignHCenter);
  column->addStretch(1);
  column->addWidget(new BottomAd(this));
}

void KioskCreditCardPage::_swipeCreditCard() {
  // A card approved on this page, or one that may have been charged, is never charged again
  // from it.
  if (_approvedOnce || _heldForStaff) return;
  _charge->trigger();
}

QCoro::Task<> KioskCreditCardPage::_approved() {
  QPointer<KioskCreditCardPage> self(this);
  _completing = true;
  build();
  if (_isCancelRequested) {
    co_await showPortraitKioskExclusiveDialog(dialogNavigatorKey(), [] { return kioskCreditCardPageWarningDialog(kCancelRefused, std::nullopt); });
    if (!self) co_return;
  }
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return;
  if (LocalStorage::requestSignature()) {
    KioskSignatureRouteArgs args;
    args.tipAmount = _tip.value_or(0);
    nav->pushRoute(RouteSettings::of(QStringLiteral("KioskSignatureRoute"), QString(), args));
    co_return;
  }
  if (kioskNeedsGuestName()) {
    // Idle while the name is asked: the kiosk's reset closes the dialog and the approval is
    // recorded without a name (idleStep).
    _askingName = true;
    (void)co_await askKioskGuestName(this, &_nameDialog);
    if (!self) co_return;
    _askingName = false;
  }
  // The transaction keeps the signature the terminal returned.
  const OrderSession::PaidCardSale sale = co_await OrderSession::read()->completeCardSale(QString());
  if (!self) co_return;
  _isProcessing = false;
  build();
  const bool completed = paymentRecorded(sale.paid);
  // The kiosk's reset waits for the completion and then goes to the start itself.
  if (_resetWaiting) co_return;
  // Paid, but the kitchen did not take the order: the guest is told to tell a server, before
  // the receipt.
  if (sale.kitchenRefused()) {
    co_await showPortraitKioskExclusiveDialog(dialogNavigatorKey(), [] {
      return kioskCreditCardPageWarningDialog(i18n(OrderSession::paidKitchenRefused), std::nullopt);
    });
    if (!self) co_return;
  }
  if (completed) {
    if (Navigator* n = Navigator::of(this)) n->pushRoute(RouteSettings::named(QStringLiteral("/receipt")));
    co_return;
  }
  // Charged but not recorded: the journal keeps the approval and sends it again; the guest
  // settles it at the counter and is never asked to pay again.
  LogService::info(QStringLiteral("kiosk card approved but not recorded, the guest is sent to the cashier"));
  const QString number = co_await kioskNumberForCounter();
  if (!self) co_return;
  // The guest takes a slip that tells the staff the card was charged.
  co_await kioskPrintCounterSlip(number);
  if (!self) co_return;
  const Order::Ptr order = OrderService::read()->state();
  _sentToCounter = true;
  // The order is let go when the guest is sent to the counter: the cashier opens it, and the
  // journal locks it again to record the approval.
  OrderLease lease = OrderSession::read()->adopt(order);
  // Shown after the guarded run has ended, so that leaving the page never happens inside it.
  spawn(showPortraitKioskExclusiveDialog(dialogNavigatorKey(),
                                         [number] {
                                           return kioskCashierDialog({.key = QStringLiteral("KioskCreditCardPageNotRecorded"),
                                                                      .number = number,
                                                                      .messageKey = QStringLiteral("kiosk.creditCard.seeCashier"),
                                                                      .titleKey = CardSale::kNotRecordedKey});
                                         }),
        this, [self, lease](QVariant closed) {
          spawn(leaveOrder(lease, Road::failed), nullptr);
          if (self && closed.toBool()) cardBackToStart(self);
        });
}

void KioskCreditCardPage::_failed(const QString& message, bool noMoney) {
  if (_attemptCount < kAttemptsBeforeCash) {
    ++_attemptCount;
    QPointer<KioskCreditCardPage> self(this);
    spawn(showPortraitKioskExclusiveDialog(dialogNavigatorKey(),
                                           [message] {
                                             return kioskCreditCardPageWarningDialog(
                                                 message, i18n(QStringLiteral("kiosk.creditCard.paymentFailed")));
                                           }),
          this, [self, noMoney](QVariant) {
            if (!self || !noMoney) return;
            LogService::info(QStringLiteral("no enough money on credit card"));
            backToStartLanguage();
            spawn(OrderService::read()->deleteOrder(kNotEnoughMoneyReason), nullptr);
            cardBackToStart(self);
          });
    return;
  }
  ++_attemptCount;
  spawn(_switchToCashPayment(), this);
}

void KioskCreditCardPage::_unconfirmed() {
  // The card may have been charged: no try-again, no cash at the counter; staff look at the
  // terminal with the order number. The order keeps its lock and its entry in the journal.
  _heldForStaff = true;
  _sentToCounter = true;
  build();
  LogService::info(QStringLiteral("kiosk card sale not confirmed, the guest is sent to staff"));
  const Order::Ptr order = OrderService::read()->state();
  const QString number = order ? order->orderNumber : QString();
  QPointer<KioskCreditCardPage> self(this);
  spawn(showPortraitKioskExclusiveDialog(dialogNavigatorKey(),
                                         [number] {
                                           return kioskCashierDialog({.key = QStringLiteral("KioskCreditCardPageUnconfirmed"),
                                                                      .number = number,
                                                                      .messageKey = CardSale::kUnconfirmedKey,
                                                                      .titleKey = CardSale::kUnconfirmedTitleKey});
                                         }),
        this, [self](QVariant closed) {
          if (self && closed.toBool()) cardBackToStart(self);
        });
}

QCoro::Task<> KioskCreditCardPage::_switchToCashPayment() {
  QPointer<KioskCreditCardPage> self(this);
  std::shared_ptr<OrderService> orders = OrderService::read();
  const Order::Ptr current = orders->state();
  if (!current) co_return;
  // The guest pays at the counter: the order is held for the cashier and let go by this kiosk
  // (read again without a lock, for its number and its unpaid receipt).
  OrderLease lease = OrderSession::read()->adopt(current);
  Order::Ptr reloaded;
  try {
    co_await orders->holdOrder();
    if (!self) co_return;
    reloaded = co_await orders->getOrderById(current->id, false);
  } catch (const std::exception& e) {
    // The page stays with "back" and try-again, and keeps the order.
    LogService::info(QStringLiteral("kiosk cash fall-back failed: ") + QString::fromUtf8(e.what()));
    lease.handOver();
    co_return;
  }
  if (!self) co_return;
  co_await lease.leave(Road::cashFallBack);
  if (!self) co_return;
  _sentToCounter = true;
  LogService::info(kCashFallbackLog);
  const QString number = reloaded ? reloaded->orderNumber : current->orderNumber;
  const std::shared_ptr<const Data> data = DataService::storeData();
  const bool print = data && data->selfOrderSetting && data->selfOrderSetting->printUnpaidReceiptOnFail;
  // The dialog's maker and the task are named, not temporaries of the co_await: the compiler
  // destroys such temporaries twice.
  std::function<QWidget*()> cashierDialog = [number, print] {
    KioskCashierDialogOptions o{.key = QStringLiteral("KioskCreditCardPageCashFallback"),
                                .number = number,
                                .messageKey = QStringLiteral("kiosk.creditCard.proceedToCashier")};
    if (print) {
      // One print at a time: the dialog's guarded print holds the button back until it ended.
      o.print = []() -> QCoro::Task<> {
        const Order::Ptr order = OrderService::read()->state();
        if (!order) co_return;
        const Order copy = *order;
        (void)co_await PrintService::printOrder(copy);
      };
    }
    return kioskCashierDialog(o);
  };
  QCoro::Task<QVariant> showing = showPortraitKioskExclusiveDialog(dialogNavigatorKey(), std::move(cashierDialog));
  const QVariant closed = co_await std::move(showing);
  if (!self) co_return;
  if (closed.toBool()) cardBackToStart(this);
}

void KioskCreditCardPage::_tryAgainClick() {
  if (_charge->isRunning()) return;
  ++_attemptCount;
  _swipeCreditCard();
}

void KioskCreditCardPage::_backClick() {
  if (_charge->isRunning()) return;
  if (Navigator* nav = Navigator::of(this)) nav->pop();
}

void KioskCreditCardPage::_onCancelPayment() {
  if (_isCancelRequested) return;
  _isCancelRequested = true;
  build();
  // The cancel belongs to this attempt: it is dropped when the attempt ends first, so that it
  // never reaches the next one.
  const int attempt = _attempt;
  QPointer<KioskCreditCardPage> self(this);
  _cancelTimer = Clock::instance().singleShot(kCancelDelayMs, this, [self, attempt] {
    if (!self || self->_attempt != attempt || !self->_charge->isRunning() || self->_approvedOnce) return;
    spawn(MagtekService::cancelTransaction(), nullptr);
  });
}

KioskCreditCardPage::IdleStep KioskCreditCardPage::idleStep() const {
  if (_askingName) return IdleStep::recordWithoutName;
  if (_charge->isRunning() || _completing) return IdleStep::wait;
  if (_approvedOnce || _sentToCounter) return IdleStep::letGo;
  return IdleStep::voidUnlessPaid;
}

QCoro::Task<> KioskCreditCardPage::finishForReset() {
  QPointer<KioskCreditCardPage> self(this);
  _resetWaiting = true;
  // The name dialog goes without a name: the approval is recorded all the same.
  if (_nameDialog) {
    Navigator* nav = Navigator::of(_nameDialog);
    Route* route = Navigator::routeOf(_nameDialog);
    if (nav && route) nav->removeRoute(route);
  }
  if (!_completing) co_return;
  co_await waitForSignal(this, &KioskCreditCardPage::completionEnded, -1);
}

}  // namespace kiosk
