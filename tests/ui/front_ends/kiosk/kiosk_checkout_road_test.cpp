// A kiosk order from the start page to its receipt, by taps, against the local store server, the
// fake PAX terminal and a file-backed system printer: the start, the menu (one item), the cart's
// check-out, a suggested tip, the card charged once, the signature and the guest's name, the paid
// order sent to the kitchen (or refused by it, and said), the receipt printed, and the
// order-complete page.
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "platform/system_printer.h"
#include "providers/order_provider/order_session.h"
#include "ui/runtime/translations.h"
#include "services/store/data/data_service.h"
#include "support/run_task.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/kiosk_card_fixture.h"
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_page.h"
#include "ui/front_ends/kiosk/pages/receipt_page/kiosk_receipt_page.h"
#include "ui/front_ends/kiosk/pages/view_order_page/kiosk_view_order_page.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/status_alert.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "support/card_sale_road_terminal.h"
#include "tools/store_server/store_server_test_support.h"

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
  }
  void TearDown() override {
    KioskCardTest::TearDown();
    SystemPrinter::install(nullptr);
    local.reset();
  }

  QTemporaryDir folder;
  std::shared_ptr<FilePrinter> files;
  // Whether a label on screen says `text`.
  static bool saying(const QString& text) {
    for (QWidget* w : QApplication::allWidgets()) {
      if (auto* alert = qobject_cast<StatusAlertView*>(w); alert && alert->isVisible() && alert->message().contains(text))
        return true;
      if (auto* label = qobject_cast<QLabel*>(w); label && label->isVisible() && label->text().contains(text)) return true;
    }
    return false;
  }
  void road(bool kitchenRefuses);
};

// The paid order goes to the kitchen by the one send, and the lock goes back; a send the store
// refuses after the card paid is said to the guest, the lines stay unsent, and the receipt
// still follows, since the guest has paid.
TEST_F(KioskCheckoutRoadTest, FromTheStartThroughMenuCartCardTipAndSignatureToThePrintedReceipt) { road(false); }
TEST_F(KioskCheckoutRoadTest, APaidOrderTheKitchenRefusesIsSaidAndKeepsItsLinesUnsent) { road(true); }

void KioskCheckoutRoadTest::road(bool kitchenRefuses) {
  Json tips{{"tipsThreshold", 0}, {"tip1Perc", 15}, {"tip2Perc", 18}, {"tip3Perc", 20}, {"tip4Perc", 0}, {"paymentAdjustmentType", 2}};
  serveStore(false, false, Json::array(),
             Json{{"acceptCashPmt", false}, {"directSendKitchen", false}, {"receiptOptions", Json::array({Json{{"receiptOption", 0}}, Json{{"receiptOption", 3}}})}},
             Json{{"tipsSetting", tips}});
  ASSERT_NO_FATAL_FAILURE(serveLocally());
  ASSERT_NO_FATAL_FAILURE(openAtHome({1080, 1920}));
  ASSERT_NE(DataService::storeData(), nullptr);
  // Whoever the kiosk signs in itself (the store's "Self order" staff member, or nobody), as the
  // program does: the card payment is recorded either way.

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
  ASSERT_TRUE(local->waitForRequests("POST", "/v3/details"));
  ASSERT_TRUE(waitFor([&] { return kiosk::KioskViewOrderPage::cartLines().size() == 1; }));
  const QString orderId = OrderService::read()->state()->id;

  // The cart's check-out leads to the tip page; the first suggestion (15 % of Edamame's 5.50,
  // 0.83) is chosen; with the store's tax the card pays 5.99 and the tip: 6.82.
  tapShown("FooterViewViewOrder");
  ASSERT_TRUE(waitForPath("/view-order"));
  tapShown("KioskViewOrderPageCheckOut");
  ASSERT_TRUE(waitForPath("/tips"));
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskTipInputPageTip-0") != nullptr; }));
  settle(100);
  tapShown("KioskTipInputPageTip-0");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskTipInputPageConfirm") != nullptr; }));
  pax.replyOnce(kioskPaxApproval("682", "83"));
  tapShown("KioskTipInputPageConfirm");
  ASSERT_TRUE(waitForPath("/cc-payment"));
  EXPECT_DOUBLE_EQ(nav()->topPage()->args<kiosk::KioskCreditCardRouteArgs>()->selectedTip.value_or(-1), 0.83);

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
  if (kitchenRefuses)
    local->faults().refuseNext("POST", "/v2/details/send/unsent",
                               store_server::HttpAnswer::json(R"({"message":"The kitchen is closed"})", 409));
  tapShown("KioskSignatureInputNameDialogConfirm");
  if (kitchenRefuses) {
    // Said before the receipt, and read until the guest closes it.
    ASSERT_TRUE(waitFor([&] { return saying(i18n(OrderSession::paidKitchenRefused)); }, 15000))
        << "a paid order the kitchen did not get is said";
    tapShown("KioskCreditCardPageWarningDialogOk");
  }
  ASSERT_TRUE(waitForPath("/receipt", 15000));
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/creditcard/signature"));
  // The kitchen send follows the record, the store first.
  ASSERT_EQ(local->requests("POST", "/v2/details/send/unsent").size(), 1);
  const Json lines = local->order(orderId)->at("seatList")[0]["detailsList"];
  for (const Json& line : lines) EXPECT_EQ(line["sendStatus"], kitchenRefuses ? "new" : "sent");
  if (!kitchenRefuses) {
    EXPECT_FALSE(saying(i18n(OrderSession::paidKitchenRefused)));
  }
  EXPECT_TRUE(local->waitForRequests("GET", "/api/order/unlock")) << "the paid order is released";
  if (kitchenRefuses) return;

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
  EXPECT_EQ(local->requests("POST", "/v2/payment/credit-card").size(), 1);
  EXPECT_EQ(local->order(orderId)->at("orderStatus"), "paid");
  EXPECT_EQ(local->order(orderId)->at("customerName"), "kim");
  EXPECT_TRUE(PaymentService::read()->journal().pending().isEmpty());
  QFile pdf(files->writtenFiles().first());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
}

