/*
 * Turns one JSON answer of the street completion into texts for the address fields. fromPrediction
 * leaves out whatever is missing or of another type, so a malformed answer yields an empty
 * description, and split then cuts the description up by position.
 */
#include "ui/front_ends/landscape/widgets/customer_info/customer_address_suggestion.h"

#include <QStringList>


namespace landscape {

CustomerAddressSuggestion CustomerAddressSuggestion::fromPrediction(const Json& prediction) {
  CustomerAddressSuggestion out;
  if (!prediction.is_object()) return out;
  if (prediction.contains("description") && prediction["description"].is_string())
    out.description = QString::fromStdString(prediction["description"].get<std::string>());
  if (prediction.contains("structured_formatting") && prediction["structured_formatting"].is_object()) {
    const Json& formatting = prediction["structured_formatting"];
    if (formatting.contains("main_text") && formatting["main_text"].is_string())
      out.mainText = QString::fromStdString(formatting["main_text"].get<std::string>());
  }
  return out;
}

CustomerAddressSuggestion::Fill CustomerAddressSuggestion::split() const {
  const QStringList parts = description.split(QStringLiteral(", "));
  const qsizetype n = parts.size();
  const auto hasDigit = [](const QString& text) {
    for (const QChar c : text)
      if (c.isDigit()) return true;
    return false;
  };
  Fill fill;
  fill.street = mainText.value_or(parts.first()) + u' ';
  if (n >= 5) fill.street += QStringLiteral(", ") + parts[1];
  // The index of the first part the street has not used. "12 Main St, Apt 4, Austin, TX, 78701,
  // USA" has six parts, so reading starts at 2 and gives Austin, TX and 78701.
  qsizetype next = n <= 4 ? 1 : 2;
  if (n >= 3) fill.city = parts[next++];
  if (n >= 4 && next < n && parts[next].size() == 2) fill.state = parts[next++];
  if (n >= 5 && next < n && hasDigit(parts[next])) fill.zip = parts[next];
  return fill;
}

}  // namespace landscape
