#pragma once

// The store the print-dispatch tests print from: two kitchen printers serving different
// order types ("Grill" dine-in, "Bar" to go and pickup), a packer printer for to go, a
// receipt printer with a sales layout and its system-printer twin, items routed to the
// kitchen printers, and the store data the receipts read. Each printer of the terminal
// settings is a fake network printer on its own loopback address.

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "models/menu/menu_item_printer.h"
#include "models/order/order.h"
#include "models/pos_terminal_setting.h"
#include "models/printer/printer.h"
#include "models/store_data/applied_store_data.h"
#include "receipt_generator/model/receipt_templates.h"
#include "receipt_generator/printer_pool.h"
#include "services/http/http_test_base.h"
#include "support/order_json.h"
#include "services/store/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"

#include <QRegularExpression>

#include <memory>

namespace print_fixture {

std::shared_ptr<MenuItem> menuItem(qint64 id, const QString& name, const QStringList& printerIds);
std::shared_ptr<Printer> printer(const QString& id, const QString& name, QList<qint64> orderTypes, bool printToLocal);
PosTerminalLocalPrinterSettingOption option(const QString& id, const QString& ip);

// Text lines of ESC/POS bytes, blanks squeezed, empty lines left out.
QStringList readable(const QByteArray& bytes);
bool anyLineHas(const QStringList& lines, const QString& part);

// A new line of `quantity` of `item` at 5.00 (of the order's type unless given).
Json line(const char* id, qint64 item, qint64 quantity, const char* orderType = nullptr);
// Order o1 (number 58, served by Ann, paid 21.60 by card) with the given seats.
Order orderOf(const Json& seats, const char* orderType = "stay", const char* status = "open");

using order_json::seat;

// A card sale of 21.60 on PAT DOE's VISA 4242.
CcTransactionResponse cardSale(const char* reference, const char* authCode);

// Kitchen printers k1 "Grill" (dine-in) and k2 "Bar" (to go, pickup); packer pk (to go);
// receipt printer rc (dine-in, to go) and its system-printer twin us ("Front USB").
// Items: 1 Steak → k1, 2 Beer → k2, 3 Wings → k1 and k2.
class PrintStoreTest : public HttpTestBase {
 protected:
  PrintStoreTest();
  ~PrintStoreTest() override;
  void SetUp() override;
  void TearDown() override;
  void installLayouts();

  // Stores the terminal's printer lists (text receipts, not images).
  static void setPrinters(QList<PosTerminalLocalPrinterSettingOption> runner,
                          QList<PosTerminalLocalPrinterSettingOption> packers,
                          QList<PosTerminalLocalPrinterSettingOption> sales,
                          QList<PosTerminalLocalPrinterSettingOption> reports = {});
  static void setCopies(qint64 action);

  // Every information line sent to the store server's log so far.
  QStringList infoLog();

  FakePrinter grill;
  FakePrinter bar;
  FakePrinter packer;
  FakePrinter front;
  PrinterPool pool{[] {
    PrinterPoolOptions options;
    options.printDelayMs = [] { return 0; };
    options.connectTimeoutMs = 1000;
    return options;
  }()};
};

}  // namespace print_fixture
