#include "ui/front_ends/tablet/tablet_root.h"
#include "ui/runtime/status_alert.h"

#include <QFontDatabase>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/pos_setting/tablet_order_setting.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/order_session.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/log/log_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/payment_service.h"
#include "services/customer_service/customer_service.h"
#include "services/theme_service/theme_service.h"
#include "services/theme_service/theme_utils.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_pages/start_language.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

// Whether this tablet's own card sale recorded order `id` (and so closed it when it is paid).
bool _recordedHere(const QString& id) {
  try {
    const Order::Ptr recorded = PaymentService::read()->lastRecordedOrder();
    return recorded && recorded->id == id;
  } catch (const std::exception&) {
    return false;  // no payments in this program: nothing was paid here
  }
}

// A translated text, or the English one while the tables have no such key.
QString _say(const char* key, const char* english) {
  const QString k = QString::fromLatin1(key);
  return Translations::instance().contains(k) ? i18n(k) : QString::fromUtf8(english);
}

QString _tabletMode() {
  try {
    return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state().mode;
  } catch (const std::exception&) {
    return QString::fromLatin1(TabletOrderSetting::selfOrderMode);
  }
}
bool _selfOrder(const QString& mode) { return mode == QLatin1String(TabletOrderSetting::selfOrderMode); }

void _clearSelectedLines() {
  try {
    Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName)->resetOrderDetails();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet: the selected order lines cannot be cleared:" << e.what();
  }
}

// The order shown leaves by the idle road: released once, after a card sale on it.
void _unlock() {
  const Order::Ptr shown = OrderService::read()->state();
  const std::shared_ptr<OrderSession> session = OrderSession::read();
  spawn(session->leaveOrder(shown, Road::idle), session.get());
}

// A white box of the given size with the tablet dialogs' corners and padding.
DialogCard* _box(const QString& key, int width, int height) {
  DialogCard::Options o;
  o.key = key;
  o.titleLook = DialogCard::TitleLook::none;
  o.radius = ri(20);
  o.width = wi(width);
  o.padding = QMargins(wi(37), hi(40), wi(37), 0);
  auto* card = new DialogCard(std::move(o));
  card->setFixedSize(wi(width), hi(height));
  return card;
}

QLabel* _notice(const QString& key, const QString& text, int size, int weight, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  KitStyle::inkText(label, KitStyle::Ink::selection);
  return label;
}

}  // namespace

TabletOrder::TabletOrder(QWidget* parent)
    : FrontEndRoot(QStringLiteral("tablet_order"), TabletOrderRouter::routeTable(), QStringLiteral("/"), parent) {
  setObjectName("TabletOrder");
  _applyTheme();
  try {
    _themeWatch = Providers::watch(QString::fromLatin1(ThemeService::kProviderName), this, [this] { _applyTheme(); });
  } catch (const std::exception&) {
    // No theme service in this program: the default tablet theme stays.
  }
  // Every press or move anywhere in the root restarts the idle timer; nothing is stopped.
  qApp->installEventFilter(this);

  QPointer<TabletOrder> self(this);
  _orderSavedToken = UdpEventManager::AddAnOrderSomewhereUpdatedEventHandler([self](const QString& orderId) {
    if (self) spawn(self->showClosedOrder(orderId), self.data());
  });
  _updateOrderToken = UdpEventManager::AddUpdateOrderEventHandler([self](const QString& text) {
    if (self) self->updateOrder(text);
  });
}

TabletOrder::~TabletOrder() {
  // The very handlers that were added, by their tokens.
  UdpEventManager::RemoveAnOrderSomewhereUpdatedEventHandler(_orderSavedToken);
  UdpEventManager::RemoveUpdateOrderEventHandler(_updateOrderToken);
  Debouncer::cancel(kAlertDebounceTag);
  _idleTimer.cancel();
  _promptCountdown.cancel();
  _alertTimer.cancel();
}

void TabletOrder::_applyTheme() {
  bool hasSetting = false;
  quint32 color = ThemeService::kDefaultTabletColor;
  std::optional<QString> text;
  try {
    if (Providers::exists(QString::fromLatin1(ThemeService::kProviderName))) {
      const auto service = Providers::read<ThemeService>(QString::fromLatin1(ThemeService::kProviderName));
      const ThemeService::State& state = service->state();
      if (state.hasValue() && state.value()) {
        hasSetting = true;
        text = state.value()->tablet;
        color = service->getTabletThemeColor();
      }
    }
  } catch (const std::exception&) {
    hasSetting = false;
  }
  // The branded client's tablet wears its own colours even before (or without) a theme setting.
  if (ThemeService::isBrandedTablet()) {
    hasSetting = true;
    color = ThemeService::kSorvelTabletColor;
  }
  AppTheme theme = ThemeUtils::getTabletTheme(hasSetting, color, text);
  // A brand font this machine does not have gives way to the kit's own.
  if (!QFontDatabase::hasFamily(theme.fontFamily)) theme.fontFamily = QStringLiteral("Roboto");
  ThemeScope::set(this, theme, FrontEnd::tablet);
}

