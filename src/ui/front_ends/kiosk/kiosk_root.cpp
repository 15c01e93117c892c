#include "ui/front_ends/kiosk/kiosk_root.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/language/language_code.h"
#include "providers/order_provider/order_session.h"
#include "services/http/log/log_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/payment_service.h"
#include "services/theme_service/theme_utils.h"
#include "ui/front_ends/kiosk/kiosk_exclusive_dialog.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/pages/combo_item_options_page/kiosk_combo_item_options_page.h"
#include "ui/front_ends/kiosk/pages/credit_card_page/kiosk_credit_card_page.h"
#include "ui/front_ends/kiosk/pages/home_page/kiosk_home_page.h"
#include "ui/front_ends/kiosk/pages/main_page/kiosk_main_page.h"
#include "ui/front_ends/kiosk/pages/membership_page/kiosk_membership_page.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"
#include "ui/front_ends/kiosk/pages/order_complete_page/kiosk_order_complete_page.h"
#include "ui/front_ends/kiosk/pages/payment_page/kiosk_payment_page.h"
#include "ui/front_ends/kiosk/pages/modifications_page/kiosk_modifications_page.h"
#include "ui/front_ends/kiosk/pages/qr_code_payment_page/kiosk_qr_code_payment_page.h"
#include "ui/front_ends/kiosk/pages/receipt_options_page/kiosk_receipt_options_page.h"
#include "ui/front_ends/kiosk/pages/receipt_page/kiosk_receipt_page.h"
#include "ui/front_ends/kiosk/pages/signature_page/kiosk_signature_page.h"
#include "ui/front_ends/kiosk/pages/stay_togo_page/kiosk_stay_togo_page.h"
#include "ui/front_ends/kiosk/pages/table_number_page/kiosk_table_number_page.h"
#include "ui/front_ends/kiosk/pages/view_order_page/kiosk_view_order_page.h"
#include "ui/front_ends/kiosk/pages/tip_input_page/kiosk_tip_input_page.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_pages/login_page/login_page.h"
#include "ui/shared_pages/start_up_page/start_up_page.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_pages/start_language.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace kiosk {
namespace {

RouteSpec _route(const char* name, const char* path, std::function<QWidget*(const RouteSettings&)> make,
                 RouteSpec::Arguments arguments = RouteSpec::Arguments::none) {
  return RouteSpec::page(QString::fromLatin1(name), QString::fromLatin1(path), std::move(make)).withArguments(arguments);
}

// The "are you there" prompt: a white panel with the question and one "yes", which closes it
// with true.
QWidget* _idlePrompt() {
  DialogCard::Options o;
  o.key = QStringLiteral("KioskIdlePrompt");
  o.titleLook = DialogCard::TitleLook::none;
  o.radius = ri(20);
  o.width = wi(700);
  o.padding = QMargins(wi(50), hi(60), wi(50), hi(50));
  o.spacing = hi(50);
  auto* card = new DialogCard(o);
  auto* question = new QLabel(i18n(QStringLiteral("kiosk.youThere")), card);
  question->setObjectName("KioskIdlePromptQuestion");
  question->setAlignment(Qt::AlignCenter);
  question->setWordWrap(true);
  question->setFont(KitStyle::boldFont(card, spi(48)));
  KitStyle::inkText(question, KitStyle::Ink::text);
  card->body()->addWidget(question);
  PrimaryColorButton::Options yes;
  yes.key = QStringLiteral("KioskIdlePromptYes");
  yes.text = i18n(QStringLiteral("yes"));
  yes.fontSize = spi(40);
  yes.width = wi(400);
  yes.height = hi(100);
  yes.onPressed = [card] {
    if (Navigator* nav = Navigator::of(card)) {
      if (Route* route = Navigator::routeOf(card)) {
        if (nav->top() == route) nav->pop(true);
        else nav->removeRoute(route, true);
      }
    }
  };
  card->body()->addWidget(new PrimaryColorButton(yes, card), 0, Qt::AlignHCenter);
  return card;
}

}  // namespace

