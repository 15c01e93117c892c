/*
 * Waits for a QR code payment by asking the store for the order again and again. The constructor
 * notes the order's id and the start time and sets a single timer; each _poll() then either ends
 * the wait with an outcome (paid, voided or expired) or sets the timer for the next question. Each
 * ending leads elsewhere: to the receipt, to the kiosk's start, or through a dialog back to the
 * page before. build() may run at any time in between, so what must last is kept in members, and
 * the hidden scanner input is carried over from one build to the next.
 */
#include "ui/front_ends/kiosk/pages/qr_code_payment_page/kiosk_qr_code_payment_page.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QVBoxLayout>

#include "platform/asset_paths.h"
#include "providers/language/language_code.h"
#include "services/http/log/log_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/kiosk/kiosk_exclusive_dialog.h"
#include "ui/front_ends/kiosk/pages/payment_page/kiosk_cashier_dialog.h"
#include "ui/front_ends/kiosk/widgets/kiosk_buttons.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/front_ends/kiosk/widgets/kiosk_panel.h"
#include "ui/front_ends/kiosk/widgets/new_order_button.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/powered_by_brelm_pos.h"
#include "ui/shared_pages/start_language.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace kiosk {
namespace {

// Whole milliseconds, cut and not rounded: 1999 microseconds give 1. It uses the same clock as the
// poll timer, so both move together.
qint64 nowMs() { return Clock::instance().nowMicrosUtc() / 1000; }

// The help: the picture in an 800 × 800 frame with rounded corners on a clear background. It
// has no button of its own and its barrier does not close it: a tap on the picture does.
QWidget* qrHelpDialog() {
  auto* frame = new QWidget;
  frame->setObjectName("KioskQRCodePaymentHelp");
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  const AppTheme theme = ThemeScope::current();
  auto* face = new KioskPanel({.fill = KitStyle::Ink::cardFill, .border = std::nullopt, .borderWidth = 0, .radius = ri(30)});
  // The face covers the whole button, so it has to let taps through for the picture to close the
  // help.
  face->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* faceLayout = new QVBoxLayout(face);
  faceLayout->setContentsMargins(wi(40), wi(40), wi(40), wi(40));
  const QString picture = AssetPaths::path(KioskQRCodePaymentPage::kHelpPicture);
  auto* content = new QLabel(face);
  content->setObjectName("KioskQRCodePaymentHelpPicture");
  content->setAlignment(Qt::AlignCenter);
  content->setWordWrap(true);
  if (QFile::exists(picture)) {
    // 720 is what the frame of 800 leaves inside its margins of 40 on each side.
    content->setPixmap(QPixmap(picture).scaled(wi(720), wi(720), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  } else {
    content->setText(i18n(QStringLiteral("kiosk.qrCodePay.helpText")));
    content->setFont(KitStyle::font(theme, spi(44), QFont::DemiBold));
    KitStyle::inkText(content, KitStyle::Ink::text);
  }
  faceLayout->addWidget(content);
  Button::Options close;
  close.key = QStringLiteral("KioskQRCodePaymentHelpClose");
  close.child = face;
  close.width = wi(800);
  close.height = wi(800);
  close.radius = ri(30);
  close.noBorder = true;
  close.elevation = 0;
  close.backgroundInk = KitStyle::Ink::cardFill;
  // Closes with false, though the value has no effect: _helpClick() does not look at the result.
  close.onPressed = [frame] { closeKioskDialog(frame, false); };
  layout->addWidget(new Button(close, frame));
  return frame;
}

}  // namespace

NoKeyboardEditableText::NoKeyboardEditableText(QWidget* parent) : QLineEdit(parent) {
  setObjectName("NoKeyboardEditableText");
  // No input method: the system's on-screen keyboard never opens for it.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhSensitiveData);
  // The input takes the focus both by tab and by click, as well as from code.
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::NoContextMenu);
}

void NoKeyboardEditableText::showEvent(QShowEvent* event) {
  QLineEdit::showEvent(event);
  setFocus(Qt::OtherFocusReason);
  // A page is shown inside its push, and the push then takes the focus from whatever holds it
  // (to put away the on-screen keyboard): the scanner's input takes it again once the push is
  // over, or a code scanned at once would go nowhere.
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Runs later from the event loop, when the page may already be hidden again. If the input
        // has been deleted by then, Qt drops the call, since the input is its context object.
        if (isVisible()) setFocus(Qt::OtherFocusReason);
      },
      Qt::QueuedConnection);
}

