// The signature after a card approval, by taps against the fake store server: the amount line,
// the debounced Done, the signature that reaches the store server, and a completion that fails
// without sending the guest to pay again.
#include "ui/front_ends/tablet/pages/signature_page/tablet_signature_page.h"

#include "ui/front_ends/tablet/tablet_closing_test_base.h"

#include <QLabel>

#include "ui/front_ends/tablet/widgets/cash_view/cash_view.h"
#include "ui/runtime/guarded_action.h"
#include "ui/shared_widgets/signature_pad.h"

namespace {

using tablet::Cash;
using tablet::TabletOrderSignaturePage;

const QString kCreditCard = QStringLiteral("/v2/payment/credit-card");

class TabletSignatureTest : public TabletClosingTest {
 protected:
  TabletOrderSignaturePage* openSignature(std::optional<double> tips, const std::function<void(Json&)>& store = {}) {
    openWith(store);
    // The order as the store server answers it: $21.50 due.
    auto due = std::make_shared<Order>(*OrderService::read()->state());
    due->balanceAmount = 21.5;
    OrderService::read()->setState(due);
    // The approval the card page took on the terminal.
    auto response = std::make_shared<PaymentResponse>();
    response->statusID = 5;
    response->saleAmount = 21.5;
    response->totalAmount = 21.5 + tips.value_or(0);
    response->tipAmount = tips.value_or(0);
    response->ecrRefNum = QStringLiteral("o1");
    response->transactionNumber = QStringLiteral("42");
    response->authCode = QStringLiteral("AUTH42");
    response->terminalType = QStringLiteral("pax");
    PaymentService::read()->setCardResponse(response);
    return openPage<TabletOrderSignaturePage>(tablet::TabletOrderRouter::signature(tips));
  }
  // The store server records the transaction and answers with the paid order.
  void storeServerRecords() {
    Json paid = *server->order(QStringLiteral("o1"));
    paid["orderStatus"] = "paid";
    server->reply("POST", kCreditCard, FakeReply::json(paid));
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
    server->reply("POST", "/v2/details/send/new", FakeReply::json(paid));
  }
  void sign(SignaturePad* pad) {
    const int y = pad->height() / 2;
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, y));
    for (int x = 50; x < pad->width() - 40; x += 40) QTest::mouseMove(pad, QPoint(x, y + (x / 40 % 2 ? 30 : -30)));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() - 40, y));
  }
  QList<FakeRequest> recordings() const { return server->requests("POST", kCreditCard); }
};

// The amount is what the card pays for this order: its balance, the tip and this store's card
// fee on it, also when no payment page came before (the run-wide fee of another order counts
// for nothing).
TEST_F(TabletSignatureTest, TheAmountLineAddsThisOrdersCardFeeAndTheTipWhenThereIsOne) {
  const struct {
    const char* name;
    std::optional<double> tips;
    std::optional<double> percent;  // the store's card fee, none without
    const char* shown;
  } rows[] = {{"no fee", std::nullopt, std::nullopt, "$21.50"},
              {"3 % fee", std::nullopt, 3.0, "$22.15"},
              {"3 % fee and a tip", 3.0, 3.0, "$25.15"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TabletOrderSignaturePage* signature = openSignature(row.tips, [&](Json& p) {
      p["tipsSetting"]["paymentAdjustmentType"] = 0;
      p["tipsSetting"]["ccSurchargeFlag"] = 0;
      p["tipsSetting"]["ccSurchargeValue"] = row.percent.value_or(0.0);
      p["tipsSetting"]["ccSurchargeDisplayOnly"] = false;
    });
    ASSERT_NE(signature, nullptr);
    // What an earlier order's payment page left behind.
    SurchargeDiscountNotifier::read()->setState({0.0, 4.0});
    settleFor(30);
    auto* amount = shown<QLabel>("SignaturePageAmount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->text(), QStringLiteral("Total: %1").arg(row.shown));
    EXPECT_EQ(signature->pad()->penWidth(), TabletOrderSignaturePage::kPenWidth);
    EXPECT_EQ(signature->pad()->width(), 2048 - 600);
    window.reset();
    SurchargeDiscountNotifier::read()->setState({});
    clockGuard.reset();
  }
}

TEST_F(TabletSignatureTest, DoneOnAnEmptyPadAsksForASignatureAndSendsNothing) {
  TabletOrderSignaturePage* signature = openSignature(std::nullopt);
  ASSERT_NE(signature, nullptr);
  storeServerRecords();
  press("SignaturePageDone");
  EXPECT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::loading) << "the mask comes at once";
  EXPECT_EQ(OverlayHost::current()->maskType(), LoadingWidget::MaskType::black);
  settleFor(TabletOrderSignaturePage::kDoneDebounceMs + 20);
  EXPECT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::toast);
  EXPECT_EQ(toast(), "Please sign your name");
  EXPECT_EQ(OverlayHost::current()->position(), LoadingWidget::Position::top);
  EXPECT_FALSE(signature->action()->isRunning());
  EXPECT_TRUE(recordings().isEmpty());
  EXPECT_EQ(topPath(), "TabletOrderSignatureRoute");
  // Clear empties a pad that was drawn on.
  sign(signature->pad());
  EXPECT_FALSE(signature->pad()->isEmpty());
  press("SignaturePageClear");
  EXPECT_TRUE(signature->pad()->isEmpty());
}

