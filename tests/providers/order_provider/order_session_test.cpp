// The order session against the local store server, with a second terminal ("pos-A") that
// holds or gives up the order: the lock's answer is the order this terminal ("pos-B") shows.
#include "providers/order_provider/order_session.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <utility>

#include "local_storage/local_storage.h"
#include "services/http/api_service/order_detail_api/order_detail_api.h"
#include "services/http/api_service/order_payment_api/order_payment_api.h"
#include "services/http/http_client.h"
#include "services/store/payment/card_approval_journal.h"
#include "services/store/payment/payment_service.h"
#include "services/store/order/order_service.h"
#include "support/order_exit_cases.h"
#include "support/run_task.h"
#include "support/wait_for.h"
#include "tools/store_server/store_server_test_support.h"
#include "utils/async/providers.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

using order_exit::Case;
using order_exit::kLeaseCases;
using order_exit::kOpenCases;
using order_exit::Lock;
using order_exit::Money;
using order_exit::selfOrderLeavingCases;
using store_server_test::LocalServer;

namespace {

// Runs the order code over HTTP against a local store server kept in a temporary directory. This
// process acts as terminal "pos-B", and calls made as "pos-A" play the other terminal.
class OrderSessionTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<LocalServer>(data.path());
    SpUtil::getInstance();
    ASSERT_TRUE(LocalStorage::setServerIp(local->host()));
    ASSERT_TRUE(LocalStorage::setCompanyId(local->server->companyId()));
    ASSERT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos-B")));
    // The default deadline is shared by the whole process, so the old value is kept here and put
    // back in TearDown.
    _oldDeadline = HttpClient::defaultDeadlineMs();
    HttpClient::setDefaultDeadlineMs(3000);
    Providers::reset();
    OrderService::defineProvider();
  }
  void TearDown() override {
    // The providers go while the server is still there, and the server goes before the base class
    // cleans up.
    Providers::reset();
    HttpClient::setDefaultDeadlineMs(_oldDeadline);
    local.reset();
    TempStoreTestBase::TearDown();
  }
  void forget() override {
    TempStoreTestBase::forget();
    LocalStorage::resetForTesting();
  }

  // An order the other terminal made; it keeps the lock unless told to let it go.
  QString orderOfOtherTerminal(bool keepsLock) {
    const auto made = local->call("POST", "/api/order?order_type=to%20go&staff=Manager", QByteArray(), "pos-A");
    EXPECT_EQ(made.status, 200) << made.text().toStdString();
    const QString id = QString::fromStdString(made.json().value("id", std::string()));
    if (!keepsLock) {
      // The unlock call names no order; the store releases whatever the calling terminal holds,
      // here the order just made by "pos-A".
      EXPECT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), "pos-A").status, 200);
    }
    // Forgets the calls made for the setup, so the counts taken by seen() cover only what the test
    // itself causes.
    local->faults().clearRequests();
    return id;
  }
  // What the row's lock answer asks of the store server for the order `id`.
  QString arrange(Lock lock) {
    // Only the heldElsewhere case leaves the lock with "pos-A". In the others the order is free,
    // so a failure comes from the arranged fault and not from a competing terminal.
    const QString id = orderOfOtherTerminal(lock == Lock::heldElsewhere);
    const QString path = "/api/order/lock/" + id;
    // A refusal is an answer with status 500 and a text, while a lost one is a dropped connection
    // with no answer at all. The other lock values arrange no fault.
    if (lock == Lock::refused) local->faults().refuseNext("GET", path, 500, QStringLiteral("Server busy"));
    if (lock == Lock::lost) local->faults().dropNext("GET", path);
    return id;
  }
  int seen(const QString& path) const { return int(local->requests("GET", path).size()); }
  // Compares the store's side with the row: how many lock and unlock requests came in, and who
  // holds the order now. The order must exist on the server, since it is read here without a
  // check.
  void expectStore(const Case& row, const QString& id) {
    EXPECT_EQ(seen("/api/order/lock/" + id), row.locks);
    EXPECT_EQ(seen("/api/order/unlock"), row.unlocks);
    // Comparing two truth values checks both directions: the lock must be held when the row says
    // so and must be gone when it does not.
    EXPECT_EQ(local->lockedOrderId("pos-B") == id, row.heldAfter);
    if (row.lock == Lock::heldElsewhere) {
      EXPECT_EQ(local->lockedOrderId("pos-A"), id) << "its holder keeps it";
    }
    EXPECT_FALSE(local->order(id)->value("orderStatus", std::string()) == "void");
  }

  QTemporaryDir data;
  std::unique_ptr<LocalServer> local;
  qint64 _oldDeadline = 0;
};

