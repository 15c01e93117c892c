// The floor plan's switch-table action of a preview: the table picker opens, and the party moves
// to the chosen table of the dine-in floor before the lock taken for the action is released.
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page_test_support.h"

#include "ui/shared_widgets/table_dialogs/select_new_table_view.h"

TEST_F(DineInActionsTest, SwitchTableOpensTheTablePickerAndMovesTheParty) {
  ASSERT_TRUE(openFloor());
  server->reply("GET", "/api/floor/tables", FakeReply::json(Json::array({"T2", "T1", "T10"})));
  server->reply("POST", "/v2/party/table", FakeReply::json(true));
  server->reply("POST", "/v2/party/bar", FakeReply::json(true));
  openPreview("o1", "sent");
  press("switchTable");
  ASSERT_TRUE(waitFor([&] {
    auto* picker = dialogOf<SelectNewTableView>();
    return picker && picker->isLoaded();
  }));
  auto* picker = dialogOf<SelectNewTableView>();
  // The party's own table is not offered; the others are sorted as text.
  EXPECT_EQ(picker->tables(), (QList<QString>{"T10", "T2"}));
  screenshot(window.get(), "landscape_switch_table");
  tap(picker, "SelectNewTableButton_T2");
  tap(picker, "SelectNewTableDoneButton");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  EXPECT_EQ(roadFrom("/api/order/lock/o1"),
            (QStringList{"GET /api/order/lock/o1", "GET /api/floor/tables", "POST /v2/party/table", "GET /api/order/unlock"}));
  EXPECT_EQ(server->last("POST", "/v2/party/table")->json(), Json({{"partyId", "p1"}, {"tableName", "T2"}}));
  EXPECT_TRUE(server->requests("POST", "/v2/party/bar").isEmpty());
}
