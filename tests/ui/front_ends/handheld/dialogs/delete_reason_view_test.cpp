// The delete-reason dialog: the store's reasons by type, the default choice, the choice held by name.
#include "ui/shared_widgets/dialogs/delete_reason_view.h"

#include <QLabel>

#include "ui/front_ends/handheld/dialogs/line_sheet_test_support.h"
#include "ui/shared_widgets/button.h"

namespace {

// Runs the dialog over an open order: useReasons() puts the reason lists into the shared store
// data, then ask() opens the dialog for a type, lets the caller tap its widgets by name and
// returns what it closed with. The store data outlives a single ask(), so the lists stay in force
// until the next useReasons().
class DeleteReasonViewTest : public LineSheetTest {
 protected:
  void useReasons(const Json& lineReasons, const Json& voidReasons) {
    // Works on a copy of the current store data, which must already be set, so the other settings
    // are kept and the published object is not modified. Both lists are replaced together.
    Data data = *DataService::storeData();
    data.deleteItemReasons = Data::fromJson({{"deleteItemReasons", lineReasons}})->deleteItemReasons;
    data.voidReasons = Data::fromJson({{"voidReasons", voidReasons}})->voidReasons;
    DataService::setStoreData(std::make_shared<Data>(data));
  }
  // Opens the dialog, runs `taps` on it and gives what it closed with (none: dismissed).
  std::optional<QString> ask(const QString& type, const std::function<void(DeleteReasonView*)>& taps) {
    // Two levels are needed: the outer one tells that the dialog has closed, the inner one whether
    // it gave a reason. With one level a dismissed dialog would look like one still open, and the
    // wait below would run out.
    std::optional<std::optional<QString>> answer;
    spawn(DeleteReasonView::show(nav()->topPage()->widget(), type), nullptr,
          [&](std::optional<QString> a) { answer = a; });
    EXPECT_TRUE(waitFor([&] { return topDialog<DeleteReasonView>() != nullptr; }));
    // EXPECT_TRUE does not stop the method, so the pointer is checked again before the taps use
    // it.
    if (auto* view = topDialog<DeleteReasonView>()) taps(view);
    EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
    return answer.value_or(std::nullopt);
  }
};

TEST_F(DeleteReasonViewTest, TheReasonsOfTheTypeTheDefaultAndTheChoiceByName) {
  // ask() shows the dialog on the navigator's top page, so an order is opened first; an empty seat
  // is enough.
  ASSERT_TRUE(openOrder(sheetOrder(Json::array({sheetSeat(0, Json::array())}))));
  // The button names count positions from 0, not ids: Reason3 is the entry with id 4, which has no
  // name.
  useReasons(Json::array({{{"id", 1}, {"name", "Mistake"}},
                          {{"id", 2}, {"name", "Cold"}, {"default", true}},
                          {{"id", 3}, {"name", "Mistake"}},
                          {{"id", 4}}}),
             Json::array({{{"id", 9}, {"name", "Walked out"}}}));
  struct Case {
    const char* name;
    QString type;
    std::function<void(DeleteReasonView*)> taps;
    std::optional<QString> answer;
  };
  const QList<Case> cases = {
      {"OK at once gives the default", "item", [](DeleteReasonView* v) { tap(v, "DeleteReasonViewOk"); }, QString("Cold")},
      {"a chosen reason", "item",
       [](DeleteReasonView* v) {
         tap(v, "DeleteReasonViewReason0");
         tap(v, "DeleteReasonViewOk");
       },
       QString("Mistake")},
      {"a reason without a name is not chosen", "item",
       [](DeleteReasonView* v) {
         // The tap is ignored, so the default "Cold" is still the choice when OK comes.
         tap(v, "DeleteReasonViewReason3");
         tap(v, "DeleteReasonViewOk");
       },
       QString("Cold")},
      {"a tap beside it gives nothing", "item", [this](DeleteReasonView*) { nav()->removeRoute(nav()->top()); },
       std::nullopt},
      {"orders list the void reasons, none default: OK stays until one is chosen", "order",
       [this](DeleteReasonView* v) {
         // One button and no second shows that the four item reasons are not mixed in.
         EXPECT_NE(v->findChild<QWidget*>("DeleteReasonViewReason0"), nullptr);
         EXPECT_EQ(v->findChild<QWidget*>("DeleteReasonViewReason1"), nullptr);
         auto* hint = v->findChild<QLabel*>("DeleteReasonViewHint");
         ASSERT_NE(hint, nullptr);
         EXPECT_FALSE(hint->isVisible());
         tap(v, "DeleteReasonViewOk");
         // Gives a wrong close time to happen before the dialog is checked to be still open.
         settle(50);
         EXPECT_EQ(topDialog<DeleteReasonView>(), v) << "no reason, no close";
         EXPECT_TRUE(hint->isVisible());
         EXPECT_EQ(hint->text(), "Choose a reason first.");
         tap(v, "DeleteReasonViewReason0");
         EXPECT_FALSE(hint->isVisible());
         tap(v, "DeleteReasonViewOk");
       },
       QString("Walked out")},
  };
  // Each case opens a new dialog, so a choice does not carry over: the third case gets "Cold"
  // again after the second chose "Mistake".
  for (const Case& c : cases) EXPECT_EQ(ask(c.type, c.taps), c.answer) << c.name;

  // A reason the store removed is not offered.
  useReasons(Json::array({{{"id", 1}, {"name", "Mistake"}, {"isDeleted", true}}, {{"id", 2}, {"name", "Cold"}}}),
             Json::array({{{"id", 9}, {"name", "Walked out"}, {"isDeleted", true}}, {{"id", 8}, {"name", "Fire"}}}));
  EXPECT_EQ(ask("item",
                [](DeleteReasonView* v) {
                  EXPECT_EQ(v->findChild<QWidget*>("DeleteReasonViewReason1"), nullptr) << "one reason left";
                  // Positions count the offered reasons only: with "Mistake" removed, "Cold" moves
                  // up to Reason0. It is no default here, so it has to be tapped.
                  tap(v, "DeleteReasonViewReason0");
                  tap(v, "DeleteReasonViewOk");
                }),
            QString("Cold"));
  EXPECT_EQ(DeleteReasonView::reasonsFor("order").size(), 1);

  // A store that has set no reasons says so, and OK gives nothing: nothing is deleted.
  useReasons(Json::array(), Json::array());
  EXPECT_EQ(ask("item",
                [](DeleteReasonView* v) {
                  auto* hint = v->findChild<QLabel*>("DeleteReasonViewHint");
                  ASSERT_NE(hint, nullptr);
                  EXPECT_TRUE(hint->isVisible());
                  EXPECT_EQ(hint->text(), "This store has no reasons set up. A manager sets them up in the store's settings.");
                  // With no reasons to pick from, OK closes the dialog without an answer; with
                  // reasons listed and none chosen it stays open.
                  tap(v, "DeleteReasonViewOk");
                }),
            std::nullopt);
  // Puts the first lists back, as the view built below needs the two reasons of the same name.
  useReasons(Json::array({{{"id", 1}, {"name", "Mistake"}},
                          {{"id", 2}, {"name", "Cold"}, {"default", true}},
                          {{"id", 3}, {"name", "Mistake"}},
                          {{"id", 4}}}),
             Json::array({{{"id", 9}, {"name", "Walked out"}}}));

  // Two reasons of one name are chosen together.
  DeleteReasonView view("item");
  // Index 2 is the second "Mistake". The choice is held as a name, so buttons 0 and 2 both take
  // the chosen colour, while the default "Cold" at 1 does not.
  view.choose(2);
  EXPECT_EQ(view.chosen(), "Mistake");
  auto* first = view.findChild<Button*>("DeleteReasonViewReason0");
  auto* third = view.findChild<Button*>("DeleteReasonViewReason2");
  ASSERT_TRUE(first && third);
  EXPECT_EQ(first->faceColor(), third->faceColor());
  EXPECT_NE(first->faceColor(), view.findChild<Button*>("DeleteReasonViewReason1")->faceColor());
}

}  // namespace
