/*
 * Shows two small cards around a MagTek card sale: one while the reader takes the payment, with a
 * way to cancel, and one after the reader was lost. Each view makes its card once and refills the
 * body at a redraw, so what must survive lives outside the body: the cancel mark in an app-wide
 * holder, the dots in a string, the running cancel in a guarded action. A cancel goes from the
 * button through that action to _onCancel, which sets the mark, has the body drawn again and,
 * after a delay, asks the reader.
 */
#include "ui/front_ends/landscape/pages/payment_page/widgets/magtek_sale_views.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <exception>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/magtek_service/magtek_service.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/providers.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// The card of both views: the theme's dialog colour, rounded, the content in its body.
DialogCard* _magtekCard(QWidget* owner, const QString& key) {
  // The owner can hold just one layout, so this runs once, in the constructor, and redraws touch
  // only the card's body.
  auto* outer = new QVBoxLayout(owner);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* card = new DialogCard({.key = key, .titleLook = DialogCard::TitleLook::none, .radius = 12}, owner);
  outer->addWidget(card);
  return card;
}

void _magtekEmpty(DialogCard* card) {
  // The body layout itself stays in use: _build takes it from the card again right after this and
  // adds the new widgets to it.
  LayoutUtils::emptyLater(card->body());
}

}  // namespace

// --- the payment-in-progress pop-up ----------------------------------------------------------

void PaymentProcessPopup::setCancelling(bool value) {
  try {
    Providers::read<IsCancellingCCPayment>(AppWideProviders::isCancellingCCPayment)->setIsCancellingCCPayment(value);
  } catch (const std::exception& e) {
    // A missing holder is logged and goes no further, so _onCancel still reaches the reader.
    qCWarning(lcUi) << "card sale: no cancelling holder:" << e.what();
  }
}

bool PaymentProcessPopup::isCancelling() {
  try {
    return Providers::read<IsCancellingCCPayment>(AppWideProviders::isCancellingCCPayment)->state();
  } catch (const std::exception&) {
    // Without a holder no cancel can have been marked, so the pop-up shows its Cancel button.
    return false;
  }
}

PaymentProcessPopup::PaymentProcessPopup(QWidget* parent) : QFrame(parent) {
  setObjectName("PaymentProcessPopup");
  _card = _magtekCard(this, "PaymentProcessPopupCard");
  // The work below may be started when the pop-up is already gone, so it holds a QPointer and
  // tests it before the call.
  QPointer<PaymentProcessPopup> self(this);
  // One cancel per sale: a second tap while it runs does nothing. The cancel asks nothing of the
  // store, so its end is the reader's word on the sale, not this run's.
  _cancel = new GuardedAction(this, {.name = "PaymentProcessPopupCancel",
                                     .work = [self](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                       // Awaiting the whole of _onCancel keeps the run open
                                       // through the delay and the request to the reader, and for
                                       // that time a second tap is ignored.
                                       if (self) co_await self->_onCancel();
                                       co_return ActionAnswer::accepted();
                                     },
                                     .mask = false});
  // Its texts and lengths follow the language and the scale; a cancel under way goes on.
  ScreenWatch::follow(this, {}, [this] { _build(); });
  // This comes last because _build fills _card and attaches the button to _cancel, so both must
  // exist.
  _build();
}

void PaymentProcessPopup::_build() {
  _magtekEmpty(_card);
  // The dots timer can tick after this redraw, so it must find null and not the label just given
  // up. The pointer is set again only in the cancelling branch.
  _dotsLabel = nullptr;
  setFixedSize(std::max(wi(520), 200), std::max(hi(300), 120));
  const AppTheme theme = ThemeScope::current();
  QVBoxLayout* column = _card->body();
  column->setContentsMargins(wi(20), hi(16), wi(20), hi(16));
  auto* icon = new QLabel(_card);
  icon->setObjectName("PaymentProcessPopupIcon");
  const int side = std::max(spi(100), 24);
  icon->setPixmap(IconProvider::instance().glyph(AppIcons::brelmPayOnDevice, side,
                                                 KitStyle::ink(theme, KitStyle::Ink::primaryDark), devicePixelRatioF()));
  icon->setAlignment(Qt::AlignCenter);
  column->addWidget(icon);
  column->addStretch();
  auto* text = new QLabel(i18n("pos.paymentPage.completePaymentOnDevice"), _card);
  text->setObjectName("PaymentProcessPopupText");
  text->setAlignment(Qt::AlignCenter);
  text->setWordWrap(true);
  text->setFont(KitStyle::font(theme, spi(24)));
  KitStyle::inkText(text, KitStyle::Ink::text);
  column->addWidget(text);
  column->addStretch();
  // The choice reads the app-wide mark, not a member, so a pop-up made while a cancel is marked
  // shows the cancelling row at once.
  if (!isCancelling()) {
    auto* cancel = new Button({.key = "PaymentProcessPopupCancel",
                               .height = std::max(hi(60), 24),
                               .width = std::max(wi(210), 80),
                               .onPressed = [] {},
                               .radius = 6,
                               .noBorder = true,
                               .text = i18n("pos.paymentPage.cancel"),
                               .fontSize = spi(19),
                               .backgroundInk = KitStyle::Ink::primary,
                               .textInk = KitStyle::Ink::onPrimary},
                              _card);
    // The guarded action handles the press. The button's own onPressed is empty, so the cancel
    // does not start outside the guard.
    _cancel->attach(cancel);
    column->addWidget(cancel, 0, Qt::AlignHCenter);
    return;
  }
  auto* box = new QWidget(_card);
  box->setObjectName("PaymentProcessPopupCancelling");
  box->setFixedSize(std::max(wi(330), 120), std::max(hi(60), 24));
  KitStyle::fill(box, KitStyle::Ink::primary);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(wi(8), 0, wi(8), 0);
  row->addStretch();
  auto* label = new QLabel(i18n("pos.paymentPage.cancelingTransaction"), box);
  label->setObjectName("PaymentProcessPopupCancellingText");
  label->setFont(KitStyle::font(theme, spi(19)));
  KitStyle::inkText(label, KitStyle::Ink::onPrimary);
  row->addWidget(label);
  // The label starts from the dots reached so far, so a redraw during a cancel does not begin the
  // sequence again.
  _dotsLabel = new QLabel(_dots, box);
  _dotsLabel->setObjectName("PaymentProcessPopupDots");
  _dotsLabel->setFont(KitStyle::font(theme, spi(21)));
  // The row is centred by its stretches, so a label growing with each dot would push the text
  // sideways; the minimum width reserves room.
  _dotsLabel->setMinimumWidth(std::max(wi(40), 16));
  KitStyle::inkText(_dotsLabel, KitStyle::Ink::onPrimary);
  row->addWidget(_dotsLabel);
  row->addStretch();
  column->addWidget(box, 0, Qt::AlignHCenter);
}

