/*
 * Opens the card order dialog on orders built in memory and checks which buttons, stamps and
 * totals it shows, and then what pressing a button does. Void and tip adjust close the dialog with
 * an enum value in the frame's result, while print leaves it open and talks to the fake store
 * server. The print tests follow one order of calls: lock the card order, fetch it, print it,
 * unlock it. The failure test breaks that chain at the lock or the fetch and still expects the
 * unlock to come last.
 */
#include "ui/general/landscape_pos/widgets/dialogs/card_order_preview_dialog.h"

#include "services/http/http_test_base.h"
#include "services/vesk/printer/print_store_fixture.h"
#include "ui/general/landscape_pos/widgets/dialogs/dialog_test_support.h"
#include "ui/general/landscape_pos/widgets/order_preview/order_stamps.h"
#include "utils/async/clock.h"

using landscape::CardOrderPreviewDialog;
using landscape::OrderPreviewDialogSelection;

namespace {

class CardOrderPreviewDialogTest : public HttpTestBase {};

// Builds an order with a single 50.00 card line, which the totals test then changes. The void
// reason is set just for status "void", so the other statuses carry no stamp note. Tips and
// payments are left at their defaults.
CardOrder _cardPreviewOrder(const QString& status, qint64 ageSeconds) {
  CardOrder o;
  o.id = QString("co-41");
  o.createdBy = "Mira";
  o.orderStatus = status;
  // The creation time is counted back from the current clock, so the age given by a test stays
  // true whatever day it runs.
  o.created = Clock::instance().now().addSeconds(-ageSeconds);
  o.subtotalAmount = 50;
  o.totalAmount = 50;
  auto line = std::make_shared<CardOrderDetail>();
  line->displayedCardNumber = "**** 4417";
  line->totalAmount = 50;
  o.detailsList = {line};
  if (status == "void") o.voidReason = QString("Wrong card");
  return o;
}

TEST_F(CardOrderPreviewDialogTest, SideBarButtonsByStatusAndAgeAndWhatEachGives) {
  using S = OrderPreviewDialogSelection;
  // 23 * 3600 + 59 * 60 = 86340 seconds, 60 short of the 86400 in the next row. The two rows pin
  // the void button to either side of one day, and the spare minute keeps a slow run from crossing
  // that limit.
  constexpr qint64 kAlmostADay = 23 * 3600 + 59 * 60;
  const struct {
    const char* name;
    const char* status;
    qint64 age;
    bool voidShown, tipShown;
    // An opacity of 0 stands for a stamp that does not apply: both stamp widgets are looked up and
    // read for every row, so they must exist even when invisible.
    double paidStamp, voidStamp;
  } rows[] = {
      {"paid a minute short of a day", "paid", kAlmostADay, true, true, 0.9, 0},
      {"paid a whole day ago", "paid", 24 * 3600, false, true, 0.9, 0},
      {"void", "void", 60, false, false, 0, 0.9},
      {"open", "open", 60, false, false, 0, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    DialogFrame f;
    auto* dialog = f.open(new CardOrderPreviewDialog(_cardPreviewOrder(row.status, row.age)));
    // A button that does not apply is expected to be absent from the widget tree, not merely
    // hidden or disabled. Print is the one expected in every status.
    EXPECT_EQ(dialog->findChild<QWidget*>("CardOrderPreviewVoid") != nullptr, row.voidShown);
    EXPECT_EQ(dialog->findChild<QWidget*>("CardOrderPreviewTipAdjust") != nullptr, row.tipShown);
    EXPECT_NE(dialog->findChild<QWidget*>("CardOrderPreviewPrint"), nullptr);
    EXPECT_EQ(textOf(dialog, "CardOrderPreviewCreatedBy"), "Mira");
    EXPECT_EQ(textOf(dialog, "CardOrderDetail0Card"), "**** 4417");
    EXPECT_DOUBLE_EQ(byName<PaidStamp>(dialog, "PaidStamp")->opacity(), row.paidStamp);
    EXPECT_DOUBLE_EQ(byName<VoidStamp>(dialog, "VoidStamp")->opacity(), row.voidStamp);
    if (row.voidStamp > 0) {
      EXPECT_EQ(byName<VoidStamp>(dialog, "VoidStamp")->note(), "Wrong card");
    }
  }
  // An order of age 3600 is paid and well inside the day, so both buttons are present. Each press
  // needs its own frame because it closes the dialog.
  for (const auto& [button, selection] : {std::pair{"CardOrderPreviewVoid", S::VOID},
                                          std::pair{"CardOrderPreviewTipAdjust", S::TIP_ADJUST}}) {
    SCOPED_TRACE(button);
    DialogFrame f;
    f.open(new CardOrderPreviewDialog(_cardPreviewOrder("paid", 3600)));
    f.press(button);
    ASSERT_TRUE(f.closed());
    // The type is checked before the value, since QVariant::value gives a default-constructed enum
    // when the stored type does not convert, and that default could pass for a real selection.
    ASSERT_TRUE(f.result->canConvert<S>());
    EXPECT_EQ(f.result->value<S>(), selection);
  }
  EXPECT_EQ(landscape::toString(S::TIP_ADJUST), "OrderPreviewDialogSelection.TIP_ADJUST");
}

TEST_F(CardOrderPreviewDialogTest, TotalsShowTipsOnlyAboveZeroAndOneRowPerPayment) {
  // The amounts agree with each other: 50 plus a tip of 5 is 55, paid as 30 in cash and 25 by gift
  // card.
  CardOrder withTips = _cardPreviewOrder("paid", 60);
  withTips.tipsAmount = 5;
  withTips.totalAmount = 55;
  PaymentDetail cash;
  cash.paymentType = "cash";
  cash.paidAmount = 30;
  PaymentDetail gift;
  gift.paymentType = "gift card";
  gift.paidAmount = 25;
  withTips.paymentList = {cash, gift};
  DialogFrame f;
  auto* dialog = f.open(new CardOrderPreviewDialog(withTips));
  EXPECT_EQ(textOf(dialog, "CardOrderPreviewTipsValue"), "$5.00");
  EXPECT_EQ(textOf(dialog, "CardOrderPreviewTotalValue"), "$55.00");
  EXPECT_EQ(textOf(dialog, "CardOrderPreviewPayment0Value"), "$30.00");
  EXPECT_EQ(textOf(dialog, "CardOrderPreviewPayment1Value"), "$25.00");
  // Payment rows are numbered from 0 in list order, so two payments must leave index 2 without a
  // widget.
  EXPECT_EQ(dialog->findChild<QWidget*>("CardOrderPreviewPayment2Value"), nullptr);
  screenshot(dialog, "card_order_preview_dialog");

  DialogFrame g;
  auto* noTips = g.open(new CardOrderPreviewDialog(_cardPreviewOrder("paid", 60)));
  EXPECT_EQ(noTips->findChild<QWidget*>("CardOrderPreviewTipsValue"), nullptr);
}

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
    // All rows share one server. Without clearing, the unlock of the previous row would satisfy
    // the wait at once and the request counts would add up across rows.
    server->clearScripts();
    server->clearRequests();
    server->reply("GET", "/api/cardorder/lock/co-41", row.lock);
    // A reply is scripted even for rows that must not fetch. A fetch made by mistake is then
    // recorded, and the count of 0 below catches it.
    server->reply("GET", "/api/cardorder", row.get.value_or(FakeReply::empty(404)));
    server->reply("POST", "/api/cardorder/unlock", FakeReply::json({{"id", "co-41"}}));
    DialogFrame f;
    f.open(new CardOrderPreviewDialog(_cardPreviewOrder("paid", 60)));
    f.press("CardOrderPreviewPrint");
    // The calls run after the press returns. Waiting for the unlock, which has to be the final
    // step, means the lock and any fetch are already recorded when they are counted.
    ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/unlock"));
    EXPECT_TRUE(f.isOpen()) << "print keeps the dialog open";
    EXPECT_EQ(server->requests("GET", "/api/cardorder/lock/co-41").size(), 1);
    EXPECT_EQ(server->requests("GET", "/api/cardorder").size(), row.get ? 1 : 0);
    // The release comes last of the card-order calls (the error log of a failed call may
    // still arrive after it).
    QString lastCardOrderCall;
    // The requests are walked in the order received and each match overwrites the last, so the
    // final card order call remains.
    for (const auto& request : server->requests()) {
      if (request.path.startsWith("/api/cardorder")) lastCardOrderCall = request.path;
    }
    EXPECT_EQ(lastCardOrderCall, "/api/cardorder/unlock");
  }
}

class CardOrderPreviewPrintTest : public print_fixture::PrintStoreTest {};

TEST_F(CardOrderPreviewPrintTest, TheLockedCardOrderPrintsWithoutTheDrawerAndTheLockIsReleasedAfter) {
  // The successful path: the lock is granted, the fetch returns a full paid order and the unlock
  // is answered, so nothing cuts the print short.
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
  // The condition can never hold, so this just lets the time limit run out. A drawer connection
  // that comes late is then still counted by the check below.
  waitFor([] { return false; }, 200);
  EXPECT_EQ(front.connectionCount(), 0) << "no cash drawer";
  EXPECT_TRUE(f.isOpen());
  // Comparing the whole list pins the order of the calls and also fails on a repeated or
  // additional one.
  QStringList asked;
  for (const FakeRequest& r : server->requests())
    if (r.path.startsWith("/api/cardorder")) asked << r.method + " " + r.path;
  EXPECT_EQ(asked, QStringList({"GET /api/cardorder/lock/co-41", "GET /api/cardorder", "POST /api/cardorder/unlock"}));
}

}  // namespace
