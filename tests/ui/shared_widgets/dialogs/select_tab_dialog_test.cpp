#include "ui/shared_widgets/dialogs/select_tab_dialog.h"

#include "services/http/http_test_base.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"

using landscape::SelectTabDialog;

namespace {

class SelectTabDialogTest : public HttpTestBase {
 protected:
  static Json listed(const char* id, const char* type, const char* status, const char* number, const char* name,
                     double authorized) {
    return {{"id", id},
            {"orderType", type},
            {"orderStatus", status},
            {"orderNumber", number},
            {"customerName", name},
            {"serverName", "Jun"},
            {"totalAmount", 20},
            {"authorizedAmount", authorized},
            {"created", "2024-05-01T08:00:00"},
            {"createdTimeForDisplay", "2024-05-01T08:00:00"}};
  }
  // Three open tabs (Amy, adam, Bob) among orders that are not tabs.
  void serveTabs() {
    server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2024-05-01T06:00:00"));
    server->reply("GET", "/api/order/date",
                  FakeReply::json(Json::array({
                      listed("t1", "bar", "open", "105", "Amy", 25),
                      listed("n1", "bar", "open", "106", "Cleo", 0),  // no card hold: not a tab
                      listed("t2", "bar", "open", "112", "adam", 30),
                      listed("n2", "bar", "paid", "107", "Dora", 25),
                      listed("n3", "stay", "open", "108", "Eve", 25),
                      listed("t3", "bar", "open", "109", "Bob", 40.5),
                  })));
  }
  static QStringList ids(const QList<SimpleOrder>& orders) {
    QStringList out;
    for (const SimpleOrder& o : orders) out << o.id;
    return out;
  }
  static QPushButton* confirmOf(SelectTabDialog* d) { return d->findChild<QPushButton*>("SelectTabDialogConfirmButton"); }
  static void search(SelectTabDialog* d, const QString& text) {
    auto* field = d->findChild<QWidget*>("SelectTabDialogSearch")->findChild<QLineEdit*>();
    field->clear();
    QTest::keyClicks(field, text);
    QCoreApplication::processEvents();
  }
  static void press(SelectTabDialog* d, const QString& key) {
    tap(d, key);
    QCoreApplication::processEvents();
  }
};

// The tabs are the open bar orders from the last close-out until now that hold a card
// authorisation, in the store server's order.
TEST_F(SelectTabDialogTest, ListsTheOpenTabsSinceTheLastCloseout) {
  serveTabs();
  const DateTime opened = Clock::instance().now();
  DialogFrame f;
  auto* dialog = f.open(new SelectTabDialog);
  ASSERT_TRUE(waitFor([&] { return !dialog->tabs().isEmpty(); }));
  EXPECT_EQ(ids(dialog->tabs()), QStringList({"t1", "t2", "t3"}));
  EXPECT_EQ(ids(dialog->shownTabs()), QStringList({"t1", "t2", "t3"}));
  const FakeRequest asked = only("GET", "/api/order/date");
  EXPECT_EQ(asked.query("start"), QString("2024-05-01 06:00:00.000"));
  const DateTime end = DateTime::parse(asked.query("end").value_or(QString()));
  EXPECT_LT(std::abs(end.microsSince(opened)), qint64(5'000'000)) << end.toText().toStdString();
  EXPECT_EQ(textOf(dialog, "SelectTabDialogTab0"), "#105 Amy");
  EXPECT_EQ(textOf(dialog, "SelectTabDialogTab2"), "#109 Bob");
  EXPECT_EQ(dialog->titleLabel()->text(), i18n("barArea.selectExistingTab"));
  EXPECT_EQ(dialog->width(), SelectTabDialog::kWidth);
  EXPECT_FALSE(confirmOf(dialog)->isEnabled()) << "nothing is chosen yet";
  press(dialog, "SelectTabDialogTab1");
  EXPECT_EQ(dialog->chosenId(), std::optional<QString>("t2"));
  EXPECT_TRUE(confirmOf(dialog)->isEnabled());
  screenshot(dialog, "select_tab_dialog");
  press(dialog, "SelectTabDialogConfirmButton");
  ASSERT_TRUE(f.closed());
  EXPECT_EQ(f.result->toString(), "t2");
}

// The letter column and the search narrow the list: letters of all tabs (not only the shown
// ones), a second tap on the active letter shows all again; the search finds the name in any
// case or the order number as written; a choice the filters hide is cleared.
TEST_F(SelectTabDialogTest, LettersAndTheSearchNarrowTheListAndHideTheChoice) {
  serveTabs();
  DialogFrame f;
  auto* dialog = f.open(new SelectTabDialog);
  ASSERT_TRUE(waitFor([&] { return dialog->tabs().size() == 3; }));
  EXPECT_EQ(dialog->letters(), QStringList({"a", "b"}));
  EXPECT_EQ(textOf(dialog, "SelectTabDialogLetter-a"), "A");
  EXPECT_EQ(textOf(dialog, "SelectTabDialogLetter-b"), "B");

  const struct {
    const char* name;
    std::function<void()> step;
    QStringList shown;
    std::optional<QString> chosen;
  } rows[] = {
      {"A shows Amy and adam", [&] { press(dialog, "SelectTabDialogLetter-a"); }, {"t1", "t2"}, std::nullopt},
      {"A again shows all", [&] { press(dialog, "SelectTabDialogLetter-a"); }, {"t1", "t2", "t3"}, std::nullopt},
      {"Bob is chosen", [&] { press(dialog, "SelectTabDialogTab2"); }, {"t1", "t2", "t3"}, QString("t3")},
      {"B keeps the choice", [&] { press(dialog, "SelectTabDialogLetter-b"); }, {"t3"}, QString("t3")},
      {"A hides Bob and clears the choice", [&] { press(dialog, "SelectTabDialogLetter-a"); }, {"t1", "t2"},
       std::nullopt},
      {"back to all", [&] { press(dialog, "SelectTabDialogLetter-a"); }, {"t1", "t2", "t3"}, std::nullopt},
      {"12 finds the order number 112 whatever the name", [&] { search(dialog, "12"); }, {"t2"}, std::nullopt},
      {"AM finds Amy and adam in any case", [&] { search(dialog, "AM"); }, {"t1", "t2"}, std::nullopt},
      {"Amy is chosen", [&] { press(dialog, "SelectTabDialogTab0"); }, {"t1", "t2"}, QString("t1")},
      {"a search that hides the choice clears it", [&] { search(dialog, "ada"); }, {"t2"}, std::nullopt},
      {"an empty search shows all", [&] { search(dialog, ""); }, {"t1", "t2", "t3"}, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.step();
    EXPECT_EQ(ids(dialog->shownTabs()), row.shown);
    EXPECT_EQ(dialog->chosenId(), row.chosen);
    EXPECT_EQ(confirmOf(dialog)->isEnabled(), row.chosen.has_value());
    EXPECT_EQ(dialog->letters(), QStringList({"a", "b"})) << "the letters come from every tab";
  }
  // Nothing chosen: confirm does nothing; back closes with nothing.
  press(dialog, "SelectTabDialogConfirmButton");
  waitFor([] { return false; }, 100);
  EXPECT_TRUE(f.isOpen());
  press(dialog, "SelectTabDialogBackButton");
  ASSERT_TRUE(f.closed());
  EXPECT_FALSE(f.result->isValid());
}

// A close-out time or order list that does not load leaves the list empty and confirm off; the
// dialog opened by the bar-tab step is not closed by a tap outside.
TEST_F(SelectTabDialogTest, AFailedLoadLeavesNoTabsAndATapOutsideKeepsItOpen) {
  for (const bool closeoutFails : {true, false}) {
    SCOPED_TRACE(closeoutFails ? "close-out time" : "order list");
    server->clearScripts();
    server->clearRequests();
    server->reply("GET", "/api/report/last-closeout-time",
                  closeoutFails ? FakeReply::empty(500) : FakeReply::text("2024-05-01T06:00:00"));
    server->reply("GET", "/api/order/date", FakeReply::empty(500));
    DialogFrame f;
    std::optional<std::optional<QString>> answer;
    spawn(keepAnswer(f.parent(), SelectTabDialog::ask(f.parent()), &answer), f.parent());
    ASSERT_TRUE(waitFor([&] { return f.isOpen(); }));
    auto* dialog = qobject_cast<SelectTabDialog*>(f.nav->top()->widget());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(server->waitForRequests("GET", closeoutFails ? "/api/report/last-closeout-time" : "/api/order/date"));
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(dialog->tabs().isEmpty());
    EXPECT_EQ(dialog->findChild<QWidget*>("SelectTabDialogTab0"), nullptr);
    EXPECT_FALSE(confirmOf(dialog)->isEnabled());
    EXPECT_FALSE(f.nav->top()->barrierDismissible());
    QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(5, 5));
    waitFor([] { return false; }, 100);
    EXPECT_TRUE(f.isOpen());
    tap(dialog, "SelectTabDialogBackButton");
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, std::nullopt);
  }
}

}  // namespace
