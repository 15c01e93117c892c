/*
 * Shows a card that sends the guest to the counter and returns the tablet to its start page when
 * the guest presses OK or a countdown runs out. Both ways end in _finish(), which lets the
 * callback run once only. showAndGoHome builds the card with a callback that removes its route and
 * resets the navigator's stack; showApprovedKept first starts printing the receipt, then opens the
 * same card with another line of text.
 */
#include "ui/front_ends/tablet/widgets/cash_view/cash_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "services/store/order/order_service.h"
#include "services/store/payment/payment_printer.h"
#include "utils/async/spawn.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/page_text/page_text.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"

namespace tablet {
namespace {

constexpr char32_t kCounterGlyph = 62315;

QLabel* _cashLine(const QString& key, const QString& text, int size, int weight, KitStyle::Ink ink, QWidget* parent) {
  // 780 is the card's width of 900 less the padding of 60 on each side; these numbers must follow
  // the ones in the constructor.
  QLabel* label = pageLine(key, text, size, weight, ink, parent);
  // A fixed width, so that a wrapped line takes the height it needs inside the card.
  label->setFixedWidth(wi(900 - 2 * 60));
  // Asked only after the width is fixed, because a wrapped label's height depends on it.
  label->setMinimumHeight(label->heightForWidth(label->width()));
  return label;
}

}  // namespace

Cash::Cash(std::function<void()> callback, QString lineKey, QWidget* parent)
    : DialogCard({.key = QStringLiteral("Cash"),
                  .titleLook = TitleLook::none,
                  .radius = ri(20),
                  .fill = QColor(),
                  .width = wi(900),
                  .padding = QMargins(wi(60), hi(50), wi(60), hi(50)),
                  .spacing = hi(24)},
                 parent),
      _callback(std::move(callback)) {
  KitStyle::shadow(this, 16, {0, 4});
  auto* icon = new IconLabel(kCounterGlyph, spi(160), KitStyle::ink(KitStyle::Ink::primary), this);
  icon->setObjectName("CashIcon");
  body()->addWidget(icon, 0, Qt::AlignHCenter);
  const std::shared_ptr<OrderService> orders = OrderService::read();
  const QString number = orders && orders->state() ? orders->state()->orderNumber : QString();
  // Without an order, or with one that has no number yet, the line is left out. The number is read
  // once, so a later change to the order doesn't reach the card.
  if (!number.isEmpty()) {
    body()->addWidget(_cashLine(QStringLiteral("CashOrderNumber"), i18n(QStringLiteral("kiosk.payment.order")) + number, 72,
                            QFont::Bold, KitStyle::Ink::primaryDark, this));
  }
  body()->addWidget(_cashLine(QStringLiteral("CashLine"), i18n(lineKey), 40, QFont::Normal, KitStyle::Ink::secondaryText, this));
  auto* ok = new Button({.key = QStringLiteral("CashOk"),
                         .height = hi(100),
                         .width = wi(420),
                         .onPressed = [this] {
                           if (_done) return;
                           QPointer<Cash> self(this);
                           Debouncer::debounce(kOkTag, kOkDebounceMs, this, [self] {
                             if (self) self->_finish();
                           });
                         },
                         .radius = ri(12),
                         .elevation = 0,
                         .fontSize = spi(40),
                         .backgroundInk = KitStyle::Ink::primary,
                         .borderInk = KitStyle::Ink::primary,
                         .textInk = KitStyle::Ink::onPrimary},
                        this);
  // Must be set before the first _label(), which writes the button's text through it; the button
  // is created without one.
  _ok = ok;
  body()->addSpacing(hi(16));
  body()->addWidget(ok, 0, Qt::AlignHCenter);
  _label();
  // Counts from the card's first showing: 15 s … 0 s, then the callback on the next tick.
  _tick = Clock::instance().repeating(1000, this, [this] {
    // Starting from 15, fifteen ticks bring the count to 0 and the sixteenth finishes, so "0 s"
    // stays readable for a full second.
    if (_seconds <= 0) {
      _finish();
      return;
    }
    --_seconds;
    _label();
  });
}

// The repeating tick captures a bare `this`, so it must not outlive the card.
Cash::~Cash() { _tick.cancel(); }

void Cash::_label() {
  if (_ok) _ok->setText(i18n(QStringLiteral("ok")) + QStringLiteral(" (") + QString::number(_seconds) + QStringLiteral(" s)"));
}

void Cash::_finish() {
  if (_done) return;
  // Set before the callback runs, so that a call coming back in here returns at once.
  _done = true;
  _tick.cancel();
  // When the countdown wins, an OK press may still be waiting out its 300 ms; it is dropped here.
  Debouncer::cancel(kOkTag);
  // The callback may close the card: it runs from a copy.
  const std::function<void()> callback = _callback;
  if (callback) callback();
}

Cash* Cash::showAndGoHome(QWidget* context, QString lineKey, QString start) {
  Navigator* root = context ? Navigator::rootOf(context) : nullptr;
  if (!root) return nullptr;
  QPointer<Navigator> nav(root);
  auto* card = new Cash(
      [nav, start]() {
        // The navigator may have gone while the card was counting, hence the QPointer instead of
        // the bare pointer.
        if (!nav) return;
        // Closes the card (never whatever else might be on top), then the tablet starts again.
        if (Route* top = nav->top(); top && top->name() == kRouteName) nav->removeRoute(top);
        nav->replaceAll({RouteSettings::named(start)});
      },
      std::move(lineKey));
  // The callback recognises the card by this route name, so the two must match.
  Route* route = nav->pushDialog(card, DialogOptions().named(kRouteName).dismissible(false));
  // Neither a tap outside nor the back action closes it.
  if (route) route->willPop = [] { return false; };
  return card;
}

Cash* Cash::showApprovedKept(QWidget* context) {
  const std::shared_ptr<OrderService> orders = OrderService::read();
  const Order::Ptr order = orders ? orders->state() : nullptr;
  // Printing is started but not waited for, and the card appears even when there is no order or no
  // printer installed.
  if (order && PaymentPrinter::installed()) spawn(PaymentPrinter::installed()->printOrder(order), nullptr);
  return showAndGoHome(context, kApprovedKeptKey);
}

}  // namespace tablet
