/*
 * Pins down how floor plan records are read from JSON, written back, compared and drawn. The JSON
 * tests pass text through fromJson and compare what toJson gives, partly as dumped text, so key
 * order and number forms count as well as values. Tables are held by shared pointer and compare by
 * identity, while table types, decorations and table orders compare by content. Looking up a type
 * name depends on the store data last applied, so that test has its own fixture; the drawing tests
 * need only field values.
 */
#include "models/floor_section/floor_section.h"

#include <gtest/gtest.h>

#include "models/store_data/applied_store_data.h"
#include "utils/json.h"

namespace {

const char* kTable = R"({"id": "t1", "name": "T1", "sectionId": "s1", "tableTypeId": "tt1", "sectionObjectId": 2,
  "width": 80.0, "height": 60.0, "x": 10.0, "y": 20.5, "rotation": 90, "color": "#ffffff", "tableStatus": "seated",
  "seatTime": "2024-05-01T18:30:00.000Z", "seats": 4, "duration": 125.5, "guests": 3, "server": "Ann",
  "hasQROrder": true, "orderTotal": 42.5, "orderNumber": "A-7",
  "tableType": {"id": "tt1", "companyId": "c", "branchId": "b", "name": "Booth"},
  "orderList": [{"companyId": "c", "branchId": "b", "tableName": "T1", "orderId": "o1", "tableType": "Booth",
    "seatTime": "2024-05-01T18:30:00.000Z", "releaseTime": null, "seatDuration": 12.0, "seqNum": 7, "orderNum": "A-7",
    "staffName": "Ann", "amountDue": 42.5, "partySize": 3, "isLocked": false, "tableStatus": "seated",
    "floorTable": {"id": "t1", "name": "T1", "sectionId": null, "tableTypeId": null, "sectionObjectId": null,
      "width": null, "height": null, "x": null, "y": null, "rotation": null, "color": null, "tableStatus": null,
      "seatTime": null, "seats": null, "duration": null, "guests": null, "server": null, "hasQROrder": null,
      "orderTotal": null, "orderNumber": null, "tableType": null, "orderList": [], "floorType": null,
      "customerName": null, "chairs": []}}],
  "floorType": "dinein", "customerName": "Alice", "chairs": [{"x": 1}, 2, "three", null]})";

TEST(FloorSectionTableJson, EveryFieldSurvivesAWriteAndRead) {
  const Json stored = Json::parse(kTable);
  const auto table = FloorSectionTable::fromJson(stored);
  EXPECT_EQ(table->rotation, 90);
  EXPECT_EQ(table->tableType->name, "Booth");
  ASSERT_EQ(table->orderList.size(), 1);
  EXPECT_EQ(table->orderList[0].floorTable->name, "T1");
  // Comparing dumps catches a lost, extra, renamed or reordered key as well as a changed value.
  EXPECT_EQ(table->toJson().dump(), stored.dump());
  // As the tablet keeps its table: written as text, read back after a restart.
  const auto again = FloorSectionTable::fromJson(Json::parse(table->toJson().dump()));
  EXPECT_EQ(again->toJson().dump(), stored.dump());
  // Both tables have the same content, yet they differ, because the pointers lead to two separate
  // objects.
  EXPECT_FALSE(again == table);
}

