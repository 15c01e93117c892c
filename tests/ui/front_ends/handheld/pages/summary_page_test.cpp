// The hand-held's summary, opened from the main menu by taps, against the fake store server.
#include "ui/front_ends/handheld/pages/summary_page/summary_page.h"

#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <atomic>
#include <memory>

#include "ui/front_ends/handheld/handheld_test_base.h"
#include "ui/front_ends/handheld/pages/home_page/home_page.h"
#include "utils/json.h"

using handpos::SummaryPage;
using handpos::SummaryPageFigures;

namespace {

Json entry(const char* id, const char* number, const char* status, double total, double paid, double tip,
           Json parts = nullptr) {
  Json e = {{"id", id},          {"orderNumber", number}, {"orderStatus", status}, {"orderType", "stay"},
            {"tableName", "A1"}, {"total", total},        {"paid", paid},          {"tip", tip}};
  if (!parts.is_null()) e["orders"] = parts;
  return e;
}

QList<SummaryOrder::Ptr> parsed(const Json& list) {
  QList<SummaryOrder::Ptr> out;
  for (const Json& item : list) out.append(SummaryOrder::fromJson(item));
  return out;
}

// The report the page tests are served: a plain paid order, a split order with an open and a paid
// part, a void order with a tip, an open one, and a partly voided one.
Json report() {
  return Json::array({
      entry("p1", "11", "paid", 20.00, 25.00, 3.10),
      entry("s12", "12", "open", 30.00, 10.00, 0.0,
            Json::array({entry("s12a", "12", "open", 15.00, 0.0, 0.0), entry("s12b", "12", "paid", 15.00, 10.00, 1.20)})),
      entry("v3", "13", "void", 8.00, 0.0, 0.50),
      entry("o4", "14", "open", 9.99, 4.00, 0.0),
      entry("x5", "15", "partialVoid", 5.00, 5.00, 0.0),
  });
}

TEST(HandheldSummaryFiguresTest, ChoosesAndAddsUpByTheTab) {
  const QList<SummaryOrder::Ptr> entries = parsed(report());
  const struct {
    const char* filter;
    QStringList ids;
    qint64 all, open;
    double paid, tips;
  } rows[] = {
      // p1 counts its total (overpaid), s12's paid part its paid, o4 its paid, x5 its paid; void adds its tip only.
      {"", {"p1", "s12", "v3", "o4", "x5"}, 6, 2, 20.00 + 10.00 + 4.00 + 5.00, 3.10 + 1.20 + 0.50},
      // The split order is listed by its open part alone and counts one open order.
      {"open", {"s12", "o4"}, 2, 2, 4.00, 0.0},
      // Its own status is open, but its paid part matches.
      {"paid", {"p1", "s12"}, 2, 0, 20.00 + 10.00, 3.10 + 1.20},
      {"void", {"v3"}, 1, 0, 0.0, 0.50},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.filter);
    const QList<SummaryOrder::Ptr> chosen = SummaryPageFigures::choose(entries, row.filter);
    QStringList ids;
    for (const auto& e : chosen) ids << e->id.value_or(QString());
    EXPECT_EQ(ids, row.ids);
    const Summary summary = SummaryPageFigures::summarize(chosen, row.filter);
    EXPECT_EQ(summary.allOrderCount, row.all);
    EXPECT_EQ(summary.openOrderCount, row.open);
    ASSERT_TRUE(summary.paidAmount && summary.tipsAmount);
    EXPECT_NEAR(*summary.paidAmount, row.paid, 1e-9);
    EXPECT_NEAR(*summary.tipsAmount, row.tips, 1e-9);
    EXPECT_FALSE(summary.closeOrderCount || summary.voidOrderCount || summary.orderTotals) << "only four fields are written";
  }
}

