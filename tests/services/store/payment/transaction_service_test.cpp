/*
 * Runs TransactionService against a fake HTTP server and a scripted card reader, then checks what
 * reached each of them. In a batch run, captures go to the reader one after another and are
 * recorded there, while batch posts and error lines are read back from the server's request list.
 * The batch posts are not awaited by the service, so the tests let them arrive before comparing.
 * The remaining tests cover fetching the unbatched list and taking up records that were stored
 * before a service was built.
 */
#include "services/store/payment/transaction_service.h"

#include <algorithm>

#include "local_storage/local_storage.h"
#include "services/http/http_test_base.h"
#include "sunmi_card_reader/sunmi_card_reader.h"
#include "support/wait_for.h"
#include "utils/json.h"
#include "utils/sp_utils.h"

namespace {

// A card reader that records each capture and answers from a script keyed by order number.
class ScriptedReader : public SunmiCardReaderPlatform {
 public:
  // The member order matters: captureOrder fills this struct by position.
  struct Capture {
    QString uuid;
    QString orderNumber;
    qint64 tipsCents = 0;
  };
  QCoro::Task<QString> voidOrder(QString, QString) override { co_return QString(); }
  // An order number without a scripted answer gets response code 000, which the service takes as a
  // successful capture, so tests script only the failures.
  QCoro::Task<QString> captureOrder(QString uuid, QString orderNumber, qint64 tipsCents) override {
    captures.append({uuid, orderNumber, tipsCents});
    co_return answers.value(orderNumber, QStringLiteral("{\"responseCode\":\"000\"}"));
  }
  QList<Capture> captures;
  QHash<QString, QString> answers;
};

// The two identifiers differ on purpose. The reader is called with refNum ("R-C1") and the batch
// endpoint gets posReferenceNumber ("C1"), so a mix-up of the two shows in the assertions.
TransactionResponse transaction(const char* reference, const char* status, std::optional<bool> pendingCapture,
                                std::optional<double> tip = std::nullopt) {
  TransactionResponse t;
  t.posReferenceNumber = QString::fromLatin1(reference);
  t.refNum = QStringLiteral("R-") + QString::fromLatin1(reference);
  t.status = QString::fromLatin1(status);
  t.isPendingCapture = pendingCapture;
  t.tipAmount = tip;
  return t;
}

class TransactionServiceTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    reader = std::make_shared<ScriptedReader>();
    // The fixture keeps its own shared pointer, so a test can still script answers and read
    // captures after handing the reader over.
    SunmiCardReaderPlatform::setInstance(reader);
    server->reply("POST", "/v2/creditcard/batch/reference", FakeReply::json(true));
  }
  void TearDown() override {
    // The instance is set statically and would otherwise outlive the test that installed it.
    SunmiCardReaderPlatform::setInstance(nullptr);
    HttpTestBase::TearDown();
  }
  // Waits before reading, so an id missing from the result was really not posted rather than just
  // late.
  QList<QString> batched() {
    settle(200);
    QList<QString> ids;
    for (const FakeRequest& r : server->requests("POST", "/v2/creditcard/batch/reference"))
      ids.append(QString::fromStdString(r.json()["transactionID"].get<std::string>()));
    std::sort(ids.begin(), ids.end());  // started without waiting: they may arrive in any order
    return ids;
  }
  // Each log body is a bare JSON string, not an object. This does not wait, so callers poll it
  // with waitFor.
  QStringList errors() {
    QStringList lines;
    for (const FakeRequest& r : server->requests("POST", "/api/log/error"))
      lines.append(QString::fromStdString(r.json().get<std::string>()));
    return lines;
  }

  std::shared_ptr<ScriptedReader> reader;
  TransactionService service;
};