TEST(FloorSectionTableJson, IdKeysUnderTwoSpellings) {
  struct Case {
    const char* json;
    std::optional<QString> sectionId;
  };
  // The "Id" spelling wins when it holds a value, and a null there falls through to "ID". So null
  // with "s2" gives s2, "s1" with "s2" gives s1, and with neither key the field stays absent.
  // Writing uses the "Id" spelling whichever one was read.
  for (const Case& c : {Case{R"({"sectionID": "s2"})", QStringLiteral("s2")},
                        Case{R"({"sectionId": null, "sectionID": "s2"})", QStringLiteral("s2")},
                        Case{R"({"sectionId": "s1", "sectionID": "s2"})", QStringLiteral("s1")},
                        Case{R"({})", std::nullopt}}) {
    const auto table = FloorSectionTable::fromJson(Json::parse(c.json));
    EXPECT_EQ(table->sectionId, c.sectionId) << c.json;
    EXPECT_TRUE(table->toJson().contains("sectionId"));
    EXPECT_FALSE(table->toJson().contains("sectionID"));
  }
  // Integer fields accept whole-valued doubles, so 4.0 reads as 4 and 90.0 as 90. The double field
  // x works the other way round: the integer 10 is written back as 10.0.
  const auto table = FloorSectionTable::fromJson(
      Json::parse(R"({"tableTypeID": "tt", "sectionObjectID": 4.0, "rotation": 90.0, "x": 10})"));
  EXPECT_EQ(table->tableTypeId, "tt");
  EXPECT_EQ(table->sectionObjectId, 4);
  EXPECT_EQ(table->rotation, 90);
  EXPECT_EQ(table->toJson()["x"].dump(), "10.0");

  const auto section = FloorSection::fromJson(Json::parse(R"({"companyID": "c", "branchID": "b"})"));
  EXPECT_EQ(section->companyId, "c");
  EXPECT_EQ(section->branchId, "b");
  const auto decoration = FloorSectionDecoration::fromJson(Json::parse(R"({"sectionID": "s", "sectionObjectID": 9})"));
  EXPECT_EQ(decoration.sectionId, "s");
  EXPECT_EQ(decoration.sectionObjectId, 9);
  // Table types and table orders read the "Id" spellings only.
  EXPECT_FALSE(FloorSectionTableType::fromJson(Json::parse(R"({"companyID": "c"})")).companyId.has_value());
  EXPECT_FALSE(FloorSectionTableOrder::fromJson(Json::parse(R"({"orderID": "o"})")).orderId.has_value());
}

TEST(FloorSectionJson, SectionListsAndWrongKinds) {
  const auto section = FloorSection::fromJson(Json::parse(R"({"id": "s1", "floorType": "bar"})"));
  // Missing lists read as empty rather than absent, so callers can loop over them or append
  // without checking first.
  EXPECT_TRUE(section->tableList.isEmpty());
  EXPECT_TRUE(section->decorationList.isEmpty());
  EXPECT_EQ(section->chairs, Json::array());
  section->tableList.append(FloorSectionTable::fromJson(Json::parse(R"({"id": "t9"})")));
  EXPECT_EQ(section->toJson()["tableList"][0]["id"], "t9");
  EXPECT_EQ(section->toJson()["chairs"], Json::array());

  // Each text has one value of the wrong kind: a number as id, a word as width, objects where
  // lists belong, and a seat time that is no date. The last one sits inside a table, which shows
  // that one bad nested record fails the whole section.
  for (const char* bad : {R"({"id": 5})", R"({"width": "wide"})", R"({"tableList": {}})", R"({"chairs": {}})",
                          R"({"tableList": [{"seatTime": "evening"}]})"}) {
    EXPECT_THROW(FloorSection::fromJson(Json::parse(bad)), RecordError) << bad;
  }
  EXPECT_THROW(FloorSectionTableOrder::fromJson(Json::parse(R"({"releaseTime": "later"})")), RecordError);
}

