// The card sale from the tap to the store server's record: against the local store server
// (this terminal's "pos-1" store, with its fault layer) and the fake PAX terminal.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/payment_terminal/payment_test_base.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/payment_service.h"
#include "services/store/payment/tender_gate.h"
#include "support/card_sale_cases.h"
#include "support/card_sale_road_terminal.h"
#include "support/fake_pax_terminal.h"
#include "tools/store_server/store_server_test_support.h"
#include "utils/async/providers.h"

using card_sale_road::amountsOf;
using card_sale_road::paxReply;
using card_sale_road::ThrowingTerminal;

// Each test gets its own local store server and fake terminal, while the order, journal file, host
// and service are replaced on every newOrder() call. This lets one test run many sales in a row.
// The tests read three sides of a sale: the frames the terminal received, the journal on disk, and
// the order at the store.
class CardSaleRoadTest : public PaymentTestBase {
 protected:
  void SetUp() override {
    PaymentTestBase::SetUp();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
    // The server has to be running first, because its address is read from it. The terminal's
    // address below depends on the fake terminal in the same way.
    ASSERT_TRUE(LocalStorage::setServerIp(local->host()));
    pax = std::make_unique<FakePaxTerminal>();
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax->host();
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    ASSERT_TRUE(LocalStorage::setBranch(Branch{.id = QStringLiteral("b-1"), .companyID = QStringLiteral("c-1")}));
    ASSERT_TRUE(LocalStorage::setTerminalName(QStringLiteral("Kiosk 1")));
    ASSERT_TRUE(LocalStorage::setPosMode(QStringLiteral("kiosk")));
    // Comes last: it places an order through the server and builds a service on the settings
    // stored above.
    newOrder();
  }
  void TearDown() override {
    // The driver override and the store data are set through static calls, so they would outlive
    // this fixture and reach the next test if not cleared here.
    PaymentTerminalApi::setDriverOverrideForTesting({});
    // The service goes before the fake terminal and the server it talks to.
    service.reset();
    pax.reset();
    DataService::setStoreData(nullptr);
    Providers::reset();
    local.reset();
    PaymentTestBase::TearDown();
  }

  // A fresh sale: the terminal approves what it is asked; a new order made as a kiosk makes one
  // (two items, sent, locked by this terminal); an empty journal and a service of its own.
  void newOrder() {
    // Drops an override left by an earlier sale, which would otherwise keep this one from reaching
    // the fake terminal.
    PaymentTerminalApi::setDriverOverrideForTesting({});
    useSurcharge({});
    pax->server().handle([](const FakeRequest& request) {
      return FakePaxTerminal::answer(paxReply(QByteArray::fromBase64(request.rawQuery), "000000", "OK", "000000"));
    });
    // Frames are counted from zero for each order, so the tests can compare totals rather than
    // differences.
    pax->clearRequests();
    ASSERT_EQ(store("POST", "/api/order?order_type=to%20go&staff=Kiosk&guests=1").status, 200);
    for (qint64 item : {1001, 1003})
      ASSERT_EQ(local->call("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}},
                            QStringLiteral("pos-1"))
                    .status,
                200);
    const store_server_test::Answer sent = store("POST", "/v2/details/send/new");
    ASSERT_EQ(sent.status, 200) << sent.text().toStdString();
    id = QString::fromStdString(sent.json()["id"].get<std::string>());
    // The order id is part of the file name, so a new order starts with an empty journal and
    // nothing has to be deleted.
    journalPath = dir.filePath(QStringLiteral("card_approvals-%1.journal").arg(id));
    service.reset();
    host = std::make_shared<ApiPaymentOrderHost>();
    host->setCurrentOrder(Order::fromJson(sent.json()));
    service = std::make_unique<PaymentService>(host, nullptr, CardApprovalJournal(journalPath));
    // Forgets the calls that built the order, leaving only those the sale itself makes.
    local->faults().clearRequests();
  }
  store_server_test::Answer store(const QByteArray& method, const QString& path, const QString& device = QStringLiteral("pos-1")) {
    return local->call(method, path, QByteArray(), device);
  }
  // Every kind, none included, stores a setting; none is told apart by adjustment type 2. For
  // example, flat gives type 0 with flag 1, displayOnly gives type 0 with flag 0 and the display
  // mark, and cashDiscountStore gives type 1 with flag 0.
  void useSurcharge(const CardSaleSurcharge& surcharge) {
    auto stored = std::make_shared<Data>();
    TipsSetting tips;
    tips.paymentAdjustmentType = surcharge.kind == SurchargeKind::none ? 2 : surcharge.kind == SurchargeKind::cashDiscountStore ? 1 : 0;
    tips.ccSurchargeFlag = surcharge.kind == SurchargeKind::flat ? 1 : 0;
    tips.ccSurchargeValue = surcharge.value;
    tips.ccSurchargeDisplayOnly = surcharge.kind == SurchargeKind::displayOnly;
    stored->tipsSetting = tips;
    DataService::setStoreData(stored);
  }
  // Reads the order from the server by id, not from the host's copy, so it shows what the store
  // really recorded. It is null when the server has no such order.
  Order::Ptr stored() const {
    const std::optional<Json> o = local->order(id);
    return o ? Order::fromJson(*o) : nullptr;
  }
  CardSale::Result charge(std::optional<qint64> typed = {}, std::optional<qint64> tip = {}) {
    return run(service->charge({.orderId = id, .typedCents = typed, .tipCents = tip}));
  }
  // The journal once every job queued on it has run.
  CardApprovalJournal journal() const {
    // Journal jobs run on a worker, so reading the file earlier could miss an entry still being
    // written or removed. A wait that times out fails the test but still returns the journal.
    EXPECT_TRUE(waitFor([] { return CardApprovalJournal::workerIdle(); }));
    return CardApprovalJournal(journalPath);
  }

