#pragma once

#include <QString>
#include <optional>

// Pieces of the option and line texts that the order records share.
namespace OrderLineText {

// The language to name things in: the given one, else the stored "currentLanguage" (1).
qint64 language(std::optional<qint64> language);

// A special request's name: the prefix's name, a blank, the requested modifier's name.
QString requestName(const QString& prefix, qint64 requestID, qint64 language);

// The note ("" without one), then " (+$2.00)" when the note carries a price above 0.
QString noteWithPrice(const std::optional<QString>& note, double notePrice);

// " ($1.50)" for an amount above 0, else "".
QString priceSuffix(double amount);

// " x3" for a quantity above 1, else "".
QString countSuffix(qint64 quantity);

// A weight in its shortest decimal form with one decimal kept on whole numbers: 2.0, 0.75.
QString weightNumber(double weight);

}  // namespace OrderLineText