// Three declines send the guest to the counter: the order is held for the cashier, and the kiosk
// lets it go, so the cashier's terminal can open it (the kiosk used to keep it locked until its
// next order).
TEST_F(KioskCheckoutRoadTest, TheCashFallBackHoldsTheOrderAndLetsItGoForTheCashier) {
  Json tips{{"tipsThreshold", 0}, {"tip1Perc", 15}, {"tip2Perc", 18}, {"tip3Perc", 20}, {"tip4Perc", 0}, {"paymentAdjustmentType", 2}};
  serveStore(false, false, Json::array(), Json{{"acceptCashPmt", false}, {"directSendKitchen", false}},
             Json{{"tipsSetting", tips}});
  ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::requestSignature, false));
  ASSERT_NO_FATAL_FAILURE(serveLocally());
  ASSERT_NO_FATAL_FAILURE(openAtHome({1080, 1920}));
  pax.server().handle([](const FakeRequest& request) {
    return FakePaxTerminal::answer(
        card_sale_road::paxReply(QByteArray::fromBase64(request.rawQuery), "000100", "DECLINE", "05"));
  });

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
  ASSERT_TRUE(local->waitForRequests("POST", "/v3/details"));
  ASSERT_TRUE(waitFor([&] { return kiosk::KioskViewOrderPage::cartLines().size() == 1; }));
  const QString orderId = OrderService::read()->state()->id;
  tapShown("FooterViewViewOrder");
  ASSERT_TRUE(waitForPath("/view-order"));
  tapShown("KioskViewOrderPageCheckOut");
  ASSERT_TRUE(waitForPath("/tips"));
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskTipInputPageTip-0") != nullptr; }));
  settle(100);
  tapShown("KioskTipInputPageTip-0");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskTipInputPageConfirm") != nullptr; }));
  tapShown("KioskTipInputPageConfirm");
  ASSERT_TRUE(waitForPath("/cc-payment"));
  ASSERT_EQ(local->lockedOrderId(QStringLiteral("pos-1")), orderId) << "the kiosk holds its order while it charges";

  // 1st decline, try again, 2nd, try again, 3rd: the counter.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageWarningDialogOk") != nullptr; }, 15000));
    tapShown("KioskCreditCardPageWarningDialogOk");
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageTryAgain") != nullptr; }));
    tapShown("KioskCreditCardPageTryAgain");
  }
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageCashFallbackOk") != nullptr; }, 20000));
  EXPECT_EQ(pax.frames().size(), 3);
  EXPECT_EQ(local->requests("GET", "/api/order/hold").size(), 1);
  ASSERT_TRUE(waitFor([&] { return local->lockedOrderId(QStringLiteral("pos-1")).isEmpty(); }))
      << "the cashier can open the order";
  tapShown("KioskCreditCardPageCashFallbackOk");
  ASSERT_TRUE(waitForPath("/home"));
  settle(200);
  EXPECT_EQ(local->requests("GET", "/api/order/unlock").size(), 1) << "let go once";
  EXPECT_TRUE(local->lockedOrderId(QStringLiteral("pos-1")).isEmpty());
  EXPECT_EQ(local->order(orderId)->at("orderStatus"), "open") << "unpaid, for the cashier";
  EXPECT_TRUE(local->requests("POST", "/v2/payment/credit-card").isEmpty());
}

}  // namespace
