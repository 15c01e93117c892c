// The kitchen send against the local store server: the store is asked first, only the lines
// its answer (or, after a lost answer, the order read again) shows as sent get tickets, and a
// second press never prints a line twice. The terminal's own tickets are recorded at the ticket
// seam; the store server's go to a fake kitchen printer on its printer mapping.
#include "providers/order_provider/kitchen_send.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "local_storage/local_storage.h"
#include "providers/order_provider/order_session.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/http_client.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "services/store/order/order_service.h"
#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "support/kitchen_send_cases.h"
#include "support/kitchen_send_store.h"
#include "support/run_task.h"
#include "support/wait_for.h"
#include "tools/store_server/store_server_test_support.h"
#include "utils/async/providers.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

using kitchen_send::Case;
using kitchen_send::kCases;
using kitchen_send::Kind;
using kitchen_send::Store;
using store_server_test::LocalServer;

namespace {

// The terminal's own tickets, by kind, each with the lines it was given.
class TicketSeam : public KitchenTicketPrinter {
 public:
  QCoro::Task<> printRunner(Order::Ptr, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory>) override {
    _add(runner, lines);
    co_return;
  }
  QCoro::Task<> printPacker(Order::Ptr, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory>, bool) override {
    _add(packer, lines);
    co_return;
  }
  QCoro::Task<> printSlip(Order::Ptr) override { co_return; }
  QCoro::Task<> openCashDrawer() override { co_return; }
  QCoro::Task<> printVoid(Order::Ptr, QList<OrderDetail::Ptr>, QString) override { co_return; }

  QStringList runner, packer;  // line ids, once per ticket line

 private:
  static void _add(QStringList& to, const QList<OrderDetail::Ptr>& lines) {
    for (const OrderDetail::Ptr& line : lines) to.append(line->id.value_or(QString()));
  }
};

class KitchenSendTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<LocalServer>(data.path());
    SpUtil::getInstance();
    ASSERT_TRUE(LocalStorage::setServerIp(local->host()));
    ASSERT_TRUE(LocalStorage::setCompanyId(local->server->companyId()));
    ASSERT_TRUE(LocalStorage::setDeviceId(kDevice));
    _oldDeadline = HttpClient::defaultDeadlineMs();
    HttpClient::setDefaultDeadlineMs(3000);
    Providers::reset();
    TakingOrder::defineProviders();
    OrderService::defineProvider();
    // The store's kitchen printer is this test's, and its tickets are text.
    ASSERT_EQ(local->call("PUT", "/v2/printer/mapping",
                          Json::array({Json{{"printerId", "demo-kitchen"}, {"printerIp", kitchen.address().toStdString()},
                                            {"beeps", 0}}}))
                  .status,
              200);
    ASSERT_EQ(local->call("PUT", "/v2/printer/print-method", Json{{"print-method", "text"}}).status, 200);
  }
  void TearDown() override {
    Providers::reset();
    HttpClient::setDefaultDeadlineMs(_oldDeadline);
    local.reset();
    TempStoreTestBase::TearDown();
  }
  void forget() override {
    TempStoreTestBase::forget();
    LocalStorage::resetForTesting();
  }

  // A to-go order of this terminal with Spring Rolls and Scallion Pancake, both new.
  QString orderWithTwoLines() {
    const auto made = local->call("POST", "/api/order?order_type=to%20go&staff=Manager", QByteArray(), kDevice);
    EXPECT_EQ(made.status, 200) << made.text().toStdString();
    for (const int item : {1001, 1003}) {
      const auto added = local->call(
          "POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}, {"staff", "Manager"}},
          kDevice);
      EXPECT_EQ(added.status, 200) << added.text().toStdString();
    }
    return QString::fromStdString(made.json().value("id", std::string()));
  }
  static QStringList lineIds(const Order& order) {
    QStringList out;
    for (const OrderDetail::Ptr& line : order.getDetails()) out.append(line->id.value_or(QString()));
    return out;
  }
  QString kitchenText() const { return decodeEscPos(kitchen.received()).lines().join('\n'); }

  static inline const QString kDevice = QStringLiteral("pos-B");
  static inline const QString kSendNew = QStringLiteral("/v2/details/send/new");
  QTemporaryDir data;
  std::unique_ptr<LocalServer> local;
  FakePrinter kitchen;
  qint64 _oldDeadline = 0;
};

