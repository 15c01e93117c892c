// The kiosk killed between a card's approval and its record, then started again, against the
// fake PAX terminal and the fake store server: the card-approval journal on disk keeps the
// charged card across the restart, the restarted kiosk records it on the store server by itself,
// and the card is charged once in all.
#include <QFile>

#include "services/store/data/data_service.h"
#include "services/store/payment/card_approval_journal.h"
#include "services/store/terminal/terminal_service.h"
#include "support/run_task.h"
#include "ui/front_ends/kiosk/kiosk_card_fixture.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/runtime/loading_widget.h"

namespace {

class KioskCardRestartTest : public KioskCardTest {
 protected:
  void SetUp() override {
    KioskCardTest::SetUp();
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::requestSignature, true));
  }
  // The program ends without warning: its window and every holder go; the preferences, the
  // journal and the store server's state stay.
  void killAndStart() {
    window.reset();
    settle(100);
    LoadingWidget::dismiss();
    DataService::resetForTesting();
    Providers::reset();
    DataService::defineProvider();
    TerminalService::defineProviders();
    PosTerminalSettings::defineProvider();
    defineKioskProviders();
  }
  static QList<Json> pendingFor(const QString& orderId) {
    QList<Json> mine;
    for (const Json& entry : CardApprovalJournal().pending())
      if (entry.value("invoiceId", std::string()) == orderId.toStdString()) mine.append(entry);
    return mine;
  }
};

TEST_F(KioskCardRestartTest, ACardChargedBeforeAKillIsRecordedByTheRestartedKioskAndNeverChargedAgain) {
  serveStore(false, false, Json::array(), Json{{"displayCustomerName", false}},
             Json{{"tipsSetting", Json{{"paymentAdjustmentType", 2}}}});
  ASSERT_NO_FATAL_FAILURE(openAtHome({1080, 1920}));
  ASSERT_NE(DataService::storeData(), nullptr);
  ASSERT_FALSE(DataService::storeData()->staffs.isEmpty());
  run(StaffService::read()->setStaff(DataService::storeData()->staffs.first()));
  Json order = FakeStoreServer::newOrder("o-killed");
  order["subtotalAmount"] = 20.0;
  order["totalAmount"] = 20.0;
  order["balanceAmount"] = 20.0;
  order["orderNumber"] = "K-3";
  server->putOrder(order);
  server->lock(LocalStorage::deviceId(), "o-killed");
  OrderService::read()->setState(Order::fromJson(order));
  pax.replyOnce(kioskPaxApproval("2000"));
  kiosk::KioskCreditCardRouteArgs args;
  args.selectedTip = 0.0;
  nav()->pushRoute(RouteSettings::of("KioskCreditCardRoute", QString(), args));
  // Approved: the guest is asked to sign, nothing is recorded yet.
  ASSERT_TRUE(waitForPath("/signature", 15000));
  EXPECT_EQ(pax.frames().size(), 1);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty());
  ASSERT_EQ(pendingFor("o-killed").size(), 1) << "the charged card is on disk before anything else";
  const std::string reference = pendingFor("o-killed").first().value("POSReferenceNumber", std::string());
  ASSERT_FALSE(reference.empty());

  killAndStart();
  ASSERT_EQ(pendingFor("o-killed").size(), 1) << "the journal outlives the program";
  recordPayments();
  // The store holds no card transaction of the order yet (the resend asks before it records).
  server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
  server->clearRequests();
  openAtHome({1080, 1920});

  // The restarted kiosk records the approval by itself, once.
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/credit-card", 1, 15000));
  ASSERT_TRUE(waitFor([&] { return pendingFor("o-killed").isEmpty(); }, 15000));
  settle(300);
  const QList<FakeRequest> records = server->requests("POST", "/v2/payment/credit-card");
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records.first().json()["POSReferenceNumber"], reference);
  EXPECT_EQ(records.first().json()["invoiceId"], "o-killed");
  EXPECT_EQ(server->order("o-killed")->at("orderStatus"), "paid");
  EXPECT_EQ(path(), "/home");

  // A second start finds nothing left to record, and the terminal was asked once in all.
  killAndStart();
  server->clearRequests();
  openAtHome({1080, 1920});
  settle(500);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty());
  EXPECT_EQ(pax.frames().size(), 1) << "the card is charged once";
}

}  // namespace
