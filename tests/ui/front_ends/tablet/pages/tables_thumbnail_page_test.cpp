// The tablet's table picker against the demo store's floor plan and the fake store server's
// table states.
#include "ui/front_ends/tablet/pages/tables_thumbnail_page/tables_thumbnail_page.h"

#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QScrollArea>

#include "models/store/data/data.h"
#include "ui/runtime/screen_util.h"
#include "ui/front_ends/tablet/widgets/header/page_headers.h"

namespace {

using tablet::TablesThumbnailPage;
using tablet::TablesThumbnailPageTable;

// Builds the body of a floor answer from pairs of table id and state. A table left out of the rows
// gets no state at all, which is how a test covers a table the store says nothing about.
Json states(std::initializer_list<std::pair<const char*, const char*>> rows) {
  Json list = Json::array();
  for (const auto& [id, status] : rows) list.push_back({{"id", id}, {"tableStatus", status}});
  return {{"tableList", list}};
}

// Opens the picker with callbacks that only record: a pick is copied into picked and a close adds
// one to closes. Neither pops the route, so a page that popped itself would show up in topPath().
// Both keep adding up over all pages opened in one test.
class TablesThumbnailTest : public TabletTest {
 protected:
  void SetUp() override {
    TabletTest::SetUp();
    storeBranch();
    // A fatal failure inside the helper returns only from the helper, so the wrapper is what stops
    // SetUp there.
    ASSERT_NO_FATAL_FAILURE(openTabletAtHome());
    loadStoreData();
  }
  // Returns the shared record held by the store data, so loadStoreData() must have run. An unknown
  // id gives nullptr, which open() would pass on as no current table.
  std::shared_ptr<FloorSectionTable> planTable(const char* id) {
    for (const auto& section : DataService::storeData()->floorSections)
      for (const auto& table : section->tableList)
        if (table->id == QString::fromLatin1(id)) return table;
    return nullptr;
  }
  TablesThumbnailPage* open(std::shared_ptr<const FloorSectionTable> current) {
    Route* route = nav()->pushRoute(tablet::TabletOrderRouter::tablesThumbnail(
        std::move(current), [this](const FloorSectionTable& t) { picked.push_back(t); }, [this] { ++closes; }));
    // This function returns a value, so a fatal ASSERT cannot be used here. The cast below gives
    // nullptr for a widget of another type, and callers check for that.
    EXPECT_TRUE(waitFor([&] { return topPath() == "TablesThumbnailRoute"; }));
    return qobject_cast<TablesThumbnailPage*>(route->widget());
  }
  // The search also finds tiles of a section that is not on screen, so a test that cares which
  // section is shown must check isVisible() as well.
  TablesThumbnailPageTable* tile(QWidget* page, const char* name) {
    return page->findChild<TablesThumbnailPageTable*>(QStringLiteral("TablesThumbnailPageTable_") + name);
  }
  // How much of the tile is drawn in the colour.
  double share(TablesThumbnailPageTable* t, const QColor& colour) {
    const QImage picture = t->grab().toImage();
    return double(pixelsNear(picture, colour, 6)) / (picture.width() * picture.height());
  }
  std::vector<FloorSectionTable> picked;
  int closes = 0;
};

TEST_F(TablesThumbnailTest, TablesAreColouredByTheirLoadedStateAndTheCurrentOneInTheDarkPrimary) {
  // The answer is set before the page opens, since opening starts the load. T4 is missing from it
  // and T6 has an unknown state; both are expected in the plain primary colour below.
  server->reply("GET", "/api/floor/fs-main",
                FakeReply::json(states({{"fs-main-t1", "check"}, {"fs-main-t2", "seated"}, {"fs-main-t3", "sent"},
                                        {"fs-main-t5", "paid"}, {"fs-main-t6", "nonsense"}})));
  TablesThumbnailPage* page = open(planTable("fs-main-t2"));
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitFor([&] { return page->loadedTables().size() == 5; }));
  // Only the dine-in sections, in their stored order.
  ASSERT_EQ(page->sections().size(), 2);
  EXPECT_EQ(page->findChild<QLabel*>("TablesThumbnailPageTabLabel_0")->text(), "Main Dining");
  EXPECT_EQ(page->findChild<QLabel*>("TablesThumbnailPageTabLabel_1")->text(), "Patio");
  EXPECT_TRUE(page->findChild<QLabel*>("TablesThumbnailPageTabLabel_0")->font().bold());
  EXPECT_FALSE(page->findChild<QLabel*>("TablesThumbnailPageTabLabel_1")->font().bold());
  EXPECT_EQ(page->findChild<QPushButton*>("TablesThumbnailPageTab_2"), nullptr) << "the bar is not a dine-in section";
  EXPECT_EQ(page->findChild<tablet::LandscapeModeSimpleHeader*>()->title()->text(), "Please select a table");

