/*
 * Builds the surroundings of a bar tab test: a terminal setting that points at a fake PAX device,
 * a store with pre-authorisation configured, and an order locked and on screen. A test calls
 * useTabStore first and showTab next, then queues the device's reply before it starts the step.
 */
#pragma once

// What the bar tab tests share: the fixture with the card terminal fake and the tab helpers.
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_widgets_test_support.h"

#include <QPushButton>

#include "models/pos_terminal_setting.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/store/payment/card_sale.h"
#include "services/store/payment/payment_service.h"
#include "support/fake_pax_terminal.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/bar_tab_pre_auth.h"
#include "utils/async/spawn.h"
#include "utils/pax_utils/pax_utils.h"

using landscape::BarTabPreAuth;

namespace {

// A new line of a bar tab worth `total`.
inline Json tabLine(const QString& id, double total, const QString& status = "new") {
  Json l = OrderWidgetsTest::line(id, 1001, 1, total, status);
  // Sets the line's total explicitly, so it equals the given amount whatever the base helper fills
  // in.
  l["totalAmount"] = total;
  return l;
}

// An approval of the PAX terminal for a pre-authorisation of `cents`, transaction 77.
inline QByteArray tabApproval(const QByteArray& cents) {
  // The unit separator 0x1f divides the values inside one field; the frame helper receives the
  // fields as a list.
  auto part = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", part({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 part({cents, "", "0"}), part({"1111", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 part({"77", "R1", "20261216"}), "", "", "", "EDCTYPE=CREDIT"});
}

}  // namespace

class BarTabTest : public OrderWidgetsTest {
 protected:
  void SetUp() override {
    OrderWidgetsTest::SetUp();
    // The remembered pre-authorisations are static and outlive a fixture, so they are cleared
    // before and after each test; otherwise transaction 77 of one test could satisfy a check in
    // the next.
    PaymentTerminalService::forgetPreAuthsForTesting();
    pax = std::make_unique<FakePaxTerminal>();
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    // The fake must exist before this, since the stored setting takes its address.
    setting.paymentSetting.ipAddress = pax->host();
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    ASSERT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));  // the landscape terminal's mode
    host = place(new QWidget, QRect(0, 0, 40, 40));
  }
  void TearDown() override {
    pax.reset();
    PaymentTerminalService::forgetPreAuthsForTesting();
    OrderWidgetsTest::TearDown();
  }
  // `mode` picks how the first hold is worked out. The fixed amount is 0, so "fixed" would give
  // the minimum hold of 1.
  void useTabStore(const char* mode, bool enabled = true) {
    Json data = payload();
    data["posBarTabSetting"] = Json{{"enableBarTabPreAuthorization", enabled},
                                    {"initailPreAuthorization", mode},
                                    {"initailPreAuthorizationFixAmount", 0},
                                    {"incrementalAuthTrigger", "fixed_buffer"},
                                    {"incrementalAuthTriggerFixAmount", 20},
                                    {"incrementalAuthTriggerBufferAmount", 10}};
    useStore(data);
    signIn("Manager");
  }
  // The server gets the order and its lock for pos-1 before the screen shows it. The lock names
  // "o1", so the order passed in needs that id.
  void showTab(const Json& o) {
    server->putOrder(o);
    server->lock("pos-1", "o1");
    show(o);
  }
  std::unique_ptr<FakePaxTerminal> pax;
  // Becomes null by itself if the widget is deleted first.
  QPointer<QWidget> host;  // the page the step belongs to
};
