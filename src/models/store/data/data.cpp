#include "models/store/data/data.h"

#include "models/store/data/data_compare.h"
#include "models/store/data/data_fields.h"
#include "utils/record_kit.h"

namespace {

// The field table of the payload; the text form is built from it too, with the map key hidden.
// A table of untyped rows, like every record's: a tuple of the typed rows cost seconds to
// compile here and bought nothing.
struct DataTable {
  using Self = Data;
  static const rec::Table& get() {
#define POS_DATA_ROW_(member) POS_FIELD(member),
    static const rec::Table table{POS_DATA_FIELDS(POS_DATA_ROW_)};
#undef POS_DATA_ROW_
    return table;
  }
};

const QString kHidden = QStringLiteral("***");

}  // namespace

std::shared_ptr<Data> Data::fromJson(const JsonView& json) {
  auto data = std::make_shared<Data>();
  rec::readFields(json, *data, DataTable::get());
  return data;
}

std::shared_ptr<Data> Data::fromJson(const Json& json) {
  auto data = std::make_shared<Data>();
  rec::readFields(json, *data, DataTable::get());
  return data;
}

Json Data::toJson() const { return rec::writeRecord(*this, DataTable::get()); }

void Data::appendJson(rec::TextOut& out) const { rec::appendRecordText(out, *this, DataTable::get()); }

QString Data::toString() const {
  Data shown = *this;  // lists are shared, not copied
  if (shown.googleMapKey) shown.googleMapKey = kHidden;
  return rec::recordText(shown, "Data", DataTable::get());
}

bool Data::differs(const Data* current, const Data& fresh, QString* error) {
  DataCompare compare(current, fresh);
  compare.finish();
  if (error && !compare.error().isEmpty()) *error = compare.error();
  return compare.differs();
}
