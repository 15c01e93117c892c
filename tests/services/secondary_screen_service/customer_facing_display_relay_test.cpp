/*
 * Tests the relay that carries messages between the main window and a customer window, then the
 * service's rule for paying on the second screen and its cancel flag. The fixture joins two links
 * in one process and gives the main one to the relay; a test then calls the relay's static methods
 * and reads what the handlers gathered. The relay's link and window are static state, so they are
 * set and cleared around every fixture test. Messages arrive through the event loop, so the lists
 * are read only after waiting.
 */
#include "services/secondary_screen_service/customer_facing_display_relay.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QSignalSpy>

#include "platform/window_link.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "services/store/store_on_local_server.h"
#include "support/wait_for.h"
#include "utils/json.h"

namespace {

struct Received {
  QString method;
  Json argument;
};

}  // namespace

// The main window's link and a second window connected to it over the local socket, in one
// process; the relay talks through the main window's link (the terminal's store is a local
// store server, which the relay never needs to ask).
class CustomerDisplayRelayTest : public StoreOnLocalServer {
 protected:
  void SetUp() override {
    StoreOnLocalServer::SetUp();
    // A fatal failure in the base SetUp() only returns from that function, so it has to be asked
    // for here before going on.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(main.listen(QStringLiteral("pos_relay_test_%1").arg(QCoreApplication::applicationPid())));
    QProcessEnvironment env;
    // No process is started: the launcher only keeps the environment, from which the second link
    // takes its server name and token below. It holds a reference to a local, so windows can be
    // created only while SetUp() runs.
    main.setLauncher([&](const QString&, const QStringList&, const QProcessEnvironment& e) {
      env = e;
      return true;
    });
    windowId = main.createWindow(Json::object());
    window.setMethodHandler([this](int, const QString& method, const Json& argument) {
      atWindow.append({method, argument});
    });
    main.setMethodHandler([this](int from, const QString& method, const Json&) {
      EXPECT_EQ(from, windowId);
      atMain.append(method);
    });
    // The spy exists before the connection is made, because the signal may come while run() is
    // still turning the event loop; wait() alone would miss it, hence the count first.
    QSignalSpy connected(&main, &WindowLink::windowConnected);
    ASSERT_TRUE(run(window.connectToMain(windowId, env.value(WindowLink::kServerEnv), env.value(WindowLink::kTokenEnv))));
    ASSERT_TRUE(connected.count() > 0 || connected.wait(2000));
    CustomerFacingDisplayRelay::setLink(&main);
  }
  void TearDown() override {
    // The relay holds a pointer to this fixture's link, which ends with the test, so it is dropped
    // here.
    CustomerFacingDisplayRelay::setLink(nullptr);
    CustomerFacingDisplayRelay::setCustomerWindow(false, -1);
    StoreOnLocalServer::TearDown();
  }

  WindowLink main;
  WindowLink window;
  int windowId = -1;
  QList<Received> atWindow;
  QList<QString> atMain;
};

TEST_F(CustomerDisplayRelayTest, EveryMessageReachesTheOpenCustomerWindow) {
  CustomerFacingDisplayRelay::setCustomerWindow(true, windowId);
  Order order;
  order.id = QStringLiteral("o1");
  order.orderNumber = QStringLiteral("12");
  PosTerminalSetting settings;
  CustomerFacingDisplayRelay::showOrderOnSecondDisplay(order);
  CustomerFacingDisplayRelay::initCCPaymentOnSecondDisplay(order);
  CustomerFacingDisplayRelay::showSwipeCardOnSecondDisplay();
  CustomerFacingDisplayRelay::resetSecondDisplay();
  CustomerFacingDisplayRelay::updateSettings(settings);
  ASSERT_TRUE(waitFor([&] { return atWindow.size() == 5; }));
  struct Row {
    const char* method;
    Json argument;
  };
  // The rows stand in the order of the calls above. An order or the settings travel as one JSON
  // string, not as a nested object, and a message without content carries null.
  const QList<Row> rows{
      {"order", Json(order.toJson().dump())},
      {"credit_card_payment", Json(order.toJson().dump())},
      {"swipe_card", nullptr},
      {"reset", nullptr},
      {"update_settings", Json(settings.toJson().dump())},
  };
  for (qsizetype i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].method);
    EXPECT_EQ(atWindow[i].method, rows[i].method);
    EXPECT_EQ(atWindow[i].argument, rows[i].argument);
  }
  // the order goes whole, nulls included, so the window rebuilds it without asking anyone
  const Json carried = Json::parse(atWindow[0].argument.get<std::string>());
  EXPECT_TRUE(carried.contains("tableName"));
  EXPECT_TRUE(carried["tableName"].is_null());
  EXPECT_EQ(Order::fromJson(carried)->orderNumber, "12");
}

TEST_F(CustomerDisplayRelayTest, TheCustomerWindowAnswersTheMainWindow) {
  // With the second window's link in place, the relay acts as it would in the customer window's
  // own process.
  CustomerFacingDisplayRelay::setLink(&window);
  CustomerFacingDisplayRelay::sendMessageToPOS(QStringLiteral("payment_complete"));
  CustomerFacingDisplayRelay::sendMessageToPOS(QStringLiteral("cancel"));
  ASSERT_TRUE(waitFor([&] { return atMain.size() == 2; }));
  EXPECT_EQ(atMain, (QList<QString>{"payment_complete", "cancel"}));
}

TEST_F(CustomerDisplayRelayTest, WithoutAnOpenWindowNothingIsSentAndAnUndeliveredMessageFails) {
  Order order;
  order.id = QStringLiteral("o1");
  // The id is that of a connected window, so only the false flag holds the messages back.
  CustomerFacingDisplayRelay::setCustomerWindow(false, windowId);
  EXPECT_NO_THROW(CustomerFacingDisplayRelay::showOrderOnSecondDisplay(order));
  EXPECT_NO_THROW(CustomerFacingDisplayRelay::resetSecondDisplay());
  settle(100);
  EXPECT_TRUE(atWindow.isEmpty());
  CustomerFacingDisplayRelay::setCustomerWindow(true, windowId + 5);  // a window that is not there
  EXPECT_THROW(CustomerFacingDisplayRelay::showOrderOnSecondDisplay(order), CustomerDisplayError);
}

TEST(SecondaryScreenService, PaymentOnTheCustomerScreenAndTheCancelFlag) {
  struct Row {
    const char* terminal;
    bool requestTip;
    bool expected;
  };
  // Both conditions are needed: "pax" without a tip request gives false, and so does "clover" with
  // one.
  const QList<Row> rows{{"pax", true, true}, {"pax", false, false}, {"clover", true, false}, {"adyenTerminal", true, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.terminal);
    PosTerminalPaymentSetting payment;
    payment.terminalType = QString::fromLatin1(r.terminal);
    payment.requestTip = r.requestTip;
    EXPECT_EQ(SecondaryScreenService::doPaymentOnSecondaryScreen(payment), r.expected);
  }
  SecondaryScreenService service;
  service.setRequestCancelPayment();
  EXPECT_FALSE(service.state().requestCancelPayment) << "no second screen: nothing to cancel";
  service.setState(service.state().copyWith([](SecondaryScreenData& d) { d.hasSecondaryScreen = true; }));
  service.setRequestCancelPayment();
  EXPECT_TRUE(service.state().requestCancelPayment);
  service.resetRequestCancelPayment();
  EXPECT_FALSE(service.state().requestCancelPayment);
}
