#pragma once

#include "models/receipt/close_out_report_setting.h"
#include "models/receipt/kitchen_receipt.h"
#include "models/receipt/packer_receipt.h"
#include "models/receipt/sales_receipt.h"
#include "models/receipt/virtual_receipt.h"

#include <QList>

#include <memory>

// The store's receipt bindings and layouts that the receipt builders read: a printer
// names a virtual receipt, which names one layout of each kind. Filled from the store
// data when it is loaded; empty until then, so every printer has no layout.
struct ReceiptTemplates {
  QList<VirtualReceipt> virtualReceipts;
  QList<SalesReceipt> salesReceipt;
  QList<KitchenReceipt> kitchenReceipt;
  QList<PackerReceipt> packerReceipt;
  QList<CloseOutReportSetting> closeOutReportSetting;

  // The lists in use; never null. A snapshot: a later install does not change it.
  static std::shared_ptr<const ReceiptTemplates> current();
  // Replaces the lists in use.
  static void install(ReceiptTemplates templates);
  // Back to empty lists.
  static void clear();
};
