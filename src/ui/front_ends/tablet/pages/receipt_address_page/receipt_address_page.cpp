#include "ui/front_ends/tablet/pages/receipt_address_page/receipt_address_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "hooks/use_keyboard_visible.h"
#include "platform/firebase_analytics_utils.h"
#include "providers/language/language_code.h"
#include "services/http/log/log_service.h"
#include "services/store/order/order_service.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/front_ends/tablet/widgets/header/page_headers.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_pages/guest/receipt_address.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_page.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/guest_contact.h"
#include "utils/log_categories.h"

namespace tablet {
namespace {

constexpr char32_t kEnvelopeGlyph = AppIcons::brelmEmail;

}  // namespace

ReceiptAddressPage::ReceiptAddressPage(Kind kind, QWidget* parent) : PageBase(parent), _kind(kind) {
  setObjectName(kind == Kind::email ? "ReceiptEmailPage" : "ReceiptTextPage");
  KitStyle::fill(this, KitStyle::Ink::cardFill);
  GuardedAction::Options send;
  send.name = _prefix() + QStringLiteral("Send");
  send.work = [this](GuardedRun& run) { return _sendReceipt(run); };
  send.onAccepted = [this]() -> QCoro::Task<> {
    // This page gives its place to the thank-you page: back cannot return here.
    if (Navigator* nav = Navigator::of(this)) nav->replace(TabletOrderRouter::orderComplete(QStringLiteral("sent"), _sentText));
    LogService::info(_kind == Kind::email ? QStringLiteral("go to thank you page after input email")
                                          : QStringLiteral("go to thank you page after input phone"));
    co_return;
  };
  _send = new GuardedAction(this, send);
  spawn(FirebaseAnalyticsUtils::logScreenView(_kind == Kind::email ? QStringLiteral("ReceiptEmailPage")
                                                                   : QStringLiteral("ReceiptTextPage")),
        this);
  shows({LanguageCode::providerName});
  // The keyboard hides the footer and gives it back; nothing is made again, so the field being
  // typed in keeps its focus and its text.
  connect(useKeyboardVisible(this), &KeyboardVisibility::changed, this, [this] {
    if (_footer) _footer->setVisible(!useKeyboardVisible(this)->visible());
  });
}

QString ReceiptAddressPage::_prefix() const {
  return _kind == Kind::email ? QStringLiteral("ReceiptEmailPage") : QStringLiteral("ReceiptTextPage");
}

QString ReceiptAddressPage::doneTag() const {
  return _kind == Kind::email ? QStringLiteral("sendEmail") : QStringLiteral("sendText");
}

QString ReceiptAddressPage::error() const { return _errorKey.isEmpty() ? QString() : i18n(_errorKey); }

QString ReceiptAddressPage::check(Kind kind, const QString& text) {
  return guest::receiptAddressFault(kind == Kind::email ? guest::ReceiptBy::email : guest::ReceiptBy::text, text);
}

void ReceiptAddressPage::build() {
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  const AppTheme theme = ThemeScope::current();
  const bool email = _kind == Kind::email;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(new SecondarySimpleHeader(i18n(QStringLiteral("kiosk.receiptText.title")), this));

  auto* body = new QVBoxLayout;
  body->setContentsMargins(wi(100), hi(100), wi(100), 0);
  body->setSpacing(hi(30));
  auto* envelope = new IconLabel(kEnvelopeGlyph, spi(120), KitStyle::ink(KitStyle::Ink::primary), this);
  envelope->setObjectName(_prefix() + QStringLiteral("Envelope"));
  body->addWidget(envelope, 0, Qt::AlignHCenter);
  auto* prompt = new QLabel(i18n(email ? QStringLiteral("kiosk.receiptEmail.willSend") : QStringLiteral("kiosk.receiptText.willSend")), this);
  prompt->setObjectName(_prefix() + QStringLiteral("Prompt"));
  prompt->setAlignment(Qt::AlignCenter);
  prompt->setWordWrap(true);
  prompt->setFont(KitStyle::font(theme, spi(48)));
  KitStyle::inkText(prompt, KitStyle::Ink::secondaryText);
  body->addWidget(prompt);

  // The field in a light grey box of its own.
  auto* box = new QWidget(this);
  box->setObjectName(_prefix() + QStringLiteral("FieldBox"));
  box->setFixedSize(wi(1300), hi(130));
  KitStyle::fill(box, KitStyle::Ink::pageBackground);
  auto* boxRow = new QHBoxLayout(box);
  boxRow->setContentsMargins(wi(30), 0, wi(30), 0);
  auto* field = new QLineEdit(_text, box);
  field->setObjectName(_prefix() + QStringLiteral("Field"));
  KitStyle::readOnlyField(field, {.borderWidth = 0, .radius = 0, .filled = false, .text = KitStyle::Ink::secondaryText});
  // The kit's pad field is read-only; this one takes the on-screen keyboard.
  field->setReadOnly(false);
  field->setFocusPolicy(Qt::StrongFocus);
  field->setAttribute(Qt::WA_InputMethodEnabled, true);
  field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  field->setFixedHeight(hi(110));
  field->setFont(KitStyle::font(theme, spi(48)));
  field->setPlaceholderText(i18n(email ? QStringLiteral("kiosk.receiptEmail.emailAddress") : QStringLiteral("kiosk.receiptText.phone")));
  field->setInputMethodHints(email ? Qt::ImhEmailCharactersOnly : Qt::ImhDialableCharactersOnly);
  boxRow->addWidget(field);
  connect(field, &QLineEdit::textEdited, this, [this, field](const QString& now) {
    if (_kind == Kind::text) {
      // Digits only, in the mask; what does not fit is refused.
      const QString masked = GuestContact::maskPhone(now);
      if (masked != now) {
        field->setText(masked);
        field->setCursorPosition(int(masked.size()));
      }
      _text = masked;
    } else {
      _text = now;
    }
  });
  _field = field;
  body->addWidget(box, 0, Qt::AlignHCenter);
  auto* message = new QLabel(error(), this);
  message->setObjectName(_prefix() + QStringLiteral("Error"));
  message->setFixedWidth(wi(1300));
  message->setFont(KitStyle::font(theme, spi(32)));
  KitStyle::inkText(message, KitStyle::Ink::danger);
  message->setVisible(!_errorKey.isEmpty());
  _error = message;
  body->addWidget(message, 0, Qt::AlignHCenter);
  body->addStretch(1);
  column->addLayout(body, 1);

  // The footer, shown only while the on-screen keyboard is hidden.
  {
    auto* footer = new QWidget(this);
    footer->setObjectName(_prefix() + QStringLiteral("Footer"));
    footer->setVisible(!useKeyboardVisible(this)->visible());
    _footer = footer;
    auto* bar = new QHBoxLayout(footer);
    bar->setContentsMargins(wi(80), hi(20), wi(80), hi(50));
    bar->setSpacing(wi(40));
    auto face = [&](const QString& key, const QString& text, kit::Look look) {
      return kit::button(_prefix() + key, i18n(text), look, {.width = 342, .height = 100, .fontSize = 36, .radius = 12, .elevation = 0});
    };
    auto button = [&](Button::Options b, std::function<void()> onPressed) {
      b.onPressed = std::move(onPressed);
      return new Button(b, footer);
    };
    // Cancel drawn round in the primary colour, Clear in the quiet grey, Done filled.
    Button::Options cancel = face(QStringLiteral("Cancel"), QStringLiteral("kiosk.receiptText.cancel"), kit::Look::outlined);
    cancel.borderInk = cancel.textInk = KitStyle::Ink::primary;
    bar->addWidget(button(cancel, [this] { cancelPressed(); }));
    bar->addStretch(1);
    Button::Options clear = face(QStringLiteral("Clear"), email ? QStringLiteral("kiosk.receiptEmail.clear") : QStringLiteral("kiosk.receiptText.clear"),
                                 kit::Look::primary);
    clear.backgroundInk = clear.borderInk = KitStyle::Ink::mutedText;
    bar->addWidget(button(clear, [this] { clearPressed(); }));
    bar->addWidget(button(face(QStringLiteral("Done"), email ? QStringLiteral("kiosk.receiptEmail.done") : QStringLiteral("kiosk.receiptText.done"),
                               kit::Look::primary),
                          [this] { donePressed(); }));
    column->addWidget(footer);
  }
}

void ReceiptAddressPage::cancelPressed() {
  if (_send->isRunning()) return;
  Debouncer::cancel(doneTag());
  if (Navigator* nav = Navigator::of(this)) nav->maybePop();
}

void ReceiptAddressPage::clearPressed() {
  if (_send->isRunning()) return;
  _text.clear();
  _errorKey.clear();
  if (_field) _field->clear();
  if (_error) {
    _error->clear();
    _error->hide();
  }
}

void ReceiptAddressPage::donePressed() {
  if (_send->isRunning()) return;
  _errorKey = check(_kind, _text);
  if (_error) {
    _error->setText(error());
    _error->setVisible(!_errorKey.isEmpty());
  }
  if (!_errorKey.isEmpty()) return;
  QPointer<ReceiptAddressPage> self(this);
  Debouncer::debounce(doneTag(), kDoneDebounceMs, this, [self] {
    if (self) self->_send->trigger();
  });
}

QCoro::Task<ActionAnswer> ReceiptAddressPage::_sendReceipt(GuardedRun& run) {
  const QString typed = _text;
  if (!check(_kind, typed).isEmpty()) co_return ActionAnswer::dropped();
  const std::shared_ptr<OrderService> orders = OrderService::read();
  const QString orderId = orders && orders->state() ? orders->state()->id : QString();
  const guest::ReceiptBy by = _kind == Kind::email ? guest::ReceiptBy::email : guest::ReceiptBy::text;
  const QString refusal = co_await guest::sendReceipt(by, typed, orderId);
  if (run.pageGone()) co_return ActionAnswer::dropped();
  if (!refusal.isEmpty()) co_return ActionAnswer::refused(i18n(refusal));
  _sentText = typed;
  co_return ActionAnswer::accepted();
}

}  // namespace tablet
