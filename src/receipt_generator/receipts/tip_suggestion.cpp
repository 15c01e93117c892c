/*
 * Collects the suggestions into one text and writes it as a single centred block. The tip base,
 * with or without tax, is compared with the threshold to choose between fixed amounts and
 * percentages.
 */
#include "receipt_generator/receipts/tip_suggestion.h"

#include "receipt_generator/receipts/receipt_cells.h"

namespace TipSuggestion {

void write(IReceiptBuilder& b, const TipsSetting& tips, const QString& orderType, bool withBoxes, double base,
           double tax, double totalWithoutTip) {
  using namespace ReceiptCells;
  // With a base of 20 and a tax of 2, tips are reckoned on 20 before tax and on 22 otherwise.
  const double tipBase = tips.isTipBeforeTax ? base : base + tax;
  const QList<double> amounts = tips.getAmountTipsList(orderType);
  const QList<double> percentages = tips.getPercentTipsList(orderType);
  b.moveY(20);
  if (!amounts.isEmpty() || !percentages.isEmpty()) b.write1(centred(QStringLiteral("Tip Suggestion"), 9));

  // One suggestion a line (then the custom-tip boxes), written into one text.
  KitchenTicketText::TextBuffer texts;
  bool first = true;
  // Puts the line break before each entry except the first, so the text has no break left over at
  // its end.
  const auto next = [&]() -> KitchenTicketText::TextBuffer& {
    if (!first) texts.append(u"\n");
    first = false;
    if (withBoxes) texts.append(u"□ ");
    return texts;
  };
  // A base equal to the threshold still gets the fixed amounts.
  if (tipBase <= tips.tipsThreshold) {
    for (const double tip : amounts) {
      next().append(u"Tip: ").append(money(tip)).append(u" Total: ").append(money(tip + totalWithoutTip));
    }
  } else {
    for (const double percent : percentages) {
      // Percentages are whole numbers: 18 on a base of 50 gives a tip of 9, and with a total of 55
      // the line shows 64.
      const double tip = percent * tipBase / 100;
      next()
          .append(decimal(percent))
          .append(u"% (Tip: ")
          .append(money(tip))
          .append(u" Total: ")
          .append(money(tip + totalWithoutTip))
          .append(u")");
    }
  }
  if (withBoxes) {
    // Together with the break that opens the next text, this leaves a blank line after the
    // suggestions.
    if (!first) texts.append(u"\n");
    texts.append(u"\n□ $__________  $_________\n   Custom Tip   Total");
  }
  b.write1(centred(texts.take(), 9).setFontWeight());
  b.moveY(10);
}

}  // namespace TipSuggestion
