/*
 * Collects a tracker number on an on-screen pad, stores it on the current order and then chooses
 * how the guest pays. Pad keys go into `_number`, which is the source of truth; the line edit
 * merely mirrors it and is made anew by each build(). Confirm runs `_confirm` through the guarded
 * action, and that coroutine leaves its choice in `_road` before it answers. The accepted handler
 * reads `_road` afterwards to open the next page, so a road must be set on every path that returns
 * accepted.
 */
#include "ui/front_ends/tablet/pages/tracking_number_page/tablet_tracking_number_page.h"
#include "ui/front_ends/tablet/pages/payment_page/checkout_countdown.h"
#include "providers/order_provider/order_session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "models/pos_setting/tablet_order_setting.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/language/language_code.h"
#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/tablet/widgets/cash_view/cash_view.h"
#include "ui/front_ends/tablet/widgets/header/page_headers.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_pages/guest/tracker_number.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_page.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/number_keyboard.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

constexpr char32_t kBackspaceGlyph = AppIcons::backspaceOutlined;

}  // namespace

// The guarded action is made here and not in build(), so a rebuild replaces the Confirm button
// while a running confirmation and its state live on.
TabletOrderTrackingNumberPage::TabletOrderTrackingNumberPage(QWidget* parent) : PageBase(parent) {
  setObjectName("TabletOrderTrackingNumberPage");
  KitStyle::fill(this, KitStyle::Ink::cardFill);
  const std::shared_ptr<OrderService> orders = OrderService::read();
  // A number already on the order is shown again for editing; without an order, or without a
  // number on it, the pad starts empty.
  if (orders && orders->state()) _number = guest::TrackerNumber(orders->state()->trackingNumber.value_or(QString()));
  GuardedAction::Options confirm;
  confirm.name = QStringLiteral("TabletOrderTrackingNumberConfirm");
  confirm.work = [this](GuardedRun& run) { return _confirm(run); };
  // Navigation waits for the accepted answer, so `_confirm` itself opens no page. The final else
  // is the cash road, where the payment step has already been done and just the closing card is
  // left to show.
  confirm.onAccepted = [this]() -> QCoro::Task<> {
    Navigator* nav = Navigator::of(this);
    if (!nav) co_return;
    if (_road == Road::payment) nav->pushRoute(RouteSettings::named(QStringLiteral("/payment")));
    else if (_road == Road::card) nav->pushRoute(RouteSettings::named(QStringLiteral("/cc-payment")));
    else Cash::showAndGoHome(this);
    co_return;
  };
  _action = new GuardedAction(this, confirm);
  shows({LanguageCode::providerName});
}

void TabletOrderTrackingNumberPage::keyPressed(const QString& key) {
  // The pad says "backspace" while the number object is given "back", so the word is translated
  // here. When key() returns false the field is left as it is.
  if (!_number.key(key == QLatin1String("backspace") ? QStringLiteral("back") : key)) return;
  if (_field) _field->setText(_number.text());
}

