// The line sheet's operations by taps: each one's request at the fake store server, the right it
// asks first, and what a refusal of the store leaves on screen.
#include "ui/front_ends/handheld/dialogs/line_sheet_test_support.h"

#include <QLabel>

#include "ui/front_ends/handheld/widgets/number_input_view/number_input_view.h"
#include "ui/shared_widgets/dialogs/custom_item_view.h"

using handpos::LineModal;
using handpos::LineOperation;
using handpos::LineOperations;

namespace {

// l1: two of an item, not yet sent, followed by a break line; l2: one sent item.
Json twoLineOrder() {
  // The order of the rows matters: b1 directly follows l1, which is how removing a break line from
  // l1's sheet finds it. The sent state of l2 is what makes its deletion ask for a right and a
  // reason, while l1 goes without either.
  return sheetOrder(Json::array({sheetSeat(
      0, Json::array({sheetLine("l1", 1001, 2), sheetBreakLine("b1"), sheetLine("l2", 1006, 1, "sent")}))}));
}

// One row of the table that the big test below runs through; each row is played with the store
// accepting and refusing, and with the right refused too where one is needed.
struct OperationCase {
  const char* name;
  LineOperation op;
  const char* line;
  // Also decides whether the rounds with a refused right are run at all; with false they are
  // skipped.
  bool needsRight;
  const char* request;    // the one change that goes out
  bool closesOnAccept;    // the sheet goes once the store server made it
  // Left empty where no dialog has to be answered by taps. The test checks for that before calling
  // it.
  std::function<void(LineSheetTest&)> answer;  // answers the operation's dialog
};

// Adds the table and its dialog answers to the sheet's fixture. The answers are static and take
// the fixture as an argument, so they can be stored in OperationCase as plain functions.
class LineOperationTable : public LineSheetTest {
 protected:
  // The dialog opens some time after the tap, so each answer waits for it first. A failed ASSERT
  // in here leaves only this helper; the test goes on to its own wait for the finished signal.
  static void answerNote(LineSheetTest& t) {
    ASSERT_TRUE(waitFor([&] { return t.topDialog<CustomItemView>() != nullptr; }));
    auto* view = t.topDialog<CustomItemView>();
    view->nameField()->setText("no onions");
    tap(view, "CustomItemConfirmButton");
  }
  // A reason is tapped explicitly, so the answer does not depend on one being marked as default.
  static void answerReason(LineSheetTest& t) {
    ASSERT_TRUE(waitFor([&] { return t.topDialog<DeleteReasonView>() != nullptr; }));
    auto* view = t.topDialog<DeleteReasonView>();
    tap(view, "DeleteReasonViewReason1");
    tap(view, "DeleteReasonViewOk");
  }
  static void answerPrice(LineSheetTest& t) {
    ASSERT_TRUE(waitFor([&] { return t.topDialog<NumberInputView>() != nullptr; }));
    auto* view = t.topDialog<NumberInputView>();
    view->press("3");
    view->press("0");
    view->press("0");
    tap(view, "NumberInputViewConfirm");
  }
  // The line chosen matters as much as the operation. Reduce runs on l1 because 2 goes to 1 and
  // stays a quantity change; a line of one would turn into a deletion. Remove appears twice, since
  // a new and a sent line differ in right and dialog. Removing a break line sends a deletion as
  // well, but of b1, so the sheet of l1 stays open.
  static QList<OperationCase> cases() {
    return {
        {"add", LineOperation::add, "l1", false, "PATCH /v2/order/update/quantities", false, {}},
        {"reduce", LineOperation::reduce, "l1", true, "PATCH /v2/order/update/quantities", false, {}},
        {"note", LineOperation::note, "l1", false, "PATCH /v2/order/update/notes", false, answerNote},
        {"delete new", LineOperation::remove, "l1", false, "DELETE /v2/order/delete/items", true, {}},
        {"delete sent", LineOperation::remove, "l2", true, "DELETE /v2/order/delete/items", true, answerReason},
        {"discount", LineOperation::discount, "l1", true, "PATCH /v2/order/update/discounts", false, {}},
        {"comp", LineOperation::comp, "l1", true, "PATCH /v2/order/update/comps", false, {}},
        {"break line", LineOperation::breakLine, "l1", false, "POST /v2/details/break-line", false, {}},
        {"remove break line", LineOperation::removeBreakLine, "l1", false, "DELETE /v2/order/delete/items", false, {}},
        {"to go", LineOperation::togo, "l1", false, "POST /v2/details/order-type", false, {}},
        {"price override", LineOperation::priceOverride, "l1", true, "PATCH /v2/order/update/prices", false, answerPrice},
    };
  }
};

// Plays 32 rounds: the five operations that need a right take four each, the other six take two.
// Each round resets order, seat, routes and staff, opens the sheet, taps one button and waits for
// the finished signal, whose flag must agree with the request sent and with what is left on
// screen.
TEST_F(LineOperationTable, EachOperationAsksItsRightFirstAndTheStoresAnswerDecides) {
  ASSERT_TRUE(openOrder(twoLineOrder()));
  LineOperations::Dialogs dialogs;
  // Replaces the discount dialog by a coroutine that returns ten percent at once, so the discount
  // row of the table needs no answer of its own. setDialogs is static and is called once for all
  // the rounds.
  dialogs.itemDiscount = [](QWidget*) -> QCoro::Task<std::optional<DiscountSurcharge>> {
    DiscountSurcharge d;
    d.type = "percent";
    d.rate = 0.1;
    d.name = "Item Discount";
    co_return d;
  };
  LineOperations::setDialogs(dialogs);
  // Kept because the rounds with a refused right sign the manager out, and later ones have to sign
  // the same person in again.
  const std::optional<Staff> manager = StaffService::read()->state();
  ASSERT_TRUE(manager && manager->nickName == "Manager");

  for (const OperationCase& c : cases()) {
    for (const bool rightGranted : {true, false}) {
      if (!rightGranted && !c.needsRight) continue;
      for (const bool storeAccepts : {true, false}) {
        SCOPED_TRACE(QString("%1, right %2, store %3")
                         .arg(c.name, rightGranted ? "granted" : "refused", storeAccepts ? "accepts" : "refuses")
                         .toStdString());
        // Every round starts from the same order, the sheet closed, the right staff signed in.
        server->putOrder(twoLineOrder());
        // The server and the app must hold the same order again, as an accepted round has changed
        // both.
        TakingOrder::read()->updateState(Order::fromJson(twoLineOrder()));
        SeatNumber::read()->setState(0);
        // Pops whatever lies above the page, such as a sheet that the previous round left open.
        nav()->popUntil([](Route* r) { return r->isPage(); });
        pump();
        if (rightGranted) {
          // setStaff is a coroutine, so the test waits until the state shows the manager before it
          // goes on.
          spawn(StaffService::read()->setStaff(manager), nullptr);
          ASSERT_TRUE(waitFor([] { return StaffService::read()->state()->nickName == "Manager"; }));
        } else {
          signInNobody();
        }
        answerEdits(storeAccepts);
        LineModal* modal = openSheet(c.line);
        ASSERT_NE(modal, nullptr);
        QPointer<LineOperations> ops = modal->operations();
        server->clearRequests();

        std::optional<bool> accepted;
        // Connected before the tap, so the signal cannot be missed. The optional tells "not
        // finished yet" from "finished and refused".
        QObject::connect(ops, &LineOperations::finished, ops, [&](LineOperation, bool a) { accepted = a; });
        tap(modal, LineOperations::objectName(c.op));
        pump();
        if (!rightGranted) {
          // Closing the passcode prompt counts as a refusal, and the operation must still report
          // that it finished, with false.
          dismissPasscode();
          ASSERT_TRUE(waitFor([&] { return accepted.has_value(); }));
          EXPECT_FALSE(*accepted);
          EXPECT_EQ(edits(), QStringList{}) << "a refused right sends nothing";
          EXPECT_NE(sheet(), nullptr);
          // Nothing reached the store in this round, so its answer has nothing to decide and the
          // checks below do not apply.
          continue;
        }
        if (c.answer) c.answer(*this);
        ASSERT_TRUE(waitFor([&] { return accepted.has_value(); }, 8000));
        // Holds for a refusing store too: the request goes out exactly once and is not repeated.
        EXPECT_EQ(edits(), QStringList{c.request});
        const Order::Ptr shown = TakingOrder::read()->state();
        ASSERT_NE(shown, nullptr);
        if (storeAccepts) {
          EXPECT_TRUE(*accepted);
          // The number tells the two orders apart: "changed" marks the one in the store's answer,
          // "17" the one each round starts from.
          EXPECT_EQ(shown->orderNumber, "changed") << "the store server's order is on screen";
          if (c.closesOnAccept) {
            // The sheet goes on the turn after its guarded run has wound down.
            EXPECT_TRUE(waitFor([&] { return sheet() == nullptr; })) << "a deletion the store made takes the sheet away";
            EXPECT_TRUE(selection().isEmpty());
          } else {
            pump();  // a close queued by the operation would have run by now
            EXPECT_NE(sheet(), nullptr) << "the sheet stays for the next change";
          }
        } else {
          EXPECT_FALSE(*accepted);
          EXPECT_EQ(shown->orderNumber, "17") << "a refusal changes nothing on screen";
          ASSERT_NE(shown->getDetail(c.line), nullptr) << "the line is still there";
          EXPECT_NE(sheet(), nullptr) << "a refused change never closes the sheet as if it was made";
          // The selection has to survive a refusal along with the sheet, still pointing at the
          // same line.
          ASSERT_EQ(selection().size(), 1);
          EXPECT_EQ(selection().first()->rowId, c.line);
        }
      }
    }
  }
}

// Minus on a quantity of 1 would give 0, so the operation switches to a deletion: the store gets
// one DELETE for the line and no quantity request, and the sheet closes as it does for the delete
// button.
TEST_F(LineSheetTest, ALineReducedToNothingIsDeletedAndNeverSentAsZero) {
  ASSERT_TRUE(openOrder(sheetOrder(Json::array({sheetSeat(0, Json::array({sheetLine("l1", 1001, 1)}))}))));
  answerEdits(true);
  LineModal* modal = openSheet("l1");
  ASSERT_NE(modal, nullptr);
  server->clearRequests();
  tap(modal, "TakingOrderPageMinus");
  ASSERT_TRUE(waitFor([&] { return sheet() == nullptr; }));
  ASSERT_EQ(edits(), QStringList{"DELETE /v2/order/delete/items"});
  const Json body = server->last("DELETE", "/v2/order/delete/items")->json();
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0]["itemID"], "l1");
  EXPECT_TRUE(server->requests("PATCH", "/v2/order/update/quantities").isEmpty());
  EXPECT_EQ(TakingOrder::read()->state()->getDetail("l1"), nullptr);
  EXPECT_TRUE(selection().isEmpty());
}

