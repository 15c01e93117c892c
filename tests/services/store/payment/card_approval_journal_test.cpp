// The card-approval journal on its own: keys that keep payments apart, the answer written over
// a sale's intent, the refusal of a sale on an order with money in flight, compaction, the
// file's mode, a failed write reported as a failure, two processes writing at once, and a damaged
// file kept aside with every line of it that reads.
#include "services/store/payment/card_approval_journal.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <mutex>

#include <sys/stat.h>

#include "support/wait_for.h"
#include "utils/data_file.h"

namespace {

// A child process of this test program that writes to one journal (see JournalChild below).
QProcess* startJournalChild(const QString& path, const QString& mode, const QString& tag, int count) {
  auto* child = new QProcess;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("POS_JOURNAL_CHILD_PATH"), path);
  env.insert(QStringLiteral("POS_JOURNAL_CHILD_MODE"), mode);
  env.insert(QStringLiteral("POS_JOURNAL_CHILD_TAG"), tag);
  env.insert(QStringLiteral("POS_JOURNAL_CHILD_COUNT"), QString::number(count));
  child->setProcessEnvironment(env);
  child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  child->start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=DISABLED_JournalChild.*")});
  return child;
}

Json approval(const QString& order, const QString& reference, double total) {
  return Json{{"invoiceId", order.toStdString()},
              {"POSReferenceNumber", reference.toStdString()},
              {"RefNum", ""},
              {"authCode", "000000"},
              {"totalAmount", total}};
}

class CardApprovalJournalTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("card_approvals.journal"));
};

}  // namespace

// What the children do: "keep" appends approvals that are never recorded; "churn" appends and
// records approvals one after another (each record rewrites or empties the file).
TEST(DISABLED_JournalChild, Writes) {
  const QString path = qEnvironmentVariable("POS_JOURNAL_CHILD_PATH");
  const QString mode = qEnvironmentVariable("POS_JOURNAL_CHILD_MODE");
  const QString tag = qEnvironmentVariable("POS_JOURNAL_CHILD_TAG");
  const int count = qEnvironmentVariableIntValue("POS_JOURNAL_CHILD_COUNT");
  ASSERT_FALSE(path.isEmpty());
  CardApprovalJournal journal(path);
  for (int i = 0; i < count; ++i) {
    const Json body = approval(QStringLiteral("o-") + tag, tag + QString::number(i), 1.0 + i);
    ASSERT_TRUE(journal.add(body));
    if (mode == QLatin1String("churn")) {
      ASSERT_TRUE(journal.markSent(CardApprovalJournal::keyOf(body)));
      ASSERT_TRUE(journal.markRecorded(CardApprovalJournal::keyOf(body)));
    }
  }
}

// The main window empties the journal while the customer window appends an approval: with the
// lock no append is lost, whatever the interleaving.
TEST_F(CardApprovalJournalTest, TwoProcessesAppendingAndClearingAtOnceLoseNothing) {
  constexpr int kKept = 150;
  constexpr int kChurned = 150;
  std::unique_ptr<QProcess> keeper(startJournalChild(path, QStringLiteral("keep"), QStringLiteral("K"), kKept));
  std::unique_ptr<QProcess> churner(startJournalChild(path, QStringLiteral("churn"), QStringLiteral("C"), kChurned));
  ASSERT_TRUE(keeper->waitForFinished(60000));
  ASSERT_TRUE(churner->waitForFinished(60000));
  EXPECT_EQ(keeper->exitCode(), 0);
  EXPECT_EQ(churner->exitCode(), 0);

  const QList<CardApprovalJournal::Pending> pending = CardApprovalJournal(path).pendingEntries();
  ASSERT_EQ(pending.size(), kKept) << "every approval the store server has not recorded is still there";
  for (int i = 0; i < kKept; ++i) EXPECT_EQ(CardApprovalJournal::referenceOf(pending[i].body), QStringLiteral("K") + QString::number(i));
  EXPECT_EQ(CardApprovalJournal(path).lineCount(), kKept) << "the churner's finished entries were compacted away";
}

