#include "services/print_service/print_service.h"

#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "platform/device_print_channel.h"
#include "print_util/canvas/print_utils.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/sales_receipt_builder.h"
#include "services/http/api_service/cc_transaction_api/cc_transaction_api.h"
#include "services/http/api_service/order_api/order_api.h"
#include "services/http/api_service/printer_api/printer_api.h"
#include "services/http/log/log_service.h"
#include "services/store/data/data_service.h"
#include "utils/alert_sink.h"
#include "utils/async/spawn.h"

#include <QDebug>
#include <QImage>

#include <algorithm>
#include <exception>
#include "utils/log_categories.h"

namespace {

const QString kKiosk = QStringLiteral("kiosk");
const QString kTablet = QStringLiteral("tablet_order");
const QString kHandPos = QStringLiteral("handpos");
const QString kPos = QStringLiteral("pos");
const QString kLocalPrinter = QStringLiteral("localPrinter");
const QString kSunmiHandPos = QStringLiteral("sunmiHandPos");

// The hand-held drawings read the store data applied last.
CanvasContext _canvas() {
  CanvasContext context;
  context.data = DataService::storeData();
  return context;
}

std::optional<CcTransactionResponse> _first(const QList<CcTransactionResponse>& transactions) {
  if (transactions.isEmpty()) return std::nullopt;
  return transactions.first();
}

// The built-in printer of a Sunmi counter device: its first sales printer reads "local".
bool _sunmiCounterPrinter(const QList<PosTerminalLocalPrinterSettingOption>& salesPrinters) {
  return LocalStorage::deviceBrand() == QStringLiteral("sunmi") &&
         LocalStorage::deviceModel() == QStringLiteral("p3_mix_std") && !salesPrinters.isEmpty() &&
         salesPrinters.first().ip.toLower().contains(QStringLiteral("local"));
}

QCoro::Task<> _printOnPax(QString image) {
  try {
    co_await Paxpay::print(image);
  } catch (const std::exception& e) {
    const QString message = QString::fromUtf8(e.what());
    if (AlertSink* sink = AlertSink::installed()) sink->showToast(message);
    LogService::error(QStringLiteral("local printer -- ") + message);
  }
}

QCoro::Task<> _startPrintToServer(Order order, bool cashDrawer, QList<CcTransactionResponse> transactions) {
  const PrintReport report = co_await PrintService::_printToServer(std::move(order), cashDrawer, transactions);
  if (!report.ok()) qCWarning(lcServices).noquote() << "tablet print failed on" << report.failedPrinterIds().join(u',');
}

QCoro::Task<> _sendPrintCount(QString orderId) {
  // A demo order lives on this terminal alone: there is no store server to count its prints.
  if (LocalStorage::isDemoMode()) co_return;
  try {
    co_await OrderApi().incrementPrintCount(orderId);
  } catch (const std::exception& e) {
    // The receipt is out; only the count did not reach the store server.
    LogService::error(QStringLiteral("[PrintService] print count of order ") + orderId + QStringLiteral(": ") +
                      QString::fromUtf8(e.what()));
  }
}

}  // namespace

Order PrintService::localTimeCopy(const Order& order) {
  Order copy = order;
  if (copy.created) copy.created = copy.created->toLocal();
  if (copy.timeDue) copy.timeDue = copy.timeDue->toLocal();
  return copy;
}

QList<CcTransactionResponse> PrintService::joinedTransactions(const QList<BatchSummaryDetail>& details) {
  QList<CcTransactionResponse> all;
  for (const BatchSummaryDetail& detail : details) all.append(detail.transactions);
  std::stable_sort(all.begin(), all.end(), [](const CcTransactionResponse& a, const CcTransactionResponse& b) {
    if (!b.transactionTime) return false;
    if (!a.transactionTime) return true;
    return a.transactionTime->epochMicros() < b.transactionTime->epochMicros();
  });
  return all;
}

