// A kiosk order from the start page to its receipt, by taps, against the fake store server, the
// fake PAX terminal and a file-backed system printer: the start, the menu (one item), the cart's
// check-out, a suggested tip, the card charged once, the signature and the guest's name, the receipt printed, and the
// order-complete page.
#include <QFile>
#include <QTemporaryDir>

#include "platform/system_printer.h"
#include "services/store/data/data_service.h"
#include "support/run_task.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/kiosk_card_fixture.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"
#include "ui/front_ends/kiosk/pages/receipt_page/kiosk_receipt_page.h"
#include "ui/front_ends/kiosk/pages/view_order_page/kiosk_view_order_page.h"
#include "ui/runtime/guarded_action.h"

namespace {


class KioskCheckoutRoadTest : public KioskCardTest {
 protected:
  void SetUp() override {
    KioskCardTest::SetUp();
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::requestSignature, true));
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, true));
    ASSERT_TRUE(LocalStorage::setPrinterName(QStringLiteral("Kiosk Printer")));
    files = std::make_shared<FilePrinter>(folder.path(), QStringList{QStringLiteral("Kiosk Printer")});
    SystemPrinter::install(files);
    server->reply("POST", "/v2/creditcard/signature", FakeReply::json(Json(true)));
    server->reply("POST", "/v2/order/print", FakeReply::empty(200));
    server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));
  }
  void TearDown() override {
    KioskCardTest::TearDown();
    SystemPrinter::install(nullptr);
  }

  QTemporaryDir folder;
  std::shared_ptr<FilePrinter> files;
};

TEST_F(KioskCheckoutRoadTest, FromTheStartThroughMenuCartCardTipAndSignatureToThePrintedReceipt) {
  Json tips{{"tipsThreshold", 0}, {"tip1Perc", 15}, {"tip2Perc", 18}, {"tip3Perc", 20}, {"tip4Perc", 0}, {"paymentAdjustmentType", 2}};
  serveStore(false, false, Json::array(),
             Json{{"acceptCashPmt", false}, {"directSendKitchen", false}, {"receiptOptions", Json::array({Json{{"receiptOption", 0}}, Json{{"receiptOption", 3}}})}},
             Json{{"tipsSetting", tips}});
  serveOrderLines();
  recordPayments();
  server->onLockedOrder("POST", "/api/order/customer", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    o["customerName"] = r.query("name").value_or(QString()).toStdString();
    return std::nullopt;
  });
  ASSERT_NO_FATAL_FAILURE(openAtHome({1080, 1920}));
  ASSERT_NE(DataService::storeData(), nullptr);
  ASSERT_FALSE(DataService::storeData()->staffs.isEmpty());
  run(StaffService::read()->setStaff(DataService::storeData()->staffs.first()));

  // The start, then one item from the menu.
  tap(window.get(), "KioskHomePageStart");
  ASSERT_TRUE(waitForPath("/menu"));
  auto* menu = page<kiosk::KioskMenuPage>();
  ASSERT_TRUE(waitFor([&] { return menu && menu->isLoaded() && shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid"); }));
  auto* grid = shown<kiosk::KioskMenuPageItemGrid>("KioskMenuPageItemGrid");
  int row = -1;
  for (int i = 0; i < grid->items().size(); ++i)
    if (grid->items().at(i)->menuItemId == 1006) row = i;
  ASSERT_GE(row, 0);
  grid->scrollTo(row);
  QTest::mouseClick(grid->cards(), Qt::LeftButton, {}, grid->cardRect(row).center());
  ASSERT_TRUE(server->waitForRequests("POST", "/v3/details"));
  ASSERT_TRUE(waitFor([&] { return kiosk::KioskViewOrderPage::cartLines().size() == 1; }));
  const QString orderId = OrderService::read()->state()->id;

  // The cart's check-out leads to the tip page; the first suggestion (15 % of 5.00) is chosen.
  tapShown("FooterViewViewOrder");
  ASSERT_TRUE(waitForPath("/view-order"));
  tapShown("KioskViewOrderPageCheckOut");
  ASSERT_TRUE(waitForPath("/tips"));
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskTipInputPageTip-0") != nullptr; }));
  settle(100);
  tapShown("KioskTipInputPageTip-0");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskTipInputPageConfirm") != nullptr; }));
  pax.replyOnce(kioskPaxApproval("575"));
  tapShown("KioskTipInputPageConfirm");
  ASSERT_TRUE(waitForPath("/cc-payment"));
  EXPECT_DOUBLE_EQ(nav()->topPage()->args<kiosk::KioskCreditCardRouteArgs>()->selectedTip.value_or(-1), 0.75);

  // The card is charged as the page opens; the signature follows.
  ASSERT_TRUE(waitForPath("/signature", 15000));
  QWidget* pad = nullptr;
  ASSERT_TRUE(waitFor([&] { return (pad = shown<QWidget>("KioskSignaturePagePad")) != nullptr; }));
  QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, 30));
  for (int i = 1; i <= 10; ++i) QTest::mouseMove(pad, QPoint(40 + 20 * i, 30 + 6 * i));
  QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(240, 90));
  tapShown("KioskSignaturePageConfirm");
  // The demo store shows guests' names and the order has none: the name comes first.
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskSignatureInputNameDialogConfirm") != nullptr; }, 15000));
  for (const char* key : {"k", "i", "m"}) tapShown(QStringLiteral("VirtualKeyboardKey-") + QString::fromLatin1(key));
  tapShown("KioskSignatureInputNameDialogConfirm");
  ASSERT_TRUE(waitForPath("/receipt", 15000));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/creditcard/signature"));

  // The receipt: printed, then the order-complete page.
  // The page reloads the order as it opens (and is built again with it).
  auto* receipt = page<kiosk::KioskReceiptPage>();
  ASSERT_NE(receipt, nullptr);
  ASSERT_TRUE(waitFor([&] { return receipt->fetchedOrder() != nullptr; }));
  settle(50);
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskReceiptPagePrint") != nullptr; }));
  screenshot(window.get(), "kiosk_road_receipt");
  tapShown("KioskReceiptPagePrint");
  ASSERT_TRUE(waitForPath("/order-complete"));
  ASSERT_TRUE(waitFor([&] { return !files->writtenFiles().isEmpty(); }, 8000));
  EXPECT_EQ(pax.frames().size(), 1) << "the card is charged once";
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);
  EXPECT_EQ(server->order(orderId)->at("orderStatus"), "paid");
  EXPECT_EQ(server->order(orderId)->at("customerName"), "kim");
  EXPECT_TRUE(PaymentService::read()->journal().pending().isEmpty());
  QFile pdf(files->writtenFiles().first());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

}  // namespace
