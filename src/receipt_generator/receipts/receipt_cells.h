#pragma once

#include "print_util/builder/receipt_line.h"
#include "receipt_generator/receipts/kitchen_ticket_text.h"

#include <QString>

#include <optional>
#include <utility>

class DateTime;
class IReceiptBuilder;

// Small shapes shared by the guest receipts: cells, money and the payment-state word.
namespace ReceiptCells {

inline ReceiptLine text(const QString& value, qint64 size) { return ReceiptLine(value).setFontSize(int(size)); }
inline ReceiptLine bold(const QString& value, qint64 size) { return text(value, size).setFontWeight(); }
inline ReceiptLine centred(const QString& value, qint64 size) {
  return text(value, size).setAlignment(Alignment::center);
}
inline ReceiptLine right(const QString& value, qint64 size) { return text(value, size).setAlignment(Alignment::right); }
// The same cells of a text made for them (a money text, a caption), moved in instead of shared.
inline ReceiptLine text(QString&& value, qint64 size) { return ReceiptLine(std::move(value)).setFontSize(int(size)); }
inline ReceiptLine bold(QString&& value, qint64 size) { return text(std::move(value), size).setFontWeight(); }
inline ReceiptLine centred(QString&& value, qint64 size) {
  return text(std::move(value), size).setAlignment(Alignment::center);
}
inline ReceiptLine right(QString&& value, qint64 size) {
  return text(std::move(value), size).setAlignment(Alignment::right);
}

using KitchenTicketText::decimal;
using KitchenTicketText::money;

// "-" and the money text.
QString minusMoney(double amount);
// "open" "Unpaid", "paid" "Paid", "combined" "Combined", "void" "Void", "deposit"
// "Deposit", anything else "Error".
QString statusWord(const QString& orderStatus);
// The last `count` characters (all of them when shorter).
QString lastCharacters(const QString& value, int count);
// "XXXX" and the last four characters of the card number the store server gives: a
// receipt never shows more of a card number than its last digits.
QString maskedAccount(const QString& cardNum);

// The order time as "M/d/yy hh:mm a" writes it ("5/14/24 07:32 PM"), in one step on the value's
// own clock: every sales receipt prints it.
QString orderTimeText(const DateTime& time);

// The merchant copy's signing block: the card agreement, the signature image (or `blankHeight`
// of paper to sign on), the line, "Signature" and "(Merchant Copy)".
void writeSignatureBlock(IReceiptBuilder& b, const std::optional<QString>& signature, int blankHeight);

inline const QString underscores = QStringLiteral("________________");  // 16

}  // namespace ReceiptCells
