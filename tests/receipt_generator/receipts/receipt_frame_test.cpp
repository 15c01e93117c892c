/*
 * Checks the path from a cached printer through its virtual receipt to a layout, and the log line
 * and result text given when that path breaks off. The layout tests share one fixture that fills
 * two process-wide stores, the templates and the printer cache, before each test and empties them
 * afterwards. A lookup starts with a printer from the cache and ends in either a layout or a miss
 * that names the step that failed. The outcome test needs neither store, because it passes the
 * miss in directly.
 */
#include "receipt_generator/receipts/receipt_frame.h"

#include "local_storage/store_data_cache.h"
#include "print_util/print_log.h"

#include "support/fake_printer.h"

#include <gtest/gtest.h>

namespace {

// The store's bindings: "vr-full" names a layout of every kind, "vr-empty" none,
// "vr-dangling" ids that no layout has.
ReceiptTemplates storeTemplates() {
  ReceiptTemplates t;
  t.virtualReceipts = {
      VirtualReceipt{.id = QStringLiteral("vr-empty")},
      VirtualReceipt{.id = QStringLiteral("vr-full"),
                     .salesReceiptID = QStringLiteral("s2"),
                     .kitchenReceiptID = QStringLiteral("k1"),
                     .closeOutReportID = QStringLiteral("c1"),
                     .packerReceiptID = QStringLiteral("p1")},
      // A second binding of the same id is never reached.
      VirtualReceipt{.id = QStringLiteral("vr-full"), .salesReceiptID = QStringLiteral("s1")},
      VirtualReceipt{.id = QStringLiteral("vr-dangling"),
                     .salesReceiptID = QStringLiteral("nope"),
                     .kitchenReceiptID = QStringLiteral("nope"),
                     .closeOutReportID = QStringLiteral("nope"),
                     .packerReceiptID = QStringLiteral("nope")},
  };
  // Only "s2" is bound by the first "vr-full", so "s1" and the second "s2" are decoys. Their
  // header texts differ so that a test can tell which one a lookup picked.
  t.salesReceipt = {SalesReceipt{.id = QStringLiteral("s1"), .headerText = QStringLiteral("one")},
                    SalesReceipt{.id = QStringLiteral("s2"), .headerText = QStringLiteral("two")},
                    SalesReceipt{.id = QStringLiteral("s2"), .headerText = QStringLiteral("shadowed")}};
  t.kitchenReceipt = {KitchenReceipt{.id = QStringLiteral("k1")}};
  t.packerReceipt = {PackerReceipt{.id = QStringLiteral("p1")}};
  t.closeOutReportSetting = {CloseOutReportSetting{.id = QStringLiteral("c1")}};
  return t;
}

// The name is built from the id, so "full" becomes "Printer full", which a test below expects. A
// binding of nullopt means the printer names no virtual receipt at all, unlike an id that matches
// none.
std::shared_ptr<Printer> printer(const QString& id, std::optional<QString> binding, bool local = true) {
  return std::make_shared<Printer>(Printer{.id = id,
                                           .name = QStringLiteral("Printer ") + id,
                                           .virtualReceiptID = std::move(binding),
                                           .printToLocal = local});
}

class ReceiptLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ReceiptTemplates::install(storeTemplates());
    OrderedMap<QString, std::shared_ptr<Printer>> printers;
    // Each printer breaks the path at a different point: "vr-empty" exists but names no layouts,
    // "vr-dangling" names ids that no layout has, "vr-nowhere" is no virtual receipt, and
    // "unbound" has no binding. "remote" has the full binding, so only its local flag can change
    // its result.
    for (const auto& p : {printer(QStringLiteral("full"), QStringLiteral("vr-full")),
                          printer(QStringLiteral("empty"), QStringLiteral("vr-empty")),
                          printer(QStringLiteral("dangling"), QStringLiteral("vr-dangling")),
                          printer(QStringLiteral("unknown"), QStringLiteral("vr-nowhere")),
                          printer(QStringLiteral("unbound"), std::nullopt),
                          printer(QStringLiteral("remote"), QStringLiteral("vr-full"), false)}) {
      printers.insert(p->id, p);
    }
    StoreDataCache::instance().setPrinters(std::move(printers));
  }
  // Both stores outlive the fixture object, so anything left here would be seen by later tests in
  // the same process.
  void TearDown() override {
    ReceiptTemplates::clear();
    StoreDataCache::instance().setPrinters({});
  }
};

}  // namespace