QCoro::Task<PrintReport> PrintService::printOrder(Order order, bool cashDrawer,
                                                  std::optional<QList<CcTransactionResponse>> creditCardTransactions) {
  PrintReport report;
  const QList<CcTransactionResponse> transactions =
      creditCardTransactions.value_or(QList<CcTransactionResponse>());
  const std::optional<CcTransactionResponse> first = _first(transactions);
  const QString mode = LocalStorage::posMode();

  if (mode == kKiosk) {
    _kioskPrint(order, transactions);
  } else if (mode == kTablet) {
    spawn(_startPrintToServer(order, cashDrawer, transactions), nullptr);
  } else if (mode == kHandPos) {
    if (LocalStorage::printerType() == kLocalPrinter) {
      const QString brand = LocalStorage::deviceBrand();
      if (brand == QStringLiteral("pax")) {
        const CanvasContext canvas = _canvas();
        const QString image = co_await PrintUtils::generateSunmiReceipt(order, first, canvas);
        spawn(_printOnPax(image), nullptr);
      } else if (brand == QStringLiteral("sunmi")) {
        if (LocalStorage::receiptPaperSize() != kSunmiHandPos && !LocalStorage::setReceiptPaperSize(kSunmiHandPos))
          LocalStorage::logNotStored(LocalStorage::Keys::receiptPaperSize);
        const CanvasContext canvas = _canvas();
        const QString image = co_await PrintUtils::generateSunmiReceipt(order, first, canvas);
        co_await Sunmi::print(image);
      }
    } else {
      const std::optional<QList<CcTransactionResponse>> relayed = transactions;
      co_await PrinterApi().orderCC(LocalStorage::printerId(), order, cashDrawer, relayed);
    }
  } else if (mode == kPos) {
    const QList<PosTerminalLocalPrinterSettingOption> sales = PrinterService::storedSalesPrinters();
    if (_sunmiCounterPrinter(sales)) {
      const CanvasContext canvas = _canvas();
      const QString image = co_await PrintUtils::generateSunmiReceipt(order, first, canvas);
      co_await Sunmi::print(image);
    } else {
      for (const PosTerminalLocalPrinterSettingOption& option : sales) {
        if (option.ip != PrinterPool::usbKey || option.id.isEmpty()) continue;
        const std::shared_ptr<Printer> printer = LocalStorage::getPrinter(option.id);
        if (!printer) continue;
        if (transactions.isEmpty()) {
          co_await _printImageFromServer(order, std::nullopt, printer);
        } else {
          for (const CcTransactionResponse& transaction : transactions) {
            const std::optional<CcTransactionResponse> card = transaction;
            co_await _printImageFromServer(order, card, printer);
          }
        }
      }
      report = co_await _printToServer(order, cashDrawer, transactions);
    }
  } else {
    report = co_await _printToServer(order, cashDrawer, transactions);
  }

  co_await _sendPrintCount(order.id);
  co_return report;
}

QCoro::Task<PrintReport> PrintService::printOrderAndWait(Order order) {
  const PrintReport report = co_await _printToServer(order, false, {});
  co_await _sendPrintCount(order.id);
  co_return report;
}

QCoro::Task<PrintReport> PrintService::_printToServer(Order order, bool cashDrawer,
                                                      QList<CcTransactionResponse> transactions) {
  const std::optional<QList<CcTransactionResponse>> cards = transactions;
  const PrintReport report = co_await PrinterService::printOrder(localTimeCopy(order), cashDrawer, cards);
  co_return report;
}

QCoro::Task<> PrintService::_printImageFromServer(Order order, std::optional<CcTransactionResponse> creditCardTransaction,
                                                  std::shared_ptr<Printer> printer) {
  const std::optional<QString> image =
      SalesReceiptBuilder::getSalesReceiptImageForWinKiosk(localTimeCopy(order), creditCardTransaction, printer);
  if (!image) co_return;
  const std::optional<QString> name = printer ? printer->name : std::nullopt;
  _printToPrinter(*image, name);
}

void PrintService::_kioskPrint(const Order& order, const QList<CcTransactionResponse>& transactions) {
  LogService::info(QStringLiteral("kiosk printImageFromServer order: ") + order.id);
  spawn(_printImageFromServer(order, _first(transactions), nullptr), nullptr);
}

QCoro::Task<PrintReport> PrintService::printCardOrder(CardOrder cardOrder, bool cashDrawer, bool includeCCTransactions,
                                                      bool printBalance) {
  QList<CcTransactionResponse> transactions;
  if (includeCCTransactions) transactions = co_await CcTransactionApi().getCurrentCardOrderCreditCardTransactions();
  const PrintReport report = co_await PrinterService::printCardOrder(cashDrawer, transactions, cardOrder, printBalance);
  co_return report;
}

void PrintService::printCreditCardTransactionSummary(const QList<BatchSummaryDetail>& details, const DateTime& start,
                                                     bool isBatch, const QString& staffName, const DateTime& end) {
  if (details.isEmpty()) return;
  const QList<CcTransactionResponse> transactions = joinedTransactions(details);
  const QString mode = LocalStorage::posMode();
  if (mode == kKiosk || mode == kHandPos) return;
  spawn(PrinterService::printCreditCardTransactionSummary(start, isBatch, staffName, end, transactions), nullptr);
}
