#include "services/payment_terminal/payment_terminal_api.h"
#include "services/store/payment/payment_service.h"
#include "support/fake_pax_terminal.h"
#include "support/fake_printer.h"
#include "terminal_page_test_support.h"
#include "ui/front_ends/landscape/landscape_store_test_support.h"
#include "ui/front_ends/landscape/landscape_print_support.h"
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/terminal_page_local_printer_setting.h"
#include "ui/shared_widgets/dialogs/confirm_alert.h"
#include "ui/shared_widgets/stacked_button.h"

using namespace landscape;

namespace {

using TerminalPageRoadTest = OnLocalStore<TerminalPageTest>;

// The printers, the payment terminal and the server are set on the page by taps and typing,
// saved, and then the next print and the next card sale go where the page said, and the next
// request goes to the other store server and no longer to the one the terminal started on.
TEST_F(TerminalPageRoadTest, WhatThePageSavesIsWhereTheNextPrintSaleAndRequestGo) {
  std::unique_ptr<PrinterPool> pool = startTestPrinterPool();
  FakePrinter printer;
  FakePaxTerminal pax;
  QTemporaryDir otherData;
  ASSERT_TRUE(otherData.isValid());
  store_server_test::LocalServer other(otherData.path());
  ASSERT_TRUE(openHome());
  ASSERT_NE(openTerminalPage(), nullptr);

  // Payment: a PAX terminal at its address.
  showTab(3);
  pick("PaymentTerminalType", 1);  // "pax"
  type(find<QLineEdit>("PaymentIpAddressField"), pax.host());

  // Printer: the counter's receipt printer at the fake printer's address.
  showTab(5);
  auto* tab = terminalPage()->findChild<TerminalPageLocalPrinterSetting*>();
  ASSERT_NE(tab, nullptr);
  QTest::mouseClick(tab->left()->lock()->editButton(), Qt::LeftButton);
  settle(50);
  ASSERT_NE(dialogOf<ConfirmAlert>(), nullptr);
  tap(dialogOf<ConfirmAlert>(), "ConfirmAlertYes");
  settle(50);
  pick("LocalSalesPrinters_0_Name", 0);
  type(find<QLineEdit>("LocalSalesPrinters_0_IpField"), printer.address());

  // Server: the other store server.
  showTab(4);
  retype(find<QLineEdit>("localServer_0Field"), other.host());
  save();
  ASSERT_NE(alert(), nullptr);
  ASSERT_EQ(alert()->message(), "Settings Saved");
  closeAlert();
  ASSERT_EQ(pageNames(), QStringList{"MainRoute"});

  const PosTerminalSetting saved = stored();
  EXPECT_EQ(saved.paymentSetting.terminalType, "pax");
  EXPECT_EQ(saved.paymentSetting.ipAddress, pax.host());
  ASSERT_EQ(saved.localPrinterSetting.salesPrinters.size(), 1);
  EXPECT_EQ(saved.localPrinterSetting.salesPrinters[0].id, "demo-receipt");
  EXPECT_EQ(saved.localPrinterSetting.salesPrinters[0].ip, printer.address());

  // The next print: the drawer kick goes to the saved sales printer.
  run(PrinterService::openCashDrawer());
  ASSERT_TRUE(printer.waitForConnections(1));
  EXPECT_TRUE(waitFor([&] { return printer.received().contains(QByteArray("\x1bp", 2)); }))
      << printer.received().toHex().toStdString();
  // The next sale: the card goes to the saved terminal.
  pax.reply(FakePaxTerminal::frame({"0", "T01", "1.43", "100000", "OK"}));
  // (What the sale answers is not the point here; where it went is.)
  PaymentService::TerminalSale sale;
  sale.reference = QStringLiteral("ecr-road");
  sale.charged.baseCents = 500;
  sale.terminalType = PaymentTerminalService::storedTerminalType();
  run(PaymentService::askTerminalForSale(std::move(sale)));
  EXPECT_GE(pax.requests().size(), 1);
  // The next request to the store server goes to the saved one.
  local->faults().clearRequests();
  EXPECT_TRUE(run(DataService::read()->reloadData()));
  EXPECT_EQ(other.requests("GET", "/api/data/invalidate").size(), 1);
  EXPECT_TRUE(local->requests("GET", "/api/data/invalidate").isEmpty());
  window.reset();
  settle(100);
  endTestPrinterPool(pool);
}

}  // namespace
