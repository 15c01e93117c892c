// The kitchen send with the real ticket printer: runner tickets built by the receipt builders,
// queued on a print queue and sent to a fake printer on loopback.
#include <gtest/gtest.h>

#include <atomic>

#include "order_road.h"
#include "providers/order_provider/kitchen_send.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/kitchen_ticket_fixture.h"
#include "services/store/printer/printer_service.h"
#include "support/fake_printer.h"
#include "support/send_failures.h"
#include "utils/json.h"

namespace {

// The kitchen fixture's store (catalogue, printers, layouts), set up and torn down by hand.
struct KitchenStore : kitchen_fixture::KitchenStoreTest {
  void TestBody() override {}
  void install() { SetUp(); }
  void remove() { TearDown(); }
};

}  // namespace

// Both ticket printers: the print-queue one and the program's default through the print
// dispatch (true).
class KitchenTicketsTest : public order_road::OrderRoadTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    OrderRoadTest::SetUp();
    store.install();
    // the runner printer r1 (routing item 11) serves "to go" orders
    (*StoreDataCache::instance().printers().find(QStringLiteral("r1")))->orderTypes = {
        PrinterOrderType{.printerID = QStringLiteral("r1"), .orderTypeID = 3}};
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
    PrinterPoolOptions options;
    options.printDelayMs = [] { return 0; };
    options.connectTimeoutMs = 500;
    pool = std::make_unique<PrinterPool>(options);
    if (GetParam()) {
      PrinterService::setPool(pool.get());
      tickets = std::make_shared<DispatchKitchenTicketPrinter>(4000);
    } else {
      tickets = std::make_shared<QueueKitchenTicketPrinter>(*pool, 4000);
    }
  }
  void TearDown() override {
    tickets.reset();
    PrinterService::setPool(nullptr);
    pool.reset();
    store.remove();
    OrderRoadTest::TearDown();
  }
  void useRunnerPrinter(const QString& address) { kitchen_fixture::storeRunnerPrinterOnly(address); }
  void openSoupOrder() {
    openOrder(
        order_road::roadOrder("o1", Json::array({order_road::seat(0, Json::array({order_road::roadLine("n1")}))})));
    server->reply("GET", "/v2/detailhistory/order/o1", FakeReply::json(Json::array()));
    server->reply("POST", "/v2/details/send/new",
                  FakeReply::json(order_road::roadOrder(
                      "o1", Json::array({order_road::seat(0, Json::array({order_road::roadLine("n1", "sent")}))}))));
    // The kitchen send sends the order on screen.
    TakingOrder::read()->updateState(holder->state());
  }
  // The one send, the store first, with this row's ticket printer.
  KitchenSend::Result send() {
    KitchenSend kitchen(tickets, TicketedLines());
    return run(kitchen.sendShown(KitchenSend::Lines::newLines));
  }

  KitchenStore store;
  std::unique_ptr<PrinterPool> pool;
  std::shared_ptr<KitchenTicketPrinter> tickets;
};

TEST_P(KitchenTicketsTest, ADeadPrinterNeverStopsTheSendAndItsTicketStaysQueued) {
  FakePrinter grill(FakePrinter::Mode::refuse);
  useRunnerPrinter(grill.address());
  openSoupOrder();
  const KitchenSend::Result sent = send();
  ASSERT_EQ(sent.kind, KitchenSend::Result::Kind::sent);
  EXPECT_TRUE(sent.order->areItemsSent()) << "the order reached the store server";
  EXPECT_EQ(server->requests("POST", "/v2/details/send/new").size(), 1);
  // The send does not wait for the printer: the queue's alert comes when its worker has had
  // the connection refused, which may be after the send's answer.
  ASSERT_TRUE(waitUntil([&] { return !alerts.failed.isEmpty(); }, 10000)) << "the dead printer is reported";
  EXPECT_EQ(pool->pendingJobCount(), 1) << "the ticket stays in the print queue";
  ASSERT_EQ(alerts.failed.size(), 1);
  EXPECT_TRUE(alerts.failed[0].contains("Grill")) << alerts.failed[0].toStdString();
  EXPECT_TRUE(alerts.failed[0].contains(grill.address())) << alerts.failed[0].toStdString();
}

// A send that failed at the store server (a 409, or an answer that never came) and is pressed
// again prints the runner ticket once, counted at the printer: none for the refusal, and for the
// lost answer none until the order is known sent.
TEST_P(KitchenTicketsTest, ASendTriedAgainPrintsItsTicketOnce) {
  for (const SendFailure& row : sendFailuresPressedAgain()) {
    SCOPED_TRACE(row.name);
    FakePrinter grill;
    useRunnerPrinter(grill.address());
    openSoupOrder();
    server->replyOnce("POST", "/v2/details/send/new", row.reply);
    EXPECT_FALSE(send().taken());
    const KitchenSend::Result sent = send();
    ASSERT_TRUE(sent.taken());
    EXPECT_TRUE(sent.order->areItemsSent());
    ASSERT_TRUE(waitUntil([&] { return pool->pendingJobCount() == 0 && grill.closedCount() >= 1; }, 5000));
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(grill.ticketCount(), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(TicketPrinters, KitchenTicketsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("PrintDispatch") : std::string("PrintQueue");
                         });

TEST(KitchenTicketPrinterDefault, TheProgramsTicketsGoThroughThePrintDispatch) {
  KitchenTicketPrinter::install(nullptr);
  EXPECT_NE(dynamic_cast<DispatchKitchenTicketPrinter*>(KitchenTicketPrinter::installed().get()), nullptr);
}