// Two approvals that look alike (test mode or offline: same order, amount, authorisation and
// no terminal reference) are two entries under their sales' own references; recording one
// leaves the other.
TEST_F(CardApprovalJournalTest, EqualApprovalsOfTwoSalesStayTwo) {
  CardApprovalJournal journal(path);
  const Json body = approval(QStringLiteral("o-1"), QStringLiteral("o-1"), 20.0);
  ASSERT_TRUE(journal.add(body, QStringLiteral("sale-a")));
  ASSERT_TRUE(journal.add(body, QStringLiteral("sale-b")));
  ASSERT_EQ(journal.pending().size(), 2);
  ASSERT_TRUE(journal.markRecorded(CardApprovalJournal::keyOf(body, QStringLiteral("sale-a"))));
  const QList<CardApprovalJournal::Pending> left = journal.pendingEntries();
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(left[0].key, CardApprovalJournal::keyOf(body, QStringLiteral("sale-b")));
  // The same sale written again (with its signature) stays one entry.
  Json signed_ = body;
  signed_["signature"] = "c2ln";
  ASSERT_TRUE(journal.add(signed_, QStringLiteral("sale-b")));
  ASSERT_EQ(journal.pending().size(), 1);
  EXPECT_EQ(journal.pending()[0]["signature"], "c2ln");
}

// The life of a sale: the intent holds the order back, the answer written over it closes the
// intent, the recording frees the order; a decline or a manager's word settles an intent.
TEST_F(CardApprovalJournalTest, AnIntentHoldsTheOrderUntilItsAnswerIsRecordedOrItIsSettled) {
  CardApprovalJournal journal(path);
  const Json intent = {{"invoiceId", "o-1"}, {"ecrRefNum", "R1"}, {"amount", 20.0}};
  ASSERT_EQ(journal.openSale(QStringLiteral("s1"), intent, 1000), CardApprovalJournal::Opening::started);
  EXPECT_EQ(journal.openSale(QStringLiteral("s2"), intent, 1001), CardApprovalJournal::Opening::inFlight)
      << "a second sale on the order while the first is at the terminal";
  EXPECT_EQ(journal.openSale(QStringLiteral("s3"), Json{{"invoiceId", "o-2"}}, 1002), CardApprovalJournal::Opening::started)
      << "another order is not held";
  ASSERT_TRUE(journal.settleOpen(QStringLiteral("s3"), QStringLiteral("declined")));

  const Json body = approval(QStringLiteral("o-1"), QStringLiteral("R1"), 20.0);
  ASSERT_TRUE(journal.add(body, QStringLiteral("s1")));
  EXPECT_TRUE(journal.open().isEmpty()) << "the answer is written over the intent";
  ASSERT_EQ(journal.inFlightFor(QStringLiteral("o-1")).size(), 1) << "the approval is not recorded yet";
  EXPECT_EQ(journal.openSale(QStringLiteral("s4"), intent, 1003), CardApprovalJournal::Opening::inFlight);
  ASSERT_TRUE(journal.markRecorded(CardApprovalJournal::keyOf(body, QStringLiteral("s1"))));
  EXPECT_TRUE(journal.inFlightFor(QStringLiteral("o-1")).isEmpty());
  EXPECT_EQ(QFileInfo(path).size(), 0) << "nothing live: the file is emptied";

  // An answer that never came keeps the entry open with what is known.
  ASSERT_EQ(journal.openSale(QStringLiteral("s5"), intent, 1004), CardApprovalJournal::Opening::started);
  ASSERT_TRUE(journal.markUnknown(QStringLiteral("s5"), Json{{"message", "timeout"}}));
  ASSERT_EQ(journal.open().size(), 1);
  EXPECT_EQ(journal.open()[0]["stage"], "unknown");
  EXPECT_EQ(journal.openSale(QStringLiteral("s6"), intent, 1005), CardApprovalJournal::Opening::inFlight);
  ASSERT_TRUE(journal.settleOpen(QStringLiteral("s5"), QStringLiteral("manager")));
  EXPECT_EQ(journal.openSale(QStringLiteral("s6"), intent, 1006), CardApprovalJournal::Opening::started);
}

