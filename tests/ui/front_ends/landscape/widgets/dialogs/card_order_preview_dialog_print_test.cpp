// The card-order preview dialog's print: the lock released whatever failed, a print that did not
// happen said so, and a locked card order printed without the drawer.
#include "ui/front_ends/landscape/widgets/dialogs/card_order_preview_dialog_test_support.h"

namespace {


TEST_F(CardOrderPreviewDialogTest, PrintReleasesTheLockWhateverFailedBeforeIt) {
  const struct {
    const char* name;
    FakeReply lock;
    std::optional<FakeReply> get;  // nullopt: must not be asked
  } rows[] = {
      {"the lock is refused", FakeReply::text(FakeStoreServer::kNoPermission, 400), std::nullopt},
      {"the lock fails on the server", FakeReply::empty(500), std::nullopt},
      {"the locked card order is not found", FakeReply::json({{"id", "co-41"}}), FakeReply::empty(404)},
      {"fetching the locked card order fails", FakeReply::json({{"id", "co-41"}}), FakeReply::empty(500)},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearScripts();
    server->clearRequests();
    server->reply("GET", "/api/cardorder/lock/co-41", row.lock);
    server->reply("GET", "/api/cardorder", row.get.value_or(FakeReply::empty(404)));
    server->reply("POST", "/api/cardorder/unlock", FakeReply::json({{"id", "co-41"}}));
    DialogFrame f;
    f.open(new CardOrderPreviewDialog(_cardPreviewOrder("paid", 60)));
    f.press("CardOrderPreviewPrint");
    ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/unlock"));
    EXPECT_TRUE(f.isOpen()) << "print keeps the dialog open";
    // Nothing printed, and the staff read so (with the print offered again).
    ASSERT_TRUE(waitFor([&] { return f.nav->top() && f.nav->top()->name() == "PrintFailedDialog"; }));
    tap(f.nav->top()->widget(), "TwoChoiceDialogSecond");
    ASSERT_TRUE(waitFor([&] { return !(f.nav->top() && f.nav->top()->name() == "PrintFailedDialog"); }));
    EXPECT_EQ(server->requests("GET", "/api/cardorder/lock/co-41").size(), 1);
    EXPECT_EQ(server->requests("GET", "/api/cardorder").size(), row.get ? 1 : 0);
    // The release comes last of the card-order calls (the error log of a failed call may
    // still arrive after it).
    QString lastCardOrderCall;
    for (const auto& request : server->requests()) {
      if (request.path.startsWith("/api/cardorder")) lastCardOrderCall = request.path;
    }
    EXPECT_EQ(lastCardOrderCall, "/api/cardorder/unlock");
  }
}

class CardOrderPreviewPrintTest : public print_fixture::PrintStoreTest {};

TEST_F(CardOrderPreviewPrintTest, TheLockedCardOrderPrintsWithoutTheDrawerAndTheLockIsReleasedAfter) {
  server->reply("GET", "/api/cardorder/lock/co-41", FakeReply::json({{"id", "co-41"}}));
  server->reply("GET", "/api/cardorder",
                FakeReply::json({{"id", "co-41"},
                                 {"cardOrderType", "gift card"},
                                 {"createdBy", "Mira"},
                                 {"orderStatus", "paid"},
                                 {"totalAmount", 50},
                                 {"detailsList", Json::array({{{"id", "d1"},
                                                               {"cardNumber", "6001004417"},
                                                               {"displayedCardNumber", "**** 4417"},
                                                               {"totalAmount", 50}}})}}));
  server->reply("POST", "/api/cardorder/unlock", FakeReply::json({{"id", "co-41"}}));
  DialogFrame f;
  f.open(new CardOrderPreviewDialog(_cardPreviewOrder("paid", 60)));
  f.press("CardOrderPreviewPrint");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/unlock"));
  // One receipt waits for the front printer, and no drawer was opened there.
  ASSERT_TRUE(waitFor([&] { return pool.pendingJobIds(front.address()).size() == 1; }));
  waitFor([] { return false; }, 200);
  EXPECT_EQ(front.connectionCount(), 0) << "no cash drawer";
  EXPECT_TRUE(f.isOpen());
  QStringList asked;
  for (const FakeRequest& r : server->requests())
    if (r.path.startsWith("/api/cardorder")) asked << r.method + " " + r.path;
  EXPECT_EQ(asked, QStringList({"GET /api/cardorder/lock/co-41", "GET /api/cardorder", "POST /api/cardorder/unlock"}));
}


}  // namespace
