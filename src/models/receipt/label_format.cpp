/*
 * Registers the fields of the item label layout and defines the conversion for lists of them;
 * PrinterBinding has no lookup that returns this type.
 */
#include "models/receipt/label_format.h"

#include "utils/record_kit.h"

// The second member is spelled companyId, unlike companyID in the other layouts, and the entry
// must match that spelling.
POS_RECORD_FIELDS(LabelFormat, POS_FIELD(id), POS_FIELD(companyId), POS_FIELD(showHeader),
                  POS_FIELD(orderNumberSize), POS_FIELD(showLogo), POS_FIELD(showOrderTime),
                  POS_FIELD(orderTimeSize), POS_FIELD(showNumberOfOrder), POS_FIELD(dividedLine),
                  POS_FIELD(showBody), POS_FIELD(itemAbbreviate), POS_FIELD(languageLayout),
                  POS_FIELD(showPrice), POS_FIELD(modifierAbbreviate), POS_FIELD(separateModifier),
                  POS_FIELD(showOrderType), POS_FIELD(customerInfo), POS_FIELD(showItemNotes))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<LabelFormat>);
