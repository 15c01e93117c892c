/*
 * Lets the guest choose between cash at the counter and a card for the current order. The
 * constructor takes the order and the adjustment type and starts _adjust, which after a short
 * delay stores a response and builds the page again; until then build shows just the total and the
 * cancel button. Tapping cash goes through a debouncer to the shared CounterCashAction, while
 * tapping card opens the card route directly. Both first check that this page is still on top, so
 * one choice cannot act over the other's page.
 */
#include "ui/front_ends/tablet/pages/payment_page/tablet_payment_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "platform/asset_paths.h"
#include "platform/firebase_analytics_utils.h"
#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/tablet/pages/payment_page/checkout_countdown.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/clock.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace tablet {
namespace {

// A round choice: a white disc (grey at half opacity when the choice is off) holding its
// picture, the amount and the caption; the whole disc takes the tap.
class ChoiceDisc : public QPushButton {
 public:
  // `on` changes only the painting; the button stays enabled and still emits clicks, so the tap
  // handler has to decide what an unavailable choice does.
  ChoiceDisc(bool on, QWidget* parent) : QPushButton(parent), _on(on) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = KitStyle::ink(_on ? KitStyle::Ink::cardFill : KitStyle::Ink::disabledFill);
    if (!_on) fill.setAlphaF(0.5);
    // The circle is centred in the smaller side and inset by 2 on every edge, so the 2-wide
    // outline is not clipped: a side of 400 gives a circle of 396 starting at 2.
    const int side = qMin(width(), height());
    const QRectF disc((width() - side) / 2.0 + 2, (height() - side) / 2.0 + 2, side - 4, side - 4);
    p.setPen(QPen(KitStyle::ink(KitStyle::Ink::outline), 2));
    p.setBrush(fill);
    p.drawEllipse(disc);
  }

 private:
  bool _on;
};

QLabel* _label(QWidget* parent, const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setAlignment(Qt::AlignCenter);
  label->setFont(KitStyle::font(ThemeScope::current(), spi(size), weight));
  KitStyle::inkText(label, ink);
  return label;
}

}  // namespace

PaymentPageDiscountCharge::PaymentPageDiscountCharge(const SurchargeDiscountResponse& response, QWidget* parent)
    : QWidget(parent) {
  setObjectName("PaymentPageDiscountCharge");
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(_label(this, QStringLiteral("PaymentPageDiscountChargeText"),
                        response.displayName + QStringLiteral(": ") + MathUtils::currencyFormat(response.amount), 40,
                        QFont::Bold, KitStyle::Ink::primary));
}

TabletOrderPaymentPage::TabletOrderPaymentPage(QWidget* parent) : PageBase(parent) {
  setObjectName("TabletOrderPaymentPage");
  KitStyle::fill(this, KitStyle::Ink::cardFill);
  _order = OrderService::read()->state();
  // Store data without tip settings counts as type 2, for which build leaves out both the
  // adjustment line and the amounts on the discs.
  if (const std::shared_ptr<const Data> data = DataService::storeData())
    _adjustmentType = data->tipsSetting ? data->tipsSetting->paymentAdjustmentType : 2;
  // Made once here rather than in build, so a rebuild of the widgets does not disturb a payment
  // under way. The direct-send setting is looked up at each run, and a missing setting means
  // false.
  _cash = new CounterCashAction(
      this, QStringLiteral("TabletOrderPaymentPageCash"),
      [] {
        const std::shared_ptr<const Data> data = DataService::storeData();
        return data && data->selfOrderSetting && data->selfOrderSetting->directSendKitchen.value_or(false);
      },
      QStringLiteral("/home"));
  spawn(FirebaseAnalyticsUtils::logScreenView(QStringLiteral("PaymentPage")), this);
  spawn(_adjust(), this);
  shows({});
}

QString TabletOrderPaymentPage::totalText(double total) { return MathUtils::currencyFormat(total); }

