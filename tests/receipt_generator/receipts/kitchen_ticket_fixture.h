#pragma once

// The store the kitchen-ticket tests print from: a small catalogue with names in
// English (1) and traditional Chinese (2), modifier and request names, packer and
// runner printers with their layouts, and helpers that read what a fake printer got.

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"
#include "models/menu/menu_item_printer.h"
#include "models/order/order.h"
#include "models/pos_terminal_setting.h"
#include "models/printer/printer.h"
#include "receipt_generator/model/receipt_templates.h"
#include "receipt_generator/printer_pool.h"

#include "support/escpos_decoder.h"
#include "support/fake_printer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kitchen_fixture {

std::shared_ptr<MenuItem> menuItem(qint64 id, const QString& english, const QString& chinese,
                                   const QStringList& printerIds = {});
LanguageNames names(const QString& english, const QString& chinese);
std::shared_ptr<Printer> printer(const QString& id, const QString& name, QList<qint64> orderTypes,
                                 QList<qint64> languages = {1}, bool printToLocal = false);
PosTerminalLocalPrinterSettingOption option(const QString& id, const QString& ip);

// Stores terminal settings whose only printer is the runner printer at `address`.
void storeRunnerPrinterOnly(const QString& address);

// The catalogue and printers, installed for one test and removed after it.
class KitchenStoreTest : public ::testing::Test {
 protected:
  KitchenStoreTest();
  ~KitchenStoreTest() override;
  void SetUp() override;
  void TearDown() override;

  // The layouts in use: `packer` on pk1, pk2 and u1; `kitchen` on r1, r2 and r3.
  void installLayouts();

  PackerReceipt packer = [] {
    PackerReceipt p;
    p.showOrder = true;
    p.orderItemSize = 10;
    p.modificationSize = 10;
    return p;
  }();
  KitchenReceipt kitchen = [] {
    KitchenReceipt k;
    k.orderItemSize = 10;
    k.modificationSize = 10;
    return k;
  }();
};

// One line of an order, as the store server sends it.
Json line(const char* id, qint64 item, qint64 quantity, const char* sendStatus, double subtotal = 0);
Json breakLine(const char* id);
Order::Ptr orderOf(const Json& lines, const char* orderType = "stay", Json extra = Json::object());

// What the printer printed, as a cook reads it: the text lines of every job, runs
// of blanks squeezed, empty lines left out, and solid lines as "==".
QStringList readable(const QByteArray& bytes);

// A queue that prints without waiting between jobs.
PrinterPoolOptions quickPool();

// Drains the queue into the fake printer until it has `jobs` closed connections.
bool printAll(PrinterPool& pool, FakePrinter& printer, int jobs);

}  // namespace kitchen_fixture
