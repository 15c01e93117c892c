// The dine-in page's section bar, its information switches and the floor editor.
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page_test_support.h"

TEST_F(DineInPageTest, TheSectionBarSwitchesTheChosenSection) {
  // DineInPageTest::SetUp registers an answer for fs-main only, so the patio's section gets its
  // own before the tap asks for it.
  Json patio = store["floorSections"][1];
  server->reply("GET", "/api/floor/fs-patio", FakeReply::json(patio));
  ASSERT_TRUE(openFloor());
  tap(page(), "FloorSectionButton_fs-patio");
  ASSERT_TRUE(waitFor([&] { return page()->shownSection()->state()->id == "fs-patio"; }));
  // The chosen id and the shown section are separate states. The shown one is waited for because
  // it comes from the server, and the chosen one must agree with it by then.
  EXPECT_EQ(AppWideProviders::sectionHolder(AppWideProviders::selectedDineInSection)->state(), "fs-patio");
  EXPECT_NE(page()->findChild<QWidget*>("TableButton_P1"), nullptr);
  // The editor open: a switch changes neither the chosen section nor the shown one.
  page()->editFlag()->setState(true);
  tap(page(), "FloorSectionButton_fs-main");
  // An ignored tap gives no signal to wait for, so a wrong switch gets 200 ms to show itself
  // before the two states are read.
  settle(200);
  EXPECT_EQ(page()->shownSection()->state()->id, "fs-patio");
  EXPECT_EQ(AppWideProviders::sectionHolder(AppWideProviders::selectedDineInSection)->state(), "fs-patio");
}

TEST_F(DineInPageTest, TheInformationSwitchesAllowTwoLinesAndAreKept) {
  ASSERT_TRUE(openFloor());
  signIn(staffWithPin("1234"));
  tap(page(), "FloorPlanInfoButton");
  ASSERT_TRUE(waitFor([&] { return dialogOf<landscape::FloorPlanSettingRow>() != nullptr; }));
  auto* row = dialogOf<landscape::FloorPlanSettingRow>();
  // The limit of two counts from here, so no switch may be on at the start.
  for (bool on : row->shown()) EXPECT_FALSE(on);
  // The order matters: duration and time take the two places, which makes the waiter tap the third
  // one.
  tap(row, "FloorPlanSettingButton_duration");
  tap(row, "FloorPlanSettingButton_time");
  tap(row, "FloorPlanSettingButton_waiter");
  EXPECT_FALSE(row->shown().value("waiter")) << "a third line stays off";
  EXPECT_TRUE(LocalStorage::floorPlanSetting().duration);
  EXPECT_TRUE(LocalStorage::floorPlanSetting().time);
  settle(100);
  auto* t2 = page()->findChild<landscape::FloorTable*>("TableButton_T2");
  ASSERT_NE(t2, nullptr);
  EXPECT_EQ(t2->lines().size(), 3) << "the name and two lines";
  EXPECT_EQ(t2->lines().at(1), "1:06");
  auto* t6 = page()->findChild<landscape::FloorTable*>("TableButton_T6");
  // T6 is the table _floorMain leaves "available", so it has no guests, server or duration to show
  // even with two switches on.
  EXPECT_EQ(t6->lines(), QStringList{"T6"}) << "an available table shows no lines";
  screenshot(window.get(), "dine_in_floor_info_switches");
  // Turning time off frees a place, so the waiter tap that was refused above now goes through.
  tap(row, "FloorPlanSettingButton_time");
  tap(row, "FloorPlanSettingButton_waiter");
  EXPECT_TRUE(row->shown().value("waiter"));
  EXPECT_FALSE(row->shown().value("time"));
  EXPECT_TRUE(LocalStorage::floorPlanSetting().waiter);
}

