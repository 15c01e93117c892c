// The card documents and the reports of the printer service.
#include "services/vesk/printer/printer_service.h"
#include "services/vesk/printer/print_checks.h"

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
#include "services/vesk/data/data_service.h"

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

QCoro::Task<PrintReport> PrinterService::printCreditCardTransactionSummary(DateTime start, bool isBatch,
                                                                           QString staffName, DateTime end,
                                                                           QList<CcTransactionResponse> transactions) {
  PrintReport report;
  const BatchReport batch{.transactions = transactions, .byName = staffName, .isBatch = isBatch, .from = start, .to = end};
  const QList<Option> printers = storedReportPrinters();
  for (const Option& option : printers) {
    if (!print_checks::known(option)) continue;
    try {
      const print_checks::AddressClass address = print_checks::classOf(option.ip);
      if (address == print_checks::AddressClass::network) {
        const QueuedPrint job = BatchReceiptBuilder::printBatch(option.ip, batch, _getUseEscPosBuilder(), pool());
        print_checks::checkJobs(report, option, {job}, BatchReceiptBuilder::documentWord);
      } else if (address == print_checks::AddressClass::usb) {
        print_checks::checkJobs(report, option, BatchReceiptBuilder::printBatchUSB(option, batch, pool()),
                                BatchReceiptBuilder::documentWord);
      }
    } catch (const std::exception& e) {
      print_checks::failed(report, option, e);
    }
  }
  co_return report;
}

QCoro::Task<PrintReport> PrinterService::printAttendance(ShiftResponse shiftResponse) {
  PrintReport report;
  if (!shiftResponse.attendance) co_return report;
  const QList<Option> printers = storedReportPrinters();
  for (const Option& option : printers) {
    if (!print_checks::known(option)) continue;
    try {
      print_checks::log(option.toJson());
      print_checks::log(shiftResponse.toJson());
      const clockin::Shift* shift = shiftResponse.shift.get();
      const print_checks::AddressClass address = print_checks::classOf(option.ip);
      if (address == print_checks::AddressClass::network) {
        const QueuedPrint job = AttendanceReceiptBuilder::printAttendance(option, *shiftResponse.attendance, shift,
                                                                          _getUseEscPosBuilder(), pool());
        print_checks::checkJobs(report, option, {job}, AttendanceReceiptBuilder::documentWord);
      } else if (address == print_checks::AddressClass::usb) {
        print_checks::checkJobs(report, option,
                                AttendanceReceiptBuilder::printAttendanceUSB(option, *shiftResponse.attendance, shift, pool()),
                                AttendanceReceiptBuilder::documentWord);
      }
    } catch (const std::exception& e) {
      print_checks::failed(report, option, e);
    }
  }
  co_return report;
}

QCoro::Task<PrintReport> PrinterService::printPayout(Payout payout) {
  PrintReport report;
  const QList<Option> printers = storedReportPrinters();
  for (const Option& option : printers) {
    if (!print_checks::known(option)) continue;
    try {
      print_checks::log(option.toJson());
      print_checks::log(payout.toJson());
      const print_checks::AddressClass address = print_checks::classOf(option.ip);
      if (address == print_checks::AddressClass::network) {
        const QueuedPrint job = PayoutReceiptBuilder::printPayout(option.ip, payout, _getUseEscPosBuilder(), pool());
        print_checks::checkJobs(report, option, {job}, PayoutReceiptBuilder::documentWord);
      } else if (address == print_checks::AddressClass::usb) {
        print_checks::checkJobs(report, option, PayoutReceiptBuilder::printPayoutUSB(option, payout, pool()),
                                PayoutReceiptBuilder::documentWord);
      }
    } catch (const std::exception& e) {
      print_checks::failed(report, option, e);
    }
  }
  co_return report;
}

QCoro::Task<PrintReport> PrinterService::printSummary(PrintOrderSummaryReq request) {
  PrintReport report;
  const QList<Option> printers = storedReportPrinters();
  for (const Option& option : printers) {
    if (!print_checks::known(option)) continue;
    try {
      print_checks::log(option.toJson());
      print_checks::log(request.toJson());
      const print_checks::AddressClass address = print_checks::classOf(option.ip);
      if (address == print_checks::AddressClass::network) {
        const QueuedPrint job =
            SummaryReceiptBuilder::printSummary(option.ip, request, _getUseEscPosBuilder(), pool());
        print_checks::checkJobs(report, option, {job}, SummaryReceiptBuilder::documentWord);
      } else if (address == print_checks::AddressClass::usb) {
        print_checks::checkJobs(report, option, SummaryReceiptBuilder::printSummaryUSB(option, request, pool()),
                                SummaryReceiptBuilder::documentWord);
      }
    } catch (const std::exception& e) {
      print_checks::failed(report, option, e);
    }
  }
  co_return report;
}

QCoro::Task<PrintReport> PrinterService::printCloseOut(Json closeOut) {
  PrintReport report;
  const QList<Option> printers = storedReportPrinters();
  for (const Option& option : printers) {
    const std::shared_ptr<Printer> printer = print_checks::known(option);
    if (!printer) continue;
    try {
      print_checks::log(option.toJson());
      print_checks::log(closeOut);
      const print_checks::AddressClass address = print_checks::classOf(option.ip);
      if (address == print_checks::AddressClass::network) {
        const CloseoutPrint print = CloseoutReceiptBuilder::printCloseout(option.ip, printer, Closeout::fromJson(closeOut),
                                                                          _getUseEscPosBuilder(), pool());
        if (print.message.isEmpty() && !print.queued()) {
          print_checks::fail(report, option, QStringLiteral("Close Out not queued"));
        }
      } else if (address == print_checks::AddressClass::usb) {
        print_checks::checkJobs(report, option,
                                CloseoutReceiptBuilder::printCloseoutUSB(option, Closeout::fromJson(closeOut), pool()),
                                CloseoutReceiptBuilder::documentWord);
      }
    } catch (const std::exception& e) {
      print_checks::failed(report, option, e);
    }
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