// One sale left open must not keep every later sale's lines: the file holds what is live only.
TEST_F(CardApprovalJournalTest, CompactionKeepsOnlyWhatIsLive) {
  CardApprovalJournal journal(path);
  ASSERT_EQ(journal.openSale(QStringLiteral("stuck"), Json{{"invoiceId", "o-stuck"}}, 1), CardApprovalJournal::Opening::started);
  const QString signature(8000, QLatin1Char('S'));
  for (int i = 0; i < 200; ++i) {
    Json body = approval(QStringLiteral("o-%1").arg(i), QStringLiteral("R%1").arg(i), 10.0);
    const QString local = QStringLiteral("s%1").arg(i);
    ASSERT_EQ(journal.openSale(local, Json{{"invoiceId", body["invoiceId"]}}, 2 + i), CardApprovalJournal::Opening::started);
    ASSERT_TRUE(journal.add(body, local));
    body["signature"] = signature.toStdString();
    ASSERT_TRUE(journal.add(body, local));
    const QString key = CardApprovalJournal::keyOf(body, local);
    ASSERT_TRUE(journal.markSent(key));
    ASSERT_TRUE(journal.markRecorded(key));
  }
  EXPECT_EQ(journal.lineCount(), 1);
  EXPECT_LT(QFileInfo(path).size(), 1000);
  ASSERT_EQ(journal.open().size(), 1);
  EXPECT_EQ(journal.open()[0]["key"], "stuck");

  // A pending approval and its mark that it was sent survive the rewrite as they were.
  const Json body = approval(QStringLiteral("o-p"), QStringLiteral("RP"), 5.0);
  ASSERT_TRUE(journal.add(body, QStringLiteral("sp")));
  ASSERT_TRUE(journal.markSent(CardApprovalJournal::keyOf(body, QStringLiteral("sp"))));
  ASSERT_TRUE(journal.compact());
  const QList<CardApprovalJournal::Pending> pending = journal.pendingEntries();
  ASSERT_EQ(pending.size(), 1);
  EXPECT_TRUE(pending[0].sent);
  EXPECT_EQ(pending[0].key, CardApprovalJournal::keyOf(body, QStringLiteral("sp")));

  // An open entry too old to follow expires.
  const QList<Json> expired = journal.expireOpen(1 + CardApprovalJournal::kOpenLifetimeMicros);
  ASSERT_EQ(expired.size(), 1);
  EXPECT_TRUE(journal.open().isEmpty());
}

// What follows a guest device's approval outlives its record: the kitchen step and a signature
// added later stay through the rewrites that the record and other entries cause, each goes
// when it is done, and the entry with its last step; the file empties when nothing is left.
TEST_F(CardApprovalJournalTest, TheStepsAfterAnApprovalStayUntilEachIsDone) {
  CardApprovalJournal journal(path);
  const Json body = approval(QStringLiteral("o-guest"), QStringLiteral("RG"), 21.78);
  ASSERT_EQ(journal.openSale(QStringLiteral("sg"), Json{{"invoiceId", "o-guest"}}, 1), CardApprovalJournal::Opening::started);
  ASSERT_TRUE(journal.add(body, QStringLiteral("sg")));
  const QString key = CardApprovalJournal::keyOf(body, QStringLiteral("sg"));
  ASSERT_TRUE(journal.keepFollowUp(key, Json{{"invoiceId", "o-guest"}, {"kitchen", true}}));
  ASSERT_TRUE(journal.keepFollowUp(key, Json{{"signature", "iVBORw0K"}, {"transaction", "o-guest"}}));
  // Another sale comes and goes meanwhile (its record rewrites the file).
  const Json other = approval(QStringLiteral("o-other"), QStringLiteral("RO"), 5.0);
  ASSERT_TRUE(journal.add(other, QStringLiteral("so")));
  ASSERT_TRUE(journal.markRecorded(CardApprovalJournal::keyOf(other, QStringLiteral("so"))));
  ASSERT_TRUE(journal.markRecorded(key));
  EXPECT_TRUE(journal.pendingEntries().isEmpty());

  QList<CardApprovalJournal::FollowUp> left = journal.followUps();
  ASSERT_EQ(left.size(), 1) << "the record leaves the steps that follow it";
  EXPECT_EQ(left[0].key, key);
  EXPECT_EQ(left[0].orderId, QStringLiteral("o-guest"));
  EXPECT_TRUE(left[0].has(CardApprovalJournal::kStepKitchen));
  EXPECT_TRUE(left[0].has(CardApprovalJournal::kStepSignature));
  EXPECT_EQ(left[0].steps["transaction"], "o-guest");
  EXPECT_EQ(journal.lineCount(), 1) << "one line holds them after the rewrite";

  ASSERT_TRUE(journal.followUpDone(key, CardApprovalJournal::kStepKitchen));
  left = CardApprovalJournal(path).followUps();
  ASSERT_EQ(left.size(), 1);
  EXPECT_FALSE(left[0].has(CardApprovalJournal::kStepKitchen));
  EXPECT_TRUE(left[0].has(CardApprovalJournal::kStepSignature));
  ASSERT_TRUE(journal.followUpDone(key, CardApprovalJournal::kStepSignature));
  EXPECT_TRUE(journal.followUps().isEmpty());
  EXPECT_EQ(QFileInfo(path).size(), 0) << "nothing is left to keep";
}

