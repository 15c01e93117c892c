// The store road from the login to a paid order, and the customer's side of it.
#include "ui/front_ends/landscape/landscape_demo_test_support.h"

namespace {


// Against the local store server, 20.00 typed on the cash view's keypad: a real account at the
// cloud, the branch, the store server found by the search, the order made, priced, sent and paid
// there; the sales receipt at the front printer and, by "Home", the home page with the order
// released.
TEST_F(LandscapeLocalRoadTest, TheStoreRoadFromTheLoginToAPaidOrder) {
  FakePrinter kitchen, front;
  usePrinters(kitchen, front, "Home");
  signInAtTheStore(local->host());
  takeToGoOrder();
  ASSERT_EQ(local->requests("POST", "/v3/details").size(), 2);
  sendToKitchen(kitchen);
  EXPECT_EQ(local->requests("POST", "/v2/details/send/new").size(), 1);
  const QString orderId = TakingOrder::read()->state()->id;
  const QString terminal = QString::fromUtf8(local->last("POST", "/v3/details")->header("pos_id"));
  ASSERT_FALSE(terminal.isEmpty());
  ASSERT_EQ(local->lockedOrderId(terminal), orderId);
  for (const OrderDetail::Ptr& line : stored(orderId)->detailList())
    EXPECT_EQ(line->sendStatus.value_or(""), "sent") << "the store keeps the send";
  // Spring Rolls 6.95 + Scallion Pancake 7.25 and 8.875 % tax: 15.46, as the store priced it.
  EXPECT_EQ(qRound64(TakingOrder::read()->state()->totalAmount * 100), 1546);

  openPayment();
  screenshot(window.get(), "landscape_road_store_payment");
  payCash("2000");
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/payment/cash"));
  EXPECT_DOUBLE_EQ(local->last("POST", "/v2/payment/cash")->queryValue("paid_amount").value_or("").toDouble(), 20.0);
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PaymentCompleteDialog*>(top()) != nullptr; }, 10000));
  screenshot(window.get(), "landscape_road_store_paid");
  ASSERT_TRUE(printQueued(front));
  const QStringList receipt = decodeEscPos(front.received()).lines();
  const QString text = receipt.join('\n');
  EXPECT_TRUE(text.contains("Subtotal")) << text.toStdString();
  EXPECT_TRUE(text.contains("Spring Rolls"));
  EXPECT_TRUE(text.contains("Scallion Pancake"));
  EXPECT_TRUE(text.contains("15.46"));
  EXPECT_TRUE(text.contains("4.54")) << "the change";
  EXPECT_GE(decodeEscPos(front.received()).count(EscPosEvent::Kind::drawer), 1) << "the drawer opens for cash";

  press("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return path() == "/" && nav()->stack().size() == 1; }, 8000)) << path().toStdString();
  EXPECT_EQ(nav()->topPage()->name(), "MainRoute");
  EXPECT_TRUE(waitFor([&] { return local->lockedOrderId(terminal).isEmpty(); })) << "home releases the paid order";
  ASSERT_NE(stored(orderId), nullptr);
  EXPECT_EQ(stored(orderId)->orderStatus, "paid");
  EXPECT_DOUBLE_EQ(stored(orderId)->changeAmount, 4.54);
}

QStringList _roadLabelTexts(QWidget* root) {
  QStringList texts;
  for (QLabel* label : root->findChildren<QLabel*>())
    if (label->isVisible()) texts.append(label->text());
  return texts;
}

void _roadClick(QWidget* root, const QString& name) {
  auto* target = root->findChild<QWidget*>(name);
  ASSERT_NE(target, nullptr) << name.toStdString();
  QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
  QCoreApplication::processEvents();
}

TEST(LandscapeRoadCustomerWindow, DISABLED_TheCustomersSide) {
  const QStringList arguments = qEnvironmentVariable(kRoadCustomerWindowEnv).split(u'\n');
  ASSERT_EQ(arguments.size(), 2) << "started by the road test only";
  SpUtil::getInstance();
  AppStartup::installSeams();
  Translations::instance().load();
  Translations::instance().setLocale("en_US");
  std::unique_ptr<QWidget> window(QCoro::waitFor(AppStartup::startSecondWindow(arguments)));
  auto* root = qobject_cast<CustomerFacingDisplayRoot*>(window.get());
  ASSERT_NE(root, nullptr);
  CustomerFacingDisplayPage* page = root->page();
  ASSERT_NE(page, nullptr);

  // The order as it is taken: the order view with both lines and the total.
  ASSERT_TRUE(waitFor([&] {
    const QStringList texts = _roadLabelTexts(root);
    return page->currentView() && page->currentView()->objectName() == "CustomerFacingDisplayOrderPage" &&
           texts.join('\n').contains("Spring Rolls") && texts.join('\n').contains("Scallion Pancake") &&
           texts.contains("$15.46");
  }, 60000)) << _roadLabelTexts(root).join(" | ").toStdString();
  screenshot(root, "landscape_road_customer_order");
  CustomerFacingDisplayRelay::sendMessageToPOS(kRoadOrderShown);

  // The card payment handed over: the tip step, 15 % of the subtotal 14.20 (the store tips before tax).
  CustomerFacingDisplaySecondaryPage* steps = nullptr;
  ASSERT_TRUE(waitFor([&] {
    steps = qobject_cast<CustomerFacingDisplaySecondaryPage*>(page->currentView());
    return steps != nullptr;
  }, 60000));
  ASSERT_EQ(steps->payment()->step(), CustomerDisplayPayment::Step::tips);
  EXPECT_EQ(steps->title(), "Select Tip");
  _roadClick(root, "CFDTipSuggestion-0");
  EXPECT_NEAR(steps->payment()->tip(), 0.15 * 14.20, 1e-9);
  screenshot(root, "landscape_road_customer_tips");
  _roadClick(root, "CFDTipPay");

  // The sale at the terminal, then the signature.
  ASSERT_TRUE(waitFor([&] { return steps->payment()->step() == CustomerDisplayPayment::Step::signature; }, 30000));
  auto* pad = root->findChild<SignaturePad*>("CFDSignaturePad");
  ASSERT_NE(pad, nullptr);
  QTest::qWait(CustomerFacingDisplaySignatureContent::kGrowMs + 100);
  const int y = pad->height() / 2;
  QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, y));
  for (int x = 60; x < pad->width() - 40; x += 20) QTest::mouseMove(pad, QPoint(x, y + (x / 20 % 2 ? 20 : -20)));
  QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() - 40, y));
  screenshot(root, "landscape_road_customer_signature");
  _roadClick(root, "CFDSignatureDone");

  // Recorded at the store server: the thank-you step ("payment_complete" went to the main window).
  ASSERT_TRUE(waitFor([&] { return steps->payment()->step() == CustomerDisplayPayment::Step::thankyou; }, 30000));
  EXPECT_TRUE(steps->payment()->isRecorded());
  screenshot(root, "landscape_road_customer_thank_you");
  QTest::qWait(300);  // the last message leaves the socket
}

}  // namespace
