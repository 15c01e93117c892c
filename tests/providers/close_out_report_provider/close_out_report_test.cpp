/*
 * The tests drive CloseOutReport against a local store server: they check the period it asks for,
 * the answer it keeps, the pages it renders and the close-out it posts. A fetch runs in a fixed
 * order: adjust the period, get the answer, keep it, read it as a close-out, render it, and put
 * the images into the holder's state. The renderer and the kept answer are static, so they are
 * shared between holders and have to be reset after a test. Calls made as "pos-A" play another
 * terminal and show what the store itself holds.
 */
#include "providers/close_out_report_provider/close_out_report.h"

#include <gtest/gtest.h>

#include <time.h>

#include "services/http/http_client.h"
#include "services/store/store_on_local_server.h"
#include "utils/async/fake_clock.h"
#include "support/scoped_zone.h"
#include "utils/json.h"

using store_server_test::Answer;

namespace {

// Hour and minute default to 0, so at(2024, 5, 1) is midnight, the form in which a bare chosen day
// is passed.
DateTime at(int y, int mo, int d, int h = 0, int mi = 0) { return DateTime::fromFields(y, mo, d, h, mi); }

}  // namespace

// The close-outs of a local store server, which holds a paid order of another terminal.
class CloseOutReportTest : public StoreOnLocalServer {
 protected:
  void SetUp() override {
    StoreOnLocalServer::SetUp();
    // A fatal failure in the base set-up only returns from that function, so without this check
    // the calls below would run on a server that may not have started.
    if (HasFatalFailure()) return;
    // The order of the calls matters: the line, the payment and the unlock name no order, so they
    // rely on pos-A still holding the one opened here.
    ASSERT_EQ(server->call("POST", "/api/order?order_type=to%20go&staff=Manager", QByteArray(), "pos-A").status, 200);
    ASSERT_EQ(server->call("POST", "/v3/details", Json{{"itemId", 1006}, {"quantity", 1}, {"menuId", 1}}, "pos-A").status, 200);
    ASSERT_EQ(server->call("POST", "/v2/payment/cash?paid_amount=10", QByteArray(), "pos-A").status, 200);
    ASSERT_EQ(server->call("GET", "/api/order/unlock", QByteArray(), "pos-A").status, 200);
  }
  void TearDown() override {
    // A test's renderer captures that test's local variables by reference, so it must not stay
    // installed once the test has ended.
    CloseOutReport::resetForTesting();
    StoreOnLocalServer::TearDown();
  }
  QList<store_server::HttpCall> asked() const { return server->requests("GET", "/api/report/closeout"); }
  // The store's close-out of a period as another terminal asks it.
  Json storesCloseout(const QString& query) const {
    const Answer a = server->call("GET", "/api/report/closeout?" + query, QByteArray(), "pos-A");
    // The ASSERT macros work only in functions that return nothing, so a failed call is noted here
    // and a null Json is returned.
    EXPECT_EQ(a.status, 200) << a.text().toStdString();
    return a.status == 200 ? a.json() : Json();
  }
  // Today's period, from 6:00 to 6:00 the next day.
  static DateTime todayAt6(int days = 0) {
    // The day is moved on the calendar and 6:00 set afterwards, so the result stays at 6:00 even
    // when a clock change lies between; adding 24 hours would miss it by an hour.
    const QDate d = QDate::currentDate().addDays(days);
    return at(d.year(), d.month(), d.day(), 6);
  }
};

TEST_F(CloseOutReportTest, OneChosenDayCoversThatWholeDayAndBefore6TheDayBefore) {
  // The clock-change rows hold only in a zone that shifts on those dates. There, 24 hours after
  // midnight on March 10 is 01:00 on March 11, and 24 hours after midnight on November 3 is 23:00
  // the same day, so an end found by adding hours would fail.
  ScopedZone zone("America/New_York");
  struct Row {
    const char* name;
    DateTime start, end, now;
    DateTime from, to;
  };
  // Bare days run from the start's midnight to the midnight after the end day, and a current time
  // before 6:00 moves both back one day: May 1 asked at 05:30 gives April 30 to May 1. With the
  // start a day after the end, both bounds meet at May 2 and the period is empty. Bounds that
  // carry a time pass through, even at 04:00.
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
  // getCloseout takes no current time, so the clock in use decides the shift: at 05:30 the chosen
  // May 1 is asked as April 30 to May 1, as the request target below shows.
  FakeClock clock(at(2024, 5, 1, 5, 30).epochMicros());
  ScopedClock use(clock);
  // A store server of another make answers a short close-out.
  const Json answer = Json::parse(R"({"from":"2024-04-30T00:00:00","to":"2024-05-01T00:00:00"})");
  server->faults().refuseNext("GET", "/api/report/closeout", store_server::HttpAnswer::json(QByteArray::fromStdString(answer.dump())));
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
  ASSERT_EQ(asked().size(), 1);
  // Bob is sent as a key with a value, while the terminal that was not given leaves its bare key
  // without an equals sign.
  EXPECT_EQ(asked()[0].target,
            "/api/report/closeout?start=2024-04-30+00%3A00%3A00.000&end=2024-05-01+00%3A00%3A00.000&closeout_by=Ann"
            "&closeout_for_staff=Bob&closeout_for_terminal");
  // The raw answer is kept before it is read as a close-out, so it is there although no page was
  // rendered.
  ASSERT_TRUE(CloseOutReport::lastCloseoutAnswer());
  EXPECT_EQ(*CloseOutReport::lastCloseoutAnswer(), answer);
  EXPECT_EQ(rendered, 0);  // the answer did not read as a close-out, so nothing was rendered
  EXPECT_TRUE(report.state().isEmpty());
}