QCoro::Task<> TabletOrderPaymentPage::_adjust() {
  // The page may be closed during the sleep, so it is checked through a guarded pointer before any
  // member is touched.
  QPointer<TabletOrderPaymentPage> self(this);
  co_await Clock::instance().sleep(kAdjustDelayMs);
  if (!self) co_return;
  SurchargeDiscountResponse response;
  try {
    if (_order) response = SurchargeDiscountNotifier::read()->discountOrCharge(*_order);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "tablet: the payment adjustment could not be worked out:" << e.what();
  }
  // This is set even when the calculation threw or there was no order. The default response still
  // makes build show the two choices, so a failed adjustment does not leave the guest without a
  // way to pay.
  _response = response;
  build();
}

// Returns a box with the disc above its caption. The caption lies outside the disc and does not
// react to taps; the picture and amount lie inside and let the mouse through, so a press on them
// reaches the button. Without an amount that label is left out and the stretches centre the
// picture alone.
QWidget* TabletOrderPaymentPage::_disc(const QString& key, const QString& image, bool on, const std::optional<double>& amount,
                                      const QString& caption, std::function<void()> onTap) {
  auto* disc = new ChoiceDisc(on, this);
  disc->setObjectName(key);
  disc->setCursor(Qt::PointingHandCursor);
  disc->setFixedSize(wi(400), wi(400));
  disc->setProperty("on", on);
  auto* column = new QVBoxLayout(disc);
  column->setContentsMargins(0, wi(30), 0, wi(50));
  column->addStretch(1);
  auto* picture = new QLabel(disc);
  picture->setAttribute(Qt::WA_TransparentForMouseEvents);
  const QPixmap pixmap(AssetPaths::path(image));
  if (!pixmap.isNull()) picture->setPixmap(pixmap.scaled(wi(250), wi(200), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  column->addWidget(picture, 0, Qt::AlignHCenter);
  if (amount) {
    auto* money = _label(disc, key + QStringLiteral("Amount"), MathUtils::currencyFormat(*amount), 40, QFont::Bold,
                         KitStyle::Ink::text);
    money->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(money);
  }
  column->addStretch(1);
  auto* text = _label(this, key + QStringLiteral("Caption"), caption, 40, QFont::Medium, KitStyle::Ink::text);
  text->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* box = new QWidget(this);
  auto* outer = new QVBoxLayout(box);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(hi(20));
  outer->addWidget(disc, 0, Qt::AlignHCenter);
  // The caption was created on the page; moving it into the box lets build remove it along with
  // the box.
  text->setParent(box);
  outer->addWidget(text);
  connect(disc, &QPushButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
  return box;
}

// Can be called repeatedly: it throws away every widget directly on the page and lays everything
// out anew from _order, _response and the current settings. Pointers to the page's child widgets
// must therefore not be kept across a call.
void TabletOrderPaymentPage::build() {
  // The old layout has to go first, because a widget accepts no second one. Deleting a layout
  // leaves its widgets alive, so they are deleted separately; only direct children are listed, as
  // each takes its own descendants with it and a recursive list would delete those twice. The cash
  // action is a plain QObject child and survives.
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(80), hi(80), wi(80), hi(60));
  column->setSpacing(hi(40));
  const double total = _order ? _order->totalAmount : 0.0;
  column->addWidget(_label(this, QStringLiteral("TabletOrderPaymentPageTotal"),
                           say("kiosk.payment.total", "Total") + QStringLiteral(": ") + totalText(total), 60, QFont::Bold,
                           KitStyle::Ink::text));
  // The choices wait for _adjust, so no disc can be tapped before the adjustment has been tried.
  if (_response) {
    column->addWidget(_label(this, QStringLiteral("TabletOrderPaymentPageType"),
                             say("kiosk.payment.paymentType", "Please choose a payment type"), 44, QFont::Normal,
                             KitStyle::Ink::secondaryText));
    if (_adjustmentType != 2) column->addWidget(new PaymentPageDiscountCharge(*_response, this));
    const std::shared_ptr<const Data> data = DataService::storeData();
    const bool cashOn = data && data->selfOrderSetting && data->selfOrderSetting->acceptCashPmt.value_or(false);
    const bool cardOn = LocalStorage::acceptCreditCardPayment();
    const SurchargeDiscountAmount shared = SurchargeDiscountNotifier::read()->state();
    std::optional<double> cashAmount, cardAmount;
    if (_adjustmentType != 2) {
      // Both operands are rounded to whole cents before the arithmetic, so binary fractions cannot
      // shift the result by a cent. With a total of 20.00, a cash discount of 0.70 gives (2000 -
      // 70) / 100 = 19.30 and a card surcharge of 0.60 gives (2000 + 60) / 100 = 20.60.
      cashAmount = (std::llround(total * 100) - std::llround(shared.cashDiscountAmount * 100)) / 100.0;
      cardAmount = (std::llround(total * 100) + std::llround(shared.cardSurchargeAmount * 100)) / 100.0;
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPointer<TabletOrderPaymentPage> self(this);
    row->addWidget(_disc(QStringLiteral("TabletOrderPaymentPageCash"), QStringLiteral("assets/images/cash.png"), cashOn, cashAmount,
                         say("kiosk.payment.cash", "Cash"), [self] { if (self) self->cashTapped(); }));
    row->addSpacing(wi(200));
    row->addWidget(_disc(QStringLiteral("TabletOrderPaymentPageCard"), QStringLiteral("assets/images/mastercard_PNG18.png"),
                         cardOn, cardAmount, say("kiosk.payment.creditCard", "Credit Card"),
                         [self] { if (self) self->cardTapped(); }));
    row->addStretch(1);
    column->addStretch(1);
    column->addLayout(row);
  }
  column->addStretch(1);
  auto* cancel = new Button({.key = QStringLiteral("TabletOrderPaymentPageCancel"),
                             .height = hi(100),
                             .width = wi(320),
                             .onPressed =
                                 [this] {
                                   LogService::info(QStringLiteral("cancel payment page, go back to view order page"));
                                   if (Navigator* nav = Navigator::of(this)) nav->maybePop();
                                 },
                             .radius = ri(12),
                             .elevation = 0,
                             .text = say("kiosk.payment.cancelBtn", "Cancel"),
                             .fontSize = spi(34),
                             .backgroundInk = KitStyle::Ink::cardFill,
                             .borderInk = KitStyle::Ink::primary,
                             .textInk = KitStyle::Ink::primary},
                            this);
  column->addWidget(cancel, 0, Qt::AlignLeft);
}

namespace {

// Whether the page is still the one on top: a second tap after a first had pushed a page (or a
// cash payment after the card page came up) acts on nothing.
bool _onTop(QWidget* page) {
  // A page without a route counts as not on top, so its taps do nothing.
  Route* mine = Navigator::routeOf(page);
  return mine && mine->isCurrent();
}

}  // namespace

void TabletOrderPaymentPage::cashTapped() {
  QPointer<TabletOrderPaymentPage> self(this);
  // The check for the top page runs when the debounce ends, not at the tap, because another page
  // may have been opened during the wait.
  Debouncer::debounce(kCashTag, kCashDebounceMs, this, [self] {
    if (self && _onTop(self)) self->_cash->trigger();
  });
}

void TabletOrderPaymentPage::cardTapped() {
  // The card disc can be clicked even when drawn as off, so the setting is read again here.
  if (!LocalStorage::acceptCreditCardPayment()) return;
  // A card payment must not start beside a cash run. Both refusals come before the cancel below,
  // so a card tap that is turned down leaves a waiting cash tap in force.
  if (!_onTop(this) || _cash->action()->isRunning()) return;
  Debouncer::cancel(kCashTag);  // a cash tap just before gives way to the card
  if (Navigator* nav = Navigator::of(this)) nav->pushRoute(RouteSettings::named(QStringLiteral("/cc-payment")));
}

}  // namespace tablet
