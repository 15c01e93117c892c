#pragma once

#include "models/company/branch.h"
#include "models/pos_terminal_setting.h"
#include "models/store/payout/payout.h"
#include "print_util/builder/receipt_builder.h"
#include "receipt_generator/receipts/receipt_frame.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

class PrinterPool;

// A pay-out that cannot be printed (no stored branch, no pay-out time). Nothing is queued.
class PayoutReceiptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The record of one pay-out with a line for a signature.
class PayoutReceiptBuilder {
 public:
  static constexpr const char* documentWord = "Payout";

  // Network printer; the bitmap renderer for "USB" or `escPosText` false. Logs
  // "[(" + address + ")] Payout Print job created: " + id. The branch is the stored one
  // unless given; raises PayoutReceiptError when there is none or the pay-out has no time.
  static QueuedPrint printPayout(const QString& address, const Payout& payout, bool escPosText, PrinterPool& pool,
                                 const std::optional<Branch>& branch = std::nullopt);
  static QList<QueuedPrint> printPayoutUSB(const PosTerminalLocalPrinterSettingOption& option, const Payout& payout,
                                           PrinterPool& pool, const PrinterNameLookup& printerName = {},
                                           const std::optional<Branch>& branch = std::nullopt);

  static void getPayoutImage(IReceiptBuilder& b, const Payout& payout, const Branch& branch);
};
