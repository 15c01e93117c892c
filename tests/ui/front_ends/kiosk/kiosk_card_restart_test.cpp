// The kiosk killed between a card's approval and its record, then started again, against the
// fake PAX terminal and the local store server (which outlives the kiosk): the card-approval journal on disk keeps the
// charged card across the restart, the restarted kiosk records it on the store server by itself,
// and the card is charged once in all. What the completion would have done follows the record:
// the paid order's lines go to the kitchen (the store server's kitchen ticket at the fake
// kitchen printer, once), and a signature the guest drew reaches the store server.
#include "ui/front_ends/guest_card_restart.h"
#include "ui/shared_widgets/signature_pad.h"

#include "support/run_task.h"
#include "ui/front_ends/kiosk/kiosk_card_fixture.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"

namespace {

using guest_card_restart::followUpsFor;
using guest_card_restart::pendingFor;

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
    guest_card_restart::startHolders();
    defineKioskProviders();
  }
  void mapPrinters() { printers.map(*local); }
  int ticketsNaming(const QString& item) const { return printers.ticketsNaming(item); }
  QStringList lineStatuses() const { return guest_card_restart::lineStatuses(kept()); }
  QString storeSignature() const { return guest_card_restart::storeSignature(*local, orderId, LocalStorage::deviceId()); }
  void sign() {
    QWidget* pad = nullptr;
    ASSERT_TRUE(waitFor([&] { return (pad = shown<QWidget>("KioskSignaturePagePad")) != nullptr; }));
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, 30));
    for (int i = 1; i <= 10; ++i) QTest::mouseMove(pad, QPoint(40 + 20 * i, 30 + 6 * i));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(240, 90));
  }
  guest_card_restart::StorePrinters printers;
  FakePrinter& kitchen = printers.kitchen;
};

TEST_F(KioskCardRestartTest, ACardChargedBeforeAKillIsRecordedByTheRestartedKioskAndNeverChargedAgain) {
  serveStore(false, false, Json::array(), Json{{"displayCustomerName", false}},
             Json{{"tipsSetting", Json{{"paymentAdjustmentType", 2}}}});
  ASSERT_NO_FATAL_FAILURE(serveLocally());
  ASSERT_NO_FATAL_FAILURE(mapPrinters());
  ASSERT_NO_FATAL_FAILURE(openAtHome({1080, 1920}));
  // A to-go order of the kiosk's made at the store: Dan Dan Noodles and a Cucumber Salad, 21.78.
  ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1022, 1004}));
  local->faults().clearRequests();
  pax.replyOnce(kioskPaxApproval("2178", "0"));
  kiosk::KioskCreditCardRouteArgs args;
  args.selectedTip = 0.0;
  nav()->pushRoute(RouteSettings::of("KioskCreditCardRoute", QString(), args));
  // Approved: the guest is asked to sign, nothing is recorded yet.
  ASSERT_TRUE(waitForPath("/signature", 15000));
  EXPECT_EQ(pax.frames().size(), 1);
  EXPECT_TRUE(local->requests("POST", "/v2/payment/credit-card").isEmpty());
  ASSERT_EQ(pendingFor(orderId).size(), 1) << "the charged card is on disk before anything else";
  ASSERT_EQ(followUpsFor(orderId).size(), 1) << "and its kitchen send with it";
  EXPECT_TRUE(followUpsFor(orderId).first().has(CardApprovalJournal::kStepKitchen));
  const std::string reference = pendingFor(orderId).first().value("POSReferenceNumber", std::string());
  ASSERT_FALSE(reference.empty());

  killAndStart();
  ASSERT_EQ(pendingFor(orderId).size(), 1) << "the journal outlives the program";
  EXPECT_EQ(keptText("orderStatus"), "open") << "the store has no payment of it yet";
  local->faults().clearRequests();
  openAtHome({1080, 1920});

  // The restarted kiosk records the approval by itself, once.
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/payment/credit-card", 1, 15000));
  ASSERT_TRUE(waitFor([&] { return pendingFor(orderId).isEmpty(); }, 15000));
  settle(300);
  const QList<store_server::HttpCall> records = local->requests("POST", "/v2/payment/credit-card");
  ASSERT_EQ(records.size(), 1);
  const Json recorded = Json::parse(records.first().body.toStdString());
  EXPECT_EQ(recorded["POSReferenceNumber"], reference);
  EXPECT_EQ(recorded["invoiceId"], orderId.toStdString());
  EXPECT_EQ(keptText("orderStatus"), "paid");
  ASSERT_EQ(kept()["paymentList"].size(), 1u) << "one payment at the store";
  EXPECT_EQ(path(), "/home");
  // The paid order reached the kitchen: its lines are sent, the ticket printed once, and the
  // kiosk let the order go again.
  ASSERT_TRUE(waitFor([&] { return followUpsFor(orderId).isEmpty(); }, 15000));
  EXPECT_EQ(lineStatuses(), QStringList({"sent", "sent"}));
  ASSERT_TRUE(kitchen.waitForClosed(1));
  EXPECT_EQ(ticketsNaming(QStringLiteral("Dan Dan Noodles")), 1);
  EXPECT_TRUE(waitFor([&] { return local->lockedOrderId(LocalStorage::deviceId()).isEmpty(); }, 10000))
      << "the replay gives the order's lock back";

  // A second start finds nothing left to record, and the terminal was asked once in all.
  killAndStart();
  local->faults().clearRequests();
  openAtHome({1080, 1920});
  settle(500);
  EXPECT_TRUE(local->requests("POST", "/v2/payment/credit-card").isEmpty());
  EXPECT_EQ(kept()["paymentList"].size(), 1u);
  EXPECT_EQ(pax.frames().size(), 1) << "the card is charged once";
  EXPECT_TRUE(local->requests("POST", "/v2/details/send/unsent").isEmpty());
  EXPECT_EQ(ticketsNaming(QStringLiteral("Dan Dan Noodles")), 1) << "the kitchen ticket printed once in all";
}

