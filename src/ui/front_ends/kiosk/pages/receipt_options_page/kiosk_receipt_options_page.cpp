/*
 * Takes a phone number or an e-mail address and asks for the receipt to be sent there. _type picks
 * one of two views: keypad taps go through numberClick and backSpaceClick into _phone, while the
 * on-screen keyboard writes to the field, whose textChanged copies the text into _email. _phone,
 * _email and _errorKey outlive the widgets, so build can run again and put the same entry and
 * error back. Confirm goes through one GuardedAction that checks the entry, sends it and then
 * pushes the next route; keypad and back taps are ignored while it runs.
 */
#include "ui/front_ends/kiosk/pages/receipt_options_page/kiosk_receipt_options_page.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/asset_paths.h"
#include "providers/language/language_code.h"
#include "services/http/log/log_service.h"
#include "ui/front_ends/kiosk/pages/payment_page/kiosk_cashier_dialog.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "ui/front_ends/kiosk/widgets/kiosk_page_util.h"
#include "ui/front_ends/kiosk/widgets/kiosk_panel.h"
#include "ui/runtime/guarded_action.h"
#include "ui/shared_pages/guest/receipt_address.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_page.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/money_mask.h"
#include "ui/shared_widgets/virtual_keyboard.h"
#include "utils/alert_sink.h"
#include "utils/log_categories.h"
#include "utils/guest_contact.h"
#include "utils/string_utils.h"

namespace kiosk {
namespace {

// The filled form is raised and dark, the outlined one flat, so that confirm stands out from back.
Button* optionsButton(const QString& key, const QString& text, bool filled, std::function<void()> onTap, QWidget* parent) {
  Button::Options b = kit::button(key, text, filled ? kit::Look::primaryDark : kit::Look::outlined,
                                 {.width = 284, .height = 80, .fontSize = 36, .radius = 12, .elevation = filled ? 2 : 0});
  b.onPressed = std::move(onTap);
  return new Button(b, parent);
}

}  // namespace

// A null order is accepted: both entries then start empty and the send gets an empty order id.
KioskReceiptOptionsPage::KioskReceiptOptionsPage(Order::Ptr order, QString type, QWidget* parent)
    : PageBase(parent), _order(std::move(order)), _type(std::move(type)), _keyboardTarget(std::make_shared<TextControllerHolder>()) {
  setObjectName("KioskReceiptOptionsPage");
  KitStyle::fill(this, KitStyle::Ink::pageBackground);
  if (_order) {
    _phone = StringUtils::formatPhoneNumber(_order->customerPhone.value_or(QString()));
    _email = _order->customerEmail.value_or(QString());
  }
  GuardedAction::Options confirm;
  confirm.name = QStringLiteral("KioskReceiptOptionsPageConfirm");
  confirm.work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
    if (_sent) co_return ActionAnswer::dropped();  // the page is on its way out
    // Entry and kind are copied before the coroutine suspends, so the address that was checked is
    // the one the receipt goes to, even if the field changes meanwhile.
    const QString entry = isPhone() ? _phone : _email;
    const guest::ReceiptBy by = isPhone() ? guest::ReceiptBy::text : guest::ReceiptBy::email;
    const QString fault = guest::receiptAddressFault(by, entry);
    // Called for a good entry too: the empty key clears the message of an earlier attempt.
    _showError(fault);
    // Dropped rather than refused, because the fault already stands under the field.
    if (!fault.isEmpty()) co_return ActionAnswer::dropped();
    const QString orderId = _order ? _order->id : QString();
    const QString refusal = co_await guest::sendReceipt(by, entry, orderId);
    // The page may have been closed during the send, so this check comes before anything else is
    // done with the answer.
    if (run.pageGone()) co_return ActionAnswer::dropped();
    // The refusal is a translation key; an empty one means the receipt was taken.
    if (!refusal.isEmpty()) co_return ActionAnswer::refused(i18n(refusal));
    co_return ActionAnswer::accepted();
  };
  confirm.onAccepted = [this]() -> QCoro::Task<> {
    // Set before the route is pushed, so that a further confirm on this page ends at the top of
    // the work and sends no second receipt.
    _sent = true;
    AlertSink::toast(i18n(QStringLiteral("kiosk.textEmail.sent")), 3000, AlertSink::ToastPosition::center);
    if (Navigator* nav = Navigator::of(this)) nav->pushRoute(RouteSettings::named(QStringLiteral("/order-complete")));
    co_return;
  };
  // Made once here and not in build, so a rebuild in the middle of a send does not lose the
  // running action; build only attaches its new button.
  _confirm = new GuardedAction(this, confirm);
  shows({LanguageCode::providerName});
}

KioskReceiptOptionsPage::~KioskReceiptOptionsPage() = default;

// Keeps the key and not the translated text, so build can show the same error again in the
// language then in use. Before the first build there is no label, and only the key is stored.
void KioskReceiptOptionsPage::_showError(const QString& key) {
  _errorKey = key;
  if (!_error) return;
  _error->setText(key.isEmpty() ? QString() : i18n(key));
  _error->setVisible(!key.isEmpty());
}