QString TabletOrder::currentPath() const {
  Route* top = navigator() ? navigator()->topPage() : nullptr;
  return top ? top->path() : QString();
}

Route* TabletOrder::idlePrompt() const { return _prompt.data(); }
Route* TabletOrder::closedOrderAlert() const { return _alert.data(); }

bool TabletOrder::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
      if (watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget == this || isAncestorOf(widget)) initializeTimer();
      }
      break;
    default:
      break;
  }
  return FrontEndRoot::eventFilter(watched, event);
}

void TabletOrder::initializeTimer() {
  _idleTimer.cancel();
  // The mode and path of this moment decide, not those at the expiry.
  const QString mode = _tabletMode();
  const QString path = currentPath();
  QPointer<TabletOrder> self(this);
  if (_selfOrder(mode) && (path == QLatin1String("/payment") || path == QLatin1String("/cc-payment"))) {
    _idleTimer = Clock::instance().singleShot(kPaymentIdleMs, this, [self] {
      if (self) self->showIdle();
    });
    return;
  }
  const bool quiet = !_selfOrder(mode) || path == QLatin1String("/home") || path == QLatin1String("/login") ||
                     path == QLatin1String("/start-up");
  _idleTimer = Clock::instance().singleShot(kIdleMs, this, [self, quiet] {
    if (self && !quiet) self->showIdle();
  });
}

void TabletOrder::showIdle() {
  if (_prompt) return;  // one prompt at a time
  auto* card = _box(QStringLiteral("TabletIdlePrompt"), 500, 300);
  card->body()->addWidget(_notice(QStringLiteral("TabletIdlePromptText"), _say("kiosk.youThere", "Are you there?"), 42,
                                  QFont::Medium, card));
  card->body()->addSpacing(hi(60));
  QPointer<TabletOrder> self(this);
  auto* yes = new PrimaryColorButton({.key = QStringLiteral("TabletIdlePromptYes"),
                                      .text = _say("yes", "Yes"),
                                      .fontSize = spi(30),
                                      .width = wi(300),
                                      .height = hi(80),
                                      .onPressed =
                                          [self] {
                                            if (self && self->_prompt)
                                              self->navigator()->removeRoute(self->_prompt, true);
                                          },
                                      .outlined = true},
                                     card);
  card->body()->addWidget(yes, 0, Qt::AlignHCenter);
  card->body()->addStretch(1);
  Route* route = navigator()->pushDialog(card, DialogOptions().named(QStringLiteral("TabletIdlePrompt")).dismissible(false));
  _prompt = route;
  connect(route, &Route::completed, this, [this](const QVariant& result) {
    _promptCountdown.cancel();
    _prompt = nullptr;
    if (result.toBool()) initializeTimer();
  });
  _promptCountdown = Clock::instance().singleShot(kPromptMs, this, [self] {
    if (!self) return;
    // Closes the prompt itself (never some other dialog on top of it), then resets.
    if (self->_prompt) self->navigator()->removeRoute(self->_prompt, false);
    spawn(self->handleInactivity(), self.data());
  });
}

QCoro::Task<> TabletOrder::handleInactivity() {
  QPointer<TabletOrder> self(this);
  const QString path = currentPath();
  LogService::info(QStringLiteral("inactivity at: ") + path);
  if (path == QLatin1String("/signature")) {
    try {
      const OrderSession::PaidCardSale sale = co_await OrderSession::read()->completeCardSale(QString());
      if (sale.kitchenRefused()) spawn(FailedAlert::showOnTopLevel(i18n(OrderSession::paidKitchenRefused)), nullptr);
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "tablet: the card payment could not be completed without a signature:" << e.what();
    }
  } else if (path == QLatin1String("/receipt") || path == QLatin1String("/receipt-email") ||
             path == QLatin1String("/receipt-text")) {
    _clearSelectedLines();
    _unlock();
  } else {
    const std::shared_ptr<OrderService> orders = OrderService::read();
    const QString id = orders->state() ? orders->state()->id : QString();
    if (!id.isEmpty()) {
      // Money anywhere, and the order is never voided: a card sale at the terminal puts the
      // reset off (the sale records on the order this tablet holds); an approval, a sale the
      // terminal did not confirm or a payment on the order leaves it released, not voided.
      const MoneyInFlight money = co_await OrderSession::read()->moneyInFlight(id, orders->state());
      if (!self) co_return;
      if (money.tenderRunning) {
        LogService::info(QStringLiteral("inactivity reset put off: a card sale runs, orderId: ") + id);
        initializeTimer();
        co_return;
      }
      _clearSelectedLines();
      bool letGo = false;
      if (money.unread) {
        qCWarning(lcUi) << "tablet: the order left behind could not be read again; it is not voided";
      } else if (!money.none()) {
        LogService::info(QStringLiteral("Can not void an order holding a payment, orderId: ") + id);
      } else if (money.order && money.order->orderStatus != QLatin1String("open")) {
        LogService::info(QStringLiteral("Can not void not open order, oderId: ") + id);
      } else {
        // The void lets the order go itself, whatever its answer.
        letGo = true;
        try {
          co_await orders->deleteOrder(QStringLiteral("Customer left"));
        } catch (const std::exception& e) {
          qCWarning(lcUi) << "tablet: the order left behind could not be voided:" << e.what();
        }
      }
      if (!letGo) _unlock();
    } else {
      _unlock();
    }
  }
  if (!self) co_return;
  _idleTimer.cancel();
  _reset();
  backToStartLanguage();
}

