#include "ui/shared_widgets/dialogs/select_tab_dialog.h"

#include "services/http/http_test_base.h"
#include "ui/front_ends/landscape/widgets/dialogs/dialog_test_support.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "tools/store_server/store_server_test_support.h"

using landscape::SelectTabDialog;

namespace {

class SelectTabDialogTest : public HttpTestBase {
 protected:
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

// The dialog against the local store server, this terminal's ("pos-1") store: the day closed out
// there, then the bar's orders opened at another terminal, some with a card held for the tab.
class SelectTabDialogStoreTest : public SelectTabDialogTest {
 protected:
  static inline const QString kOther = QStringLiteral("pos-2");

  void SetUp() override {
    SelectTabDialogTest::SetUp();
    ASSERT_TRUE(data.isValid());
    local = std::make_unique<store_server_test::LocalServer>(data.path());
    ASSERT_TRUE(PosTerminalSettings::storeServerIp(local->host()));
    ASSERT_EQ(local->call("POST", "/api/report/last-closeout-time", QByteArray(), kOther).status, 200);
  }
  void TearDown() override {
    local.reset();
    SelectTabDialogTest::TearDown();
  }
  // An order of `type` for the guest `name`, with a card hold of `held` (0: none), paid when
  // `paid`, left at the store; its id and number.
  std::pair<QString, QString> opened(const char* type, const char* name, double held, bool paid = false) {
    const store_server_test::Answer order = local->call(
        "POST", QStringLiteral("/api/order?order_type=%1&staff=Jun&guests=1").arg(QString::fromLatin1(type)), QByteArray(), kOther);
    EXPECT_EQ(order.status, 200) << order.text().toStdString();
    EXPECT_EQ(local->call("POST", QStringLiteral("/api/order/customer?name=%1").arg(QString::fromLatin1(name)), QByteArray(), kOther).status, 200);
    EXPECT_EQ(local->call("POST", "/v3/details", Json{{"itemId", 1001}, {"quantity", 1}, {"seat", 0}, {"menuId", 1}, {"staff", "Jun"}},
                          kOther).status, 200);
    if (held > 0) {
      const store_server_test::Answer hold = local->call(
          "POST", "/v2/order/bar-tab-auth", Json{{"authorizedAmount", held}, {"transactionNum", "77"}, {"ecrRefNum", "ref"}}, kOther);
      EXPECT_EQ(hold.status, 200) << hold.text().toStdString();
    }
    if (paid) {
      EXPECT_EQ(local->call("POST", "/v2/payment/cash?paid_amount=10", QByteArray(), kOther).status, 200);
    }
    EXPECT_EQ(local->call("GET", "/api/order/unlock", QByteArray(), kOther).status, 200);
    const Json o = order.json();
    return {QString::fromStdString(o["id"].get<std::string>()), QString::fromStdString(o["orderNumber"].get<std::string>())};
  }
  // Three open tabs (Amy, adam, Bob) among orders that are not tabs; their ids and numbers.
  QList<std::pair<QString, QString>> openTabs() {
    const auto amy = opened("bar", "Amy", 25);
    opened("bar", "Cleo", 0);  // no card hold: not a tab
    const auto adam = opened("bar", "adam", 30);
    opened("bar", "Dora", 25, true);
    opened("stay", "Eve", 25);
    const auto bob = opened("bar", "Bob", 40.5);
    local->faults().clearRequests();
    return {amy, adam, bob};
  }