RouteTable PortraitKiosk::routeTable() {
  using A = RouteSpec::Arguments;
  RouteTable table;
  table.add(_route("KioskMainRoute", "/", [](const RouteSettings&) -> QWidget* { return new KioskMainPage; }));
  table.add(_route("KioskHomeRoute", "/home", [](const RouteSettings&) -> QWidget* { return new KioskHomePage; }));
  table.add(_route("LoginRoute", "/login", [](const RouteSettings&) -> QWidget* { return new LoginPage; }));
  table.add(_route("StartUpRoute", "/start-up", [](const RouteSettings&) -> QWidget* { return new StartUpPage; }));
  table.add(_route("KioskMenuRoute", "/menu", [](const RouteSettings&) -> QWidget* { return new KioskMenuPage; }));
  table.add(_route("KioskViewOrderRoute", "/view-order", [](const RouteSettings&) -> QWidget* { return new KioskViewOrderPage; }));
  table.add(_route("KioskPaymentRoute", "/payment", [](const RouteSettings&) -> QWidget* { return new KioskPaymentPage; }));
  table.add(_route("KioskCreditCardRoute", "/cc-payment", [](const RouteSettings& settings) -> QWidget* {
    const auto* args = settings.args<KioskCreditCardRouteArgs>();
    return new KioskCreditCardPage(args ? args->selectedTip : std::nullopt);
  }, A::optional));
  table.add(_route("KioskSignatureRoute", "/signature", [](const RouteSettings& settings) -> QWidget* {
    const auto* args = settings.args<KioskSignatureRouteArgs>();
    return new KioskSignaturePage(args ? args->tipAmount : 0);
  }, A::required));
  table.add(_route("KioskReceiptRoute", "/receipt", [](const RouteSettings&) -> QWidget* { return new KioskReceiptPage; }));
  table.add(_route("KioskStayTogoRoute", "/stay-togo", [](const RouteSettings&) -> QWidget* { return new KioskStayTogoPage; }));
  table.add(_route("KioskOrderCompleteRoute", "/order-complete", [](const RouteSettings&) -> QWidget* { return new KioskOrderCompletePage; }));
  table.add(_route("KioskQRCodePaymentRoute", "/qrcodePay", [](const RouteSettings&) -> QWidget* { return new KioskQRCodePaymentPage; }));
  table.add(_route("KioskCashOrderCompleteRoute", "/cash-complete", [](const RouteSettings&) -> QWidget* { return new KioskCashOrderCompletePage; }));
  table.add(_route("ComboItemOptionsRoute", "/combo-options", [](const RouteSettings& settings) -> QWidget* {
    const auto* args = settings.args<ComboItemOptionsRouteArgs>();
    return new ComboItemOptionsPage(args ? args->comboItem : ComboItem());
  }, A::required));
  table.add(_route("KioskModificationsRoute", "/options", [](const RouteSettings& settings) -> QWidget* {
    const auto* args = settings.args<KioskModificationsRouteArgs>();
    return new KioskModificationsPage(args && args->isEditing.value_or(false));
  }, A::optional));
  table.add(_route("KioskTipInputRoute", "/tips", [](const RouteSettings& settings) -> QWidget* {
    const auto* args = settings.args<KioskTipInputRouteArgs>();
    return new KioskTipInputPage(args ? args->type : std::nullopt);
  }, A::optional));
  table.add(_route("KioskReceiptOptionsRoute", "/receipt-options", [](const RouteSettings& settings) -> QWidget* {
    const auto* args = settings.args<KioskReceiptOptionsRouteArgs>();
    return new KioskReceiptOptionsPage(args ? args->order : nullptr, args ? args->type : QStringLiteral("email"));
  }, A::required));
  table.add(_route("KioskMembershipRoute", "/membership", [](const RouteSettings& settings) -> QWidget* {
    const auto* args = settings.args<KioskMembershipRouteArgs>();
    return new KioskMembershipPage(args ? args->orderType : QStringLiteral("to go"));
  }, A::required));
  table.add(_route("KioskTableNumberRoute", "/tracking-number", [](const RouteSettings&) -> QWidget* { return new KioskTableNumberPage; }));
  return table;
}

QCoro::Task<bool> PortraitKiosk::voidOrderUnlessPaid(QString reason) {
  std::shared_ptr<OrderService> orders = OrderService::read();
  const Order::Ptr order = orders->state();
  const QString orderId = order ? order->id : QString();
  const MoneyInFlight money = co_await OrderSession::read()->moneyInFlight(orderId, order);
  if (!money.none()) {
    LogService::info(QStringLiteral("Can not void an order holding a payment, orderId: ") + orderId);
    // A card sale at the terminal records on the order this kiosk holds: its lock stays.
    if (!money.tenderRunning) co_await OrderSession::read()->leaveOrder(order, Road::home);
    co_return false;
  }
  co_return co_await orders->deleteOrder(reason);
}