TEST(FloorSectionTableRecords, EmptyTableEqualityAndText) {
  const FloorSectionTable empty{};
  EXPECT_TRUE(empty.orderList.isEmpty());
  EXPECT_EQ(empty.chairs, Json::array());
  EXPECT_FALSE(empty.id || empty.name || empty.tableStatus || empty.tableType);
  auto a = std::make_shared<FloorSectionTable>();
  auto b = std::make_shared<FloorSectionTable>();
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(empty.toString().startsWith("FloorSectionTable(id: null, name: null"));

  const char* typeJson = R"({"id": "tt", "companyId": "c", "branchId": "b", "name": "Booth"})";
  EXPECT_EQ(FloorSectionTableType::fromJson(Json::parse(typeJson)), FloorSectionTableType::fromJson(Json::parse(typeJson)));
  EXPECT_EQ(FloorSectionTableType::fromJson(Json::parse(typeJson)).hashValue(),
            FloorSectionTableType::fromJson(Json::parse(typeJson)).hashValue());
  const char* decoJson = R"({"id": "d", "sectionObjectId": 6, "color": "#00ff00"})";
  EXPECT_EQ(FloorSectionDecoration::fromJson(Json::parse(decoJson)), FloorSectionDecoration::fromJson(Json::parse(decoJson)));

  // A table order's nested table counts by identity.
  const Json orderJson = Json::parse(R"({"orderId": "o", "floorTable": {"id": "t"}})");
  // Each read creates a new nested table, so identical JSON still gives unequal orders. Without
  // floorTable, as below, two reads are equal.
  EXPECT_FALSE(FloorSectionTableOrder::fromJson(orderJson) == FloorSectionTableOrder::fromJson(orderJson));
  const Json bare = Json::parse(R"({"orderId": "o"})");
  EXPECT_EQ(FloorSectionTableOrder::fromJson(bare), FloorSectionTableOrder::fromJson(bare));
  const auto shared = FloorSectionTableOrder::fromJson(orderJson);
  // A copy with nothing changed keeps the same nested table pointer, so it equals its source.
  EXPECT_EQ(shared, shared.copyWith([](FloorSectionTableOrder&) {}));
}

class TableTypeNames : public ::testing::Test {
 protected:
  // The applied store data outlives a test, so it is cleared here to keep one test's types out of
  // the next.
  void TearDown() override { AppliedStoreData::apply(nullptr); }
};

TEST_F(TableTypeNames, GetTypeNameNeedsExactlyOneMatch) {
  EXPECT_EQ(FloorSectionTable::getTypeName("tt1"), "");  // no store data yet
  // The ids cover each outcome: tt1 occurs once and gives its name, tt2 occurs twice and is
  // ambiguous, tt3 matches once but has no name, and tt9 matches nothing. The last three all give
  // an empty text, so callers cannot tell them apart.
  AppliedStoreData::apply(std::make_shared<AppliedStoreData>(AppliedStoreData{.floorSectionTableTypes = {
      FloorSectionTableType{.id = "tt1", .name = "Booth"}, FloorSectionTableType{.id = "tt2", .name = "Bar"},
      FloorSectionTableType{.id = "tt2", .name = "Patio"}, FloorSectionTableType{.id = "tt3"}}}));
  EXPECT_EQ(FloorSectionTable::getTypeName("tt1"), "Booth");
  EXPECT_EQ(FloorSectionTable::getTypeName("tt2"), "");
  EXPECT_EQ(FloorSectionTable::getTypeName("tt3"), "");
  EXPECT_EQ(FloorSectionTable::getTypeName("tt9"), "");
}

TEST(FloorPlanDrawing, PicturesByKindOfObject) {
  struct Case {
    std::optional<qint64> kind;
    const char* picture;
  };
  // The number in the file name restarts with each sort of picture: 10 gives door1 and 12 gives
  // door3, then 13 gives bar1 and 15 gives bar3. Zero, an absent kind and the numbers between the
  // groups fall back to empty.png.
  const Case cases[] = {{1, "table1.png"},  {5, "table5.png"},  {6, "empty.png"},  {7, "chair1.png"},
                        {8, "chair2.png"},  {9, "empty.png"},   {10, "door1.png"}, {12, "door3.png"},
                        {13, "bar1.png"},   {15, "bar3.png"},   {16, "empty.png"}, {17, "decor1.png"},
                        {18, "decor2.png"}, {19, "empty.png"},  {0, "empty.png"},  {std::nullopt, "empty.png"}};
  for (const Case& c : cases) {
    // The case number is the distance of c from the start of the array, which works only because c
    // is a reference into it and not a copy.
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    EXPECT_EQ(FloorSectionTable::pictureFor(c.kind), QStringLiteral("assets/floorPlan/") + c.picture)
        << c.kind.value_or(-1);
  }
  // The picture does not decide this: 12 is a coloured area although it has a door picture, and an
  // absent kind is none although its picture is empty.png.
  for (qint64 kind : {6, 9, 12, 16, 19}) EXPECT_TRUE(FloorSectionDecoration{.sectionObjectId = kind}.isColouredArea());
  for (qint64 kind : {1, 7, 10, 17}) EXPECT_FALSE(FloorSectionDecoration{.sectionObjectId = kind}.isColouredArea());
  EXPECT_FALSE(FloorSectionDecoration{}.isColouredArea());
  EXPECT_EQ(FloorSectionTable{.sectionObjectId = 12}.picture(), "assets/floorPlan/door3.png");
}