// The guest signed, and the store refused the record on both tries: the guest is sent to the
// cashier, the drawn signature is kept with the approval, and the restarted kiosk records the
// payment, sends the order to the kitchen and uploads that signature.
TEST_F(KioskCardRestartTest, ASignedSaleWhoseRecordWasRefusedIsRecordedSentAndItsSignatureUploadedAfterARestart) {
  serveStore(false, false, Json::array(), Json{{"displayCustomerName", false}},
             Json{{"tipsSetting", Json{{"paymentAdjustmentType", 2}}}});
  ASSERT_NO_FATAL_FAILURE(serveLocally());
  ASSERT_NO_FATAL_FAILURE(mapPrinters());
  ASSERT_NO_FATAL_FAILURE(openAtHome({1080, 1920}));
  ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1022, 1004}));
  local->faults().clearRequests();
  pax.replyOnce(kioskPaxApproval("2178", "0"));
  kiosk::KioskCreditCardRouteArgs args;
  args.selectedTip = 0.0;
  nav()->pushRoute(RouteSettings::of("KioskCreditCardRoute", QString(), args));
  ASSERT_TRUE(waitForPath("/signature", 15000));
  ASSERT_NO_FATAL_FAILURE(sign());
  const QString drawn = QString::fromLatin1(shown<SignaturePad>("KioskSignaturePagePad")->toCroppedPng().toBase64());
  ASSERT_FALSE(drawn.isEmpty());
  local->faults().refuseNext("POST", "/v2/payment/credit-card", 503, QStringLiteral("Try again later"), 2);
  tapShown("KioskSignaturePageConfirm");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskSignaturePageNotRecordedOk") != nullptr; }, 15000))
      << "the guest is sent to the cashier";
  EXPECT_EQ(local->requests("POST", "/v2/payment/credit-card").size(), 2);
  EXPECT_EQ(keptText("orderStatus"), "open");
  EXPECT_EQ(lineStatuses(), QStringList({"new", "new"}));
  ASSERT_EQ(followUpsFor(orderId).size(), 1);
  const CardApprovalJournal::FollowUp followUp = followUpsFor(orderId).first();
  EXPECT_TRUE(followUp.has(CardApprovalJournal::kStepKitchen));
  EXPECT_EQ(QString::fromStdString(followUp.steps.value("signature", std::string())), drawn)
      << "the drawn signature is kept with the approval";

  killAndStart();
  local->faults().clearRequests();
  openAtHome({1080, 1920});
  ASSERT_TRUE(waitFor([&] { return pendingFor(orderId).isEmpty() && followUpsFor(orderId).isEmpty(); }, 20000));
  EXPECT_EQ(keptText("orderStatus"), "paid");
  EXPECT_EQ(kept()["paymentList"].size(), 1u);
  EXPECT_EQ(lineStatuses(), QStringList({"sent", "sent"}));
  ASSERT_TRUE(kitchen.waitForClosed(1));
  EXPECT_EQ(ticketsNaming(QStringLiteral("Dan Dan Noodles")), 1);
  EXPECT_EQ(storeSignature(), drawn) << "the guest's signature is on the store server";
  EXPECT_EQ(pax.frames().size(), 1) << "the card is charged once";
}

}  // namespace