void TabletOrderTrackingNumberPage::build() {
  // Qt does not install a second layout on a widget that still has one, so the old one goes first.
  // Deleting a layout leaves its widgets alive, hence the next line; it takes direct children
  // only, because deeper ones die with their parents and would otherwise be deleted twice.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new LandscapeModeSimpleHeader(i18n(QStringLiteral("guest.tracker.header")), [this] {
    // Back is ignored while a confirmation runs, so the guest does not leave between storing the
    // number and the payment step.
    if (_action->isRunning()) return;
    if (Navigator* nav = Navigator::of(this)) nav->maybePop();
  }, this));

  auto* upper = new QHBoxLayout;
  upper->setContentsMargins(wi(80), hi(60), wi(80), 0);
  // Left: the picture, the request and the number.
  auto* left = new QVBoxLayout;
  left->setSpacing(hi(30));
  left->addStretch(1);
  left->addWidget(guest::trackerPicture(QStringLiteral("TrackingNumberPagePicture"), wi(360), this), 0, Qt::AlignHCenter);
  left->addWidget(kit::label({.key = QStringLiteral("TrackingNumberPageTitle"), .text = i18n(QStringLiteral("guest.tracker.title")),
                              .size = 48, .weight = QFont::Bold, .ink = KitStyle::Ink::primary},
                             this));
  // The text comes from `_number`, so digits typed before a rebuild are still shown after it.
  auto* field = new QLineEdit(_number.text(), this);
  field->setObjectName("TrackingNumberPageField");
  KitStyle::readOnlyField(field, {.borderWidth = 0, .radius = ri(16), .text = KitStyle::Ink::text});
  KitStyle::shadow(field, 12, {0, 3});
  field->setMaxLength(kFieldLimit);
  field->setPlaceholderText(i18n(QStringLiteral("guest.tracker.number")));
  field->setFont(KitStyle::font(theme, spi(64), QFont::DemiBold));
  field->setFixedSize(wi(640), hi(140));
  _field = field;
  left->addWidget(field, 0, Qt::AlignHCenter);
  left->addStretch(1);
  upper->addLayout(left, 1);

  // Right: the pad.
  auto* pad = new QWidget(this);
  pad->setObjectName("TrackingNumberPageKeyboard");
  auto* grid = new QGridLayout(pad);
  grid->setSpacing(wi(36));
  const int side = wi(150);
  const QStringList digits{"1", "2", "3", "4", "5", "6", "7", "8", "9"};
  auto digitKey = [&](const QString& digit) {
    return new PinpadNumber(VirtualNumberKey::string(digit), [this](const QString& text) { keyPressed(text); },
                            {.height = side, .width = side, .radius = ri(50)}, pad);
  };
  // Nine keys fill three rows of three: index 5, the digit 6, lands in row 5 / 3 = 1 and column 5
  // % 3 = 2.
  for (int i = 0; i < digits.size(); ++i) grid->addWidget(digitKey(digits[i]), i / 3, i % 3);
  // An empty cell of key size holds the bottom left corner, which keeps 0 under 8 and the
  // backspace under 9.
  auto* blank = new QWidget(pad);
  blank->setFixedSize(side, side);
  grid->addWidget(blank, 3, 0);
  grid->addWidget(digitKey(QStringLiteral("0")), 3, 1);
  auto* back = new IconButton({.key = QStringLiteral("TrackingNumberPageBackspace"),
                               .glyph = kBackspaceGlyph,
                               .size = side,
                               .iconSize = spi(70),
                               .ink = KitStyle::Ink::secondaryText,
                               .onPressed = [this] { keyPressed(QStringLiteral("backspace")); }},
                              pad);
  grid->addWidget(back, 3, 2);
  upper->addWidget(pad, 1, Qt::AlignCenter);
  column->addLayout(upper, 1);

  // The bar with Confirm at the right.
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(wi(80), hi(20), wi(80), hi(50));
  bar->addStretch(1);
  Button::Options ok = kit::button(QStringLiteral("TrackingNumberPageConfirm"), i18n(QStringLiteral("confirm")), kit::Look::primaryDark,
                                   {.width = 400, .height = 110, .fontSize = 40, .radius = 12, .elevation = 0});
  ok.onPressed = [] {};  // the guarded action runs on the click
  auto* confirm = new Button(ok, this);
  _action->attach(confirm);
  bar->addWidget(confirm);
  column->addLayout(bar);
}

QCoro::Task<ActionAnswer> TabletOrderTrackingNumberPage::_confirm(GuardedRun& run) {
  // The number is copied before the first await, so a key pressed while the store is answering
  // does not change what is sent.
  const QString number = _number.text();
  const std::shared_ptr<OrderService> orders = OrderService::read();
  // An empty number skips the store call and goes straight on to choosing the payment.
  if (!number.isEmpty()) {
    try {
      co_await orders->trackingNumber(number);
    } catch (const std::exception& error) {
      // The number stays as it was on the order; payment still goes on.
      qCWarning(lcUi) << "tablet: the tracker number was not stored:" << error.what();
    }
    // The page may have been closed during the await, so this is asked before `_road` or any other
    // member is touched.
    if (run.pageGone()) co_return ActionAnswer::dropped();
  }
  const std::shared_ptr<const Data> data = DataService::storeData();
  // Missing store data, a missing self-order setting and an unset cash flag all count as no cash,
  // which leads to the card road.
  const bool cash = data && data->selfOrderSetting && data->selfOrderSetting->acceptCashPmt.value_or(false);
  if (!cash) {
    _road = Road::card;
    co_return ActionAnswer::accepted();
  }
  const auto mode = AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode);
  const bool cards = mode && mode->state().acceptCreditCardPayment;
  if (cards) {
    qCDebug(lcUi) << "accept credit card payment: " << cards;
    _road = Road::payment;
    co_return ActionAnswer::accepted();
  }
  LogService::info(QStringLiteral("cash payment pressed on payment page"));
  // `data` and its self-order setting are known to exist here, because `cash` could not be true
  // without them.
  const bool direct = data->selfOrderSetting->directSendKitchen.value_or(false);
  const Order::Ptr order = orders->state();
  // The one counter road: the pay-at-counter card only once the send or hold, the print and
  // the release all went through.
  const QString orderId = order ? order->id : QString();
  const ActionAnswer answer = co_await counterCashStep(direct, orderId);
  if (run.pageGone()) co_return ActionAnswer::dropped();
  // The road is set whatever the step answered; it matters only when the answer is an acceptance,
  // since the accepted handler is what reads it.
  _road = Road::cash;
  co_return answer;
}

}  // namespace tablet
