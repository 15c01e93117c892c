#include "receipt_generator/receipts/tip_suggestion.h"

#include "receipt_generator/receipts/receipt_cells.h"

#include <QStringList>

namespace TipSuggestion {

void write(IReceiptBuilder& b, const TipsSetting& tips, const QString& orderType, bool withBoxes, double base,
           double tax, double totalWithoutTip) {
  using namespace ReceiptCells;
  const double tipBase = tips.isTipBeforeTax ? base : base + tax;
  const QList<double> amounts = tips.getAmountTipsList(orderType);
  const QList<double> percentages = tips.getPercentTipsList(orderType);
  b.moveY(20);
  if (!amounts.isEmpty() || !percentages.isEmpty()) b.write1(centred(QStringLiteral("Tip Suggestion"), 9));

  const QString box = QStringLiteral("□ ");
  QStringList texts;
  if (tipBase <= tips.tipsThreshold) {
    for (const double tip : amounts) {
      texts.append((withBoxes ? box : QString()) + QStringLiteral("Tip: ") + money(tip) + QStringLiteral(" Total: ") +
                   money(tip + totalWithoutTip));
    }
  } else {
    for (const double percent : percentages) {
      const double tip = percent * tipBase / 100;
      texts.append((withBoxes ? box : QString()) + decimal(percent) + QStringLiteral("% (Tip: ") + money(tip) +
                   QStringLiteral(" Total: ") + money(tip + totalWithoutTip) + QLatin1Char(')'));
    }
  }
  if (withBoxes) {
    texts.append(QString());
    texts.append(QStringLiteral("□ $__________  $_________"));
    texts.append(QStringLiteral("   Custom Tip   Total"));
  }
  b.write1(centred(texts.join(QLatin1Char('\n')), 9).setFontWeight());
  b.moveY(10);
}

}  // namespace TipSuggestion