const QSet<QString>& PortraitKiosk::quietPaths() {
  static const QSet<QString> paths{"/", "/login", "/qrcodePay", "/home"};
  return paths;
}

const QSet<QString>& PortraitKiosk::orderPaths() {
  static const QSet<QString> paths{"/menu", "/options", "/combo-options", "/tips", "/payment", "/view-order", "/tracking-number"};
  return paths;
}

PortraitKiosk::PortraitKiosk(QWidget* parent) : FrontEndRoot(QStringLiteral("kiosk"), routeTable(), QStringLiteral("/"), parent) {
  setObjectName("PortraitKiosk");
  ThemeScope::set(this, ThemeUtils::getKioskTheme(), FrontEnd::kiosk);
  QPointer<PortraitKiosk> self(this);
  _reloadToken = UdpEventManager::addReloadDataEventHandler([self] {
    if (self) self->_onReloadRequest();
  });
  // Every touch in the kiosk, on its pages and its dialogs, passes through here first.
  qApp->installEventFilter(this);
  // A card approval that a closed or killed kiosk left unrecorded goes to the store server now:
  // the payment holder sends the journal's approvals as it is made (what the store cannot take
  // yet goes first with the next card sale). The guest of that order is not asked again.
  try {
    (void)PaymentService::read();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "kiosk: the card approvals cannot be sent:" << e.what();
  }
}

PortraitKiosk::~PortraitKiosk() {
  qApp->removeEventFilter(this);
  UdpEventManager::removeReloadDataEventHandler(_reloadToken);
  _idle.cancel();
}

bool PortraitKiosk::eventFilter(QObject* watched, QEvent* event) {
  bool touch = false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate: touch = true; break;
    case QEvent::MouseMove: touch = static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton; break;
    default: break;
  }
  if (touch && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    if (widget == this || isAncestorOf(widget)) initializeTimer();
  }
  return false;  // the touch goes on to the page
}

QString PortraitKiosk::currentPath() const {
  Route* top = navigator()->topPage();
  if (!top) return {};
  if (!top->path().isEmpty()) return top->path();
  const RouteSpec* spec = navigator()->table().find(top->settings());
  return spec ? spec->path : QString();
}

void PortraitKiosk::initializeTimer() {
  _idle.cancel();
  _idle = Clock::instance().singleShot(kIdleMs, this, [this] { _idleCheck(); });
}

KioskCreditCardPage* PortraitKiosk::_cardPage() const {
  Route* top = navigator()->topPage();
  return top ? qobject_cast<KioskCreditCardPage*>(top->widget()) : nullptr;
}

void PortraitKiosk::_idleCheck() {
  if (_resetting) return;
  if (quietPaths().contains(currentPath())) return;  // not re-armed: the next touch arms it
  // The card page is quiet only while its attempt (or its approval's completion) runs; it is
  // looked at again a minute later, since a guest who left it gives no touch.
  if (KioskCreditCardPage* card = _cardPage(); card && card->idleStep() == KioskCreditCardPage::IdleStep::wait) {
    initializeTimer();
    return;
  }
  showIdle();
}

void PortraitKiosk::showIdle() {
  QPointer<PortraitKiosk> self(this);
  auto countdown = std::make_shared<TimerHandle>();
  *countdown = Clock::instance().singleShot(kCountdownMs, this, [self] {
    if (!self) return;
    dismissPortraitKioskExclusiveDialog();
    spawn(self->handleInactivity(), self);
  });
  spawn(
      [](QPointer<PortraitKiosk> self, std::shared_ptr<TimerHandle> countdown) -> QCoro::Task<> {
        const QVariant answer = co_await showPortraitKioskExclusiveDialog(dialogNavigatorKey(), &_idlePrompt);
        if (!self) co_return;
        if (answer.typeId() == QMetaType::Bool && answer.toBool()) {
          self->initializeTimer();
          countdown->cancel();
        }
      }(self, countdown),
      this);
}