// The two rights are asked one after the other, first for reducing and then for deleting. Allowing
// the first must not let anything out before the second is answered, so the line keeps its
// quantity of 1.
TEST_F(LineSheetTest, ReducingToNothingAsksBothRightsAndTheSecondRefusalSendsNothing) {
  ASSERT_TRUE(openOrder(sheetOrder(Json::array({sheetSeat(0, Json::array({sheetLine("l1", 1001, 1)}))}))));
  answerEdits(true);
  // With the manager still signed in the prompts would not appear.
  signInNobody();
  LineModal* modal = openSheet("l1");
  ASSERT_NE(modal, nullptr);
  server->clearRequests();
  std::optional<bool> accepted;
  QObject::connect(modal->operations(), &LineOperations::finished, modal, [&](LineOperation, bool a) { accepted = a; });
  tap(modal, "TakingOrderPageMinus");
  typePasscode("1234");  // the manager allows the reduction
  // Waits for the first prompt to close, so that the dismissal below meets the second one.
  ASSERT_TRUE(waitFor([&] { return !passcodeAsked(); }));
  dismissPasscode();     // and nobody allows the deletion
  ASSERT_TRUE(waitFor([&] { return accepted.has_value(); }));
  EXPECT_FALSE(*accepted);
  EXPECT_EQ(edits(), QStringList{});
  EXPECT_NE(sheet(), nullptr);
  EXPECT_EQ(TakingOrder::read()->state()->getDetail("l1")->quantity, 1);
}

