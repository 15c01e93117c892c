/*
 * Lets the guest choose a way to pay and starts it through one of two guarded actions, one for
 * cash and one shared by card and QR code. The constructor creates both actions and a short timer
 * that fills in _adjustment; build() can then run any number of times, and it shows the tiles only
 * once that value is set. An action first checks that the order is still held here, then its
 * accepted step moves on: to the tip page, to the cash-complete page, or to the dialog that sends
 * the guest to the counter. Results pass from one step to the next through members, _cashDone and
 * _payType.
 */
#include "ui/front_ends/kiosk/pages/payment_page/kiosk_payment_page.h"
#include "providers/order_provider/order_session.h"

#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/asset_paths.h"
#include "providers/language/language_code.h"
#include "services/http/log/log_service.h"
#include "services/print_service/print_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/kiosk/kiosk_exclusive_dialog.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/pages/payment_page/kiosk_cashier_dialog.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_checkout.h"
#include "ui/front_ends/kiosk/widgets/kiosk_buttons.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/front_ends/kiosk/widgets/new_order_button.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace kiosk {
namespace {

// Missing store data or tip settings count as 2, the value at which build() leaves out the
// adjustment line and _selections() leaves out the amounts on the tiles.
qint64 payAdjustmentType(const Data* data) {
  return data && data->tipsSetting ? data->tipsSetting->paymentAdjustmentType : 2;
}

// Takes the flag as a pointer to member, so one test covers each of the self-order settings.
// Missing data, a missing setting and an unset flag all read as false; an unset acceptCashPmt, for
// example, means no cash tile.
bool paySelfFlag(const Data* data, std::optional<bool> SelfOrderSetting::*field) {
  return data && data->selfOrderSetting && (*data->selfOrderSetting.*field).value_or(false);
}

// A square tile of the grid: its content centred on a raised card.
Button* payTile(const QString& key, QWidget* content, std::function<void()> onTap, QWidget* parent) {
  // The content lies over the button, so it has to let presses through, or the tile would not
  // react where its icon and text are.
  content->setAttribute(Qt::WA_TransparentForMouseEvents);
  Button::Options b;
  b.key = key;
  b.child = content;
  b.width = wi(300);
  // The height uses wi() too, which keeps the tile square on any screen shape.
  b.height = wi(300);
  b.radius = ri(24);
  b.elevation = 4;
  b.noBorder = true;
  b.backgroundInk = KitStyle::Ink::cardFill;
  b.onPressed = std::move(onTap);
  return new Button(b, parent);
}

}  // namespace

KioskPaymentPageDiscountCharge::KioskPaymentPageDiscountCharge(const SurchargeDiscountResponse& response, QWidget* parent)
    : QWidget(parent) {
  setObjectName("KioskPaymentPageDiscountCharge");
  auto* row = new QVBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  _label = kioskCentredLabel(QStringLiteral("KioskPaymentPageDiscountChargeText"),
                   response.displayName + QStringLiteral(": ") + MathUtils::currencyFormat(response.amount),
                   KitStyle::font(ThemeScope::current(), spi(36)), KitStyle::Ink::text, this);
  row->addWidget(_label);
}

QString KioskPaymentPageDiscountCharge::text() const { return _label->text(); }