// Opening either gives the order or throws OrderNotHeld, never both or neither. The exception must
// name the order, tell a lost answer from a refusal, and carry the store's words given in the row.
TEST_F(OrderSessionTest, OpeningAnOrderShowsTheLocksAnswerAndNothingElse) {
  for (const Case& row : kOpenCases) {
    SCOPED_TRACE(row.name);
    const QString id = arrange(row.lock);
    Order::Ptr shown;
    bool refused = false;
    try {
      shown = runTask(OrderSession::read()->open(id));
    } catch (const OrderNotHeld& e) {
      refused = true;
      EXPECT_EQ(e.orderId, id);
      EXPECT_EQ(e.lost, row.lock == Lock::lost);
      EXPECT_EQ(e.storeWords, QString::fromUtf8(row.text));
    }
    EXPECT_EQ(refused, !row.shown);
    EXPECT_EQ(shown != nullptr, row.shown);
    if (shown) {
      EXPECT_EQ(shown->id, id);
    }
    expectStore(row, id);
  }
}

// The kiosk's and the tablet's order holder opens through the session: an order it does not
// hold never becomes its order, and the order it had stays.
TEST_F(OrderSessionTest, TheSelfOrderHolderKeepsOnlyAnOrderItHolds) {
  const std::shared_ptr<OrderService> orders = OrderService::read();
  for (const Case& row : kOpenCases) {
    SCOPED_TRACE(row.name);
    auto before = std::make_shared<Order>();
    // A recognisable order is put in place first, so a failed opening can be seen to leave it
    // there.
    before->id = QStringLiteral("earlier");
    orders->setState(before);
    const QString id = arrange(row.lock);
    bool refused = false;
    try {
      runTask(orders->getOrderById(id, true));
    } catch (const OrderNotHeld& e) {
      refused = true;
      EXPECT_EQ(e.storeWords, QString::fromUtf8(row.text));
    }
    EXPECT_EQ(refused, !row.shown);
    EXPECT_EQ(orders->state()->id, row.shown ? id : QStringLiteral("earlier"));
    EXPECT_EQ(seen("/api/order/" + id), 0) << "no read besides the lock";
    expectStore(row, id);
  }
}

}  // namespace

// --- the money question ---------------------------------------------------------------------

namespace {

// Runs a task that answers nothing to its end.
void runDone(QCoro::Task<> task) {
  // Wraps the task in one that gives a value, so it can be passed to runTask. The task is handed
  // over as a parameter and not captured, so it lives in the coroutine itself for as long as that
  // runs.
  auto done = [](QCoro::Task<> t) -> QCoro::Task<bool> {
    co_await std::move(t);
    co_return true;
  };
  runTask(done(std::move(task)));
}

class OrderSessionMoneyTest : public OrderSessionTest {
 protected:
  void SetUp() override {
    // The base setup resets the providers, so the payment provider can only be defined after it.
    OrderSessionTest::SetUp();
    // The payment holder as the program runs it, with its journal beside the preferences.
    PaymentService::defineProvider();
    payments = PaymentService::read();
  }
  void TearDown() override {
    // A test that stops at a failed assertion can leave its card sale open. It is closed here
    // while the payment service is still available.
    if (sale.started()) runDone(payments->closeCardSale(sale, PaymentResult::failure("declined")));
    payments.reset();
    OrderSessionTest::TearDown();
  }
  // This terminal's order on the store, locked by it, with the row's money on its way.
  QString arrange(Money money) {
    // Made as "pos-B", so unlike the orders of the other terminal this one is locked by this
    // terminal from the start.
    const auto made = local->call("POST", "/api/order?order_type=to%20go&staff=Manager", QByteArray(), "pos-B");
    EXPECT_EQ(made.status, 200) << made.text().toStdString();
    const Order::Ptr order = Order::fromJson(made.json());
    switch (money) {
      case Money::none: break;
      case Money::tenderRunning:
        // Kept in the fixture, so the sale stays open after this returns and can be closed by the
        // test or by TearDown.
        sale = runTask(payments->openCardSale(*order, QStringLiteral("77"), 5.0, 0, QStringLiteral("pax")));
        EXPECT_TRUE(sale.started());
        break;
      case Money::approvalUnrecorded:
        // The terminal approved; the store has not recorded it yet.
        EXPECT_TRUE(CardApprovalJournal().add(Json{{"invoiceId", order->id.toStdString()}, {"RefNum", "78"},
                                                   {"authCode", "A1"}, {"totalAmount", 5.0}}));
        break;
      case Money::saleUnconfirmed:
        payments->keepUnconfirmedSale(*order, QStringLiteral("79"), 5.0, 0, QStringLiteral("pax"));
        break;
      case Money::paidSome:
        // One item on the order, and part of it paid in cash.
        EXPECT_NE(runTask(OrderDetailApi().addItem(AddItemRequest{.menuItemId = 1001, .quantity = 1})), nullptr);
        EXPECT_NE(runTask(OrderPaymentApi().cash(1.0)), nullptr);
        break;
    }
    return order->id;
  }