TEST_F(ReceiptLayoutTest, FollowsThePrinterToItsLayout) {
  struct Case {
    const char* printerId;
    // The miss expected for each kind of layout, where none means the layout is found.
    LayoutMiss sales, kitchen, packer, closeOut;
  };
  const Case cases[] = {
      {"full", LayoutMiss::none, LayoutMiss::none, LayoutMiss::none, LayoutMiss::none},
      {"empty", LayoutMiss::noTemplate, LayoutMiss::noTemplate, LayoutMiss::noTemplate, LayoutMiss::noTemplate},
      {"dangling", LayoutMiss::noTemplate, LayoutMiss::noTemplate, LayoutMiss::noTemplate, LayoutMiss::noTemplate},
      {"unknown", LayoutMiss::noVirtualReceipt, LayoutMiss::noVirtualReceipt, LayoutMiss::noVirtualReceipt,
       LayoutMiss::noVirtualReceipt},
      {"unbound", LayoutMiss::noVirtualReceipt, LayoutMiss::noVirtualReceipt, LayoutMiss::noVirtualReceipt,
       LayoutMiss::noVirtualReceipt},
      // Kitchen tickets go only to printers the terminals print to themselves.
      {"remote", LayoutMiss::none, LayoutMiss::notLocalPrinter, LayoutMiss::none, LayoutMiss::none},
      {"not cached", LayoutMiss::noPrinter, LayoutMiss::noPrinter, LayoutMiss::noPrinter, LayoutMiss::noPrinter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printerId);
    // "not cached" was never inserted in SetUp, so this lookup's result goes on to the four layout
    // lookups as it is, and each must answer noPrinter.
    const auto p = ReceiptFrame::cachedPrinter(QString::fromLatin1(c.printerId));
    const auto sales = ReceiptFrame::salesReceiptFor(p);
    EXPECT_EQ(sales.miss, c.sales);
    // found() has to agree with the miss: true for "full" and "remote", false for the other rows.
    EXPECT_EQ(sales.found(), c.sales == LayoutMiss::none);
    EXPECT_EQ(ReceiptFrame::kitchenReceiptFor(p).miss, c.kitchen);
    EXPECT_EQ(ReceiptFrame::packerReceiptFor(p).miss, c.packer);
    EXPECT_EQ(ReceiptFrame::closeOutReportFor(p).miss, c.closeOut);
  }

  // The first binding and the first layout of a repeated id win.
  const auto sales = ReceiptFrame::salesReceiptFor(ReceiptFrame::cachedPrinter(QStringLiteral("full")));
  // Stops the test here on a miss, since the next lines read through the layout.
  ASSERT_TRUE(sales.found());
  // "one" would mean the second "vr-full" binding was used, and "shadowed" the second "s2" layout.
  EXPECT_EQ(sales.layout->headerText, QStringLiteral("two"));
  EXPECT_EQ(sales.printerName(), QStringLiteral("Printer full"));
  EXPECT_EQ(ReceiptFrame::kitchenReceiptFor(ReceiptFrame::cachedPrinter(QStringLiteral("full"))).layout->id,
            QStringLiteral("k1"));
}

