// A hand-held without a printer of its own prints its receipt through the store server's relay
// on the store's receipt printer, and the store counts a receipt only once it came out.
#include "support/run_task.h"
#include "store_server_test_support.h"
#include "terminal_on_local_server.h"

#include <QCoro/QCoroTask>

#include "local_storage/local_storage.h"
#include "models/store/order/create_order_request.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "services/http/api_service/order_api/order_api.h"
#include "services/http/api_service/order_detail_api/order_detail_api.h"
#include "services/http/api_service/order_payment_api/order_payment_api.h"
#include "services/print_service/print_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

using namespace store_server_test;

namespace {

template <class T>
T run(QCoro::Task<T>&& task) {
  return runTask(std::move(task));
}

class StoreServerReceiptCountTest : public TerminalOnLocalServer {
 protected:
  StoreServerReceiptCountTest() : TerminalOnLocalServer(QStringLiteral("hh-1")) {}
  void SetUp() override {
    TerminalOnLocalServer::SetUp();
    // The hand-held as the store's start-up script sets it: the relay, on the receipt printer.
    ASSERT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
    ASSERT_TRUE(LocalStorage::setPrinterType(QStringLiteral("ipPrinter")));
    ASSERT_TRUE(LocalStorage::setPrinterId(QStringLiteral("demo-receipt")));
    const Json mapping = Json::array({{{"printerId", "demo-receipt"}, {"printerIp", receipt.address().toStdString()},
                                       {"heightmm", 0}, {"widthmm", 80}, {"beeps", 0}, {"commandSet", ""}}});
    ASSERT_EQ(server->call("PUT", "/v2/printer/mapping", mapping).status, 200);
  }
  Order::Ptr paidOrder() {
    CreateOrderRequest create;
    create.staff = QStringLiteral("Manager");
    create.orderType = QStringLiteral("to go");
    EXPECT_TRUE(run(OrderApi().createOrder(create)));
    EXPECT_TRUE(run(OrderDetailApi().addItem(AddItemRequest{.menuItemId = 1003})));
    return run(OrderPaymentApi().cash(10));
  }
  qint64 printCount(const QString& id) const {
    return server->server->orders().order(id)->value("printCount", Json(-1)).get<qint64>();
  }

  FakePrinter receipt;
};

TEST_F(StoreServerReceiptCountTest, AReceiptIsCountedOnceItCameOutAndNotWhenThePrinterIsDead) {
  const Order::Ptr paid = paidOrder();
  ASSERT_TRUE(paid && paid->orderStatus == "paid");

  const PrintReport printed = run(PrintService::printOrder(*paid));
  EXPECT_TRUE(printed.ok());
  ASSERT_TRUE(receipt.waitForClosed(1));
  EXPECT_TRUE(decodeEscPos(receipt.received()).lines().contains("Order #" + paid->orderNumber));
  EXPECT_EQ(printCount(paid->id), 1);

  // The receipt printer is dead: the relay answers so, the terminal is told, nothing is counted.
  receipt.setMode(FakePrinter::Mode::refuse);
  const PrintReport dead = run(PrintService::printOrder(*paid));
  EXPECT_FALSE(dead.ok());
  EXPECT_EQ(printCount(paid->id), 1);
  EXPECT_EQ(receipt.ticketCount(), 1);

  // Back again: one more receipt, one more count.
  receipt.setMode(FakePrinter::Mode::accept);
  EXPECT_TRUE(run(PrintService::printOrder(*paid)).ok());
  EXPECT_EQ(printCount(paid->id), 2);
  EXPECT_EQ(receipt.ticketCount(), 2);
}

// The count itself: each call is one more print of the order, kept with it; an order the store
// does not hold is refused.
TEST_F(StoreServerReceiptCountTest, TheStoreKeepsTheCountOfAnOrdersPrints) {
  const Order::Ptr paid = paidOrder();
  ASSERT_TRUE(paid);
  EXPECT_EQ(printCount(paid->id), 0);
  EXPECT_TRUE(run(OrderApi().incrementPrintCount(paid->id)));
  EXPECT_TRUE(run(OrderApi().incrementPrintCount(paid->id)));
  EXPECT_EQ(printCount(paid->id), 2);
  EXPECT_EQ(server->call("GET", "/api/order/" + paid->id, QByteArray()).json()["printCount"], 2);
  EXPECT_EQ(server->call("POST", "/v2/order/print", Json{{"orderID", "no-such-order"}}).status, 404);
  EXPECT_EQ(receipt.connectionCount(), 0) << "counting prints nothing";
}

}  // namespace