TEST_F(LineSheetTest, ASentLineGoesWithTheChosenReasonAndOkWithoutOneAsksForIt) {
  ASSERT_TRUE(openOrder(twoLineOrder()));
  answerEdits(true);
  // Nothing marked default: "OK" keeps the picker up, says a reason is needed, and nothing is
  // deleted until one is chosen.
  Data data = *DataService::storeData();
  // Works on a copy, which then replaces the store data as a whole. A reason marked as default
  // could be chosen already when the picker opens, and OK would then go through.
  for (VoidReason& r : data.deleteItemReasons) r.isDefault = false;
  DataService::setStoreData(std::make_shared<Data>(data));
  LineModal* modal = openSheet("l2");
  ASSERT_NE(modal, nullptr);
  server->clearRequests();
  std::optional<bool> accepted;
  QObject::connect(modal->operations(), &LineOperations::finished, modal, [&](LineOperation, bool a) { accepted = a; });
  tap(modal, "TakingOrderPageDelete");
  ASSERT_TRUE(waitFor([&] { return topDialog<DeleteReasonView>() != nullptr; }));
  DeleteReasonView* picker = topDialog<DeleteReasonView>();
  EXPECT_EQ(picker->chosen(), "");
  tap(picker, "DeleteReasonViewOk");
  // Leaves time for a picker that is closing to disappear, so the next check cannot pass too
  // early.
  settle(100);
  EXPECT_EQ(topDialog<DeleteReasonView>(), picker) << "OK without a reason keeps the picker";
  auto* hint = picker->findChild<QLabel*>("DeleteReasonViewHint");
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->isVisible());
  EXPECT_EQ(hint->text(), "Choose a reason first.");
  // The operation is still waiting for the picker: it has neither finished nor been refused.
  EXPECT_FALSE(accepted.has_value());
  EXPECT_EQ(edits(), QStringList{});

  tap(picker, "DeleteReasonViewReason2");
  tap(picker, "DeleteReasonViewOk");
  ASSERT_TRUE(waitFor([&] { return accepted.has_value(); }));
  EXPECT_TRUE(*accepted);
  const Json body = server->last("DELETE", "/v2/order/delete/items")->json();
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0]["itemID"], "l2");
  // The entry carries the text of the reason, not the number of the button that was tapped.
  EXPECT_EQ(body[0]["deleteReason"], "Customer request");
}

