#pragma once

// What the kitchen service tests share: the store server's send paths, a slow recording ticket
// printer and the fixture over the order service.
#include "services/store/kitchen/kitchen_service.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/analytics_sink.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/kitchen_ticket_fixture.h"
#include "services/store/printer/printer_service.h"
#include "support/fake_printer.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "services/store/order/order_service_fixture.h"
#include "support/wait_for.h"
#include "utils/async/clock.h"
#include "utils/json.h"

using namespace order_service_fixture;

namespace {

const QString kSendNew = QStringLiteral("/v2/details/send/new");
const QString kSendUnsent = QStringLiteral("/v2/details/send/unsent");
const QString kHistory = QStringLiteral("/v2/detailhistory/order/o1");

}  // namespace

// Records each ticket call: what, the order's number, the lines and how many sends the store
// server had received when the call began and when it ended. Each call can take a while or
// fail.
class SlowPrinter : public KitchenTicketPrinter {
 public:
  struct Call {
    QString what;
    QString orderNumber;
    QList<QString> lineIds;
    int historyEntries = 0;
    int sendsAtStart = 0;
    int sendsAtEnd = -1;  // -1: not ended
  };
  explicit SlowPrinter(FakeStoreServer* server) : _server(server) {}

  QCoro::Task<> printRunner(Order::Ptr order, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory> history) override;
  QCoro::Task<> printPacker(Order::Ptr order, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory> history,
                            bool) override;
  QCoro::Task<> printSlip(Order::Ptr) override;
  QCoro::Task<> openCashDrawer() override;
  QCoro::Task<> printVoid(Order::Ptr, QList<OrderDetail::Ptr>, QString) override { co_return; }

  QList<Call> calls;
  int runnerMs = 0;
  int packerMs = 0;
  bool failRunner = false;
  bool failPacker = false;

 private:
  int _sends() const;
  QCoro::Task<> _print(const char* what, Order::Ptr order, QList<OrderDetail::Ptr> lines,
                       QList<OrderDetailHistory> history, int ms, bool fail);
  FakeStoreServer* _server;
};

class KitchenServiceTest : public OrderServiceTestBase {
 protected:
  KitchenServiceTest();
  ~KitchenServiceTest() override;
  void SetUp() override;
  void TearDown() override;
  // An order with a new line, a modified one, a sent one and a new one that already has a
  // send time; its sent form is what the store server answers.
  static Json mixed(const QString& number = QStringLiteral("17"));
  static Json sent();
  QStringList crashReports();
  bool reported(const QString& text);

  std::shared_ptr<SlowPrinter> printer;
  std::shared_ptr<KitchenService> kitchen;
  QList<Order> kitchenCopies;
  RecordingAnalyticsSink analytics;
};