TEST(FloorPlanDrawing, StatesAndInformationLines) {
  EXPECT_EQ(FloorSectionTable::legendStatuses(),
            (QList<QString>{"available", "seated", "sent", "check", "paid", "share"}));
  EXPECT_EQ(FloorSectionTable::statusTranslationKey("check"), "tableStatus.check");

  const FloorSectionTable none{};
  // Without a status the table displays as available, but it gets no colour and no information
  // lines.
  EXPECT_EQ(none.displayStatus(), "available");
  EXPECT_FALSE(none.statusColor().has_value());
  EXPECT_FALSE(none.showsInfoLines());
  EXPECT_EQ(FloorSectionTable{.tableStatus = "seated"}.statusColor(), "FFE600");
  EXPECT_TRUE(FloorSectionTable{.tableStatus = "seated"}.hasDarkText());
  EXPECT_FALSE(FloorSectionTable{.tableStatus = "paid"}.hasDarkText());
  const FloorSectionTable qrSeated{.tableStatus = "seated", .hasQROrder = true};
  const FloorSectionTable qrSent{.tableStatus = "sent", .hasQROrder = true};
  // Having a QR order is not enough for the badge: it shows while the table is seated and is gone
  // once the status is sent.
  EXPECT_TRUE(qrSeated.showsQRBadge());
  EXPECT_FALSE(qrSent.showsQRBadge());

  const FloorSectionTable noGuests{.name = "T1", .guests = 0};
  const FloorSectionTable threeGuests{.name = "T1", .guests = 3};
  // A guest count of zero is left out of the line instead of showing as "(0)".
  EXPECT_EQ(noGuests.nameLine(), "T1");
  EXPECT_EQ(threeGuests.nameLine(), "T1 (3)");

  const auto table = FloorSectionTable::fromJson(Json::parse(
      R"({"tableStatus": "seated", "duration": 125.7, "orderNumber": "A-7", "server": "Ann", "orderTotal": 42.5,
          "seatTime": "2024-05-01T18:05:00"})"));
  EXPECT_TRUE(table->showsInfoLines());
  // These names match the keys of FloorPlanSetting, in the same order, and infoLine takes one of
  // them to pick its text.
  EXPECT_EQ(FloorSectionTable::infoLineSwitches(), (QList<QString>{"duration", "seqNum", "time", "waiter", "amountDue"}));
  // Minutes become hours and two-digit minutes with the fraction dropped: 125.7 gives 2:05, and
  // 59.9 further down gives 0:59, not 1:00.
  EXPECT_EQ(table->infoLine("duration"), "2:05");
  EXPECT_EQ(table->infoLine("seqNum"), "A-7");
  EXPECT_EQ(table->infoLine("time"), "6:05 PM");
  EXPECT_EQ(table->infoLine("waiter"), "Ann");
  EXPECT_EQ(table->infoLine("amountDue"), "$42.50");
  // An absent total still prints as an amount, while an absent order number gives an empty text.
  EXPECT_EQ(FloorSectionTable{}.infoLine("amountDue"), "$0.00");
  EXPECT_EQ(FloorSectionTable{.duration = 59.9}.infoLine("duration"), "0:59");
  EXPECT_EQ(FloorSectionTable{}.infoLine("seqNum"), "");
}

}  // namespace