// The sheet belongs to l1, but the entry names b1, the break line after it. Unlike the deletion of
// a sent item, this one brings its own fixed reason and opens no picker.
TEST_F(LineSheetTest, RemoveBreakLineSendsOneEntryStampedWithTheStaff) {
  ASSERT_TRUE(openOrder(twoLineOrder()));
  answerEdits(true);
  LineModal* modal = openSheet("l1");
  ASSERT_NE(modal, nullptr);
  server->clearRequests();
  tap(modal, "TakingOrderPageRemoveBreakLine");
  // Asking for a request first matters, because isBusy() alone could also be false before the
  // operation has started.
  ASSERT_TRUE(waitFor([&] { return !edits().isEmpty() && !modal->operations()->isBusy(); }));
  const Json body = server->last("DELETE", "/v2/order/delete/items")->json();
  // Comparing the whole body also catches a second entry or an additional field.
  EXPECT_EQ(body, Json::parse(R"([{"itemID":"b1","itemType":"detail","deletedBy":"Manager","deleteReason":"Remove Break Line"}])"));
  EXPECT_EQ(TakingOrder::read()->state()->getDetail("b1"), nullptr) << "the divider row goes";
}

// The search stays within the given seat and looks only at the row directly after the line; the
// result is null unless that row is a break line.
TEST(LineOperationsRules, TheBreakLineFollowingALineInTheCurrentSeat) {
  const Order order = *Order::fromJson(sheetOrder(Json::array(
      {sheetSeat(0, Json::array({sheetLine("a", 1001, 1), sheetBreakLine("b"), sheetLine("c", 1006, 1)})),
       sheetSeat(1, Json::array({sheetLine("d", 1001, 1), sheetBreakLine("e")}))})));
  struct Case {
    qint64 seat;
    const char* line;
    const char* found;  // "" for none
  };
  // The empty results cover different reasons: c is the last row of its seat, b is followed by an
  // ordinary item, a and d are asked for in a seat that does not hold them, and seat 5 does not
  // exist.
  for (const Case& c : {Case{0, "a", "b"}, Case{0, "c", ""}, Case{0, "b", ""}, Case{1, "a", ""}, Case{1, "d", "e"},
                        Case{0, "d", ""}, Case{5, "a", ""}}) {
    const OrderDetail::Ptr next = LineOperations::followingBreakLine(order, c.seat, c.line);
    // A null result becomes a null QString, which Qt compares as equal to the empty string used
    // for "none".
    EXPECT_EQ(next ? *next->id : QString(), QString(c.found)) << c.seat << " " << c.line;
  }
}

