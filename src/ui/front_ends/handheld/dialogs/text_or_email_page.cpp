#include "ui/front_ends/handheld/dialogs/text_or_email_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "providers/order_provider/taking_order.h"
#include "services/send_e_receipt/send_e_receipt.h"
#include "ui/front_ends/handheld/widgets/pay_kit/pay_kit.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/screen_util.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"

namespace handpos {

namespace {

QCoro::Task<> _sendReceipt(QString destination, QString type, QString orderId) {
  try {
    co_await SendEReceipt::send(destination, type, orderId);
  } catch (const std::exception& e) {
    // The e-receipt service's answer is not the customer's business at the table.
    qCWarning(lcUi) << "hand-held e-receipt: not sent:" << e.what();
  }
}

}  // namespace

TextOrEmailPage::TextOrEmailPage(QString type, QWidget* parent) : PageBase(parent), _type(std::move(type)) {
  setObjectName("TextOrEmailPage");
  KitStyle::cardFill(this);
  QPointer<TextOrEmailPage> self(this);
  // The send is started and not awaited; the guard keeps a second tap from sending twice.
  _send = new GuardedAction(this, {.name = "TextOrEmailConfirm",
                                   .work = [self](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                     if (!self) co_return ActionAnswer::dropped();
                                     const QString text = self->_field ? self->_field->text() : QString();
                                     const QString error = self->isPhone() ? phoneError(text) : emailError(text);
                                     if (self->_error) {
                                       self->_error->setText(error);
                                       self->_error->setVisible(!error.isEmpty());
                                     }
                                     if (!error.isEmpty()) co_return ActionAnswer::dropped();
                                     const Order::Ptr order = TakingOrder::read()->state();
                                     spawn(_sendReceipt(text, self->isPhone() ? QStringLiteral("text") : QStringLiteral("email"),
                                                        order ? order->id : QString()),
                                           nullptr);
                                     co_return ActionAnswer::accepted();
                                   },
                                   .onAccepted = [self]() -> QCoro::Task<> {
                                     if (self) PayKit::closePage(self, QStringLiteral("confirm"));
                                     co_return;
                                   },
                                   .mask = false});
  shows({});
}

QString TextOrEmailPage::maskPhone(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if (c.isDigit() && digits.size() < 10) digits.append(c);
  QString out;
  for (int i = 0; i < digits.size(); ++i) {
    if (i == 3 || i == 6) out.append(u'-');
    out.append(digits[i]);
  }
  return out;
}

QString TextOrEmailPage::phoneError(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("Please input your cell phone number");
  if (text.size() < 12) return QStringLiteral("Please validate your cell phone number");
  return {};
}

QString TextOrEmailPage::emailError(const QString& text) {
  if (text.isEmpty()) return QStringLiteral("Please input email");
  static const QRegularExpression pattern(QStringLiteral(R"(\A\w+([-+.]\w+)*@\w+([-.]\w+)*\.\w+([-.]\w+)*\z)"));
  if (!pattern.match(text).hasMatch()) return QStringLiteral("Please validate email");
  return {};
}

void TextOrEmailPage::numberClick(const QString& digit) {
  if (!_field) return;
  _field->setText(maskPhone(_field->text() + digit));
  _text = _field->text();
  if (_error) _error->hide();
}

void TextOrEmailPage::backSpaceClick() {
  if (!_field || _field->text().isEmpty()) return;
  QString text = _field->text();
  text.chop(1);
  _field->setText(maskPhone(text));
  _text = _field->text();
  if (_error) _error->hide();
}

void TextOrEmailPage::backClick() { PayKit::closePage(this); }

void TextOrEmailPage::build() {
  if (_field) _text = _field->text();
  delete layout();
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(wi(24), hi(24), wi(24), hi(16));
  column->setSpacing(hi(12));
  column->addStretch(1);
  auto* title = PayKit::label(isPhone() ? QStringLiteral("Please enter phone number") : QStringLiteral("Please enter your email"),
                              "TextOrEmailTitle", 20, true, KitStyle::Ink::text, this);
  title->setAlignment(Qt::AlignCenter);
  column->addWidget(title);
  auto* picture = PayKit::label(isPhone() ? QString(QChar(0x2709)) : QString(QChar(0x0040)), "TextOrEmailPicture", 48,
                                true, KitStyle::Ink::primary, this);
  picture->setAlignment(Qt::AlignCenter);
  column->addWidget(picture);
  _field = new QLineEdit(_text, this);
  _field->setObjectName(isPhone() ? "TextOrEmailPhone" : "TextOrEmailEmail");
  _field->setPlaceholderText(isPhone() ? QStringLiteral("Your Number *") : QStringLiteral("Your Email *"));
  _field->setFont(PayKit::font(18));
  _field->setMinimumHeight(hi(44));
  if (isPhone()) {
    // Typed on the keypad below only: the device keyboard never opens.
    _field->setReadOnly(true);
    _field->setFocusPolicy(Qt::NoFocus);
  } else {
    _field->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    _field->setFocus();
  }
  column->addWidget(_field);
  _error = PayKit::label(QString(), "TextOrEmailError", 13, false, KitStyle::Ink::danger, this);
  _error->hide();
  column->addWidget(_error);
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(wi(12));
  auto* back = PayKit::button(QStringLiteral("Back"), "TextOrEmailBack", PayKit::Look::outlined, 16, 44, this);
  auto* confirm = PayKit::button(QStringLiteral("Confirm"), "TextOrEmailConfirm", PayKit::Look::filled, 16, 44, this);
  buttons->addWidget(back, 1);
  buttons->addWidget(confirm, 1);
  column->addLayout(buttons);
  connect(back, &QPushButton::clicked, this, [this] { backClick(); });
  _send->attach(confirm);
  column->addStretch(1);
  if (isPhone()) {
    const QStringList keys = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "", "0", "back"};
    column->addLayout(PayKit::keypad(keys, "PhoneKey-", 22, 52, 8, this, [this](const QString& key) {
      if (key == QLatin1String("back")) backSpaceClick();
      else numberClick(key);
    }));
  }
}

}  // namespace handpos