// The actions belong to the page and not to the tiles, because build() throws the tiles away and
// makes new ones, possibly while a run is still going.
KioskPaymentPage::KioskPaymentPage(QWidget* parent) : PageBase(parent) {
  setObjectName("KioskPaymentPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  GuardedAction::Options cash;
  cash.name = QStringLiteral("KioskPaymentPageCash");
  cash.loadingText = QStringLiteral("loading...");
  cash.work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    // Nothing is paid for or sent on an order the store has given to another terminal.
    const std::optional<QString> notHeld = co_await kioskOrderNotHeld();
    // The page may have been closed during the wait. This test has to follow each co_await before
    // anything of the page is used, here and below.
    if (run.pageGone()) co_return ActionAnswer::dropped();
    // A value is the message for the guest; an empty optional means the order may be paid here.
    if (notHeld) co_return ActionAnswer::refused(*notHeld);
    // Read only after the check above, so that the payment works on the order as it stands after
    // the wait.
    const Order::Ptr order = OrderService::read()->state();
    if (!order) co_return ActionAnswer::refused(i18n(kOrderNotHeldKey));
    const std::shared_ptr<const Data> data = DataService::storeData();
    const bool direct = paySelfFlag(data.get(), &SelfOrderSetting::directSendKitchen);
    // Stays false unless the store takes the cash order, so a refusal and an exception lead to the
    // same place.
    bool done = false;
    try {
      done = (co_await OrderSession::read()->counterCash(direct, order->id)).taken;
    } catch (const std::exception& e) {
      // The store could not be asked: the guest is sent to the counter like on a refusal.
      LogService::info(QStringLiteral("kiosk cash payment failed: ") + QString::fromUtf8(e.what()));
      done = false;
    }
    if (run.pageGone()) co_return ActionAnswer::dropped();
    // Handed to onAccepted below, which has no other way to learn the result. Accepted means here
    // that the attempt ended, not that the store took the order.
    _cashDone = done;
    co_return ActionAnswer::accepted();
  };
  // Chooses the next step by _cashDone. After a failed attempt the order is read once more, and if
  // there is none by then, nothing is printed or shown.
  cash.onAccepted = [this]() -> QCoro::Task<> {
    if (_cashDone) {
      if (Navigator* nav = Navigator::of(this)) nav->pushRoute(RouteSettings::named(QStringLiteral("/cash-complete")));
    } else if (const Order::Ptr order = OrderService::read()->state()) {
      _cashPaymentFailed(*order);
    }
    co_return;
  };
  _cash = new GuardedAction(this, cash);
  GuardedAction::Options pay;
  pay.name = QStringLiteral("KioskPaymentPagePay");
  // Pays nothing: it only makes sure the order is still held here before the guest goes on to the
  // tip page.
  pay.work = [](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    const std::optional<QString> notHeld = co_await kioskOrderNotHeld();
    if (run.pageGone()) co_return ActionAnswer::dropped();
    if (notHeld) co_return ActionAnswer::refused(*notHeld);
    co_return ActionAnswer::accepted();
  };
  pay.onAccepted = [this]() -> QCoro::Task<> {
    KioskTipInputRouteArgs args;
    // Read at the end of the run. It still belongs to the tile that started it, since both click
    // methods return before they write _payType while a run is going.
    args.type = _payType;
    if (Navigator* nav = Navigator::of(this)) nav->pushRoute(RouteSettings::of(QStringLiteral("KioskTipInputRoute"), QString(), args));
    co_return;
  };
  _pay = new GuardedAction(this, pay);
  // The adjustment is worked out once per page, a moment after it opens.
  Clock::instance().singleShot(kAdjustDelayMs, this, [this] {
    // Keeps its default values when there is no order or the calculation throws.
    SurchargeDiscountResponse response;
    if (const Order::Ptr order = OrderService::read()->state()) {
      try {
        response = SurchargeDiscountNotifier::read()->discountOrCharge(*order);
      } catch (const std::exception& e) {
        LogService::info(QStringLiteral("kiosk payment adjustment: ") + QString::fromUtf8(e.what()));
      }
    }
    // Set in those cases as well, because build() shows the tiles only when there is a value;
    // without it a failed calculation would leave the guest with no way to pay.
    _adjustment = response;
    // Called by hand, as _adjustment is a member and not part of a provider named in shows().
    build();
  });
  // Comes after both actions are made, since the widgets of build() rely on them.
  shows({OrderService::providerName, DataService::providerName, LanguageCode::providerName});
}

