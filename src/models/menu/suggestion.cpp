/*
 * Registers the fields of the quick values and gathers the filled slots into lists. Both public
 * methods pass their five slots in order to one helper, which drops the empty ones.
 */
#include "models/menu/suggestion.h"

#include "utils/record_kit.h"

// The key "iD2" differs from the member name in case, so it is given explicitly.
POS_RECORD_FIELDS(Suggestion, POS_FIELD(id2).key("iD2"), POS_FIELD(branchID), POS_FIELD(companyID),
                  POS_FIELD(amt1), POS_FIELD(amt2), POS_FIELD(amt3), POS_FIELD(amt4), POS_FIELD(amt5),
                  POS_FIELD(perc1), POS_FIELD(perc2), POS_FIELD(perc3), POS_FIELD(perc4),
                  POS_FIELD(perc5), POS_FIELD(isDiscount))

namespace {
QList<double> _present(std::initializer_list<std::optional<double>> values) {
  QList<double> out;
  // A stored 0 is kept, since only absence is tested. Gaps close up: 5, none, 10 gives 5, 10, so a
  // position in the result does not tell which slot it came from.
  for (const auto& v : values) {
    if (v) out.append(*v);
  }
  return out;
}
}  // namespace

QList<double> Suggestion::quickAmounts() const { return _present({amt1, amt2, amt3, amt4, amt5}); }

QList<double> Suggestion::quickPercentages() const {
  return _present({perc1, perc2, perc3, perc4, perc5});
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<Suggestion>);
