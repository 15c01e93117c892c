/*
 * Keeps the guest's tip in two values: _cents is what the keypad field shows, _selected is the tip
 * that counts. A key changes _cents at once, and a timer later copies it into _selected; a tap on
 * a suggestion or on "no tip" cancels that timer, zeroes _cents and writes _selected directly.
 * Both ways end in build(), which redraws the total, the heading and the tiles from these members.
 * Confirm first forces a waiting amount into _selected, then does the order work its type needs,
 * and its accepted step opens the payment page.
 */
#include "ui/front_ends/kiosk/pages/tip_input_page/kiosk_tip_input_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "providers/language/language_code.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/pages/payment_page/kiosk_cashier_dialog.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_buttons.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/front_ends/kiosk/widgets/kiosk_panel.h"
#include "ui/front_ends/kiosk/widgets/new_order_button.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/number_entry/money_entry.h"

namespace kiosk {
namespace {

// Shared by the digit keys and the backspace key, so that all keys of the pad have the same size
// and look.
Button::Options tipKeyOptions(const QString& key, const QString& text) {
  Button::Options b = kioskButton(key, text,
      KioskLook::plain, {.width = 160, .height = 80, .fontSize = 44, .radius = 12, .elevation = 1});
  return b;
}

}  // namespace

TipsKeyboard::TipsKeyboard(std::function<void(int)> numberClick, QWidget* parent) : QWidget(parent) {
  setObjectName("TipsKeyboard");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, hi(10), 0, hi(10));
  grid->setHorizontalSpacing(wi(20));
  grid->setVerticalSpacing(hi(10));
  for (int digit = 0; digit <= 9; ++digit) {
    Button::Options b = tipKeyOptions(QStringLiteral("TipsKeyboard-%1").arg(digit), QString::number(digit));
    b.onPressed = [numberClick, digit] { numberClick(digit); };
    // Digits 1 to 9 fill three columns from the top: 6 gives row 5 / 3 = 1 and column 5 % 3 = 2.
    // Zero does not fit the formula and is put in the middle of the fourth row.
    const int row = digit == 0 ? 3 : (digit - 1) / 3;
    const int col = digit == 0 ? 1 : (digit - 1) % 3;
    grid->addWidget(new Button(b, this), row, col);
  }
}

