/*
 * Implements the small text helpers and the signing block that guest receipts share. The text
 * helpers depend only on their arguments, while writeSignatureBlock writes straight to the builder
 * it is given.
 */
#include "receipt_generator/receipts/receipt_cells.h"

#include "print_util/builder/receipt_builder.h"
#include "utils/date_time.h"

namespace ReceiptCells {

QString minusMoney(double amount) { return QLatin1Char('-') + money(amount); }

QString statusWord(const QString& orderStatus) {
  if (orderStatus == QLatin1String("open")) return QStringLiteral("Unpaid");
  if (orderStatus == QLatin1String("paid")) return QStringLiteral("Paid");
  if (orderStatus == QLatin1String("combined")) return QStringLiteral("Combined");
  if (orderStatus == QLatin1String("void")) return QStringLiteral("Void");
  if (orderStatus == QLatin1String("deposit")) return QStringLiteral("Deposit");
  return QStringLiteral("Error");
}

QString orderTimeText(const DateTime& time) {
  // The longest result, such as "12/31/24 12:59 PM", takes 17 units, so 24 is enough. No
  // terminator is written; the length comes from the pointer difference.
  char16_t text[24];
  char16_t* at = text;
  const auto digits = [&](int value, bool twoDigits) {
    if (twoDigits || value >= 10) *at++ = char16_t(u'0' + value / 10 % 10);
    *at++ = char16_t(u'0' + value % 10);
  };
  const int year = time.year();
  const int hour = time.hour();
  digits(time.month(), false);
  *at++ = u'/';
  digits(time.day(), false);
  *at++ = u'/';
  // The double remainder keeps the value in 0 to 99 even for a negative year: -1 becomes 99.
  digits(((year % 100) + 100) % 100, true);
  *at++ = u' ';
  // Hours 0 and 12 both show as 12, and 19 shows as 07.
  digits(hour % 12 == 0 ? 12 : hour % 12, true);
  *at++ = u':';
  digits(time.minute(), true);
  *at++ = u' ';
  *at++ = hour < 12 ? u'A' : u'P';
  *at++ = u'M';
  return QString(reinterpret_cast<const QChar*>(text), at - text);
}

QString lastCharacters(const QString& value, int count) {
  // A card number of four characters or fewer therefore appears whole after the mask.
  return value.size() <= count ? value : value.right(count);
}

QString maskedAccount(const QString& cardNum) { return QStringLiteral("XXXX") + lastCharacters(cardNum, 4); }

void writeSignatureBlock(IReceiptBuilder& b, const std::optional<QString>& signature, int blankHeight) {
  b.write1(centred(QStringLiteral("I AGREE TO PAY THE ABOVE TOTAL AMOUNT ACCORDING TO THE CARD ISSUER AGREEMENT"), 9)
               .setWidth(1.0));
  b.moveY(8);
  // An empty signature counts as none and leaves blank paper to sign on.
  const QString image = signature.value_or(QString());
  if (!image.isEmpty()) {
    b.drawImage(image, Alignment::center);
  } else {
    b.moveY(blankHeight);
  }
  b.drawSolidLine();
  b.write1(centred(QStringLiteral("Signature"), 9));
  b.moveY(6);
  b.write1(centred(QStringLiteral("(Merchant Copy)"), 9));
}

}  // namespace ReceiptCells