TEST_F(KitchenSendTest, OnlyTheLinesTheStoreShowsSentGetTicketsAndNoLineTwice) {
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(LocalStorage::setPosMode(QString::fromLatin1(row.posMode)));
    const bool terminalPrints = KitchenSend::printerFor(QString::fromLatin1(row.posMode)) == KitchenSend::Printer::terminal;
    const int storeTicketsBefore = kitchen.ticketCount();
    const QString kitchenBefore = kitchenText();

    const QString id = orderWithTwoLines();
    OrderLease lease = runTask(OrderSession::read()->openLease(id));
    ASSERT_TRUE(lease.holds());
    auto shown = std::make_shared<Order>(*lease.order());
    if (!row.numbered) shown->orderNumber.clear();
    const std::shared_ptr<TakingOrder> holder = TakingOrder::read();
    holder->updateState(shown);
    const QStringList ids = lineIds(*shown);
    ASSERT_EQ(ids.size(), 2);
    local->faults().clearRequests();
    kitchen_send::arrange(*local, row, id, kSendNew);

    auto seam = std::make_shared<TicketSeam>();
    KitchenSend send(seam, TicketedLines());
    const KitchenSend::Result first = runTask(send.send(lease, KitchenSend::Lines::newLines));

    EXPECT_EQ(first.kind, row.kind);
    EXPECT_EQ(first.sentLineIds, ids.mid(0, row.sentLines));
    EXPECT_EQ(first.leftLineIds, ids.mid(row.sentLines)) << "the lines the store did not take";
    EXPECT_EQ(first.whole(), row.sentLines == 2);
    if (row.kind == Kind::refused) {
      EXPECT_EQ(first.reason, QString::fromLatin1(kitchen_send::kRefusal));
    }
    EXPECT_EQ(local->requests("GET", "/api/order/" + id).isEmpty(), !row.readAgain) << "the order read again";
    EXPECT_EQ(local->requests("GET", "/v2/order/sequence-number").size(), row.numbered ? 0 : 1);
    EXPECT_FALSE(holder->state()->orderNumber.isEmpty()) << "the store's number stays on the order";
    const auto sendCall = local->last("POST", kSendNew);
    ASSERT_TRUE(sendCall.has_value());
    EXPECT_EQ(sendCall->queryValue("has_local").value_or(QString()), terminalPrints ? "true" : "false");
    // The terminal's tickets are those of the lines taken, and only after the store's answer.
    const QStringList ticketed = ids.mid(0, row.linesTicketedAfterFirst);
    EXPECT_EQ(seam->runner, terminalPrints ? ticketed : QStringList());
    EXPECT_EQ(seam->packer, ticketed);
    for (int i = 0; i < 2; ++i) {
      const OrderDetail::Ptr line = holder->state()->getDetail(ids[i]);
      ASSERT_TRUE(line);
      if (row.kind == Kind::refused || row.kind == Kind::unknown) {
        EXPECT_EQ(line->sendStatus.value_or(""), "new") << "the screen shows nothing sent";
      } else {
        EXPECT_EQ(line->sendStatus.value_or("") == "sent", i < row.sentLines);
      }
    }

    // Pressed again: every line has its tickets now, each once.
    local->faults().clear();
    const KitchenSend::Result second = runTask(send.send(lease, KitchenSend::Lines::newLines));
    EXPECT_TRUE(second.taken()) << int(second.kind);
    EXPECT_EQ(seam->runner, terminalPrints ? ids : QStringList());
    QStringList packed = seam->packer;
    std::sort(packed.begin(), packed.end());
    QStringList expected = ids;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(packed, expected);
    for (const OrderDetail::Ptr& line : holder->state()->getDetails()) EXPECT_EQ(line->sendStatus.value_or(""), "sent");

    // The store server prints the kitchen's tickets of the others' sends, each line once; it
    // prints none of a terminal that prints its own.
    if (terminalPrints) {
      waitFor([] { return false; }, 200);
      EXPECT_EQ(kitchen.ticketCount(), storeTicketsBefore);
    } else {
      ASSERT_TRUE(waitFor([&] { return kitchen.closedCount() > storeTicketsBefore; }, 5000));
      waitFor([] { return false; }, 300);
      const QString printed = kitchenText().mid(kitchenBefore.size());
      EXPECT_EQ(printed.count(QStringLiteral("Spring Rolls")), 1) << printed.toStdString();
      EXPECT_EQ(printed.count(QStringLiteral("Scallion Pancake")), 1) << printed.toStdString();
    }
    runTask(lease.leave(Road::completed));
  }
}

