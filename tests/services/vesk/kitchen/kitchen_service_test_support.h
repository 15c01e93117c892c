#pragma once

// What the kitchen service tests share: the store server's send paths, a slow recording ticket
// printer and the fixture over the order service.
#include "services/vesk/kitchen/kitchen_service.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/analytics_sink.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/kitchen_ticket_fixture.h"
#include "services/vesk/printer/printer_service.h"
#include "support/fake_printer.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "services/vesk/order/order_service_fixture.h"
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

  QCoro::Task<> printRunner(Order::Ptr order, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory> history) override {
    co_await _print("runner", order, lines, history, runnerMs, failRunner);
  }
  QCoro::Task<> printPacker(Order::Ptr order, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory> history,
                            bool) override {
    co_await _print("packer", order, lines, history, packerMs, failPacker);
  }
  QCoro::Task<> printSlip(Order::Ptr) override { co_return; }
  QCoro::Task<> openCashDrawer() override { co_return; }

  QList<Call> calls;
  int runnerMs = 0;
  int packerMs = 0;
  bool failRunner = false;
  bool failPacker = false;

 private:
  int _sends() const {
    return int(_server->requests("POST", kSendNew).size() + _server->requests("POST", kSendUnsent).size());
  }
  QCoro::Task<> _print(const char* what, Order::Ptr order, QList<OrderDetail::Ptr> lines,
                       QList<OrderDetailHistory> history, int ms, bool fail) {
    Call call{QString::fromLatin1(what), order->orderNumber, {}, int(history.size()), _sends()};
    for (const OrderDetail::Ptr& l : lines) call.lineIds.append(l->id.value_or(QString()));
    const qsizetype index = calls.size();
    calls.append(call);
    if (ms > 0) co_await Clock::instance().sleep(ms);
    calls[index].sendsAtEnd = _sends();
    if (fail) throw std::runtime_error("paper out");
  }
  FakeStoreServer* _server;
};

class KitchenServiceTest : public OrderServiceTestBase {
 protected:
  void SetUp() override {
    OrderServiceTestBase::SetUp();
    KitchenService::defineProvider();
    printer = std::make_shared<SlowPrinter>(server.get());
    kitchen = std::make_shared<KitchenService>(service, printer, [this](Order order) -> QCoro::Task<> {
      kitchenCopies.append(order);
      co_return;
    });
    AnalyticsSink::install(&analytics);
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("tablet_order")));
    server->reply("GET", kHistory, FakeReply::json(Json::array({Json{{"id", "n1"}, {"modelType", "detail"}, {"objectInMenuId", 11}, {"quantity", 1}, {"children", Json::array()}}})));
  }
  void TearDown() override {
    settle();
    AnalyticsSink::install(nullptr);
    kitchen.reset();
    OrderServiceTestBase::TearDown();
  }
  // An order with a new line, a modified one, a sent one and a new one that already has a
  // send time; its sent form is what the store server answers.
  static Json mixed(const QString& number = QStringLiteral("17")) {
    Json timed = serviceLine("t1");
    timed["sendTime"] = "2026-12-15T10:00:00";
    return serviceOrder("o1",
                        Json::array({seat(0, Json::array({serviceLine("n1"), serviceLine("s1", "sent")})),
                                     seat(1, Json::array({serviceLine("m1", "modified"), timed}))}),
                        number);
  }
  static Json sent() {
    return serviceOrder("o1",
                        Json::array({seat(0, Json::array({serviceLine("n1", "sent"), serviceLine("s1", "sent")})),
                                     seat(1, Json::array({serviceLine("m1", "sent"), serviceLine("t1", "sent")}))}));
  }
  QStringList crashReports() {
    settle(50);
    return analytics.errors;
  }
  bool reported(const QString& text) {
    for (const QString& e : crashReports())
      if (e.endsWith(text)) return true;
    return false;
  }

  std::shared_ptr<SlowPrinter> printer;
  std::shared_ptr<KitchenService> kitchen;
  QList<Order> kitchenCopies;
  RecordingAnalyticsSink analytics;
};
