#include "models/vesk/data/data.h"

#include <exception>

#include "utils/record_kit.h"

namespace {

// The field table of the payload; the text form is built from it too, with the map key hidden.
struct DataTable {
  using Self = Data;
  static const auto& get() {
    static const auto table = std::make_tuple(
        POS_FIELD(menus), POS_FIELD(menuCategories), POS_FIELD(menuItems),
        POS_FIELD(modificationGroups), POS_FIELD(variantGroups), POS_FIELD(salesCategories),
        POS_FIELD(specialRequestPrefixes), POS_FIELD(staffTypes), POS_FIELD(staffs),
        POS_FIELD(shifts), POS_FIELD(compositions), POS_FIELD(inventoryItems),
        POS_FIELD(posDisplaySetting), POS_FIELD(posOtherSetting), POS_FIELD(posHomeSetting),
        POS_FIELD(posDeliverySetting), POS_FIELD(tipsSetting), POS_FIELD(printerSetting),
        POS_FIELD(selfOrderSetting), POS_FIELD(tableOrderSetting), POS_FIELD(pickupScreenSetting),
        POS_FIELD(surchargeSetting), POS_FIELD(discountSetting), POS_FIELD(clockInOutSettings),
        POS_FIELD(virtualReceipts), POS_FIELD(salesReceipt), POS_FIELD(packerReceipt),
        POS_FIELD(kitchenReceipt), POS_FIELD(labelFormat), POS_FIELD(closeOutReportSetting),
        POS_FIELD(voidReasons), POS_FIELD(payoutCategories), POS_FIELD(paymentTypes),
        POS_FIELD(paymentTypesBranch), POS_FIELD(paymentTypesCustom), POS_FIELD(orderTypes),
        POS_FIELD(images), POS_FIELD(company), POS_FIELD(branches), POS_FIELD(promotions),
        POS_FIELD(taxes), POS_FIELD(taxSection), POS_FIELD(printers), POS_FIELD(shiftSlots),
        POS_FIELD(certificates), POS_FIELD(floorSections), POS_FIELD(floorSectionTableTypes),
        POS_FIELD(surchargeSuggestionSettingSurcharge),
        POS_FIELD(surchargeSuggestionSettingDiscount), POS_FIELD(brelmOnlineOrderSettings),
        POS_FIELD(deliverectSetting), POS_FIELD(onlineOrderSettings), POS_FIELD(posBarTabSetting),
        POS_FIELD(isRewardCompany), POS_FIELD(isOnlineOrderBranch), POS_FIELD(googleMapKey),
        POS_FIELD(deleteItemReasons), POS_FIELD(membershipPriceSetting));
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
    return !std::apply(
        [&](const auto&... f) {
          return (SameContent<typename std::decay_t<decltype(f)>::Type>::equal(current->*(f.member),
                                                                              fresh.*(f.member)) &&
                  ...);
        },
        DataTable::get());
  } catch (const std::exception& e) {
    if (error) *error = QString::fromUtf8(e.what());
    return true;
  }
}

CatalogueData Data::catalogueData() const {
  return CatalogueData{.menus = menus,
                       .menuCategories = menuCategories,
                       .menuItems = menuItems,
                       .variantGroups = variantGroups,
                       .modificationGroups = modificationGroups,
                       .specialRequestPrefixes = specialRequestPrefixes,
                       .printers = printers,
                       .images = images};
}

AppliedStoreData Data::appliedStoreData() const {
  return AppliedStoreData{.tipsSetting = tipsSetting,
                          .pickupScreenSetting = pickupScreenSetting,
                          .floorSectionTableTypes = floorSectionTableTypes,
                          .posDisplaySetting = posDisplaySetting,
                          .printerSetting = printerSetting};
}
