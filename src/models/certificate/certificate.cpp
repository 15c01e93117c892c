#include "models/certificate/certificate.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(Certificate, POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(name),
                  POS_FIELD(price))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<Certificate>);
