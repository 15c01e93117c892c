// The store road with the customer window taking the card.
#include "ui/front_ends/landscape/landscape_demo_test_support.h"

namespace {

constexpr const char* kRoadCustomerWindowCase = "LandscapeRoadCustomerWindow.DISABLED_TheCustomersSide";

// The store road with the customer window on a second screen, a real second process that the
// home page opens over the window link: every line the cashier taps reaches that window, which
// answers with its greeting and shows the order; the card payment goes to it, where the customer
// picks a tip, pays at a PAX terminal on 127.0.0.1 and signs; the window records the sale at the
// store server and answers "payment_complete", and the main window's order is paid.
TEST_F(LandscapeLocalRoadTest, TheStoreRoadWithTheCustomerWindowTakingTheCard) {
  FakePrinter kitchen, front;
  usePrinters(kitchen, front, "Home");
  FakePaxTerminal pax;
  PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
  setting.paymentSetting.terminalType = QStringLiteral("pax");
  setting.paymentSetting.ipAddress = pax.host();
  setting.paymentSetting.requestTip = true;
  setting.paymentSetting.requestSignature = true;
  setting.deviceSetting.secondDisplaySignature = true;
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  // 15.46 and the customer's 15 % tip of the 14.20 before tax, 2.13: 17.59 approved.
  const auto sub = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  pax.replyOnce(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", sub({"000000", "APPROVAL", "AUTH42", "HREF"}),
                                        "01", sub({"1759", "", "213"}),
                                        sub({"1111", "1", "1230", "", "", "", "01", "JANE SAMPLE"}),
                                        sub({"7", "ABC123", "20240102"}), "", "", "", "EDCTYPE=CREDIT"}));

  // The second screen, and the customer window started as this test program's customer case.
  WindowLink link;
  ASSERT_TRUE(link.listen(QString("pos-road-link-%1").arg(QCoreApplication::applicationPid())));
  std::unique_ptr<QProcess> customer;
  link.setLauncher([&](const QString&, const QStringList& arguments, const QProcessEnvironment& environment) {
    customer = std::make_unique<QProcess>();
    QProcessEnvironment env = environment;
    env.insert(kRoadCustomerWindowEnv, arguments.join(u'\n'));
    customer->setProcessEnvironment(env);
    customer->setProcessChannelMode(QProcess::MergedChannels);
    customer->start(QCoreApplication::applicationFilePath(),
                    {QString("--gtest_filter=") + kRoadCustomerWindowCase, "--gtest_also_run_disabled_tests"});
    return customer->waitForStarted(5000);
  });
  QList<std::pair<QString, QString>> answers;
  QObject::connect(&link, &WindowLink::answerReceived, &link, [&](int, const QString& method, const Json& answer) {
    answers.append({method, answer.is_string() ? QString::fromStdString(answer.get<std::string>()) : QString()});
  });
  CustomerFacingDisplayRelay::setLink(&link);
  QStringList fromCustomer;
  const int listener = CustomerFacingDisplayRelay::addWindowListener([&](const QString& name) { fromCustomer.append(name); });
  landscape::MainPage::setWindowSystem({.screens = [] { return QList<QRect>{QRect(0, 0, 1280, 800), QRect(1280, 0, 1280, 720)}; },
                                        .programScreen = [] { return QRect(0, 0, 1280, 800); },
                                        .createWindow = [&](const Json& arguments) { return link.createWindow(arguments); },
                                        .placeWindow = {}});
  QByteArray heard;
  const auto customerOutput = [&] {
    if (customer) heard += customer->readAll();
    return heard.toStdString();
  };
  const auto ordersAnswered = [&] {
    qsizetype n = 0;
    for (const auto& answer : answers)
      if (answer.first == "order") ++n;
    return n;
  };
  const auto cleanUp = qScopeGuard([&] {
    CustomerFacingDisplayRelay::removeWindowListener(listener);
    CustomerFacingDisplayRelay::setCustomerWindow(false, 0);
    CustomerFacingDisplayRelay::setLink(nullptr);
    if (customer && customer->state() != QProcess::NotRunning) {
      customer->kill();
      customer->waitForFinished(5000);
    }
  });

  signInAtTheStore(local->host());
  ASSERT_TRUE(waitFor([&] {
    auto* home = qobject_cast<landscape::MainPage*>(nav()->topPage()->widget());
    return home && home->frame();
  }, 10000));
  ASSERT_TRUE(CustomerFacingDisplayRelay::isCustomerWindowOpen()) << "the home page opens the customer window";
  const int windowId = CustomerFacingDisplayRelay::customerWindowId();
  ASSERT_TRUE(waitFor([&] { return fromCustomer.contains("windowReady"); }, 30000)) << customerOutput();

  // Each line tapped reaches the customer window, which answers it.
  qsizetype answered = ordersAnswered();
  takeToGoOrder([&](qsizetype lines) {
    EXPECT_TRUE(waitFor([&] { return ordersAnswered() > answered; }, 10000)) << "line " << lines;
    answered = ordersAnswered();
  });
  ASSERT_TRUE(waitFor([&] { return fromCustomer.contains(kRoadOrderShown); }, 20000))
      << "the customer window shows both lines and the total\n" << customerOutput();
  for (const auto& [method, answer] : answers) {
    EXPECT_TRUE(answer.startsWith("Hello from ")) << method.toStdString() << ": " << answer.toStdString();
    EXPECT_TRUE(answer.contains(QString::number(windowId)));
  }
  EXPECT_GE(ordersAnswered(), 2) << "one order message per line at least";
  sendToKitchen(kitchen);
  const QString orderId = TakingOrder::read()->state()->id;
  EXPECT_EQ(qRound64(TakingOrder::read()->state()->totalAmount * 100), 1546);

  // The card: handed to the customer window; the main window waits for its answer.
  openPayment();
  press("PaymentButton3");
  QTest::qWait(int(landscape::PaymentPageRight::kDebounceMs) + 50);
  ASSERT_TRUE(waitFor([&] {
    for (const auto& answer : answers)
      if (answer.first == "credit_card_payment") return true;
    return false;
  }, 10000)) << customerOutput();
  ASSERT_TRUE(waitFor([&] { return fromCustomer.contains("payment_complete"); }, 60000)) << customerOutput();
  ASSERT_TRUE(waitFor([&] { return qobject_cast<landscape::PaymentCompleteDialog*>(top()) != nullptr; }, 15000));
  screenshot(window.get(), "landscape_road_customer_window_paid");

  ASSERT_EQ(pax.frames().size(), 1) << "one sale";
  EXPECT_TRUE(pax.frames()[0].contains("1546")) << "the order's total";
  const QList<store_server::HttpCall> recorded = local->requests("POST", "/v2/payment/credit-card");
  ASSERT_EQ(recorded.size(), 1);
  const Json body = Json::parse(recorded[0].body.toStdString());
  EXPECT_DOUBLE_EQ(body["tipAmount"].get<double>(), 2.13) << "the terminal's answer";
  ASSERT_TRUE(body["signature"].is_string()) << "the signature comes with the record";
  EXPECT_FALSE(QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(body["signature"].get<std::string>())), "PNG").isNull());
  EXPECT_EQ(TakingOrder::read()->state()->orderStatus, "paid");
  ASSERT_NE(stored(orderId), nullptr);
  EXPECT_EQ(stored(orderId)->orderStatus, "paid");
  ASSERT_EQ(stored(orderId)->paymentList.size(), 1) << "one card payment at the store";
  // The payment shows what the card paid: the order's total and the tip on it.
  EXPECT_DOUBLE_EQ(stored(orderId)->paymentList[0].paidAmount, 17.59);
  EXPECT_DOUBLE_EQ(stored(orderId)->paymentList[0].tipsAmount, 2.13);
  EXPECT_DOUBLE_EQ(stored(orderId)->totalAmount, 17.59) << "the tip is in the order's total";

  ASSERT_TRUE(customer->state() == QProcess::NotRunning || customer->waitForFinished(30000)) << customerOutput();
  const std::string output = customerOutput();
  EXPECT_EQ(customer->exitStatus(), QProcess::NormalExit) << output;
  EXPECT_EQ(customer->exitCode(), 0) << "the customer's side passed\n" << output;

  press("PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return path() == "/" && nav()->stack().size() == 1; }, 8000)) << path().toStdString();
}


}  // namespace