  std::shared_ptr<PaymentService> payments;
  PaymentService::OpenedSale sale;
};

// Each flag is compared with the row's kind of money, so the matching one must be set and the
// other three must stay false. This loop does not clear the approval or unconfirmed sale of an
// earlier row, so these must be matched to the order asked about.
TEST_F(OrderSessionMoneyTest, TheMoneyQuestionFindsEveryKindOfMoneyOnItsWay) {
  for (const Case& row : selfOrderLeavingCases(order_exit::Road::idle)) {
    SCOPED_TRACE(row.name);
    const QString id = arrange(row.money);
    // Only the id is filled in, so a part payment has to be found in the order read from the
    // store.
    auto known = std::make_shared<Order>();
    known->id = id;
    const MoneyInFlight money = runTask(OrderSession::read()->moneyInFlight(id, known));
    EXPECT_EQ(money.tenderRunning, row.money == Money::tenderRunning);
    EXPECT_EQ(money.approvalUnrecorded, row.money == Money::approvalUnrecorded);
    EXPECT_EQ(money.saleUnconfirmed, row.money == Money::saleUnconfirmed);
    EXPECT_EQ(money.paidSome, row.money == Money::paidSome);
    EXPECT_EQ(money.none(), row.voided) << "only an order with no money anywhere may be voided";
    ASSERT_NE(money.order, nullptr) << "the order read again";
    EXPECT_EQ(money.order->id, id);
    EXPECT_FALSE(money.unread);
    // The exchange empties the fixture's sale, so TearDown does not close it a second time and the
    // next row starts with none running.
    if (sale.started()) runDone(payments->closeCardSale(std::exchange(sale, {}), PaymentResult::failure("declined")));
  }
}

// When the read is dropped, the answer has no order and is marked unread. The 2.5 paid on the
// order known here must then still count, so that none() stays false.
TEST_F(OrderSessionMoneyTest, AnOrderTheStoreCannotReadIsJudgedByWhatIsKnownHere) {
  const QString id = arrange(Money::none);
  local->faults().dropNext("GET", "/api/order/" + id);
  auto known = std::make_shared<Order>();
  known->id = id;
  known->paidAmount = 2.5;
  const MoneyInFlight money = runTask(OrderSession::read()->moneyInFlight(id, known));
  EXPECT_TRUE(money.unread);
  EXPECT_EQ(money.order, nullptr);
  EXPECT_TRUE(money.paidSome) << "the payment known here counts";
  EXPECT_FALSE(money.none());
}

}  // namespace

// --- the lease -----------------------------------------------------------------------------

