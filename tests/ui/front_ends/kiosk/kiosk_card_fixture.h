#pragma once

// The kiosk's card tests: the kiosk pays on the fake PAX terminal, and the fake store server
// records card payments on the locked order as a store server does.
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/order/order_service_payment_host.h"
#include "support/fake_pax_terminal.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"

// The terminal's approval of so many cents, on a card ending 1111.
inline QByteArray kioskPaxApproval(const char* cents = "2000") {
  const auto sub = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", sub({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 sub({cents, "", "187"}), sub({"1111", "1", "1230", "", "", "", "01", "JANE SAMPLE"}),
                                 sub({"7", "ABC123", "20240102"}), "", "", "", "EDCTYPE=CREDIT"});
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
  }
  // The store records a card payment on the locked order and answers it paid.
  void recordPayments() {
    server->onLockedOrder("POST", "/v2/payment/credit-card", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      const Json body = r.json();
      o["paymentList"].push_back(Json{{"id", "pay-card"}, {"paymentType", "credit"}, {"paidAmount", body["totalAmount"]},
                                      {"posReferenceNumber", body["POSReferenceNumber"]}});
      o["paidAmount"] = o["totalAmount"];
      o["balanceAmount"] = 0.0;
      o["orderStatus"] = "paid";
      return std::nullopt;
    });
  }

  FakePaxTerminal pax;
};