// Card data: the file and its lock are this user's only from their creation on, and a card
// number is cut to its last four before it is written.
TEST_F(CardApprovalJournalTest, TheFileIsPrivateAndHoldsNoFullCardNumber) {
  const mode_t old = ::umask(0);
  CardApprovalJournal journal(path);
  Json body = approval(QStringLiteral("o-1"), QStringLiteral("R1"), 5.0);
  body["cardNum"] = "4111 1111 1111 1234";
  const bool added = journal.add(body);
  ::umask(old);
  ASSERT_TRUE(added);
  for (const QString& file : {path, path + QStringLiteral(".lock")}) {
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0) << file.toStdString();
    EXPECT_EQ(info.st_mode & 0777, 0600u) << file.toStdString();
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_FALSE(text.contains("4111")) << text.constData();
  EXPECT_EQ(journal.pending()[0]["cardNum"], "1234");
  const QList<std::pair<QString, QString>> cuts = {
      {"4111111111111234", "1234"}, {"************5678", "5678"}, {"XXXX-XXXX-XXXX-9012", "9012"}, {"34", "34"}, {"", ""}};
  for (const auto& [given, kept] : cuts) EXPECT_EQ(CardApprovalJournal::lastFour(given), kept) << given.toStdString();
}

// A write that cannot reach the disk says so, and so does a sale whose intent cannot be kept.
TEST_F(CardApprovalJournalTest, AFailedWriteIsReportedAsAFailure) {
  const QString blocked = dir.filePath(QStringLiteral("not-a-folder"));
  QFile plain(blocked);
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  CardApprovalJournal journal(blocked + QStringLiteral("/card_approvals.journal"));
  EXPECT_FALSE(journal.add(approval(QStringLiteral("o-1"), QStringLiteral("R1"), 5.0)));
  EXPECT_FALSE(journal.markSent(QStringLiteral("k")));
  EXPECT_FALSE(journal.markRecorded(QStringLiteral("k")));
  EXPECT_EQ(journal.openSale(QStringLiteral("s"), Json{{"invoiceId", "o-1"}}, 1), CardApprovalJournal::Opening::notWritten);
  EXPECT_FALSE(journal.settleOpen(QStringLiteral("s")));
}

// Work given to the worker thread comes back to the caller, in the order it was given.
TEST_F(CardApprovalJournalTest, LaterRunsOnTheWorkerAndAnswersInOrder) {
  CardApprovalJournal journal(path);
  QList<int> answers;
  bool done = false;
  auto body = [&]() -> QCoro::Task<> {
    auto first = journal.later([](CardApprovalJournal& j) { return j.add(approval("o-1", "R1", 1.0)) ? 1 : -1; });
    auto second = journal.later([](CardApprovalJournal& j) { return int(j.pending().size()) * 10; });
    answers.append(co_await first);
    answers.append(co_await second);
    done = true;
  };
  QCoro::Task<> running = body();
  ASSERT_TRUE(waitFor([&] { return done; }));
  EXPECT_EQ(answers, (QList<int>{1, 10}));
}