TEST_F(TabletSignatureTest, APageLeftWhileDoneWaitsTakesItsMaskAndSendsNothing) {
  TabletOrderSignaturePage* signature = openSignature(std::nullopt);
  ASSERT_NE(signature, nullptr);
  storeServerRecords();
  sign(signature->pad());
  press("SignaturePageDone");
  settleFor(100);
  ASSERT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::loading);
  // The tablet starts again (the inactivity reset) while Done waits.
  nav()->replaceAll({RouteSettings::named("/receipt")});
  settleFor(TabletOrderSignaturePage::kDoneDebounceMs + 50);
  EXPECT_EQ(OverlayHost::current()->shown(), OverlayHost::Shown::nothing) << "no mask left over the next page";
  EXPECT_TRUE(recordings().isEmpty());
}

TEST_F(TabletSignatureTest, TwoQuickPressesCompleteOnceWithATransparentPngOfThePadAndOpenTheReceiptChoice) {
  TabletOrderSignaturePage* signature = openSignature(2.0);
  ASSERT_NE(signature, nullptr);
  storeServerRecords();
  sign(signature->pad());
  shot("tablet_signature");
  // A smaller screen: laid out again at its scale, the strokes kept, the parts inside the window.
  window->resize(1024, 768);
  settleFor(50);
  shot("tablet_signature_small");
  EXPECT_FALSE(signature->pad()->isEmpty()) << "the signature survives the new layout";
  EXPECT_EQ(signature->pad()->width(), 1024 - 300) << "the screen's width less 600 design units";
  expectLaidOutInside(window.get(), {"SignaturePageAmount", "SignaturePageArea", "SignaturePageAgreement", "SignaturePageDone"});
  window->resize(2048, 1536);
  settleFor(50);
  press("SignaturePageDone");
  settleFor(300);
  press("SignaturePageDone");
  settleFor(TabletOrderSignaturePage::kDoneDebounceMs - 50);
  EXPECT_TRUE(recordings().isEmpty()) << "500 ms after the last press, not the first";
  settleFor(60);
  ASSERT_TRUE(until([&] { return topPath() == "TabletOrderReceiptRoute"; }));
  ASSERT_EQ(recordings().size(), 1);
  const QString base64 = QString::fromStdString(recordings()[0].json()["signature"].get<std::string>());
  const QImage image = QImage::fromData(QByteArray::fromBase64(base64.toLatin1()), "PNG");
  ASSERT_FALSE(image.isNull()) << "a PNG";
  EXPECT_EQ(image.size(), signature->pad()->size());
  EXPECT_TRUE(image.hasAlphaChannel());
  EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0) << "the background is transparent";
  int inked = 0;
  for (int x = 0; x < image.width(); ++x)
    if (qAlpha(image.pixel(x, image.height() / 2 - 30)) > 200 || qAlpha(image.pixel(x, image.height() / 2 + 30)) > 200) ++inked;
  EXPECT_GT(inked, 20) << "the strokes are in the picture";
  EXPECT_TRUE(server->waitForRequests("GET", "/api/order/unlock")) << "the order is let go";
  EXPECT_TRUE(printer->orders.isEmpty());
}

TEST_F(TabletSignatureTest, AFailedCompletionKeepsTheApprovalPrintsAndNeverSendsTheGuestToPayAgain) {
  TabletOrderSignaturePage* signature = openSignature(std::nullopt);
  ASSERT_NE(signature, nullptr);
  server->reply("POST", kCreditCard, FakeReply::text("down", 500));
  server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
  sign(signature->pad());
  press("SignaturePageDone");
  settleFor(TabletOrderSignaturePage::kDoneDebounceMs + 20);
  // The recording is tried twice, 100 ms apart on the program's clock.
  ASSERT_TRUE(until([&] {
    settleFor(20);
    return shown<Cash>("Cash") != nullptr;
  }));
  EXPECT_GE(recordings().size(), 2);
  EXPECT_EQ(printer->orders, QList<QString>{"o1"});
  EXPECT_TRUE(failedAlerts().isEmpty()) << failedAlerts().join("; ").toStdString();
  auto* line = shown<QLabel>("CashLine");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), i18n(Cash::kApprovedKeptKey));
  EXPECT_FALSE(line->text().contains("pay at the counter", Qt::CaseInsensitive));
  EXPECT_EQ(shown<QLabel>("CashOrderNumber")->text(), "Order #17");
  shot("tablet_signature_approved_kept");
  // The approval waits in the journal to be sent again.
  std::optional<QList<Json>> inFlight;
  spawn(PaymentService::read()->inFlightFor(QStringLiteral("o1")), nullptr,
        [&](QList<Json>&& entries) { inFlight = entries; });
  ASSERT_TRUE(until([&] { return inFlight.has_value(); }));
  EXPECT_FALSE(inFlight->isEmpty());
  // The card counts down and the tablet starts again.
  settleFor(16 * 1000, 100);
  ASSERT_TRUE(until([&] { return topPath() == "TabletOrderHomeRoute" && nav()->stack().size() == 1; }));
}

}  // namespace
