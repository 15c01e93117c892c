// The kitchen send's rows on the kiosk, by taps from its own start, against the local store
// server: a store that takes cash at the counter and sends a guest's order straight to the
// kitchen, the guest's Start, two plain items, the cart's check-out. The store answers each
// row's way (its fault hooks) and prints the kitchen's tickets on its own printer (a fake printer
// on its mapping). The guest goes on to pay only when the store took the whole order; otherwise
// the guest is told in the kiosk's words, stays on the cart, and the next check-out sends what
// is left without printing any line twice.
#include <QApplication>
#include <QDir>

#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "support/kitchen_send_cases.h"
#include "support/kitchen_send_store.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/front_ends/kiosk/pages/view_order_page/kiosk_view_order_page.h"
#include "ui/front_ends/kiosk/widgets/kiosk_checkout.h"
#include "ui/runtime/status_alert.h"

namespace {

using kitchen_send::Case;

class KioskKitchenSendTest : public KioskStoreTest {
 protected:
  void SetUp() override {
    KioskStoreTest::SetUp();
    // This kiosk takes no cards: the guest pays cash at the counter.
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, false));
    serveStore(false, false, Json::array(), Json{{"acceptCashPmt", true}, {"directSendKitchen", true}});
  }
  // A local store server of its own for a row, its kitchen printer at `kitchen` printing text.
  void serveRow(const FakePrinter& kitchen) {
    window.reset();
    settle(100);
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    ASSERT_EQ(local->call("PUT", "/v2/printer/mapping",
                          Json::array({Json{{"printerId", "demo-kitchen"}, {"printerIp", kitchen.address().toStdString()},
                                            {"beeps", 0}}}))
                  .status,
              200);
    ASSERT_EQ(local->call("PUT", "/v2/printer/print-method", Json{{"print-method", "text"}}).status, 200);
  }
  // The failure alert on screen, empty when none shows.
  QString alertText() const {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* alert = qobject_cast<StatusAlertView*>(w); alert && alert->isVisible()) return alert->message();
    return {};
  }
  void closeAlert() {
    for (QWidget* w : QApplication::allWidgets())
      if (auto* alert = qobject_cast<StatusAlertView*>(w); alert && alert->isVisible())
        QTest::mouseClick(alert->okButton(), Qt::LeftButton);
  }
  int sends() const { return int(local->requests("POST", kSendUnsent).size()); }
  // The store's lines of the kiosk's order, each sent or not.
  QStringList storeStatuses(const QString& id) const {
    QStringList out;
    for (const OrderDetail::Ptr& line : Order::fromJson(*local->order(id))->detailList()) out << line->sendStatus.value_or("");
    return out;
  }
  static QList<int> namesPrinted(const QString& text) {
    return {int(text.count(QStringLiteral("Edamame"))), int(text.count(QStringLiteral("Beef with Broccoli")))};
  }
  static QString printed(const FakePrinter& printer) { return decodeEscPos(printer.received()).lines().join('\n'); }

  static inline const QString kSendUnsent = QStringLiteral("/v2/details/send/unsent");
};

TEST_F(KioskKitchenSendTest, TheCheckOutGoesOnOnlyWhenTheStoreTookTheWholeOrderAndPrintsNothingTwice) {
  for (const Case& row : kitchen_send::kCases) {
    // The kiosk's orders carry the store's number from the moment the store opens them.
    if (!row.numbered) continue;
    SCOPED_TRACE(row.name);
    FakePrinter kitchen;
    ASSERT_NO_FATAL_FAILURE(serveRow(kitchen));
    ASSERT_NO_FATAL_FAILURE(openAtHome());
    tapShown("KioskHomePageStart");
    ASSERT_TRUE(waitForPath("/menu")) << path().toStdString();
    ASSERT_NO_FATAL_FAILURE(addFromMenu(1006));
    ASSERT_NO_FATAL_FAILURE(addFromMenu(1044));
    const Order::Ptr order = OrderService::read()->state();
    ASSERT_NE(order, nullptr);
    const QString id = order->id;
    EXPECT_FALSE(order->orderNumber.isEmpty());
    tapShown("FooterViewViewOrder");
    ASSERT_TRUE(waitForPath("/view-order"));
    local->faults().clearRequests();
    kitchen_send::arrange(*local, row, id, kSendUnsent);

    // The first check-out: the store first.
    tapShown("KioskViewOrderPageCheckOut");
    ASSERT_TRUE(waitFor([&] { return sends() == 1; }, 10000));
    const auto call = local->last("POST", kSendUnsent);
    ASSERT_TRUE(call.has_value());
    EXPECT_EQ(call->queryValue("has_local").value_or(QString()), "false") << "the store prints the kitchen's tickets";
    if (kitchen_send::takesEveryLine(row)) {
      ASSERT_TRUE(waitForPath("/cash-complete")) << path().toStdString() << " " << alertText().toStdString();
      EXPECT_TRUE(alertText().isEmpty()) << alertText().toStdString();
    } else {
      ASSERT_TRUE(waitFor([&] { return !alertText().isEmpty(); }, 10000)) << "the guest is told";
      EXPECT_EQ(alertText(), i18n(kiosk::kSendFailedKey));
      EXPECT_EQ(path(), "/view-order") << "the guest stays on the cart";
      if (row.store == kitchen_send::Store::refuses409) {
        settle(300);
        EXPECT_EQ(kitchen.connectionCount(), 0) << "a refused send prints nothing";
        EXPECT_EQ(storeStatuses(id), (QStringList{"new", "new"}));
        screenshot(window.get(), "kiosk_kitchen_send_refused");
      }
      // The guest closes the alert and checks out again: what is left goes.
      closeAlert();
      ASSERT_TRUE(waitFor([&] { return alertText().isEmpty(); }));
      tapShown("KioskViewOrderPageCheckOut");
      ASSERT_TRUE(waitFor([&] { return sends() == 2; }, 10000));
      ASSERT_TRUE(waitForPath("/cash-complete")) << path().toStdString() << " " << alertText().toStdString();
    }
    EXPECT_EQ(storeStatuses(id), (QStringList{"sent", "sent"}));

    // The store printed each line once, whatever the answers were.
    ASSERT_TRUE(waitFor([&] { return namesPrinted(printed(kitchen)) == QList<int>{1, 1}; }, 10000)) << printed(kitchen).toStdString();
    settle(500);
    EXPECT_EQ(namesPrinted(printed(kitchen)), (QList<int>{1, 1})) << printed(kitchen).toStdString();
  }
}

}  // namespace
