// The hand-held's whole road by taps from its root, against the local store server that keeps the
// orders and computes the totals: the passcode, the floor, a guest count at a free table, an item
// taken and sent to the kitchen (the packing ticket at a fake printer), the table's preview, the
// payment in cash with change, the receipt asked for, and the table free again.
#include "ui/front_ends/handheld/pages/taking_order_page/taking_order_page_test_support.h"

#include "providers/udp_event_provider/store_event_cipher.h"
#include "tools/store_server/store_server_test_support.h"
#include "ui/front_ends/handheld/dialogs/payment_complete_dialog/payment_complete_dialog.h"
#include "ui/front_ends/handheld/pages/dine_in_page/dine_in_page.h"
#include "ui/front_ends/handheld/pages/home_page/home_page.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page_bottom.h"
#include "ui/front_ends/handheld/widgets/enter_guest_number/enter_guest_number.h"
#include "ui/shared_widgets/kit_test_support.h"

namespace {

class HandheldRoadTest : public HandheldTakingOrderTest {
 protected:
  void SetUp() override {
    HandheldTakingOrderTest::SetUp();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
    storeDemoBranch();
    ASSERT_TRUE(LocalStorage::setCompanyId(local->server->companyId()));
    ASSERT_TRUE(LocalStorage::setEnableLocalServer(true));
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    ASSERT_TRUE(LocalStorage::setDeviceId(QStringLiteral("hh-1")));
    ASSERT_TRUE(StoreEventCipher::storeKey(local->server->eventKeyText()));
  }
  void TearDown() override {
    HandheldTakingOrderTest::TearDown();
    local.reset();
  }
  EnterGuestNumber* guestSheet() const {
    Route* top = nav()->top();
    return top && top->name() == QLatin1String("EnterGuestNumber") ? qobject_cast<EnterGuestNumber*>(top->widget())
                                                                     : nullptr;
  }
  handpos::PaymentPagePaymentCompleteDialog* completeDialog() const {
    return nav()->findChild<handpos::PaymentPagePaymentCompleteDialog*>();
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};

TEST_F(HandheldRoadTest, AServerSeatsATableSendsTheOrderAndTakesCash) {
  FakePrinter kitchen, packer, receipt;
  useKitchenPrinters(kitchen, packer);
  // As the store's start-up script sets a hand-held: its receipts through the store's relay on
  // the receipt printer; the store's printers on this test's fake printers.
  ASSERT_TRUE(LocalStorage::setPrinterType(QStringLiteral("ipPrinter")));
  ASSERT_TRUE(LocalStorage::setPrinterId(QStringLiteral("demo-receipt")));
  const auto mapped = [](const char* id, const FakePrinter& printer) {
    return Json{{"printerId", id}, {"printerIp", printer.address().toStdString()}, {"beeps", 0}};
  };
  ASSERT_EQ(local->call("PUT", "/v2/printer/mapping",
                        Json::array({mapped("demo-receipt", receipt), mapped("demo-kitchen", kitchen)})).status,
            200);
  openHandheld({720, 1280});
  ASSERT_TRUE(waitForPage("/passcode", 10000)) << topPath().toStdString();
  enterPasscode("1234");
  ASSERT_TRUE(waitForPage("/main", 10000)) << topPath().toStdString();
  tap(page<handpos::HomePage>(), "HomePageDineIn");
  ASSERT_TRUE(waitForPage("/dine-in"));
  auto* floor = page<handpos::DineInPage>();
  ASSERT_NE(floor, nullptr);
  auto tableNamed = [&](const QString& name) { return floor->findChild<handpos::DineInTable*>("DineInTable_" + name); };
  ASSERT_TRUE(waitFor([&] { return tableNamed("T1") != nullptr; }, 5000));
  screenshot(window.get(), "handheld_road_floor");

  // A free table: the guest count, then order taking on a new stay order.
  QTest::mouseClick(tableNamed("T1"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return guestSheet() != nullptr; }, 5000));
  for (const QChar d : QStringLiteral("2")) tap(guestSheet(), QStringLiteral("PinpadNumber-") + d);
  tap(guestSheet(), "EnterGuestNumberConfirm");
  ASSERT_TRUE(waitForPage("/takingOrder", 10000)) << topPath().toStdString();
  ASSERT_TRUE(waitFor([&] { return menu() && menu()->tileOf(1006); }, 5000));
  const QString id = onScreen()->id;
  tapItem(1006);
  ASSERT_TRUE(waitFor([] { return lineOf(1006) != nullptr; }, 5000));
  screenshot(window.get(), "handheld_road_order");