// Works on whole cents, so no rounding can creep in; it expects zero or more. For 123456705 the
// dollars are 1234567, commas go in at 4 and then at 1, and the remainder 5 is padded to two
// digits: "$ 1,234,567.05".
QString KioskTipInputPage::moneyText(qint64 cents) {
  const qint64 dollars = cents / 100;
  QString whole = QString::number(dollars);
  // Runs from the right so that a comma already inserted does not shift the places still to come.
  // Stopping above 0 keeps "123" free of a leading comma.
  for (int at = whole.size() - 3; at > 0; at -= 3) whole.insert(at, QLatin1Char(','));
  return QStringLiteral("$ ") + whole + QLatin1Char('.') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

KioskTipInputPage::KioskTipInputPage(std::optional<QString> type, QWidget* parent) : PageBase(parent), _type(std::move(type)) {
  setObjectName("KioskTipInputPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  GuardedAction::Options confirm;
  confirm.name = QStringLiteral("KioskTipInputPageConfirm");
  confirm.work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    // Has to come before the tip is read: an amount typed less than 300 ms ago is still waiting
    // for its timer and would be missed.
    _flushTyped();
    const double tip = tipInEffect();
    // A page without a type matches neither comparison and goes straight to the accepted answer,
    // with nothing changed on the order.
    if (_type == QLatin1String("qrcode")) {
      // The store's order, with its new total, becomes the current one; a refusal stops here.
      const Order::Ptr order = co_await OrderService::read()->setTip(tip);
      if (run.pageGone()) co_return ActionAnswer::dropped();
      co_return ActionAnswer::of(order != nullptr, QStringLiteral("The tip could not be added. Please try again."));
    }
    if (_type == QLatin1String("creditCard")) {
      // The card's tip rides with the sale. A tip the QR road left on the order (the guest went
      // back from it) would stay due beside it, and the card would not settle the order: it is
      // taken off first.
      const Order::Ptr order = OrderService::read()->state();
      // The limit of half a cent treats tiny floating-point remainders as no tip, while a real tip
      // of 0.01 is still taken off.
      if (order && order->getTipsRemaining() >= 0.005) {
        const Order::Ptr cleared = co_await OrderService::read()->setTip(0);
        if (run.pageGone()) co_return ActionAnswer::dropped();
        co_return ActionAnswer::of(cleared != nullptr, QStringLiteral("The tip could not be changed. Please try again."));
      }
    }
    co_return ActionAnswer::accepted();
  };
  confirm.onAccepted = [this]() -> QCoro::Task<> {
    Navigator* nav = Navigator::of(this);
    if (!nav) co_return;
    // The card page gets the tip as its argument. The QR page gets none, because the work step has
    // already put the tip on the order.
    if (_type == QLatin1String("creditCard")) {
      KioskCreditCardRouteArgs args;
      args.selectedTip = tipInEffect();
      nav->pushRoute(RouteSettings::of(QStringLiteral("KioskCreditCardRoute"), QString(), args));
    } else if (_type == QLatin1String("qrcode")) {
      nav->pushRoute(RouteSettings::named(QStringLiteral("/qrcodePay")));
    }
    co_return;
  };
  _confirm = new GuardedAction(this, confirm);
  // The first adjustment runs 30 ms after construction instead of inside it. The build that
  // follows is needed for the total to show what the adjustment left in the surcharge state.
  Clock::instance().singleShot(kAdjustDelayMs, this, [this] {
    _adjust();
    build();
  });
  shows({DataService::providerName, LanguageCode::providerName});
}

// Without an order there is nothing to adjust. A failure is logged and goes no further, so the tap
// or timer that called this still reaches its build(), which uses whatever surcharge the notifier
// holds.
void KioskTipInputPage::_adjust() {
  const Order::Ptr order = OrderService::read()->state();
  if (!order) return;
  try {
    SurchargeDiscountNotifier::read()->discountOrCharge(*order);
  } catch (const std::exception& e) {
    LogService::info(QStringLiteral("kiosk tip adjustment: ") + QString::fromUtf8(e.what()));
  }
}

void KioskTipInputPage::build() {
  clearPage(this);
  // The label was part of the cleared content; null keeps _showField from touching it until the
  // new one is made below.
  _field = nullptr;
  const AppTheme theme = ThemeScope::current();
  const Order::Ptr order = OrderService::read()->state();
  QList<TipSelection> suggestions;
  if (order) {
    // When the suggestions fail, the list stays empty and the page is still built, leaving the
    // keypad and "no tip" to choose from.
    try {
      suggestions = TipSelect::getTipsSuggestion(order->orderType, order->subtotalAmount);
    } catch (const std::exception& e) {
      LogService::info(QStringLiteral("kiosk tip suggestions: ") + QString::fromUtf8(e.what()));
    }
  }
  // The default suggestion is offered on the first build alone. Without this flag a guest who
  // chose "no tip" would get the default back on the next rebuild. The first build sets the flag
  // even if it had no suggestions to pick from.
  if (!_started) {
    _started = true;
    for (const TipSelection& s : suggestions)
      if (s.isDefault) {
        _selected = s;
        break;
      }
  }
  const double surcharge = SurchargeDiscountNotifier::read()->state().cardSurchargeAmount;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TopAd(this));
  column->addWidget(new NewOrderButton(this), 0, Qt::AlignRight);
  column->addStretch(1);
  // The tip is added on top of the order's own total, and a missing order counts as 0. A total of
  // 20.00 with a tip of 3.00 and a surcharge of 0.60 shows as 23.60.
  column->addWidget(new TopTotalView((order ? order->totalAmount : 0) + tipInEffect() + surcharge, this), 0, Qt::AlignHCenter);
  column->addSpacing(hi(30));
  column->addWidget(kioskCentredLabel(QStringLiteral("KioskTipInputPageHeading"),
                            i18n(QStringLiteral("kiosk.tipInput.tipAmount"),
                                 {{QStringLiteral("tip"), QString::number(tipInEffect(), 'f', 2)}}),
                            KitStyle::boldFont(theme, spi(44)), KitStyle::Ink::text, this));
  column->addSpacing(hi(30));
  auto* tiles = new QHBoxLayout;
  tiles->setSpacing(wi(30));
  tiles->addStretch(1);
  for (const TipSelection& s : suggestions) {
    const bool chosen = _selected && *_selected == s;
    const KitStyle::Ink ink = chosen ? KitStyle::Ink::onPrimary : KitStyle::Ink::primary;
    const QString key = QStringLiteral("KioskTipInputPageTip-%1").arg(s.index);
    auto* content = new QWidget;
    auto* c = new QVBoxLayout(content);
    c->setSpacing(hi(6));
    // A suggestion without a percentage shows its amount alone.
    if (s.percentage)
      c->addWidget(kioskCentredLabel(key + QStringLiteral("Percent"), QString::number(*s.percentage, 'f', 0) + QLatin1Char('%'),
                           KitStyle::boldFont(theme, spi(48)), ink, content));
    c->addWidget(kioskCentredLabel(key + QStringLiteral("Amount"), QStringLiteral("$") + QString::number(s.tip, 'f', 2),
                         KitStyle::font(theme, spi(32)), ink, content));
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    Button::Options b;
    b.key = key;
    b.child = content;
    b.width = wi(190);
    b.height = hi(170);
    b.radius = ri(16);
    b.elevation = 2;
    b.backgroundInk = chosen ? KitStyle::Ink::primary : KitStyle::Ink::cardFill;
    b.borderInk = KitStyle::Ink::primary;
    // The suggestion is captured by value because the list is local to build() and is gone by the
    // time the tile is tapped.
    b.onPressed = [this, s] { _tipClick(s); };
    tiles->addWidget(new Button(b, this));
  }
  tiles->addStretch(1);
  column->addLayout(tiles);
  column->addSpacing(hi(30));
  auto* box = new KioskPanel({.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::outline, .borderWidth = wi(2), .radius = ri(16)}, this);
  box->setObjectName("KioskTipInputPageEnterTip");
  box->setFixedWidth(wi(600));
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(wi(20), hi(14), wi(20), hi(14));
  boxColumn->addWidget(kioskCentredLabel(QStringLiteral("KioskTipInputPageEnterTipLabel"), i18n(QStringLiteral("kiosk.tipInput.enterTip")),
                               KitStyle::font(theme, spi(30)), KitStyle::Ink::secondaryText, box));
  _field = kioskCentredLabel(QStringLiteral("KioskTipInputPageAmount"), QString(), KitStyle::boldFont(theme, spi(52)), KitStyle::Ink::text, box);
  boxColumn->addWidget(_field);
  // The label was created empty, so the amount has to be filled in here; this also restores a
  // typed amount after a rebuild.
  _showField();
  column->addWidget(box, 0, Qt::AlignHCenter);
  column->addSpacing(hi(24));
  Button::Options none;
  none.key = QStringLiteral("KioskTipInputPageNoTip");
  none.text = i18n(QStringLiteral("kiosk.tipInput.noTip"));
  none.fontSize = spi(36);
  none.width = wi(600);
  none.height = hi(90);
  none.radius = ri(12);
  none.elevation = 2;
  // Takes the filled look while no tip is selected, as a suggestion tile does when it is the
  // chosen one.
  none.backgroundInk = _selected ? KitStyle::Ink::cardFill : KitStyle::Ink::primary;
  none.borderInk = KitStyle::Ink::primary;
  none.textInk = _selected ? KitStyle::Ink::primary : KitStyle::Ink::onPrimary;
  none.onPressed = [this] { _noTipClick(); };
  column->addWidget(new Button(none, this), 0, Qt::AlignHCenter);
  column->addSpacing(hi(24));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(wi(40));
  buttons->addStretch(1);
  Button::Options back = kioskButton(QStringLiteral("KioskTipInputPageBack"), i18n(QStringLiteral("back")),
      KioskLook::plain, {.width = 280, .height = 90, .fontSize = 36, .radius = 12, .elevation = 2});
  back.onPressed = [this] {
    // Leaving is refused while confirm runs, since a change to the order's tip may still be under
    // way.
    if (_confirm->isRunning()) return;
    if (Navigator* nav = Navigator::of(this)) nav->pop();
  };
  buttons->addWidget(new Button(back, this));
  Button::Options ok = kioskButton(QStringLiteral("KioskTipInputPageConfirm"), i18n(QStringLiteral("confirm")),
      KioskLook::primary, {.width = 280, .height = 90, .fontSize = 36, .radius = 12, .elevation = 2});
  ok.onPressed = [] {};  // the guarded action runs it
  auto* confirm = new Button(ok, this);
  // Attached again on each build because the button is new. Without a known type the button keeps
  // just its empty handler, so a tap on it does nothing.
  if (_type == QLatin1String("creditCard") || _type == QLatin1String("qrcode")) _confirm->attach(confirm);
  buttons->addWidget(confirm);
  buttons->addStretch(1);
  column->addLayout(buttons);
  column->addStretch(1);
  auto* band = new QWidget(this);
  band->setObjectName("KioskTipInputPagePad");
  KitStyle::fill(band, KitStyle::Ink::cardFill);
  band->setFixedHeight(hi(400));
  auto* bandRow = new QHBoxLayout(band);
  bandRow->setContentsMargins(0, 0, 0, 0);
  // Balances the band of the same width that holds the backspace key on the right, so the digits
  // stand in the middle of the page.
  bandRow->addSpacing(wi(250));
  bandRow->addStretch(1);
  bandRow->addWidget(new TipsKeyboard([this](int digit) { _numberClick(digit); }, band));
  bandRow->addStretch(1);
  auto* right = new QVBoxLayout;
  right->setContentsMargins(0, hi(10), 0, 0);
  auto* glyph = new IconLabel(AppIcons::backspaceOutlined, wi(50), KitStyle::ink(KitStyle::Ink::text));
  Button::Options bs = tipKeyOptions(QStringLiteral("KioskTipInputPageBackspace"), QString());
  bs.child = glyph;
  // Lets a press on the glyph through to the button that carries it.
  glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
  bs.onPressed = [this] { _backSpaceClick(); };
  right->addWidget(new Button(bs, band), 0, Qt::AlignHCenter);
  right->addStretch(1);
  auto* rightBand = new QWidget(band);
  rightBand->setFixedWidth(wi(250));
  rightBand->setLayout(right);
  bandRow->addWidget(rightBand);
  column->addWidget(band);
}