void KioskReceiptOptionsPage::numberClick(const QString& digit) {
  if (_confirm->isRunning()) return;
  // The mask runs over the whole text and not just the new digit, so the dashes are placed afresh
  // after each tap.
  _phone = GuestContact::maskPhone(_phone + digit);
  if (_field) _field->setText(_phone);
  _showError({});
}

void KioskReceiptOptionsPage::backSpaceClick() {
  // With nothing to remove it returns early, and an error already shown stays. Otherwise one
  // character goes per tap: "555-1" becomes "555-", then "555".
  if (_confirm->isRunning() || _phone.isEmpty()) return;
  // The last character goes, a dash too; the next digit puts the form right again.
  _phone.chop(1);
  if (_field) _field->setText(_phone);
  _showError({});
}

void KioskReceiptOptionsPage::backClick() {
  if (_confirm->isRunning()) return;
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  // The receipt choice is recognised by path or by route name, so it is found whichever of the two
  // its route carries.
  const auto isChoice = [](Route* r) { return r->path() == QLatin1String("/receipt") || r->name() == QLatin1String("KioskReceiptRoute"); };
  bool below = false;
  // The stack is searched before anything is popped: popUntil is used only when a receipt choice
  // is there to stop at, and otherwise a single page is popped.
  for (Route* r : nav->stack())
    if (r->isPage() && isChoice(r)) below = true;
  if (below) nav->popUntil(isChoice);
  else nav->pop();
}

