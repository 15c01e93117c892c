#pragma once

#include "models/company/branch.h"
#include "models/printer/printer.h"
#include "models/printer/printer_setting.h"
#include "models/setting/tips_setting.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// What the guest-facing receipts read of the store data besides their layout: the
// printing rules, the tip and card/cash adjustment settings, whether discounts are
// shown, the store logo, the store's printers (for the self-order printer) and the
// terminal's branch.
struct ReceiptStoreData {
  std::optional<PrinterSetting> printerSetting;
  std::optional<TipsSetting> tipsSetting;
  bool displayDiscount = false;  // PosDisplaySetting.displayDiscount
  QString logo;                  // Base64 PNG text; empty when the store has none
  QList<std::shared_ptr<Printer>> printers;
  std::optional<Branch> branch;  // none when the preference "branch" holds none

  // The store data applied last, the printer cache and the preference "branch"; empty
  // parts before the store data is loaded.
  static ReceiptStoreData current();

  // Settings with their defaults when the store data left them out, read where they are
  // (a receipt reads them a few times and copies none).
  const PrinterSetting& printing() const;
  const TipsSetting& tips() const;
  const Branch& branchOrEmpty() const;
};