// A terminal's late answer to a sale it did not confirm is kept on that sale's open entry (the
// newest one sent under its reference), its card number cut; the entry stays open until settled.
TEST_F(CardApprovalJournalTest, ALateAnswerIsKeptOnItsOpenSale) {
  CardApprovalJournal journal(path);
  ASSERT_EQ(journal.openSale(QStringLiteral("old"), Json{{"invoiceId", "o-1"}, {"ecrRefNum", "R1"}}, 1),
            CardApprovalJournal::Opening::started);
  ASSERT_TRUE(journal.markUnknown(QStringLiteral("old")));
  ASSERT_EQ(journal.openSale(QStringLiteral("other"), Json{{"invoiceId", "o-2"}, {"ecrRefNum", "R2"}}, 2),
            CardApprovalJournal::Opening::started);
  const Json answer = {{"transactionNumber", "TN-1"}, {"authCode", "LATE"}, {"cardNum", "4111111111114242"}, {"totalAmount", 10.0}};
  EXPECT_FALSE(journal.noteLateAnswer(QStringLiteral("R9"), answer)) << "no sale sent under that reference";
  ASSERT_TRUE(journal.noteLateAnswer(QStringLiteral("R1"), answer));
  const QList<Json> open = journal.open();
  ASSERT_EQ(open.size(), 2);
  EXPECT_EQ(open[0]["key"], "old");
  EXPECT_EQ(open[0]["stage"], "late answer");
  EXPECT_EQ(open[0]["answer"]["authCode"], "LATE");
  EXPECT_EQ(open[0]["answer"]["cardNum"], "4242");
  EXPECT_EQ(open[1]["stage"], "intent");
  EXPECT_EQ(journal.inFlightFor(QStringLiteral("o-1")).size(), 1) << "the order is still held";
}

namespace {

QStringList journalWarnings;
std::mutex journalWarningsMutex;

void keepJournalWarning(QtMsgType, const QMessageLogContext& context, const QString& message) {
  if (QByteArray(context.category) != "pos.payment.journal") return;
  const std::lock_guard guard(journalWarningsMutex);
  journalWarnings.append(message);
}

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray lineOf(const char* kind, const QString& key, const Json& body = Json()) {
  Json line = {{"kind", kind}, {"key", key.toStdString()}};
  if (!body.is_null()) line["body"] = body;
  return QByteArray::fromStdString(line.dump());
}

}  // namespace

