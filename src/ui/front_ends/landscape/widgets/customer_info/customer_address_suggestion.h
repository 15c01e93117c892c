#pragma once

#include <QString>

#include <optional>

#include "utils/json.h"

namespace landscape {

// One answer of the street completion: its whole "description" and its
// "structured_formatting" → "main_text" when there is one.
struct CustomerAddressSuggestion {
  QString description;
  std::optional<QString> mainText;

  static CustomerAddressSuggestion fromPrediction(const Json& prediction);

  // The address texts a chosen suggestion fills in.
  struct Fill {
    QString street;
    std::optional<QString> city;   // none: left as it is
    std::optional<QString> state;  // none: left as it is
    QString zip;                   // emptied when the suggestion carries none
  };
  // Splits the description at ", ": the main text (or the first part) and a blank make the
  // street, with ", " and the second part added when there are five parts or more; then the
  // city (three parts or more), a two-letter state (four or more) and a zip holding a digit
  // (five or more), each from the next unread part.
  Fill split() const;
};

}  // namespace landscape