void KioskReceiptOptionsPage::build() {
  // A QWidget holds one layout at a time, so the previous build's content has to go before the new
  // column is set on the page.
  clearPage(this);
  // Cleared with the old widgets, so that the null checks in numberClick, backSpaceClick and
  // _showError hold until the new ones exist.
  _field = nullptr;
  _error = nullptr;
  const AppTheme theme = ThemeScope::current();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new TopAd(this));
  auto* upper = new QVBoxLayout;
  upper->setSpacing(0);
  upper->addStretch(1);
  upper->addWidget(kioskCentredLabel(QStringLiteral("KioskReceiptOptionsPageThankYou"), i18n(QStringLiteral("thankYou")),
                                     KitStyle::boldFont(theme, spi(80)), KitStyle::Ink::primary, this));
  upper->addSpacing(hi(20));
  upper->addWidget(kioskCentredLabel(QStringLiteral("KioskReceiptOptionsPageTitle"),
                                     i18n(isPhone() ? QStringLiteral("kiosk.textEmail.textTitle") : QStringLiteral("kiosk.textEmail.emailtitle")),
                                     KitStyle::font(theme, spi(42), QFont::DemiBold), KitStyle::Ink::text, this));
  upper->addSpacing(hi(20));
  auto* picture = new QLabel(this);
  picture->setObjectName("KioskReceiptOptionsPagePicture");
  picture->setFixedSize(wi(214), wi(214));
  picture->setAlignment(Qt::AlignCenter);
  const QString file = AssetPaths::path(isPhone() ? QStringLiteral("assets/images/sms.png") : QStringLiteral("assets/images/email.png"));
  // The glyph takes the picture's place when the file is not installed, drawn for the screen's
  // pixel ratio so that it stays sharp.
  if (QFile::exists(file)) picture->setPixmap(QPixmap(file).scaled(picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
  else
    picture->setPixmap(IconProvider::instance().glyph(isPhone() ? char32_t(0xf30e) : AppIcons::email, wi(150),
                                                      KitStyle::ink(theme, KitStyle::Ink::primary), devicePixelRatioF()));
  upper->addWidget(picture, 0, Qt::AlignHCenter);
  upper->addSpacing(hi(30));
  auto* box = new KioskPanel({.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::outline, .borderWidth = 1, .radius = ri(8)}, this);
  box->setObjectName("KioskReceiptOptionsPageBox");
  box->setFixedWidth(wi(890));
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(wi(24), hi(14), wi(24), hi(14));
  boxColumn->setSpacing(hi(6));
  // The stored entry is passed in at construction, before textChanged is connected, so restoring
  // it does not count as typing and leaves the error alone.
  _field = new QLineEdit(isPhone() ? _phone : _email, box);
  _field->setObjectName(isPhone() ? "KioskReceiptOptionsPagePhone" : "KioskReceiptOptionsPageEmail");
  _field->setPlaceholderText(i18n(isPhone() ? QStringLiteral("kiosk.textEmail.yourNumber") : QStringLiteral("kiosk.textEmail.yourEmail")));
  _field->setFont(KitStyle::font(theme, spi(37), QFont::DemiBold));
  // Typed on the kiosk's own keys only: the system keyboard never opens.
  _field->setReadOnly(true);
  // A read-only field still takes setText from code, which is how numberClick and backSpaceClick
  // fill it.
  _field->setFocusPolicy(Qt::NoFocus);
  _field->setAttribute(Qt::WA_InputMethodEnabled, false);
  _field->setFrame(false);
  KitStyle::inkText(_field, KitStyle::Ink::text);
  boxColumn->addWidget(_field);
  _error = new QLabel(box);
  _error->setObjectName("KioskReceiptOptionsPageError");
  _error->setFont(KitStyle::font(theme, spi(26)));
  KitStyle::inkText(_error, KitStyle::Ink::danger);
  boxColumn->addWidget(_error);
  // Puts back the error of the previous build, or hides the label when there was none.
  _showError(_errorKey);
  // Only the e-mail view listens to the field. In the phone view _phone is changed first and the
  // field merely shows it.
  if (!isPhone()) {
    connect(_field, &QLineEdit::textChanged, this, [this](const QString& text) {
      if (text == _email) return;
      _email = text;
      _showError({});
    });
    // The holder outlives each build, so it must be pointed at the new field before the keyboard
    // below uses it.
    _keyboardTarget->current = _field;
  }
  upper->addWidget(box, 0, Qt::AlignHCenter);
  upper->addSpacing(hi(30));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(wi(40));
  buttons->addStretch(1);
  buttons->addWidget(optionsButton(QStringLiteral("KioskReceiptOptionsPageBack"), i18n(QStringLiteral("back")), false, [this] { backClick(); }, this));
  // The tap handler is empty because the GuardedAction attached on the next line runs the confirm.
  Button* confirm = optionsButton(QStringLiteral("KioskReceiptOptionsPageConfirm"), i18n(QStringLiteral("confirm")), true, [] {}, this);
  _confirm->attach(confirm);
  buttons->addWidget(confirm);
  buttons->addStretch(1);
  upper->addLayout(buttons);
  upper->addStretch(1);
  column->addLayout(upper, 1);

  auto* lower = new KioskPanel({.fill = KitStyle::Ink::tagFill, .border = std::nullopt, .borderWidth = 0, .radius = 0}, this);
  lower->setObjectName("KioskReceiptOptionsPageKeys");
  // Both views fill this height: the keyboard with 35 + 330 + 35, the keypad with four rows of
  // 100.
  lower->setFixedHeight(hi(400));
  if (!isPhone()) {
    auto* keysColumn = new QVBoxLayout(lower);
    keysColumn->setContentsMargins(wi(20), hi(35), wi(20), hi(35));
    VirtualKeyboard::Params params;
    params.type = VirtualKeyboardType::Alphanumeric;
    params.height = hi(330);
    params.fontSize = spi(30);
    params.textColor = KitStyle::ink(theme, KitStyle::Ink::selection);
    keysColumn->addWidget(new VirtualKeyboard(params, _keyboardTarget, nullptr, lower));
  } else {
    auto* keysRow = new QHBoxLayout(lower);
    keysRow->setContentsMargins(0, 0, 0, 0);
    keysRow->setSpacing(0);
    // The same width as the backspace band on the right, which keeps the keypad in the middle.
    keysRow->addSpacing(wi(250));
    auto* pad = new QWidget(lower);
    pad->setObjectName("KioskReceiptOptionsPageKeypad");
    auto* grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int digit = 0; digit <= 9; ++digit) {
      Button::Options b;
      b.key = QStringLiteral("KioskReceiptOptionsPageKey-%1").arg(digit);
      b.text = QString::number(digit);
      b.fontSize = spi(37);
      b.fontWeight = QFont::Bold;
      b.height = hi(100);
      b.elevation = 0;
      b.radius = 0;
      b.backgroundInk = KitStyle::Ink::cardFill;
      b.borderInk = KitStyle::Ink::divider;
      b.textInk = KitStyle::Ink::text;
      const QString text = QString::number(digit);
      b.onPressed = [this, text] { numberClick(text); };
      // Digits 1 to 9 fill three rows from the top and 0 sits alone under the 8: 7 gives row 6 / 3
      // = 2, column 6 % 3 = 0, and 0 gives row 3, column 1.
      const int row = digit == 0 ? 3 : (digit - 1) / 3;
      const int col = digit == 0 ? 1 : (digit - 1) % 3;
      grid->addWidget(new Button(b, pad), row, col);
    }
    for (int col = 0; col < 3; ++col) grid->setColumnStretch(col, 1);
    keysRow->addWidget(pad, 1);
    auto* right = new QVBoxLayout;
    right->setContentsMargins(wi(35), 0, wi(35), 0);
    Button::Options back;
    back.key = QStringLiteral("KioskReceiptOptionsPageBackspace");
    auto* glyph = new IconLabel(AppIcons::backspaceOutlined, spi(60), KitStyle::ink(theme, KitStyle::Ink::primary));
    // Lets the press through to the button, which the glyph would otherwise cover.
    glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
    back.child = glyph;
    back.width = wi(180);
    back.height = hi(95);
    back.elevation = 0;
    back.noBorder = true;
    back.backgroundInk = KitStyle::Ink::cardFill;
    back.onPressed = [this] { backSpaceClick(); };
    right->addWidget(new Button(back, lower));
    right->addStretch(1);
    auto* rightBand = new QWidget(lower);
    rightBand->setFixedWidth(wi(250));
    // The backspace button was created under lower; setting the layout moves it into this band.
    rightBand->setLayout(right);
    keysRow->addWidget(rightBand);
  }
  column->addWidget(lower);
}

}  // namespace kiosk