TEST_F(ReceiptLayoutTest, NothingIsFoundBeforeTheStoreDataArrives) {
  // Must be taken before the clear, as it is both the snapshot under test and the source for the
  // later reinstall.
  const auto held = ReceiptTemplates::current();
  ReceiptTemplates::clear();
  const auto p = ReceiptFrame::cachedPrinter(QStringLiteral("full"));
  // Clearing the templates leaves the printer cache alone, so the printer is still there and the
  // miss is noVirtualReceipt, not noPrinter.
  EXPECT_EQ(ReceiptFrame::salesReceiptFor(p).miss, LayoutMiss::noVirtualReceipt);
  // A snapshot taken earlier keeps its lists.
  EXPECT_TRUE(ReceiptFrame::salesReceiptFor(p, held).found());
  // Once the lists are back, the same printer pointer finds its layout again without a new cache
  // lookup, so the default lookup reads the templates current at the time of the call.
  ReceiptTemplates::install(*held);
  EXPECT_TRUE(ReceiptFrame::salesReceiptFor(p).found());
}

TEST(ReceiptFrame, NoFormatOutcomes) {
  struct Case {
    TemplatedDocument document;
    LayoutMiss miss;
    PrintEntry entry;
    const char* logLine;  // "" when nothing is logged
    const char* result;
  };
  // The log line and the result are separate expectations. On the network entry a missing sales
  // layout logs the "[SalesReceipt - Bar]" prefix but returns the text without it, while a missing
  // close-out layout returns the prefix too. A card order receipt gives neither.
  const Case cases[] = {
      {TemplatedDocument::salesReceipt, LayoutMiss::noTemplate, PrintEntry::network,
       "[SalesReceipt - Bar] No Sales Printer Format", "No Sales Printer Format"},
      {TemplatedDocument::cardOrderReceipt, LayoutMiss::noTemplate, PrintEntry::network, "", ""},
      {TemplatedDocument::creditTransaction, LayoutMiss::noVirtualReceipt, PrintEntry::network,
       "[CreditReceipt - Bar] No Sales Printer", "[CreditReceipt - Bar] No Sales Printer"},
      {TemplatedDocument::kitchenReceipt, LayoutMiss::noVirtualReceipt, PrintEntry::network,
       "[KitchenReceipt - Bar] No receipt format found", "No receipt format found"},
      {TemplatedDocument::kitchenReceipt, LayoutMiss::noTemplate, PrintEntry::network,
       "[KitchenReceipt - Bar] Not a kitchen printer", "Not a kitchen printer"},
      {TemplatedDocument::kitchenReceipt, LayoutMiss::notLocalPrinter, PrintEntry::network,
       "[KitchenReceipt - Bar] This is not a local kitchen printer", "This is not a local kitchen printer"},
      {TemplatedDocument::packerReceipt, LayoutMiss::noTemplate, PrintEntry::network,
       "[PackerReceipt - Bar] No Packer Printer Format", "No Packer Printer Format"},
      {TemplatedDocument::closeOut, LayoutMiss::noTemplate, PrintEntry::network,
       "[CloseoutReceipt - Bar] No Report Printer", "[CloseoutReceipt - Bar] No Report Printer"},
      // USB entries stay silent, except the packer ticket's.
      {TemplatedDocument::packerReceipt, LayoutMiss::noTemplate, PrintEntry::usb,
       "[PackerReceipt - Bar] No Packer Printer Format", ""},
      {TemplatedDocument::closeOut, LayoutMiss::noTemplate, PrintEntry::usb, "", ""},
      {TemplatedDocument::creditTransaction, LayoutMiss::noTemplate, PrintEntry::usb, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logLine);
    // Created anew for each row and before the call, so it holds only the lines that this row
    // logs.
    PrintLogCapture log;
    const NoFormat outcome = ReceiptFrame::reportNoFormat(c.document, c.miss, QStringLiteral("Bar"), c.entry);
    EXPECT_EQ(outcome.logLine, QString::fromUtf8(c.logLine));
    EXPECT_EQ(outcome.result, QString::fromUtf8(c.result));
    // An empty logLine must become an empty list. A list holding one empty string would instead
    // expect a blank line to have been logged.
    const QStringList expected = *c.logLine ? QStringList{QString::fromUtf8(c.logLine)} : QStringList{};
    EXPECT_EQ(log.lines, expected);
  }
}
