/*
 * Builds the guest's receipt choice and the contact form behind two of its answers, and hands both
 * results to the shared CustomerFacingFlow. The receipt step writes the kind and the no-receipt
 * flag before it moves the flow, because the contact form reads the kind once, in its constructor.
 * The first step throws its layout away and rebuilds it when the order changes, while the contact
 * form keeps its widgets and re-applies sizes and fonts through its StepLook, so typed text
 * survives. Done goes through a debouncer to validation, then starts the send, stores the address
 * on the flow and slides on. Both pages hold the flow through a QPointer and check it before use.
 */
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/receipt_selection_page.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <exception>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/log/log_service.h"
#include "services/send_e_receipt/send_e_receipt.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_flow.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_page.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/money_mask.h"
#include "utils/async/debouncer.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

namespace {

// A holder that cannot be read costs only a warning: the exception ends here, so the caller still
// moves the flow on, with the flag left as it was.
void _receiptNoReceipt(bool value) {
  try {
    Providers::read<IsNoReceipt>(AppWideProviders::isNoReceipt)->setIsNoReceipt(value);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "receipt: no no-receipt holder:" << e.what();
  }
}

// Theme and scale are read once, at creation, for the font. A label that outlives a scale change
// therefore needs its font registered with the step's look as well, as the contact step does; the
// receipt step makes its labels again on each build.
QLabel* _receiptLabel(QWidget* parent, const QString& key, const QString& text, int size, bool bold, KitStyle::Ink ink) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(key);
  label->setAlignment(Qt::AlignCenter);
  const AppTheme theme = ThemeScope::current();
  label->setFont(bold ? KitStyle::boldFont(theme, spi(size)) : KitStyle::font(theme, spi(size)));
  KitStyle::inkText(label, ink);
  return label;
}

}  // namespace

// --- the receipt step ----------------------------------------------------------------------

ReceiptSelectionPage::ReceiptSelectionPage(CustomerFacingFlow* flow, QWidget* parent) : QWidget(parent), _flow(flow) {
  setObjectName("ReceiptSelectionPage");
  // The step follows the order on screen.
  ScreenWatch::follow(this, {.holders = {TakingOrder::providerName}}, [this] { _build(); });
  _build();
}

void ReceiptSelectionPage::_build() {
  // A widget accepts no second layout while it still has one, so the old layout must be gone
  // before the new one is made. Deleting a layout does not delete the widgets it arranged, hence
  // the separate emptying first.
  if (QLayout* old = layout()) {
    LayoutUtils::emptyLater(old);
    delete old;
  }
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QWidget* body = nullptr;
  // The call fills `body` by reference, so it has to come before anything is parented to `body`.
  // No look is passed, since this page replaces its widgets instead of adjusting them.
  outer->addWidget(customerFacingStep(this, "ReceiptStep", QStringLiteral("Receipt"), &CustomerFacingPageHeader::primaryLine, body));
  const int screen = ScreenUtil::screenHeight();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // A share of the screen height, cut to whole pixels: a height of 1080 gives 151.
  column->addSpacing(int(screen * 0.14));
  const Order::Ptr order = TakingOrder::read()->state();
  // Without an order or a number only the label is left out; the gaps above and below it stay.
  if (order && !order->orderNumber.isEmpty())
    column->addWidget(_receiptLabel(body, "ReceiptOrderNumber", i18n("pos.customerSteps.orderNumber", {{"number", order->orderNumber}}), 36, true,
                                    KitStyle::Ink::primary));
  column->addSpacing(int(screen * 0.14));
  column->addWidget(_receiptLabel(body, "ReceiptQuestion", i18n("pos.customerSteps.receiptQuestion"), 24, false,
                                  KitStyle::Ink::text));
  // Falls back to 0 when the flow is gone or holds no transaction, so the line still shows an
  // amount.
  const double bill = _flow && _flow->transaction ? _flow->transaction->totalAmount : 0;
  column->addWidget(_receiptLabel(body, "ReceiptBillAmount", i18n("pos.customerSteps.billAmount", {{"amount", MathUtils::currencyFormat(bill)}}),
                                  18, false, KitStyle::Ink::secondaryText));
  column->addSpacing(hi(16));
  auto* grid = new QGridLayout();
  grid->setSpacing(wi(16));
  int i = 0;
  // These words are identifiers as well as captions: choose() compares them literally, space
  // included, so a changed caption needs the same change there. Only the object name drops the
  // space, giving "ReceiptButton-NoReceipt".
  for (const char* name : {"Text", "Email", "Print", "No Receipt"}) {
    const QString text = QString::fromLatin1(name);
    grid->addWidget(new Button({.key = "ReceiptButton-" + QString(text).remove(u' '),
                                .height = std::max(hi(68), 26),
                                .width = std::max(wi(404), 100),
                                .onPressed = [this, text] { choose(text); },
                                .radius = 8,
                                .noBorder = true,
                                .elevation = 0,
                                .text = text,
                                .fontSize = spi(24),
                                .backgroundInk = KitStyle::Ink::choiceFace},
                               body),
                    i / 2, i % 2);
    // The counter fills two columns row by row: index 2, Print, lands at row 1, column 0, and
    // index 3 at row 1, column 1.
    ++i;
  }
  auto* centred = new QHBoxLayout();
  centred->addStretch();
  centred->addLayout(grid);
  centred->addStretch();
  column->addLayout(centred);
  column->addStretch();
}

