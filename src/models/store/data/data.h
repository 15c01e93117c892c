#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "models/certificate/certificate.h"
#include "models/company/branch.h"
#include "models/company/company.h"
#include "models/company/company_order_type.h"
#include "models/company/company_payment_type.h"
#include "models/floor_section/floor_section.h"
#include "models/floor_section/floor_section_table.h"
#include "models/menu/catalogue_data.h"
#include "models/menu/composition.h"
#include "models/menu/image.h"
#include "models/menu/inventory_item.h"
#include "models/menu/menu.h"
#include "models/menu/menu_category.h"
#include "models/menu/menu_item.h"
#include "models/menu/modifier_group.h"
#include "models/menu/payout_category.h"
#include "models/menu/promotion.h"
#include "models/menu/sales_category.h"
#include "models/menu/special_request_prefix.h"
#include "models/menu/suggestion.h"
#include "models/menu/tax.h"
#include "models/menu/time_range.h"
#include "models/menu/variant_group.h"
#include "models/menu/void_reason.h"
#include "models/payment/payment_type_sort.h"
#include "models/printer/printer.h"
#include "models/printer/printer_setting.h"
#include "models/receipt/close_out_report_setting.h"
#include "models/receipt/kitchen_receipt.h"
#include "models/receipt/label_format.h"
#include "models/receipt/packer_receipt.h"
#include "models/receipt/sales_receipt.h"
#include "models/receipt/virtual_receipt.h"
#include "models/setting/attendance_setting.h"
#include "models/setting/bar_tab_setting.h"
#include "models/setting/brelm_online_order_setting.h"
#include "models/setting/discount_setting.h"
#include "models/setting/membership_price_setting.h"
#include "models/setting/pickup_screen_setting.h"
#include "models/setting/pos_delivery_setting.h"
#include "models/setting/pos_display_setting.h"
#include "models/setting/pos_home_setting.h"
#include "models/setting/pos_other_setting.h"
#include "models/setting/self_order_setting.h"
#include "models/setting/surcharge_setting.h"
#include "models/setting/table_order_setting.h"
#include "models/setting/third_party_order_setting.h"
#include "models/setting/tips_setting.h"
#include "models/staff/shift.h"
#include "models/staff/staff.h"
#include "models/staff/staff_type.h"
#include "models/store_data/applied_store_data.h"
#include "utils/record.h"

// The store payload: everything a terminal knows about its branch, as "/api/data" sends it.
// Every key is its field name. Lists are empty when missing, except `menus`, which is then
// absent; nested settings are absent when missing, except `posBarTabSetting`, which then holds
// the defaults. The program holds one payload at a time and replaces it whole; catalogue
// entries are shared, so a copy shares its menus, items and groups with the source.
//
// There is no value equality: two payloads are compared by the JSON text their writers write.
// The text form never shows a passcode (the staff hide theirs) nor the map key.
struct Data {
  std::optional<QList<std::shared_ptr<Menu>>> menus;
  QList<MenuCategory> menuCategories;
  QList<std::shared_ptr<MenuItem>> menuItems;
  QList<ModifierGroup::Ptr> modificationGroups;
  QList<std::shared_ptr<VariantGroup>> variantGroups;
  QList<SalesCategory> salesCategories;
  QList<SpecialRequestPrefix> specialRequestPrefixes;
  QList<StaffType> staffTypes;
  QList<Staff> staffs;
  QList<schedule::Shift> shifts;
  QList<Composition> compositions;
  QList<InventoryItem> inventoryItems;
  std::optional<PosDisplaySetting> posDisplaySetting;
  std::optional<PosOtherSetting> posOtherSetting;
  QList<PosHomeSetting> posHomeSetting;
  std::optional<PosDeliverySetting> posDeliverySetting;
  std::optional<TipsSetting> tipsSetting;
  std::optional<PrinterSetting> printerSetting;
  std::optional<SelfOrderSetting> selfOrderSetting;
  std::optional<TableOrderSetting> tableOrderSetting;
  std::optional<PickupScreenSetting> pickupScreenSetting;
  QList<SurchargeSetting> surchargeSetting;
  QList<DiscountSetting> discountSetting;
  std::optional<AttendanceSetting> clockInOutSettings;
  QList<VirtualReceipt> virtualReceipts;
  QList<SalesReceipt> salesReceipt;
  QList<PackerReceipt> packerReceipt;
  QList<KitchenReceipt> kitchenReceipt;
  QList<LabelFormat> labelFormat;
  QList<CloseOutReportSetting> closeOutReportSetting;
  QList<VoidReason> voidReasons;
  QList<PayoutCategory> payoutCategories;
  QList<CompanyPaymentType> paymentTypes;
  QList<std::shared_ptr<PaymentTypeSort>> paymentTypesBranch;
  QList<CustomPaymentType> paymentTypesCustom;
  QList<CompanyOrderType> orderTypes;
  QList<Image> images;
  std::optional<Company> company;
  QList<Branch> branches;
  QList<Promotion> promotions;
  QList<Tax> taxes;
  std::optional<TaxSection> taxSection;
  QList<std::shared_ptr<Printer>> printers;
  QList<TimeRange> shiftSlots;
  QList<Certificate> certificates;
  QList<std::shared_ptr<FloorSection>> floorSections;
  QList<FloorSectionTableType> floorSectionTableTypes;
  std::optional<Suggestion> surchargeSuggestionSettingSurcharge;
  std::optional<Suggestion> surchargeSuggestionSettingDiscount;
  std::optional<ThirdPartyOrderSetting> brelmOnlineOrderSettings;
  std::optional<ThirdPartyOrderSetting> deliverectSetting;
  std::optional<BrelmOnlineOrderSetting> onlineOrderSettings;
  BarTabSetting posBarTabSetting;
  std::optional<bool> isRewardCompany;
  std::optional<bool> isOnlineOrderBranch;
  std::optional<QString> googleMapKey;
  QList<VoidReason> deleteItemReasons;
  std::optional<MembershipPriceSetting> membershipPriceSetting;

  // Made, copied and destroyed out of line (data_lifetime.cpp): the payload holds every kind of
  // store record, and the inline forms instantiated all their copies and destructors in each
  // source that made or released one.
  Data();
  Data(const Data& other);
  ~Data();
  Data(Data&& other) noexcept = default;
  Data& operator=(const Data& other) = default;
  Data& operator=(Data&& other) noexcept = default;

  // Whether `fresh` differs from `current` (none: always): whether their JSON texts would
  // differ, found without writing either (DataCompare, which also compares a slice at a time),
  // so key order in the sources does not count and list order does. When the compare fails,
  // `error` gets the reason and they differ.
  static bool differs(const Data* current, const Data& fresh, QString* error = nullptr);

  // The catalogue lists, sharing this payload's menus, items, groups and printers, so linking
  // them links this payload's own records.
  CatalogueData catalogueData() const;
  // The parts that record operations read between two payloads.
  AppliedStoreData appliedStoreData() const;

  POS_IDENTITY_RECORD(Data)
};
