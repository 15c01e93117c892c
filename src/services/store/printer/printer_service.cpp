#include "services/store/printer/printer_service.h"
#include "services/store/printer/print_checks.h"

#include "constants/order_constants.h"
#include "extensions/string_extension.h"
#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "models/printer/printer.h"
#include "models/store_data/applied_store_data.h"
#include "models/store/payment/card_text_mask.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/drawer.h"
#include "receipt_generator/receipts/kitchen_ticket_text.h"
#include "receipt_generator/receipts/sales_receipt_builder.h"
#include "services/http/log/log_service.h"
#include "utils/json.h"

#include <QDebug>
#include <QSet>

#include <exception>

namespace {

const QString kTag = QStringLiteral("[PrinterService] ");
PrinterPool* _poolInUse = nullptr;

// The stored terminal settings; none when there are none or they do not read (logged).
std::optional<PosTerminalSetting> _terminalSetting() {
  try {
    return LocalStorage::posTerminalSetting();
  } catch (const std::exception& e) {
    LogService::error(kTag + QStringLiteral("terminal settings do not read: ") + QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

std::optional<DeviceSetting> _tabletSetting() {
  try {
    return LocalStorage::tabletOrderDeviceSetting();
  } catch (const std::exception& e) {
    LogService::error(kTag + QStringLiteral("tablet device setting does not read: ") + QString::fromUtf8(e.what()));
    return std::nullopt;
  }
}

PrinterFailure _failure(const PosTerminalLocalPrinterSettingOption& option, const QString& message) {
  return PrinterFailure{.printerId = option.id, .ip = option.ip, .message = message};
}

bool _allQueued(const QList<QueuedPrint>& jobs) {
  for (const QueuedPrint& job : jobs) {
    if (!job.queued()) return false;
  }
  return true;
}

void _maskCardFields(Json& node) {
  if (node.is_array()) {
    for (Json& entry : node) _maskCardFields(entry);
    return;
  }
  if (!node.is_object()) return;
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    Json& value = it.value();
    if (value.is_string()) {
      const QString text = QString::fromStdString(value.get<std::string>());
      if (key == "cardNum" || key == "cardNumber" || key == "giftCardNumber" || key == "displayedCardNumber") {
        value = CardTextMask::cardNumber(text).toStdString();
      } else if (key == "nameOnCard" || key == "expDate" || key == "signature" || key == "track1" ||
                 key == "track2" || key == "trackData" || key == "cvv") {
        value = CardTextMask::hidden(text).toStdString();
      } else if (key == "customerName" || key == "customerPhone" || key == "customerAddress" ||
                 key == "customerEmail" || key == "email" || key == "phoneNumber" || key == "firstName" ||
                 key == "lastName") {
        // A guest's name and ways to reach them stay out of the log as the card's do.
        value = CardTextMask::hidden(text).toStdString();
      }
    } else {
      _maskCardFields(value);
    }
  }
}

QList<PosTerminalLocalPrinterSettingOption> _optionsOf(
    const std::function<const ReadOnlyList<PosTerminalLocalPrinterSettingOption>&(const PosTerminalLocalPrinterSetting&)>&
        pick) {
  const std::optional<PosTerminalSetting> setting = _terminalSetting();
  if (!setting) return {};
  return pick(setting->localPrinterSetting).list();
}

}  // namespace

print_checks::AddressClass print_checks::classOf(const QString& ip) {
  if (StringExtension::isIpAddress(ip)) return AddressClass::network;
  if (ip == PrinterPool::usbKey) return AddressClass::usb;
  return AddressClass::none;
}

std::shared_ptr<Printer> print_checks::known(const PosTerminalLocalPrinterSettingOption& option) {
  if (option.id.isEmpty()) return nullptr;
  return LocalStorage::getPrinter(option.id);
}

void print_checks::log(const Json& document) { LogService::info(PrinterService::logText(document)); }

void print_checks::logTransaction(const CcTransactionResponse& transaction) {
  LogService::info(LogService::redact(transaction.toString()));
}

void print_checks::fail(PrintReport& report, const PosTerminalLocalPrinterSettingOption& option,
                        const QString& message) {
  LogService::error(kTag + QLatin1Char('[') + option.id + QLatin1Char('(') + option.ip + QStringLiteral(")] ") +
                    LogService::redact(message));
  report.failures.append(_failure(option, message));
}

void print_checks::failed(PrintReport& report, const PosTerminalLocalPrinterSettingOption& option,
                          const std::exception& e) {
  fail(report, option, QString::fromUtf8(e.what()));
}

void print_checks::checkJobs(PrintReport& report, const PosTerminalLocalPrinterSettingOption& option,
                             const QList<QueuedPrint>& jobs, const char* document) {
                             if (!_allQueued(jobs)) fail(report, option, QString::fromLatin1(document) + QStringLiteral(" not queued"));
}

void print_checks::checkOutcome(PrintReport& report, const PosTerminalLocalPrinterSettingOption& option,
                                const ReceiptOutcome& outcome) {
  using S = ReceiptOutcome::Status;
  if (outcome.status == S::queued || outcome.status == S::nothingToPrint) return;
  if (outcome.status == S::notThisEntry) return;
  fail(report, option, outcome.text.isEmpty() ? QStringLiteral("not printed") : outcome.text);
}

void print_checks::checkDrawer(PrintReport& report, const PosTerminalLocalPrinterSettingOption& option,
                               const QString& result) {
  if (classOf(option.ip) != AddressClass::network) return;
  if (result != QStringLiteral("Success")) fail(report, option, QStringLiteral("Open Drawer: ") + result);
}

bool print_checks::serves(const Printer& printer, const QString& orderType) {
  if (orderType.isEmpty()) return false;
  try {
    return printer.hasOrderType(orderType);
  } catch (const InvalidOrderTypeError& e) {
    LogService::error(kTag + QStringLiteral("printer ") + printer.id + QStringLiteral(": ") +
                      QString::fromUtf8(e.what()) + QStringLiteral(" \"") + orderType + QLatin1Char('"'));
    return false;
  }
}

void print_checks::checkTicket(PrintReport& report, const PosTerminalLocalPrinterSettingOption& option,
                               const TicketPrint& print, const QString& notQueued) {
  if (!print.error.isEmpty()) {
    fail(report, option, print.error);
  } else if (print.result == notQueued || !_allQueued(print.jobs)) {
    fail(report, option, notQueued);
  }
}

QStringList PrintReport::failedPrinterIds() const {
  QStringList ids;
  for (const PrinterFailure& f : failures) {
    if (!ids.contains(f.printerId)) ids.append(f.printerId);
  }
  return ids;
}

// ---------------------------------------------------------------------------
// Printer rules
// ---------------------------------------------------------------------------

PrinterPool& PrinterService::pool() { return _poolInUse ? *_poolInUse : PrinterPool::instance(); }
void PrinterService::setPool(PrinterPool* pool) { _poolInUse = pool; }

QString PrinterService::logText(const Json& document) {
  Json shown = document;
  _maskCardFields(shown);
  const std::string text = shown.dump(-1, ' ', false, Json::error_handler_t::replace);
  return LogService::redact(QString::fromStdString(text));
}

QList<PrinterService::Option> PrinterService::storedSalesPrinters() {
  return _optionsOf([](const PosTerminalLocalPrinterSetting& s) -> const auto& { return s.salesPrinters; });
}
QList<PrinterService::Option> PrinterService::storedPackerPrinters() {
  return _optionsOf([](const PosTerminalLocalPrinterSetting& s) -> const auto& { return s.packerPrinters; });
}
QList<PrinterService::Option> PrinterService::storedReportPrinters() {
  return _optionsOf([](const PosTerminalLocalPrinterSetting& s) -> const auto& { return s.reportPrinters; });
}

QList<PrinterService::Option> PrinterService::getSalesPrinters() {
  const QString mode = LocalStorage::posMode();
  if (mode == QStringLiteral("tablet_order")) {
    const std::optional<DeviceSetting> tablet = _tabletSetting();
    if (tablet && tablet->salesPrinter) return {tablet->salesPrinter->toPosTerminalLocalPrinterSettingOption()};
    return {};
  }
  if (mode == QStringLiteral("pos")) return storedSalesPrinters();
  if (mode == QStringLiteral("handpos")) {
    Option option;
    option.id = LocalStorage::printerId();
    option.ip = LocalStorage::printerIP();
    return {option};
  }
  return {};
}

QList<PrinterService::Option> PrinterService::getRunnerPrinters() {
  const QString mode = LocalStorage::posMode();
  if (mode == QStringLiteral("tablet_order")) {
    const std::optional<DeviceSetting> tablet = _tabletSetting();
    if (tablet && tablet->runnerPrinter) return {tablet->runnerPrinter->toPosTerminalLocalPrinterSettingOption()};
    return {};
  }
  if (mode == QStringLiteral("pos")) {
    return _optionsOf([](const PosTerminalLocalPrinterSetting& s) -> const auto& { return s.runnerPrinters; });
  }
  return {};
}

bool PrinterService::routesTo(const OrderDetail& line, const QString& printerId) {
  const auto& items = LocalStorage::menuItemMap();
  auto routed = [&](qint64 menuItemId) {
    const std::shared_ptr<MenuItem>* item = items.find(menuItemId);
    return item && *item && (*item)->hasPrinter(printerId);
  };
  if (routed(line.menuItemID)) return true;
  for (const OrderComboDetail& part : line.comboDetailsList)
    if (routed(part.menuItemID)) return true;
  return false;
}

bool PrinterService::_getUseEscPosBuilder() {
  const QString mode = LocalStorage::posMode();
  if (mode == QStringLiteral("tablet_order")) {
    const std::optional<DeviceSetting> tablet = _tabletSetting();
    return tablet && !tablet->isBOPrinterFormat;
  }
  if (mode == QStringLiteral("pos")) {
    const std::optional<PosTerminalSetting> setting = _terminalSetting();
    return setting && !setting->localPrinterSetting.isBOPrinterFormat;
  }
  return false;
}

qint64 PrinterService::ccReceiptPrintAction() {
  const std::shared_ptr<const AppliedStoreData> applied = AppliedStoreData::current();
  if (!applied || !applied->printerSetting) return PrinterSetting{}.ccReceiptPrintAction;
  return applied->printerSetting->ccReceiptPrintAction;
}

QList<bool> PrinterService::cardCopies(qint64 action) {
  QList<bool> copies;
  if (action < 2) copies.append(true);
  if (action % 2 == 0) copies.append(false);
  return copies;
}

// ---------------------------------------------------------------------------
// Sales receipts and the drawer
// ---------------------------------------------------------------------------

QCoro::Task<PrintReport> PrinterService::_printSalesReceipt(Option option, Order order,
                                                            std::optional<CcTransactionResponse> ccTransaction,
                                                            bool isCustomerCC) {
  PrintReport report;
  const bool escPos = _getUseEscPosBuilder();
  const ReceiptOutcome outcome =
      SalesReceiptBuilder::printSalesReceipt(option, order, ccTransaction, isCustomerCC, escPos, pool());
  // A system printer takes its receipt from the image path; only network printers count here.
  if (print_checks::classOf(option.ip) == print_checks::AddressClass::network) {
    print_checks::checkOutcome(report, option, outcome);
  }
  co_return report;
}

QCoro::Task<PrintReport> PrinterService::printOrder(Order order, bool cashDrawer,
                                                    std::optional<QList<CcTransactionResponse>> ccTransactions) {
  PrintReport report;
  const QList<CcTransactionResponse> transactions = ccTransactions.value_or(QList<CcTransactionResponse>());
  const QList<Option> printers = getSalesPrinters();
  for (const Option& option : printers) {
    if (!print_checks::known(option)) continue;
    try {
      if (cashDrawer) {
        const QString drawer = co_await CashDrawer::openDrawer(option, pool());
        print_checks::checkDrawer(report, option, drawer);
      }
      print_checks::log(option.toJson());
      print_checks::log(order.toJson());
      if (transactions.isEmpty()) {
        const PrintReport one = co_await _printSalesReceipt(option, order);
        report.add(one);
        continue;
      }
      const QList<bool> copies = cardCopies(ccReceiptPrintAction());
      for (const CcTransactionResponse& transaction : transactions) {
        print_checks::logTransaction(transaction);
        for (const bool customer : copies) {
          const std::optional<CcTransactionResponse> card = transaction;
          const PrintReport one = co_await _printSalesReceipt(option, order, card, customer);
          report.add(one);
        }
      }
    } catch (const std::exception& e) {
      print_checks::failed(report, option, e);
    }
  }
  co_return report;
}

QCoro::Task<PrintReport> PrinterService::openCashDrawer() {
  PrintReport report;
  const QList<Option> printers = storedSalesPrinters();
  for (const Option& option : printers) {
    if (!print_checks::known(option)) continue;
    try {
      const QString drawer = co_await CashDrawer::openDrawer(option, pool());
      print_checks::checkDrawer(report, option, drawer);
    } catch (const std::exception& e) {
      print_checks::failed(report, option, e);
    }
  }
  co_return report;
}
