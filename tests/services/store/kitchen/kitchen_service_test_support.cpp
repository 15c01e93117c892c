/*
 * Gives the kitchen tests a service wired to a fake store server and to a ticket printer whose
 * calls can be slowed or made to fail. A ticket call notes how many send requests the server has
 * received, waits, then notes the count again, so a test can tell how printing and sending
 * overlapped. Set-up builds the kitchen service on the order service of the base fixture, and
 * tear-down settles pending work before it takes the parts away.
 */
#include "kitchen_service_test_support.h"

QCoro::Task<> SlowPrinter::printRunner(Order::Ptr order, QList<OrderDetail::Ptr> lines,
                                       QList<OrderDetailHistory> history) {
  co_await _print("runner", order, lines, history, runnerMs, failRunner);
}

QCoro::Task<> SlowPrinter::printPacker(Order::Ptr order, QList<OrderDetail::Ptr> lines,
                                       QList<OrderDetailHistory> history, bool) {
  co_await _print("packer", order, lines, history, packerMs, failPacker);
}

QCoro::Task<> SlowPrinter::printSlip(Order::Ptr) { co_return; }

QCoro::Task<> SlowPrinter::openCashDrawer() { co_return; }

int SlowPrinter::_sends() const {
  return int(_server->requests("POST", kSendNew).size() + _server->requests("POST", kSendUnsent).size());
}

QCoro::Task<> SlowPrinter::_print(const char* what, Order::Ptr order, QList<OrderDetail::Ptr> lines,
                                  QList<OrderDetailHistory> history, int ms, bool fail) {
  Call call{QString::fromLatin1(what), order->orderNumber, {}, int(history.size()), _sends()};
  for (const OrderDetail::Ptr& l : lines) call.lineIds.append(l->id.value_or(QString()));
  // The call is found again by index because another ticket may be appended during the sleep, and
  // growth can move the entries and leave a reference dangling.
  const qsizetype index = calls.size();
  calls.append(call);
  if (ms > 0) co_await Clock::instance().sleep(ms);
  // Written before the throw, so a failed ticket has its end count too; a call still in its sleep
  // shows -1.
  calls[index].sendsAtEnd = _sends();
  if (fail) throw std::runtime_error("paper out");
}

KitchenServiceTest::KitchenServiceTest() = default;
KitchenServiceTest::~KitchenServiceTest() = default;

void KitchenServiceTest::SetUp() {
  OrderServiceTestBase::SetUp();
  KitchenService::defineProvider();
  printer = std::make_shared<SlowPrinter>(server.get());
  kitchen = std::make_shared<KitchenService>(service, printer, [this](Order order) -> QCoro::Task<> {
    kitchenCopies.append(order);
    co_return;
  });
  AnalyticsSink::install(&analytics);
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("tablet_order")));
  // The history of order o1 answers with one entry, for line n1 of the order that mixed() builds.
  server->reply("GET", kHistory, FakeReply::json(Json::array({Json{{"id", "n1"}, {"modelType", "detail"}, {"objectInMenuId", 11}, {"quantity", 1}, {"children", Json::array()}}})));
}

void KitchenServiceTest::TearDown() {
  // Pending work is settled while the sink and the service still exist. The sink is a member of
  // this fixture, so it must not stay installed after the test.
  settle();
  AnalyticsSink::install(nullptr);
  kitchen.reset();
  OrderServiceTestBase::TearDown();
}

Json KitchenServiceTest::mixed(const QString& number) {
  Json timed = serviceLine("t1");
  timed["sendTime"] = "2026-12-15T10:00:00";
  return serviceOrder("o1",
                      Json::array({seat(0, Json::array({serviceLine("n1"), serviceLine("s1", "sent")})),
                                   seat(1, Json::array({serviceLine("m1", "modified"), timed}))}),
                      number);
}

Json KitchenServiceTest::sent() {
  return serviceOrder("o1",
                      Json::array({seat(0, Json::array({serviceLine("n1", "sent"), serviceLine("s1", "sent")})),
                                   seat(1, Json::array({serviceLine("m1", "sent"), serviceLine("t1", "sent")}))}));
}

QStringList KitchenServiceTest::crashReports() {
  // Gives reports that are still on their way time to arrive before the list is read.
  settle(50);
  return analytics.errors;
}

bool KitchenServiceTest::reported(const QString& text) {
  // Only the end of a report has to match, so it may carry a prefix.
  for (const QString& e : crashReports())
    if (e.endsWith(text)) return true;
  return false;
}