QCoro::Task<> PaymentProcessPopup::_onCancel() {
  QPointer<PaymentProcessPopup> self(this);
  // The mark is set before the redraw is queued, because _build chooses between the button and the
  // cancelling row by it.
  setCancelling(true);
  // The cancel button leaves once the press that started it is over.
  QMetaObject::invokeMethod(this, [this] { _build(); }, Qt::QueuedConnection);
  _dotsTimer = Clock::instance().repeating(kDotsMs, this, [this] {
    // The string goes from empty to one, two and three dots and back to empty: four ticks of 500
    // ms, or 2 seconds a round.
    _dots = _dots.size() >= 3 ? QString() : _dots + QStringLiteral("•");
    if (_dotsLabel) _dotsLabel->setText(_dots);
  });
  // No member may be used after this wait, as the pop-up can be deleted during it; the request
  // below is a static call and needs none.
  co_await Clock::instance().sleep(kCancelDelayMs);
  // The reader is asked even when the pop-up has gone meanwhile: the cashier asked to cancel.
  try {
    co_await MagtekService::cancelTransaction();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card sale: the reader did not take the cancel:" << e.what();
  }
  (void)self;
}

// --- the reconnected-reader dialog ---------------------------------------------------------

MagtekDisconnectAlert::MagtekDisconnectAlert(bool reconnected, QWidget* parent)
    : QFrame(parent), _reconnected(reconnected) {
  setObjectName("MagtekDisconnectAlert");
  _card = _magtekCard(this, "MagtekDisconnectAlertCard");
  ScreenWatch::follow(this, {}, [this] { _build(); });
  _build();
}

void MagtekDisconnectAlert::_build() {
  _magtekEmpty(_card);
  // Only the width is fixed; the height is left to the wrapped sentence, which is longer when the
  // reader did not reconnect.
  setFixedWidth(std::max(wi(500), 200));
  const AppTheme theme = ThemeScope::current();
  QVBoxLayout* column = _card->body();
  column->setContentsMargins(wi(24), hi(24), wi(24), hi(24));
  column->setSpacing(hi(16));
  // Both sentences are fixed strings, not translation keys, so a change of language leaves them as
  // they are.
  auto* text = new QLabel(_reconnected ? kText : kNotReconnectedText, _card);
  text->setObjectName("MagtekDisconnectAlertText");
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignCenter);
  text->setFont(KitStyle::font(theme, spi(25)));
  KitStyle::inkText(text, KitStyle::Ink::text);
  column->addWidget(text);
  column->addWidget(new Button({.key = "MagtekDisconnectAlertContinuous",
                                .height = std::max(hi(60), 24),
                                .width = std::max(wi(200), 80),
                                .onPressed = [this] { _onContinuous(); },
                                .radius = 6,
                                .noBorder = true,
                                .text = QStringLiteral("Continuous"),
                                .fontSize = spi(21),
                                .backgroundInk = KitStyle::Ink::primary,
                                .textInk = KitStyle::Ink::onPrimary},
                               _card),
                    0, Qt::AlignHCenter);
}

void MagtekDisconnectAlert::_onContinuous() {
  QPointer<MagtekDisconnectAlert> self(this);
  // Quick taps share one tag and so lead to one pop, 200 ms after the last; separate pops could
  // close more than this dialog.
  Debouncer::debounce(kDebounceTag, 200, this, [self] {
    // The dialog may be deleted during the wait, and then nothing is left to close.
    if (!self) return;
    Navigator* nav = Navigator::of(self);
    if (!nav || !nav->pop()) qCDebug(lcUi) << "card sale: the reconnected-reader dialog was not closed";
  });
}

}  // namespace landscape
