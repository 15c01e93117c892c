/*
 * Registers the fields of a payout category and reduces a list of categories to its distinct
 * names.
 */
#include "models/menu/payout_category.h"

#include <QSet>

#include "utils/record_kit.h"

POS_RECORD_FIELDS(PayoutCategory, POS_FIELD(branchId), POS_FIELD(companyId), POS_FIELD(id),
                  POS_FIELD(isDeleted), POS_FIELD(name), POS_FIELD(isSystemRequired),
                  POS_FIELD(isTips), POS_FIELD(isParent), POS_FIELD(parentId))

QList<QString> PayoutCategory::distinctNames(const QList<PayoutCategory>& categories) {
  QList<QString> out;
  // The set only answers whether a name was seen; `out` keeps the order, which a QSet does not:
  // Tips, Rent, Tips gives Tips, Rent.
  QSet<QString> seen;
  for (const PayoutCategory& category : categories) {
    if (!category.name || seen.contains(*category.name)) continue;
    seen.insert(*category.name);
    out.append(*category.name);
  }
  return out;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<PayoutCategory>);
