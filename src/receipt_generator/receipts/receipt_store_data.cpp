/*
 * Gathers the store data a guest receipt needs into one value, from the applied store data, the
 * printer cache and local storage. Each source may be absent, and the accessors then fall back to
 * default-constructed settings or an empty branch, so receipt writers need no null checks.
 */
#include "receipt_generator/receipts/receipt_store_data.h"

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "models/store_data/applied_store_data.h"

ReceiptStoreData ReceiptStoreData::current() {
  ReceiptStoreData data;
  if (const std::shared_ptr<const AppliedStoreData> applied = AppliedStoreData::current()) {
    data.printerSetting = applied->printerSetting;
    data.tipsSetting = applied->tipsSetting;
    data.displayDiscount = applied->posDisplaySetting && applied->posDisplaySetting->displayDiscount;
    data.logo = applied->storeLogo;
  }
  data.printers = StoreDataCache::instance().printers().values();
  try {
    data.branch = LocalStorage::branch();
  } catch (const std::exception&) {
    data.branch.reset();  // a stored branch that does not read prints as empty texts
  }
  return data;
}

const PrinterSetting& ReceiptStoreData::printing() const {
  // Static because a reference is returned: the fallback must outlive the call.
  static const PrinterSetting defaults;
  return printerSetting ? *printerSetting : defaults;
}

const TipsSetting& ReceiptStoreData::tips() const {
  static const TipsSetting defaults;
  return tipsSetting ? *tipsSetting : defaults;
}

const Branch& ReceiptStoreData::branchOrEmpty() const {
  static const Branch empty;
  return branch ? *branch : empty;
}
