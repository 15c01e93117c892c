// The guests' calls for service, tapped on the tablet against the fake store server.
#include "ui/front_ends/tablet/widgets/call_service/call_service_dialog.h"

#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include "services/store/notification/notification_service.h"
#include "ui/runtime/guarded_action.h"

namespace {

using tablet::CallServiceDialog;
using tablet::CallServiceOtherDialog;

class CallServiceTest : public TabletTest {
 protected:
  void SetUp() override {
    TabletTest::SetUp();
    storeBranch();
    TabletOrderSetting setting;
    setting.mode = "useTableSide";
    setting.userLockedTableSection = std::make_shared<FloorSectionTable>();
    setting.userLockedTableSection->name = QStringLiteral("T5");
    AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->setState(setting);
    server->reply("POST", "/v2/notification", FakeReply::json({{"id", "n-1"}}));
    ASSERT_NO_FATAL_FAILURE(openTabletAtHome());
    // Every notice as it shows: a notice goes by itself after 3 s, which a loaded machine may
    // let pass before the check that reads it.
    OverlayHost* overlay = OverlayHost::current();
    ASSERT_NE(overlay, nullptr);
    QObject::connect(overlay, &OverlayHost::changed, overlay, [this, overlay] {
      if (overlay->shown() == OverlayHost::Shown::toast) notices << overlay->text();
    });
    host = new QWidget;
    host->setObjectName("CallHost");
    KitStyle::fill(host, KitStyle::Ink::primary);
    auto* row = new QHBoxLayout(host);
    row->addStretch(1);
    row->addWidget(new tablet::HeaderCallServiceButton);
    nav()->pushWidget(host, RouteSettings::named("CallHost"));
    ASSERT_TRUE(waitFor([&] { return topPath() == "CallHost"; }));
  }
  // The dialog of that name on the top route: a dialog closed a moment ago may still wait for its
  // deletion beside the new one, and a tap on it would touch a widget about to go.
  template <class W>
  W* shown(const char* name) const {
    for (W* w : window->findChildren<W*>(QString::fromLatin1(name)))
      if (Navigator::routeOf(w) == nav()->top()) return w;
    return nullptr;
  }
  bool dialogOpen(const char* name) const { return Navigator::isNamed(nav()->top(), QString::fromLatin1(name)); }
  CallServiceDialog* openCalls() {
    tap(host, "HeaderCallServiceButton");
    CallServiceDialog* dialog = nullptr;
    EXPECT_TRUE(waitFor([&] { return (dialog = shown<CallServiceDialog>("CallServiceDialog")) && dialogOpen("CallServiceDialog"); }));
    return dialog;
  }
  // The descriptions and titles the store server received.
  QList<std::pair<QString, QString>> calls() const {
    QList<std::pair<QString, QString>> out;
    for (const FakeRequest& r : server->requests("POST", "/v2/notification")) {
      const Json body = Json::parse(r.body.toStdString());
      out.append({QString::fromStdString(body["description"].get<std::string>()),
                  QString::fromStdString(body["title"].get<std::string>())});
    }
    return out;
  }
  // The last notice shown (it may have gone by itself since).
  QString lastNotice() const { return notices.value(notices.size() - 1); }
  const QString kSuccess = QStringLiteral("A staff member is on the way.");
  QWidget* host = nullptr;
  QStringList notices;
};

TEST_F(CallServiceTest, TheBillAndWaterAreSentForTheTabletsTableInBothLanguages) {
  const struct {
    int index;
    const char* description;
  } rows[] = {{0, "Asked to checkout\n請求結帳"}, {1, "Asked for more water\n請求加水"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.index);
    server->clearRequests();
    LoadingWidget::dismiss();
    notices.clear();
    CallServiceDialog* dialog = nullptr;
    tap(host, "HeaderCallServiceButton");
    ASSERT_TRUE(waitFor([&] { return (dialog = shown<CallServiceDialog>("CallServiceDialog")) && dialogOpen("CallServiceDialog"); }));
    if (row.index == 1) screenshot(window.get(), "tablet_call_service");
    tap(dialog, QStringLiteral("CallServiceDialogService_%1").arg(row.index));
    tap(dialog, QStringLiteral("CallServiceDialogService_%1").arg(row.index));  // a double tap sends once
    ASSERT_TRUE(waitFor([&] { return !dialogOpen("CallServiceDialog"); }, 8000));
    ASSERT_EQ(calls().size(), 1);
    EXPECT_EQ(calls()[0].first, QString::fromUtf8(row.description));
    EXPECT_EQ(calls()[0].second, "Table T5");
    EXPECT_EQ(lastNotice(), kSuccess) << notices.join('|').toStdString();
  }
}

TEST_F(CallServiceTest, ARefusedCallNeverShowsTheSuccessNotice) {
  server->reply("POST", "/v2/notification", FakeReply::text("No terminal takes calls", 400));
  CallServiceDialog* dialog = nullptr;
  tap(host, "HeaderCallServiceButton");
  ASSERT_TRUE(waitFor([&] { return (dialog = shown<CallServiceDialog>("CallServiceDialog")) != nullptr; }));
  tap(dialog, "CallServiceDialogService_1");
  ASSERT_TRUE(waitFor([&] { return !dialogOpen("CallServiceDialog"); }, 8000));
  waitFor([] { return false; }, 200);
  EXPECT_FALSE(notices.contains(kSuccess)) << "a refusal is never shown as a success";

  // The guest's own words stay in their dialog when the store does not take them.
  LoadingWidget::dismiss();
  tap(host, "HeaderCallServiceButton");
  ASSERT_TRUE(waitFor([&] { return (dialog = shown<CallServiceDialog>("CallServiceDialog")) && dialogOpen("CallServiceDialog"); }));
  tap(dialog, "CallServiceDialogService_2");
  CallServiceOtherDialog* other = nullptr;
  ASSERT_TRUE(waitFor([&] { return (other = shown<CallServiceOtherDialog>("CallServiceOtherDialog")) && dialogOpen("CallServiceOtherDialog"); }));
  other->field()->setText("napkins");
  tap(other, "CallServiceOtherDialogSubmit");
  ASSERT_TRUE(waitFor([&] { return server->requests("POST", "/v2/notification").size() == 2; }, 8000));
  ASSERT_TRUE(waitFor([&] { return !other->action()->isRunning(); }));
  EXPECT_TRUE(dialogOpen("CallServiceOtherDialog"));
  EXPECT_EQ(other->field()->text(), "napkins");
  EXPECT_FALSE(notices.contains(kSuccess));
}

TEST_F(CallServiceTest, TheGuestsOwnWordsAreSentOnceForPressesCloseTogetherAndNeverEmpty) {
  CallServiceDialog* dialog = openCalls();
  ASSERT_NE(dialog, nullptr);
  tap(dialog, "CallServiceDialogService_2");
  CallServiceOtherDialog* other = nullptr;
  ASSERT_TRUE(waitFor([&] { return (other = shown<CallServiceOtherDialog>("CallServiceOtherDialog")) && dialogOpen("CallServiceOtherDialog"); }));
  EXPECT_TRUE(server->requests("POST", "/v2/notification").isEmpty()) << "the third service sends nothing itself";
  tap(other, "CallServiceOtherDialogSubmit");  // empty: nothing
  waitFor([] { return false; }, 600);
  EXPECT_TRUE(server->requests("POST", "/v2/notification").isEmpty());
  other->field()->setText("napkins");
  screenshot(window.get(), "tablet_call_service_other");
  tap(other, "CallServiceOtherDialogSubmit");
  tap(other, "CallServiceOtherDialogSubmit");
  ASSERT_TRUE(waitFor([&] { return !dialogOpen("CallServiceOtherDialog"); }, 8000));
  waitFor([] { return false; }, 600);
  ASSERT_EQ(calls().size(), 1);
  EXPECT_EQ(calls()[0].first, QStringLiteral("Other: napkins\n其它: napkins"));
  EXPECT_EQ(calls()[0].second, "Table T5");
  EXPECT_EQ(lastNotice(), kSuccess) << notices.join('|').toStdString();
}

TEST_F(CallServiceTest, TheCheckOutQuestionCallsForTheBillOnlyOnYes) {
  auto* ask = new tablet::CallServiceCheckOutDialog;
  nav()->pushDialog(ask, DialogOptions().named("CallServiceCheckOutDialog"));
  ASSERT_TRUE(waitFor([&] { return dialogOpen("CallServiceCheckOutDialog"); }));
  tap(ask, "CallServiceCheckOutDialogCancel");
  ASSERT_TRUE(waitFor([&] { return !dialogOpen("CallServiceCheckOutDialog"); }));
  EXPECT_TRUE(calls().isEmpty());
  ask = new tablet::CallServiceCheckOutDialog;
  nav()->pushDialog(ask, DialogOptions().named("CallServiceCheckOutDialog"));
  ASSERT_TRUE(waitFor([&] { return dialogOpen("CallServiceCheckOutDialog"); }));
  tap(ask, "CallServiceCheckOutDialogYes");
  ASSERT_TRUE(waitFor([&] { return !dialogOpen("CallServiceCheckOutDialog"); }, 8000));
  ASSERT_EQ(calls().size(), 1);
  EXPECT_EQ(calls()[0].first, QStringLiteral("Asked to checkout\n請求結帳"));
  EXPECT_EQ(lastNotice(), kSuccess) << notices.join('|').toStdString();
  // A table without a name is called "Table " alone.
  TabletOrderSetting unnamed = AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->state();
  unnamed.userLockedTableSection = std::make_shared<FloorSectionTable>();
  AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->setState(unnamed);
  EXPECT_EQ(tablet::CallServiceText::tableName(), "");
  EXPECT_EQ(QString::fromStdString(NotificationService::serviceCall("x", "")["title"].get<std::string>()), "Table ");
}

}  // namespace
