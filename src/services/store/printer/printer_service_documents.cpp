// The card documents and the reports of the printer service.
#include "services/store/printer/printer_service.h"
#include "services/store/printer/print_checks.h"

#include <exception>

#include "local_storage/local_storage.h"
#include "platform/device_print_channel.h"
#include "print_util/canvas/print_utils.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/attendance_receipt_builder.h"
#include "receipt_generator/receipts/batch_receipt_builder.h"
#include "receipt_generator/receipts/card_sales_receipt_builder.h"
#include "receipt_generator/receipts/closeout_receipt_builder.h"
#include "receipt_generator/receipts/credit_receipt_builder.h"
#include "receipt_generator/receipts/drawer.h"
#include "receipt_generator/receipts/payout_receipt_builder.h"
#include "receipt_generator/receipts/summary_receipt_builder.h"
#include "services/store/data/data_service.h"

// ---------------------------------------------------------------------------
// Card documents
// ---------------------------------------------------------------------------

QCoro::Task<PrintReport> PrinterService::printCardOrder(bool cashDrawer, QList<CcTransactionResponse> ccTransactions,
                                                        CardOrder cardOrder, bool printBalance) {
  PrintReport report;
  const QList<Option> printers = storedSalesPrinters();
  for (const Option& option : printers) {
    if (!print_checks::known(option)) continue;
    try {
      if (cashDrawer) {
        const QString drawer = co_await CashDrawer::openDrawer(option, pool());
        print_checks::checkDrawer(report, option, drawer);
      }
      const print_checks::AddressClass address = print_checks::classOf(option.ip);
      auto print = [&](const std::optional<CcTransactionResponse>& card, bool customer) {
        if (address == print_checks::AddressClass::network) {
          print_checks::checkOutcome(report, option,
                        CardSalesReceiptBuilder::printSalesReceipt(option, cardOrder, printBalance,
                                                                   _getUseEscPosBuilder(), pool(), card, customer));
        } else if (address == print_checks::AddressClass::usb) {
          print_checks::checkOutcome(report, option,
                        CardSalesReceiptBuilder::printSalesReceiptUSB(option, cardOrder, printBalance, pool(), card,
                                                                      customer));
        }
      };
      if (ccTransactions.isEmpty()) {
        print_checks::log(option.toJson());
        print_checks::log(cardOrder.toJson());
        print(std::nullopt, false);
        continue;
      }
      const QList<bool> copies = cardCopies(ccReceiptPrintAction());
      for (const CcTransactionResponse& transaction : ccTransactions) {
        print_checks::log(option.toJson());
        print_checks::log(cardOrder.toJson());
        print_checks::logTransaction(transaction);
        for (const bool customer : copies) print(transaction, customer);
      }
    } catch (const std::exception& e) {
      print_checks::failed(report, option, e);
    }
  }
  co_return report;
}

QCoro::Task<PrintReport> PrinterService::printCreditCardTransaction(CcTransactionResponse transaction,
                                                                    bool forcePrintCustomer, bool forcePrintMerchant,
                                                                    double subtotal, double tax) {
  PrintReport report;
  const QList<Option> printers = storedSalesPrinters();
  // The built-in printer of a Sunmi counter device stands behind a sales option that reads
  // "local" and is no store printer.
  const bool builtIn = LocalStorage::deviceBrand() == QStringLiteral("sunmi") &&
                       LocalStorage::deviceModel() == QStringLiteral("p3_mix_std") && !printers.isEmpty() &&
                       printers.first().ip.toLower().contains(QStringLiteral("local"));
  for (const Option& option : printers) {
    try {
      if (!print_checks::known(option)) {
        if (!builtIn) continue;
        CanvasContext canvas;
        canvas.data = DataService::storeData();
        const QString image = co_await PrintUtils::generateCCTransactionReceipt(transaction, canvas);
        if (!image.isEmpty()) co_await Sunmi::print(image);
        continue;
      }
      print_checks::log(option.toJson());
      print_checks::logTransaction(transaction);
      const print_checks::AddressClass address = print_checks::classOf(option.ip);
      if (address == print_checks::AddressClass::network) {
        print_checks::checkOutcome(report, option,
                      CreditReceiptBuilder::printTransaction(option, transaction, forcePrintMerchant,
                                                             forcePrintCustomer, _getUseEscPosBuilder(), subtotal, tax,
                                                             pool()));
      } else if (address == print_checks::AddressClass::usb) {
        print_checks::checkOutcome(report, option,
                      CreditReceiptBuilder::printTransactionUSB(option, transaction, forcePrintMerchant,
                                                                forcePrintCustomer, subtotal, tax, pool()));
      }
    } catch (const std::exception& e) {
      print_checks::failed(report, option, e);
    }
  }
  co_return report;
}

// ---------------------------------------------------------------------------
// Reports
// ---------------------------------------------------------------------------

PrintReport print_checks::toReportPrinters(const char* document, const ReportLog& log, const ReportJobs& network,
                                           const ReportJobs& usb) {
  PrintReport report;
  const QList<PosTerminalLocalPrinterSettingOption> printers = PrinterService::storedReportPrinters();
  for (const PosTerminalLocalPrinterSettingOption& option : printers) {
    const std::shared_ptr<Printer> printer = known(option);
    if (!printer) continue;
    try {
      if (log) log(option);
      const AddressClass address = classOf(option.ip);
      if (address == AddressClass::network) {
        checkJobs(report, option, network(option, printer), document);
      } else if (address == AddressClass::usb) {
        checkJobs(report, option, usb(option, printer), document);
      }
    } catch (const std::exception& e) {
      failed(report, option, e);
    }
  }
  return report;
}