// Records the choice first and moves the flow last, since the next step is made from what the flow
// holds. Text that matches none of the four captions changes nothing.
void ReceiptSelectionPage::choose(const QString& button) {
  if (!_flow) return;
  // A local copy, because the jump can discard this page; after it the code touches no member,
  // only the static log call.
  const QPointer<CustomerFacingFlow> flow = _flow;
  if (button == QLatin1String("Text") || button == QLatin1String("Email")) {
    const bool email = button == QLatin1String("Email");
    flow->receiptKind = email ? QStringLiteral("email") : QStringLiteral("text");
    // Print is the one choice that sets the flag to false; an electronic receipt counts as no
    // receipt here. Every choice writes the flag, so a guest who cancels the contact step and then
    // picks Print gets it set back.
    _receiptNoReceipt(true);
    flow->jump(CustomerFacingFlow::contactStep);
    LogService::info(email ? QStringLiteral("go to email receipt page") : QStringLiteral("go to text receipt page"));
  } else if (button == QLatin1String("Print")) {
    _receiptNoReceipt(false);
    flow->jump(CustomerFacingFlow::thankYouStep);
    LogService::info(QStringLiteral("go to thank you page and print receipt"));
  } else if (button == QLatin1String("No Receipt")) {
    _receiptNoReceipt(true);
    flow->jump(CustomerFacingFlow::thankYouStep);
    LogService::info(QStringLiteral("no print receipt and go to thank you page"));
  }
}

// --- the contact step ----------------------------------------------------------------------

QString EmailPhonePage::validate(const QString& receiptKind, const QString& text) {
  // Every kind other than "email" is held to the phone rules. Callers treat an empty result as
  // success, so each refusal must return a message that is not empty.
  const QString trimmed = text.trimmed();
  if (receiptKind == QLatin1String("email")) {
    if (trimmed.isEmpty()) return i18n("pos.customerSteps.emailEmpty");
    static const QRegularExpression pattern(QStringLiteral("^\\w+([-.+]\\w+)*@\\w+([-.]\\w+)*\\.\\w+([-.]\\w+)*$"));
    if (!pattern.match(trimmed).hasMatch()) return i18n("pos.customerSteps.emailInvalid");
    return {};
  }
  if (trimmed.isEmpty()) return i18n("pos.customerSteps.phoneEmpty");
  // Ten digits in the mask's form; a comma or a short number would be refused by the service.
  static const QRegularExpression phone(QStringLiteral("^\\d{3}-\\d{3}-\\d{4}$"));
  // Twelve is the full masked length: 3 + 1 + 3 + 1 + 4.
  if (trimmed.size() < 12 || !phone.match(trimmed).hasMatch()) return i18n("pos.customerSteps.phoneInvalid");
  return {};
}