// A journal cut short by a power loss or holding garbage: the first read keeps the file as it was
// aside, logs that without a line of its content, and goes on with every line that reads; the
// approvals and their marks are all still there, and a later read finds nothing more to set aside.
TEST_F(CardApprovalJournalTest, ADamagedFileIsKeptAsideAndEveryReadableLineStays) {
  Json first = approval(QStringLiteral("o-1"), QStringLiteral("R1"), 12.5);
  first["cardNum"] = "9876";
  const Json second = approval(QStringLiteral("o-2"), QStringLiteral("R2"), 7.0);
  const Json third = approval(QStringLiteral("o-3"), QStringLiteral("R3"), 3.0);
  const QString k1 = CardApprovalJournal::keyOf(first), k2 = CardApprovalJournal::keyOf(second),
                k3 = CardApprovalJournal::keyOf(third);
  const QByteArray a1 = lineOf("approved", k1, first), a2 = lineOf("approved", k2, second),
                   a3 = lineOf("approved", k3, third), s1 = lineOf("sent", k1);
  struct Case {
    const char* name;
    QByteArray text;
    QList<QByteArray> kept;  // the fresh journal's lines
    QStringList pending;     // keys, in order
    int damaged;
  };
  const QList<Case> cases = {
      {"a torn last line", a1 + "\n" + s1 + "\n" + a2 + "\n" + a3.left(a3.size() / 2), {a1, s1, a2}, {k1, k2}, 1},
      {"garbage in the middle", a1 + "\n\x01\xff not json ]]\n" + s1 + "\n{\"kind\": \n" + a2 + "\n", {a1, s1, a2}, {k1, k2}, 2},
      {"an entry after a torn start", a1 + "\n" + a2.left(20) + a3 + "\n" + s1 + "\n", {a1, a3, s1}, {k1, k3}, 1},
      {"all three", a1.left(30) + "\n42\n" + a2 + "\n" + s1 + "\n" + a3.left(40), {a2, s1}, {k2}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    const QString journalPath = folder.filePath(QStringLiteral("card_approvals.journal"));
    {
      QFile file(journalPath);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.text);
    }
    journalWarnings.clear();
    const QtMessageHandler before = qInstallMessageHandler(keepJournalWarning);
    const QList<CardApprovalJournal::Pending> pending = CardApprovalJournal(journalPath).pendingEntries();
    qInstallMessageHandler(before);

    QStringList keys;
    for (const auto& entry : pending) keys.append(entry.key);
    EXPECT_EQ(keys, c.pending) << "every approval that reads is still pending";
    if (keys == c.pending && keys.first() == k1) {
      EXPECT_TRUE(pending[0].sent) << "its mark that it was sent stays";
    }

    const QStringList aside = QDir(folder.path()).entryList({QStringLiteral("card_approvals.journal.corrupt-*")}, QDir::Files);
    ASSERT_EQ(aside.size(), 1) << "the damaged file is kept aside";
    const QString asidePath = folder.filePath(aside[0]);
    EXPECT_EQ(fileBytes(asidePath), c.text) << "as it was";
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(asidePath).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u) << "it holds approvals: this user's only";
    ASSERT_EQ(::stat(QFile::encodeName(journalPath).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    QByteArray expected;
    for (const QByteArray& line : c.kept) expected += line + "\n";
    EXPECT_EQ(fileBytes(journalPath), expected) << "the fresh journal holds the lines that read, as they were";

    ASSERT_EQ(journalWarnings.size(), 1) << journalWarnings.join(u'\n').toStdString();
    const QString& warning = journalWarnings[0];
    EXPECT_TRUE(warning.contains(aside[0])) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("%1 damaged lines").arg(c.damaged))) << warning.toStdString();
    for (const QString& secret : {QStringLiteral("9876"), QStringLiteral("000000"), QStringLiteral("totalAmount"), k1, k2, k3})
      EXPECT_FALSE(warning.contains(secret)) << "no card data in the log: " << warning.toStdString();

    // The journal goes on: a new approval is written after the kept lines, and nothing else is
    // set aside.
    CardApprovalJournal journal(journalPath);
    ASSERT_TRUE(journal.add(approval(QStringLiteral("o-4"), QStringLiteral("R4"), 1.0)));
    EXPECT_EQ(journal.pending().size(), c.pending.size() + 1);
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("card_approvals.journal.corrupt-*")}, QDir::Files).size(), 1);
  }
}

// The rewrite keeps the order the lines were written in: an approval closes only the sale
// opened before it under its local reference, so a sale opened again under that reference
// after the approval stays open through any number of compactions.
TEST_F(CardApprovalJournalTest, CompactionKeepsASaleOpenedAfterTheApprovalOfItsReference) {
  const Json body = approval(QStringLiteral("o-1"), QStringLiteral("R1"), 9.0);
  const QString key = CardApprovalJournal::keyOf(body, QStringLiteral("s1"));
  Json approved = {{"kind", "approved"}, {"key", key.toStdString()}, {"ref", "s1"}, {"body", body}};
  const Json firstOpen = {{"key", "s1"}, {"invoiceId", "o-1"}, {"stage", "intent"}, {"at", 1}};
  const Json laterOpen = {{"key", "s1"}, {"invoiceId", "o-2"}, {"stage", "intent"}, {"at", 3}};
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lineOf("open", QStringLiteral("s1"), firstOpen) + "\n" + QByteArray::fromStdString(approved.dump()) +
               "\n" + lineOf("open", QStringLiteral("s1"), laterOpen) + "\n");
  }
  CardApprovalJournal journal(path);
  const auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    const QList<Json> open = journal.open();
    ASSERT_EQ(open.size(), 1) << "the later sale is still open";
    EXPECT_EQ(open[0]["invoiceId"], "o-2");
    ASSERT_EQ(journal.pending().size(), 1) << "and the approval still pending";
    EXPECT_EQ(journal.pending()[0]["invoiceId"], "o-1");
  };
  check("as written");
  ASSERT_TRUE(journal.compact());
  EXPECT_EQ(journal.lineCount(), 2) << "the closed sale is dropped";
  check("after a compaction");
  ASSERT_TRUE(journal.compact());
  check("after a second compaction");
  // Recording the approval leaves the later sale open.
  ASSERT_TRUE(journal.markRecorded(key));
  ASSERT_EQ(journal.open().size(), 1);
  EXPECT_EQ(journal.open()[0]["invoiceId"], "o-2");
  EXPECT_TRUE(journal.pending().isEmpty());
}

