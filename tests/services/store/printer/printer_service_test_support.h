#pragma once

// What the printer service tests share: the fixture over the print store with its ticket reader.
#include "services/store/printer/printer_service.h"

#include "print_store_fixture.h"
#include "print_util/system_printer/system_printer_port.h"
#include "receipt_generator/receipts/drawer.h"
#include "utils/json.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace print_fixture;

class PrinterServiceTest : public PrintStoreTest {
 protected:
  // Drains the queue; every printer's bytes as text lines, per connection.
  QList<QStringList> tickets(FakePrinter& printer, int expected) {
    EXPECT_TRUE(printAndWait(pool));
    EXPECT_TRUE(printer.waitForClosed(expected)) << printer.address().toStdString();
    QList<QStringList> out;
    for (const FakePrinter::Connection& c : printer.connections()) out.append(readable(c.bytes));
    return out;
  }

  // The dine-in order of the kitchen tests: Steak (Grill), Beer to go (Bar), Wings (both).
  static Json dineInSeats() {
    return Json::array({seat(1, Json::array({line("l1", 1, 1), line("l2", 2, 2, "to go"), line("l3", 3, 1)}))});
  }
  static Order dineIn() { return orderOf(dineInSeats()); }
};