// With a single row selected, the row type and the parent path lead to the note inside the order;
// with no row, several rows or a break line, the order's note is used.
TEST(LineOperationsRules, TheNoteDialogStartsFromTheSelectedRowsOwnNote) {
  Json line = sheetLine("l1", 1001, 1);
  line["note"] = "line note";
  line["modifierList"] = Json::array({{{"id", "m1"}, {"modifierItemID", 5}, {"quantity", 1}, {"note", "mod note"}}});
  line["comboDetailsList"] = Json::array({{{"id", "c1"}, {"menuItemID", 7}, {"quantity", 1}, {"note", "combo note"},
                                           {"modifierList", Json::array({{{"id", "cm1"}, {"modifierItemID", 6},
                                                                           {"quantity", 1}, {"note", "combo mod"}}})}}});
  const Order order = *Order::fromJson(sheetOrder(Json::array({sheetSeat(0, Json::array({line}))})));
  // The path lists the ids of the parents from the outside in, separated by commas: "l1,c1" leads
  // to the combo item c1 within line l1. Rows at the top level have none.
  auto row = [](const char* id, const char* type, std::optional<QString> path) {
    auto item = std::make_shared<SelectedOrderItem>();
    item->rowId = id;
    item->rowType = type;
    item->parentPath = path;
    return item;
  };
  struct Case {
    QList<SelectedOrderItem::Ptr> selection;
    int code;
    const char* note;
  };
  // A selected line that is no longer in the order gives an empty note, not the order's. Two rows
  // give the order's note even though the code is the same 4 as for a single line, so the code
  // alone does not decide.
  const QList<Case> cases = {
      {{}, 1, "order note"},
      {{row("l1", "detail", std::nullopt)}, 4, "line note"},
      {{row("gone", "detail", std::nullopt)}, 4, ""},
      {{row("c1", "combo_detail", "l1")}, 8, "combo note"},
      {{row("m1", "modifier", "l1")}, 16, "mod note"},
      {{row("cm1", "combo_modifier", "l1,c1")}, 16, "combo mod"},
      {{row("b1", "breakline", std::nullopt)}, 2, "order note"},
      {{row("l1", "detail", std::nullopt), row("l1", "detail", std::nullopt)}, 4, "order note"},
  };
  for (const Case& c : cases) EXPECT_EQ(LineOperations::initialNote(order, c.selection, c.code), c.note) << c.code;
}

}  // namespace
