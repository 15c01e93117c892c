// A card sale whose answer may never come back is not confirmed on every driver (never a
// decline, never an exception), and an approval holds no more than the card's last four digits.
#include "services/payment_terminal/payment_terminal_api.h"

#include "services/codepay_service/codepay_service.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_test_base.h"
#include "support/fake_codepay_terminal.h"
#include "support/fake_dejavoo_terminal.h"
#include "support/fake_pax_terminal.h"
#include "utils/async/fake_clock.h"
#include "utils/codepay_utils/codepay_utils.h"

namespace {

class PaymentTerminalUnknownTest : public PaymentTestBase {
 protected:
  void TearDown() override {
    // The driver override and the Codepay state are both static and would carry over into the next
    // test if they were not reset here.
    PaymentTerminalApi::setDriverOverrideForTesting({});
    CodepayService::resetForTesting();
    PaymentTestBase::TearDown();
  }
  static void useTerminal(const QString& type, const QString& ip) {
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = type;
    setting.paymentSetting.ipAddress = ip;
    setting.paymentSetting.hardwareSerialNumber = QStringLiteral("HSN-1");
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  // The sale run with the clock moved past every limit the drivers have.
  static PaymentResult saleAgainstTheClock(const QString& type, FakeClock& clock) {
    auto pending = start(PaymentTerminalApi(type).payCC(QStringLiteral("ref-1"), false, 10.0, 0.0));
    // At most 400 steps of 1000 ms, so 400 s of virtual time. The PAX sale limit of 120 s is
    // passed after about 120 steps, and the loop ends as soon as the sale does.
    for (int i = 0; i < 400 && !pending->done; ++i) {
      clock.advance(1000);
      // Events run between the steps, so a timer that a driver starts only after an earlier reply
      // still gets its turn. One big jump could miss it.
      settle(5);
    }
    EXPECT_TRUE(pending->done);
    // An exception is a failure of its own here: a sale without an answer has to return a result.
    // The empty result lets the caller's checks carry on.
    if (pending->error) {
      ADD_FAILURE() << "the sale threw instead of answering";
      return {};
    }
    return pending->result.value_or(PaymentResult{});
  }
};

// A driver that answers a full card number, as a scripted terminal might.
class FullNumberTerminal : public CardTerminalClient {
 public:
  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest) override {
    auto response = std::make_shared<PaymentResponse>();
    // The groups are separated by blanks and the last one differs from the others, so keeping the
    // wrong four digits would show.
    response->cardNum = QStringLiteral("4111 1111 1111 4242");
    response->statusID = PaymentResponse::kApproved;
    co_return PaymentResult::success(response);
  }
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> batchClose(QString) override { co_return PaymentResult::failure("no"); }
};

}  // namespace

TEST_F(PaymentTerminalUnknownTest, PaxAndDejavooSalesWithoutAnAnswerAreNotConfirmed) {
  struct Row {
    const char* name;
    const char* type;
    bool dropped;  // the connection closes after the sale went out; else the terminal never answers
  };
  const QList<Row> rows = {
      {"PAX, dropped connection", "pax", true},
      {"PAX, no answer within the limit", "pax", false},
      {"Dejavoo, dropped connection", "dejavoo", true},
      {"Dejavoo, no answer within the limit", "dejavoo", false},
  };
  // One terminal of each kind for all its rows (a PAX terminal's certificate is pinned).
  FakePaxTerminal pax;
  FakeDejavooTerminal dejavoo;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeClock clock;
    ScopedClock use(clock);
    // The late reply's delay of 600000 is more than the 400 times 1000 by which the helper moves
    // the clock, so the limit comes first.
    const FakeReply reply = row.dropped ? FakeReply::dropped() : FakeReply::text("late", 200).after(600000);
    if (QLatin1String(row.type) == QLatin1String("pax")) {
      pax.server().replyOnce(reply);
      useTerminal(row.type, pax.host());
    } else {
      // The sale asks first whether the terminal knows the reference already.
      dejavoo.replyOnce(FakeDejavooTerminal::xml(
          QStringLiteral("<response><ResultCode>2</ResultCode><Message>Not found</Message></response>")));
      // Replies are used in the order they were queued: the first answers the lookup, this one
      // meets the sale itself.
      dejavoo.replyOnce(reply);
      useTerminal(row.type, dejavoo.host());
    }
    const PaymentResult result = saleAgainstTheClock(QString::fromLatin1(row.type), clock);
    EXPECT_FALSE(result.isSuccess);
    // A decline also has isSuccess false. This flag is what tells a sale that may have gone
    // through from one that was refused.
    EXPECT_TRUE(result.unconfirmed);
    EXPECT_EQ(result.message, PaymentResult::kNotConfirmed);
  }
}

TEST_F(PaymentTerminalUnknownTest, CodepaySalesWithoutAnAnswerAreNotConfirmed) {
  EXPECT_TRUE(SpUtil::putString(CodepayUtils::kAppIdKey, QStringLiteral("app-1")));
  struct Row {
    const char* name;
    bool close;
  };
  for (const Row& row : {Row{"the terminal closes the socket after the sale", true}, Row{"no answer in time", false}}) {
    SCOPED_TRACE(row.name);
    FakeClock clock;
    ScopedClock use(clock);
    FakeCodepayTerminal terminal;
    // Returning no value means the frame gets no answer. In the first row the connections are
    // closed as well, once the frame has arrived.
    terminal.onFrame = [&terminal, row](const Json&) {
      if (row.close) terminal.closeConnections();
      return std::nullopt;
    };
    useTerminal(QStringLiteral("codepay"), terminal.host());
    const PaymentResult result = saleAgainstTheClock(QStringLiteral("codepay"), clock);
    EXPECT_TRUE(result.unconfirmed);
    EXPECT_EQ(result.message, PaymentResult::kNotConfirmed);
    // Needed inside the loop too, since the next row starts a new terminal and must not meet the
    // service state left by this one.
    CodepayService::resetForTesting();
  }
}

TEST_F(PaymentTerminalUnknownTest, AnApprovalKeepsOnlyTheLastFourDigits) {
  auto terminal = std::make_shared<FullNumberTerminal>();
  // The override ignores the type it is asked for and gives out the same driver each time. The
  // captured pointer keeps that driver alive.
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString&) { return terminal; });
  useTerminal(QStringLiteral("scripted"), QStringLiteral("127.0.0.1"));
  const PaymentResult result = run(PaymentTerminalApi(QStringLiteral("scripted")).payCC(QStringLiteral("r"), false, 5.0, 0.0));
  ASSERT_TRUE(result.isSuccess);
  EXPECT_EQ(result.response->cardNum, "4242");
  // The EBT sale ends in the same pay() of the driver, and its answer must be shortened just like
  // that of the card sale.
  const PaymentResult ebt = run(PaymentTerminalApi(QStringLiteral("scripted")).payEBT(QStringLiteral("r"), QStringLiteral("food"), 5.0));
  ASSERT_TRUE(ebt.isSuccess);
  EXPECT_EQ(ebt.response->cardNum, "4242");
}