// Checks the rule without a page or a server: each case applies one tap to a set of switches and
// reads one switch back. With duration and time on, tapping waiter changes nothing, while tapping
// time still turns it off, so the limit holds back only switching on.
TEST(FloorPlanSettingRow, ToggleRule) {
  using S = landscape::FloorPlanSettingRow::Switches;
  const S none{{"duration", false}, {"seqNum", false}, {"time", false}, {"waiter", false}, {"amountDue", false}};
  S two = none;
  two["duration"] = two["time"] = true;
  struct Row {
    const char* name;
    S stored;
    QString tapped;
    QString key;
    bool after;
  };
  const Row rows[] = {{"one off to on", none, "seqNum", "seqNum", true},
                      {"a third stays off", two, "waiter", "waiter", false},
                      {"one of two turns off", two, "time", "time", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both set arguments get the same switches, so these cases say nothing about how the two would
    // differ in effect.
    EXPECT_EQ(landscape::FloorPlanSettingRow::toggled(row.stored, row.stored, row.tapped).value(row.key), row.after);
  }
}

TEST_F(DineInEditorTest, TablesAreEditedByTapsAndDragsAndPublishedThroughTheCloud) {
  ASSERT_TRUE(openEditor());
  EXPECT_NE(page()->findChild<QWidget*>("FloorPlanEditSaveButton"), nullptr) << "the footer's edit face";
  EXPECT_EQ(page()->findChild<QWidget*>("FloorPlanEditButton"), nullptr);
  // The grid step in screen units. The long drag below is a multiple of it, so that its end falls
  // on a grid line.
  const double g = editor()->gridStep();

  // A seated table offers flip and duplicate only; a free one its name, type and delete too.
  QTest::mouseClick(editor()->tableWidget("T1"), Qt::LeftButton);
  ASSERT_NE(editor()->popover(), nullptr);
  EXPECT_EQ(editor()->popover()->findChild<QWidget*>("EditTableNameButton"), nullptr);
  QTest::mouseClick(editor()->tableWidget("T6"), Qt::LeftButton);
  ASSERT_NE(editor()->popover()->findChild<QWidget*>("EditTableNameButton"), nullptr);
  tap(editor()->popover(), "EditTableFlipButton");
  EXPECT_EQ(table("T6")->rotation, 90);
  EXPECT_EQ(table("T6")->width, 80);
  EXPECT_EQ(table("T6")->height, 120);
  tap(editor()->popover(), "EditTableDuplicateButton");
  ASSERT_NE(table("T6_Dup"), nullptr);
  // The copy is named after the original with "_Dup" added and lies 20 floor units to its right,
  // so the two can be told apart on the floor.
  EXPECT_EQ(table("T6_Dup")->x, table("T6")->x.value() + 20);

  // T5 dropped onto T6 goes back; dropped on the free right-hand side it stays there, on the grid.
  const double x5 = table("T5")->x.value();
  const double y5 = table("T5")->y.value();
  const QRect t5 = editor()->tableWidget("T5")->geometry();
  const QRect t6 = editor()->tableWidget("T6")->geometry();
  const double s = editor()->scale();
  // A drag starts from the table's place on the grid.
  const double gridX5 = landscape::FloorPlanGeometry::snap(x5, s) / s;
  const double gridY5 = landscape::FloorPlanGeometry::snap(y5, s) / s;
  // The distance between the two centres puts T5 squarely over T6, so the boxes overlap whatever
  // their sizes.
  drag(editor()->tableWidget("T5"), t6.center() - t5.center());
  EXPECT_NEAR(table("T5")->x.value(), gridX5, 1e-6);
  EXPECT_NEAR(table("T5")->y.value(), gridY5, 1e-6);
  // Thirty grid steps of 10.5 floor units make 315. The pointer moves by whole pixels, so the
  // offset is rounded, and snapping to the grid takes up the remainder; that is why the result can
  // be checked so tightly.
  drag(editor()->tableWidget("T5"), QPoint(int(std::lround(g * 30)), 0));
  EXPECT_NEAR(table("T5")->x.value(), gridX5 + 30 * 10.5, 1e-6);
  EXPECT_NEAR(table("T5")->y.value(), gridY5, 1e-6);
  // The handle shrinks T2 no further than 30 screen units a side.
  drag(editor()->tableWidget("T2")->findChild<QWidget*>("EditTableResizeHandle"), QPoint(-600, -600));
  // The lower limit holds on the screen, not on the floor plan: at a scale of 0.5, 30 screen units
  // would be a width of 60 floor units.
  EXPECT_NEAR(table("T2")->width.value() * editor()->scale(), 30, 1e-6);
  settle(100);
  screenshot(window.get(), "dine_in_floor_editor");

  // Save: the cloud first, then the store server, then the section again from the store server.
  cloud->reply("PUT", "/api/v1/floor-section/fs-main", FakeReply::empty(200));
  server->reply("GET", "/v2/data/invalidate/floor", FakeReply::empty(200));
  // Opening the floor already asked for fs-main. Without clearing, the wait below would be met by
  // that old request, and the first request would not be the invalidation.
  server->clearRequests();
  tap(page(), "FloorPlanEditSaveButton");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main"));
  ASSERT_EQ(cloud->requests().size(), 1);
  const Json sent = cloud->requests().first().json();
  QStringList names;
  for (const Json& t : sent["tableList"]) names.append(QString::fromStdString(t["name"].get<std::string>()));
  EXPECT_TRUE(names.contains("T6_Dup"));
  // Being first in the cleared list shows that the invalidation went out before the section was
  // loaded again.
  EXPECT_EQ(server->requests().first().path, "/v2/data/invalidate/floor");
  EXPECT_FALSE(page()->editFlag()->state());
  // The fake server still answers with the section from SetUp, which has no T6_Dup. The copy
  // vanishing therefore shows that the floor comes from the server's answer and no longer from the
  // edited section.
  ASSERT_TRUE(waitFor([&] { return table("T6_Dup") == nullptr; })) << "the store server's copy is shown again";
}

// A seated table duplicated in the editor gives a free table of the same shape: the party's
// customer, guests, orders and server stay with the original, on the floor and in what is
// published.
TEST_F(DineInEditorTest, ADuplicatedSeatedTableTakesNothingOfItsParty) {
  // _floorMain seats T1 with customer Ana, 2 guests, order number 100, server Sam and a total of
  // 12.5, so the copy has real values it could wrongly take along.
  ASSERT_TRUE(openEditor());
  QTest::mouseClick(editor()->tableWidget("T1"), Qt::LeftButton);
  ASSERT_NE(editor()->popover(), nullptr);
  tap(editor()->popover(), "EditTableDuplicateButton");
  const FloorSectionTable::Ptr copy = table("T1_Dup");
  ASSERT_NE(copy, nullptr);
  const FloorSectionTable::Ptr original = table("T1");
  EXPECT_EQ(copy->width, original->width);
  EXPECT_EQ(copy->height, original->height);
  EXPECT_EQ(copy->sectionObjectId, original->sectionObjectId);
  EXPECT_EQ(copy->tableStatus, "available");
  EXPECT_EQ(copy->customerName, std::nullopt);
  EXPECT_EQ(copy->guests, std::nullopt);
  EXPECT_EQ(copy->server, std::nullopt);
  EXPECT_EQ(copy->orderNumber, std::nullopt);
  EXPECT_EQ(copy->orderTotal, std::nullopt);
  EXPECT_TRUE(copy->orderList.isEmpty());
  // The seated original reads "T1 (2)"; a copy that kept the guests would read "T1_Dup (2)".
  EXPECT_EQ(copy->nameLine(), "T1_Dup") << "no guests shown on the free copy";
  EXPECT_EQ(original->customerName, "Ana") << "the party stays at its own table";

  cloud->reply("PUT", "/api/v1/floor-section/fs-main", FakeReply::empty(200));
  server->reply("GET", "/v2/data/invalidate/floor", FakeReply::empty(200));
  tap(page(), "FloorPlanEditSaveButton");
  ASSERT_TRUE(waitFor([&] { return !cloud->requests().isEmpty(); }));
  const Json sent = cloud->requests().first().json();
  bool found = false;
  for (const Json& t : sent["tableList"]) {
    if (t["name"] != Json("T1_Dup")) continue;
    found = true;
    // A missing field and a null one both count as no value; only a real string or number fails.
    // contains has to come first, because operator[] on a const json object is undefined for a
    // missing key.
    EXPECT_FALSE(t.contains("customerName") && t["customerName"].is_string()) << t.dump();
    EXPECT_FALSE(t.contains("guests") && t["guests"].is_number()) << t.dump();
    EXPECT_FALSE(t.contains("server") && t["server"].is_string()) << t.dump();
  }
  // Without this the loop would pass even if the copy had never been published.
  EXPECT_TRUE(found);
}

TEST_F(DineInEditorTest, RenamingRefusesANameAnotherTableHasAndCancelDropsTheChanges) {
  ASSERT_TRUE(openEditor());
  QTest::mouseClick(editor()->tableWidget("T6"), Qt::LeftButton);
  tap(editor()->popover(), "EditTableNameButton");
  ASSERT_TRUE(waitFor([&] { return top() && top()->objectName() == "EnterNameDialog"; }));
  auto* field = top()->findChild<QLineEdit*>("EnterNameTextInputField");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "T6");
  field->setText("T2");
  tap(top(), "EnterNameDialogConfirmButton");
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains("Duplicate the name of the table"); }));
  EXPECT_EQ(table("T6")->name, "T6");
  // Closes whatever still lies above the page after the refusal, so the second rename starts again
  // from the table.
  nav()->popUntil([](Route* r) { return r->isPage(); });
  QTest::mouseClick(editor()->tableWidget("T6"), Qt::LeftButton);
  tap(editor()->popover(), "EditTableNameButton");
  ASSERT_TRUE(waitFor([&] { return top() && top()->objectName() == "EnterNameDialog"; }));
  top()->findChild<QLineEdit*>("EnterNameTextInputField")->setText("Window 1");
  tap(top(), "EnterNameDialogConfirmButton");
  ASSERT_TRUE(waitFor([&] { return table("Window 1") != nullptr; }));
  // The popover stays with its table through the rename, so this deletes the table now called
  // "Window 1".
  tap(editor()->popover(), "EditTableDeleteButton");
  EXPECT_EQ(table("Window 1"), nullptr);

  server->clearRequests();
  tap(page(), "FloorPlanEditCancelButton");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main"));
  EXPECT_TRUE(cloud->requests().isEmpty()) << "cancel publishes nothing";
  // T6 was both renamed and deleted, so finding it under its old name shows that both changes are
  // dropped.
  ASSERT_TRUE(waitFor([&] { return table("T6") != nullptr; }));
}