  const QColor primary = KitStyle::ink(KitStyle::Ink::primary);
  const QColor dark = KitStyle::ink(KitStyle::Ink::primaryDark);
  const struct {
    const char* name;
    QColor colour;
  } rows[] = {{"T1", QColor(0x18, 0x95, 0xE7)}, {"T2", dark},    {"T3", QColor(0xFF, 0x6B, 0x00)},
              {"T4", primary},                  {"T5", QColor(0x56, 0xD0, 0x2B)}, {"T6", primary}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TablesThumbnailPageTable* t = tile(page, row.name);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->fillColor(), row.colour);
    // fillColor() only reports the choice; grabbing the tile shows it is painted. A fifth of the
    // pixels is enough, which leaves room for whatever else the tile draws.
    EXPECT_GT(share(t, row.colour), 0.2) << "drawn in that colour";
  }
  EXPECT_TRUE(tile(page, "T2")->isCurrent());
  EXPECT_EQ(tile(page, "T2")->status(), "seated") << "current wins over its state";
  // The section is drawn at 1 − (500 − H) / H of its size.
  const double available = TablesThumbnailPage::availableHeight(1536);
  // Equal to 2 − 500 / H: at H = 1000 the factor would be 1.5, making T3 180 wide at x = 420. The
  // checks allow one pixel because widget geometry is whole pixels.
  const double f = 1.0 - (500.0 - available) / available;
  EXPECT_NEAR(tile(page, "T3")->width(), 120 * f, 1.0);
  EXPECT_NEAR(tile(page, "T3")->x(), 280 * f, 1.0);
  screenshot(window.get(), "tablet_tables_thumbnail");

  // A tap hands over the plan's own record, not the loaded copy with its state.
  QTest::mouseClick(tile(page, "T3"), Qt::LeftButton, {}, tile(page, "T3")->rect().center());
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(picked[0].name, "T3");
  // The server said "sent" for T3, so "available" can only come from the plan's record.
  EXPECT_EQ(picked[0].tableStatus, "available");
  EXPECT_EQ(topPath(), "TablesThumbnailRoute") << "the page pops nothing itself";
  tap(page, "LandscapeModeSimpleHeaderBack");
  EXPECT_EQ(closes, 1);
}