// A journal above its size limit (a compaction that never ran, a disk filled with something
// else) is not forgotten: it is kept aside for this user only, its approvals not recorded and
// its open sales go on in a fresh journal, in the order they were written, and the path it was
// kept under is given once for the staff's notice.
TEST_F(CardApprovalJournalTest, AJournalTooLargeToReadIsKeptAsideAndItsApprovalsGoOn) {
  const Json recorded = approval(QStringLiteral("o-1"), QStringLiteral("R1"), 4.0);
  const Json owed = approval(QStringLiteral("o-2"), QStringLiteral("R2"), 6.0);
  const Json late = approval(QStringLiteral("o-3"), QStringLiteral("R3"), 8.0);
  const QString k1 = CardApprovalJournal::keyOf(recorded), k2 = CardApprovalJournal::keyOf(owed),
                k3 = CardApprovalJournal::keyOf(late);
  const Json open = {{"key", "s9"}, {"invoiceId", "o-9"}, {"stage", "intent"}, {"at", 1}};
  QByteArray head = lineOf("approved", k1, recorded) + "\n" + lineOf("approved", k2, owed) + "\n" +
                    lineOf("sent", k2) + "\n" + lineOf("recorded", k1) + "\n" + lineOf("open", QStringLiteral("s9"), open) +
                    "\n" + "{\"kind\":\"approved\", torn\n";
  // Lines of finished sales fill it past the limit, then a hole, then one more approval.
  const QByteArray filler = lineOf("settled", QStringLiteral("old")) + "\n";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    file.write(head);
    QByteArray block;
    while (block.size() < 1024 * 1024) block += filler;
    while (file.size() <= DataFile::kJournalLimit) ASSERT_EQ(file.write(block), block.size());
    ASSERT_TRUE(file.seek(file.size() + 16 * 1024 * 1024));
    file.write("\n" + lineOf("approved", k3, late) + "\n");
  }
  const QByteArray original = fileBytes(path);
  CardApprovalJournal::takeKeptAside();

  CardApprovalJournal::admit(path);
  const QStringList aside = CardApprovalJournal::takeKeptAside();
  ASSERT_EQ(aside.size(), 1);
  EXPECT_TRUE(aside[0].startsWith(path + QStringLiteral(".corrupt-"))) << aside[0].toStdString();
  EXPECT_EQ(fileBytes(aside[0]), original) << "kept as it was";
  EXPECT_FALSE(QFile::permissions(aside[0]) & (QFileDevice::ReadOther | QFileDevice::ReadGroup)) << "this user's only";
  EXPECT_TRUE(CardApprovalJournal::takeKeptAside().isEmpty()) << "told once";

  CardApprovalJournal journal(path);
  const QList<CardApprovalJournal::Pending> pending = journal.pendingEntries();
  ASSERT_EQ(pending.size(), 2);
  EXPECT_EQ(pending[0].key, k2);
  EXPECT_TRUE(pending[0].sent);
  EXPECT_EQ(pending[1].key, k3) << "the approval after the hole as well";
  ASSERT_EQ(journal.open().size(), 1);
  EXPECT_EQ(journal.open()[0]["invoiceId"], "o-9");
  EXPECT_LT(QFileInfo(path).size(), 4096);
  struct stat info {};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  // A sound journal is left as it is.
  const QByteArray now = fileBytes(path);
  CardApprovalJournal::admit(path);
  EXPECT_EQ(fileBytes(path), now);
  EXPECT_TRUE(CardApprovalJournal::takeKeptAside().isEmpty());
}
