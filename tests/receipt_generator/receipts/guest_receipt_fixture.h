#pragma once

#include "local_storage/store_data_cache.h"
#include "models/order/order.h"
#include "receipt_generator/model/receipt_templates.h"
#include "receipt_generator/receipts/receipt_store_data.h"

#include <QStringList>

#include <gtest/gtest.h>

// A store for the guest receipts: printer "p1" ("Front", English) bound to a sales
// layout, printer "p2" (English and simplified Chinese, language 3) on the same
// layout, "nolayout" bound to a virtual receipt without one, items with their
// names, and the store data the receipts read.
class GuestReceiptTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The layout in use; tests change it before printing (install() again).
  void installLayout();
  static Order::Ptr order(const char* json);
  // The dine-in order of two seats used by most cases.
  static Order::Ptr dineIn();

  SalesReceipt layout;
  ReceiptStoreData store;
};

// Decoded ESC/POS text lines with runs of blanks made one and rule lines shortened
// to "===", empty lines dropped.
QStringList readableLines(const QByteArray& escPos);