TEST(HandheldSummaryFiguresTest, EdgeEntriesAndCents) {
  const struct {
    const char* what;
    Json entries;
    const char* filter;
    qint64 all, open;
    double paid, tips;
  } rows[] = {
      // One part counts as a plain order, with its own amounts (not its part's).
      {"one part", Json::array({entry("a", "1", "paid", 7.0, 7.0, 1.0, Json::array({entry("a1", "1", "open", 99, 99, 9)}))}),
       "", 1, 0, 7.0, 1.0},
      // The own status matches, no part does: listed, adds nothing.
      {"split, no part matches",
       Json::array({entry("b", "2", "open", 10, 0, 0,
                          Json::array({entry("b1", "2", "paid", 5, 5, 1), entry("b2", "2", "paid", 5, 5, 1)}))}),
       "open", 0, 0, 0.0, 0.0},
      {"combined pays nothing", Json::array({entry("c", "3", "combined", 10, 10, 2)}), "", 1, 0, 0.0, 2.0},
      {"partly paid", Json::array({entry("d", "4", "open", 10, 2.5, 0)}), "", 1, 1, 2.5, 0.0},
      // Ten dimes are a dollar, exactly: added as doubles they fall short of it.
      {"ten dimes",
       [] {
         Json list = Json::array();
         for (int i = 0; i < 10; ++i) list.push_back(entry("e", "5", "paid", 0.1, 0.1, 0.1));
         return list;
       }(),
       "", 10, 0, 1.0, 1.0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const QList<SummaryOrder::Ptr> chosen = SummaryPageFigures::choose(parsed(row.entries), row.filter);
    EXPECT_EQ(chosen.size(), row.entries.size());
    const Summary summary = SummaryPageFigures::summarize(chosen, row.filter);
    EXPECT_EQ(summary.allOrderCount, row.all);
    EXPECT_EQ(summary.openOrderCount, row.open);
    EXPECT_EQ(summary.paidAmount, row.paid);
    EXPECT_EQ(summary.tipsAmount, row.tips);
  }
  EXPECT_EQ(SummaryPageFigures::capitalized("partialVoid"), QStringLiteral("PartialVoid"));
  EXPECT_EQ(SummaryPageFigures::capitalized("paid"), QStringLiteral("Paid"));
  EXPECT_EQ(SummaryPageFigures::capitalized(""), QString());
}

class HandheldSummaryPageTest : public HandheldTest {
 protected:
  void serveReport(const QString& closeout = QStringLiteral("2024-05-01T06:00:00")) {
    server->reply("GET", "/api/report/last-closeout-time", FakeReply::text(closeout));
    server->reply("GET", "/api/report/summary/orders", FakeReply::json(report()));
  }
  // A manager signed in on the main menu, then the Summary button.
  SummaryPage* openSummary() {
    storeDemoBranch();
    openHandheld({720, 1280});
    if (!waitForPage("/passcode")) return nullptr;
    enterPasscode("1234");
    if (!waitForPage("/main")) return nullptr;
    tap(page<handpos::HomePage>(), "HomePageSummary");
    if (!waitForPage("/summary")) return nullptr;
    return page<SummaryPage>();
  }
  static QStringList rowLabels(SummaryPage* summary) {
    QStringList labels;
    for (auto* row : summary->listedRows()) labels << row->label();
    return labels;
  }
  static QString value(SummaryPage* summary, const char* name) {
    auto* label = summary->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none>");
  }
};

TEST_F(HandheldSummaryPageTest, TheTabsListTheirOrdersAndTheTotalsFollow) {
  serveReport();
  SummaryPage* summary = openSummary();
  ASSERT_NE(summary, nullptr);
  ASSERT_TRUE(waitFor([&] { return !summary->isLoadingFirst() && summary->listedRows().size() == 6; }))
      << rowLabels(summary).join(",").toStdString();
  screenshot(window.get(), "handheld_summary");

  const auto request = server->last("GET", "/api/report/summary/orders");
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->query("start_time"), QStringLiteral("2024-05-01 06:00:00.000"));
  EXPECT_EQ(request->query("end_time"), summary->windowEnd());

  const struct {
    const char* tab;
    QStringList labels;
    const char* orders;
    const char* paid;
    const char* tips;
    const char* open;
  } rows[] = {
      {"SummaryPageTab1", {"Order #: 12-1", "Order #: 14"}, "2", "$4.00", "$0.00", "2"},
      {"SummaryPageTab2", {"Order #: 11", "Order #: 12-2"}, "2", "$30.00", "$4.30", "0"},
      {"SummaryPageTab3", {"Order #: 13"}, "1", "$0.00", "$0.50", "0"},
      {"SummaryPageTab0",
       {"Order #: 11", "Order #: 12-1", "Order #: 12-2", "Order #: 13", "Order #: 14", "Order #: 15"},
       "6", "$39.00", "$4.80", "2"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tab);
    tap(summary, row.tab);
    EXPECT_TRUE(waitFor([&] { return rowLabels(summary) == row.labels; })) << rowLabels(summary).join(",").toStdString();
    EXPECT_EQ(value(summary, "SummaryPageTotalOrders"), row.orders);
    EXPECT_EQ(value(summary, "SummaryPageTotalPaid"), row.paid);
    EXPECT_EQ(value(summary, "SummaryPageTotalTips"), row.tips);
    EXPECT_EQ(value(summary, "SummaryPageOpenOrders"), row.open);
  }
  // The statuses as shown: a capital first letter, the rest as it came.
  QStringList statuses;
  for (auto* row : summary->listedRows()) statuses << row->status();
  EXPECT_EQ(statuses, (QStringList{"Paid", "Open", "Paid", "Void", "Open", "PartialVoid"}));
  // The close-out was on an earlier day: every load asks for it again.
  EXPECT_EQ(server->requests("GET", "/api/report/last-closeout-time").size(),
            server->requests("GET", "/api/report/summary/orders").size());

  // Back closes the page.
  tap(summary, "HandposHeaderBarBack");
  EXPECT_TRUE(waitForPage("/main"));
}