TEST_F(CloseOutReportTest, TheStoresCloseOutBecomesThePagesOfTheState) {
  QList<QString> renderedFor;
  CloseOutReport::setImageRenderer([&](const Closeout& c) -> QCoro::Task<QList<QImage>> {
    renderedFor.append(c.branchName);
    co_return QList<QImage>{QImage(10, 20, QImage::Format_RGB32), QImage(10, 5, QImage::Format_RGB32)};
  });
  CloseOutReport report;
  int changes = 0;
  QObject::connect(&report, &StateHolder::changed, [&] { ++changes; });
  // The period reaches from yesterday 6:00 to tomorrow 6:00, so the order paid during set-up falls
  // inside it at whatever hour the test runs, and bounds with a time are not adjusted.
  run(report.getCloseout(todayAt6(-1), todayAt6(1), "Manager"));
  ASSERT_EQ(asked().size(), 1);
  // The query text is cut from the recorded request and sent again as pos-A, so both answers cover
  // exactly the same period.
  const Json stores = storesCloseout(QString::fromLatin1(asked()[0].target.mid(asked()[0].target.indexOf('?') + 1)));
  ASSERT_TRUE(CloseOutReport::lastCloseoutAnswer());
  EXPECT_EQ(*CloseOutReport::lastCloseoutAnswer(), stores) << "the store's own close-out of the period";
  EXPECT_EQ(renderedFor, QList<QString>{QString::fromStdString(stores.value("branchName", ""))});
  // Without this check, a missing branch name would pass the comparison above as empty text on
  // both sides.
  EXPECT_FALSE(renderedFor.value(0).isEmpty());
  ASSERT_EQ(report.state().size(), 2);
  EXPECT_EQ(report.state()[0].height(), 20);
  // Two pages give one change, since the list is put into the state as a whole.
  EXPECT_EQ(changes, 1);

  // For one terminal: the store gets its name.
  run(report.getCloseout(todayAt6(-1), todayAt6(1), "Manager", std::nullopt, QStringLiteral("T1")));
  EXPECT_EQ(asked().last().queryValue("closeout_for_terminal"), "T1");

  // A failed fetch leaves the pages and reaches the caller.
  server->faults().refuseNext("GET", "/api/report/closeout", 500, QStringLiteral("down"));
  EXPECT_THROW(run(report.getCloseout(todayAt6(-1), todayAt6(1), "Manager")), ApiError);
  EXPECT_EQ(report.state().size(), 2);
}

TEST_F(CloseOutReportTest, WithoutARendererTheAnswerIsKeptAndTheCallerTold) {
  CloseOutReport report;
  // The missing renderer is reported only after the fetch, which is why the answer is already kept
  // when the exception arrives.
  EXPECT_THROW(run(report.getCloseout(todayAt6(-1), todayAt6(1), "Manager")), std::logic_error);
  EXPECT_TRUE(CloseOutReport::lastCloseoutAnswer());
  EXPECT_TRUE(report.state().isEmpty());
}

TEST_F(CloseOutReportTest, DoCloseOutIsTrueOnlyOn200) {
  CloseOutReport report;
  const auto lastCloseOut = [this] { return server->call("GET", "/api/report/last-closeout-time", QByteArray(), "pos-A").body; };
  const QByteArray before = lastCloseOut();
  struct Row {
    const char* name;
    std::optional<store_server::HttpAnswer> answer;  // none: the store's own
    bool recorded;
  };
  // The store's own answer has to come last, because it moves the recorded time that the earlier
  // rows compare with. The 204 row shows that a success status other than 200 counts as not
  // recorded, and the 400 row that a refusal gives false and no exception.
  const QList<Row> rows{
      {"204 of a store server of another make", store_server::HttpAnswer::empty(204), false},
      {"refused", store_server::HttpAnswer::text(QStringLiteral("no"), 400), false},
      {"the store's 200", std::nullopt, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.answer) server->faults().refuseNext("POST", "/api/report/last-closeout-time", *r.answer);
    EXPECT_EQ(run(report.doCloseOut()), r.recorded);
    if (r.answer) {
      EXPECT_EQ(lastCloseOut(), before) << "nothing recorded";
    }
  }
  EXPECT_NE(lastCloseOut(), before) << "the store keeps the close-out's time";
}