// A lease left (or taken off) sends nothing: the store is not asked.
TEST_F(KitchenSendTest, ALeaseNoLongerHeldSendsNothing) {
  ASSERT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
  const QString id = orderWithTwoLines();
  OrderLease lease = runTask(OrderSession::read()->openLease(id));
  TakingOrder::read()->updateState(lease.order());
  lease.takenOff();
  local->faults().clearRequests();
  auto seam = std::make_shared<TicketSeam>();
  KitchenSend send(seam, TicketedLines());
  const KitchenSend::Result result = runTask(send.send(lease, KitchenSend::Lines::newLines));
  EXPECT_EQ(result.kind, Kind::refused);
  EXPECT_TRUE(local->requests("POST", kSendNew).isEmpty());
  EXPECT_TRUE(seam->packer.isEmpty());
}

}  // namespace

// An order shown here while another terminal holds it is only read: a send asks the store
// nothing and prints nothing, whatever the screen holds.
TEST_F(KitchenSendTest, AnOrderAnotherTerminalHoldsIsNotSent) {
  ASSERT_TRUE(LocalStorage::setPosMode(QStringLiteral("tablet_order")));
  const QString id = orderWithTwoLines();
  const std::shared_ptr<OrderService> orders = OrderService::read();
  runTask(orders->getOrderById(id));
  ASSERT_TRUE(orders->state() && orders->state()->id == id);
  OrderSession::read()->heldElsewhere(id);
  local->faults().clearRequests();
  auto seam = std::make_shared<TicketSeam>();
  KitchenSend send(seam, TicketedLines());
  const KitchenSend::Result result = runTask(send.sendShown(KitchenSend::Lines::newLines));
  EXPECT_EQ(result.kind, Kind::refused);
  EXPECT_FALSE(result.whole());
  EXPECT_TRUE(local->requests("POST", kSendNew).isEmpty());
  EXPECT_TRUE(seam->packer.isEmpty());
  EXPECT_FALSE(OrderSession::read()->holds(id));
  // Locked here again, it is this terminal's to send.
  runTask(orders->getOrderById(id));
  EXPECT_FALSE(OrderSession::read()->readOnly(id));
  const KitchenSend::Result again = runTask(send.sendShown(KitchenSend::Lines::newLines));
  EXPECT_TRUE(again.whole()) << int(again.kind);
  EXPECT_EQ(local->requests("POST", kSendNew).size(), 1);
  EXPECT_EQ(seam->packer.size(), 2);
}

// A line the store holds no more (deleted meanwhile, on this screen or another) is nothing left for
// the kitchen: the send of the others is whole, and no guest is told of a line that is gone.
TEST_F(KitchenSendTest, ALineTheStoreHoldsNoMoreIsNotLeft) {
  ASSERT_TRUE(LocalStorage::setPosMode(QStringLiteral("tablet_order")));
  const QString id = orderWithTwoLines();
  const std::shared_ptr<OrderService> orders = OrderService::read();
  runTask(orders->getOrderById(id));
  ASSERT_TRUE(orders->state() && lineIds(*orders->state()).size() == 2);
  // The store's answer: the first line sent, the second one gone.
  Json answer = local->order(id).value_or(Json::object());
  Json& lines = answer["seatList"][0]["detailsList"];
  ASSERT_EQ(lines.size(), 2);
  lines[0]["sendStatus"] = "sent";
  lines[0]["sendTime"] = "2026-12-28T12:00:00.000Z";
  lines.erase(1);
  local->faults().refuseNext("POST", kSendNew, store_server::HttpAnswer::json(QByteArray::fromStdString(answer.dump())));
  auto seam = std::make_shared<TicketSeam>();
  KitchenSend send(seam, TicketedLines());
  const KitchenSend::Result result = runTask(send.sendShown(KitchenSend::Lines::newLines));
  EXPECT_EQ(result.kind, Kind::sent);
  EXPECT_EQ(result.sentLineIds.size(), 1);
  EXPECT_TRUE(result.leftLineIds.isEmpty()) << result.leftLineIds.join(",").toStdString();
  EXPECT_TRUE(result.whole());
}
