#include "models/printer/printer_binding.h"

#include <gtest/gtest.h>

namespace {

// A small store: a front sales printer, a kitchen printer the terminals drive, a report printer
// and a label printer, with their virtual receipts and layouts.
struct Store {
  QList<VirtualReceipt> virtualReceipts{
      VirtualReceipt{.id = "vr-sales", .salesReceiptID = "sr-2", .receiptTypeID = 1},
      VirtualReceipt{.id = "vr-kitchen", .kitchenReceiptID = "kr-1", .receiptTypeID = 2},
      VirtualReceipt{.id = "vr-report", .closeOutReportID = "co-1", .receiptTypeID = 3},
      VirtualReceipt{.id = "vr-label", .labelFormatID = "lf-1", .receiptTypeID = 4},
      VirtualReceipt{.id = "vr-packer", .packerReceiptID = "pk-1", .receiptTypeID = 5},
      VirtualReceipt{.id = "vr-sales", .salesReceiptID = "sr-1", .receiptTypeID = 1},  // shadowed
  };
  QList<SalesReceipt> sales{SalesReceipt{.id = "sr-1", .headerText = "one"},
                            SalesReceipt{.id = "sr-2", .headerText = "two"},
                            SalesReceipt{.id = "sr-2", .headerText = "second two"}};
  QList<KitchenReceipt> kitchen{KitchenReceipt{.id = "kr-1", .cutOneByOne = true}};
  QList<PackerReceipt> packer{PackerReceipt{.id = "pk-1", .showLogo = true}};
  QList<CloseOutReportSetting> reports{CloseOutReportSetting{.id = "co-1", .review = true}};

  static Printer::Ptr printer(const char* id, std::optional<QString> binding, bool local) {
    return std::make_shared<Printer>(
        Printer{.id = id, .virtualReceiptID = std::move(binding), .printToLocal = local});
  }
  Printer::Ptr front = printer("front", "vr-sales", false);
  Printer::Ptr line = printer("line", "vr-kitchen", true);
  Printer::Ptr bar = printer("bar", "vr-kitchen", false);
  Printer::Ptr office = printer("office", "vr-report", false);
  Printer::Ptr label = printer("label", "vr-label", false);
  Printer::Ptr pack = printer("pack", "vr-packer", true);
  Printer::Ptr unbound = printer("unbound", std::nullopt, false);
  Printer::Ptr dangling = printer("dangling", "vr-gone", false);
  QList<Printer::Ptr> printers{front, line, bar, office, label, pack, unbound, dangling};
};

TEST(PrinterBinding, FindsEachLayoutThroughTheFirstMatchingBinding) {
  const Store s;
  const auto sales = PrinterBinding::salesReceiptOf(*s.front, s.virtualReceipts, s.sales);
  ASSERT_TRUE(sales.has_value());
  EXPECT_EQ(sales->headerText, "two");  // first binding "vr-sales", then first layout "sr-2"

  const auto kitchen = PrinterBinding::kitchenReceiptOf(*s.line, s.virtualReceipts, s.kitchen);
  ASSERT_TRUE(kitchen.has_value());
  EXPECT_TRUE(kitchen->cutOneByOne);
  EXPECT_TRUE(PrinterBinding::packerReceiptOf(*s.pack, s.virtualReceipts, s.packer)->showLogo);
  EXPECT_TRUE(PrinterBinding::closeOutReportOf(*s.office, s.virtualReceipts, s.reports)->review);
}

TEST(PrinterBinding, MissingBindingsAndLayoutsFindNothing) {
  const Store s;
  // A sales printer has no kitchen layout; its binding exists.
  EXPECT_TRUE(PrinterBinding::virtualReceiptOf(*s.front, s.virtualReceipts).has_value());
  EXPECT_EQ(PrinterBinding::kitchenReceiptOf(*s.front, s.virtualReceipts, s.kitchen), std::nullopt);
  // No binding at all.
  EXPECT_EQ(PrinterBinding::virtualReceiptOf(*s.dangling, s.virtualReceipts), std::nullopt);
  EXPECT_EQ(PrinterBinding::salesReceiptOf(*s.dangling, s.virtualReceipts, s.sales), std::nullopt);
  // A printer without a binding id does not pick a binding that has no id either.
  QList<VirtualReceipt> withBlank = s.virtualReceipts;
  withBlank.prepend(VirtualReceipt{.salesReceiptID = "sr-1", .receiptTypeID = 1});
  EXPECT_EQ(PrinterBinding::virtualReceiptOf(*s.unbound, withBlank), std::nullopt);
  // A binding that names a layout the store data lacks.
  EXPECT_EQ(PrinterBinding::salesReceiptOf(*s.front, s.virtualReceipts, {}), std::nullopt);
}

TEST(PrinterBinding, FirstSalesLayout) {
  const Store s;
  EXPECT_EQ(PrinterBinding::firstSalesLayout(s.virtualReceipts, s.sales)->headerText, "two");
  EXPECT_EQ(PrinterBinding::firstSalesLayout(s.virtualReceipts.mid(1, 4), s.sales), std::nullopt);
}

TEST(PrinterBinding, PrintersByRole) {
  const Store s;
  using Role = PrinterBinding::Role;
  struct Case {
    Role role;
    QList<Printer::Ptr> expected;
  };
  const Case cases[] = {
      {Role::LocalSales, {s.front}},  {Role::LocalReport, {s.office}},
      {Role::LocalRunner, {s.line}},  {Role::LocalPacker, {s.pack}},
      {Role::SharedLabel, {s.label}}, {Role::SharedKitchen, {s.bar}},
      {Role::SharedPacker, {}},       {Role::SharedSales, {s.front}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    EXPECT_EQ(PrinterBinding::printersFor(c.role, s.printers, s.virtualReceipts), c.expected)
        << static_cast<int>(c.role);
  }
}

}  // namespace