namespace {

using OrderLeaseTest = OrderSessionMoneyTest;

// The session's road of a row's road.
::Road roadOf(order_exit::Road road) {
  // The open and back cases leave the switch and reach the return below it, so both map to back.
  switch (road) {
    case order_exit::Road::home: return ::Road::home;
    case order_exit::Road::idle: return ::Road::idle;
    case order_exit::Road::autoLogout: return ::Road::autoLogout;
    case order_exit::Road::cashFallBack: return ::Road::cashFallBack;
    case order_exit::Road::completed: return ::Road::completed;
    case order_exit::Road::failed: return ::Road::failed;
    case order_exit::Road::destroyed: return ::Road::destroyed;
    case order_exit::Road::open:
    case order_exit::Road::back: break;
  }
  return ::Road::back;
}

// Two copies of one lease stand for two pages on the same order. Whichever way they are left, the
// store must see the number of unlocks given in the row and not one per copy.
TEST_F(OrderLeaseTest, EveryRoadOutReleasesTheOrderOncePerLease) {
  for (const Case& row : kLeaseCases) {
    SCOPED_TRACE(row.name);
    const QString id = orderOfOtherTerminal(false);
    auto lease = std::make_unique<OrderLease>(runTask(OrderSession::read()->openLease(id)));
    ASSERT_TRUE(lease->holds());
    EXPECT_EQ(lease->orderId(), id);
    ASSERT_NE(lease->order(), nullptr);
    auto copy = std::make_unique<OrderLease>(*lease);  // a second page on the same order
    if (row.money == Money::tenderRunning) {
      sale = runTask(payments->openCardSale(*lease->order(), QStringLiteral("77"), 5.0, 0, QStringLiteral("pax")));
      ASSERT_TRUE(sale.started());
    }
    if (row.lock == Lock::heldElsewhere) {
      // The store lets the terminal go (the order moved on there), and the terminal hears it.
      local->server->orders().unlock(QStringLiteral("pos-B"));
      lease->takenOff();
    }
    std::optional<Left> left;
    if (row.road == order_exit::Road::destroyed) {
      // Both copies are dropped without calling leave, so any release has to come from their
      // destruction.
      lease.reset();
      copy.reset();
    } else {
      // The coroutine owns its copy of the lease and writes the result only when leave has
      // finished, so an empty result means that it is still waiting.
      auto leaving = [](OrderLease held, ::Road road, std::optional<Left>* out) -> QCoro::Task<> {
        *out = co_await held.leave(road);
      };
      QCoro::Task<> running = leaving(*lease, roadOf(row.road), &left);
      if (row.money == Money::tenderRunning) {
        // The condition is never true, so this just lets events run for three polling periods,
        // long enough for a release that did not wait for the sale to show.
        waitFor([] { return false; }, 3 * OrderSession::kTenderPollMs);
        EXPECT_FALSE(left.has_value()) << "the release waits for the sale";
        EXPECT_EQ(seen("/api/order/unlock"), 0);
        EXPECT_EQ(local->lockedOrderId("pos-B"), id);
        runDone(payments->closeCardSale(std::exchange(sale, {}), PaymentResult::failure("declined")));
      }
      ASSERT_TRUE(waitFor([&] { return left.has_value(); }, 5000));
      EXPECT_EQ(*left, row.unlocks ? Left::released : Left::kept);
      EXPECT_EQ(runTask(copy->leave(roadOf(row.road))), Left::kept) << "the other page's leave releases nothing more";
      lease.reset();
      copy.reset();
    }
    if (row.unlocks > 0) {
      // Destroying a lease gives the test nothing to await, so it waits for the request to reach
      // the server.
      EXPECT_TRUE(local->waitForRequests("GET", "/api/order/unlock", row.unlocks));
    }
    // A little more time lets a surplus unlock arrive before the exact counts are checked.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(seen("/api/order/lock/" + id), row.locks);
    EXPECT_EQ(seen("/api/order/unlock"), row.unlocks);
    EXPECT_EQ(local->lockedOrderId("pos-B") == id, row.heldAfter);
    // The unlock path has no order id in it, so requests from this row would otherwise be counted
    // in the next.
    local->faults().clearRequests();
  }
}

// An unlock request does not say which order it is for. If the older lease sent one when it went,
// the store would release the second order, which this terminal now holds.
TEST_F(OrderLeaseTest, AnOlderLeaseNeverReleasesTheOrderOpenedAfterIt) {
  const QString first = orderOfOtherTerminal(false);
  const QString second = orderOfOtherTerminal(false);
  auto older = std::make_unique<OrderLease>(runTask(OrderSession::read()->openLease(first)));
  const OrderLease newer = runTask(OrderSession::read()->openLease(second));
  older.reset();  // the older order's page goes after the newer order was opened
  // Gives a stray unlock request time to arrive before the count is taken.
  waitFor([] { return false; }, 300);
  EXPECT_EQ(seen("/api/order/unlock"), 0);
  EXPECT_EQ(local->lockedOrderId("pos-B"), second) << "the order on screen keeps its lock";
  EXPECT_TRUE(newer.holds());
}

}  // namespace