  QTemporaryDir data;
  std::unique_ptr<store_server_test::LocalServer> local;
};

// The tabs are the open bar orders from the last close-out until now that hold a card
// authorisation, in the store server's order.
TEST_F(SelectTabDialogStoreTest, ListsTheOpenTabsSinceTheLastCloseout) {
  const auto tabs = openTabs();
  const QString t1 = tabs[0].first, t2 = tabs[1].first, t3 = tabs[2].first;
  const QString closedOut = QString::fromStdString(local->call("GET", "/api/report/last-closeout-time").json().get<std::string>());
  local->faults().clearRequests();
  const DateTime opened = Clock::instance().now();
  DialogFrame f;
  auto* dialog = f.open(new SelectTabDialog);
  ASSERT_TRUE(waitFor([&] { return !dialog->tabs().isEmpty(); }));
  EXPECT_EQ(ids(dialog->tabs()), QStringList({t1, t2, t3}));
  EXPECT_EQ(ids(dialog->shownTabs()), QStringList({t1, t2, t3}));
  ASSERT_EQ(local->requests("GET", "/api/order/date").size(), 1);
  const store_server::HttpCall asked = *local->last("GET", "/api/order/date");
  EXPECT_EQ(DateTime::parse(asked.queryValue("start").value_or(QString())).toText(), DateTime::parse(closedOut).toText());
  const DateTime end = DateTime::parse(asked.queryValue("end").value_or(QString()));
  EXPECT_LT(std::abs(end.microsSince(opened)), qint64(5'000'000)) << end.toText().toStdString();
  EXPECT_EQ(textOf(dialog, "SelectTabDialogTab0"), "#" + tabs[0].second + " Amy");
  EXPECT_EQ(textOf(dialog, "SelectTabDialogTab2"), "#" + tabs[2].second + " Bob");
  EXPECT_EQ(dialog->titleLabel()->text(), i18n("barArea.selectExistingTab"));
  EXPECT_EQ(dialog->width(), SelectTabDialog::kWidth);
  EXPECT_FALSE(confirmOf(dialog)->isEnabled()) << "nothing is chosen yet";
  press(dialog, "SelectTabDialogTab1");
  EXPECT_EQ(dialog->chosenId(), std::optional<QString>(t2));
  EXPECT_TRUE(confirmOf(dialog)->isEnabled());
  screenshot(dialog, "select_tab_dialog");
  press(dialog, "SelectTabDialogConfirmButton");
  ASSERT_TRUE(f.closed());
  EXPECT_EQ(f.result->toString(), t2);
}

// The letter column and the search narrow the list: letters of all tabs (not only the shown
// ones), a second tap on the active letter shows all again; the search finds the name in any
// case or the order number as written; a choice the filters hide is cleared.
TEST_F(SelectTabDialogStoreTest, LettersAndTheSearchNarrowTheListAndHideTheChoice) {
  const auto tabs = openTabs();
  const QString t1 = tabs[0].first, t2 = tabs[1].first, t3 = tabs[2].first;
  const QString adamsNumber = tabs[1].second;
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
      {"A shows Amy and adam", [&] { press(dialog, "SelectTabDialogLetter-a"); }, {t1, t2}, std::nullopt},
      {"A again shows all", [&] { press(dialog, "SelectTabDialogLetter-a"); }, {t1, t2, t3}, std::nullopt},
      {"Bob is chosen", [&] { press(dialog, "SelectTabDialogTab2"); }, {t1, t2, t3}, t3},
      {"B keeps the choice", [&] { press(dialog, "SelectTabDialogLetter-b"); }, {t3}, t3},
      {"A hides Bob and clears the choice", [&] { press(dialog, "SelectTabDialogLetter-a"); }, {t1, t2},
       std::nullopt},
      {"back to all", [&] { press(dialog, "SelectTabDialogLetter-a"); }, {t1, t2, t3}, std::nullopt},
      {"adam's order number finds it whatever the name", [&] { search(dialog, adamsNumber); }, {t2}, std::nullopt},
      {"AM finds Amy and adam in any case", [&] { search(dialog, "AM"); }, {t1, t2}, std::nullopt},
      {"Amy is chosen", [&] { press(dialog, "SelectTabDialogTab0"); }, {t1, t2}, t1},
      {"a search that hides the choice clears it", [&] { search(dialog, "ada"); }, {t2}, std::nullopt},
      {"an empty search shows all", [&] { search(dialog, ""); }, {t1, t2, t3}, std::nullopt},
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
TEST_F(SelectTabDialogStoreTest, AFailedLoadLeavesNoTabsAndATapOutsideKeepsItOpen) {
  openTabs();
  for (const bool closeoutFails : {true, false}) {
    SCOPED_TRACE(closeoutFails ? "close-out time" : "order list");
    local->faults().clear();
    local->faults().clearRequests();
    if (closeoutFails) local->faults().refuseNext("GET", "/api/report/last-closeout-time", store_server::HttpAnswer::empty(500));
    local->faults().refuseNext("GET", "/api/order/date", store_server::HttpAnswer::empty(500));
    DialogFrame f;
    std::optional<std::optional<QString>> answer;
    spawn(keepAnswer(f.parent(), SelectTabDialog::ask(f.parent()), &answer), f.parent());
    ASSERT_TRUE(waitFor([&] { return f.isOpen(); }));
    auto* dialog = qobject_cast<SelectTabDialog*>(f.nav->top()->widget());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(local->waitForRequests("GET", closeoutFails ? "/api/report/last-closeout-time" : "/api/order/date"));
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