TEST_F(TablesThumbnailTest, OnlyTheLatestTabsAnswerIsShownAndTheLockedTableIsCurrentWithoutOne) {
  TabletOrderSetting setting;
  setting.mode = "staffOrder";
  setting.lockedTableSection = planTable("fs-patio-p2");
  AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->setState(setting);
  // The first section's answer comes late, after the tap on the second tab was answered.
  server->reply("GET", "/api/floor/fs-main", FakeReply::json(states({{"fs-main-t1", "check"}})).after(800));
  // The second section answers at once while the first takes 800 ms, so the answers arrive in the
  // opposite order to the requests.
  server->reply("GET", "/api/floor/fs-patio", FakeReply::json(states({{"fs-patio-p1", "paid"}})));
  TablesThumbnailPage* page = open(nullptr);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->currentTableId(), "fs-patio-p2");
  tap(page, "TablesThumbnailPageTab_1");
  ASSERT_TRUE(waitFor([&] { return page->loadedTables().size() == 1 && page->loadedTables()[0]->id == "fs-patio-p1"; }));
  // Shows that the first section was really asked for; without that request no late answer would
  // exist and the checks below would prove nothing.
  ASSERT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main"));
  // The condition never holds, so this just runs the event loop for 1200 ms, longer than the 800
  // ms delay. Its result is ignored on purpose.
  waitFor([] { return false; }, 1200);  // the late answer has come by now
  ASSERT_EQ(page->loadedTables().size(), 1);
  EXPECT_EQ(page->loadedTables()[0]->id, "fs-patio-p1") << "a late answer never replaces the one shown";
  EXPECT_EQ(page->currentIndex(), 1);
  TablesThumbnailPageTable* p1 = tile(page, "P1");
  ASSERT_NE(p1, nullptr);
  EXPECT_TRUE(p1->isVisible());
  EXPECT_EQ(p1->fillColor(), QColor(0x56, 0xD0, 0x2B));
  EXPECT_TRUE(tile(page, "P2")->isCurrent());
  EXPECT_EQ(tile(page, "P2")->fillColor(), KitStyle::ink(KitStyle::Ink::primaryDark));

  // Home's picker is given an empty table: nothing is current.
  nav()->pop();
  // The locked table is still set here. A null table falls back to it, as at the start of this
  // test, but an empty record counts as given and its empty id matches no tile.
  TablesThumbnailPage* fromHome = open(std::make_shared<FloorSectionTable>());
  EXPECT_EQ(fromHome->currentTableId(), "");
  EXPECT_FALSE(tile(fromHome, "T1")->isCurrent());
}

// A sideways swipe over the floor turns to the next or the previous section, as its tab does, and
// loads that section's states; a short drag, an upright one and one past the last section turn
// nothing. At the tablet's canvas and a smaller screen.
TEST_F(TablesThumbnailTest, ASwipeOverTheFloorTurnsToTheNextSectionAndLoadsItsStates) {
  server->reply("GET", "/api/floor/fs-main", FakeReply::json(states({{"fs-main-t1", "check"}})));
  server->reply("GET", "/api/floor/fs-patio", FakeReply::json(states({{"fs-patio-p1", "paid"}})));
  TablesThumbnailPage* page = open(nullptr);
  ASSERT_NE(page, nullptr);
  ASSERT_GE(page->sections().size(), 2);
  const int last = int(page->sections().size()) - 1;
  ASSERT_TRUE(waitFor([&] { return page->loadedTables().size() == 1 && page->loadedTables()[0]->id == "fs-main-t1"; }));
  // A drag over the floor of the section shown, from near its left or right edge.
  const auto swipe = [&](int dx, int dy) {
    const QString name = QStringLiteral("TablesThumbnailPageSection_") + page->sections().at(page->currentIndex())->id.value_or(QString());
    auto* view = page->findChild<QScrollArea*>(name);
    ASSERT_NE(view, nullptr);
    QWidget* floor = view->viewport();
    const QPoint from(dx < 0 ? floor->width() - 10 : 10, 10);
    QTest::mousePress(floor, Qt::LeftButton, {}, from);
    // A move halfway gives the page a drag to follow between the press and the release.
    QTest::mouseMove(floor, from + QPoint(dx / 2, dy / 2));
    QTest::mouseRelease(floor, Qt::LeftButton, {}, from + QPoint(dx, dy));
    settle(50);
  };
  // Each pass must begin on the first section; the swipes back at the end of the body restore that
  // for the second size.
  for (const QSize size : {QSize(2048, 1536), QSize(1280, 800)}) {
    SCOPED_TRACE(size.width());
    window->resize(size);
    settle(50);
    // Drops the requests of the earlier pass, so the patio request checked below must come from
    // this swipe.
    server->clearRequests();
    swipe(-wi(400), 0);
    ASSERT_TRUE(waitFor([&] { return page->currentIndex() == 1; }));
    ASSERT_TRUE(waitFor([&] { return page->loadedTables().size() == 1 && page->loadedTables()[0]->id == "fs-patio-p1"; }))
        << "the swiped-to section's states";
    EXPECT_FALSE(server->requests("GET", "/api/floor/fs-patio").isEmpty());
    ASSERT_TRUE(waitFor([&] { return tile(page, "P1") && tile(page, "P1")->isVisible(); }));
    EXPECT_EQ(tile(page, "P1")->fillColor(), QColor(0x56, 0xD0, 0x2B));
    EXPECT_TRUE(page->findChild<QWidget*>("TablesThumbnailPageTabLabel_1")->font().bold()) << "its tab is the chosen one";
    screenshot(window.get(), size.width() == 2048 ? "tablet_tables_swiped" : "tablet_tables_swiped_small");
    // Nothing turns on a short drag, an upright one or past the last section.
    swipe(-wi(60), 0);
    // Three times as far down as sideways in nominal units, so it counts as upright although its
    // sideways part exceeds the short drag's. One check of the index covers both drags.
    swipe(-wi(200), hi(600));
    EXPECT_EQ(page->currentIndex(), 1);
    while (page->currentIndex() < last) {
      const int at = page->currentIndex();
      swipe(-wi(400), 0);
      // Each turn is awaited because swipe() looks up the floor by the current index. The ASSERT
      // also ends the loop when a swipe turns nothing.
      ASSERT_TRUE(waitFor([&] { return page->currentIndex() == at + 1; }));
    }
    swipe(-wi(400), 0);
    EXPECT_EQ(page->currentIndex(), last);
    // Back to the first by swipes to the right.
    while (page->currentIndex() > 0) {
      const int at = page->currentIndex();
      swipe(wi(400), 0);
      ASSERT_TRUE(waitFor([&] { return page->currentIndex() == at - 1; }));
    }
    ASSERT_TRUE(waitFor([&] { return page->loadedTables().size() == 1 && page->loadedTables()[0]->id == "fs-main-t1"; }));
  }
  EXPECT_TRUE(picked.empty()) << "a swipe picks no table";
}

