#include "models/vesk/data/data.h"

#include <exception>

#include "utils/record_kit.h"

// The payload's fields in declaration order: its field table, and the field by field comparison
// of two payloads, are both made from this one list.
#define POS_DATA_FIELDS(X)                                                                    \
  X(menus) X(menuCategories) X(menuItems) X(modificationGroups) X(variantGroups)              \
  X(salesCategories) X(specialRequestPrefixes) X(staffTypes) X(staffs) X(shifts)              \
  X(compositions) X(inventoryItems) X(posDisplaySetting) X(posOtherSetting)                   \
  X(posHomeSetting) X(posDeliverySetting) X(tipsSetting) X(printerSetting)                    \
  X(selfOrderSetting) X(tableOrderSetting) X(pickupScreenSetting) X(surchargeSetting)         \
  X(discountSetting) X(clockInOutSettings) X(virtualReceipts) X(salesReceipt)                 \
  X(packerReceipt) X(kitchenReceipt) X(labelFormat) X(closeOutReportSetting) X(voidReasons)   \
  X(payoutCategories) X(paymentTypes) X(paymentTypesBranch) X(paymentTypesCustom)             \
  X(orderTypes) X(images) X(company) X(branches) X(promotions) X(taxes) X(taxSection)         \
  X(printers) X(shiftSlots) X(certificates) X(floorSections) X(floorSectionTableTypes)        \
  X(surchargeSuggestionSettingSurcharge) X(surchargeSuggestionSettingDiscount)                \
  X(brelmOnlineOrderSettings) X(deliverectSetting) X(onlineOrderSettings) X(posBarTabSetting) \
  X(isRewardCompany) X(isOnlineOrderBranch) X(googleMapKey) X(deleteItemReasons)              \
  X(membershipPriceSetting)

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

namespace {

// Whether two field values write the same JSON, without writing either to text. Value records
// answer through their own equality first; only when that says no (a nested shared record
// compares by identity) are the two written and the trees compared. Shared records and lists
// of them are written one element at a time, so at most one element of each side is held as a
// tree at once, and the walk stops at the first difference.
template <class T>
struct SameContent {
  static bool equal(const T& a, const T& b) {
    if constexpr (requires { a.toJson(); }) {
      return a == b || a.toJson() == b.toJson();
    } else {
      return a == b;
    }
  }
};

template <class R>
struct SameContent<std::shared_ptr<R>> {
  static bool equal(const std::shared_ptr<R>& a, const std::shared_ptr<R>& b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->toJson() == b->toJson();
  }
};

template <class E>
struct SameContent<std::optional<E>> {
  static bool equal(const std::optional<E>& a, const std::optional<E>& b) {
    if (a.has_value() != b.has_value()) return false;
    return !a || SameContent<E>::equal(*a, *b);
  }
};

template <class E>
struct SameContent<QList<E>> {
  static bool equal(const QList<E>& a, const QList<E>& b) {
    if (a.size() != b.size()) return false;
    if (a.isSharedWith(b)) return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
      if (!SameContent<E>::equal(a.at(i), b.at(i))) return false;
    }
    return true;
  }
};

template <class E>
struct SameContent<ReadOnlyList<E>> {
  static bool equal(const ReadOnlyList<E>& a, const ReadOnlyList<E>& b) {
    return SameContent<QList<E>>::equal(a.list(), b.list());
  }
};

}  // namespace

bool Data::differs(const Data* current, const Data& fresh, QString* error) {
  if (current == nullptr) return true;
  if (current == &fresh) return false;
  try {
#define POS_DATA_SAME_(member) \
  SameContent<decltype(Data::member)>::equal(current->member, fresh.member) &&
    return !(POS_DATA_FIELDS(POS_DATA_SAME_) true);
#undef POS_DATA_SAME_
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return true;
  }
}

#undef POS_DATA_FIELDS