// The editor changes a copy: the section the floor showed is untouched until a save goes through.
// A publish the cloud or the store server does not take is shown and leaves the editor open with
// the edits; Cancel then shows the floor as it was.
TEST_F(DineInEditorTest, AFailedPublishIsShownAndKeepsTheEditsWhileCancelBringsBackTheFloor) {
  // openEditor is not used here, because the shown section has to be taken after the floor loads
  // and before the editor opens.
  ASSERT_TRUE(openFloor());
  const FloorSection::Ptr before = page()->shownSection()->state();
  ASSERT_NE(before, nullptr);
  // before points to the section the floor showed, so the count is kept apart: an edit made in
  // place would change the list behind the pointer.
  const qsizetype tablesBefore = before->tableList.size();
  signIn(staffWithPin("1234"));
  tap(page(), "FloorPlanEditButton");
  ASSERT_TRUE(waitFor([&] { return editor() != nullptr; }));
  QTest::mouseClick(editor()->tableWidget("T6"), Qt::LeftButton);
  ASSERT_NE(editor()->popover(), nullptr);
  tap(editor()->popover(), "EditTableDuplicateButton");
  ASSERT_NE(table("T6_Dup"), nullptr);
  EXPECT_EQ(before->tableList.size(), tablesBefore) << "the editor works on a copy";

  struct Row {
    const char* name;
    FakeReply cloudReply;
    FakeReply storeReply;
    QString message;
  };
  // The editor is not opened again between the rows, so the second save only works if the first
  // failure kept T6_Dup.
  const Row rows[] = {
      {"the cloud fails", FakeReply::empty(500), FakeReply::empty(200), "The floor plan was not saved. Your changes are still here."},
      {"the store server is not told", FakeReply::empty(200), FakeReply::empty(500),
       "The floor plan was saved, but the store server was not told. Save again."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    cloud->reply("PUT", "/api/v1/floor-section/fs-main", row.cloudReply);
    server->reply("GET", "/v2/data/invalidate/floor", row.storeReply);
    server->clearRequests();
    tap(page(), "FloorPlanEditSaveButton");
    ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(row.message); })) << failedAlerts().join("; ").toStdString();
    EXPECT_TRUE(page()->editFlag()->state()) << "the editor stays open";
    EXPECT_NE(editor(), nullptr);
    EXPECT_NE(table("T6_Dup"), nullptr) << "the edits are kept";
    EXPECT_TRUE(server->requests("GET", "/api/floor/fs-main").isEmpty()) << "the floor is not loaded over the edits";
    // failedAlerts reads visible alerts only, so hiding this one keeps it out of the next row's
    // list.
    for (auto* alert : nav()->findChildren<StatusAlertView*>("FailedAlert")) alert->hide();
  }

  // Cancel: the store server's section is asked for again, and whatever it answers, the edits are gone.
  server->reply("GET", "/api/floor/fs-main", FakeReply::empty(500));
  tap(page(), "FloorPlanEditCancelButton");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main"));
  settle(50);
  EXPECT_FALSE(page()->editFlag()->state());
  // The reload fails, so the floor can only fall back on what it had. The pointers are compared:
  // it must be the very section shown before the edit, not an equal copy.
  EXPECT_EQ(page()->shownSection()->state(), before);
  EXPECT_EQ(table("T6_Dup"), nullptr);
}
