#include "receipt_generator/receipts/receipt_cells.h"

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

QString lastCharacters(const QString& value, int count) {
  return value.size() <= count ? value : value.right(count);
}

QString maskedAccount(const QString& cardNum) { return QStringLiteral("XXXX") + lastCharacters(cardNum, 4); }

}  // namespace ReceiptCells
