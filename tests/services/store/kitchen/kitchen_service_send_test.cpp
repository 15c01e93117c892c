// The kitchen service's send of new lines: packer and runner tickets around the send, tickets
// that cannot print, nothing to send, numbering first and the hand-held's kitchen copy.
#include "services/store/kitchen/kitchen_service_test_support.h"

namespace {

// Checks the order of events through sendsAtEnd, the number of sends seen when a ticket ended: -1
// while it is still printing, 0 if it ended before the send, 1 if after.
TEST_F(KitchenServiceTest, ThePackerIsAwaitedBeforeTheSendAndTheRunnerIsNot) {
  openOrder(mixed());
  // The runner must outlast the packer's 200 ms plus the send, otherwise it would have ended by
  // the time sendNew answers and its -1 could not be seen.
  printer->runnerMs = 600;
  printer->packerMs = 200;
  server->reply("POST", kSendNew, FakeReply::json(sent()));
  EXPECT_TRUE(run(kitchen->sendNew(false)));

  ASSERT_EQ(printer->calls.size(), 2);
  // Copied by value, so this keeps the state at the moment sendNew answered.
  const SlowPrinter::Call runner = printer->calls[0];
  const SlowPrinter::Call packer = printer->calls[1];
  EXPECT_EQ(runner.what, "runner");
  EXPECT_EQ(runner.lineIds, (QList<QString>{"n1", "m1"})) << "new without a send time, or modified";
  EXPECT_EQ(runner.historyEntries, 0) << "the runner goes without the line history";
  EXPECT_EQ(runner.sendsAtEnd, -1) << "the send did not wait for the runner tickets";
  EXPECT_EQ(packer.what, "packer");
  EXPECT_EQ(packer.lineIds, (QList<QString>{"n1", "m1"}));
  EXPECT_EQ(packer.historyEntries, 1) << "the packer has the order's line history";
  EXPECT_EQ(packer.sendsAtEnd, 0) << "the packer tickets ended before the send";
  EXPECT_EQ(server->requests("POST", kSendNew).size(), 1);
  EXPECT_TRUE(service->state()->areItemsSent()) << "the answer is the order service's state";

  // Goes back to the printer's own record, because the copy above stays at -1. The 3000 ms is an
  // upper limit for a ticket that takes 600.
  ASSERT_TRUE(waitFor([&] { return printer->calls[0].sendsAtEnd >= 0; }, 3000));
  EXPECT_EQ(printer->calls[0].sendsAtEnd, 1) << "the runner tickets ended after the send";
  EXPECT_TRUE(kitchenCopies.isEmpty()) << "no kitchen copy off the hand-held";
}
// A ticket failure is shown to the staff as an alert, while the send still answers true and
// releases the lock.
TEST_F(KitchenServiceTest, TicketsThatCannotPrintNeverStopTheSend) {
  struct Row {
    const char* name;
    bool failRunner;
    bool failPacker;
    QString alert;
  };
  const QList<Row> rows = {
      {"runner", true, false, "The runner tickets could not be printed: paper out"},
      {"packer", false, true, "The packer tickets could not be printed: paper out"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    alerts.failed.clear();
    printer->calls.clear();
    printer->failRunner = row.failRunner;
    printer->failPacker = row.failPacker;
    // Puts the unsent lines back, since the row before left the order sent.
    openOrder(mixed());
    server->reply("POST", kSendNew, FakeReply::json(sent()));
    EXPECT_TRUE(run(kitchen->sendNew()));
    EXPECT_EQ(server->requests("POST", kSendNew).size(), 1);
    // The runner is not awaited, so its failure can arrive after sendNew has answered; reading the
    // alerts at once could miss it.
    settle(50);
    EXPECT_EQ(alerts.failed, QList<QString>{row.alert});
    EXPECT_EQ(unlocks(), 1);
    EXPECT_TRUE(crashReports().isEmpty()) << "the send itself went through";
  }
}
// With every line already sent, the answer is true without a ticket or a POST. The one request
// that may remain is the unlock: 1 for sendNew(true), 0 for sendNew(false).
TEST_F(KitchenServiceTest, NothingToSend) {
  for (const bool unlock : {true, false}) {
    SCOPED_TRACE(unlock ? "unlock" : "keep the lock");
    openOrder(sent());
    EXPECT_TRUE(run(kitchen->sendNew(unlock)));
    EXPECT_TRUE(printer->calls.isEmpty());
    EXPECT_EQ(unlocks(), unlock ? 1 : 0);
    EXPECT_EQ(server->requests().size(), unlock ? 1 : 0) << "nothing sent, only the release";
  }
  openOrder(sent());
  EXPECT_TRUE(run(kitchen->sendAll()));
  EXPECT_EQ(unlocks(), 1) << "sendAll always lets the order go";
  EXPECT_EQ(server->requests().size(), 1);
}
// A line with a send time is not collected for tickets, but it is still unsent, so unlike in
// NothingToSend the POST goes out. The runner is called with an empty list and the packer is not
// called.
TEST_F(KitchenServiceTest, NoLineCollectedStillStartsTheRunnerAndSends) {
  Json timed = serviceLine("t1");
  timed["sendTime"] = "2026-12-15T10:00:00";
  openOrder(serviceOrder("o1", Json::array({seat(0, Json::array({timed}))})));
  server->reply("POST", kSendNew, FakeReply::json(sent()));
  EXPECT_TRUE(run(kitchen->sendNew(false)));
  ASSERT_EQ(printer->calls.size(), 1);
  EXPECT_EQ(printer->calls[0].what, "runner");
  EXPECT_TRUE(printer->calls[0].lineIds.isEmpty());
  EXPECT_TRUE(server->requests("GET", kHistory).isEmpty()) << "no line history without lines";
  EXPECT_EQ(server->requests("POST", kSendNew).size(), 1);
}
// The number request must be the first one, and both tickets must carry the "A-9" it returned
// rather than the empty number the order was opened with.
TEST_F(KitchenServiceTest, AnOrderWithoutNumberIsNumberedFirstAndTheTicketsUseTheNumberedOrder) {
  openOrder(mixed(""));
  server->reply("GET", "/v2/order/sequence-number", FakeReply::json(mixed("A-9")));
  server->reply("POST", kSendNew, FakeReply::json(sent()));
  EXPECT_TRUE(run(kitchen->sendNew(false)));
  const QList<FakeRequest> got = server->requests();
  ASSERT_GE(got.size(), 3);
  EXPECT_EQ(got[0].path, "/v2/order/sequence-number");
  ASSERT_EQ(printer->calls.size(), 2);
  EXPECT_EQ(printer->calls[0].orderNumber, "A-9");
  EXPECT_EQ(printer->calls[1].orderNumber, "A-9");
}
// By the time the copies are checked both sends have succeeded, so a copy taken from the current
// state would show its lines as sent.
TEST_F(KitchenServiceTest, TheHandHeldKitchenCopyIsTheOrderAsItWasBeforeTheSend) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
  openOrder(mixed());
  server->reply("POST", kSendNew, FakeReply::json(sent()));
  // sendNew and sendAll post to different routes, so each needs its own scripted answer.
  server->reply("POST", kSendUnsent, FakeReply::json(sent()));
  EXPECT_TRUE(run(kitchen->sendNew()));
  openOrder(mixed());
  EXPECT_TRUE(run(kitchen->sendAll()));
  settle(50);
  ASSERT_EQ(kitchenCopies.size(), 2);
  for (const Order& copy : kitchenCopies) {
    EXPECT_FALSE(copy.areItemsSent());
    EXPECT_EQ(copy.getDetail("n1")->sendStatus, QString("new"));
  }
}

}  // namespace
