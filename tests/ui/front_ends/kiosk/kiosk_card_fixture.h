#pragma once

// The kiosk's card tests: the kiosk pays on the fake PAX terminal, and the local store server
// (serveLocally) records the card payments on the order the kiosk holds.
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "services/store/order/order_service_payment_host.h"
#include "support/fake_pax_terminal.h"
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
  }
  FakePaxTerminal pax;
};
