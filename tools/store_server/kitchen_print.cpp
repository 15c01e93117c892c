/*
 * Turns the lines of a sent or voided order into kitchen tickets and hands them to a print queue.
 * The constructor reads the served store's menu tables, printers and layouts once from its JSON
 * and starts the queue; both public print calls then run through `_print`. That method reads the
 * order, picks its live lines and the usable printers of the mapping, lends the served store to
 * the program's caches while the tickets are built, and sets the queue going. When the store does
 * not read, the queue still starts, but each print call returns at once.
 */
#include "kitchen_print.h"
#include "json_text.h"

#include <QHash>

#include <exception>

#include "local_storage/store_data_cache.h"
#include "models/order/order.h"
#include "models/printer/printer.h"
#include "models/store/data/data.h"
#include "receipt_generator/model/receipt_templates.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/receipt_frame.h"
#include "services/store/data/menu_linker.h"
#include "services/store/printer/printer_service.h"
#include "utils/json_view.h"

namespace store_server {

namespace {
using json_text::_q;
}  // namespace

// The served store as the ticket builders read it: its menu caches, printers and layouts.
struct KitchenPrinting::Store {
  StoreDataCache::MenuTables menu;
  OrderedMap<QString, std::shared_ptr<Printer>> printers;
  ReceiptTemplates templates;
  // Set last, after the menu, printers and layouts have been read, so a failure part of the way
  // leaves it false and `_print` does nothing.
  bool read = false;
  QHash<QString, QString> names;  // printer address -> store printer's name, for the log
};

namespace {

// While one lives, the program's store caches hold the served store, and the ones they held
// come back at its end. The ticket builders read those caches; a terminal run in the same
// process (the screens' tests) finds its own store again before the event loop turns.
class ServedStoreInForce {
 public:
  // The initialiser list copies out the program's own printers and templates before the body
  // replaces them. The menu tables are exchanged by reference, so while this object lives the
  // caller's `menu` holds the program's tables.
  ServedStoreInForce(StoreDataCache::MenuTables& menu, const OrderedMap<QString, std::shared_ptr<Printer>>& printers,
                     const ReceiptTemplates& templates)
      : _menu(menu), _printers(StoreDataCache::instance().printers()), _templates(ReceiptTemplates::current()) {
    StoreDataCache::instance().swapMenuTables(_menu);
    StoreDataCache::instance().setPrinters(printers);
    ReceiptTemplates::install(templates);
  }
  // The second swap undoes the first: the cache gets its own menu tables back and the caller's
  // `menu` holds the served store's again, ready for the next ticket.
  ~ServedStoreInForce() {
    StoreDataCache::instance().swapMenuTables(_menu);
    StoreDataCache::instance().setPrinters(std::move(_printers));
    ReceiptTemplates::install(*_templates);
  }
  ServedStoreInForce(const ServedStoreInForce&) = delete;
  ServedStoreInForce& operator=(const ServedStoreInForce&) = delete;