QString EmailPhonePage::shapePhone(const QString& typed) {
  QString taken;
  // Drops everything else before masking: "(555) 010-1234" reaches the mask as "555010-1234".
  for (const QChar c : typed)
    if (c.isDigit() || c == u'-' || c == u',') taken.append(c);
  return DigitMask::phone().apply(taken);
}

EmailPhonePage::EmailPhonePage(CustomerFacingFlow* flow, QWidget* parent) : CustomerStep(parent), _flow(flow) {
  setObjectName("EmailPhonePage");
  // Read once and kept in `_kind`, so title, icon, validation and sending agree for the life of
  // the page. A flow without a kind means "text".
  _kind = _flow && _flow->receiptKind ? *_flow->receiptKind : QStringLiteral("text");
  const bool email = _kind == QLatin1String("email");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QWidget* body = nullptr;
  QString title = _kind;
  // The guard matters because an empty string has no first character to index. "email" becomes the
  // title "Email Receipt".
  if (!title.isEmpty()) title[0] = title[0].toUpper();
  outer->addWidget(customerFacingStep(this, "ContactStep", title + QStringLiteral(" Receipt"),
                                      &CustomerFacingPageHeader::primaryLine, body, &look()));
  auto* column = new QVBoxLayout(body);
  look().add([column] { column->setContentsMargins(wi(40), 0, wi(40), hi(40)); });
  column->setSpacing(0);
  look().gap(column, [] { return int(ScreenUtil::screenHeight() * 0.14); });

  // The icon: the kind's picture on a circle, both in the primary colour.
  auto* icon = new QLabel(body);
  icon->setObjectName("ContactIcon");
  // Runs again on each look change, so colour and sizes are computed inside, and the kind is
  // captured by value. The picture is centred by halving the leftover: a circle of 87 with a
  // picture of 57 starts it at 15.
  look().add([icon, email, kind = _kind] {
    const QColor primary = KitStyle::ink(ThemeScope::current(), KitStyle::Ink::primary);
    const int circle = std::max(wi(87), 30);
    QPixmap face = IconProvider::svg(QStringLiteral("assets/icons/receipt_page/circle.svg"), QSize(circle, circle), primary);
    const QSize inner = email ? QSize(std::max(wi(36.56), 12), std::max(hi(48), 16))
                              : QSize(std::max(wi(57), 18), std::max(hi(57), 18));
    const QPixmap picture = IconProvider::svg(QStringLiteral("assets/icons/receipt_page/") + kind + "-receipt-icon.svg", inner, primary);
    QPainter painter(&face);
    painter.drawPixmap((circle - picture.width()) / 2, (circle - picture.height()) / 2, picture);
    // Painting must finish before the pixmap is handed to the label.
    painter.end();
    icon->setPixmap(face);
  });
  icon->setAlignment(Qt::AlignCenter);
  column->addWidget(icon);
  look().gap(column, [] { return hi(24); });

  _error = _receiptLabel(body, "ContactError", QString(), 12, false, KitStyle::Ink::text);
  // The helper set this size once; registering it here makes it follow later scale changes.
  look().font(_error, 12);
  KitStyle::inkText(_error, KitStyle::Ink::danger);
  _error->setVisible(false);
  column->addWidget(_error);
  look().gap(column, [] { return hi(6); });
  _field = new QLineEdit(body);
  _field->setObjectName("ContactField");
  look().add([field = _field] {
    // Three tenths of the screen, capped at the scaled 650 and never under 160: a width of 1920 at
    // scale 1 gives 576, and a width of 400 gives 160 instead of 120.
    const int fieldWidth = std::min(int(ScreenUtil::screenWidth() * 0.3), wi(650));
    field->setFixedSize(std::max(fieldWidth, 160), std::max(hi(50), 24));
    field->setFont(KitStyle::font(ThemeScope::current(), spi(18)));
    field->setTextMargins(wi(16), hi(12) / 4, wi(16), hi(12) / 4);
    KitStyle::frame(field, {.fill = KitStyle::Ink::cardFill, .border = KitStyle::Ink::primary, .borderWidth = 2,
                            .radius = 8, .text = KitStyle::Ink::selection});
  });
  _field->setPlaceholderText(email ? i18n("pos.customerSteps.email") : i18n("pos.customerSteps.phone"));
  _field->setInputMethodHints(email ? Qt::ImhEmailCharactersOnly : Qt::ImhDialableCharactersOnly);
  // textEdited fires for the user's edits only, so the setText below does not call this handler
  // again. Text that already has its shape is not set anew, which leaves the cursor where the
  // guest put it.
  connect(_field, &QLineEdit::textEdited, this, [this, email](const QString& text) {
    if (!email) {
      const QString shaped = shapePhone(text);
      if (shaped != text) _field->setText(shaped);
    }
    _showError(QString());
    _restyleClear();
  });
  column->addWidget(_field, 0, Qt::AlignHCenter);
  look().gap(column, [] { return hi(25); });
  QLabel* hint = _receiptLabel(body, "ContactHint",
                               email ? i18n("pos.customerSteps.sentToEmail") : i18n("pos.customerSteps.sentToPhone"),
                               18, false, KitStyle::Ink::secondaryText);
  look().font(hint, 18);
  column->addWidget(hint);
  column->addStretch();

  auto* row = new QHBoxLayout();
  row->addWidget(customerFacingCancelButton(
      "ContactCancel",
      [this] {
        if (_flow) _flow->slide(CustomerFacingFlow::receiptStep);
      },
      body, &look()));
  row->addStretch();
  _clear = new Button({.key = "ContactClear",
                       .height = std::max(hi(60), 24),
                       .onPressed =
                           [this] {
                             // Clearing from code emits no textEdited, so the error and this
                             // button's visibility have to be updated by hand.
                             _field->clear();
                             _showError(QString());
                             _restyleClear();
                           },
                       .backgroundColor = Qt::transparent,
                       .noBorder = true,
                       .elevation = 0,
                       .text = QStringLiteral("Clear"),
                       .fontSize = spi(21),
                       .textInk = KitStyle::Ink::primary},
                      body);
  look().add([clear = _clear] { clear->setMetrics(0, std::max(hi(60), 24), spi(21)); });
  row->addWidget(_clear);
  auto* beforeDone = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
  row->addSpacerItem(beforeDone);
  look().add([row, beforeDone] {
    beforeDone->changeSize(wi(10), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    // A spacer's new size takes effect only once its layout is invalidated.
    row->invalidate();
  });
  row->addWidget(customerFacingDoneButton("ContactDone", [this] { _onDone(); }, body, &look()));
  column->addLayout(row);
  // The field starts empty, so this hides Clear until something is typed.
  _restyleClear();
}

// isVisible() is also false while a parent is hidden, so a page that is not on screen reports no
// error even if one is set.
QString EmailPhonePage::errorText() const { return _error && _error->isVisible() ? _error->text() : QString(); }

void EmailPhonePage::_showError(const QString& text) {
  if (!_error) return;
  _error->setText(text);
  _error->setVisible(!text.isEmpty());
}

void EmailPhonePage::_restyleClear() {
  if (_clear) _clear->setVisible(_field && !_field->text().isEmpty());
}

void EmailPhonePage::_onDone() {
  // The page may be discarded before the debounced call runs; the guarded pointer then turns it
  // into nothing.
  QPointer<EmailPhonePage> self(this);
  Debouncer::debounce(kDebounceTag, kDebounceMs, this, [self] {
    if (self) self->_send();
  });
}

// A refused contact shows its message and leaves the guest on this step, with nothing sent.
void EmailPhonePage::_send() {
  if (!_flow || !_field) return;
  const QString message = validate(_kind, _field->text());
  if (!message.isEmpty()) {
    _showError(message);
    return;
  }
  _showError(QString());
  // The address without its surrounding blanks, which the service would not take.
  const QString destination = _field->text().trimmed();
  const Order::Ptr order = TakingOrder::read()->state();
  const QString orderId = order ? order->id : QString();
  // The send is started and not awaited, so the guest moves on whatever its outcome.
  spawn(SendEReceipt::send(destination, _kind, orderId), nullptr);
  // Stored before the slide, so that the thank-you step finds the address on the flow when it is
  // made.
  _flow->sentTo = destination;
  _flow->slide(CustomerFacingFlow::thankYouStep);
}

}  // namespace landscape
