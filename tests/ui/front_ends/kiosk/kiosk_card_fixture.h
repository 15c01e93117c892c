#pragma once

// The kiosk's card tests: the kiosk pays on the fake PAX terminal, and the local store server
// (serveLocally) records the card payments on the order the kiosk holds.
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/order/order_service_payment_host.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/counter_slip_builder.h"
#include "services/store/printer/printer_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_pax_terminal.h"
#include "support/fake_printer.h"
#include "ui/front_ends/guest_card_restart.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"

// The terminal's approval of so many cents (`tipCents` of them the tip), on a card ending 1111.
inline QByteArray kioskPaxApproval(const char* cents = "2000", const char* tipCents = "187") {
  return guest_card_restart::paxApproval(cents, tipCents);
}

class KioskCardTest : public KioskStoreTest {
 protected:
  void SetUp() override {
    // The kiosk's payments work on the order service's order, as start-up sets it.
    PaymentOrderHost::install(std::make_shared<PosModePaymentHost>());
    KioskStoreTest::SetUp();
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax.host();
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  void TearDown() override {
    KioskStoreTest::TearDown();
    PaymentOrderHost::install(nullptr);
    if (printPool) PrinterService::setPool(nullptr);
    printPool.reset();
    receiptPrinter.reset();
  }
  // The kiosk's receipt printer at a fake printer of its own: the store maps its receipt printer
  // there (before serveLocally), the engineer chose it on the settings page, and the print queue,
  // started as the program starts it, sends at once.
  void printAtFakeReceiptPrinter() {
    receiptPrinter = std::make_unique<FakePrinter>();
    receiptPrinterAddress = receiptPrinter->address();
    ASSERT_TRUE(LocalStorage::setPrinterId(QStringLiteral("demo-receipt")));
    ASSERT_TRUE(LocalStorage::setPrinterName(QStringLiteral("Front Counter Receipt")));
    PrinterPoolOptions options;
    options.printDelayMs = [] { return 0; };
    options.connectTimeoutMs = 2000;
    printPool = std::make_unique<PrinterPool>(options);
    ASSERT_TRUE(printPool->start());
    PrinterService::setPool(printPool.get());
  }
  // The text lines of the counter slip that came out at the receipt printer, waited for; empty
  // when none came.
  QStringList counterSlip() const {
    QStringList slip;
    waitFor([&] {
      for (const FakePrinter::Connection& c : receiptPrinter->connections()) {
        QStringList lines;
        for (const QString& line : decodeEscPos(c.bytes).lines()) lines << line.trimmed();
        if (lines.contains(CounterSlipBuilder::staffWords().first())) slip = lines;
      }
      return !slip.isEmpty();
    }, 15000);
    return slip;
  }
  // Whether the slip holds the order's number and every line of the staff's words.
  static ::testing::AssertionResult slipTells(const QStringList& slip, const QString& number) {
    if (!slip.contains(QStringLiteral("#") + number))
      return ::testing::AssertionFailure() << "no #" << number.toStdString() << " in " << slip.join(" | ").toStdString();
    for (const QString& words : CounterSlipBuilder::staffWords())
      if (!slip.contains(words)) return ::testing::AssertionFailure() << "no \"" << words.toStdString() << "\" in " << slip.join(" | ").toStdString();
    return ::testing::AssertionSuccess();
  }
  FakePaxTerminal pax;
  std::unique_ptr<FakePrinter> receiptPrinter;
  std::unique_ptr<PrinterPool> printPool;
};