 private:
  StoreDataCache::MenuTables& _menu;
  OrderedMap<QString, std::shared_ptr<Printer>> _printers;
  std::shared_ptr<const ReceiptTemplates> _templates;
};

}  // namespace

KitchenPrinting::KitchenPrinting(const Json& store, const QString& queueFolder, Log log)
    : _log(std::move(log)), _store(std::make_unique<Store>()) {
  try {
    const JsonDocument document = JsonDocument::fromTree(store);
    const std::shared_ptr<Data> data = Data::fromJson(document.root());
    // Thrown into the catch below, so a null result and a parse error end the same way: one log
    // line, and `read` stays false.
    if (!data) throw std::runtime_error("the store does not read");
    _store->menu = linkMenuCatalogue(data->catalogueData()).tables();
    for (const std::shared_ptr<Printer>& printer : data->printers)
      if (printer) _store->printers.insert(printer->id, printer);
    _store->templates = ReceiptTemplates{.virtualReceipts = data->virtualReceipts,
                                         .salesReceipt = data->salesReceipt,
                                         .kitchenReceipt = data->kitchenReceipt,
                                         .packerReceipt = data->packerReceipt,
                                         .closeOutReportSetting = data->closeOutReportSetting};
    _store->read = true;
  } catch (const std::exception& e) {
    _log(QStringLiteral("The store's menu and printers do not read (%1): no kitchen ticket is printed")
             .arg(QString::fromUtf8(e.what())));
  }
  PrinterPoolOptions options;
  options.printDelayMs = [] { return 0; };
  options.folder = queueFolder;
  options.alert = [this](const QString& message) { _log(QStringLiteral("kitchen print: ") + message); };
  _queue = std::make_unique<PrinterPool>(std::move(options));
  // `names` starts empty and is filled by `_print`, so a ticket kept from before a restart is
  // logged under its bare address until a print call has used that printer.
  _queue->setPrinterNamer([this](const QString& address) {
    const QString name = _store->names.value(address);
    return name.isEmpty() ? address : QStringLiteral("%1 (%2)").arg(name, address);
  });
  QObject::connect(_queue.get(), &PrinterPool::jobAttempted, _queue.get(), [this](const PrintJobResult& result) {
    if (!result.success) _log(QStringLiteral("kitchen print: ") + result.message);
  });
  _queue->start();
}

// Defined here because `Store` and `PrinterPool` are incomplete types in the header, and a
// unique_ptr needs the complete type to delete what it owns.
KitchenPrinting::~KitchenPrinting() = default;

void KitchenPrinting::printSent(const Json& order, const QStringList& lineIds, const Json& mapping, bool escPos) {
  _print(Kind::sent, order, lineIds, QString(), mapping, escPos);
}

void KitchenPrinting::printVoid(const Json& order, const QStringList& lineIds, const QString& reason,
                                const Json& mapping, bool escPos) {
  _print(Kind::voided, order, lineIds, reason, mapping, escPos);
}

void KitchenPrinting::_print(Kind kind, const Json& orderJson, const QStringList& lineIds, const QString& reason,
                             const Json& mapping, bool escPos) {
  if (!_store->read || lineIds.isEmpty()) return;
  Order::Ptr order;
  try {
    order = Order::fromJson(orderJson);
  } catch (const std::exception& e) {
    _log(QStringLiteral("kitchen print: the order does not read (%1)").arg(QString::fromUtf8(e.what())));
    return;
  }
  if (!order) return;
  QList<OrderDetail::Ptr> lines;
  // Ids the order does not hold are passed over, and so are lines with quantity 0. For a void the
  // order must therefore still carry the quantities from before the lines were taken off.
  for (const QString& id : lineIds)
    if (const OrderDetail::Ptr line = order->getDetail(id); line && line->quantity > 0) lines.append(line);
  if (lines.isEmpty()) return;

  // The kitchen printers of the mapping: known store printers with a kitchen layout.
  QList<PosTerminalLocalPrinterSettingOption> runners;
  for (const Json& entry : mapping.is_array() ? mapping : Json::array()) {
    if (!entry.is_object()) continue;
    PosTerminalLocalPrinterSettingOption option;
    option.id = _q(entry.value("printerId", Json()));
    option.ip = _q(entry.value("printerIp", Json()));
    const Json beeps = entry.value("beeps", Json(0));
    option.beep = beeps.is_number_integer() ? beeps.get<qint64>() : 0;
    const std::shared_ptr<Printer>* printer = _store->printers.find(option.id);
    // An entry counts only if its id is a printer of the store and it has an address; the others
    // are skipped without stopping the rest.
    if (!printer || !*printer || option.ip.isEmpty()) continue;
    if (!ReceiptFrame::kitchenReceiptFor(*printer, std::make_shared<const ReceiptTemplates>(_store->templates)).found())
      continue;
    runners.append(option);
    _store->names.insert(option.ip, (*printer)->name.value_or(option.id));
  }
  if (runners.isEmpty()) return;

  PrintReport report;
  {
    // The block ends the loan as soon as the tickets are built, so the caches are back in place
    // before the failures are logged and the jobs started.
    const ServedStoreInForce served(_store->menu, _store->printers, _store->templates);
    report = kind == Kind::sent ? PrinterService::queueRunnerTickets(runners, *order, lines, {}, escPos, *_queue)
                                : PrinterService::queueVoidTickets(runners, *order, lines, reason, escPos, *_queue);
  }
  for (const PrinterFailure& failure : report.failures)
    _log(QStringLiteral("kitchen print: no ticket for %1 (%2): %3").arg(failure.printerId, failure.ip, failure.message));
  _queue->doPrintJobs();
}

}  // namespace store_server