void KioskPaymentPage::build() {
  // Has to come first: a widget takes a single layout, and Qt refuses a second one while the old
  // is in place.
  clearPage(this);
  const AppTheme theme = ThemeScope::current();
  const Order::Ptr order = OrderService::read()->state();
  const std::shared_ptr<const Data> data = DataService::storeData();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TopAd(this));
  column->addWidget(new NewOrderButton(this), 0, Qt::AlignRight);
  column->addStretch(1);
  // The plain total, without surcharge or discount; those appear in the line below and on the
  // tiles.
  column->addWidget(new TopTotalView(order ? order->totalAmount : 0, this), 0, Qt::AlignHCenter);
  column->addSpacing(hi(40));
  column->addWidget(kioskCentredLabel(QStringLiteral("KioskPaymentPageWouldLike"), i18n(QStringLiteral("kiosk.payment.wouldLike")),
                            KitStyle::boldFont(theme, spi(48)), KitStyle::Ink::text, this));
  column->addSpacing(hi(20));
  if (_adjustment) {
    if (payAdjustmentType(data.get()) != 2) column->addWidget(new KioskPaymentPageDiscountCharge(*_adjustment, this));
    column->addSpacing(hi(30));
    if (order) {
      // The tiles need the card and the cash amount side by side, so these come from the
      // notifier's state, while _adjustment only feeds the line above.
      QWidget* grid = _selections(*order, SurchargeDiscountNotifier::read()->state());
      // With cash the grid has a fixed width and is centred; without it the grid spreads its three
      // columns over the full width.
      if (paySelfFlag(data.get(), &SelfOrderSetting::acceptCashPmt)) column->addWidget(grid, 0, Qt::AlignHCenter);
      else column->addWidget(grid);
    }
  }
  column->addSpacing(hi(40));
  Button::Options back = kioskButton(QStringLiteral("KioskPaymentPageBack"), i18n(QStringLiteral("back")),
      KioskLook::plain, {.width = 300, .height = 90, .fontSize = 36, .radius = 12, .elevation = 2});
  back.onPressed = [this] {
    // Going back in the middle of a run would take the page away while the store is still being
    // asked.
    if (_cash->isRunning() || _pay->isRunning()) return;
    if (Navigator* nav = Navigator::of(this)) nav->pop();
  };
  column->addWidget(new Button(back, this), 0, Qt::AlignHCenter);
  column->addSpacing(hi(20));
  column->addWidget(new PoweredByBrelmPOS(this), 0, Qt::AlignHCenter);
  column->addStretch(1);
  column->addWidget(new BottomAd(this));
}

