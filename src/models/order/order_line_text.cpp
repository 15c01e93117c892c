/*
 * Builds the small text pieces that modifiers, special requests and notes are put together from.
 * The suffix helpers bring their own leading blank or return an empty text, so callers can join
 * them without checks.
 */
#include "models/order/order_line_text.h"

#include "models/order/catalogue_names.h"
#include "utils/math_utils.h"
#include "utils/number_text.h"
#include "utils/sp_utils.h"

namespace OrderLineText {

qint64 language(std::optional<qint64> language) {
  return language ? *language : SpUtil::getInt(QStringLiteral("currentLanguage"), 1);
}

QString requestName(const QString& prefix, qint64 requestID, qint64 language) {
  return CatalogueNames::prefixName(prefix, language) + QLatin1Char(' ') +
         CatalogueNames::modifierName(requestID, language);
}

QString noteWithPrice(const std::optional<QString>& note, double notePrice) {
  QString text = note.value_or(QString());
  // A priced note without text still yields " (+$2.00)", leading blank included.
  if (notePrice > 0) text += QStringLiteral(" (+") + MathUtils::currencyFormat(notePrice) + QLatin1Char(')');
  return text;
}

QString priceSuffix(double amount) {
  // The negated test also turns NaN away, which a plain `amount <= 0` would let through.
  if (!(amount > 0)) return QString();
  return QStringLiteral(" (") + MathUtils::currencyFormat(amount) + QLatin1Char(')');
}

QString countSuffix(qint64 quantity) {
  return quantity > 1 ? QStringLiteral(" x") + QString::number(quantity) : QString();
}

QString weightNumber(double weight) { return NumberText::shortest(weight); }

}  // namespace OrderLineText