QCoro::Task<PrintReport> PrinterService::printCreditCardTransactionSummary(DateTime start, bool isBatch,
                                                                           QString staffName, DateTime end,
                                                                           QList<CcTransactionResponse> transactions) {
  const BatchReport batch{.transactions = transactions, .byName = staffName, .isBatch = isBatch, .from = start, .to = end};
  co_return print_checks::toReportPrinters(
      BatchReceiptBuilder::documentWord, {},
      [&](const Option& option, const std::shared_ptr<Printer>&) -> QList<QueuedPrint> {
        return {BatchReceiptBuilder::printBatch(option.ip, batch, _getUseEscPosBuilder(), pool())};
      },
      [&](const Option& option, const std::shared_ptr<Printer>&) {
        return BatchReceiptBuilder::printBatchUSB(option, batch, pool());
      });
}

QCoro::Task<PrintReport> PrinterService::printAttendance(ShiftResponse shiftResponse) {
  if (!shiftResponse.attendance) co_return PrintReport{};
  const clockin::Shift* shift = shiftResponse.shift.get();
  co_return print_checks::toReportPrinters(
      AttendanceReceiptBuilder::documentWord,
      [&](const Option& option) {
        print_checks::log(option.toJson());
        print_checks::log(shiftResponse.toJson());
      },
      [&](const Option& option, const std::shared_ptr<Printer>&) -> QList<QueuedPrint> {
        return {AttendanceReceiptBuilder::printAttendance(option, *shiftResponse.attendance, shift,
                                                          _getUseEscPosBuilder(), pool())};
      },
      [&](const Option& option, const std::shared_ptr<Printer>&) {
        return AttendanceReceiptBuilder::printAttendanceUSB(option, *shiftResponse.attendance, shift, pool());
      });
}

QCoro::Task<PrintReport> PrinterService::printPayout(Payout payout) {
  co_return print_checks::toReportPrinters(
      PayoutReceiptBuilder::documentWord,
      [&](const Option& option) {
        print_checks::log(option.toJson());
        print_checks::log(payout.toJson());
      },
      [&](const Option& option, const std::shared_ptr<Printer>&) -> QList<QueuedPrint> {
        return {PayoutReceiptBuilder::printPayout(option.ip, payout, _getUseEscPosBuilder(), pool())};
      },
      [&](const Option& option, const std::shared_ptr<Printer>&) {
        return PayoutReceiptBuilder::printPayoutUSB(option, payout, pool());
      });
}

QCoro::Task<PrintReport> PrinterService::printSummary(PrintOrderSummaryReq request) {
  co_return print_checks::toReportPrinters(
      SummaryReceiptBuilder::documentWord,
      [&](const Option& option) {
        print_checks::log(option.toJson());
        print_checks::log(request.toJson());
      },
      [&](const Option& option, const std::shared_ptr<Printer>&) -> QList<QueuedPrint> {
        return {SummaryReceiptBuilder::printSummary(option.ip, request, _getUseEscPosBuilder(), pool())};
      },
      [&](const Option& option, const std::shared_ptr<Printer>&) {
        return SummaryReceiptBuilder::printSummaryUSB(option, request, pool());
      });
}

QCoro::Task<PrintReport> PrinterService::printCloseOut(Json closeOut) {
  // The close-out is the day's record: one that reached no printer (none set for reports, one
  // the store does not know, or none with a close-out layout) did not print, and is said so.
  int queued = 0;
  PrintReport report = print_checks::toReportPrinters(
      CloseoutReceiptBuilder::documentWord,
      [&](const Option& option) {
        print_checks::log(option.toJson());
        print_checks::log(closeOut);
      },
      [&](const Option& option, const std::shared_ptr<Printer>& printer) -> QList<QueuedPrint> {
        const CloseoutPrint print = CloseoutReceiptBuilder::printCloseout(option.ip, printer, Closeout::fromJson(closeOut),
                                                                          _getUseEscPosBuilder(), pool());
        // A printer without a close-out layout is passed over; another may have one.
        if (!print.message.isEmpty()) return {};
        ++queued;
        return {print.job};
      },
      [&](const Option& option, const std::shared_ptr<Printer>&) {
        QList<QueuedPrint> jobs = CloseoutReceiptBuilder::printCloseoutUSB(option, Closeout::fromJson(closeOut), pool());
        queued += int(jobs.size());
        return jobs;
      });
  if (report.ok() && queued == 0) {
    report.failures.append(PrinterFailure{
        .message = QStringLiteral("no report printer of this terminal prints the close-out; choose one in the terminal "
                                  "settings")});
  }
  co_return report;
}

QList<QImage> PrinterService::getCloseoutImage(const Closeout& closeout) {
  QList<QImage> images;
  for (const QByteArray& png : CloseoutReceiptBuilder::getCloseoutImage(closeout)) {
    QImage image = QImage::fromData(png, "PNG");
    if (!image.isNull()) images.append(std::move(image));
  }
  return images;
}