TEST_F(HandheldSummaryPageTest, ACloseOutOfTodayIsAskedOnce) {
  serveReport(Clock::instance().now().toIso());
  SummaryPage* summary = openSummary();
  ASSERT_NE(summary, nullptr);
  ASSERT_TRUE(waitFor([&] { return summary->listedRows().size() == 6; }));
  for (int tab : {1, 2}) {
    tap(summary, QString("SummaryPageTab%1").arg(tab).toLatin1().constData());
    ASSERT_TRUE(server->waitForRequests("GET", "/api/report/summary/orders", tab + 1));
  }
  EXPECT_EQ(server->requests("GET", "/api/report/last-closeout-time").size(), 1);
}

TEST_F(HandheldSummaryPageTest, FailuresShowTheirMessageAndChangeNothing) {
  // No close-out time: a toast, no report asked, the totals show no made-up amounts.
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::empty(500));
  SummaryPage* summary = openSummary();
  ASSERT_NE(summary, nullptr);
  ASSERT_TRUE(waitFor([&] { return !summary->isLoadingFirst(); }));
  EXPECT_TRUE(waitFor([&] { return !toast().isEmpty(); }));
  EXPECT_TRUE(server->requests("GET", "/api/report/summary/orders").isEmpty());
  EXPECT_EQ(value(summary, "SummaryPageTotalPaid"), QStringLiteral("-"));
  EXPECT_TRUE(summary->listedRows().isEmpty());

  // Loaded once; then a broken report: the list and the totals stay as they were.
  serveReport();
  tap(summary, "SummaryPageTab0");
  ASSERT_TRUE(waitFor([&] { return summary->listedRows().size() == 6; }));
  server->reply("GET", "/api/report/summary/orders", FakeReply::text("{broken", 200, "application/json"));
  tap(summary, "SummaryPageTab3");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/report/summary/orders", 2));
  settle(150);
  EXPECT_EQ(summary->listedRows().size(), 6);
  EXPECT_EQ(value(summary, "SummaryPageTotalOrders"), QStringLiteral("6"));
  EXPECT_EQ(value(summary, "SummaryPageTotalPaid"), QStringLiteral("$39.00"));
}