  // The server keeps its files here, and the journals go in the second folder. Both are declared
  // before the objects that use them, so they are destroyed after them.
  QTemporaryDir data;
  QTemporaryDir dir;
  QString journalPath;
  std::unique_ptr<store_server_test::LocalServer> local;
  std::unique_ptr<FakePaxTerminal> pax;
  std::shared_ptr<ApiPaymentOrderHost> host;
  std::unique_ptr<PaymentService> service;
  QString id;
};

int cardPayments(const Order& order) {
  int n = 0;
  for (const PaymentDetail& p : order.paymentList) n += p.paymentType == QLatin1String("credit") ? 1 : 0;
  return n;
}

TEST_F(CardSaleRoadTest, TheRows) {
  using namespace card_sale_road;
  for (const CardSaleRoadCase& row : kCardSaleRoadCases) {
    SCOPED_TRACE(row.name);
    newOrder();
    // Must follow newOrder(), which resets the surcharge to none. The armed answers below come
    // after it for the same reason.
    useSurcharge(row.surcharge);
    const auto [beforeMethod, beforePath] = beforeCall(row);
    if (!beforeMethod.isEmpty()) {
      ASSERT_EQ(store(beforeMethod, beforePath).status, 200);
    }
    auto thrower = std::make_shared<ThrowingTerminal>();
    armAnswers(row, *pax, thrower, *local);

    const CardSale::Result first = charge(row.typed, row.pageTip);
    EXPECT_EQ(first.outcome, row.outcome);
    EXPECT_EQ(first.reasonKey, QString::fromLatin1(row.reasonKey));
    const QList<QByteArray> frames = pax->frames();
    // A sale reaches either the fake terminal or the throwing driver, so the sum of both is how
    // often a terminal was asked.
    const int asked = frames.size() + int(thrower->sales.size());
    // A negative sale amount in a row means the terminal must not be asked at all.
    if (row.sale < 0) {
      EXPECT_EQ(asked, 0) << "refused before the terminal";
    } else {
      ASSERT_EQ(asked, 1);
      if (!frames.isEmpty()) {
        EXPECT_EQ(amountsOf(frames[0]).first, row.sale);
        EXPECT_EQ(amountsOf(frames[0]).second, row.tip);
      } else {
        // The throwing driver sends no frame; it keeps the request, whose amount is turned into
        // cents before comparing.
        EXPECT_EQ(CardSale::centsOf(thrower->sales[0].amount), row.sale);
      }
      // The result must report the same amounts the terminal was asked for, so what the cashier
      // sees matches the card.
      EXPECT_EQ(first.charged.saleCents(), row.sale);
      EXPECT_EQ(first.charged.tipCents, row.tip);
    }
    EXPECT_EQ(journal().pending().size(), row.pending);
    EXPECT_EQ(journal().open().size(), row.open);
    EXPECT_EQ(stored()->paymentList.size(), row.storePayments);
    EXPECT_FALSE(TenderGate::running(id)) << "the gate opens when the sale ends";
    if (row.outcome == Outcome::declined) {
      EXPECT_EQ(first.decline, row.terminal == Terminal::noMoney ? PaymentResult::DeclineKind::insufficientFunds
                                                                 : PaymentResult::DeclineKind::declined);
    }

    // A second tap on the same order.
    const CardSale::Result again = charge();
    // Nothing is reset between the taps: the journal and payments left by the first decide whether
    // the second may charge.
    EXPECT_EQ(again.outcome, row.again);
    EXPECT_EQ(again.reasonKey, QString::fromLatin1(row.againKey));
    // This total covers both taps. If the first asked the terminal and the second was refused
    // before it, the count stays 1.
    EXPECT_EQ(pax->frames().size() + thrower->sales.size(), row.terminalSales);
    const int approvals = approvalsOf(row);
    EXPECT_EQ(cardPayments(*stored()), approvals) << "one card payment at the store for each approval";
    // A typed amount may cover only part of the balance, so the paid status is checked only when
    // none was typed; a typed 0 counts as none.
    if (approvals > 0 && row.typed.value_or(0) == 0) {
      EXPECT_EQ(stored()->orderStatus, "paid");
    }
  }
}

