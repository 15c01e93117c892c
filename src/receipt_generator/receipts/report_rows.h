#pragma once

#include "print_util/builder/receipt_builder.h"
#include "print_util/builder/receipt_line.h"
#include "receipt_generator/receipts/kitchen_ticket_text.h"

#include <QList>
#include <QString>

// Value forms and row shapes shared by the manager reports (close-out, orders summary,
// batch, payout and clock-out receipts).
namespace ReportRows {

// "$1,234.50", "-$5.00"; and "($12.50)" for an amount that reduces a total (the
// brackets add no sign). The tickets' money texts, one copy for every document.
using KitchenTicketText::bracketedMoney;
using KitchenTicketText::money;
// Digits, "." and "," of the money text, with the minus sign of a negative amount kept:
// a refund or a loss must not read as a gain ("-12.50", "1,234.50").
QString plainNumber(double amount);
// "name (count)".
QString withCount(const QString& name, qint64 count);
// Greater than 0; zero, negative and not-a-number amounts are not.
inline bool aboveZero(double amount) { return amount > 0; }
inline bool aboveZero(qint64 count) { return count >= 1; }

// A cell of the given size (8 unless told).
ReceiptLine cell(const QString& text, int size = 8);
ReceiptLine bold(ReceiptLine line);
ReceiptLine right(ReceiptLine line);

// One cell on its own row.
void line(IReceiptBuilder& b, const QString& text, int size = 8, bool isBold = false);
// Caption on the left, value aligned right; both in the size and weight given.
void pair(IReceiptBuilder& b, const QString& caption, const QString& value, int size = 8, bool isBold = false);
// moveY 32, then the text centred, size 14, bold.
void heading(IReceiptBuilder& b, const QString& text);
// Five right-aligned cells whose right edges fall at 20, 40, 60, 80 and 100 per cent.
void fiveColumns(IReceiptBuilder& b, const QString& c1, const QString& c2, const QString& c3, const QString& c4,
                 const QString& c5);
// A solid rule of width 2 with the builder's default margin.
void solidRule(IReceiptBuilder& b);
// A row of four or five cells.
void writeCells(IReceiptBuilder& b, const QList<ReceiptLine>& cells);

}  // namespace ReportRows
