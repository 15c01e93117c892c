// The self-order tablet killed between a card's approval and its record, then started again,
// against the fake PAX terminal and the local store server (which outlives the tablet): the
// card-approval journal keeps the charged card and the paid order's kitchen send across the
// restart; the restarted tablet records the approval once, sends the order's lines to the
// kitchen (the store server's kitchen ticket at the fake kitchen printer, once), gives the
// order's lock back, and the card is charged once in all.
#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QTemporaryDir>

#include "models/pos_setting/device_setting.h"
#include "providers/payment_provider/payment_state_link.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "providers/tip_selection_notifier/tip_select.h"
#include "services/store/order/order_service_payment_host.h"
#include "services/store/payment/payment_printer.h"
#include "services/store/payment/payment_service.h"
#include "services/store/promotion/promotion_service.h"
#include "support/fake_pax_terminal.h"
#include "ui/front_ends/guest_card_restart.h"

namespace {

using guest_card_restart::followUpsFor;
using guest_card_restart::pendingFor;

class TabletCardRestartTest : public TabletTest {
 protected:
  void SetUp() override {
    TabletTest::SetUp();
    // The tablet's payments work on the order service's order and print through the print
    // dispatch, as start-up sets them.
    PaymentOrderHost::install(std::make_shared<PosModePaymentHost>());
    PaymentPrinter::install(std::make_shared<DispatchPaymentPrinter>());
    defineTabletProviders();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
    // What scripts/store-terminal writes before the first start.
    ASSERT_TRUE(LocalStorage::setPosMode(QStringLiteral("tablet_order")));
    ASSERT_TRUE(LocalStorage::setDeviceId(QStringLiteral("tab-1")));
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
    storeBranch(local->server->companyId());
    ASSERT_TRUE(StoreEventCipher::storeKey(local->server->eventKeyText()));
    // The tablet's card terminal, as its settings page keeps it: the PAX terminal, the guest
    // asked to sign.
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax.host();
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    DeviceSettingCCTerminal terminal;
    terminal.ccTerminalType = QStringLiteral("pax");
    terminal.terminalIp = pax.host();
    terminal.requestSignature = true;
    DeviceSetting device;
    device.enableLocalServer = true;
    device.creditCardTerminal = terminal;
    ASSERT_TRUE(LocalStorage::setTabletOrderDeviceSetting(device));
    ASSERT_NO_FATAL_FAILURE(printers.map(*local));
    // The program's start: the payment holder sends what the journal kept unrecorded.
    PaymentStateLink::start();
  }
  void TearDown() override {
    window.reset();
    settle(200);
    TabletTest::TearDown();
    PaymentOrderHost::install(nullptr);
    PaymentPrinter::install(nullptr);
    local.reset();
  }
  // The holders the tablet's pages and payments read, as the program declares them at its start.
  static void defineTabletProviders() {
    StaffService::defineProvider();
    AppWideProviders::defineAll();
    TakingOrder::defineProviders();
    LanguageCode::defineProvider();
    OrderService::defineProvider();
    LockService::defineProvider();
    PromotionService::defineProvider();
    TipSelect::defineProvider();
    PaymentStateLink::defineProviders();
    SurchargeDiscountNotifier::defineProvider();
  }
  // The program ends without warning: its window and every holder go; the preferences, the
  // journal and the store server's state stay. The program starts again as it does at a start.
  void killAndStart() {
    window.reset();
    settle(100);
    guest_card_restart::startHolders();
    defineTabletProviders();
    PaymentStateLink::start();
  }
  // A to-go order of the guest's made at the store as the tablet makes one, locked by the tablet
  // and taken up as its order: Dan Dan Noodles and a Cucumber Salad, 21.78.
  void makeOrder() {
    const QString device = LocalStorage::deviceId();
    const store_server_test::Answer made =
        local->call("POST", QStringLiteral("/api/order?order_type=to%20go&staff=Self%20order&guests=1"), QByteArray(), device);
    ASSERT_EQ(made.status, 200) << made.text().toStdString();
    orderId = QString::fromStdString(made.json()["id"].get<std::string>());
    for (const qint64 item : {1022, 1004}) {
      const store_server_test::Answer added =
          local->call("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}}, device);
      ASSERT_EQ(added.status, 200) << added.text().toStdString();
    }
    runTask(OrderService::read()->getOrderById(orderId));
    ASSERT_TRUE(OrderService::read()->state() && OrderService::read()->state()->id == orderId);
  }
  Json kept() const { return local->order(orderId).value_or(Json::object()); }
  QString keptText(const char* key) const {
    const Json order = kept();
    return order.contains(key) && order[key].is_string() ? QString::fromStdString(order[key].get<std::string>()) : QString();
  }
  QWidget* shownEnabled(const QString& name) const {
    if (!window) return nullptr;
    for (QWidget* w : window->findChildren<QWidget*>(name))
      if (w->isVisible() && w->isEnabled()) return w;
    return nullptr;
  }
  void tapShown(const QString& name) {
    QWidget* target = nullptr;
    ASSERT_TRUE(waitFor([&] { return (target = shownEnabled(name)) != nullptr; }, 15000)) << name.toStdString();
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
  FakePaxTerminal pax;
  guest_card_restart::StorePrinters printers;
  QString orderId;
};

TEST_F(TabletCardRestartTest, ACardChargedBeforeAKillIsRecordedByTheRestartedTabletAndItsOrderReachesTheKitchenOnce) {
  ASSERT_NO_FATAL_FAILURE(openTabletAtHome());
  ASSERT_NO_FATAL_FAILURE(makeOrder());
  local->faults().clearRequests();
  pax.replyOnce(guest_card_restart::paxApproval("2178", "0"));
  nav()->pushRoute(RouteSettings::named("/cc-payment"));
  ASSERT_NO_FATAL_FAILURE(tapShown("CreditCardPageNoTip"));
  ASSERT_NO_FATAL_FAILURE(tapShown("CreditCardPageFooterPay"));
  // Approved: the guest is asked to sign, nothing is recorded or sent yet.
  ASSERT_TRUE(waitForPage("TabletOrderSignatureRoute", 20000)) << topPath().toStdString();
  EXPECT_EQ(pax.frames().size(), 1);
  EXPECT_TRUE(local->requests("POST", "/v2/payment/credit-card").isEmpty());
  ASSERT_EQ(pendingFor(orderId).size(), 1) << "the charged card is on disk before anything else";
  ASSERT_EQ(followUpsFor(orderId).size(), 1) << "and its kitchen send with it";
  EXPECT_TRUE(followUpsFor(orderId).first().has(CardApprovalJournal::kStepKitchen));
  const std::string reference = pendingFor(orderId).first().value("POSReferenceNumber", std::string());
  ASSERT_FALSE(reference.empty());
  EXPECT_EQ(guest_card_restart::lineStatuses(kept()), QStringList({"new", "new"}));

  killAndStart();
  ASSERT_EQ(pendingFor(orderId).size(), 1) << "the journal outlives the program";
  EXPECT_EQ(keptText("orderStatus"), "open") << "the store has no payment of it yet";
  local->faults().clearRequests();
  ASSERT_NO_FATAL_FAILURE(openTabletAtHome());

  // The restarted tablet records the approval by itself, once.
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/payment/credit-card", 1, 20000));
  ASSERT_TRUE(waitFor([&] { return pendingFor(orderId).isEmpty(); }, 20000));
  const QList<store_server::HttpCall> records = local->requests("POST", "/v2/payment/credit-card");
  ASSERT_EQ(records.size(), 1);
  const Json recorded = Json::parse(records.first().body.toStdString());
  EXPECT_EQ(recorded["POSReferenceNumber"], reference);
  EXPECT_EQ(recorded["invoiceId"], orderId.toStdString());
  EXPECT_EQ(keptText("orderStatus"), "paid");
  ASSERT_EQ(kept()["paymentList"].size(), 1u) << "one payment at the store";
  // The paid order reached the kitchen: its lines are sent, the ticket printed once, and the
  // tablet let the order go again.
  ASSERT_TRUE(waitFor([&] { return followUpsFor(orderId).isEmpty(); }, 20000));
  EXPECT_EQ(guest_card_restart::lineStatuses(kept()), QStringList({"sent", "sent"}));
  ASSERT_TRUE(printers.kitchen.waitForClosed(1));
  EXPECT_EQ(printers.ticketsNaming(QStringLiteral("Dan Dan Noodles")), 1);
  EXPECT_TRUE(waitFor([&] { return local->lockedOrderId(LocalStorage::deviceId()).isEmpty(); }, 15000))
      << "the replay gives the order's lock back";

  // A second start finds nothing left to do, and the terminal was asked once in all.
  killAndStart();
  local->faults().clearRequests();
  ASSERT_NO_FATAL_FAILURE(openTabletAtHome());
  settle(500);
  EXPECT_TRUE(local->requests("POST", "/v2/payment/credit-card").isEmpty());
  EXPECT_EQ(kept()["paymentList"].size(), 1u);
  EXPECT_EQ(pax.frames().size(), 1) << "the card is charged once";
  EXPECT_TRUE(local->requests("POST", "/v2/details/send/new").isEmpty());
  EXPECT_EQ(printers.ticketsNaming(QStringLiteral("Dan Dan Noodles")), 1) << "the kitchen ticket printed once in all";
}

}  // namespace