// Two tabs tapped quickly, the first answer arriving last: the second tab's list stays.
TEST_F(HandheldSummaryPageTest, AnOlderAnswerArrivingLastDoesNotReplaceTheNewerOne) {
  serveReport(Clock::instance().now().toIso());
  SummaryPage* summary = openSummary();
  ASSERT_NE(summary, nullptr);
  ASSERT_TRUE(waitFor([&] { return summary->listedRows().size() == 6; }));
  auto asked = std::make_shared<std::atomic<int>>(0);
  server->handle("GET", "/api/report/summary/orders", [asked](const FakeRequest&) {
    if ((*asked)++ == 0) return FakeReply::json(report()).after(600);
    return FakeReply::json(report());
  });
  tap(summary, "SummaryPageTab1");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/report/summary/orders", 2));
  tap(summary, "SummaryPageTab3");
  ASSERT_TRUE(waitFor([&] { return rowLabels(summary) == QStringList{"Order #: 13"}; }));
  settle(900);
  EXPECT_EQ(rowLabels(summary), (QStringList{"Order #: 13"}));
  EXPECT_EQ(value(summary, "SummaryPageTotalOrders"), QStringLiteral("1"));
  EXPECT_EQ(summary->currentTab(), 3);
}

// The tab views swipe sideways from tab to tab, as the bar's taps do: to the left the next tab,
// to the right the one before, never past the ends; a short or mostly upright drag stays.
TEST_F(HandheldSummaryPageTest, SwipingTheViewsSidewaysMovesFromTabToTab) {
  serveReport();
  SummaryPage* summary = openSummary();
  ASSERT_NE(summary, nullptr);
  ASSERT_TRUE(waitFor([&] { return !summary->isLoadingFirst() && summary->listedRows().size() == 6; }));
  auto* views = summary->findChild<QScrollArea*>("SummaryPageList");
  ASSERT_NE(views, nullptr);
  QWidget* area = views->viewport();
  // The views are laid out at the page's width on a turn of the loop after they are filled.
  ASSERT_TRUE(waitFor([&] { return area->width() > 300; })) << area->width();
  const int w = area->width();
  const struct {
    const char* what;
    QPoint move;  // from the press to the release
    int tab;      // the tab chosen after it
    QStringList labels;
  } swipes[] = {
      {"to the left", {-w / 2, 10}, 1, {"Order #: 12-1", "Order #: 14"}},
      {"to the left again", {-w / 2, -10}, 2, {"Order #: 11", "Order #: 12-2"}},
      {"too short", {-w / 10, 0}, 2, {"Order #: 11", "Order #: 12-2"}},
      {"mostly upright", {-w / 3, w / 4}, 2, {"Order #: 11", "Order #: 12-2"}},
      {"to the right", {w / 2, 0}, 1, {"Order #: 12-1", "Order #: 14"}},
      {"to the left twice", {-w / 2, 0}, 2, {"Order #: 11", "Order #: 12-2"}},
      {"to the last", {-w / 2, 0}, 3, {"Order #: 13"}},
      {"past the last", {-w / 2, 0}, 3, {"Order #: 13"}},
  };
  for (const auto& swipe : swipes) {
    SCOPED_TRACE(swipe.what);
    // Pressed on the first row, as a finger lands on the list.
    ASSERT_FALSE(summary->listedRows().isEmpty());
    QWidget* row = summary->listedRows().first();
    const QPoint from = row->mapTo(area, QPoint(w / 2 + (swipe.move.x() > 0 ? -w / 4 : w / 4), row->height() / 2));
    const QPoint to = from + swipe.move;
    const qsizetype loads = server->requests("GET", "/api/report/summary/orders").size();
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    QTest::mouseMove(area, from + swipe.move / 2);
    QTest::mouseRelease(area, Qt::LeftButton, {}, to);
    EXPECT_EQ(summary->currentTab(), swipe.tab);
    EXPECT_EQ(summary->statusFilter(), SummaryPageFigures::tabStatuses().value(swipe.tab));
    EXPECT_TRUE(waitFor([&] { return rowLabels(summary) == swipe.labels; })) << rowLabels(summary).join(",").toStdString();
    const bool moved = swipe.tab != 0 && server->requests("GET", "/api/report/summary/orders").size() > loads;
    EXPECT_EQ(moved, std::string(swipe.what) != "too short" && std::string(swipe.what) != "mostly upright" &&
                         std::string(swipe.what) != "past the last")
        << "a tab chosen by a swipe loads again; a swipe that chose none loads nothing";
  }
  EXPECT_TRUE(waitFor([&] { return summary->findChild<QPushButton*>("SummaryPageTab3")->isChecked(); })) << "the bar follows";
  screenshot(window.get(), "handheld_summary_swiped");
}

}  // namespace