QCoro::Task<> PortraitKiosk::_orderStep(QString path) {
  if (path == QLatin1String("/cc-payment")) {
    QPointer<KioskCreditCardPage> card = _cardPage();
    if (!card) co_return;
    switch (card->idleStep()) {
      case KioskCreditCardPage::IdleStep::wait:
      case KioskCreditCardPage::IdleStep::recordWithoutName:
        // The approval's completion records it (without a name) and sends the order to the
        // kitchen; its lock is given back below.
        co_await card->finishForReset();
        [[fallthrough]];
      case KioskCreditCardPage::IdleStep::letGo: {
        const Order::Ptr order = OrderService::read()->state();
        co_await OrderSession::read()->leaveOrder(order, Road::idle);
        co_return;
      }
      case KioskCreditCardPage::IdleStep::voidUnlessPaid:
        (void)co_await voidOrderUnlessPaid(QStringLiteral("Customer left"));
        co_return;
    }
    co_return;
  }
  if (path == QLatin1String("/signature")) {
    // The card was charged on that page: the transaction is recorded without a signature, and
    // the paid order goes to the kitchen and is let go, as the page's own completion does.
    const OrderSession::PaidCardSale sale = co_await OrderSession::read()->completeCardSale(QString());
    if (sale.kitchenRefused()) LogService::error(QStringLiteral("kiosk reset: a paid order did not reach the kitchen"));
    co_return;
  }
  if (path == QLatin1String("/receipt") || path == QLatin1String("/receipt-options")) {
    // The receipt pages hold the paid order again (to print it): it is let go, never voided.
    const Order::Ptr paid = OrderService::read()->state();
    if (paid && !paid->id.isEmpty()) co_await OrderSession::read()->leaveOrder(paid, Road::idle);
    co_return;
  }
  if (!orderPaths().contains(path)) co_return;
  std::shared_ptr<OrderService> orders = OrderService::read();
  const Order::Ptr known = orders->state();
  const QString orderId = known ? known->id : QString();
  if (orderId.isEmpty()) {
    // No order was made yet; only a lock, if any, is given back.
    co_await OrderSession::read()->leaveOrder(nullptr, Road::idle);
    co_return;
  }
  // An order with money anywhere is never voided: the guest paid (part of) it, or a card sale
  // or an approval is on its way to it. The order read again decides, or, when it cannot be
  // read, the order as last known here.
  const MoneyInFlight money = co_await OrderSession::read()->moneyInFlight(orderId, known);
  if (money.unread) throw std::runtime_error("the order could not be read again");
  const Order::Ptr order = money.order;
  const bool open = !order || order->orderStatus == QLatin1String("open");
  if (open && money.none()) {
    co_await orders->deleteOrder(QStringLiteral("Customer left"));
    co_return;
  }
  if (money.tenderRunning) co_return;  // the sale records on the order this kiosk holds
  co_await OrderSession::read()->leaveOrder(known, Road::idle);
  LogService::info(QStringLiteral("Can not void not open order, oderId: ") + orderId);
}

QCoro::Task<> PortraitKiosk::handleInactivity() {
  if (_resetting) co_return;
  _resetting = true;
  QPointer<PortraitKiosk> self(this);
  const QString path = currentPath();
  LogService::info(QStringLiteral("inactivity at: ") + path);
  bool failed = false;
  try {
    co_await _orderStep(path);
  } catch (const std::exception& e) {
    // The store server could not be reached: the guest is still not left facing a half reset.
    failed = true;
    qCWarning(lcUi).noquote() << "kiosk: the reset's order step failed:" << e.what();
    LogService::error(QStringLiteral("kiosk reset: the order step failed at ") + path);
  }
  if (failed) {
    co_await OrderSession::read()->leaveOrder(OrderService::read()->state(), Road::failed);
  }
  if (!self) co_return;
  _idle.cancel();
  _idle = TimerHandle();
  dismissPortraitKioskExclusiveDialog();
  navigator()->replaceAll({RouteSettings::named(QStringLiteral("KioskMainRoute"))});
  backToStartLanguage();
  _resetting = false;
  emit resetDone();
}

void PortraitKiosk::_onReloadRequest() { Providers::invalidate(AppWideProviders::kioskHomeInitialLoad); }

}  // namespace kiosk