  // To the kitchen: the store prints the kitchen's ticket, the packing station the hand-held's
  // own, the store keeps it sent, the floor follows.
  tapIn(takingPage(), "TakingOrderPageSendButton");
  ASSERT_TRUE(kitchen.waitForClosed(1, 8000)) << local->log.join('\n').toStdString();
  ASSERT_TRUE(packer.waitForClosed(1));
  ASSERT_TRUE(waitForPage("/dine-in", 8000)) << topPath().toStdString();
  for (const OrderDetail::Ptr& line : Order::fromJson(*local->server->orders().order(id))->detailList())
    EXPECT_EQ(line->sendStatus.value_or(""), "sent");

  // The table's order in its preview, then the payment: 20.00 for the bill, the change shown.
  floor = page<handpos::DineInPage>();
  ASSERT_TRUE(waitFor([&] { return tableNamed("T1") != nullptr; }, 5000));
  QTest::mouseClick(tableNamed("T1"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return nav()->findChild<QWidget*>("OrderPreviewBottom_pay") != nullptr; }, 8000));
  pump();
  tapIn(nav(), "OrderPreviewBottom_pay");
  ASSERT_TRUE(waitForPage("/payment", 8000)) << topPath().toStdString();
  auto* payment = page<handpos::PaymentPage>();
  ASSERT_NE(payment, nullptr);
  const qint64 totalCents = qRound64(Order::fromJson(*local->server->orders().order(id))->totalAmount * 100);
  ASSERT_GT(totalCents, 0);
  ASSERT_LT(totalCents, 2000);
  for (const char* k : {"2", "0", "00"}) tapIn(payment->bottom(), QStringLiteral("PaymentPageBottomNumberPadKey_") + k);
  tapIn(payment->bottom(), "PaymentPageBottomCashButton");
  ASSERT_TRUE(waitFor([&] { return completeDialog() != nullptr; }, 8000));
  screenshot(window.get(), "handheld_road_paid");
  const Order::Ptr paid = Order::fromJson(*local->server->orders().order(id));
  EXPECT_EQ(paid->orderStatus, "paid");
  EXPECT_EQ(qRound64(paid->paidAmount * 100), totalCents) << "20.00 handed over pays the bill; the rest is change";
  tapIn(completeDialog(), "PaymentCompleteDialog_print");
  ASSERT_TRUE(receipt.waitForClosed(1, 8000)) << "the store's print relay prints the receipt";
  ASSERT_TRUE(waitFor([&] { return local->server->orders().order(id)->value("printCount", Json(0)) == Json(1); }, 5000))
      << "and the store counts it once it came out";
  EXPECT_EQ(kitchen.ticketCount(), 1) << "the kitchen's ticket once";
  // The printed receipt ends the payment too: the dialog closes by itself once the order is let
  // go (a tap on its Done would race that close), and the floor comes back.
  ASSERT_TRUE(waitFor([&] { return completeDialog() == nullptr; }, 15000));
  ASSERT_TRUE(waitForPage("/dine-in", 15000)) << topPath().toStdString();
  EXPECT_TRUE(local->server->orders().lockedOrder("hh-1").isEmpty()) << "the order is let go";
}

}  // namespace