// The intent must be on disk before the terminal is asked: a journal that cannot be written
// refuses the sale, and the terminal hears nothing.
TEST_F(CardSaleRoadTest, AJournalThatCannotBeWrittenRefusesTheSale) {
  // SetUp has already given this path to the service, so the folder only has to exist before the
  // charge tries to write there.
  ASSERT_TRUE(QDir().mkpath(journalPath));  // a folder where the file would be
  const CardSale::Result result = charge();
  EXPECT_EQ(result.outcome, CardSale::Outcome::notStarted);
  EXPECT_EQ(result.reasonKey, CardSale::kJournalUnavailableKey);
  EXPECT_TRUE(pax->frames().isEmpty());
  EXPECT_TRUE(stored()->paymentList.isEmpty());
}

// A sale the terminal did not confirm keeps every tender of the order out, not only the card,
// until a manager resolves it; the order then takes a card again.
TEST_F(CardSaleRoadTest, AnUnconfirmedSaleHoldsTheOrderUntilAManagerResolvesIt) {
  pax->server().handle([](const FakeRequest&) { return FakeReply::dropped(); });
  const CardSale::Result lost = charge();
  ASSERT_EQ(lost.outcome, CardSale::Outcome::unconfirmed);
  // The gate answers with a text key when it refuses a tender, so holding a QString means cash was
  // kept out.
  const auto cash = run(TenderGate::enter(id, TenderGate::Tender::cash, journal()));
  ASSERT_TRUE(std::holds_alternative<QString>(cash));
  EXPECT_EQ(std::get<QString>(cash), TenderGate::kMoneyInFlightKey);

  // The sale key from the lost result tells the service which open sale the manager is settling.
  ASSERT_TRUE(run(service->resolveOpenSale(lost.saleKey, QStringLiteral("Manager"))));
  // The dropping handler stays in place until replaced, so the approving one is put back before
  // the next charge.
  pax->server().handle([](const FakeRequest& request) {
    return FakePaxTerminal::answer(paxReply(QByteArray::fromBase64(request.rawQuery), "000000", "OK", "000000"));
  });
  const CardSale::Result paid = charge();
  EXPECT_EQ(paid.outcome, CardSale::Outcome::approvedRecorded);
  // One frame from the lost sale and one from the approved sale: neither the cash attempt nor the
  // manager's step asked the terminal.
  EXPECT_EQ(pax->frames().size(), 2);
  EXPECT_EQ(stored()->orderStatus, "paid");
}
