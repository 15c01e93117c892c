/*
 * Turns a printer's language list into the texts a receipt block prints, one per language. The ids
 * feed a caller-supplied text function, and the results are optionally stripped of repeats before
 * being joined, so language order decides print order throughout.
 */
#include "receipt_generator/receipts/receipt_languages.h"

namespace ReceiptLanguages {

QList<qint64> of(const Printer& printer) {
  QList<qint64> ids;
  ids.reserve(printer.languages.size());
  for (const PrinterLanguage& language : printer.languages) ids.append(language.languageID);
  return ids;
}

QStringList withoutRepeats(const QStringList& texts) {
  QStringList kept;
  kept.reserve(texts.size());
  for (const QString& text : texts) {
    // Exact, case-sensitive comparison: "Tea", "Thé", "Tea" keeps "Tea", "Thé".
    if (!kept.contains(text)) kept.append(text);
  }
  return kept;
}

QStringList each(const QList<qint64>& languages, const std::function<QString(qint64)>& text, Repeats repeats) {
  QStringList texts;
  texts.reserve(languages.size());
  for (const qint64 language : languages) texts.append(text(language));
  return repeats == Repeats::removed ? withoutRepeats(texts) : texts;
}

QString join(const QList<qint64>& languages, const std::function<QString(qint64)>& text, const QString& separator,
             Repeats repeats) {
  return each(languages, text, repeats).join(separator);
}

}  // namespace ReceiptLanguages
