#pragma once

#include "models/general/printer/printer.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Names and captions printed once per printer language and joined into one text.
// Whether equal texts of two languages print once or twice differs between receipt
// blocks, so every join says which it does.
namespace ReceiptLanguages {

enum class Repeats {
  removed,  // a text equal to an earlier one is dropped (the first stays)
  kept,     // every language's text is printed, equal or not
};

// The printer's language ids in list order (a printer without languages has none).
QList<qint64> of(const Printer& printer);

// The texts without later repeats; the first occurrence keeps its place.
QStringList withoutRepeats(const QStringList& texts);

// One text per language, in language order, joined with `separator`.
QString join(const QList<qint64>& languages, const std::function<QString(qint64 languageId)>& text,
             const QString& separator, Repeats repeats);

// The texts of every language, in language order (repeats handled as asked).
QStringList each(const QList<qint64>& languages, const std::function<QString(qint64 languageId)>& text,
                 Repeats repeats);

}  // namespace ReceiptLanguages
