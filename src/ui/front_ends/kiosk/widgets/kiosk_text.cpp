/*
 * Joins texts into one bracketed line, leaving out the middle of a long list.
 */
#include "ui/front_ends/kiosk/widgets/kiosk_text.h"

namespace kiosk {

QString shortListText(const QStringList& texts) {
  if (texts.isEmpty()) return {};
  constexpr qsizetype kLimit = 80;
  const QString all = texts.join(QStringLiteral(", "));
  if (texts.size() <= 5 || all.size() <= kLimit) return QLatin1Char('(') + all + QLatin1Char(')');
  QStringList first;
  qsizetype length = 0;
  // The last two always show; the first ones while they fit (at least three).
  for (qsizetype i = 0; i < texts.size() - 2; ++i) {
    // The 2 is the ", " before each text but the first. Six texts of 20 characters join to 130;
    // three take 64 and a fourth would make 86, so three stay.
    const qsizetype next = length + (first.isEmpty() ? 0 : 2) + texts.at(i).size();
    if (first.size() >= 3 && next > kLimit) break;
    first << texts.at(i);
    length = next;
  }
  QStringList shown = first;
  shown << QStringLiteral("...") << texts.at(texts.size() - 2) << texts.last();
  return QLatin1Char('(') + shown.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace kiosk
