#include "providers/close_out_report_provider/close_out_report.h"

#include <gtest/gtest.h>

#include <time.h>

#include "services/http/http_test_base.h"
#include "support/closeout_sample.h"
#include "utils/async/fake_clock.h"
#include "support/scoped_zone.h"
#include "utils/json.h"

namespace {

// A close-out answer with every section.
Json fullCloseout() {
  return CloseoutSample::fullReply();
}

DateTime at(int y, int mo, int d, int h = 0, int mi = 0) { return DateTime::fromFields(y, mo, d, h, mi); }

}  // namespace

class CloseOutReportTest : public HttpTestBase {
 protected:
  void TearDown() override {
    CloseOutReport::resetForTesting();
    HttpTestBase::TearDown();
  }
};

TEST_F(CloseOutReportTest, OneChosenDayCoversThatWholeDayAndBefore6TheDayBefore) {
  ScopedZone zone("America/New_York");
  struct Row {
    const char* name;
    DateTime start, end, now;
    DateTime from, to;
  };
  const QList<Row> rows{
      {"at 10:00", at(2024, 5, 1), at(2024, 5, 1), at(2024, 5, 1, 10), at(2024, 5, 1), at(2024, 5, 2)},
      {"at 05:30", at(2024, 5, 1), at(2024, 5, 1), at(2024, 5, 1, 5, 30), at(2024, 4, 30), at(2024, 5, 1)},
      {"a start after the end", at(2024, 5, 2), at(2024, 5, 1), at(2024, 5, 3, 12), at(2024, 5, 2), at(2024, 5, 2)},
      {"a period is asked unchanged", at(2024, 5, 1, 6), at(2024, 5, 3, 6), at(2024, 5, 3, 4), at(2024, 5, 1, 6),
       at(2024, 5, 3, 6)},
      {"spring-forward day (23 hours)", at(2024, 3, 10), at(2024, 3, 10), at(2024, 3, 10, 12), at(2024, 3, 10),
       at(2024, 3, 11)},
      {"fall-back day (25 hours)", at(2024, 11, 3), at(2024, 11, 3), at(2024, 11, 3, 12), at(2024, 11, 3),
       at(2024, 11, 4)},
      {"05:00 after the fall-back night", at(2024, 11, 4), at(2024, 11, 4), at(2024, 11, 4, 5), at(2024, 11, 3),
       at(2024, 11, 4)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const auto [from, to] = CloseOutReport::period(r.start, r.end, r.now);
    EXPECT_EQ(from.toText(), r.from.toText());
    EXPECT_EQ(to.toText(), r.to.toText());
  }
}

TEST_F(CloseOutReportTest, GetCloseoutAsksTheAdjustedPeriodKeepsTheAnswerAndRendersIt) {
  FakeClock clock(at(2024, 5, 1, 5, 30).epochMicros());
  ScopedClock use(clock);
  const Json answer = Json::parse(R"({"from":"2024-04-30T00:00:00","to":"2024-05-01T00:00:00"})");
  server->reply("GET", "/api/report/closeout", FakeReply::json(answer));
  int rendered = 0;
  CloseOutReport::setImageRenderer([&](const Closeout&) -> QCoro::Task<QList<QImage>> {
    ++rendered;
    co_return QList<QImage>{QImage(10, 20, QImage::Format_RGB32), QImage(10, 5, QImage::Format_RGB32)};
  });
  CloseOutReport report;
  try {
    run(report.getCloseout(at(2024, 5, 1), at(2024, 5, 1), "Ann", QStringLiteral("Bob")));
  } catch (const std::exception& e) {
    // The close-out record needs every section; a short answer still reaches the slot.
    SUCCEED() << e.what();
  }
  const FakeRequest sent = only("GET", "/api/report/closeout");
  EXPECT_EQ(sent.rawQuery,
            "start=2024-04-30+00%3A00%3A00.000&end=2024-05-01+00%3A00%3A00.000&closeout_by=Ann"
            "&closeout_for_staff=Bob&closeout_for_terminal");
  ASSERT_TRUE(CloseOutReport::lastCloseoutAnswer());
  EXPECT_EQ(*CloseOutReport::lastCloseoutAnswer(), answer);
  EXPECT_EQ(rendered, 0);  // the answer did not read as a close-out, so nothing was rendered
  EXPECT_TRUE(report.state().isEmpty());
}

TEST_F(CloseOutReportTest, AReadableAnswerBecomesThePagesOfTheState) {
  server->reply("GET", "/api/report/closeout", FakeReply::json(fullCloseout()));
  QList<QString> renderedFor;
  CloseOutReport::setImageRenderer([&](const Closeout& c) -> QCoro::Task<QList<QImage>> {
    renderedFor.append(c.branchName);
    co_return QList<QImage>{QImage(10, 20, QImage::Format_RGB32), QImage(10, 5, QImage::Format_RGB32)};
  });
  CloseOutReport report;
  int changes = 0;
  QObject::connect(&report, &StateHolder::changed, [&] { ++changes; });
  run(report.getCloseout(at(2024, 5, 1, 6), at(2024, 5, 2, 6), "Ann", std::nullopt, QStringLiteral("T1")));
  EXPECT_EQ(renderedFor, QList<QString>{"Downtown"});
  ASSERT_EQ(report.state().size(), 2);
  EXPECT_EQ(report.state()[0].height(), 20);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(only("GET", "/api/report/closeout").query("closeout_for_terminal"), "T1");

  // A failed fetch leaves the pages and reaches the caller.
  server->reply("GET", "/api/report/closeout", FakeReply::text("down", 500));
  EXPECT_THROW(run(report.getCloseout(at(2024, 5, 1, 6), at(2024, 5, 2, 6), "Ann")), ApiError);
  EXPECT_EQ(report.state().size(), 2);
}

TEST_F(CloseOutReportTest, WithoutARendererTheAnswerIsKeptAndTheCallerTold) {
  server->reply("GET", "/api/report/closeout", FakeReply::json(fullCloseout()));
  CloseOutReport report;
  EXPECT_THROW(run(report.getCloseout(at(2024, 5, 1, 6), at(2024, 5, 2, 6), "Ann")), std::logic_error);
  EXPECT_TRUE(CloseOutReport::lastCloseoutAnswer());
  EXPECT_TRUE(report.state().isEmpty());
}

TEST_F(CloseOutReportTest, DoCloseOutIsTrueOnlyOn200) {
  CloseOutReport report;
  struct Row {
    const char* name;
    FakeReply reply;
    bool recorded;
  };
  const QList<Row> rows{
      {"200", FakeReply::empty(200), true},
      {"204", FakeReply::empty(204), false},
      {"400", FakeReply::text("no", 400), false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    server->replyOnce("POST", "/api/report/last-closeout-time", r.reply);
    EXPECT_EQ(run(report.doCloseOut()), r.recorded);
  }
}