KioskQRCodePaymentPage::KioskQRCodePaymentPage(QWidget* parent) : PageBase(parent) {
  setObjectName("KioskQRCodePaymentPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  // Off stage: laid out with the page, never painted on it.
  _scan = new NoKeyboardEditableText(this);
  // Moved outside the page and not hidden, because a hidden widget cannot hold the keyboard focus.
  _scan->setGeometry(-wi(2000), -hi(2000), wi(10), hi(10));
  // A copy of the id, so the questions keep to this order even if the order service's current one
  // changes meanwhile.
  if (const Order::Ptr order = OrderService::read()->state()) _orderId = order->id;
  _startedMs = nowMs();
  // Without an order there is nothing to ask for: no poll is ever set, and so the page does not
  // expire by itself either.
  if (!_orderId.isEmpty()) _schedule();
  shows({OrderService::providerName, LanguageCode::providerName});
}

KioskQRCodePaymentPage::~KioskQRCodePaymentPage() { _next.cancel(); }

void KioskQRCodePaymentPage::_schedule() {
  // A single shot and not a repeating timer: the next one is set only after an answer has come, so
  // slow answers cannot pile up.
  _next = Clock::instance().singleShot(kPollMs, this, [this] { spawn(_poll(), this); });
}

QCoro::Task<> KioskQRCodePaymentPage::_poll() {
  // One question at a time, and none once the wait has ended in any way.
  if (_polling || _outcome != Outcome::waiting) co_return;
  // A page on its way out (popped, replaced) asks nothing more.
  if (Route* route = Navigator::routeOf(this); !route || !route->isActive()) co_return;
  // The page can be deleted while the answer is on its way; this pointer turns null then, which a
  // plain this would not show.
  QPointer<KioskQRCodePaymentPage> self(this);
  _polling = true;
  Order::Ptr order;
  bool failed = false;
  try {
    order = co_await OrderService::read()->getOrderById(_orderId, false);
  } catch (const std::exception& e) {
    failed = true;
    // A failed question does not end the wait. It changes the status text, and the page asks again
    // until the time is up.
    qCWarning(lcUi).noquote() << "kiosk QR payment: the order could not be checked:" << e.what();
  }
  if (!self) co_return;  // the page went: no next question
  // Cleared before any of the returns below, as a flag left set would block every later poll.
  _polling = false;
  // The page may have been left during the wait. Returning without _schedule() ends the polling
  // for good.
  if (!Navigator::routeOf(this) || !Navigator::routeOf(this)->isActive()) co_return;
  // No order in the answer counts as a failed check, just like an exception.
  if (!order) failed = true;
  // Changes the label in place and only when the state turns, instead of rebuilding the page,
  // which would start the animation over.
  if (_checkFailed != failed) {
    _checkFailed = failed;
    if (_status) _status->setText(i18n(failed ? QStringLiteral("kiosk.qrCodePay.checkFailed") : QStringLiteral("kiosk.qrCodePay.waiting")));
  }
  Navigator* nav = Navigator::of(this);
  if (order && order->orderStatus == QLatin1String("paid")) {
    // Set before the navigation, so that a poll coming later stops at its first test.
    _outcome = Outcome::paid;
    LogService::info(QStringLiteral("kiosk QR payment received, orderId: ") + _orderId);
    if (nav) nav->pushRoute(RouteSettings::named(QStringLiteral("/receipt")));
    co_return;
  }
  if (order && order->orderStatus == QLatin1String("void")) {
    _outcome = Outcome::voided;
    LogService::info(QStringLiteral("kiosk QR payment: the order was voided, orderId: ") + _orderId);
    // May take this page away, so the log line that needs _orderId comes before it and no member
    // is used after it.
    if (nav) nav->replaceAll({RouteSettings::named(QStringLiteral("KioskMainRoute"))});
    backToStartLanguage();
    co_return;
  }
  // Tested after the answer has been looked at, so a payment found by the last question still
  // counts. The wait therefore ends at the first answer past kWaitMs, not exactly on it.
  if (nowMs() - _startedMs >= kWaitMs) {
    _expired();
    co_return;
  }
  _schedule();
}

void KioskQRCodePaymentPage::_expired() {
  // Set before the dialog opens; together with the missing _schedule() it keeps the page from
  // asking on behind it.
  _outcome = Outcome::expired;
  LogService::info(QStringLiteral("kiosk QR payment: no payment in time, orderId: ") + _orderId);
  const Order::Ptr order = OrderService::read()->state();
  const QString number = order && order->sequenceNumber ? QString::number(*order->sequenceNumber) : QString();
  QPointer<KioskQRCodePaymentPage> self(this);
  spawn(showPortraitKioskExclusiveDialog(dialogNavigatorKey(),
                                         [number] {
                                           return kioskCashierDialog({.key = QStringLiteral("KioskQRCodePaymentExpired"),
                                                                      .number = number,
                                                                      .messageKey = QStringLiteral("kiosk.qrCodePay.expired")});
                                         }),
        this, [self](QVariant) {
          // The dialog's value is not used: however it was closed, the guest goes back.
          if (!self) return;
          // Back to the tip page as the guest left it, to choose another way to pay.
          if (Navigator* nav = Navigator::of(self)) {
            // pop() takes whatever is on top, so it is called only while that is this page.
            if (Route* route = Navigator::routeOf(self); route && nav->top() == route) nav->pop();
          }
        });
}

void KioskQRCodePaymentPage::_helpClick() { spawn(showPortraitKioskExclusiveDialog(dialogNavigatorKey(), &qrHelpDialog), this); }

void KioskQRCodePaymentPage::build() {
  // The hidden input (and what it holds) survives the rebuild.
  _scan->setParent(nullptr);
  clearPage(this);
  // Put back before the new layout is made, and not added to it, so its place off the page has to
  // be set by hand again.
  _scan->setParent(this);
  _scan->setGeometry(-wi(2000), -hi(2000), wi(10), hi(10));
  // The old label went with the clearing; the pointer is null until the new one is made below.
  _status = nullptr;
  const AppTheme theme = ThemeScope::current();
  const Order::Ptr order = OrderService::read()->state();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TopAd(this));
  column->addWidget(new NewOrderButton(this), 0, Qt::AlignRight);
  column->addStretch(1);
  column->addWidget(new TopTotalView(order ? order->totalAmount : 0, this), 0, Qt::AlignHCenter);
  column->addSpacing(hi(40));
  column->addWidget(kioskCentredLabel(QStringLiteral("KioskQRCodePaymentPageTitle"), i18n(QStringLiteral("kiosk.qrCodePay.title")),
                                      KitStyle::boldFont(theme, spi(48)), KitStyle::Ink::text, this));
  column->addSpacing(hi(10));
  Button::Options help;
  help.key = QStringLiteral("KioskQRCodePaymentPageHelp");
  help.text = i18n(QStringLiteral("kiosk.qrCodePay.help"));
  help.fontSize = spi(36);
  help.noBorder = true;
  help.elevation = 0;
  help.backgroundInk = KitStyle::Ink::pageBackground;
  help.textInk = KitStyle::Ink::primary;
  help.onPressed = [this] { _helpClick(); };
  column->addWidget(new Button(help, this), 0, Qt::AlignHCenter);
  column->addSpacing(hi(10));
  // Takes the text from _checkFailed, so a rebuild, say after a change of language, keeps showing
  // the state of the last check.
  _status = kioskCentredLabel(QStringLiteral("KioskQRCodePaymentPageStatus"),
                              i18n(_checkFailed ? QStringLiteral("kiosk.qrCodePay.checkFailed") : QStringLiteral("kiosk.qrCodePay.waiting")),
                              KitStyle::font(theme, spi(32)), KitStyle::Ink::secondaryText, this);
  column->addWidget(_status);
  column->addSpacing(hi(20));
  // The animation at the row's right end points to the scanner; the space to its left is empty.
  auto* row = new QHBoxLayout;
  row->setContentsMargins(0, 0, wi(40), 0);
  row->addStretch(1);
  auto* animation = new QLabel(this);
  animation->setObjectName("KioskQRCodePaymentPageAnimation");
  animation->setFixedSize(wi(400), hi(600));
  animation->setAlignment(Qt::AlignCenter);
  const QString gif = AssetPaths::path(kAnimation);
  if (QFile::exists(gif)) {
    // Made a child of the label, because setMovie() does not take ownership of the movie.
    auto* movie = new QMovie(gif, QByteArray(), animation);
    // A movie plays in its own size otherwise, whatever the label's size is.
    movie->setScaledSize(animation->size());
    animation->setMovie(movie);
    movie->start();
  } else {
    auto* face = new KioskPanel({.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primary, .borderWidth = wi(4), .radius = ri(40)},
                                animation);
    // The label has no layout, so the panel is placed by hand. Its rect is already final, thanks
    // to the fixed size set above.
    face->setGeometry(animation->rect());
    auto* faceColumn = new QVBoxLayout(face);
    faceColumn->addStretch(1);
    faceColumn->addWidget(new IconLabel(AppIcons::brelmMark, wi(160), KitStyle::ink(theme, KitStyle::Ink::primary), face), 0,
                          Qt::AlignHCenter);
    faceColumn->addSpacing(hi(40));
    faceColumn->addWidget(new IconLabel(0xe01d, wi(180), KitStyle::ink(theme, KitStyle::Ink::primary), face), 0, Qt::AlignHCenter);
    faceColumn->addStretch(1);
  }
  row->addWidget(animation);
  column->addLayout(row);
  column->addSpacing(hi(30));
  Button::Options back = kioskButton(QStringLiteral("KioskQRCodePaymentPageBack"), i18n(QStringLiteral("back")), KioskLook::plain, {.width = 300, .height = 90, .fontSize = 36, .radius = 12, .elevation = 2});
  back.onPressed = [this] {
    if (Navigator* nav = Navigator::of(this)) nav->maybePop();
  };
  column->addWidget(new Button(back, this), 0, Qt::AlignHCenter);
  column->addSpacing(hi(20));
  column->addWidget(new PoweredByBrelmPOS(this), 0, Qt::AlignHCenter);
  column->addStretch(1);
  column->addWidget(new BottomAd(this));
  // setParent() hides a widget, so the input has to be shown again before it takes the focus;
  // without these two lines a scan after a rebuild would not reach it.
  _scan->show();
  _scan->setFocus(Qt::OtherFocusReason);
}

}  // namespace kiosk