TEST_F(TransactionServiceTest, VoidsAreMarkedPendingVoidsSkippedAndPendingCapturesCapturedWithTheirTips) {
  reader->answers.insert(QStringLiteral("R-C3"), QStringLiteral("{\"responseCode\":\"101\",\"msg\":\"expired\"}"));
  // V1 needs no pending-capture flag because its status decides first. PV is left alone although
  // its flag is true, and N1, whose flag is false, is neither captured nor batched.
  run(service.batchTransactions({transaction("V1", "Void", std::nullopt), transaction("PV", "Pending Void", true),
                                 transaction("C1", "Approved", true, 2.50), transaction("C2", "Approved", true, 1.15),
                                 transaction("C3", "Approved", true), transaction("N1", "Approved", false)}));
  ASSERT_EQ(reader->captures.size(), 3);
  EXPECT_EQ(reader->captures[0].orderNumber, "R-C1");
  EXPECT_EQ(reader->captures[0].tipsCents, 250);
  // 1.15 * 100 is slightly below 115 in binary floating point, so cutting off the fraction would
  // give 114. The amount has to be rounded.
  EXPECT_EQ(reader->captures[1].tipsCents, 115);
  // C3 carries no tip, which reaches the reader as 0.
  EXPECT_EQ(reader->captures[2].tipsCents, 0);
  EXPECT_EQ(reader->captures[0].uuid.size(), 16);
  EXPECT_NE(reader->captures[0].uuid, reader->captures[1].uuid);
  // C3 is absent: it was sent to the reader, but its answer was not 000.
  EXPECT_EQ(batched(), (QList<QString>{QStringLiteral("C1"), QStringLiteral("C2"), QStringLiteral("V1")}));
  ASSERT_TRUE(waitFor([&] { return !errors().isEmpty(); }));
  EXPECT_TRUE(errors().value(0).endsWith(QStringLiteral("batch failed - posReferenceNumber: C3, responseCode: 101, expired")))
      << errors().value(0).toStdString();
}

TEST_F(TransactionServiceTest, ReaderAnswerThatIsNotJsonIsLoggedAndTheLoopGoesOn) {
  reader->answers.insert(QStringLiteral("R-C1"), QStringLiteral("not json"));
  run(service.batchTransactions({transaction("C1", "Approved", true), transaction("C2", "Approved", true)}));
  EXPECT_EQ(batched(), QList<QString>{QStringLiteral("C2")});
  ASSERT_TRUE(waitFor([&] { return !errors().isEmpty(); }));
  EXPECT_TRUE(errors().value(0).endsWith(QStringLiteral("batch failed - posReferenceNumber: C1")))
      << errors().value(0).toStdString();
}

// V1 is posted before X throws, and C1 behind X never gets to the reader. Work already started is
// not undone by the exception.
TEST_F(TransactionServiceTest, MissingPendingCaptureFlagStopsAfterTheOnesBefore) {
  EXPECT_THROW(run(service.batchTransactions({transaction("V1", "Void", std::nullopt),
                                              transaction("X", "Approved", std::nullopt),
                                              transaction("C1", "Approved", true)})),
               std::invalid_argument);
  EXPECT_TRUE(reader->captures.isEmpty());
  EXPECT_EQ(batched(), QList<QString>{QStringLiteral("V1")});
}

TEST_F(TransactionServiceTest, UnbatchedListIsEmptyAfterAFailure) {
  // An object where a list is expected gives an empty result instead of an exception.
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json({{"not", "a list"}}));
  EXPECT_TRUE(run(service.getUnbatchedTransactions()).isEmpty());
  Json list = Json::array();
  list.push_back({{"POSReferenceNumber", "A"}, {"isPendingCapture", true}});
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(list));
  const QList<TransactionResponse> got = run(service.getUnbatchedTransactions());
  ASSERT_EQ(got.size(), 1);
  EXPECT_EQ(got[0].posReferenceNumber, "A");
  EXPECT_EQ(server->last("GET", "/v2/creditcard/transactions/unbatched")->query("terminal_ip").value_or(QString()),
            QStringLiteral("pos-1"));
}

// The records an earlier run kept are taken up as they read: a damaged file starts with none, and
// an entry that is no void or batch record is left out.
TEST_F(TransactionServiceTest, KeptRecordsAreTakenUpAsTheyRead) {
  struct Case {
    const char* name;
    QString kept;
    QStringList taken;
  };
  // In the last row, 7 is not a string, "refund:c" has another kind, ":d" has no kind and "batch"
  // has no id. The second "void:a" is a duplicate, so two records remain, in stored order.
  const QList<Case> cases = {
      {"nothing kept", QString(), {}},
      {"not JSON", QStringLiteral("[\"void:a\""), {}},
      {"not a list", QStringLiteral(R"({"void":"a"})"), {}},
      {"records among others", QStringLiteral(R"(["void:a", 7, "batch:b", "refund:c", ":d", "void:a", "batch"])"),
       {QStringLiteral("void:a"), QStringLiteral("batch:b")}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    ASSERT_TRUE(SpUtil::putString(LocalStorage::Keys::unrecordedCardRecords, row.kept));
    // Needs a new instance, since the fixture's service was built before this row was stored.
    const TransactionService restarted;
    EXPECT_EQ(restarted.unrecorded(), row.taken);
  }
}

}  // namespace