TEST(TablesThumbnailScale, ASectionIsShrunkByHowFarItPassesTheHeightLeft) {
  // The factor is 1 − (height − available) / available: 1100 in 1000 gives 0.9, and 500 gives 1.5,
  // so a low section grows. At twice the height or more that would be 0 or less, and available /
  // height is used instead: 3000 in 1000 gives 1/3.
  const struct {
    double height, available, factor;
  } rows[] = {{1000, 1000, 1.0}, {1100, 1000, 0.9}, {500, 1000, 1.5}, {2000, 1000, 1.0 - 1.0}, {3000, 1000, 1.0 / 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.height);
    const double f = TablesThumbnailPage::shrinkFactor(row.height, row.available);
    // The row with factor 0 holds what the plain formula gives for 2000 in 1000; the expected
    // result there is 1000 / 2000 = 0.5.
    if (row.factor > 0) EXPECT_NEAR(f, row.factor, 1e-9);
    else EXPECT_NEAR(f, 0.5, 1e-9) << "twice the height: fitted to the height, never drawn at 0";
  }
}

TEST(TablesThumbnailDecoration, OnlyTheColouredKindsAreFilledWithTheirColour) {
  FloorSectionDecoration d;
  d.color = "#B0BEC5";
  for (qint64 kind : {6, 9, 12, 16, 19}) {
    d.sectionObjectId = kind;
    EXPECT_EQ(tablet::TablesThumbnailPageDecoration::fillOf(d), QColor(0xB0, 0xBE, 0xC5)) << kind;
  }
  // An invalid QColor is how fillOf() says there is no fill, although the decoration still carries
  // a valid colour text.
  for (qint64 kind : {1, 7, 13, 100}) {
    d.sectionObjectId = kind;
    EXPECT_FALSE(tablet::TablesThumbnailPageDecoration::fillOf(d).isValid()) << kind;
  }
  // Kind 12 was filled above, so only the unreadable colour text can make this result invalid.
  d.sectionObjectId = 12;
  d.color = "#XYZ";
  EXPECT_FALSE(tablet::TablesThumbnailPageDecoration::fillOf(d).isValid()) << "not a colour";
  // Kind numbers are read separately for tables and decorations: 12 is a colour fill for one and a
  // picture for the other.
  EXPECT_EQ(FloorSectionTable::pictureFor(12), "assets/floorPlan/door3.png") << "a table of kind 12 is a door picture";
}

}  // namespace
