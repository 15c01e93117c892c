#include "models/company/company.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(Company,
  POS_FIELD(id), POS_FIELD(companyName), POS_FIELD(headquarter), POS_FIELD(street),
  POS_FIELD(city), POS_FIELD(state), POS_FIELD(country), POS_FIELD(zip), POS_FIELD(website),
  POS_FIELD(fName), POS_FIELD(lName), POS_FIELD(email), POS_FIELD(phone), POS_FIELD(fax),
  POS_FIELD(imageID))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<Company>);