QCoro::Task<> TabletOrder::showClosedOrder(std::optional<QString> targetOrderId) {
  QPointer<TabletOrder> self(this);
  if (_selfOrder(_tabletMode()) || _alertShown) co_return;
  QString current;
  if (ThemeService::isBrandedTablet()) {
    const auto taking = TakingOrder::read();
    if (taking && taking->state()) current = taking->state()->id;
  } else {
    const auto orders = OrderService::read();
    if (orders->state()) current = orders->state()->id;
  }
  if (current.isEmpty() || !targetOrderId || *targetOrderId != current) co_return;
  Order::Ptr reloaded;
  try {
    reloaded = co_await OrderService::read()->getOrderById(current, false);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet: the saved order could not be reloaded:" << e.what();
    co_return;
  }
  if (!self || !reloaded) co_return;
  if (reloaded->orderStatus != QLatin1String("paid") && reloaded->orderStatus != QLatin1String("void")) co_return;
  // The store tells every terminal of every save, this one's own among them: the order this
  // tablet's card sale recorded was not closed elsewhere. The recording's answer may come in
  // just after the event, so the alert step looks again.
  if (_recordedHere(current)) co_return;
  Debouncer::debounce(kAlertDebounceTag, kAlertDebounceMs, this, [self, current] {
    if (self && !_recordedHere(current)) self->_showAlert();
  });
}

void TabletOrder::_showAlert() {
  if (_alertShown) return;
  _alertShown = true;
  spawn(OrderService::read()->clearData(), this);
  QPointer<TabletOrder> self(this);
  _alertTimer = Clock::instance().singleShot(kAlertMs, this, [self] {
    if (self) self->_closeAlert();
  });
  auto* content = new OrderClosedAlert([self] {
    if (!self) return;
    self->_alertTimer.cancel();
    self->_closeAlert();
  });
  _alert = navigator()->pushDialog(content, DialogOptions().named(QStringLiteral("OrderClosedAlert")).dismissible(false));
}

void TabletOrder::_closeAlert() {
  if (_alert) navigator()->removeRoute(_alert);
  _alert = nullptr;
  _clearSelectedLines();
  _alertShown = false;
  _reset();
}

void TabletOrder::_reset() {
  // The branded tablet's member goes with the party whose order the reset ends.
  if (ThemeService::isBrandedTablet()) spawn(CustomerService::read()->resetCustomer(), this);
  navigator()->replaceAll({TabletOrderRouter::main()});
}

void TabletOrder::updateOrder(const QString& text) {
  if (text == QLatin1String("paid")) return;
  // A failed reload keeps the order as it was.
  spawn([]() -> QCoro::Task<> {
    try {
      co_await OrderService::read()->getOrderFromVesk();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "tablet: the order could not be reloaded:" << e.what();
    }
  }(), this);
}

// --- OrderClosedAlert ---

OrderClosedAlert::OrderClosedAlert(std::function<void()> onOk, QWidget* parent) : QWidget(parent), _onOk(std::move(onOk)) {
  setObjectName("OrderClosedAlert");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = _box(QStringLiteral("OrderClosedAlertCard"), 800, 400);
  outer->addWidget(card);
  card->body()->addWidget(_notice(QStringLiteral("OrderClosedAlertText"),
                                  _say("kiosk.orderClosed", "This order has been closed."), 42, QFont::Normal, card));
  card->body()->addSpacing(hi(60));
  auto* ok = new PrimaryColorButton({.key = QStringLiteral("OrderClosedAlertOk"),
                                     .text = QString(),
                                     .fontSize = spi(30),
                                     .width = wi(300),
                                     .height = hi(100),
                                     .onPressed =
                                         [this] {
                                           _tick.cancel();
                                           if (_onOk) _onOk();
                                         }},
                                    card);
  _button = ok;
  card->body()->addWidget(ok, 0, Qt::AlignHCenter);
  card->body()->addStretch(1);
  _label();
  _tick = Clock::instance().repeating(1000, this, [this] {
    if (_seconds > 0) --_seconds;
    _label();
    if (_seconds == 0) _tick.cancel();
  });
}

void OrderClosedAlert::_label() {
  if (_button) _button->setText(QStringLiteral("OK (%1s)").arg(_seconds));
}

}  // namespace tablet