// Changes the label's text without a rebuild, so each key shows at once while the total and
// heading wait for the debounce.
void KioskTipInputPage::_showField() {
  if (_field) _field->setText(moneyText(_cents));
}

void KioskTipInputPage::_tipClick(const TipSelection& tip) {
  // A pending timer has to be stopped first, or it would fire within 300 ms and replace the tapped
  // suggestion with the amount typed before it.
  _typed.cancel();
  _cents = 0;
  // Copied before build() runs, because the argument refers to a value held by the tapped button's
  // handler and build() clears that button away.
  _selected = tip;
  _adjust();
  build();
}

void KioskTipInputPage::_noTipClick() {
  // As with a suggestion, an amount still waiting for its timer must not come back after the guest
  // has declined a tip.
  _typed.cancel();
  _selected.reset();
  _cents = 0;
  _adjust();
  build();
}

void KioskTipInputPage::_numberClick(int digit) { _key(QString::number(digit)); }

void KioskTipInputPage::_backSpaceClick() { _key(QStringLiteral("back")); }

void KioskTipInputPage::_key(const QString& key) {
  // Backspace on an empty field ends here, before the debounce, so a chosen suggestion stays
  // selected instead of giving way to a typed amount of 0.
  if (key == u"back" && _cents < 1) return;
  // The entry is made afresh from _cents for each key, so _cents is the one place the typed amount
  // is kept. A refused key changes neither the field nor the timer.
  MoneyEntry tip(MoneyEntry::Field::tip, _cents);
  if (!tip.key(key)) return;
  _cents = tip.cents();
  _showField();
  _debounce();
}

// Each key restarts the wait, so a run of keys causes one rebuild: keys at 0, 200 and 400 ms lead
// to a single one at about 700 ms.
void KioskTipInputPage::_debounce() {
  _typed.cancel();
  _typed = Clock::instance().singleShot(kDebounceMs, this, [this] {
    _takeTyped();
    build();
  });
}

// Turns the cents into a selection with just the amount set: 450 becomes a tip of 4.5.
void KioskTipInputPage::_takeTyped() {
  TipSelection typed;
  typed.tip = double(_cents) / 100.0;
  _selected = typed;
}

void KioskTipInputPage::_flushTyped() {
  // With no timer waiting there is nothing new to take. Going on would overwrite a tapped
  // suggestion with the 0 cents that the tap left in the field.
  if (!_typed.isActive()) return;
  _typed.cancel();
  _takeTyped();
}

}  // namespace kiosk