QWidget* KioskPaymentPage::_selections(const Order& order, const SurchargeDiscountAmount& amounts) {
  const std::shared_ptr<const Data> data = DataService::storeData();
  const AppTheme theme = ThemeScope::current();
  const bool cash = paySelfFlag(data.get(), &SelfOrderSetting::acceptCashPmt);
  const bool qr = paySelfFlag(data.get(), &SelfOrderSetting::acceptCitconPmt);
  const bool amountsShown = payAdjustmentType(data.get()) != 2;
  // With cash, card and cash share the first row and the QR tile starts the second. Without cash,
  // three columns keep card and QR code side by side.
  const int columns = cash ? 2 : 3;
  auto* area = new QWidget(this);
  area->setObjectName("KioskPaymentPageSelections");
  // Two tiles of 300, the spacing of 40 and the side margins of 20 each come to 680, so they fit
  // into 700.
  if (cash) area->setFixedWidth(wi(700));
  auto* grid = new QGridLayout(area);
  grid->setContentsMargins(wi(20), 0, wi(20), 0);
  grid->setSpacing(wi(40));
  int at = 0;
  // Fills the grid row by row in the order of the calls. With two columns the third tile has at =
  // 2, which gives row 1, column 0.
  auto place = [&](QWidget* w) {
    grid->addWidget(w, at / columns, at % columns, Qt::AlignCenter);
    ++at;
  };
  // Builds a tile's content with no parent, as payTile() hands it to the button. Without an amount
  // the last row is left out and nothing is shown in its place.
  auto money = [&](const QString& key, const QString& label, char32_t glyph, std::optional<double> amount) {
    auto* content = new QWidget;
    auto* c = new QVBoxLayout(content);
    c->setSpacing(hi(10));
    c->addWidget(new IconLabel(glyph, wi(120), KitStyle::ink(KitStyle::Ink::primary), content), 0, Qt::AlignHCenter);
    c->addWidget(kioskCentredLabel(key + QStringLiteral("Label"), label, KitStyle::boldFont(theme, spi(40)), KitStyle::Ink::primary, content));
    if (amount)
      c->addWidget(kioskCentredLabel(key + QStringLiteral("Amount"), MathUtils::currencyFormat(*amount), KitStyle::boldFont(theme, spi(36)),
                           KitStyle::Ink::primary, content));
    return content;
  };
  // For a total of 20.00 with a card surcharge of 0.60 and a cash discount of 1.00, this tile
  // shows 20.60 and the cash tile 19.00.
  place(payTile(QStringLiteral("KioskPaymentPageCreditCard"),
             money(QStringLiteral("KioskPaymentPageCreditCard"), i18n(QStringLiteral("kiosk.payment.creditCard")), kCardGlyph,
                   amountsShown ? std::optional<double>(order.totalAmount + amounts.cardSurchargeAmount) : std::nullopt),
             [this] { _creditCardClick(); }, area));
  if (cash) {
    Button* cashTile =
        payTile(QStringLiteral("KioskPaymentPageCashTile"),
             money(QStringLiteral("KioskPaymentPageCashTile"), i18n(QStringLiteral("kiosk.payment.cash")), kCashGlyph,
                   amountsShown ? std::optional<double>(order.totalAmount - amounts.cashDiscountAmount) : std::nullopt),
             [] {}, area);
    // The tile's own tap handler is empty; the press reaches the action through this call. It is
    // repeated for each new tile, while the action stays the same over rebuilds.
    _cash->attach(cashTile);
    place(cashTile);
  }
  if (qr) {
    auto* content = new QLabel;
    content->setObjectName("KioskPaymentPageQrCodeImage");
    const QString picture = AssetPaths::path(kQrPicture);
    // Without the picture the tile shows the letters "QR", which is what the font and ink below
    // are for.
    if (QFile::exists(picture)) content->setPixmap(QPixmap(picture).scaled(wi(240), wi(240), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else content->setText(QStringLiteral("QR"));
    content->setAlignment(Qt::AlignCenter);
    content->setFont(KitStyle::boldFont(theme, spi(60)));
    KitStyle::inkText(content, KitStyle::Ink::primary);
    place(payTile(QStringLiteral("KioskPaymentPageQrCode"), content, [this] { qrcodeClick(); }, area));
  }
  return area;
}

void KioskPaymentPage::_creditCardClick() {
  // Ignores the tap while either action runs, and does so before _payType is written, so that a
  // run in progress keeps its own type.
  if (_cash->isRunning() || _pay->isRunning()) return;
  _payType = QStringLiteral("creditCard");
  _pay->trigger();
}

void KioskPaymentPage::qrcodeClick() {
  if (_cash->isRunning() || _pay->isRunning()) return;
  _payType = QStringLiteral("qrcode");
  _pay->trigger();
}

void KioskPaymentPage::_cashPaymentFailed(Order order) {
  // Started and not waited for, so the dialog opens at once. It is given no owner, unlike the
  // dialog below, because the slip should come out even if the page has gone.
  spawn(PrintService::printOrder(order), nullptr);
  // An order without a sequence number gives an empty text, and the dialog then shows a gap in
  // place of the number.
  const QString number = order.sequenceNumber ? QString::number(*order.sequenceNumber) : QString();
  // The answer comes when the guest closes the dialog, and the page may be gone by then.
  QPointer<KioskPaymentPage> self(this);
  spawn(showPortraitKioskExclusiveDialog(dialogNavigatorKey(),
                                         [number] {
                                           return kioskCashierDialog({.key = QStringLiteral("KioskPaymentFailedDialog"),
                                                                      .number = number,
                                                                      .messageKey = QStringLiteral("kiosk.payment.cashPay")});
                                         }),
        this, [self](QVariant result) {
          // Only "ok", which closes with true, leads back to the start; any other end leaves the
          // guest on this page.
          if (!self || !result.toBool()) return;
          if (Navigator* nav = Navigator::of(self))
            nav->replaceAll({RouteSettings::named(QStringLiteral("KioskMainRoute"))});
        });
}

}  // namespace kiosk
