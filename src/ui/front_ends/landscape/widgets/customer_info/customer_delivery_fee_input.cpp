#include "ui/front_ends/landscape/widgets/customer_info/customer_delivery_fee_input.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>

#include <cmath>
#include <cstdlib>

#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/input_box.h"
#include "ui/shared_widgets/kit_style.h"

namespace landscape {

namespace CustomerFeeEdit {

namespace {

// More digits than this would no longer be an exact amount of cents.
constexpr int kMostDigits = 15;

QString _digitsOf(const QString& text) {
  QString out;
  for (const QChar c : text)
    if (c >= u'0' && c <= u'9') out += c;
  return out;
}

}  // namespace

QString format(qint64 cents) {
  const QLocale locale;
  QString code = locale.currencySymbol(QLocale::CurrencyIsoCode);
  if (code.isEmpty()) code = QStringLiteral("USD");
  const QString amount = locale.toString(double(std::llabs(cents)) / 100.0, 'f', 2);
  return (cents < 0 ? QStringLiteral("-") : QString()) + code + amount;
}

QString fee(const QString& previous, const QString& edited) {
  if (edited.count(u' ') > previous.count(u' ')) return previous;
  QString digits = _digitsOf(edited);
  // A backspace over a trailing character that is no digit takes the last digit away.
  if (!previous.isEmpty() && edited == previous.left(previous.size() - 1) && !previous.back().isDigit())
    digits.chop(1);
  if (digits.isEmpty()) return QString();
  if (digits.size() > kMostDigits) return previous;
  const qint64 cents = digits.toLongLong();
  return format(edited.trimmed().startsWith(u'-') ? -cents : cents);
}

std::optional<double> parse(const QString& text) {
  const QString trimmed = text.trimmed();
  const QString digits = _digitsOf(trimmed);
  if (digits.isEmpty()) return std::nullopt;
  // Both forms carry two decimals after the last point; a text without one is whole units.
  const qsizetype point = trimmed.lastIndexOf(u'.');
  const QString cents = point < 0 ? QString() : _digitsOf(trimmed.mid(point + 1));
  const QString whole = point < 0 ? digits : _digitsOf(trimmed.left(point));
  const double value = whole.toDouble() + (cents.isEmpty() ? 0.0 : cents.toDouble() / std::pow(10.0, cents.size()));
  return trimmed.startsWith(u'-') ? -value : value;
}

}  // namespace CustomerFeeEdit

CustomerDeliveryFeeInput::CustomerDeliveryFeeInput(QLineEdit* fee, QWidget* parent) : QWidget(parent), _fee(fee) {
  setObjectName("CustomerDeliveryFeeInput");
  _fee->setObjectName("CustomerDeliveryFeeField");
  _last = _fee->text();
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, hi(6), 0, hi(6));
  row->setSpacing(wi(12));
  auto* label = new QLabel(i18n("customerInfo.deliveryFee"), this);
  label->setObjectName("CustomerDeliveryFeeLabel");
  label->setFont(KitStyle::font(ThemeScope::current(), spi(24)));
  KitStyle::inkText(label, KitStyle::Ink::text);
  label->setFixedWidth(wi(200));
  row->addWidget(label);
  InputTextField::Options o;
  o.keyboardType = InputTextField::KeyboardType::number;
  o.fontSize = spi(24);
  QPointer<CustomerDeliveryFeeInput> self(this);
  o.inputFormatter = [self](const QString& edited) {
    if (!self) return edited;
    self->_last = CustomerFeeEdit::fee(self->_last, edited);
    return self->_last;
  };
  row->addWidget(new InputTextField(_fee, std::move(o), this), 1);
  // A text the form puts in itself (its starting fee) is where the next edit starts from.
  connect(_fee, &QLineEdit::textChanged, this, [this] {
    if (!_fee->isModified()) _last = _fee->text();
  });
}

}  // namespace landscape
