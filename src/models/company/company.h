#pragma once

#include <QString>

#include <optional>

#include "utils/record.h"


// The company that owns the branches, as the store payload carries it. Only `id` and `imageID`
// are read by the terminal; the rest is written back unchanged.
struct Company {
  std::optional<QString> id;
  std::optional<QString> companyName;
  std::optional<QString> headquarter;
  std::optional<QString> street;
  std::optional<QString> city;
  std::optional<QString> state;
  std::optional<QString> country;
  std::optional<QString> zip;
  std::optional<QString> website;
  std::optional<QString> fName;
  std::optional<QString> lName;
  std::optional<QString> email;
  std::optional<QString> phone;
  std::optional<QString> fax;
  std::optional<qint64> imageID;  // the logo among the payload's images
  POS_RECORD(Company)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<Company>);
